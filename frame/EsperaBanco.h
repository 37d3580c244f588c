#pragma once

// A busy plant database (another station or the label worker writing) must never cost an
// operator an action: every connection of the library waits for it within the station's bound
// (database/wait_seconds, 60 s by default) and only then fails, through the action's own
// failure road. While a call of the user-interface thread waits more than a moment, the station
// shows a wait cursor, so the window is never simply frozen.

// The station's bound, in milliseconds.
int EsperaBancoMs();

// Gives the bound and the wait cursor to every connection of the library: the shared one
// adopted at DBSync and every one a screen opens (now or later).
void AplicaEsperaBanco();
// Takes the wait cursor's code off the connections before the library goes; the adopted
// connection gets back its own wait.
void RetiraEsperaBanco();

// The wait cursor: on (true) once a call of the user-interface thread has waited a moment, off
// (false) when that call is over. Calls of other threads are left alone.
void IndicaEsperaBanco(bool esperando);
// Whether the wait cursor is up (readable from any thread).
bool EsperaBancoIndicada();
