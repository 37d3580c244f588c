#pragma once

#include "frame/FormBase.h"

class QFrame;
class QHBoxLayout;
class QToolButton;

// The look of every screen: a white tool-bar panel across the top (Panel_ToolBar with the
// strip Panel_TopToolBar, the tool bar ToolBar1 and the bottom line Bevel_Panel) and the
// client area below it, where a screen lays out its own controls.
class TF_Global_Form5 : public TFormBase {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QWidget* ClientArea() const { return clientArea_; }

    QFrame* Panel_ToolBar = nullptr;
    QFrame* Panel_TopToolBar = nullptr;
    QFrame* ToolBar1 = nullptr;
    QFrame* Panel_Separator_1 = nullptr;
    QFrame* Bevel_Panel = nullptr;

    // Adds a speed button to ToolBar1 (flat, navy bold caption, no focus), after the others.
    QToolButton* AddToolButton(const QString& objectName, const QString& caption, const QString& hint = QString());
    // Adds a divider to ToolBar1.
    void AddToolSeparator();

protected:
    // The tool bar's button size (width, height).
    void SetToolButtonSize(int width, int height);

private:
    QWidget* clientArea_ = nullptr;
    int buttonWidth_ = 70;
    int buttonHeight_ = 26;
};

// A white tool bar row of speed buttons, buttons added left to right.
QFrame* CreateToolBar(QWidget* parent);
void AddToToolBar(QFrame* toolBar, QWidget* item);
QFrame* CreateToolSeparator(QWidget* parent);

// A speed button like the tool bars': flat, navy bold caption, never takes the focus.
QToolButton* CreateSpeedButton(QWidget* parent, const QString& objectName, const QString& caption, const QString& hint,
                               int width, int height);
// The frame's default font ("MS Sans Serif" 8 point, or the nearest sans serif).
QFont FrameFont();
