// The message strip of the reading screens: the whole text at the size asked however long, in
// either text place; a scan never answers it; the strip comes up over the dialog the operator is
// in.

#include "frame/FormBase.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "support/FakeServices.h"
#include "support/GuiTest.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The addressing screen's refusal of a mixed address, with a long product name.
const QString kLonga = QString::fromUtf8(
    "Já existem 12 Pallets do Produto 10001 - PICANHA BOVINA RESFRIADA EMBALADA A VACUO TIPO EXPORTACAO "
    "endereçadas neste endereço, e não é permitido misturar Produtos! Por favor, verifique!");

// What the strip showed of its text: whether all of it fits in the label that holds it, inside
// the strip and above its buttons, and at which size.
struct TextoMostrado {
    bool inteiro = false;
    bool acimaDosBotoes = false;
    int tamanho = 0;
    int altura = 0;
};

TextoMostrado Mede(TF_ImpressaoEtiquetasMensagem* f, QLabel* texto)
{
    TextoMostrado m;
    const QRect dentro = texto->contentsRect();
    const QRect precisa = texto->fontMetrics().boundingRect(QRect(0, 0, dentro.width(), 100000),
                                                            int(texto->alignment() & Qt::AlignHorizontal_Mask)
                                                                | Qt::AlignTop | Qt::TextWordWrap,
                                                            texto->text());
    const QRect noForm(texto->mapTo(f, QPoint(0, 0)), texto->size());
    m.inteiro = precisa.width() <= dentro.width() && precisa.height() <= dentro.height() && f->rect().contains(noForm);
    const QPushButton* botao = f->SpeedButton1->isVisible() ? f->SpeedButton1 : f->SpeedButton2;
    const int topoBotoes = botao->mapTo(f, QPoint(0, 0)).y();
    m.acimaDosBotoes = texto->mapTo(f, QPoint(0, 0)).y() + precisa.height() <= topoBotoes;
    m.tamanho = texto->font().pointSize();
    m.altura = f->height();
    return m;
}

class Faixa : public ::testing::Test {
protected:
    void SetUp() override
    {
        dono = std::make_unique<TFormBase>();
        dono->setObjectName(QStringLiteral("F_Dono"));
        guitest::showAndActivate(dono.get());
    }
    void TearDown() override
    {
        LiberaImpressaoEtiquetasMensagem(dono.get());
        dono.reset();
    }

    FakeServices servicos;
    std::unique_ptr<TFormBase> dono;
};

TEST_F(Faixa, ALongMessageIsShownWholeAtTheSizeAskedInEitherPlace)
{
    TextoMostrado legenda, rotulo, curta;
    {
        guitest::ModalAnswer r([&](QWidget*) {
            legenda = Mede(F_ImpressaoEtiquetasMensagem, F_ImpressaoEtiquetasMensagem->Panel1->captionLabel());
            F_ImpressaoEtiquetasMensagem->SpeedButton1->click();
        });
        MostraAvisoFaixa(dono.get(), kLonga, 24);
        ASSERT_TRUE(r.answered());
    }
    {
        guitest::ModalAnswer r([&](QWidget*) {
            rotulo = Mede(F_ImpressaoEtiquetasMensagem, F_ImpressaoEtiquetasMensagem->Label1);
            F_ImpressaoEtiquetasMensagem->SpeedButton1->click();
        });
        MostraAvisoRotulo(dono.get(), kLonga);
        ASSERT_TRUE(r.answered());
    }
    {
        guitest::ModalAnswer r([&](QWidget*) {
            curta = Mede(F_ImpressaoEtiquetasMensagem, F_ImpressaoEtiquetasMensagem->Panel1->captionLabel());
            F_ImpressaoEtiquetasMensagem->SpeedButton1->click();
        });
        MostraAvisoFaixa(dono.get(), QStringLiteral("Pallet não localizado!"), 24);
        ASSERT_TRUE(r.answered());
    }
    EXPECT_TRUE(legenda.inteiro);
    EXPECT_TRUE(legenda.acimaDosBotoes);
    EXPECT_EQ(legenda.tamanho, 24);
    EXPECT_GT(legenda.altura, 130) << "the strip grew";
    EXPECT_TRUE(rotulo.inteiro);
    EXPECT_TRUE(rotulo.acimaDosBotoes);
    EXPECT_EQ(rotulo.tamanho, 18);
    EXPECT_TRUE(curta.inteiro);
    EXPECT_EQ(curta.altura, 130) << "a short message keeps the strip's own size";
}

// A keyboard reader types the whole code and Enter into whatever holds the focus, within a few
// milliseconds: the strip takes none of it. Only an accelerator, a click or Esc answers.
TEST_F(Faixa, AScanNeverAnswersTheStripOnlyItsAcceleratorsAClickOrEsc)
{
    enum class Resposta { Nenhuma, Sim, Nao, Ok };
    const struct {
        const char* caso;
        bool pergunta;
        std::function<void(TF_ImpressaoEtiquetasMensagem*)> responde;
        Resposta esperada;
    } casos[] = {
        {"question, Alt+S", true, [](auto* f) { QTest::keyClick(f, Qt::Key_S, Qt::AltModifier); }, Resposta::Sim},
        {"question, Alt+N", true, [](auto* f) { QTest::keyClick(f, Qt::Key_N, Qt::AltModifier); }, Resposta::Nao},
        {"question, Esc", true, [](auto* f) { QTest::keyClick(f, Qt::Key_Escape); }, Resposta::Nao},
        {"question, click on Sim", true, [](auto* f) { QTest::mouseClick(f->SpeedButton2, Qt::LeftButton); },
         Resposta::Sim},
        {"notice, Alt+O", false, [](auto* f) { QTest::keyClick(f, Qt::Key_O, Qt::AltModifier); }, Resposta::Ok},
        {"notice, Esc", false, [](auto* f) { QTest::keyClick(f, Qt::Key_Escape); }, Resposta::Nao},
        {"notice, click on OK", false, [](auto* f) { QTest::mouseClick(f->SpeedButton1, Qt::LeftButton); },
         Resposta::Ok},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QWidget* focado = nullptr;
        bool abertaAposLeitura = false;
        guitest::ModalAnswer r([&](QWidget*) {
            TF_ImpressaoEtiquetasMensagem* f = F_ImpressaoEtiquetasMensagem;
            focado = QApplication::focusWidget();
            // Scans as the reader sends them to the window that has the keys: a box label, a
            // pallet code with its letter, then Space and the keypad's Enter.
            for (const char* codigo : {"000001301001100030227503240315", "P1001", "S", "N"}) {
                QTest::keyClicks(guitest::keyTarget(f), QLatin1String(codigo));
                QTest::keyClick(guitest::keyTarget(f), Qt::Key_Return);
            }
            QTest::keyClick(guitest::keyTarget(f), Qt::Key_Space);
            QTest::keyClick(guitest::keyTarget(f), Qt::Key_Enter);
            QCoreApplication::processEvents();
            abertaAposLeitura = f->isVisible() && f->resultado == 0;
            c.responde(f);
        });
        int resultado = 0;
        if (c.pergunta)
            PerguntaFaixa(dono.get(), QString::fromUtf8("Deseja abrir o pallet para montagem?"));
        else
            MostraAvisoFaixa(dono.get(), QString::fromUtf8("Caixa não localizada !"));
        resultado = F_ImpressaoEtiquetasMensagem->resultado;
        ASSERT_TRUE(r.answered());
        EXPECT_EQ(focado, nullptr) << "no button of the strip takes the focus";
        EXPECT_TRUE(abertaAposLeitura) << "the scans answered the strip";
        EXPECT_FALSE(F_ImpressaoEtiquetasMensagem->isVisible());
        const Resposta obtida = resultado == mrYes ? Resposta::Sim
            : resultado == mrNo                    ? Resposta::Nao
            : resultado == mrOk                    ? Resposta::Ok
                                                   : Resposta::Nenhuma;
        EXPECT_EQ(obtida, c.esperada) << resultado;
    }
}

// A dialog of the screen that owns the strip calls it: the strip stands over that dialog (its
// transient parent for the window manager), not over the screen behind it.
TEST_F(Faixa, TheStripComesUpOverTheDialogTheOperatorIsIn)
{
    TFormBase dialogo(dono.get());
    dialogo.setObjectName(QStringLiteral("F_Dialogo"));
    QWindow* sobre = nullptr;
    QWidget* ativa = nullptr;
    bool respondida = false;
    guitest::ModalAnswer abre([&](QWidget* w) {
        ASSERT_EQ(w, &dialogo);
        guitest::ModalAnswer faixa([&](QWidget* f) {
            sobre = f->windowHandle() ? f->windowHandle()->transientParent() : nullptr;
            ativa = QApplication::activeWindow();
            F_ImpressaoEtiquetasMensagem->SpeedButton1->click();
        });
        MostraAvisoFaixa(dono.get(), QStringLiteral("Pallet 12 encerrado!"));
        respondida = faixa.answered();
        dialogo.SetModalResult(mrOk);
    });
    dialogo.ShowModal();
    ASSERT_TRUE(abre.answered());
    ASSERT_TRUE(respondida);
    EXPECT_EQ(F_ImpressaoEtiquetasMensagem->parentWidget(), dono.get()) << "the screen still owns it";
    EXPECT_EQ(sobre, dialogo.windowHandle());
    EXPECT_EQ(ativa, F_ImpressaoEtiquetasMensagem.data());
}

} // namespace
