#pragma once

class TF_Pallet;

// F8 on the pallet screen: a second copy of one box label. A proven user with the right names
// the box in the label-number dialog; the production screen and its login context, created
// hidden with the pallet screen as owner, stand for the box's line and find its layouts and
// language; the company's limit of copies applies; the label worker prints and records the
// copy. Registered among the pallet screen's dialogs.
void SegundaViaPallet(TF_Pallet& tela);
void RegistraDialogoSegundaVia();
