#pragma once

#include "pallet/LeituraCaixaDialogo.h"

class QWidget;

// Shows a message of a pallet screen's box dialog on the shared message strip (created with
// `owner` when none exists yet): the text in its place with the size asked for (that message's
// only: the strip serves every screen), OK or Sim/Não, the strip's montagem_pallet when the
// message sets it, and the pallet screen's automatic close started or stopped. Returns the
// strip's answer (1 OK, 6 Sim, 7 Não).
int MostraMensagemDialogoPallet(QWidget* owner, const TMensagemCaixa& mensagem);
