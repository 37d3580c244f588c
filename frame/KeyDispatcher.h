#pragma once

#include <QKeySequence>
#include <QString>
#include <QVariant>

#include <functional>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;

// The library's keyboard and focus rules, one place for every form:
// - a key goes first to the pop-up menus of the focused control and its parents (menu
//   short-cuts), then to the form's preview (TFormBase::FormKeyDown / FormKeyPress), then to
//   the control's own key handlers, and last to the control itself;
// - a control's exit handler runs when the focus leaves it for another control of the same
//   window, and before OK/Cancel of a dialog; a refusal (any exception, EAbort silently)
//   keeps the focus where it was.

// Exit handler of an input control (the old OnExit). Replaces any previous one.
void SetExitHandler(QWidget* control, std::function<void()> handler);
// Runs the control's own checks (ExitValidator) and its exit handler now; a refusal throws.
void RunExitHandler(QWidget* control);

// Enter handler of an input control (the old OnEnter), run guarded when the focus comes to the
// control, but not when its window only takes the focus back from a dialog or a pop-up: a
// handler that shows a message would otherwise show it again each time it is answered.
// Replaces any previous one.
void SetEnterHandler(QWidget* control, std::function<void()> handler);

// Runs the exit checks of the window's focused control and of the containers around it, as
// when the focus is taken away from it (before a dialog's OK or Cancel). The focus stays
// where it is; a refusal throws.
void ExitActiveControl(QWidget* window);

// A control that refuses to lose the focus on its own (the numeric edit's range).
class ExitValidator {
public:
    virtual ~ExitValidator() = default;
    // Throws (normally EAbort) to keep the focus.
    virtual void ValidateExit() = 0;
};

// Key handlers of one control, after the form's preview. Setting the key to 0 consumes it.
// Keys are Qt::Key values (Enter and keypad Enter both arrive as Qt::Key_Return).
using KeyDownHandler = std::function<void(int& key, Qt::KeyboardModifiers shift)>;
using KeyPressHandler = std::function<void(QChar& key)>;
void SetKeyDownHandler(QWidget* control, KeyDownHandler handler);
void SetKeyPressHandler(QWidget* control, KeyPressHandler handler);

// The pop-up menu of a widget: shown on right click, and its items' short-cuts act while the
// focus is on the widget or inside it.
void SetPopupMenu(QWidget* widget, QMenu* menu);
QMenu* PopupMenuOf(const QWidget* widget);
// A menu item with a short-cut whose click runs guarded.
QAction* AddMenuItem(QMenu* menu, const QString& objectName, const QString& caption, const QKeySequence& shortcut,
                     std::function<void()> onClick);

// F3 in a code field: runs `lookup` (normally a search dialog); a non-null result goes into
// the field as text and the field's exit handler runs, with the focus staying in the field.
void SetLookupHandler(QWidget* field, std::function<QVariant()> lookup);

// The old Click: runs the button's click handlers even when it is hidden or disabled.
void ClickButton(QAbstractButton* button);

// The old Checked set in code: the choice runs the button's click handlers as the operator's
// click would, where Qt's setChecked runs none. A check box runs them when its state changes, a
// radio button when it becomes checked; an unchanged choice runs nothing.
void CheckButton(QAbstractButton* button, bool checked);

// The control that owns the focus widget (a composite control rather than its inner editor).
QWidget* OwnerControl(QWidget* focusWidget);

namespace KeyDispatcher {
// Installs the dispatcher on the application (done by the forms themselves); Shutdown
// removes it and must run before the library is unloaded.
void Install();
void Shutdown();

// While alive, errors of exit handlers run by focus moves are dropped instead of being
// shown (the dialogs' Enter swallows them).
class SwallowExitErrors {
public:
    SwallowExitErrors();
    ~SwallowExitErrors();
    SwallowExitErrors(const SwallowExitErrors&) = delete;
    SwallowExitErrors& operator=(const SwallowExitErrors&) = delete;
};

// True when the last focus move was refused by an exit handler (for the dialogs' Enter).
bool LastMoveRefused();
} // namespace KeyDispatcher
