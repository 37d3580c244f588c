#pragma once

// What a window cuts: every text on view that is wider than the room its widget leaves for it.

#include <QStringList>

class QWidget;

namespace guitest {

// The visible texts of `janela` and of its visible widgets that do not fit: labels (each line of
// a label that does not wrap), buttons, check boxes and radio buttons, edits (what they show),
// combo boxes (their current text), group box titles, tab titles, and the titles and cells of the
// grids on view. Each as "<object name> (<class>): <text>"; empty when every text fits. A text
// is measured with the widget's own font against the room its style gives the text inside the
// widget (the contents rectangle less the text's margins).
QStringList TextosCortados(QWidget* janela);

} // namespace guitest
