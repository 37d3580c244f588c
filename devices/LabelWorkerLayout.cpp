/*
 * Builds the SQL that reads the fields of a text label layout and turns the resulting rows into
 * the lines and bytes of a print file. GerarSQLLayoutTexto writes a field as a select expression
 * whose alias carries the register order, and LinhasArquivoTexto later groups columns by the part
 * of their name before the first underscore. TextoParaCp1252 and Cp1252ParaTexto share one table
 * for the code page's upper range, so the two directions agree. The last two functions give the
 * folder and a name part for the files. The functions keep no state between calls.
 */
#include "devices/LabelWorkerLayout.h"

#include "frame/StationSettings.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace {

// Tail of a TO_CHAR call, including its closing parenthesis, so code that appends it must not
// close the call again. It fixes the comma as decimal mark and the dot as group mark whatever the
// session's settings are.
const QString kNls = QStringLiteral(", 'NLS_NUMERIC_CHARACTERS='',.''')");

// Width and register order are written into the statement: only whole numbers pass.
QString numeroInteiro(const QVariant& valor, const char* oQue)
{
    bool ok = false;
    // The value goes through text, so " 12 " and "12.0" both give 12, while "12.5", an empty text
    // and a null are refused.
    const double v = valor.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v != std::floor(v))
        throw db::DatabaseError(
            QStringLiteral("%1 inválido no layout: \"%2\"").arg(QString::fromLatin1(oQue), valor.toString()));
    // The integer conversion keeps a decimal point or an exponent out of the statement: "1e3" is
    // written as 1000.
    return QString::number(qlonglong(v));
}

QString colunaCitada(const QString& nome)
{
    QString c = nome;
    // A quote inside the name is doubled, or it would end the quoted identifier early. Because the
    // name is quoted, the database matches its case exactly.
    c.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + c + QLatin1Char('"');
}

// Windows-1252 bytes 0x80..0x9F; the five unassigned ones keep the C1 control of the same value.
constexpr char16_t kCp1252Alto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString LiteralSql(const QString& texto)
{
    QString t = texto;
    // Doubling the apostrophe keeps the text inside its literal: D'A becomes 'D''A'.
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString GerarSQLLayoutTexto(const TCampoLayoutTexto& campo,
                            const std::function<TTipoColunaLayout(const QString&)>& tipoColuna, bool* unicode)
{
    const bool fixo = campo.fixo == 1;
    const bool elimina = campo.eliminaEspacoVazio == 1;
    const QString alias = QStringLiteral(" AS X") + numeroInteiro(campo.ordemRegistro, "ordem do registro");
    // The width is checked only when a padding branch asks for it, so a trimmed or variable field
    // may have an empty width without raising. The order is checked for all fields, since the
    // alias needs it.
    auto largura = [&] { return numeroInteiro(campo.tamanho, "tamanho"); };

    // Fixed text needs no column, so tipoColuna is not consulted here. Trimming wins over padding
    // when both flags are 1.
    if (campo.tipo != QLatin1String("V") && campo.tipo != QLatin1String("U")) {
        const QString q = LiteralSql(campo.conteudo);
        if (elimina)
            return QStringLiteral(" TRIM(") + q + QLatin1Char(')') + alias;
        if (fixo)
            return QStringLiteral(" RPAD(") + q + QStringLiteral(", ") + largura() + QLatin1Char(')') + alias;
        return q + alias;
    }

    const bool ehUnicode = campo.tipo == QLatin1String("U");
    // The flag is raised but never lowered, so one variable can collect the answer over several
    // fields if the caller starts it at false. It is raised before the column type is known, even
    // for a field that is then left out.
    if (unicode && ehUnicode)
        *unicode = true;
    // This suffix lands right after the order in the alias: order 3 gives X3UNICODE instead of X3.
    const QString s = ehUnicode ? QStringLiteral("UNICODE") : QString();
    const QString c = colunaCitada(campo.conteudo);
    const QString f = LiteralSql(campo.formato);

    QString valor;   // the column as text, untrimmed
    QString aparado; // the same, trimmed, in the spelling of each fill mode
    switch (tipoColuna(campo.conteudo)) {
    case TTipoColunaLayout::Numero: {
        const QString toChar = QStringLiteral("TO_CHAR(") + c + QStringLiteral(", ") + f + kNls;
        // TO_CHAR puts a blank before a positive number for the sign, so the number is trimmed
        // before padding. Column PESO with format 990D00, width 10 and order 3 gives
        // RPAD(TRIM(TO_CHAR("PESO", '990D00', ...)), 10) AS X3. RPAD also cuts a text longer than
        // the width.
        if (fixo)
            return elimina ? QStringLiteral(" TRIM(") + toChar + QLatin1Char(')') + alias + s
                           : QStringLiteral(" RPAD(TRIM(") + toChar + QStringLiteral("), ") + largura()
                    + QLatin1Char(')') + alias + s;
        valor = QLatin1Char(' ') + toChar;
        aparado = QStringLiteral(" TRIM( ") + toChar + QLatin1Char(')');
        break;
    }
    case TTipoColunaLayout::DataHora: {
        const QString toChar = QStringLiteral("TO_CHAR(") + c + QStringLiteral(" , ") + f + QLatin1Char(')');
        if (fixo)
            return elimina
                ? QStringLiteral(" TRIM(") + toChar + QLatin1Char(')') + alias + s
                : QStringLiteral(" RPAD(") + toChar + QStringLiteral(", ") + largura() + QLatin1Char(')') + alias + s;
        valor = QLatin1Char(' ') + toChar;
        aparado = QStringLiteral(" TRIM( ") + toChar + QLatin1Char(')');
        break;
    }
    case TTipoColunaLayout::Texto:
        // A fixed register that also trims falls through to the TRIM form below.
        if (fixo && !elimina)
            return QStringLiteral(" RPAD(") + c + QStringLiteral(", ") + largura() + QLatin1Char(')') + alias + s;
        valor = QLatin1Char(' ') + c;
        aparado = QStringLiteral(" TRIM(") + c + QLatin1Char(')');
        break;
    case TTipoColunaLayout::Outro: return QString();
    }
    return (elimina ? aparado : valor) + alias + s;
}

QString TrimEspacos(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    // The range is half-open, and both loops stop when its ends meet, so a text of blanks alone
    // gives an empty result. A non-breaking space (0xA0) is above the limit and stays.
    while (inicio < fim && texto.at(inicio).unicode() <= 0x20)
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= 0x20)
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QStringList LinhasArquivoTexto(const QStringList& nomesColunas, const std::vector<QStringList>& linhas)
{
    QStringList saida;
    // The first column's name seeds the key below, so an empty column list must leave here.
    if (nomesColunas.isEmpty())
        return saida;
    // X3 and X3_1 share the key X3 and so belong to the same line.
    auto chave = [](const QString& nome) { return nome.section(QLatin1Char('_'), 0, 0); };
    QString pendente;
    // Starting from the first column's own key avoids an empty line before the first one. With
    // columns X1, X1_1, X2 and a first row A, B, C, the lines are AB and C.
    QString chaveAtual = chave(nomesColunas.first());
    for (const QStringList& linha : linhas) {
        // The second bound lets a row shorter than the column list end early instead of reading
        // past its end.
        for (qsizetype i = 0; i < nomesColunas.size() && i < linha.size(); ++i) {
            const QString k = chave(nomesColunas.at(i));
            if (k != chaveAtual) {
                saida << TrimEspacos(pendente);
                pendente = linha.at(i);
                chaveAtual = k;
            } else {
                pendente += linha.at(i);
            }
        }
        saida << TrimEspacos(pendente);
    }
    return saida;
}

QByteArray TextoParaCp1252(const QString& texto)
{
    QByteArray out;
    out.reserve(texto.size());
    for (QChar ch : texto) {
        const char16_t u = ch.unicode();
        // In these two ranges the code page and Unicode have the same values, so the character is
        // its own byte.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        // The question mark stays unless the table holds the character. The euro sign is entry 0
        // and becomes 0x80. A character outside the basic plane is two UTF-16 units and gives two
        // question marks.
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (kCp1252Alto[i] == u) {
                b = char(0x80 + i);
                break;
            }
        out.append(b);
    }
    return out;
}

QString Cp1252ParaTexto(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and index before the table.
        const uchar b = uchar(c);
        out.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252Alto[b - 0x80]) : QChar(b));
    }
    return out;
}

QString PastaArquivosImpressao()
{
    const QString pasta = StationSettings::privateFolder() + QStringLiteral("/ZEFRA");
    QDir().mkpath(pasta);
    // Set on each call, so a folder that existed before with wider permissions is narrowed too.
    QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return pasta;
}

QString NomeSeguroArquivo(const QString& numeroCaixa)
{
    QString nome = numeroCaixa;
    for (QChar& ch : nome) {
        // The ranges are plain ASCII, so an accented letter is replaced as well. The length stays
        // the same: 12/3.4 gives 12_3_4, and different numbers can therefore give the same name.
        const bool ok = (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            || (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) || (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            || ch == QLatin1Char('-') || ch == QLatin1Char('_');
        if (!ok)
            ch = QLatin1Char('_');
    }
    return nome;
}
