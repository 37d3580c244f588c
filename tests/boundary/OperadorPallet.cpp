// An operator for runs of the real host program: preloaded into plant-host (LD_PRELOAD) with the
// pallet to work on in PLANT_OPERADOR_PALLET, it drives the pallet screen as a person at the
// station would: F1 to read, the pallet's code typed and Enter, F1 again to stop reading, F5 for
// its label, then Esc until the screen is gone. A message that comes up on the way is answered
// with OK.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace {

QWidget* JanelaVisivel(const QString& nome)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == nome)
            return w;
    return nullptr;
}

void Tecla(QWidget* janela, Qt::Key tecla)
{
    QWidget* alvo = janela->focusWidget() ? janela->focusWidget() : janela;
    QTest::keyClick(alvo, tecla);
}

class Operador : public QObject {
public:
    explicit Operador(const QString& pallet)
        : QObject(qApp)
        , pallet_(pallet)
    {
        auto* relogio = new QTimer(this);
        relogio->setInterval(50);
        connect(relogio, &QTimer::timeout, this, [this] { tique(); });
        relogio->start();
    }

private:
    void tique()
    {
        if (QWidget* modal = QApplication::activeModalWidget();
            modal && modal->objectName() != QLatin1String("F_Pallet")) {
            if (auto* ok = modal->findChild<QAbstractButton*>(QStringLiteral("SpeedButton1")); ok && ok->isVisible())
                ok->click();
            else
                QTest::keyClick(modal, Qt::Key_Return);
            return;
        }
        if (ocupado_)
            return;
        QWidget* tela = JanelaVisivel(QStringLiteral("F_Pallet"));
        if (!tela)
            return;
        ocupado_ = true;
        const auto livre = qScopeGuard([this] { ocupado_ = false; });
        if (!desde_.isValid())
            desde_.start();
        switch (passo_) {
        case 0:
            if (desde_.elapsed() < 300)
                return;
            Tecla(tela, Qt::Key_F1);
            break;
        case 1: {
            auto* codigo = tela->findChild<QLineEdit*>(QStringLiteral("EdtCodBar"));
            if (!codigo || !codigo->isVisible())
                return;
            codigo->setFocus();
            codigo->setText(QLatin1Char('P') + pallet_);
            QTest::keyClick(codigo, Qt::Key_Return);
            break;
        }
        case 2:
            if (desde_.elapsed() < 300)
                return;
            Tecla(tela, Qt::Key_F1);
            break;
        case 3:
            if (desde_.elapsed() < 300)
                return;
            Tecla(tela, Qt::Key_F5);
            break;
        default:
            if (desde_.elapsed() < 500)
                return;
            Tecla(tela, Qt::Key_Escape);
            desde_.restart();
            return;
        }
        ++passo_;
        desde_.restart();
    }

    QString pallet_;
    int passo_ = 0;
    bool ocupado_ = false;
    QElapsedTimer desde_;
};

void IniciaOperador()
{
    const QString pallet = qEnvironmentVariable("PLANT_OPERADOR_PALLET");
    if (!pallet.isEmpty())
        new Operador(pallet);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(IniciaOperador)
