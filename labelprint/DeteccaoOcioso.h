#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

class QTimer;

// Idle detection of the user-interface thread for the production stop control. Idle is the
// event loop about to wait: then the countdown runs (a running countdown is left alone). A key
// press, a left or right button press or a "weighing confirmed" event stops it, so it starts
// afresh at the next idle moment; mouse moves, timers and all else do not count. Menus open
// through a key or a click, which count.
//
// The process has one slot for this, as the application's idle and message events were: arming
// a detection disarms the one armed before, and destroying the armed one empties the slot.
class TDeteccaoOcioso : public QObject {
    Q_OBJECT
public:
    explicit TDeteccaoOcioso(QObject* parent = nullptr);
    ~TDeteccaoOcioso() override;

    // Takes the process's slot with a countdown of `intervaloMs`.
    void Arma(int intervaloMs);
    void Desarma();
    bool Armada() const;
    // Stops the countdown (it restarts at the next idle moment).
    void ParaContagem();
    bool ContagemAtiva() const;

    // Runs when the countdown ends.
    std::function<void()> AoFicarOcioso;

    // The armed detection of the process, null when none.
    static TDeteccaoOcioso* DeteccaoArmada();

    // The event the weighing confirmation posts to its screen: production activity.
    static QEvent::Type EventoPesagemConfirmada();
    static void PostaPesagemConfirmada(QObject* tela);

    QTimer* TimerOcioso = nullptr;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void aplicacaoOciosa();
    QMetaObject::Connection ociosa_;
};
