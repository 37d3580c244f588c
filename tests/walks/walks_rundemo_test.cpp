// The README and the pages of docs/ link only to files of the repository, which a clone has, and
// the example settings name every key of the README's table.
// And the main command, scripts/run-demo.sh, run twice on a built tree as the README gives it: neither
// run installs anything (apt-get and sudo are stand-ins that fail and say so), both open the
// pallet screen offscreen, the demo plant is made once, and the clone is left as it was.

#include "EstacaoDemo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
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

// Every key of the README's table of the station's settings is in the example settings, under
// its section and commented out, so that the example changes nothing until a key is chosen; a
// key written `group/NAME` (a port or printer name) is shown with at least one name.
TEST(Pages, TheExampleSettingsNameEveryKeyOfTheReadmesTableCommentedOut)
{
    const QString readme = ArquivoFonte(QStringLiteral("README.md"));
    const qsizetype inicio = readme.indexOf(QStringLiteral("## The station's settings"));
    ASSERT_GE(inicio, 0);
    const QString secao = readme.mid(inicio, readme.indexOf(QStringLiteral("\n## "), inicio + 1) - inicio);

    QMap<QString, QStringList> exemplo;
    QString grupo;
    static const QRegularExpression cabecalho(QStringLiteral("^\\[([a-z]+)\\]$"));
    static const QRegularExpression comentada(QStringLiteral("^;([A-Za-z0-9_]+)="));
    for (const QString& linha : ArquivoFonte(QStringLiteral("docs/examples/station.ini")).split(QLatin1Char('\n'))) {
        if (const auto m = cabecalho.match(linha); m.hasMatch())
            grupo = m.captured(1);
        else if (const auto c = comentada.match(linha); c.hasMatch())
            exemplo[grupo] << c.captured(1);
        else
            EXPECT_TRUE(linha.isEmpty() || linha.startsWith(QLatin1Char(';')))
                << "set, not commented: " << linha.toStdString();
    }

    static const QRegularExpression chave(QStringLiteral("`([a-z]+)/([A-Za-z_]+)`"));
    int chaves = 0;
    for (const QString& linha : secao.split(QLatin1Char('\n'))) {
        if (!linha.startsWith(QStringLiteral("| `")))
            continue;
        const QString celula = linha.section(QLatin1Char('|'), 1, 1);
        for (const QRegularExpressionMatch& m : chave.globalMatch(celula)) {
            ++chaves;
            const QStringList nomes = exemplo.value(m.captured(1));
            SCOPED_TRACE(m.captured(0).toStdString());
            if (m.captured(2) == QLatin1String("NAME"))
                EXPECT_FALSE(nomes.isEmpty());
            else
                EXPECT_TRUE(nomes.contains(m.captured(2)));
        }
    }
    EXPECT_GT(chaves, 0) << "no table of settings in the README";
}

} // namespace
