#include "frame/KeyDispatcher.h"

#include "frame/EventGuard.h"
#include "frame/FormBase.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>

#include <QTimer>
#include <algorithm>
#include <vector>

#include <vector>

namespace {

// Hooks of one control, kept in a child object so that they die with the control.
class ControlHooks : public QObject {
public:
    explicit ControlHooks(QWidget* owner)
        : QObject(owner)
    {
        setObjectName(QStringLiteral("_controlHooks"));
    }

    std::function<void()> enterHandler;
    std::function<void()> exitHandler;
    KeyDownHandler keyDown;
    KeyPressHandler keyPress;
    std::function<QVariant()> lookup;
    QPointer<QMenu> popupMenu;

    // Filters the owner's events once it has an enter handler.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (enterHandler && e->type() == QEvent::FocusIn) {
            const Qt::FocusReason r = static_cast<const QFocusEvent*>(e)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
                auto handler = enterHandler; // the handler may replace itself
                Guard(handler);
            }
        }
        return false;
    }
};

ControlHooks* hooksOf(const QWidget* w)
{
    if (!w)
        return nullptr;
    for (QObject* child : w->children())
        if (auto* h = dynamic_cast<ControlHooks*>(child))
            return h;
    return nullptr;
}

ControlHooks& hooksFor(QWidget* w)
{
    if (ControlHooks* h = hooksOf(w))
        return *h;
    return *new ControlHooks(w);
}

bool hasExitCheck(QWidget* w)
{
    if (dynamic_cast<ExitValidator*>(w))
        return true;
    const ControlHooks* h = hooksOf(w);
    return h && h->exitHandler;
}

bool contains(const QWidget* outer, const QWidget* inner)
{
    return inner && (outer == inner || outer->isAncestorOf(inner));
}

// The controls that a focus move from `from` to `to` leaves, innermost first: the focused
// control and each container around it (inside the window) that does not also hold `to`.
std::vector<QPointer<QWidget>> controlsLeft(QWidget* from, QWidget* to)
{
    std::vector<QPointer<QWidget>> left;
    for (QWidget* w = OwnerControl(from); w && !w->isWindow(); w = w->parentWidget()) {
        if (contains(w, to))
            break;
        if (hasExitCheck(w))
            left.emplace_back(w);
    }
    return left;
}

int normalizedKey(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Enter ? int(Qt::Key_Return) : e->key();
}

bool isTabKey(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

class Dispatcher : public QObject {
public:
    Dispatcher()
    {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, &Dispatcher::focusChanged);
    }
    ~Dispatcher() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }

    bool swallowErrors = false;
    bool lastMoveRefused = false;

    // Runs the exit checks of the controls left; false when one refused.
    bool runExits(const std::vector<QPointer<QWidget>>& left)
    {
        ++running_;
        bool ok = true;
        try {
            for (const QPointer<QWidget>& w : left)
                if (w)
                    RunExitHandler(w);
        } catch (const EAbort&) {
            ok = false;
        } catch (...) {
            ok = false;
            if (!swallowErrors)
                HandleException(std::current_exception());
        }
        --running_;
        return ok;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!o->isWidgetType())
            return false;
        switch (e->type()) {
        case QEvent::KeyPress:
            if (bypass_)
                return false;
            return keyPress(static_cast<QWidget*>(o), static_cast<QKeyEvent*>(e));
        case QEvent::KeyRelease: {
            const int solta = static_cast<QKeyEvent*>(e)->key();
            teclasEmCurso_.erase(std::remove_if(teclasEmCurso_.begin(), teclasEmCurso_.end(),
                                                [solta](const TeclaEmCurso& t) { return t.tecla == solta; }),
                                 teclasEmCurso_.end());
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: return mousePress(static_cast<QWidget*>(o));
        default: return false;
        }
    }

private:
    bool keyPress(QWidget* w, QKeyEvent* e)
    {
        // A key whose action showed a modal window travels on to the parents afterwards, when
        // the focus may have come back to one of them: it was handled already.
        for (const TeclaEmCurso& t : teclasEmCurso_)
            if (e == t.evento && t.receptor && w != t.receptor && w->isAncestorOf(t.receptor))
                return false;
        QWidget* focus = QApplication::focusWidget();
        // Only the first delivery: a key the control ignores travels on to its parents.
        if (focus ? w != focus : !w->isWindow())
            return false;
        if (QApplication::activePopupWidget())
            return false;
        QPointer<TFormBase> form = qobject_cast<TFormBase*>(w->window());
        if (!form)
            return false;
        const int key = normalizedKey(e);
        if (isTabKey(key))
            return false;
        if (teclasEmCurso_.size() >= 8)
            teclasEmCurso_.erase(teclasEmCurso_.begin());
        teclasEmCurso_.push_back({e, w, e->key()});
        const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
        QPointer<QWidget> control = focus ? OwnerControl(focus) : nullptr;

        // 1. Menu short-cuts of the control and its parents.
        const QKeySequence seq(QKeyCombination(mods, Qt::Key(key)));
        for (QWidget* p = focus; p; p = p->isWindow() ? nullptr : p->parentWidget()) {
            if (QMenu* menu = PopupMenuOf(p))
                if (triggerShortcut(menu, seq))
                    return true;
        }

        // 2. Key down: the form's preview, then the control's handler.
        bool downConsumed = false;
        {
            int k = key;
            if (form->KeyPreview() && !Guard([&] { form->FormKeyDown(k, mods); }))
                k = 0;
            if (k != 0 && control)
                if (ControlHooks* h = hooksOf(control); h && h->keyDown && !Guard([&] { h->keyDown(k, mods); }))
                    k = 0;
            if (k == Qt::Key_F3 && control)
                if (ControlHooks* h = hooksOf(control); h && h->lookup) {
                    k = 0;
                    QPointer<QWidget> field(control);
                    auto lookup = h->lookup;
                    Guard([&] { runLookup(field, lookup); });
                }
            downConsumed = k == 0;
        }
        if (!form || (control.isNull() && focus))
            return true;

        // 3. Key press (the character typed): the form's preview, then the control's handler.
        const QString text = e->text();
        if (text.size() != 1 || (text[0].unicode() >= 0x7f && text[0].unicode() < 0xa0))
            return downConsumed;
        // An Alt key that no accelerator took types nothing: Alt+M in a code field is not an "m"
        // added to the code. (The third-level key of a keyboard is not Alt and types as ever.)
        if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && text[0].isPrint())
            return true;
        const QChar original = text[0];
        QChar c = original;
        if (form->KeyPreview() && !Guard([&] { form->FormKeyPress(c); }))
            c = QChar();
        if (!c.isNull() && control)
            if (ControlHooks* h = hooksOf(control); h && h->keyPress && !Guard([&] { h->keyPress(c); }))
                c = QChar();
        if (c.isNull() || downConsumed || !form)
            return true;
        if (c != original && focus) {
            // A handler changed the character: the control gets the new one.
            QKeyEvent changed(QEvent::KeyPress, c == QLatin1Char('\r') ? int(Qt::Key_Return) : e->key(), e->modifiers(),
                              QString(c), e->isAutoRepeat());
            bypass_ = true;
            QCoreApplication::sendEvent(focus, &changed);
            bypass_ = false;
            return true;
        }
        return false;
    }

    static void runLookup(const QPointer<QWidget>& field, const std::function<QVariant()>& lookup)
    {
        const QVariant v = lookup();
        if (v.isNull() || !field)
            return;
        field->setProperty("text", v.toString());
        RunExitHandler(field);
    }

    static bool triggerShortcut(QMenu* menu, const QKeySequence& seq)
    {
        const auto all = menu->actions();
        for (QAction* a : all) {
            if (a->menu()) {
                if (triggerShortcut(a->menu(), seq))
                    return true;
                continue;
            }
            if (!a->shortcuts().contains(seq))
                continue;
            if (!a->isEnabled())
                return false;
            a->trigger();
            return true;
        }
        return false;
    }

    // Qt gives the focus before it delivers the press; when the exit checks refused that
    // focus move, the press itself must not reach the clicked control either.
    bool mousePress(QWidget* w)
    {
        QWidget* refused = refusedClickTarget_;
        if (!refused)
            return false;
        refusedClickTarget_ = nullptr;
        return refused == w || refused->isAncestorOf(w) || w->isAncestorOf(refused);
    }

    void focusChanged(QWidget* old, QWidget* now)
    {
        if (restoring_ || running_ || !old || !now || old->window() != now->window())
            return;
        const auto left = controlsLeft(old, now);
        if (left.empty())
            return;
        QPointer<QWidget> back(old);
        lastMoveRefused = false;
        if (runExits(left))
            return;
        lastMoveRefused = true;
        refusedClickTarget_ = now;
        QTimer::singleShot(0, this, [this] { refusedClickTarget_ = nullptr; });
        if (back && back->isVisible() && back->isEnabled()) {
            restoring_ = true;
            back->setFocus(Qt::OtherFocusReason);
            restoring_ = false;
        }
    }

    bool bypass_ = false;
    // The key presses handled and not yet released, with the control each was handled on
    // (a modal window shown meanwhile has keys of its own).
    struct TeclaEmCurso {
        const QEvent* evento;
        QPointer<QWidget> receptor;
        int tecla;
    };
    std::vector<TeclaEmCurso> teclasEmCurso_;
    bool restoring_ = false;
    int running_ = 0;
    QPointer<QWidget> refusedClickTarget_;
};

Dispatcher* dispatcher = nullptr;
int swallowDepth = 0;

} // namespace

void SetExitHandler(QWidget* control, std::function<void()> handler)
{
    KeyDispatcher::Install();
    hooksFor(control).exitHandler = std::move(handler);
}

void SetEnterHandler(QWidget* control, std::function<void()> handler)
{
    ControlHooks& h = hooksFor(control);
    if (!h.enterHandler)
        control->installEventFilter(&h);
    h.enterHandler = std::move(handler);
}

void RunExitHandler(QWidget* control)
{
    if (!control)
        return;
    if (auto* v = dynamic_cast<ExitValidator*>(control))
        v->ValidateExit();
    if (ControlHooks* h = hooksOf(control); h && h->exitHandler) {
        auto handler = h->exitHandler; // the handler may replace itself
        handler();
    }
}

void ExitActiveControl(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    if (!window || !focus || focus->window() != window->window())
        return;
    for (const QPointer<QWidget>& w : controlsLeft(focus, nullptr))
        if (w)
            RunExitHandler(w);
}

void SetKeyDownHandler(QWidget* control, KeyDownHandler handler)
{
    KeyDispatcher::Install();
    hooksFor(control).keyDown = std::move(handler);
}

void SetKeyPressHandler(QWidget* control, KeyPressHandler handler)
{
    KeyDispatcher::Install();
    hooksFor(control).keyPress = std::move(handler);
}

void SetPopupMenu(QWidget* widget, QMenu* menu)
{
    KeyDispatcher::Install();
    hooksFor(widget).popupMenu = menu;
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::disconnect(widget, &QWidget::customContextMenuRequested, nullptr, nullptr);
    QPointer<QMenu> m(menu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget, [widget, m](const QPoint& pos) {
        if (m)
            m->popup(widget->mapToGlobal(pos));
    });
}

QMenu* PopupMenuOf(const QWidget* widget)
{
    const ControlHooks* h = hooksOf(widget);
    return h ? h->popupMenu.data() : nullptr;
}

QAction* AddMenuItem(QMenu* menu, const QString& objectName, const QString& caption, const QKeySequence& shortcut,
                     std::function<void()> onClick)
{
    auto* a = new QAction(caption, menu);
    a->setObjectName(objectName);
    a->setShortcut(shortcut);
    // The dispatcher acts on the short-cut; Qt's own short-cut map must not fire it too.
    a->setShortcutContext(Qt::WidgetShortcut);
    menu->addAction(a);
    if (onClick)
        guardedConnect(a, &QAction::triggered, a, std::move(onClick));
    return a;
}

void SetLookupHandler(QWidget* field, std::function<QVariant()> lookup)
{
    KeyDispatcher::Install();
    hooksFor(field).lookup = std::move(lookup);
}

void ClickButton(QAbstractButton* button)
{
    if (button)
        emit button->clicked(button->isChecked());
}

void CheckButton(QAbstractButton* button, bool checked)
{
    if (!button || button->isChecked() == checked)
        return;
    button->setChecked(checked);
    // An exclusive group keeps its checked radio button; a radio button turned off leaves the
    // work to the one the operator turns on.
    if (button->isChecked() != checked || (!checked && qobject_cast<QRadioButton*>(button)))
        return;
    ClickButton(button);
}

QWidget* OwnerControl(QWidget* focusWidget)
{
    QWidget* owner = focusWidget;
    for (QWidget* p = focusWidget ? focusWidget->parentWidget() : nullptr; p && !p->isWindow(); p = p->parentWidget()) {
        QWidget* proxy = p->focusProxy();
        while (proxy && proxy->focusProxy())
            proxy = proxy->focusProxy();
        if (proxy == focusWidget)
            owner = p;
    }
    return owner;
}

namespace KeyDispatcher {

void Install()
{
    if (!dispatcher && qApp)
        dispatcher = new Dispatcher;
}

void Shutdown()
{
    delete dispatcher;
    dispatcher = nullptr;
}

SwallowExitErrors::SwallowExitErrors()
{
    ++swallowDepth;
    if (dispatcher)
        dispatcher->swallowErrors = true;
}

SwallowExitErrors::~SwallowExitErrors()
{
    if (--swallowDepth == 0 && dispatcher)
        dispatcher->swallowErrors = false;
}

bool LastMoveRefused()
{
    return dispatcher && dispatcher->lastMoveRefused;
}

} // namespace KeyDispatcher
