/*
 * Checks user logins and role passwords against salted PBKDF2 hashes kept as engine settings,
 * under one key per user or role. Setting a password normalises the name, hashes the password and
 * stores the result; checking normalises the name the same way, reads the setting back and derives
 * again with the salt and count held in the stored text. An empty setting counts as an unknown
 * name. A successful login ends by naming the session's user.
 */
#include "platform/plantdb/Users.h"

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/Session.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace plantdb {

namespace {

// About a third of a second per check on an ordinary workstation: cheap for one login, costly
// for guessing.
constexpr int kIterations = 100000;
// Must stay a multiple of four: hashPassword fills the salt as whole 32-bit words, here 16 / 4 = 4
// of them.
constexpr int kSaltBytes = 16;
// passwordMatches refuses a stored hash of any other length, so changing this stops existing
// passwords from matching.
constexpr int kKeyBytes = 32;

const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kKeyBytes);
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // The loop has no early exit: differences gather in diff, so the time does not show where the
    // first one is.
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Oracle keeps unquoted names in upper case.
QString normalName(const QString& name)
{
    const QString t = name.trimmed();
    // A quoted name loses its quotes but keeps its case: "Lab" gives Lab, while plain lab gives
    // LAB.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        return t.mid(1, t.size() - 2);
    return t.toUpper();
}

QString userKey(const QString& name)
{
    return QStringLiteral("USER_PASSWORD_HASH.") + name;
}

QString roleKey(const QString& name)
{
    return QStringLiteral("ROLE_PASSWORD_HASH.") + name;
}

// Nothing reads this constant; initialising it is what registers roleCheck with the engine, so it
// must not be removed as unused.
[[maybe_unused]] const bool roleCheckInstalled = [] {
    Engine::setRoleCheck(&roleCheck);
    return true;
}();

} // namespace

QString hashPassword(const QString& password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / int(sizeof(quint32)));
    // Base64 text never contains '$', so the joined form splits back into exactly four parts.
    return QStringList{kScheme, QString::number(kIterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(password, salt, kIterations).toBase64())}
        .join(QLatin1Char('$'));
}

bool passwordMatches(const QString& password, const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    // The count comes from the stored text rather than kIterations, so hashes made with another
    // count still verify.
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.isEmpty() || expected.size() != kKeyBytes)
        return false;
    return constantTimeEquals(derive(password, salt, iterations), expected);
}

void verifyLogin(Connection& connection, const QString& user, const QString& password)
{
    const QString name = normalName(user);
    const QString stored = name.isEmpty() ? QString() : connection.engine().setting(userKey(name));
    // An unknown user costs as much as a known one, so that timing does not tell them apart.
    static const QString dummy = hashPassword(QStringLiteral("-"));
    const bool ok = passwordMatches(password, stored.isEmpty() ? dummy : stored);
    // The test on stored must stay beside ok: a password equal to the dummy's would match even for
    // an unknown user.
    if (stored.isEmpty() || password.isEmpty() || !ok)
        throw DatabaseError(QStringLiteral("ORA-01017: invalid username/password; logon denied"), 1017);
    connection.session().setUser(name);
}

void setUserPassword(Connection& connection, const QString& user, const QString& password)
{
    const QString name = normalName(user);
    if (name.isEmpty() || password.isEmpty())
        throw DatabaseError(QStringLiteral("ORA-01935: missing user or role name"), 1935);
    connection.engine().setSetting(userKey(name), hashPassword(password));
}

void setRolePassword(Connection& connection, const QString& role, const QString& password)
{
    const QString name = normalName(role);
    if (name.isEmpty() || password.isEmpty())
        throw DatabaseError(QStringLiteral("ORA-01935: missing user or role name"), 1935);
    connection.engine().setSetting(roleKey(name), hashPassword(password));
}

bool roleCheck(Engine& engine, const QString& role, const QString& password)
{
    const QString name = normalName(role);
    const QString stored = engine.setting(roleKey(name));
    if (stored.isEmpty())
        throw DatabaseError(QStringLiteral("ORA-01919: role '%1' does not exist").arg(name), 1919);
    return !password.isEmpty() && passwordMatches(password, stored);
}

} // namespace plantdb
