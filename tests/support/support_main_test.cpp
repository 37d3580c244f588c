/*
 * Checks the exception watch from outside, by running this same program again as a child process
 * for one disabled case at a time. A case that is meant to fail would otherwise fail the suite
 * itself. The parent compares the child's exit code and, where a text is given, looks for the
 * watch's message in its output.
 */
#include "support/ExpectedExceptions.h"
#include "support/FakeServices.h"

#include "frame/EventGuard.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

// The cases below run only inside a child run of this program (they are disabled in the suite's
// own run): one lets an exception reach the error guard, one declares that it expects it.

TEST(DISABLED_Filho, ExcecaoNaoEsperada)
{
    FakeServices servicos;
    Guard([] { throw std::runtime_error("falha escondida num slot"); });
}

TEST(DISABLED_Filho, ExcecaoNumEventoNaoEsperada)
{
    FakeServices servicos;
    // The zero timer fires inside processEvents(), so the exception is thrown from an event and
    // not directly from the test body.
    QTimer::singleShot(0, [] { Guard([] { throw std::runtime_error("falha escondida num evento"); }); });
    QCoreApplication::processEvents();
}

TEST(DISABLED_Filho, ExcecaoEsperada)
{
    FakeServices servicos;
    testsupport::ExpectExceptions();
    Guard([] { throw std::runtime_error("falha provocada"); });
    // Shown as without the watch: the plain error box with the technical text.
    ASSERT_EQ(servicos.messages.calls().size(), 1u);
    EXPECT_EQ(servicos.messages.last().text.toStdString(), "falha provocada");
    EXPECT_EQ(servicos.messages.last().icon, MsgIcon::Error);
}

// An Abort caught by the guard must leave the test passing, without ExpectExceptions().
TEST(DISABLED_Filho, AbortoSilencioso)
{
    Guard([] { Abort(); });
}

namespace {

struct Resultado {
    // Stays -1 when the child does not start, runs out of time or crashes, which matches no
    // expected code.
    int codigo = -1;
    QString saida;
};

Resultado rodaFilho(const char* teste)
{
    QProcess filho;
    // Both output channels are merged, so the message is found whichever one it was written to.
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=DISABLED_Filho.") + QLatin1String(teste)});
    // After a minute the default result is returned, and destroying the QProcess kills a child
    // still running.
    if (!filho.waitForFinished(60000))
        return {};
    return {filho.exitStatus() == QProcess::NormalExit ? filho.exitCode() : -1, QString::fromUtf8(filho.readAll())};
}

} // namespace

TEST(MainDosTestes, ExcecaoQueChegaAoGuardaFalhaOTeste)
{
    struct Caso {
        const char* teste;
        int codigo;
        const char* texto;
    };
    // Code 1 is what a run with a failed test returns, 0 a run that passed. An empty text means
    // that only the code is compared.
    const Caso casos[] = {
        {"ExcecaoNaoEsperada", 1, "falha escondida num slot"},
        {"ExcecaoNumEventoNaoEsperada", 1, "falha escondida num evento"},
        {"ExcecaoEsperada", 0, ""},
        {"AbortoSilencioso", 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.teste);
        const Resultado r = rodaFilho(c.teste);
        EXPECT_EQ(r.codigo, c.codigo) << r.saida.toStdString();
        if (*c.texto) {
            EXPECT_TRUE(r.saida.contains(QStringLiteral("an unexpected exception reached the error guard: ")
                                         + QLatin1String(c.texto)))
                << r.saida.toStdString();
        }
    }
}
