#pragma once

#include "frame/FormBase.h"

class QFrame;
class QToolButton;

// Base of the OK/Cancel dialogs. Enter moves to the next control (a data grid moves its
// column instead); OK and Cancel first run the exit checks of the focused control, and a
// refusal there keeps the dialog open.
class TFilter5 : public TFormBase {
    Q_OBJECT
public:
    explicit TFilter5(QWidget* parent = nullptr);

    QWidget* ClientArea() const { return clientArea_; }

    QFrame* Panel_ToolBar = nullptr;
    QFrame* ToolBar1 = nullptr;
    QToolButton* SpeedButton2 = nullptr; // "&OK"
    QToolButton* SpeedButton1 = nullptr; // "&Cancela"

    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();

    void FormKeyPress(QChar& key) override;

    // Adds a speed button to the tool bar (flat, navy bold, no focus).
    QToolButton* AddToolButton(const QString& objectName, const QString& caption, const QString& hint = QString());

private:
    QWidget* clientArea_ = nullptr;
};
