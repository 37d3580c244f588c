// The 3-D heading: where each of the three copies lands in the painted image for each style,
// the colour and depth rules of a style change, auto-size, layout and the accelerator.

#include "frame/Label3D.h"
#include "support/GuiTest.h"

#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Pixels are matched by exact RGB, so the background must differ from white, black and grey, the
// three colours the copies are drawn in. kCinza is also the value the first test expects as the
// default FontColor.
const QColor kFundo(0, 0, 255);
const QColor kCinza(128, 128, 128);

// The bounding box of the pixels of one exact colour.
QRect caixaDaCor(const QImage& img, const QColor& cor)
{
    // A default QRect is null, and uniting it with a 1x1 rectangle gives just that rectangle. A
    // colour that does not occur therefore returns an empty box, which is why callers assert on
    // isEmpty() before comparing corners.
    QRect caixa;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).rgb() == cor.rgb())
                caixa |= QRect(x, y, 1, 1);
    return caixa;
}

class Label3D : public ::testing::Test {
protected:
    std::unique_ptr<TLabel3D> novo(const QString& caption = QStringLiteral("HIH"))
    {
        auto l = std::make_unique<TLabel3D>();
        QFont f(QStringLiteral("DejaVu Sans"), 20);
        f.setStyleStrategy(QFont::NoAntialias); // exact colours in the image
        l->setFont(f);
        l->SetColor(kFundo);
        l->SetCaption(caption);
        return l;
    }
    // grab() renders the label without a window on screen. RGB32 has no alpha, so a pixel compares
    // equal to an opaque QColor such as kFundo.
    static QImage imagem(TLabel3D& l) { return l.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(Label3D, DefaultRaisedDrawsHighlightShadowAndFaceAtTheirOffsets)
{
    auto l = novo();
    EXPECT_EQ(l->Style(), TLabel3D::lsRaised);
    EXPECT_EQ(l->FontColor(), kCinza);
    EXPECT_EQ(l->DepthHigh(), 1);
    EXPECT_EQ(l->DepthShadow(), 1);

    const QFontMetrics fm(l->font());
    // Flags 0 in a huge rectangle means no wrapping, so this is the natural size of the text. The
    // label adds both depths to it in each direction: 1 + 1 gives the QSize(2, 2) below.
    const QRect texto = fm.boundingRect(QRect(0, 0, 100000, 100000), 0, l->Caption());
    EXPECT_EQ(l->size(), texto.size() + QSize(2, 2));

    const QImage img = imagem(*l);
    const QRect branco = caixaDaCor(img, Qt::white);
    const QRect preto = caixaDaCor(img, Qt::black);
    const QRect cinza = caixaDaCor(img, kCinza);
    ASSERT_FALSE(branco.isEmpty());
    ASSERT_FALSE(preto.isEmpty());
    ASSERT_FALSE(cinza.isEmpty());
    // The face covers the highlight except at its top left, and is covered by nothing.
    EXPECT_EQ(cinza.topLeft(), branco.topLeft() + QPoint(1, 1));
    // The highlight starts at 0, the face at 1 and the shadow at 2, so the shadow sticks out by
    // one pixel at the bottom right.
    EXPECT_EQ(preto.bottomRight(), cinza.bottomRight() + QPoint(1, 1));
}

TEST_F(Label3D, StyleChangesSwapColoursAndSetDepths)
{
    struct Passo {
        TLabel3D::TLabelStyle estilo;
        QColor high, shadow;
        int depthHigh, depthShadow;
    };
    // One label goes through all the steps in turn, so each row also tests the change from the row
    // before. Floating is entered from Lowered and from Raised, and must put white back as the
    // highlight after Lowered had swapped the colours. Leaving it must bring the shadow depth from
    // 5 back to 1.
    const Passo passos[] = {
        {TLabel3D::lsLowered, Qt::black, Qt::white, 1, 1}, {TLabel3D::lsFloating, Qt::white, Qt::black, 0, 5},
        {TLabel3D::lsRaised, Qt::white, Qt::black, 1, 1},  {TLabel3D::lsFloating, Qt::white, Qt::black, 0, 5},
        {TLabel3D::lsLowered, Qt::black, Qt::white, 1, 1},
    };
    auto l = novo();
    // Taking off the two default depths leaves the bare text size. Auto-size must then follow each
    // style: text + 2 for Raised and Lowered, text + 5 for Floating (0 + 5).
    const QSize texto = l->size() - QSize(2, 2);
    for (const Passo& p : passos) {
        l->SetStyle(p.estilo);
        SCOPED_TRACE(int(p.estilo));
        EXPECT_EQ(l->ColorHigh(), p.high);
        EXPECT_EQ(l->ColorShadow(), p.shadow);
        EXPECT_EQ(l->DepthHigh(), p.depthHigh);
        EXPECT_EQ(l->DepthShadow(), p.depthShadow);
        EXPECT_EQ(l->size(), texto + QSize(p.depthHigh + p.depthShadow, p.depthHigh + p.depthShadow));
    }
}

TEST_F(Label3D, FloatingCastsAFivePixelShadow)
{
    auto l = novo();
    l->SetStyle(TLabel3D::lsFloating);
    const QImage img = imagem(*l);
    const QRect preto = caixaDaCor(img, Qt::black);
    const QRect cinza = caixaDaCor(img, kCinza);
    ASSERT_FALSE(preto.isEmpty());
    // No highlight offset: the face lies on the highlight, the shadow 5 pixels further.
    EXPECT_EQ(preto.bottomRight(), cinza.bottomRight() + QPoint(5, 5));
    EXPECT_TRUE(caixaDaCor(img, Qt::white).isEmpty());
}

TEST_F(Label3D, NegativeDepthsAreStoredAsZero)
{
    auto l = novo();
    l->SetDepthHigh(-3);
    l->SetDepthShadow(-1);
    EXPECT_EQ(l->DepthHigh(), 0);
    EXPECT_EQ(l->DepthShadow(), 0);
}

TEST_F(Label3D, EmptyCaptionKeepsTheHeightOfOneLine)
{
    auto cheio = novo(QStringLiteral("X"));
    auto vazio = novo(QString());
    // Without text there is nothing to measure, yet the height must equal that of a one-letter
    // caption. A lone "&" is the same case, as it marks an accelerator and shows no character.
    EXPECT_EQ(vazio->height(), cheio->height());
    EXPECT_GT(vazio->width(), 0);
    auto soAtalho = novo(QStringLiteral("&"));
    EXPECT_EQ(soAtalho->height(), cheio->height());
}

TEST_F(Label3D, RightAlignedLabelKeepsItsRightEdge)
{
    auto l = novo(QStringLiteral("AB"));
    l->SetAlignment(Qt::AlignRight);
    l->move(300, 10);
    // The edge is taken after the move and before the longer caption. The label grows with the
    // text, so keeping the right edge means that x must fall below 300.
    const int direita = l->geometry().right();
    l->SetCaption(QStringLiteral("A much longer caption"));
    EXPECT_EQ(l->geometry().right(), direita);
    EXPECT_LT(l->x(), 300);
}

TEST_F(Label3D, CentreAndBottomLayoutsMoveTheTextDown)
{
    auto l = novo();
    const int alturaTexto = l->height();
    // With auto-size off, the 40 extra pixels stay free space around the text. Centring moves the
    // text down by half of them, 20, and the bottom layout by all 40. The black copy serves as the
    // gauge.
    l->SetAutoSize(false);
    l->resize(l->width(), alturaTexto + 40);
    const int topo = caixaDaCor(imagem(*l), Qt::black).top();
    l->SetLayout(TLabel3D::tlCenter);
    EXPECT_EQ(caixaDaCor(imagem(*l), Qt::black).top(), topo + 20);
    l->SetLayout(TLabel3D::tlBottom);
    EXPECT_EQ(caixaDaCor(imagem(*l), Qt::black).top(), topo + 40);
}

TEST_F(Label3D, TransparentLeavesTheBackgroundUnpainted)
{
    auto l = novo();
    // "HIH" has no descenders, so the bottom left pixel shows background and no letter.
    EXPECT_EQ(imagem(*l).pixelColor(0, l->height() - 1), kFundo);
    l->SetTransparent(true);
    EXPECT_NE(imagem(*l).pixelColor(0, l->height() - 1), kFundo);
}

TEST_F(Label3D, AcceleratorFocusesTheFocusControlUntilItIsDeleted)
{
    QWidget janela;
    // The window owns the label and both edits and deletes them as its children, so no smart
    // pointer is used here. Deleting alvo by hand below is fine, since a QObject removes itself
    // from its parent.
    auto* l = new TLabel3D(&janela);
    l->SetCaption(QStringLiteral("&Pallet"));
    auto* outro = new QLineEdit(&janela);
    auto* alvo = new QLineEdit(&janela);
    outro->move(0, 40);
    alvo->move(0, 80);
    l->SetFocusControl(alvo);
    guitest::showAndActivate(&janela);
    // The focus starts on the other edit, so that the jump to alvo can only come from Alt+P.
    guitest::focus(outro);
    QTest::keyClick(outro, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(alvo->hasFocus());

    delete alvo;
    // The label must forget a deleted control instead of keeping a dangling pointer. The same key
    // then leaves the focus where it was.
    EXPECT_EQ(l->FocusControl(), nullptr);
    guitest::focus(outro);
    QTest::keyClick(outro, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(outro->hasFocus());
}

} // namespace
