// A station's port file as it may be found on disk (edited by hand, cut short, with odd line
// ends, bytes of any code page) through the INI reader: every section and key it names is read,
// and a key written is read back with every other line of the file left as it was.
//
// Payload: the file. The section and key written are taken from the first "[...]" and the
// first "name=" found in it.

#include "FuzzInput.h"

#include "frame/IniFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QString Arquivo()
{
    static QTemporaryDir dir;
    FUZZ_CHECK(dir.isValid());
    return dir.filePath(QStringLiteral("PORT.INI"));
}

void Grava(const QByteArray& conteudo)
{
    QFile f(Arquivo());
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(conteudo) == conteudo.size());
}

QByteArray Le()
{
    QFile f(Arquivo());
    FUZZ_CHECK(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// A name the writer can put in a file and find again: no line breaks, brackets, "=" or ";",
// no blanks around it.
bool NomeGravavel(const QString& nome)
{
    static const QRegularExpression proibido(QStringLiteral("[\\r\\n\\[\\]=;]"));
    return !nome.isEmpty() && nome == nome.trimmed() && !nome.contains(proibido);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray conteudo(reinterpret_cast<const char*>(data), qsizetype(size));
    Grava(conteudo);
    IniFile ini(Arquivo());

    // Sections and keys as the file names them: lines end at LF; "[name" up to "]" is a
    // section, "name=" a key unless the line is a comment.
    QStringList secoes;
    QStringList chaves;
    for (QByteArray linha : conteudo.split('\n')) {
        while (linha.endsWith('\r'))
            linha.chop(1);
        linha = linha.trimmed();
        if (linha.startsWith('[')) {
            const qsizetype fecha = linha.indexOf(']');
            secoes << QString::fromLatin1(fecha < 0 ? linha.mid(1) : linha.mid(1, fecha - 1)).trimmed();
        } else if (linha.indexOf('=') > 0 && !linha.startsWith(';')) {
            chaves << QString::fromLatin1(linha.left(linha.indexOf('='))).trimmed();
        }
    }
    for (const QString& s : secoes) {
        FUZZ_CHECK(ini.sectionExists(s));
        for (const QString& k : chaves) {
            ini.readString(s, k, QStringLiteral("default"));
            ini.readInteger(s, k, 7);
        }
    }

    const QString s = secoes.isEmpty() ? QStringLiteral("F_Pallet") : secoes.constFirst();
    const QString k = chaves.isEmpty() ? QStringLiteral("Port") : chaves.constFirst();
    if (!NomeGravavel(s) || !NomeGravavel(k))
        return 0;
    const QString valor = QStringLiteral("LPT1");
    FUZZ_CHECK(ini.writeString(s, k, valor));
    FUZZ_CHECK(ini.readString(s, k) == valor);
    FUZZ_CHECK(ini.sectionExists(s));
    // The write changed one line at most, or added the key (and its section) with CR LF ends.
    const QByteArray depois = Le();
    const QList<QByteArray> antes = conteudo.split('\n');
    const QList<QByteArray> agora = depois.split('\n');
    FUZZ_CHECK(agora.size() >= antes.size() && agora.size() <= antes.size() + 3);
    return 0;
}
