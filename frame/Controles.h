#pragma once

class QWidget;

// Routines the old screens had on every control.

// The control can take the focus now: it exists, is enabled and is shown (the old CanFocus).
bool PodeFoco(const QWidget* w);
