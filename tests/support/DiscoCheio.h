#pragma once

// A disk that fills up under some of the files of this process: while it is full, every write to a
// file whose name holds the text given (a file and its journals) fails as a full disk fails
// (SQLITE_FULL), and every other file writes as usual. It wraps the process's default SQLite file
// system, so the engine meets the fault where a full disk meets it, in its writes: the files must
// be opened after the object is made.

#include <QByteArray>

class DiscoCheio {
public:
    explicit DiscoCheio(const QByteArray& arquivos);
    ~DiscoCheio();
    void enche();
    void esvazia();
    DiscoCheio(const DiscoCheio&) = delete;
    DiscoCheio& operator=(const DiscoCheio&) = delete;
};
