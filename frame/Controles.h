#pragma once

class QWidget;

// Routines the old screens had on every control.

// The control can take the focus now: it exists, is enabled and is shown (the old CanFocus).
bool PodeFoco(const QWidget* w);

// An entry field's colour as the screens set it: the button face (240, 240, 240) where the
// operator does not type, white where he does. With `texto` the text follows, grey
// (160, 160, 160) on the button face and black on white, so the field also reads as closed.
void CorCampo(QWidget* campo, bool cinza, bool texto = false);

// A form that fills the screen: it takes the screen's available area itself, so it fills it also
// where no window manager applies the maximised state (a station running one program alone), and
// asks for that state for the window manager there is.
void OcupaTela(QWidget* form);

class QComboBox;

// A combo box in which the operator types (a printer port) as wide as its items and as the text
// typed in it, so that neither is cut.
void LarguraDoTexto(QComboBox* combo);
