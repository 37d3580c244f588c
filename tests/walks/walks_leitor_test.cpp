// The pallet side at ESTACAO07, whose barcode reader is the keyboard: a scan is the whole code
// typed within a few milliseconds, then Enter, into whatever window and control hold the focus.
// After every dialog, notice and action the next scan is read as a code, never typed into the
// printer port; a question of the message strip is answered only by its accelerators, a click
// or Esc. The same program runs on a platform without a window manager, where nothing gives the
// focus back but the screens themselves.

#include "EstacaoDemo.h"

#include "support/GuiTest.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace operador;

// Refused on pallet 1001 (another product): its notice shows that the scan was read as a box.
const QString kOutroProduto = QStringLiteral("000001301001100030227503240315");
const QString kRecusa = QString::fromUtf8("Não é possível inserir este produto neste pallet!");

// A key as the keyboard sends it: to the window that has the keys, none when no window has them.
void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWindow* janela = QGuiApplication::focusWindow();
    ASSERT_NE(janela, nullptr) << "no window takes the keys";
    QTest::keyClick(janela, tecla, mods);
}

// A scan: every character of the code, then Enter, each to whatever has the keys when it arrives.
void Escaneia(const QString& codigo)
{
    for (const QChar c : codigo) {
        QWindow* janela = QGuiApplication::focusWindow();
        ASSERT_NE(janela, nullptr) << "no window takes the scan";
        QTest::keyClick(janela, c.toLatin1());
    }
    Tecla(Qt::Key_Return);
}

class Leitor : public TelaPalletDemo {
protected:
    void SetUp() override
    {
        TelaPalletDemo::SetUp();
        if (HasFatalFailure())
            return;
        porta = tela->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        ASSERT_TRUE(porta);
        portaAntes = porta->currentText();
    }
    void TearDown() override
    {
        if (!porta)
            return;
        // No scan became the printer port, shown or stored.
        EXPECT_EQ(porta->currentText(), portaAntes);
        QFile portas(estacao->pasta.filePath(QStringLiteral("PORT.INI")));
        if (portas.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(portas.readAll().contains("000")) << "a scan stored as the port";
        }
    }

    static QString palletDaCaixa(const char* numero)
    {
        return estacao
            ->valor(QStringLiteral("SELECT ID_PALLET FROM ZEFRA_PCP.LOTE_ENTRADA WHERE NUMERO_CAIXA = '%1'")
                        .arg(QLatin1String(numero)))
            .toString();
    }
    static bool lendo()
    {
        return tela->findChild<QAbstractButton*>(QStringLiteral("B_Ler"))->text() != QStringLiteral("&Ler");
    }
    // From where the last road left the focus, with no help: the screen has the keys, and a scan
    // while it reads nothing changes nothing (not the printer port).
    void ProximaLeituraNaoMudaNada()
    {
        ASSERT_FALSE(lendo());
        RoteiroModal roteiro;
        Escaneia(kOutroProduto);
        EXPECT_EQ(QGuiApplication::focusWindow(), tela->windowHandle());
        EXPECT_NE(QApplication::focusWidget(), static_cast<QWidget*>(porta));
        EXPECT_NE(QApplication::focusWidget(), static_cast<QWidget*>(porta->lineEdit()));
        EXPECT_EQ(porta->currentText(), portaAntes);
        EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    }

    QComboBox* porta = nullptr;
    QString portaAntes;
};

// Closes the dialog the way its screen offers (Esc on every screen of the pallet side).
void Sai(QWidget* dialogo)
{
    QTest::keyClick(guitest::keyTarget(dialogo), Qt::Key_Escape);
    QCoreApplication::processEvents();
}

TEST_F(Leitor, AfterEveryDialogAndNoticeOfThePalletScreenTheNextScanIsReadAsACode)
{
    // Retirar is offered once a read mode has been left.
    Tecla(Qt::Key_F1);
    Tecla(Qt::Key_F1);
    QStringList avisos;
    const struct {
        const char* caso;
        std::function<void()> abre;
        std::function<void(RoteiroModal&)> responde;
    } casos[] = {
        {"F10 Consulta Caixa, closed by F5 after the removal", [] { Tecla(Qt::Key_F10); },
         [&](RoteiroModal& r) {
             r.depois([](QWidget*) {
                  Escaneia(QStringLiteral("000071011001100710182003240315"));
                  Tecla(Qt::Key_F5);
              }).depois(Anota(avisos));
         }},
        {"F9 Alocar, pallet 7101 shown, F10", [] { Tecla(Qt::Key_F9); },
         [](RoteiroModal& r) {
             r.depois([](QWidget*) {
                 Escaneia(QStringLiteral("7101"));
                 Tecla(Qt::Key_F10);
             });
         }},
        {"F4 Desmontar, an addressed pallet refused, F4", [] { Tecla(Qt::Key_F4); },
         [&](RoteiroModal& r) {
             r.depois([](QWidget*) {
                  Escaneia(QStringLiteral("P7002"));
                  Tecla(Qt::Key_F4);
              }).depois(Anota(avisos));
         }},
        {"F6 addressing left with Esc", [] { Tecla(Qt::Key_F6); }, [](RoteiroModal& r) { r.depois(Sai); }},
        {"F12 transfer left with Esc", [] { Tecla(Qt::Key_F12); }, [](RoteiroModal& r) { r.depois(Sai); }},
        // The assembly dialog is an OK/Cancel dialog: Esc does nothing there, "&Cancela" leaves it.
        {"F2 assembly cancelled", [] { Tecla(Qt::Key_F2); },
         [](RoteiroModal& r) { r.depois([](QWidget*) { Tecla(Qt::Key_C, Qt::AltModifier); }); }},
        {"pallet search left with Esc", [] { Tecla(Qt::Key_P, Qt::AltModifier); },
         [](RoteiroModal& r) { r.depois(Sai); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        avisos.clear();
        RoteiroModal roteiro;
        c.responde(roteiro);
        c.abre();
        const bool fechou = Espera([&] { return roteiro.terminou() && !QApplication::activeModalWidget(); }, 10000);
        if (QWidget* m = QApplication::activeModalWidget())
            m->close();
        ASSERT_TRUE(fechou) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
        // The next scan comes once the screen is idle: what the closing left queued (a window
        // released after it closed gives the keys back from the event loop) runs before it.
        QCoreApplication::processEvents();
        ProximaLeituraNaoMudaNada();
    }
    EXPECT_TRUE(palletDaCaixa("000071011001").isEmpty()) << "the removal was done";
}

} // namespace

namespace {

// In read mode a refused box's notice, answered by a click: the next scans are read as boxes (and
// refused again), with nothing typed anywhere else in between.
TEST_F(Leitor, AfterARefusedBoxsNoticeTheNextScansAreReadAsBoxes)
{
    QStringList avisos;
    RoteiroModal roteiro;
    roteiro.depois(Anota(avisos)).depois(Anota(avisos)).depois(Anota(avisos));
    Tecla(Qt::Key_F1);
    ASSERT_TRUE(lendo());
    Escaneia(QStringLiteral("P1001"));
    for (int i = 1; i <= 3; ++i) {
        Escaneia(kOutroProduto);
        ASSERT_TRUE(Espera([&] { return avisos.size() == i && !QApplication::activeModalWidget(); })) << i;
    }
    EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    for (const QString& a : avisos)
        EXPECT_TRUE(a.startsWith(kRecusa)) << a.toStdString();
    Tecla(Qt::Key_F1);
    EXPECT_FALSE(lendo());
}

} // namespace

namespace {

// A box of pallet 7101 read into pallet 1001 asks whether to open 7101 for assembly. Scans typed
// while the question is up answer nothing; Esc and the accelerators answer.
TEST_F(Leitor, TheQuestionToOpenAnotherPalletIsAnsweredOnlyByEscOrItsAccelerators)
{
    const QString caixaDe7101 = QStringLiteral("000071012001100710183003240315");
    const struct {
        const char* caso;
        std::function<void()> responde;
        const char* emTrabalho; // the pallet listed first afterwards: the one in work
    } casos[] = {
        {"Esc", [] { Tecla(Qt::Key_Escape); }, "1001"},
        {"Alt+N", [] { Tecla(Qt::Key_N, Qt::AltModifier); }, "1001"},
        {"Alt+S", [] { Tecla(Qt::Key_S, Qt::AltModifier); }, "7101"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QString pergunta;
        bool aindaAberta = false;
        RoteiroModal roteiro;
        roteiro.depois([&](QWidget* faixa) {
            pergunta = Mensagem(faixa);
            Escaneia(kOutroProduto);
            Escaneia(QStringLiteral("P1002"));
            Tecla(Qt::Key_Space);
            QTest::qWait(150);
            aindaAberta = faixa->isVisible();
            c.responde();
        });
        Tecla(Qt::Key_F1);
        ASSERT_TRUE(lendo());
        Escaneia(QStringLiteral("P1001"));
        Escaneia(caixaDe7101);
        ASSERT_TRUE(Espera([&] { return roteiro.terminou() && !QApplication::activeModalWidget(); }));
        EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(pergunta.endsWith(QStringLiteral("Deseja abrir o pallet para montagem?")))
            << pergunta.toStdString();
        EXPECT_TRUE(aindaAberta) << "a scan answered the question";
        const QList<QStringList> grade = Grade(tela, QStringLiteral("DBGrid1"));
        ASSERT_FALSE(grade.isEmpty());
        EXPECT_EQ(grade.first().first(), QLatin1String(c.emTrabalho));
        EXPECT_EQ(palletDaCaixa("000071012001"), QStringLiteral("7101"));
        Tecla(Qt::Key_F1);
        EXPECT_FALSE(lendo());
    }
}

} // namespace

namespace {

// The question of the manual allocation (F9) at reader speed: moving a box of another pallet.
// Scans typed while the question is up answer nothing; Alt+N answers "Não", and nothing moves.
TEST_F(Leitor, TheManualAllocationsQuestionIsAnsweredOnlyByItsAccelerators)
{
    QStringList perguntas;
    bool aindaAberta = true;
    const auto pergunta = [&](std::function<void()> responde) {
        return [&perguntas, &aindaAberta, responde](QWidget* faixa) {
            perguntas << Mensagem(faixa);
            Escaneia(kOutroProduto);
            Escaneia(QStringLiteral("P7001"));
            QTest::qWait(150);
            aindaAberta = aindaAberta && faixa->isVisible();
            responde();
        };
    };
    RoteiroModal roteiro;
    roteiro
        .depois([](QWidget* alocar) { // "Alocar Pallet Manualmente": pallet 7101, F1 for a box
            Escaneia(QStringLiteral("7101"));
            Tecla(Qt::Key_F1);
            if (alocar->isVisible())
                Tecla(Qt::Key_F10);
        })
        .depois([](QWidget* caixa) { // the box of pallet 7102, F5
            Escaneia(QStringLiteral("000071016001100710179003240315"));
            Tecla(Qt::Key_F5);
            if (caixa->isVisible())
                Tecla(Qt::Key_F4);
        })
        .depois(pergunta([] { Tecla(Qt::Key_N, Qt::AltModifier); }));
    Tecla(Qt::Key_F9);
    ASSERT_TRUE(Espera([&] { return roteiro.terminou() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(palletDaCaixa("000071016001"), QStringLiteral("7102")) << "not moved";

    EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_TRUE(perguntas[0].endsWith(QString::fromUtf8("Deseja fazer a transferência?")))
        << perguntas[0].toStdString();
    EXPECT_TRUE(aindaAberta) << "a scan answered a question";
}

} // namespace

namespace {

// F4 on a pallet addressed after it was read: the dismantling asks before removing the address.
// Scans typed while the question is up answer nothing; Alt+N keeps the pallet whole, and the
// dialog's code field reads the next scan.
TEST_F(Leitor, TheQuestionToDismantleAnAddressedPalletIsAnsweredOnlyByItsAccelerators)
{
    const auto desfazEndereco = qScopeGuard([] {
        estacao->sql(
            QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET ID_ENDERECO_ALMOXARIFADO = NULL WHERE ID_PALLET = 7001"));
    });
    QString pergunta;
    bool aindaAberta = false;
    QString focoDepois;
    RoteiroModal roteiro;
    roteiro
        .depois([&](QWidget* desmontar) {
            Escaneia(QStringLiteral("P7001"));
            // Addressed at another station meanwhile.
            estacao->sql(
                QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET ID_ENDERECO_ALMOXARIFADO = 9001 WHERE ID_PALLET = 7001"));
            Tecla(Qt::Key_F5);
            QCoreApplication::processEvents();
            if (QWidget* f = QApplication::focusWidget(); f && f->window() == desmontar)
                focoDepois = f->objectName();
            Tecla(Qt::Key_F4);
        })
        .depois([&](QWidget* faixa) {
            pergunta = Mensagem(faixa);
            Escaneia(kOutroProduto);
            Escaneia(QStringLiteral("P7001"));
            Tecla(Qt::Key_Space);
            QTest::qWait(150);
            aindaAberta = faixa->isVisible();
            Tecla(Qt::Key_N, Qt::AltModifier);
        });
    Tecla(Qt::Key_F4);
    ASSERT_TRUE(Espera([&] { return roteiro.terminou() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(pergunta.endsWith(QString::fromUtf8("Deseja remover o Endereçamento e desmontar?")))
        << pergunta.toStdString();
    EXPECT_TRUE(aindaAberta) << "a scan answered the question";
    EXPECT_EQ(focoDepois, QStringLiteral("EdtCodBar"));
    EXPECT_EQ(palletDaCaixa("000007001001"), QStringLiteral("7001")) << "dismantled";
    QCoreApplication::processEvents();
    ProximaLeituraNaoMudaNada();
}

} // namespace

namespace {

// The label query opened at the keyboard-reader station, the focus in its code field; closed
// by its "Sair" afterwards.
class LeitorConsulta : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(estacao.carregada());
        tela = estacao.abre("Ex_F_ConsultaEtiqueta", QStringLiteral("F_ConsultaEtiqueta"));
        ASSERT_TRUE(tela);
        codigo = tela->findChild<QLineEdit*>(QStringLiteral("edtCodBar"));
        ASSERT_TRUE(codigo);
        Foca(tela, codigo);
    }
    void TearDown() override
    {
        EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
        if (tela)
            tela->findChild<QToolButton*>(QStringLiteral("B_Sair"))->click();
        Espera([&] { return tela.isNull() || !tela->isVisible(); });
    }
    bool MostraUmaCaixa()
    {
        return Espera([&] { return !Texto(tela, QStringLiteral("txtDESCRICAO")).isEmpty(); }, 5000);
    }

    EstacaoDemo estacao{QStringLiteral("libconsultaetq.so")};
    QPointer<QWidget> tela;
    QLineEdit* codigo = nullptr;
    RoteiroModal roteiro;
};

// After the notice of a code not found, the next scan lands in the code field and shows its box.
TEST_F(LeitorConsulta, AfterTheNoticeOfAnUnknownCodeTheNextScanShowsItsBox)
{
    QStringList avisos;
    roteiro.depois(Anota(avisos));
    Escaneia(QStringLiteral("000099999001100010185003240301"));
    ASSERT_TRUE(Espera([&] { return roteiro.terminou() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(avisos, QStringList{QString::fromUtf8("Caixa não localizada !")});
    QCoreApplication::processEvents();
    Escaneia(QStringLiteral("000009001001100010185003240301"));
    EXPECT_TRUE(MostraUmaCaixa()) << "the scan went elsewhere";
}

// After a box is shown, the focus is still in the code field, so a second scan in a row is read
// as the next box.
TEST_F(LeitorConsulta, AfterABoxIsShownTheNextScanIsReadInTheCodeField)
{
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        Escaneia(QStringLiteral("000009001001100010185003240301"));
        EXPECT_TRUE(MostraUmaCaixa()) << "the scan went elsewhere";
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), codigo)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    }
}

} // namespace

namespace {

// Inside "Consulta Caixa" (F10) the notice of a box not found gives the label edit back: the next
// scan is read there as a box.
TEST_F(Leitor, InsideTheBoxQueryTheNoticeOfAnUnknownBoxGivesTheLabelEditBack)
{
    QStringList avisos;
    QString focoDepois;
    RoteiroModal roteiro;
    roteiro
        .depois([&](QWidget* consulta) {
            Escaneia(QStringLiteral("000099999001100010185003240315"));
            QCoreApplication::processEvents();
            if (QWidget* f = QApplication::focusWidget(); f && f->window() == consulta)
                focoDepois = f->objectName();
            Tecla(Qt::Key_F4);
        })
        .depois(Anota(avisos));
    Tecla(Qt::Key_F10);
    ASSERT_TRUE(Espera([&] { return roteiro.terminou() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(avisos, QStringList{QString::fromUtf8("Caixa não localizada !")});
    EXPECT_EQ(focoDepois, QStringLiteral("Edit1"));
    QCoreApplication::processEvents();
    ProximaLeituraNaoMudaNada();
}

} // namespace
