#include "frame/FocoLeitura.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

namespace {

class CampoLeituraHook : public QObject {
public:
    explicit CampoLeituraHook(QWidget* janela)
        : QObject(janela)
    {
        setObjectName(QStringLiteral("_campoLeitura"));
    }
    std::function<QWidget*()> campo;
};

CampoLeituraHook* hookOf(const QWidget* janela)
{
    if (!janela)
        return nullptr;
    for (QObject* c : janela->children())
        if (auto* h = dynamic_cast<CampoLeituraHook*>(c))
            return h;
    return nullptr;
}

// The window the platform sends the keys to (the application's own idea of the active window
// may lag behind it).
bool temAsTeclas(QWidget* janela)
{
    return QApplication::activeWindow() == janela && janela->windowHandle()
        && QGuiApplication::focusWindow() == janela->windowHandle();
}

bool podeFoco(const QWidget* w)
{
    return w && w->isVisibleTo(w->window()) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

} // namespace

void SetCampoLeitura(QWidget* janela, std::function<QWidget*()> campo)
{
    CampoLeituraHook* h = hookOf(janela);
    if (!h)
        h = new CampoLeituraHook(janela);
    h->campo = std::move(campo);
}

void DevolveFocoLeitura(QWidget* janela)
{
    const CampoLeituraHook* h = hookOf(janela ? janela->window() : nullptr);
    if (!h || !h->campo)
        return;
    QWidget* campo = h->campo();
    if (podeFoco(campo) && QApplication::focusWidget() != campo)
        campo->setFocus(Qt::OtherFocusReason);
}

TRetornoFoco::TRetornoFoco()
{
    QWidget* ativa = QApplication::activeModalWidget();
    if (!ativa)
        ativa = QApplication::activeWindow();
    janela_ = ativa ? ativa->window() : nullptr;
}

TRetornoFoco::~TRetornoFoco()
{
    QWidget* janela = janela_;
    if (!janela || !janela->isVisible())
        return;
    // A modal window shown meanwhile over this one keeps the keys.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != janela && modal->isVisible())
        return;
    if (!temAsTeclas(janela))
        janela->activateWindow();
    DevolveFocoLeitura(janela);
    // A modal window without an owner, destroyed after it closed, takes the activation away once
    // more: whatever the road does next, a window left without the keys gets them back.
    QTimer::singleShot(0, janela, [janela = QPointer<QWidget>(janela)] {
        if (!janela || !janela->isVisible() || QGuiApplication::focusWindow() || QApplication::activeModalWidget())
            return;
        janela->activateWindow();
        DevolveFocoLeitura(janela);
    });
}
