#pragma once

// The soak run itself: a fresh plant, a printer for every station, one process per station and
// one for the back office, all started together, the shift played for its time (one station
// killed on the way when asked), every station stopped and its jobs let out, then the checks.

#include "ProcessoEstacao.h"

#include "platform/peers/TcpPrinterSink.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

struct TOpcoesSoak {
    int estacoes = 20;
    double ritmo = 1; // times a real plant's pace
    int segundos = 600;
    int matarApos = -1; // seconds into the run to kill a weighing station; -1: none
    QString pasta;      // where the plant and the stations' folders go; a temporary one when empty
};

class TCoordenador {
public:
    explicit TCoordenador(const TOpcoesSoak& opcoes);
    ~TCoordenador();

    // The run; its exit status (1 when a zero figure is not zero, 2 when the run could not be made).
    int Executa();

    int Leitoras() const { return leitoras_; }
    int Produtoras() const { return opcoes_.estacoes - leitoras_; }

private:
    bool IniciaProcessos(const QString& pasta, const QString& banco);
    // Runs the event loop until `condicao` holds or `ms` went by.
    static bool Espera(const std::function<bool()>& condicao, int ms);
    std::vector<TProcessoEstacao*> Processos() const;

    TOpcoesSoak opcoes_;
    int leitoras_ = 0;
    int leiturasPorEstacao_ = 0;
    std::map<int, std::unique_ptr<TcpPrinterSink>> impressoras_;
    std::vector<std::unique_ptr<TProcessoEstacao>> processos_;
};
