// The README and the pages of docs/ link only to files of the repository, which a clone has.
// And the main command, scripts/run-demo.sh, run twice on a built tree as the README gives it: neither
// run installs anything (apt-get and sudo are stand-ins that fail and say so), both open the
// pallet screen offscreen, the demo plant is made once, and the clone is left as it was.

#include "EstacaoDemo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Execucao {
    int codigo = -1;
    QString saida;
};

Execucao Roda(const QString& programa, const QStringList& argumentos, const QProcessEnvironment& ambiente,
              const QString& pasta)
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setWorkingDirectory(pasta);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (!p.waitForFinished(300000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// A command of the path that fails and leaves a mark, so a run that called it is seen.
void Armadilha(const QDir& pasta, const QString& nome)
{
    QFile f(pasta.filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\necho \"$0 $*\" >> '%1'\nexit 1\n")
                .arg(pasta.filePath(QStringLiteral("chamados")))
                .toUtf8());
    f.close();
    ASSERT_TRUE(f.setPermissions(f.permissions() | QFile::ExeOwner));
}

TEST(RunDemo, TwiceWithoutInstallingAnythingAndTheCloneLeftAsItWas)
{
    const QString fonte = QStringLiteral(PLANT_SOURCE_DIR);
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QDir armadilhas(pasta.filePath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir().mkpath(armadilhas.path()));
    for (const char* nome : {"apt-get", "apt", "sudo"})
        ASSERT_NO_FATAL_FAILURE(Armadilha(armadilhas, QLatin1String(nome)));

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("PATH"),
                    armadilhas.path() + QLatin1Char(':') + ambiente.value(QStringLiteral("PATH")));
    ambiente.insert(QStringLiteral("BUILD_DIR"), qEnvironmentVariable("PLANT_TEST_BUILD_DIR"));
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta.filePath(QStringLiteral("config")));
    ambiente.insert(QStringLiteral("XDG_DATA_HOME"), pasta.filePath(QStringLiteral("data")));
    ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), pasta.path());
    for (const char* variavel : {"DISPLAY", "WAYLAND_DISPLAY", "ClientName", "PLANTFLOOR_STATION_FILE"})
        ambiente.remove(QLatin1String(variavel));

    // What git sees of the clone before and after (nothing when the tree is not a git checkout).
    const auto estado = [&] {
        return Roda(QStringLiteral("git"),
                    {QStringLiteral("-C"), fonte, QStringLiteral("status"), QStringLiteral("--porcelain"),
                     QStringLiteral("--untracked-files=all")},
                    QProcessEnvironment::systemEnvironment(), fonte)
            .saida;
    };
    const QString antes = estado();

    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        const Execucao r = Roda(QStringLiteral("bash"),
                                {fonte + QStringLiteral("/scripts/run-demo.sh"), QStringLiteral("--exit-after"),
                                 QStringLiteral("300")},
                                ambiente, fonte);
        EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QString::fromUtf8("closing window \"Manutenção Pallet\"")))
            << r.saida.toStdString();
        EXPECT_FALSE(QFile::exists(armadilhas.filePath(QStringLiteral("chamados"))))
            << "it installed: " << r.saida.toStdString();
        EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("data/plantfloor/demo-plant.db"))));
    }
    EXPECT_EQ(estado(), antes) << "the run left files in the clone";
}

TEST(Pages, LinkOnlyToFilesOfTheRepository)
{
    const QDir fonte(QStringLiteral(PLANT_SOURCE_DIR));
    QStringList paginas{QStringLiteral("README.md")};
    for (const QString& nome : QDir(fonte.filePath(QStringLiteral("docs"))).entryList({QStringLiteral("*.md")}))
        paginas << QStringLiteral("docs/") + nome;
    ASSERT_GT(paginas.size(), 4);
    static const QRegularExpression link(QStringLiteral("\\]\\(([^)#]+)[^)]*\\)"));
    for (const QString& pagina : paginas) {
        SCOPED_TRACE(pagina.toStdString());
        const QString texto = ArquivoFonte(pagina);
        EXPECT_FALSE(texto.contains(QStringLiteral("`../"))) << "a path out of the repository";
        const QString pastaDaPagina = QFileInfo(fonte.filePath(pagina)).absolutePath();
        for (const QRegularExpressionMatch& m : link.globalMatch(texto)) {
            const QString alvo = QDir::cleanPath(QDir(pastaDaPagina).absoluteFilePath(m.captured(1)));
            EXPECT_TRUE(alvo.startsWith(fonte.absolutePath() + QLatin1Char('/')) && QFileInfo::exists(alvo))
                << m.captured(1).toStdString();
        }
    }
}

} // namespace
