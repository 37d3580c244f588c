// plantdb: creates, seeds and inspects the plant database file.
//
//   plantdb create FILE                      a new file with the empty plant schema
//   plantdb seed FILE                        the demo plant (the schema is created when missing)
//   plantdb sql FILE ['STATEMENT'] [name=value ...]
//                                            one statement, or a script from standard input
//                                            (statements separated by lines holding only "/"),
//                                            all on one session
//   plantdb clock FILE [SECONDS]             shows or sets the server clock offset
//   plantdb user FILE NAME                   sets a database user's password (read from
//                                            standard input, without echo on a terminal)
//   plantdb role FILE ROLE                   sets a role's password (SET ROLE ... IDENTIFIED BY)
#include "platform/db/Query.h"
#include "platform/plantdb/Connection.h"
#include "platform/plantdb/OracleFormat.h"
#include "platform/plantdb/Schema.h"
#include "platform/plantdb/Users.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

int usage()
{
    err() << "usage: plantdb create FILE\n"
             "       plantdb seed FILE\n"
             "       plantdb sql FILE ['STATEMENT'] [name=value ...]\n"
             "       plantdb clock FILE [SECONDS]\n"
             "       plantdb user FILE NAME\n"
             "       plantdb role FILE ROLE\n";
    err().flush();
    return 2;
}

QString plainNumber(double d)
{
    QString s = plantdb::numberText(d);
    if (s.startsWith(QLatin1Char('.')))
        s.prepend(QLatin1Char('0'));
    else if (s.startsWith(QLatin1String("-.")))
        s.insert(1, QLatin1Char('0'));
    return s;
}

QString cellText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int: return QString::number(v.toLongLong());
    case QMetaType::Double: return plainNumber(v.toDouble());
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray().toHex());
    default: {
        QString s = v.toString();
        s.replace(QLatin1Char('\t'), QLatin1Char(' '));
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return s;
    }
    }
}

bool returnsRows(const QString& sql)
{
    QString t = sql.trimmed();
    // Leading comments do not decide.
    while (t.startsWith(QLatin1String("/*")) || t.startsWith(QLatin1String("--"))) {
        const int end = t.startsWith(QLatin1String("/*")) ? int(t.indexOf(QLatin1String("*/"))) + 2
                                                          : int(t.indexOf(QLatin1Char('\n'))) + 1;
        if (end <= 1)
            return false;
        t = t.mid(end).trimmed();
    }
    const QString head = t.left(6).toUpper();
    return head.startsWith(QLatin1String("SELECT")) || head.startsWith(QLatin1String("WITH"))
        || head.startsWith(QLatin1Char('('));
}

// A value from the command line. One written as the database prints a number ("12", "-3",
// "2.5", ".5") binds as a number, as the plug-ins bind their numeric parameters: as text it would
// never equal a number, and SQLite sorts any text above every number (`:ID > 5`, `NVL(x, 0) = :ID`,
// `:TODOS = 1`). Any other text ("007", " 7", "1e3", "ABC") binds as text; an empty one is NULL.
void bindArgument(db::Param& p, const QString& value)
{
    bool number = false;
    const double d = value.toDouble(&number);
    if (number && plantdb::numberText(d) == value)
        p.setAsFloat(d);
    else
        p.setAsString(value);
}

// Runs one statement through the client layer, as the plug-ins do, and prints its rows.
// Returns true when it printed a result.
bool runStatement(const QString& sql, const QStringList& binds, bool separate)
{
    db::Query q;
    q.setSql(sql);
    for (const QString& b : binds) {
        const int eq = int(b.indexOf(QLatin1Char('=')));
        if (db::Param* p = q.findParam(b.left(eq)))
            bindArgument(*p, b.mid(eq + 1));
    }
    if (!returnsRows(sql)) {
        q.execSql();
        return false;
    }
    q.open();
    if (separate)
        out() << '\n'; // a blank line between the results of a script
    QStringList header;
    for (const plantdb::ResultColumn& c : q.columns())
        header << c.name;
    out() << header.join(QLatin1Char('\t')) << '\n';
    for (const auto& row : q.rows()) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << cellText(v);
        out() << cells.join(QLatin1Char('\t')) << '\n';
    }
    out().flush();
    return true;
}

// One line of standard input, without its line end. On a terminal the typing is not echoed.
QString readLineQuietly(const char* prompt)
{
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        err() << prompt;
        err().flush();
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        err() << '\n';
        err().flush();
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

// A new password: typed twice on a terminal, one line when piped. Empty when refused.
QString readNewPassword()
{
    const QString password = readLineQuietly("Password: ");
    if (isatty(STDIN_FILENO) && readLineQuietly("Again: ") != password) {
        err() << "plantdb: the passwords differ\n";
        return QString();
    }
    if (password.isEmpty())
        err() << "plantdb: empty password\n";
    return password;
}

std::unique_ptr<plantdb::Connection> openFile(const QString& path, bool create)
{
    plantdb::ConnectOptions o;
    o.path = path;
    o.create = create;
    return plantdb::Connection::open(o);
}

int run(const QStringList& args)
{
    if (args.size() < 3)
        return usage();
    const QString command = args[1];
    const QString path = args[2];
    if (command == QLatin1String("create")) {
        if (QFileInfo::exists(path)) {
            err() << "plantdb: " << path << " already exists\n";
            return 1;
        }
        auto c = openFile(path, true);
        plantdb::createSchema(*c);
        return 0;
    }
    if (command == QLatin1String("seed")) {
        auto c = openFile(path, true);
        if (!plantdb::hasSchema(*c))
            plantdb::createSchema(*c);
        plantdb::seedDemo(*c);
        return 0;
    }
    if (command == QLatin1String("clock")) {
        auto c = openFile(path, false);
        if (args.size() > 3) {
            bool ok = false;
            const qint64 seconds = args[3].toLongLong(&ok);
            if (!ok)
                return usage();
            c->setServerClockOffsetSeconds(seconds);
        }
        out() << c->serverClockOffsetSeconds() << '\n';
        out().flush();
        return 0;
    }
    if (command == QLatin1String("sql")) {
        auto c = openFile(path, false);
        db::Database database(db::moduleSession());
        database.adoptHandle(c.get());
        // A first argument shaped like name=value is a bind: the statements then come from stdin.
        static const QRegularExpression bindShape(QStringLiteral("^[A-Za-z0-9_$#]+="));
        QStringList binds = args.mid(3);
        QString statement;
        const bool fromStdin = binds.isEmpty() || bindShape.match(binds.first()).hasMatch();
        if (!fromStdin)
            statement = binds.takeFirst();
        QStringList statements;
        if (fromStdin) {
            QFile in;
            if (!in.open(stdin, QIODevice::ReadOnly))
                return usage();
            statements = plantdb::splitScript(QString::fromUtf8(in.readAll()));
        } else {
            statements << statement;
        }
        bool printed = false;
        for (const QString& s : statements)
            printed = runStatement(s, binds, printed) || printed;
        database.detachHandle();
        return 0;
    }
    if (command == QLatin1String("user") || command == QLatin1String("role")) {
        if (args.size() != 4)
            return usage();
        auto c = openFile(path, false);
        const QString password = readNewPassword();
        if (password.isEmpty())
            return 1;
        if (command == QLatin1String("user"))
            plantdb::setUserPassword(*c, args[3], password);
        else
            plantdb::setRolePassword(*c, args[3], password);
        return 0;
    }
    return usage();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        return run(app.arguments());
    } catch (const plantdb::DatabaseError& e) {
        err() << e.text() << '\n';
        err().flush();
        return 1;
    } catch (const std::exception& e) {
        err() << e.what() << '\n';
        err().flush();
        return 1;
    }
}
