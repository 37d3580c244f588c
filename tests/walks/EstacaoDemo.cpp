/*
 * Runs a plug-in's screens inside the test process and works them as an operator would. The
 * constructor sets the environment, loads the library, writes the hand-over rows and synchronises,
 * in that order; abre then calls a screen's export and finds its window by object name. The
 * operador functions act on such a window through focus, keys and clicks, and read back what its
 * widgets show. The destructor closes the windows while the code behind them is still loaded.
 */
#include "EstacaoDemo.h"

#include "platform/host/HostRunner.h"
#include "support/GuiTest.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

#include <dlfcn.h>

#include <stdexcept>

EstacaoDemo::EstacaoDemo(const QString& biblioteca, const QString& estacao)
{
    if (!pasta.isValid())
        throw std::runtime_error("cannot create the station's folder");
    // The station's own folder stands for the user's home: its settings, its port file and its
    // passing files live there and nowhere else.
    QFile::setPermissions(pasta.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // These variables belong to the whole process, so only one station can live at a time: a
    // second would overwrite them, and the destructor of either clears them for both.
    qputenv("PLANTFLOOR_STATION_FILE", QFile::encodeName(arquivoEstacao()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(pasta.path()));
    qputenv("ClientName", estacao.toUtf8());

    const QString lib = qEnvironmentVariable("PLANT_TEST_BUILD_DIR") + QStringLiteral("/lib/") + biblioteca;
    handle_ = dlopen(QFile::encodeName(lib).constData(), RTLD_NOW | RTLD_LOCAL);
    // A failed load does not throw: exportacao_ stays null and carregada() tells the test.
    if (!handle_)
        return;
    dbSync_ = reinterpret_cast<void (*)(void*, void*, void*)>(dlsym(handle_, "DBSync"));
    libExit_ = reinterpret_cast<void (*)()>(dlsym(handle_, "LibExit"));
    if (!dbSync_ || !libExit_)
        return;
    HostOptions opcoes;
    opcoes.database = planta.path();
    WriteHandOverRows(planta.db(), HandOverParams(opcoes));
    // The rows are written before this call, into the same database it receives. planta is a
    // member, so the pointer stays valid until the destructor's body, with LibExit and dlclose,
    // has finished.
    dbSync_(nullptr, &planta.db(), nullptr);
    exportacao_ = handle_;
}

EstacaoDemo::~EstacaoDemo()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->close();
    QCoreApplication::processEvents();
    // LibExit is code of the library, so it has to run before dlclose.
    if (libExit_)
        libExit_();
    if (handle_)
        dlclose(handle_);
    qunsetenv("PLANTFLOOR_STATION_FILE");
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv("ClientName");
}

QWidget* EstacaoDemo::abre(const char* nome, const QString& janela)
{
    // Call only when carregada() is true: on glibc a null handle means RTLD_DEFAULT, and the
    // search would cover the whole process.
    auto tela = reinterpret_cast<void (*)(void*, bool)>(dlsym(handle_, nome));
    if (!tela)
        return nullptr;
    tela(nullptr, false);
    QWidget* w = operador::Janela(janela);
    if (w)
        guitest::showAndActivate(w);
    return w;
}

QVariant EstacaoDemo::valor(const QString& texto)
{
    const plantdb::ResultSet r = sql(texto);
    return r.rows.empty() ? QVariant() : r.rows.front().front();
}

void EstacaoDemo::escreveEstacao(const QByteArray& texto)
{
    QFile f(arquivoEstacao());
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size())
        throw std::runtime_error("cannot write the station's settings");
}

void TelaPalletDemo::SetUpTestSuite()
{
    estacao = new EstacaoDemo(QStringLiteral("libpalletmod.so"));
    if (estacao->carregada())
        tela = estacao->abre("Ex_F_Pallet", QStringLiteral("F_Pallet"));
}

void TelaPalletDemo::TearDownTestSuite()
{
    delete estacao;
    // Suites derived from this class share these statics, so both go back to null for the next
    // one.
    estacao = nullptr;
    tela = nullptr;
}

void TelaPalletDemo::SetUp()
{
    ASSERT_TRUE(estacao->carregada());
    ASSERT_TRUE(tela);
    operador::Foca(tela);
}

namespace operador {

QWidget* Janela(const QString& nome)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == nome)
            return w;
    return nullptr;
}

void Foca(QWidget* janela, QWidget* controle)
{
    janela->activateWindow();
    QApplication::setActiveWindow(janela);
    if (controle)
        controle->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
}

void Tecla(QWidget* janela, Qt::Key tecla, Qt::KeyboardModifiers mods)
{
    Foca(janela);
    guitest::pressKey(janela, tecla, mods);
}

void Digita(QWidget* janela, const QString& texto)
{
    // The target is chosen once, so all the characters go to the same widget even if the focus
    // moves meanwhile.
    QTest::keyClicks(guitest::keyTarget(janela), texto);
    guitest::pressKey(janela, Qt::Key_Return);
}

QString Mensagem(QWidget* janela)
{
    if (auto* caixa = qobject_cast<QMessageBox*>(janela))
        return caixa->text();
    if (janela->objectName() == QLatin1String("F_Erro")) {
        auto* texto = janela->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        return texto ? texto->toPlainText() : QString();
    }
    if (janela->objectName() != QLatin1String("F_ImpressaoEtiquetasMensagem"))
        return QString();
    auto* legenda = janela->findChild<QLabel*>(QStringLiteral("Caption"));
    auto* label1 = janela->findChild<QLabel*>(QStringLiteral("Label1"));
    if (legenda && !legenda->text().isEmpty())
        return legenda->text();
    return label1 ? label1->text() : QString();
}

void Ok(QWidget* janela)
{
    if (auto* caixa = qobject_cast<QMessageBox*>(janela)) {
        caixa->buttons().value(0)->click();
        return;
    }
    if (auto* ok = janela->findChild<QAbstractButton*>(QStringLiteral("SpeedButton1")); ok && ok->isVisible())
        ok->click();
    else
        janela->close();
}

bool Botao(QWidget* janela, const QString& texto)
{
    // The text must match with its ampersand: "&Sim" finds the button, "Sim" does not. The loop
    // ends at the click, which may close the window and its buttons.
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        if (b->text() == texto && b->isVisible()) {
            b->click();
            return true;
        }
    return false;
}

RoteiroModal::Acao Anota(QStringList& textos)
{
    // The list is captured by reference and must outlive the script. The message is read first,
    // since OK may close the window.
    return [&textos](QWidget* janela) {
        textos << Mensagem(janela);
        Ok(janela);
    };
}

QList<QStringList> Grade(QWidget* janela, const QString& nome)
{
    auto* grade = janela->findChild<QAbstractItemView*>(nome);
    return grade ? guitest::gridRows(grade) : QList<QStringList>();
}

QString Texto(QWidget* janela, const QString& nome)
{
    auto* l = janela->findChild<QLabel*>(nome);
    // The marker tells a missing label from an empty one.
    return l ? l->text() : QStringLiteral("<none>");
}

bool Espera(const std::function<bool()>& condicao, int ms)
{
    return QTest::qWaitFor(condicao, ms);
}

} // namespace operador

QString ArquivoFonte(const QString& caminho)
{
    QFile f(QStringLiteral(PLANT_SOURCE_DIR "/") + caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QString BlocoDaPagina(const QString& pagina, const QString& depois)
{
    const QStringList linhas = pagina.split(QLatin1Char('\n'));
    qsizetype i = 0;
    while (i < linhas.size() && !linhas[i].contains(depois))
        ++i;
    ++i;
    while (i < linhas.size() && linhas[i].trimmed().isEmpty())
        ++i;
    QStringList bloco;
    // The first line sets the indentation: "    a = 1" has 9 characters, 5 when trimmed, so 4 are
    // cut from each line. The block ends at the first line indented less, an empty one included.
    // With an indentation under 4, or when `depois` is not found, the result is a lone newline.
    const int recuo = int(linhas.value(i).size() - linhas.value(i).trimmed().size());
    for (; i < linhas.size() && linhas[i].startsWith(QString(recuo, QLatin1Char(' '))) && recuo >= 4; ++i)
        bloco << linhas[i].mid(recuo);
    return bloco.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
