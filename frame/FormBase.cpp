/*
 * Runs a form's life on top of QDialog: showing, closing and keys, with the show, activate and
 * close hooks called inside Guard. In a modal show, SetModalResult, Close and the window's close
 * button lead to done, which asks closeQuery and then ends the loop in ShowModal; a modeless Close
 * goes through closeEvent instead. inModal_ chooses between the two roads, and modalResult_
 * carries the answer back to the caller.
 */
#include "frame/FormBase.h"

#include "frame/EsperaComTransacao.h"
#include "frame/EventGuard.h"
#include "frame/FocoLeitura.h"
#include "frame/KeyDispatcher.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

TFormBase::TFormBase(QWidget* parent)
    : QDialog(parent)
{
    KeyDispatcher::Install();
    // A dialog's own Enter/Esc handling is replaced by the forms' rules.
    setSizeGripEnabled(false);
}

TFormBase::~TFormBase() = default;

int TFormBase::ShowModal()
{
    AvisaEsperaComTransacao(objectName().isEmpty() ? windowTitle() : objectName());
    modalResult_ = mrNone;
    inModal_ = true;
    QPointer<TFormBase> self(this);
    // Built before exec, while the operator's window is still the active one; its destructor gives
    // the focus back on both ways out.
    const TRetornoFoco volta;
    exec();
    // The form may be destroyed while exec runs its loop, and then no member may be touched.
    if (!self)
        return mrCancel;
    inModal_ = false;
    return modalResult_ == mrNone ? int(mrCancel) : modalResult_;
}

void TFormBase::SetModalResult(int result)
{
    modalResult_ = result;
    if (inModal_ && result != mrNone && isVisible())
        done(result);
}

void TFormBase::Close()
{
    if (inModal_) {
        SetModalResult(mrCancel);
        return;
    }
    close();
}

QWidget* TFormBase::ActiveControl() const
{
    QWidget* f = QApplication::focusWidget();
    if (!f || f->window() != this)
        return nullptr;
    return OwnerControl(f);
}

void TFormBase::SelectNext(bool forward)
{
    focusNextPrevChild(forward);
}

void TFormBase::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(key);
    Q_UNUSED(shift);
}

void TFormBase::FormKeyPress(QChar& key)
{
    Q_UNUSED(key);
}

bool TFormBase::event(QEvent* e)
{
    // Stays false when a handler throws; a failing FormActivate also skips QDialog's own handling
    // of the event.
    bool handled = false;
    Guard([&] {
        if (e->type() == QEvent::WindowActivate)
            FormActivate();
        handled = QDialog::event(e);
    });
    return handled;
}

void TFormBase::setVisible(bool visible)
{
    // A dialog makes its first push button the default when it shows; here a button is the
    // default only when the form says so.
    QList<QPushButton*> chosen;
    if (visible)
        for (QPushButton* b : findChildren<QPushButton*>())
            if (b->isDefault())
                chosen << b;
    QDialog::setVisible(visible);
    if (visible)
        for (QPushButton* b : findChildren<QPushButton*>())
            if (b->isDefault() && !chosen.contains(b))
                b->setDefault(false);
}

void TFormBase::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        Guard([&] { FormShow(); });
}

bool TFormBase::closeQuery(TCloseAction& action)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose)
        return false;
    // Hiding is the answer unless FormClose changes it; caNone refuses the close just as a false
    // canClose does.
    action = TCloseAction::caHide;
    FormClose(action);
    return action != TCloseAction::caNone;
}

void TFormBase::done(int r)
{
    // QDialog's own paths (reject) report 0: that is a Cancel here.
    const int result = r == QDialog::Rejected ? int(mrCancel) : r;
    Guard([&] {
        TCloseAction action;
        if (!closeQuery(action)) {
            // A refused close clears the result, so the modal loop goes on with no answer left
            // from this attempt.
            modalResult_ = mrNone;
            return;
        }
        modalResult_ = result;
        if (action == TCloseAction::caMinimize && !inModal_) {
            showMinimized();
            return;
        }
        QDialog::done(result);
        // A form in a modal show is not freed here, since ShowModal still reads its members after
        // exec.
        if (action == TCloseAction::caFree && !inModal_)
            deleteLater();
    });
}

void TFormBase::closeEvent(QCloseEvent* e)
{
    // Refused until closeQuery agrees, so a hook that throws leaves the window open.
    e->ignore();
    Guard([&] {
        if (inModal_) {
            SetModalResult(mrCancel);
            return;
        }
        TCloseAction action;
        if (!closeQuery(action))
            return;
        if (action == TCloseAction::caMinimize) {
            showMinimized();
            return;
        }
        e->accept();
        if (action == TCloseAction::caFree)
            deleteLater();
    });
}

void TFormBase::keyPressEvent(QKeyEvent* e)
{
    // Keys that reach the form itself: Enter presses the default push button (the old
    // dialog key); Esc does nothing unless a form binds it.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        const auto buttons = findChildren<QPushButton*>();
        for (QPushButton* b : buttons)
            if (b->isDefault() && b->isVisible() && b->isEnabled()) {
                b->click();
                e->accept();
                return;
            }
    }
    // QDialog's own handler is not called, because it would reject the dialog on Esc.
    e->ignore();
}
