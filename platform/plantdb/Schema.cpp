#include "platform/plantdb/Schema.h"

#include "platform/plantdb/Engine.h"
#include "platform/plantdb/SchemaUpgrade.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace plantdb {

namespace {

// The first word after blanks and comments, upper case.
QString firstWord(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        if (text[i].isSpace()) {
            ++i;
        } else if (text.mid(i, 2) == QLatin1String("--")) {
            while (i < n && text[i] != QLatin1Char('\n'))
                ++i;
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            const int end = int(text.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    int j = i;
    while (j < n && (text[j].isLetterOrNumber() || text[j] == QLatin1Char('_')))
        ++j;
    return text.mid(i, j - i).toUpper();
}

// Splits plain SQL at the semicolons that end statements (not those in literals or comments).
QStringList splitSemicolons(const QString& text)
{
    QStringList out;
    QString current;
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int start = i++;
            while (i < n && text[i] != c)
                ++i;
            current += text.mid(start, i - start + 1);
            continue;
        }
        if (text.mid(i, 2) == QLatin1String("--")) {
            const int end = int(text.indexOf(QLatin1Char('\n'), i));
            const int stop = end < 0 ? n : end;
            current += text.mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        if (text.mid(i, 2) == QLatin1String("/*")) {
            const int end = int(text.indexOf(QLatin1String("*/"), i + 2));
            const int stop = end < 0 ? n : end + 2;
            current += text.mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        if (c == QLatin1Char(';')) {
            out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    out << current;
    return out;
}

} // namespace

QStringList splitScript(const QString& text)
{
    QStringList chunks;
    QString current;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.trimmed() == QLatin1String("/")) {
            chunks << current;
            current.clear();
            continue;
        }
        current += line;
        current += QLatin1Char('\n');
    }
    chunks << current;
    QStringList statements;
    for (const QString& chunk : chunks) {
        const QString head = firstWord(chunk);
        if (head.isEmpty())
            continue;
        // An anonymous block keeps its semicolons; plain SQL may hold several statements.
        if (head == QLatin1String("BEGIN") || head == QLatin1String("DECLARE")) {
            statements << chunk.trimmed();
            continue;
        }
        for (const QString& part : splitSemicolons(chunk))
            if (!firstWord(part).isEmpty())
                statements << part.trimmed();
    }
    return statements;
}

void runScript(Connection& connection, const QString& text, const QString& origin)
{
    const QStringList statements = splitScript(text);
    for (int i = 0; i < statements.size(); ++i) {
        try {
            connection.execute(statements[i]);
        } catch (const DatabaseError& e) {
            throw DatabaseError(QStringLiteral("%1 #%2: %3").arg(origin).arg(i + 1).arg(e.text()), e.code());
        }
    }
}

namespace {

void runFolder(Connection& connection, const QString& folder)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    const bool own = !connection.inTransaction();
    if (own)
        connection.beginTransaction();
    try {
        for (const QString& name : files) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                throw DatabaseError(QStringLiteral("cannot read %1").arg(f.fileName()));
            runScript(connection, QString::fromUtf8(f.readAll()), dir.dirName() + QLatin1Char('/') + name);
        }
        connection.engine().setSetting(QStringLiteral("SCHEMA_CREATED"), QStringLiteral("1"));
        if (own && connection.inTransaction())
            connection.commit();
    } catch (...) {
        if (own && connection.inTransaction())
            connection.rollback();
        throw;
    }
}

// What the query planner is told of a plant's catalogue. Without statistics SQLite guesses
// that an equality on any indexed column matches ten rows of a million-row table, so it cannot
// tell that a product code names one product: a total of an order item's boxes by product code
// then looks the product up again for every box instead of reading the item's boxes of that one
// product. These are the proportions of a plant, not counts of this file (ANALYZE would measure
// the demo's handful of rows and mislead the planner as soon as the plant grows).
void writePlannerStatistics(Engine& engine)
{
    engine.setPlannerStatistics(QStringLiteral("zefra_ven__produto"), 5000,
                                {{QStringLiteral("SEQUENCIAL_PRODUTO"), 1},
                                 {QStringLiteral("CODIGO_PRODUTO"), 1},
                                 {QStringLiteral("ID_GRUPO"), 50}});
}

} // namespace

void createSchema(Connection& connection)
{
    // The scripts are today's schema: the file needs none of the steps that bring an earlier
    // release's file up to it.
    const bool own = !connection.inTransaction();
    if (own)
        connection.beginTransaction();
    try {
        runFolder(connection, QStringLiteral(":/plantdb/schema"));
        markSchemaCurrent(connection);
        if (own)
            connection.commit();
    } catch (...) {
        if (own && connection.inTransaction())
            connection.rollback();
        throw;
    }
    writePlannerStatistics(connection.engine());
}

void seedDemo(Connection& connection)
{
    runFolder(connection, QStringLiteral(":/plantdb/seed"));
}

bool hasSchema(Connection& connection)
{
    return connection.engine().setting(QStringLiteral("SCHEMA_CREATED")) == QLatin1String("1");
}

} // namespace plantdb
