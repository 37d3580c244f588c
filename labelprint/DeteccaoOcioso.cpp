/*
 * Turns the event loop's idle moments into a countdown and calls AoFicarOcioso when it runs out
 * undisturbed. Arma hooks the dispatcher's aboutToBlock signal, which starts the single-shot
 * timer, and an application-wide event filter, which stops it on user or weighing activity. The
 * file-level pointer `armada` holds the slot that instances share, and Desarma undoes all of this.
 */
#include "labelprint/DeteccaoOcioso.h"

#include "frame/EventGuard.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace {

QPointer<TDeteccaoOcioso> armada;

} // namespace

TDeteccaoOcioso::TDeteccaoOcioso(QObject* parent)
    : QObject(parent)
{
    TimerOcioso = new QTimer(this);
    TimerOcioso->setObjectName(QStringLiteral("TimerOcioso"));
    TimerOcioso->setSingleShot(true);
    // AoFicarOcioso is looked up at the timeout, so it may be assigned after arming. The timer is
    // then inactive, so the next idle moment starts another countdown.
    connect(TimerOcioso, &QTimer::timeout, this, [this] {
        Guard([this] {
            if (AoFicarOcioso)
                AoFicarOcioso();
        });
    });
}

TDeteccaoOcioso::~TDeteccaoOcioso()
{
    // Must run here, while the child timer still exists: QObject's destructor deletes it later.
    Desarma();
}

TDeteccaoOcioso* TDeteccaoOcioso::DeteccaoArmada()
{
    return armada.data();
}

QEvent::Type TDeteccaoOcioso::EventoPesagemConfirmada()
{
    // Registered once, on first use; posting and filtering must compare the same number.
    static const auto tipo = QEvent::Type(QEvent::registerEventType());
    return tipo;
}

void TDeteccaoOcioso::PostaPesagemConfirmada(QObject* tela)
{
    // The event must be on the heap, since postEvent takes ownership of it.
    QCoreApplication::postEvent(tela, new QEvent(EventoPesagemConfirmada()));
}

void TDeteccaoOcioso::Arma(int intervaloMs)
{
    if (armada && armada != this)
        armada->Desarma();
    // Drops this object's earlier connection too; arming twice would otherwise leave two, with
    // only the last one remembered.
    Desarma();
    TimerOcioso->setInterval(intervaloMs);
    qApp->installEventFilter(this);
    ociosa_ = connect(QAbstractEventDispatcher::instance(thread()), &QAbstractEventDispatcher::aboutToBlock, this,
                      [this] { aplicacaoOciosa(); });
    armada = this;
}

void TDeteccaoOcioso::Desarma()
{
    TimerOcioso->stop();
    if (ociosa_)
        disconnect(ociosa_);
    ociosa_ = {};
    // The application object may already be gone when a late destructor gets here.
    if (qApp)
        qApp->removeEventFilter(this);
    if (armada == this)
        armada.clear();
}

bool TDeteccaoOcioso::Armada() const
{
    return armada == this;
}

void TDeteccaoOcioso::ParaContagem()
{
    TimerOcioso->stop();
}

bool TDeteccaoOcioso::ContagemAtiva() const
{
    return TimerOcioso->isActive();
}

// With 60000 ms, a key press 20 s into the countdown stops it; the next idle moment starts a full
// 60 s, so it ends about 80 s after the first start.
void TDeteccaoOcioso::aplicacaoOciosa()
{
    // QTimer::start would restart a running countdown.
    if (!TimerOcioso->isActive())
        TimerOcioso->start();
}

bool TDeteccaoOcioso::eventFilter(QObject* alvo, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress: TimerOcioso->stop(); break;
    case QEvent::MouseButtonPress: {
        const auto botao = static_cast<QMouseEvent*>(e)->button();
        if (botao == Qt::LeftButton || botao == Qt::RightButton)
            TimerOcioso->stop();
        break;
    }
    default:
        // The type is a run-time value, so it cannot be a case label.
        if (e->type() == EventoPesagemConfirmada())
            TimerOcioso->stop();
        break;
    }
    // The base filter returns false, so the events watched here still reach their targets.
    return QObject::eventFilter(alvo, e);
}
