#pragma once

#include <QPointer>

#include <functional>

class QWidget;

// Where a window reads codes. A keyboard reader types the whole code, then Enter, into whatever
// holds the focus: once a dialog, a notice or an action is over, the focus must be back in that
// field, or the next scan lands in another control (a printer port, an answer, a button).

// `campo` names the window's reading field as things stand (null when it has none now).
// Replaces any previous one.
void SetCampoLeitura(QWidget* janela, std::function<QWidget*()> campo);
// Gives the window's reading field the focus when it can take it. While another window is
// active the field becomes the window's focus widget, the one it gets back when it is active.
void DevolveFocoLeitura(QWidget* janela);

// Around a modal window: the window the operator was in is made active again afterwards (a
// station without a window manager activates nothing by itself) and its reading field has the
// focus, whatever the modal window or the road behind it hid or disabled meanwhile.
class TRetornoFoco {
public:
    TRetornoFoco();
    ~TRetornoFoco();
    TRetornoFoco(const TRetornoFoco&) = delete;
    TRetornoFoco& operator=(const TRetornoFoco&) = delete;

private:
    QPointer<QWidget> janela_;
};
