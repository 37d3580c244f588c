// The message strip of the reading screens: the whole text at the size asked however long, in
// either text place; Enter on the focused button answers as Space does; the strip comes up over
// the dialog the operator is in.

#include "frame/FormBase.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "support/FakeServices.h"
#include "support/GuiTest.h"

#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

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

TEST_F(Faixa, EnterOnTheFocusedButtonAnswersAsSpaceDoes)
{
    const struct {
        const char* caso;
        bool pergunta;
        Qt::Key tecla;
        bool foco3; // the focus moved to "&Não" first
        bool sim;
    } casos[] = {
        {"notice, Enter on OK", false, Qt::Key_Return, false, false},
        {"notice, keypad Enter on OK", false, Qt::Key_Enter, false, false},
        {"notice, Space on OK", false, Qt::Key_Space, false, false},
        {"question, Enter on Sim", true, Qt::Key_Return, false, true},
        {"question, Enter on Não", true, Qt::Key_Return, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QWidget* focado = nullptr;
        guitest::ModalAnswer r([&](QWidget* w) {
            TF_ImpressaoEtiquetasMensagem* f = F_ImpressaoEtiquetasMensagem;
            if (c.foco3)
                guitest::focus(f->SpeedButton3);
            focado = QApplication::focusWidget();
            guitest::pressKey(w, c.tecla);
        });
        bool sim = false;
        if (c.pergunta)
            sim = PerguntaFaixa(dono.get(), QStringLiteral("Deseja continuar?"));
        else
            MostraAvisoFaixa(dono.get(), QStringLiteral("Caixa não localizada !"));
        ASSERT_TRUE(r.answered());
        EXPECT_FALSE(F_ImpressaoEtiquetasMensagem->isVisible()) << "the key closed it";
        EXPECT_EQ(sim, c.sim);
        EXPECT_EQ(focado,
                  c.pergunta ? (c.foco3 ? F_ImpressaoEtiquetasMensagem->SpeedButton3
                                        : F_ImpressaoEtiquetasMensagem->SpeedButton2)
                             : F_ImpressaoEtiquetasMensagem->SpeedButton1);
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
