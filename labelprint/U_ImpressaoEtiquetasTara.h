#pragma once

#include "frame/C_Filter5.h"

class QMenu;
class TNumEdit;

// "Informe a Tara...": the tare dialog of the production-exit screen. The screen creates it
// with itself and releases it with itself; it is never shown, and holds the packaging weight
// that the tare computation writes into NumEdit2.
class TF_ImpressaoEtiquetasTara : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasTara(QWidget* owner = nullptr);

    TNumEdit* NumEdit2 = nullptr;
    QMenu* PopupMenu1 = nullptr;

    void Ok1Click();
    void Cancel1Click();
};
