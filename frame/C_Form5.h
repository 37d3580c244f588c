#pragma once

#include "frame/C_Global_Form5.h"

class QMenu;
class QAction;
class QToolButton;

// Base of every screen. Keyboard: Esc does what a click on B_Sair does (through the form's
// pop-up menu item Sair1), Enter moves to the next control, or in a data grid to the next
// column with wrap-around; a memo or another kind of grid keeps its Enter.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* Sair1 = nullptr;

    // Closes the screen. A screen that replaces it overrides it (Esc follows).
    virtual void B_SairClick();
    void Sair1Click();

    void FormKeyPress(QChar& key) override;
};

// Enter on a screen or dialog: what the focused control is, for the Enter rules.
bool IsDataGrid(const QWidget* control);
bool IsMemo(const QWidget* control);
bool IsOtherGrid(const QWidget* control);
// Moves a data grid's selected column one to the right, from the last back to the first.
void SelectNextGridColumn(QWidget* dataGrid);
