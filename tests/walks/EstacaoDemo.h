#pragma once

// The station that scripts/run-demo.sh opens, in this process: the demo station ESTACAO07 (its
// barcode reader is the keyboard) with its settings in a folder of its own, a freshly seeded
// demo plant, and a plug-in loaded with dlopen and synchronised as plant-host does. Beside it,
// what an operator does at a screen: type, press keys, read what it shows, answer the windows
// that come up. The walks of docs/ drive the real screens through what Qt shows, nothing else.

#include "support/PlantDbFixture.h"
#include "support/PrintTo.h"
#include "support/RoteiroModal.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

class QAbstractItemView;
class QWidget;

class EstacaoDemo {
public:
    // Loads `biblioteca` (a file of the build's lib folder) and synchronises it on a fresh
    // demo plant; `estacao` is the workstation name (ClientName).
    explicit EstacaoDemo(const QString& biblioteca, const QString& estacao = QStringLiteral("ESTACAO07"));
    ~EstacaoDemo();
    EstacaoDemo(const EstacaoDemo&) = delete;
    EstacaoDemo& operator=(const EstacaoDemo&) = delete;

    bool carregada() const { return exportacao_ != nullptr; }
    // Calls the screen export `nome` modeless and returns the window it opened.
    QWidget* abre(const char* nome, const QString& janela);

    plantdb::ResultSet sql(const QString& texto) { return planta.sql(texto); }
    QVariant valor(const QString& texto);

    QString arquivoEstacao() const { return pasta.filePath(QStringLiteral("station.ini")); }
    // Writes `texto` as the station's settings file, as a user would paste it.
    void escreveEstacao(const QByteArray& texto);

    QTemporaryDir pasta;
    plantdb::test::PlantDbFixture planta{{true, true}};

private:
    void* handle_ = nullptr;
    void* exportacao_ = nullptr;
    void (*dbSync_)(void*, void*, void*) = nullptr;
    void (*libExit_)() = nullptr;
};

// The pallet screen opened once at the demo station for a whole suite of tests, which walk it in
// turn, each with the screen active.
class TelaPalletDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static inline EstacaoDemo* estacao = nullptr;
    static inline QWidget* tela = nullptr;
};

namespace operador {

// The visible top-level window of that object name, or null.
QWidget* Janela(const QString& nome);
// Makes `janela` the active window and gives `controle` (or the window) the focus.
void Foca(QWidget* janela, QWidget* controle = nullptr);
// A key where the focus is in `janela`.
void Tecla(QWidget* janela, Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Types `texto` where the focus is in `janela`, then Enter, as a keyboard-wedge reader does: the
// whole code and the Enter in one go, with no event of the screen handled in between.
void Digita(QWidget* janela, const QString& texto);
// The text a message window shows: the message strip's (its panel's caption, else its label),
// the error window's or a message box's; empty for any other window.
QString Mensagem(QWidget* janela);
// Answers a message window with OK (the strip's OK, a box's first button).
void Ok(QWidget* janela);
// Clicks the button of `janela` that reads `texto` ("&Sim"); false when there is none.
bool Botao(QWidget* janela, const QString& texto);
// Records the message of the window and answers it with OK.
RoteiroModal::Acao Anota(QStringList& textos);
// What the grid of that name inside `janela` shows, one list of cells per row.
QList<QStringList> Grade(QWidget* janela, const QString& nome);
// The text of the label of that name inside `janela`.
QString Texto(QWidget* janela, const QString& nome);
// Lets queued events run until `condicao` holds; the bound only keeps a broken run from hanging.
bool Espera(const std::function<bool()>& condicao, int ms = 30000);

} // namespace operador

// A file of the source tree (a page of docs/), as the repository holds it.
QString ArquivoFonte(const QString& caminho);
// The indented block of a page that follows the first line containing `depois`: the lines
// indented by four spaces, without the indentation.
QString BlocoDaPagina(const QString& pagina, const QString& depois);
