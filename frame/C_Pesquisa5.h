#pragma once

#include "frame/FormBase.h"

class QAction;
class QMenu;

// Base of the stay-on-top lookup windows: a tool window with the pop-up menu items
// "&Sair" (Esc) and "&Localizar" (F9), which derived windows bind.
class TF_Pesquisa5 : public TFormBase {
    Q_OBJECT
public:
    explicit TF_Pesquisa5(QWidget* parent = nullptr);

    QMenu* PopupMenu1 = nullptr;
    QAction* Sair1 = nullptr;
    QAction* Localizar1 = nullptr;
};
