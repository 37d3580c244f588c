#pragma once

// What a soak station stands on, as a station of the plant does: the plant file opened for the
// database user ZEFRA of company 1 and handed to the library as the host hands it (the hand-over
// rows, the library's load-time block, DBSync), the station's own settings file, private folder
// and name (from the environment the coordinator gave the process), and the operator in place of
// the message boxes, with whatever reaches the error guard written to the journal.

#include "OperadorEstacao.h"
#include "RespostaModal.h"

#include <QString>

#include <memory>

namespace plantdb {
class Connection;
}

class TAmbienteEstacao {
public:
    explicit TAmbienteEstacao(const QString& arquivo);
    // Waits for every label job of the station, then LibExit.
    ~TAmbienteEstacao();
    TAmbienteEstacao(const TAmbienteEstacao&) = delete;
    TAmbienteEstacao& operator=(const TAmbienteEstacao&) = delete;

    plantdb::Connection& Conexao() { return *conexao_; }

    TOperadorEstacao operador;
    TRespostaModal respostas;

    // Whether an error text is the database's refusal of a busy file (the stand-in's own text or
    // the user text the plant gives it).
    static bool BancoOcupado(const QString& texto);

private:
    std::unique_ptr<plantdb::Connection> conexao_;
};
