#include "frame/U_ImpressaoEtiquetasMensagem.h"

#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/Services.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

QPointer<TF_ImpressaoEtiquetasMensagem> F_ImpressaoEtiquetasMensagem;

namespace {

std::function<void()>& reinicioLeituraPallet()
{
    static std::function<void()> reinicia;
    return reinicia;
}

// The strip's size in the old resource; a longer text makes it taller (see AjustaAoTexto).
constexpr int kLargura = 896;
constexpr int kAltura = 130;

// Dark red of the old resource (colour value 191).
const QColor kVermelhoEscuro(191, 0, 0);

QFont fonteTexto(int pontos)
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSize(pontos);
    f.setBold(true);
    return f;
}

QPushButton* botao(QWidget* parent, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, parent);
    b->setObjectName(QLatin1String(nome));
    b->setFixedSize(137, 28);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSize(14);
    b->setFont(f);
    // The reader types into whatever holds the focus, its Enter included: a button that took
    // the focus would answer the strip with the next scan. Only its accelerator or a click
    // answers.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TPainelLegenda::TPainelLegenda(QWidget* parent)
    : QFrame(parent)
    , caption_(new QLabel(this))
{
    caption_->setObjectName(QStringLiteral("Caption"));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setWordWrap(true);
}

QString TPainelLegenda::caption() const
{
    return caption_->text();
}

void TPainelLegenda::setCaption(const QString& text)
{
    caption_->setText(text);
}

TF_ImpressaoEtiquetasMensagem::TF_ImpressaoEtiquetasMensagem(QWidget* owner)
    : TFormBase(owner)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetasMensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(kLargura, kAltura);

    Panel1 = new TPainelLegenda(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setAutoFillBackground(true);
    QPalette fundo = Panel1->palette();
    fundo.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    Panel1->setPalette(fundo);
    QLabel* legenda = Panel1->captionLabel();
    legenda->setFont(fonteTexto(16));
    QPalette vermelho = legenda->palette();
    vermelho.setColor(QPalette::WindowText, kVermelhoEscuro);
    legenda->setPalette(vermelho);

    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    Label1->setFont(fonteTexto(18));
    Label1->setPalette(vermelho);

    SpeedButton2 = botao(Panel1, "SpeedButton2", QStringLiteral("&Sim"));
    SpeedButton1 = botao(Panel1, "SpeedButton1", QStringLiteral("&OK"));
    SpeedButton3 = botao(Panel1, "SpeedButton3", QString::fromUtf8("&Não"));

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SpeedButton2);
    botoes->addWidget(SpeedButton1);
    botoes->addWidget(SpeedButton3);
    botoes->addStretch();

    // Label1 lies over the top of the panel and the caption in its middle, as in the old
    // panel; a message uses one of the two places and leaves the other empty.
    auto* painel = new QGridLayout(Panel1);
    painel->setContentsMargins(10 + 4, 10 + 4, 10 + 4, 4 + 4);
    painel->addWidget(legenda, 0, 0);
    painel->addWidget(Label1, 0, 0, Qt::AlignTop);
    painel->addLayout(botoes, 1, 0);
    painel->setRowStretch(0, 1);

    auto* forma = new QVBoxLayout(this);
    forma->setContentsMargins(0, 0, 0, 0);
    forma->addWidget(Panel1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    No2 = AddMenuItem(PopupMenu1, QStringLiteral("No2"), QString::fromUtf8("&Não"), QKeySequence(Qt::Key_Escape),
                      [this] { SpeedButton3Click(); });
    No2->setVisible(false);
    SetPopupMenu(this, PopupMenu1);

    guardedConnect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    guardedConnect(SpeedButton1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    guardedConnect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });

    montagem_pallet = false;
}

void TF_ImpressaoEtiquetasMensagem::Prepara(const QString& texto, bool noRotulo, bool pergunta)
{
    Label1->setText(noRotulo ? texto : QString());
    Panel1->setCaption(noRotulo ? QString() : texto);
    SpeedButton1->setVisible(!pergunta);
    SpeedButton2->setVisible(pergunta);
    SpeedButton3->setVisible(pergunta);
}

void TF_ImpressaoEtiquetasMensagem::ReiniciaLeitorPallet()
{
    if (montagem_pallet && reinicioLeituraPallet())
        reinicioLeituraPallet()();
}

void TF_ImpressaoEtiquetasMensagem::TiraFoco()
{
    if (QWidget* f = focusWidget())
        f->clearFocus();
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton2Click()
{
    ReiniciaLeitorPallet();
    TiraFoco();
    resultado = mrYes;
    SetModalResult(mrOk);
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton3Click()
{
    ReiniciaLeitorPallet();
    TiraFoco();
    resultado = mrNo;
    SetModalResult(mrCancel);
}

void TF_ImpressaoEtiquetasMensagem::BitBtn1Click()
{
    ReiniciaLeitorPallet();
    resultado = mrOk;
    SetModalResult(mrOk);
}

void TF_ImpressaoEtiquetasMensagem::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        Guard([this] { SpeedButton3Click(); });
        return;
    }
    TFormBase::keyPressEvent(e);
}

void TF_ImpressaoEtiquetasMensagem::AjustaAoTexto()
{
    // The whole text at the size asked: the strip keeps its width and grows downwards; a text
    // taller than the screen even then takes the screen's width too.
    // Only the place that holds the text takes room.
    QLabel* legenda = Panel1->captionLabel();
    Label1->setHidden(Label1->text().isEmpty() && !legenda->text().isEmpty());
    legenda->setHidden(legenda->text().isEmpty() && !Label1->text().isEmpty());
    // The panel fills the strip; its layout is asked afresh, as the caches of the last text's
    // heights do not hold for this one.
    QLayout* painel = Panel1->layout();
    painel->invalidate();
    int largura = kLargura;
    int altura = std::max(kAltura, painel->totalHeightForWidth(largura));
    if (const QScreen* tela = screen()) {
        const QRect area = tela->availableGeometry();
        if (altura > area.height() && area.width() > largura) {
            largura = area.width();
            altura = std::max(kAltura, painel->totalHeightForWidth(largura));
        }
    }
    if (size() != QSize(largura, altura))
        setFixedSize(largura, altura);
}

void TF_ImpressaoEtiquetasMensagem::SobreAJanelaAtiva()
{
    // The strip belongs to the screen that created it, but it comes up over the window the
    // operator is in (a dialog of that screen, say), so the window manager keeps it above that
    // window instead of raising the owner over the dialog.
    QWidget* ativa = QApplication::activeModalWidget();
    if (!ativa || ativa == this)
        ativa = QApplication::activeWindow();
    if (!ativa || ativa->window() == this)
        return;
    create();
    if (QWindow* janela = windowHandle())
        janela->setTransientParent(ativa->window()->windowHandle());
}

void TF_ImpressaoEtiquetasMensagem::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        AjustaAoTexto();
        SobreAJanelaAtiva();
    }
    TFormBase::setVisible(visible);
}

void TF_ImpressaoEtiquetasMensagem::FormShow()
{
    // Every show sounds, questions included; the sound service falls back to the beep.
    try {
        Sounds().playError();
    } catch (...) {
    }
}

TF_ImpressaoEtiquetasMensagem* CriaImpressaoEtiquetasMensagem(QWidget* owner)
{
    if (!F_ImpressaoEtiquetasMensagem)
        F_ImpressaoEtiquetasMensagem = new TF_ImpressaoEtiquetasMensagem(owner);
    return F_ImpressaoEtiquetasMensagem;
}

void LiberaImpressaoEtiquetasMensagem(QWidget* owner)
{
    if (F_ImpressaoEtiquetasMensagem && F_ImpressaoEtiquetasMensagem->parentWidget() == owner) {
        TF_ImpressaoEtiquetasMensagem* mensagem = F_ImpressaoEtiquetasMensagem;
        F_ImpressaoEtiquetasMensagem = nullptr;
        delete mensagem;
    }
}

void SetReinicioLeituraPallet(std::function<void()> reinicia)
{
    reinicioLeituraPallet() = std::move(reinicia);
}

void TamanhoLegendaFaixa(QWidget* owner, int tamanhoFonte)
{
    if (tamanhoFonte <= 0)
        return;
    QLabel* legenda = CriaImpressaoEtiquetasMensagem(owner)->Panel1->captionLabel();
    QFont fonte = legenda->font();
    fonte.setPointSize(tamanhoFonte);
    legenda->setFont(fonte);
}

namespace {

// The text in the caption with OK alone or Sim and Não; the button pressed.
int MostraLegendaFaixa(QWidget* owner, const QString& texto, int tamanhoFonte, bool pergunta)
{
    TF_ImpressaoEtiquetasMensagem* f = CriaImpressaoEtiquetasMensagem(owner);
    f->montagem_pallet = false;
    f->Prepara(texto, false, pergunta);
    TamanhoLegendaFaixa(owner, tamanhoFonte);
    f->resultado = 0;
    f->ShowModal();
    return f->resultado;
}

} // namespace

void MostraAvisoFaixa(QWidget* owner, const QString& texto, int tamanhoFonte)
{
    MostraLegendaFaixa(owner, texto, tamanhoFonte, false);
}

bool PerguntaFaixa(QWidget* owner, const QString& texto, int tamanhoFonte)
{
    return MostraLegendaFaixa(owner, texto, tamanhoFonte, true) == mrYes;
}

TTamanhoFonteMensagem::TTamanhoFonteMensagem(QLabel* texto, int tamanhoFonte)
    : texto_(texto)
    , fonte_(texto->font())
{
    if (tamanhoFonte <= 0)
        return;
    QFont outra = fonte_;
    outra.setPointSize(tamanhoFonte);
    texto->setFont(outra);
}

TTamanhoFonteMensagem::~TTamanhoFonteMensagem()
{
    if (texto_)
        texto_->setFont(fonte_);
}

void MostraAvisoRotulo(QWidget* owner, const QString& texto)
{
    TF_ImpressaoEtiquetasMensagem* f = CriaImpressaoEtiquetasMensagem(owner);
    f->montagem_pallet = false;
    f->Prepara(texto, true, false);
    f->resultado = 0;
    f->ShowModal();
    f->Label1->clear();
}
