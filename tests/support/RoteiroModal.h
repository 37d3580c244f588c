#pragma once

// A script that answers the modal dialogs a road opens, one after the other: each new modal
// dialog gets the next action, and one nobody scripted is closed and counted.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

// Answers the modal dialogs of a road in order: each new modal dialog gets the next action
// (posted, so that an action may open a further modal one). A dialog nobody scripted is closed
// and counted as unexpected. The modal windows already up when the script begins (the screen
// the road runs on) are none of its dialogs, however soon it first looks.
class RoteiroModal {
public:
    using Acao = std::function<void(QWidget*)>;

    RoteiroModal()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal())
                marca(w);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { verifica(); });
        timer_.start();
    }

    RoteiroModal& depois(Acao acao)
    {
        acoes_.push_back(std::move(acao));
        return *this;
    }

    bool terminou() const { return acoes_.empty(); }
    const QStringList& titulos() const { return titulos_; }
    int inesperados() const { return inesperados_; }

private:
    void verifica()
    {
        tratados_.erase(std::remove_if(tratados_.begin(), tratados_.end(),
                                       [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); }),
                        tratados_.end());
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        for (const QPointer<QWidget>& t : tratados_)
            if (t == modal)
                return;
        marca(modal);
        titulos_ << modal->windowTitle();
        QPointer<QWidget> alvo(modal);
        if (acoes_.empty()) {
            ++inesperados_;
            QTimer::singleShot(0, [alvo] {
                if (alvo)
                    alvo->close();
            });
            return;
        }
        Acao acao = std::move(acoes_.front());
        acoes_.pop_front();
        QTimer::singleShot(0, [alvo, acao] {
            if (alvo)
                acao(alvo);
        });
    }

    // A modal window seen: not answered again while it stays up.
    void marca(QWidget* modal)
    {
        tratados_.push_back(modal);
        // A dialog shown again (the shared message strip) is a new one to answer, even when it
        // is shown again before the next look.
        if (auto* dialogo = qobject_cast<QDialog*>(modal))
            QObject::connect(dialogo, &QDialog::finished, &timer_, [this, alvo = QPointer<QWidget>(modal)] {
                tratados_.erase(std::remove(tratados_.begin(), tratados_.end(), alvo), tratados_.end());
            });
    }

    QTimer timer_;
    std::deque<Acao> acoes_;
    std::vector<QPointer<QWidget>> tratados_;
    QStringList titulos_;
    int inesperados_ = 0;
};

// Actions on the modal dialogs the roads show.
namespace acao {

// Clicks the button named `botao` of `janela`.
inline void clica(QWidget* janela, const char* botao)
{
    auto* b = janela->findChild<QAbstractButton*>(QLatin1String(botao));
    ASSERT_NE(b, nullptr) << botao << " in " << janela->windowTitle().toStdString();
    b->click();
}

// Anything else, with the dialog in hand.
template <typename Dialogo>
RoteiroModal::Acao Com(std::function<void(Dialogo*)> fn)
{
    return [fn](QWidget* w) {
        auto* d = qobject_cast<Dialogo*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        fn(d);
    };
}

} // namespace acao
