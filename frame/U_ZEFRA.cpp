/*
 * Reads company, user, sequence and configuration values from the database, keeps the value lists
 * of ZEFRA.CLAUSULA_IN, rewrites SQL text and switches the controls of a screen on or off. Values
 * travel as bound parameters, while names that have to stand in the statement text first pass
 * requireIdentifier. AtivaSecaoSQL and SubstituiSQL both change a query's text through
 * SubstituiTodos and hand it back with setSql. Database errors reach the caller as exceptions,
 * except in GetLogotipoEmpresa, which turns them into a null image, and ProximoSequencial, which
 * rewords them.
 */
#include "frame/U_ZEFRA.h"

#include "frame/NumEdit.h"
#include "platform/station/WorkstationName.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <cmath>

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

// Text form of a variant for binding as text, under the library's own number and date formats
// (on a label worker's thread, the ones its job started with).
QString variantText(const QVariant& v)
{
    // Tested before the type, since a null number would otherwise come out as the text of 0.
    if (v.isNull())
        return QString();
    const db::FormatSettings& f = db::moduleSession().threadFormats();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: return f.formatFloat(v.toDouble());
    case QMetaType::QDateTime: return f.formatDateTime(v.toDateTime());
    case QMetaType::QDate: return v.toDate().toString(f.shortDateFormat);
    default: return v.toString();
    }
}

// Throws before any statement is built. The role names the offending argument in the message.
void requireIdentifier(const QString& name, const char* role)
{
    if (!IdentificadorSqlValido(name))
        throw db::DatabaseError(QStringLiteral("Nome de %1 inválido: \"%2\"").arg(QLatin1String(role), name));
}

} // namespace

// Checks the characters and the dots, not whether the name exists. "ZEFRA.T$1" passes; "A..B" and
// ".A" fail on an empty part, and "A B" fails on the space. Blanks around the whole name are
// ignored.
bool IdentificadorSqlValido(const QString& nome)
{
    const QString n = nome.trimmed();
    if (n.isEmpty())
        return false;
    const QStringList parts = n.split(QLatin1Char('.'));
    for (const QString& part : parts) {
        if (part.isEmpty())
            return false;
        for (QChar c : part) {
            // Compared with plain ASCII ranges, so accented letters, quotes and blanks inside the
            // name are refused, which QChar's own letter test would not do for the accented ones.
            const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
            if (!ok)
                return false;
        }
    }
    return true;
}

QVariant GetEmpresaAtual()
{
    db::Query q(kDataBase);
    q.setSql(QStringLiteral("select ZEFRA.PKG_ZEFRA.Get_Empresa EMPRESA from dual"));
    q.open();
    // Wrapped as an int, a type that GravaClausulaIn accepts and variantText turns into plain
    // digits.
    return QVariant(int(q.fieldByName(QStringLiteral("EMPRESA")).asInteger()));
}

// Zero or a negative code stands for all companies and is answered without a query.
QString GetNomeEmpresa(double codigoEmpresa)
{
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    db::Query q(kDataBase);
    q.setSql(QStringLiteral("select RAZAO_SOCIAL NOME from ZEFRA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    q.open();
    return q.fieldByName(QStringLiteral("NOME")).asString().toUpper();
}

// Three cases give null besides an error: no row, an empty column, and bytes that QImage cannot
// decode. The caller owns the image.
std::unique_ptr<QImage> GetLogotipoEmpresa()
{
    try {
        db::Query q(kDataBase);
        q.setSql(QStringList{QStringLiteral("SELECT LOGOTIPO FROM ZEFRA_FIS.EMPRESA"),
                             QStringLiteral(" WHERE CODIGO_EMPRESA = ZEFRA.PKG_ZEFRA.GET_EMPRESA")});
        q.open();
        if (q.isEmpty() || q.fieldByName(QStringLiteral("LOGOTIPO")).isNull())
            return nullptr;
        auto image = std::make_unique<QImage>();
        if (!image->loadFromData(q.fieldByName(QStringLiteral("LOGOTIPO")).asBlob()))
            return nullptr;
        return image;
    } catch (...) {
        // The logo is decoration on printed lists: without it the report prints without a logo.
        return nullptr;
    }
}

QString GetUsuarioBanco()
{
    db::Query q(kDataBase);
    q.setSql(QStringLiteral("select user \"USER\" from dual"));
    q.open();
    return q.fieldByName(QStringLiteral("USER")).asString();
}

// Reads one field of the first row whose key matches. Further rows are ignored, so the key and the
// condition together should single out one row.
QVariant BuscaValorCampo(const QString& tabela, const QString& campo, const QString& campoChave,
                         const QVariant& valorChave, const QString& condicao)
{
    // Names reach the statement text, so only plain identifiers pass; the key is always bound.
    // The extra condition is a fragment written by the calling code, never by an operator.
    requireIdentifier(tabela, "tabela");
    requireIdentifier(campo, "campo");
    requireIdentifier(campoChave, "campo chave");
    db::Query q(QStringLiteral("data_base"));
    QStringList sql{QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ")
                    + campoChave + QStringLiteral(" = :1")};
    // The parentheses keep an OR inside the condition from escaping the key test: with "B = 2 OR C
    // = 3" the filter stays key AND (B = 2 OR C = 3).
    if (!condicao.isEmpty())
        sql << QStringLiteral("AND (") + condicao + QLatin1Char(')');
    q.setSql(sql);
    // The key is bound as text whatever its type, so the comparison relies on the database
    // converting between text and the key column's type. The parameter is named "1", after ":1" in
    // the statement.
    q.paramByName(QStringLiteral("1")).setAsString(variantText(valorChave));
    q.open();
    if (q.isEmpty())
        return QVariant();
    return q.field(0).value();
}

// The configuration is read as a single row: there is no WHERE, and the value comes from the first
// row returned.
QVariant LeConfiguracaoGeral(const QString& coluna)
{
    requireIdentifier(coluna, "coluna");
    db::Query q(QStringLiteral("data_base"));
    q.setSql(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ZEFRA.CONFIG_ZEFRA"));
    q.open();
    if (q.isEmpty())
        return QVariant();
    return q.field(0).value();
}

// Each successful call uses up a number. A NEXTVAL is not given back by a rollback, so gaps in the
// numbering are normal.
double ProximoSequencial(const QString& sequencia)
{
    const QString nome = sequencia.trimmed();
    try {
        // Inside the try on purpose: a malformed name raises a DatabaseError too and goes through
        // the same rewording.
        requireIdentifier(nome, "sequence");
        db::Query q(kDataBase);
        q.setSql(QStringLiteral("SELECT ") + nome + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL"));
        q.open();
        return q.fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const db::DatabaseError& erro) {
        // Only a name the database does not know is a sequence that does not exist; a draw that
        // failed for another reason (the sequences' file on a full or read-only disk, a busy
        // file) says that reason, or the operator hunts for a sequence that is there.
        if (erro.code() != 0 && erro.code() != 2289 && erro.code() != 904 && erro.code() != 942)
            throw db::DatabaseError(QStringLiteral("Sequence ") + nome + QStringLiteral(" não pôde ser lida: ")
                                        + erro.text(),
                                    erro.code());
        throw db::DatabaseError(QStringLiteral("Sequence ") + nome + QStringLiteral(" não existe!"));
    }
}

// The time comes from the database server, so stations with different clocks get the same time
// base.
QDateTime DataHoraServidor()
{
    db::Query q(kDataBase);
    q.setSql(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    q.open();
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}

// Empties one list; GravaClausulaIn only adds to it, so a list is cleared here before it is filled
// again. ChavePalletsTela and ChaveTiposLinhaUsuario are both 0, so clearing either one clears the
// other.
void ApagaClausulaIn(int chave)
{
    db::Query q(kDataBase);
    q.setSql(QStringLiteral("DELETE ZEFRA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q.paramByName(QStringLiteral("Chave")).setAsInteger(chave);
    q.execSql();
}

// Adds one value to the list under the key, in the column that fits the value's type. Types
// outside the switch, 64-bit integers among them, are refused before anything is written.
// Duplicates are not looked for.
void GravaClausulaIn(int chave, const QVariant& valor)
{
    QString coluna;
    switch (valor.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar: coluna = QStringLiteral("NUMERO ) "); break;
    case QMetaType::QDateTime:
    case QMetaType::QDate: coluna = QStringLiteral("DATA )"); break;
    case QMetaType::QString:
    case QMetaType::QByteArray: coluna = QStringLiteral("CARACTER ) "); break;
    default: throw db::DatabaseError(QStringLiteral("Tipo de dado inválido!"));
    }
    // A null that still carries a type, such as a null int, gets through the switch and is stopped
    // here.
    if (valor.isNull())
        throw db::DatabaseError(QStringLiteral("Tipo de dado inválido!"));
    db::Query q(kDataBase);
    q.setSql(QStringList{QStringLiteral("INSERT INTO ZEFRA.CLAUSULA_IN ( CHAVE , "), coluna,
                         QStringLiteral("VALUES ( :CHAVE , :DADOS )")});
    q.paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
    db::Param& dados = q.paramByName(QStringLiteral("DADOS"));
    // Bound as text, as always; dates go as a date so no format has to be agreed on.
    if (valor.metaType().id() == QMetaType::QDateTime || valor.metaType().id() == QMetaType::QDate)
        dados.setAsDateTime(valor.toDateTime());
    else if (valor.metaType().id() == QMetaType::QByteArray)
        dados.setAsString(QString::fromLatin1(valor.toByteArray()));
    else if (valor.metaType().id() == QMetaType::QString)
        dados.setAsString(valor.toString());
    else
        dados.setAsString(QString::number(valor.toDouble(), 'g', 17));
    q.execSql();
}

// A layout without a row gives 0, the same answer as a row that holds 0.
double LayoutExpAtivo(double idLayout)
{
    db::Query q(kDataBase);
    q.setSql(QStringLiteral("SELECT ativo FROM zefra_ven.layout_exp WHERE id_layout_exp = :id_layout_exp"));
    q.paramByName(QStringLiteral("id_layout_exp")).setAsFloat(idLayout);
    q.open();
    if (q.isEmpty())
        return 0;
    return q.fieldByName(QStringLiteral("ativo")).asFloat();
}

// The caller names the connection, so the usage mark runs on the same session as the caller's own
// work there.
void RegistraUsoLayoutExp(const QString& databaseName, double idLayout)
{
    db::Query q(databaseName);
    q.setSql(QStringList{QStringLiteral(" begin "),
                         QStringLiteral("   zefra_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); "),
                         QStringLiteral(" end; ")});
    q.paramByName(QStringLiteral("ID_LAYOUT_EXP")).setAsFloat(idLayout);
    q.execSql();
}

// A row named "*BDE*X" with the value "1" becomes the line "X=1". In LIKE the asterisks are
// ordinary characters and only "%" is a wildcard. The text can be had once: a second call finds
// the rows gone.
QString LeParametrosSessaoBDE()
{
    db::Query q(QStringLiteral("data_base"));
    q.setSql(QStringLiteral("select * from zefra.zefra_session where name like '*BDE*%' order by n_value"));
    q.open();
    QString out;
    for (q.first(); !q.eof(); q.next()) {
        QString name = q.fieldByName(QStringLiteral("name")).asString();
        name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        out += name + QLatin1Char('=') + q.fieldByName(QStringLiteral("c_value")).asString() + QLatin1Char('\n');
    }
    // The same query object now gets the DELETE. It comes after the loop, so a read that throws
    // leaves the rows in place.
    q.close();
    q.setSql(QStringLiteral("delete zefra.zefra_session where name like '*BDE*%'"));
    q.execSql();
    return out;
}

QString NomeEstacao()
{
    return WorkstationName();
}

void AtivaSecaoSQL(db::Query& query, const QStringList& secoes, bool ativar)
{
    QString sql = query.sqlText();
    for (const QString& nome : secoes) {
        const QString abreAtivo = QStringLiteral("/*") + nome + QStringLiteral("(I)*/");
        const QString fechaAtivo = QStringLiteral("/*") + nome + QStringLiteral("(F)*/");
        const QString abreRemovido = QStringLiteral("/*") + nome + QStringLiteral("(R)");
        const QString fechaRemovido = nome + QStringLiteral("(R)*/");
        // Leaving one state for the other.
        const QString& deAbre = ativar ? abreRemovido : abreAtivo;
        const QString& deFecha = ativar ? fechaRemovido : fechaAtivo;
        const QString& paraAbre = ativar ? abreAtivo : abreRemovido;
        const QString& paraFecha = ativar ? fechaAtivo : fechaRemovido;
        // Handles repeated sections of the same name. It ends because a converted section no
        // longer holds the opening marker searched for. An opening without its closing marker is
        // left as it is.
        for (;;) {
            const int inicio = sql.indexOf(deAbre);
            if (inicio < 0)
                break;
            const int fim = sql.indexOf(deFecha, inicio + int(deAbre.size()));
            if (fim < 0)
                break;
            const int tamanho = fim + int(deFecha.size()) - inicio;
            QString trecho = sql.mid(inicio, tamanho);
            trecho = SubstituiTodos(trecho, deAbre, paraAbre);
            trecho = SubstituiTodos(trecho, deFecha, paraFecha);
            // The colons are doubled inside a removed section and halved again when it returns, so
            // ":P" comes back as it was.
            trecho = ativar ? SubstituiTodos(trecho, QStringLiteral("::"), QStringLiteral(":"))
                            : SubstituiTodos(trecho, QStringLiteral(":"), QStringLiteral("::"));
            sql.replace(inicio, tamanho, trecho);
        }
    }
    query.setSql(sql);
}

// Goes through the text once and does not look at inserted text again, so replacing ":" with "::"
// ends and turns "a:b" into "a::b". Case matters.
QString SubstituiTodos(const QString& texto, const QString& antigo, const QString& novo)
{
    // An empty search text would match at every position without moving on, and the loop would not
    // end.
    if (antigo.isEmpty())
        return texto;
    QString out;
    out.reserve(texto.size());
    int pos = 0;
    for (;;) {
        const int i = texto.indexOf(antigo, pos, Qt::CaseSensitive);
        if (i < 0)
            break;
        out += QStringView(texto).mid(pos, i - pos);
        out += novo;
        pos = i + int(antigo.size());
    }
    out += QStringView(texto).mid(pos);
    return out;
}

// Works line by line, so a text that runs over a line break is not found.
void SubstituiSQL(db::Query& query, const QString& antigo, const QString& novo)
{
    QStringList lines = query.sql();
    for (QString& line : lines)
        line = SubstituiTodos(line, antigo, novo);
    query.setSql(lines);
}

// Goes down through nested containers first, then sets the child itself. Labels, panels and group
// boxes that are not checkable stay enabled, since disabling a parent would also disable the edits
// meant to stay readable. The container itself is not changed.
void HabilitaControles(QWidget* container, bool habilita)
{
    if (!container)
        return;
    const auto children = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (!child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
            HabilitaControles(child, habilita);
        // A plain edit stays enabled and only turns read-only, so its text can still be
        // selected and copied. The numeric edit is an edit of another kind: it is disabled.
        if (auto* edit = qobject_cast<QLineEdit*>(child); edit && !qobject_cast<TNumEdit*>(child)) {
            // The edit inside a combo box or spin box is left alone here; it follows its parent,
            // which is enabled or disabled as a whole.
            if (!qobject_cast<QComboBox*>(child->parentWidget())
                && !qobject_cast<QAbstractSpinBox*>(child->parentWidget())) {
                edit->setReadOnly(!habilita);
                continue;
            }
        }
        if (qobject_cast<QAbstractButton*>(child) || qobject_cast<TNumEdit*>(child) || qobject_cast<QComboBox*>(child)
            || qobject_cast<QAbstractSpinBox*>(child) || qobject_cast<QAbstractItemView*>(child)
            || qobject_cast<QTextEdit*>(child) || qobject_cast<QPlainTextEdit*>(child)
            || (qobject_cast<QGroupBox*>(child) && qobject_cast<QGroupBox*>(child)->isCheckable()))
            child->setEnabled(habilita);
    }
}

// Takes what follows the first "=", at most 22 characters: "A=B=C" gives "B=C". Without "=" the
// result is empty.
QString ValorAposIgual(const QString& texto)
{
    const int i = texto.indexOf(QLatin1Char('='));
    if (i < 0)
        return QString();
    return texto.mid(i + 1, 22);
}

QString HexParaTexto(const QByteArray& hex)
{
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    // The step of two with this bound leaves a last single digit unread.
    for (int i = 0; i + 1 < hex.size(); i += 2) {
        bool ok = false;
        const int b = hex.mid(i, 2).toInt(&ok, 16);
        if (!ok)
            break;
        bytes.append(char(b));
    }
    // Two bytes make one character, low byte first: "41004200" gives the bytes 41 00 42 00 and the
    // text "AB". An odd last byte is dropped.
    const int chars = int(bytes.size() / 2);
    QString out;
    out.reserve(chars);
    for (int i = 0; i < chars; ++i)
        out.append(QChar(ushort(uchar(bytes[2 * i]) | (uchar(bytes[2 * i + 1]) << 8))));
    return out;
}
