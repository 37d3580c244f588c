/*
 * Builds a window of fixed width that stays on top, shows one message in bold red and closes with
 * a modal result. ExibirMensagemPadrao hands a request to the message service; Exibir creates the
 * window, fills it, shows it modally and releases it. The choice about the error sound travels in
 * DisparaSomErro, which FormShow reads, so it has to be set before ShowModal.
 */
#include "frame/U_MensagemPadrao.h"

#include "frame/Services.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

constexpr int kLargura = 710;
// The least height: Exibir raises it when the wrapped text and the button row need more, so a
// layout that needs 420 gives a 710 x 420 window.
constexpr int kAltura = 295;

QPushButton* resultButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFixedSize(137, 28);
    QFont f = b->font();
    f.setBold(true);
    f.setPointSize(12);
    b->setFont(f);
    // An auto-default button in a dialog takes over Enter when it gets the focus; with that off,
    // btnOk stays the default that the constructor makes it.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TF_MensagemPadrao::TF_MensagemPadrao(QWidget* parent)
    : TFormBase(parent)
{
    setObjectName(QStringLiteral("F_MensagemPadrao"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setFixedSize(kLargura, kAltura);
    SetKeyPreview(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pnlMsg = new QFrame(this);
    pnlMsg->setObjectName(QStringLiteral("pnlMsg"));
    pnlMsg->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlMsg->setLineWidth(3);
    outer->addWidget(pnlMsg);

    auto* panel = new QVBoxLayout(pnlMsg);
    lblMsg = new QLabel(pnlMsg);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    // Characters such as < or & in a message are shown as written instead of being read as markup.
    lblMsg->setTextFormat(Qt::PlainText);
    QFont f(QStringLiteral("Verdana"), 14);
    f.setBold(true);
    lblMsg->setFont(f);
    QPalette p = lblMsg->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    lblMsg->setPalette(p);
    panel->addWidget(lblMsg, 1);

    auto* row = new QHBoxLayout;
    btnSim = resultButton(pnlMsg, QStringLiteral("btnSim"), QStringLiteral("&Sim"));
    btnOk = resultButton(pnlMsg, QStringLiteral("btnOk"), QStringLiteral("Ok"));
    btnNao = resultButton(pnlMsg, QStringLiteral("btnNao"), QStringLiteral("&Não"));
    btnOk->setDefault(true);
    row->addStretch();
    row->addWidget(btnSim);
    row->addWidget(btnOk);
    row->addWidget(btnNao);
    row->addStretch();
    panel->addLayout(row);

    connect(btnSim, &QPushButton::clicked, this, [this] { SetModalResult(mrYes); });
    connect(btnOk, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btnNao, &QPushButton::clicked, this, [this] { SetModalResult(mrNo); });
}

// The unique_ptr frees the window when ShowModal returns and also when a step here throws. Hiding
// btnSim and btnNao leaves Ok as the one button, so no answer is returned to the caller.
void TF_MensagemPadrao::Exibir(QWidget* parent, const QString& mensagem, int tamanhoFonte, bool somErro)
{
    auto form = std::make_unique<TF_MensagemPadrao>(parent);
    QFont f = form->lblMsg->font();
    f.setPointSize(tamanhoFonte);
    form->lblMsg->setFont(f);
    form->lblMsg->setText(mensagem.trimmed());
    form->DisparaSomErro = somErro;
    form->btnSim->hide();
    form->btnNao->hide();
    form->btnOk->show();
    // The whole text at the size asked: a longer one makes the form taller.
    form->setFixedSize(kLargura, std::max(kAltura, form->layout()->totalHeightForWidth(kLargura)));
    form->btnOk->setFocus();
    form->ShowModal();
}

// Pending events are run by hand so that the text gets painted; user input is left out, so a key
// or click waits instead of answering the message from inside this call.
void TF_MensagemPadrao::FormShow()
{
    if (DisparaSomErro)
        TocaSomErro();
    // The text is painted before the sound ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_MensagemPadrao::TocaSomErro()
{
    try {
        Sounds().playError();
    } catch (...) {
        // The player's failures never stop the message.
    }
}

void ExibirMensagemPadrao(const QString& mensagem, int tamanhoFonte, bool somErro)
{
    Messages().mensagemPadrao(nullptr, mensagem, tamanhoFonte, somErro);
}
