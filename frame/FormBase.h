#pragma once

#include <QDialog>

class QKeyEvent;

// The hourglass cursor while an object of this class lives (restored also on failure).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Results of a modal show (the old modal results).
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

// What closing a form does (FormClose may change it).
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// The form every window of the library derives from: a QDialog that can be shown modally
// (ShowModal) or left on screen (show), with the old form events as virtual hooks. Every
// event handler of the form runs inside Guard, so an exception never leaves the event loop;
// keys are dispatched by the library's key dispatcher (see KeyDispatcher.h).
class TFormBase : public QDialog {
    Q_OBJECT
public:
    explicit TFormBase(QWidget* parent = nullptr);
    ~TFormBase() override;

    // Shows the form modally and returns its modal result (mrCancel when closed otherwise).
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    // Ends a modal show with `result` (after FormCloseQuery and FormClose agree); on a form
    // that is not shown modally it only records the value.
    void SetModalResult(int result);
    // Closes the form: a modal show ends with mrCancel, a modeless form hides (or is freed
    // when FormClose asks for it).
    void Close();

    // The form receives keys before its controls (FormKeyDown / FormKeyPress).
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool on) { keyPreview_ = on; }

    // The control that has the focus in this form (null when none).
    QWidget* ActiveControl() const;
    // Moves the focus to the next control in tab order (the old SelectNext).
    void SelectNext(bool forward = true);

    // Key preview hooks. Keys are Qt::Key values; set the key to 0 to consume it.
    virtual void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void FormKeyPress(QChar& key);

protected:
    // Each time the form is shown (not on restoring a minimised window).
    virtual void FormShow() { }
    virtual void FormActivate() { }
    // Before the form closes; set canClose false to keep it open.
    virtual void FormCloseQuery(bool& canClose) { Q_UNUSED(canClose); }
    virtual void FormClose(TCloseAction& action) { Q_UNUSED(action); }

    bool event(QEvent* e) override;
    void setVisible(bool visible) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    bool closeQuery(TCloseAction& action);

    bool keyPreview_ = false;
    bool inModal_ = false;
    int modalResult_ = mrNone;
};
