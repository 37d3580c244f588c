#pragma once

#include <QString>

// SQLite lets one connection write at a time: a write transaction of the shared connection
// that stays open while the operator reads a message or fills a dialog keeps every other
// writer (the label worker, another station on the same file) waiting until the operator
// answers. Called wherever the operator is about to be waited for (messages, questions,
// modal dialogs); logs a warning naming what waits when the shared connection ("Data_Base")
// is inside a write transaction, and returns whether it did. Only the user-interface
// thread's waits are checked: a worker's message waits on a connection of its own.
bool AvisaEsperaComTransacao(const QString& oQueEspera);
