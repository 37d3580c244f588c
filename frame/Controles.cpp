#include "frame/Controles.h"

#include <QWidget>

bool PodeFoco(const QWidget* w)
{
    return w && w->isEnabled() && w->isVisible();
}
