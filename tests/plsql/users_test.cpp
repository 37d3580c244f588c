// Database users and the role password: logins proven by a second connection, USER, SET ROLE.

#include "PlsqlTestSupport.h"
#include "support/PlantDbFixture.h"

#include "platform/plantdb/Engine.h"
#include "platform/plantdb/Session.h"
#include "platform/plantdb/Users.h"

#include <gtest/gtest.h>

using namespace plsqltest;
using plantdb::Connection;

namespace {

class Users : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name is given in lower case but stored in upper case: the hash is later read under
        // OPERADOR, and logins succeed with either spelling.
        plantdb::setUserPassword(fx.db(), "operador", "Segredo-1");
        plantdb::setRolePassword(fx.db(), "ZEFRA_USER", "ROLEPASS29CHARSXXXXXXXXXXXXXX");
    }

    std::unique_ptr<Connection> login(const QString& user, const QString& password)
    {
        plantdb::ConnectOptions o;
        o.path = fx.path();
        o.user = user;
        o.password = password;
        return Connection::open(o);
    }

    // Returns an empty string when the login succeeds, so a comparison with the refusal text fails
    // in that case. Each refusal must also carry code 1017.
    QString loginError(const QString& user, const QString& password)
    {
        try {
            login(user, password);
        } catch (const plantdb::DatabaseError& e) {
            EXPECT_EQ(e.code(), 1017);
            return e.text();
        }
        return QString();
    }

    plantdb::test::PlantDbFixture fx;
};

TEST_F(Users, TheRightPasswordOpensASessionOfThatUser)
{
    auto c = login("Operador", "Segredo-1");
    EXPECT_EQ(c->user(), "OPERADOR");
    EXPECT_EQ(rows(*c, "select user \"USER\", TRIM(USER) T from dual"), QStringList{"OPERADOR|OPERADOR"});
}

TEST_F(Users, WrongPasswordsUnknownUsersAndEmptyPasswordsAreRefusedAlike)
{
    // One text for all three causes, so the answer does not tell a caller whether the user exists.
    const QString denied = "ORA-01017: invalid username/password; logon denied";
    EXPECT_EQ(loginError("OPERADOR", "segredo-1"), denied); // passwords are case-sensitive
    EXPECT_EQ(loginError("OPERADOR", ""), denied);
    EXPECT_EQ(loginError("NINGUEM", "Segredo-1"), denied);
}

TEST_F(Users, AMissingFileIsADifferentFailure)
{
    plantdb::ConnectOptions o;
    o.path = fx.path() + ".missing";
    o.user = "OPERADOR";
    o.password = "Segredo-1";
    try {
        Connection::open(o);
        ADD_FAILURE() << "opened a missing file";
    } catch (const plantdb::DatabaseError& e) {
        // Only the difference matters here: a file that cannot be opened must not look like a
        // wrong password.
        EXPECT_NE(e.code(), 1017);
    }
}

TEST_F(Users, PasswordsAreKeptOnlyAsSaltedHashes)
{
    const QString stored = fx.db().engine().setting("USER_PASSWORD_HASH.OPERADOR");
    EXPECT_FALSE(stored.contains("Segredo"));
    EXPECT_TRUE(stored.startsWith("pbkdf2-sha256$"));
    // Each hash gets its own salt, so the same password gives two different texts. Passwords must
    // therefore be checked with passwordMatches, not by comparing hashes.
    EXPECT_NE(plantdb::hashPassword("Segredo-1"), plantdb::hashPassword("Segredo-1"));
    EXPECT_TRUE(plantdb::passwordMatches("Segredo-1", stored));
    // A stored value whose last two parts are empty must match no password.
    EXPECT_FALSE(plantdb::passwordMatches("Segredo-1", "pbkdf2-sha256$1$$"));
}

TEST_F(Users, ChangingAPasswordRetiresTheOldOne)
{
    plantdb::setUserPassword(fx.db(), "OPERADOR", "Outra-2");
    // The new password replaces the stored hash, so the old one gets the same refusal as any wrong
    // password.
    EXPECT_EQ(loginError("OPERADOR", "Segredo-1"), "ORA-01017: invalid username/password; logon denied");
    EXPECT_EQ(login("OPERADOR", "Outra-2")->user(), "OPERADOR");
}

TEST_F(Users, SetRoleChecksThePasswordAndNeverEchoesIt)
{
    // The role starts disabled, so finding it enabled at the end can only come from the second SET
    // ROLE.
    EXPECT_FALSE(fx.db().session().roleEnabled("ZEFRA_USER"));
    const QString wrong = errorOf(fx.db(), "SET ROLE ZEFRA_USER IDENTIFIED BY ERRADA123");
    // Comparing the whole text, not just its start, is what shows that the password tried does not
    // appear in the error.
    EXPECT_EQ(wrong, "ORA-01979: missing or invalid password for role 'ZEFRA_USER'");
    EXPECT_FALSE(fx.db().session().roleEnabled("ZEFRA_USER"));

    EXPECT_EQ(errorOf(fx.db(), "SET ROLE ZEFRA_USER IDENTIFIED BY ROLEPASS29CHARSXXXXXXXXXXXXXX"), QString());
    EXPECT_TRUE(fx.db().session().roleEnabled("ZEFRA_USER"));
    EXPECT_FALSE(fx.db().engine().setting("ROLE_PASSWORD_HASH.ZEFRA_USER").contains("ROLEPASS"));
}

TEST_F(Users, AnUnknownRoleDoesNotExist)
{
    EXPECT_EQ(errorOf(fx.db(), "SET ROLE OUTRO_PAPEL IDENTIFIED BY X"), "ORA-01919: role 'OUTRO_PAPEL' does not exist");
}

TEST(DemoSeed, TheDocumentedDemoUserAndRolePasswordsWork)
{
    plantdb::test::PlantDbFixture fx({true, true});
    plantdb::ConnectOptions o;
    o.path = fx.path();
    o.user = "zefra";
    o.password = "zefra";
    auto c = Connection::open(o);
    // The user name was typed in lower case and comes back in upper case, as with the other
    // logins.
    EXPECT_EQ(c->user(), "ZEFRA");
    c->execute("SET ROLE ZEFRA_USER IDENTIFIED BY DEMOZEFRAUSER2024ROLEPASSWORD");
    EXPECT_TRUE(c->session().roleEnabled("ZEFRA_USER"));
}

} // namespace
