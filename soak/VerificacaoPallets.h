#pragma once

// The plant as a whole after a soak run, for the boxes read into pallets: what the journals of
// every reading station say their reads did, against the plant database and the pallet labels
// every printer received. Stations that share their boxes and pallets are checked together, so a
// box is taken by one read at most, wherever it was read; each pallet holds and weighs the live
// boxes the reads put on it, and its labels say so; each box lies in its pallet's chamber and
// address. Each check adds its figure to the report.

#include "Diario.h"
#include "EtiquetasImpressas.h"
#include "Relatorio.h"

#include <QSet>
#include <QString>

#include <map>
#include <vector>

namespace plantdb {
class Connection;
}

class TVerificacaoPallets {
public:
    // A reading station: its number (its printer's key), its name and its journal.
    struct Estacao {
        int numero = 0;
        QString nome;
        const std::vector<diario::Linha>* linhas = nullptr;
    };

    TVerificacaoPallets(plantdb::Connection& c, std::vector<Estacao> estacoes,
                        const std::map<int, std::vector<TEtiquetaImpressa>>& etiquetas, TRelatorio& relatorio);

    void Executa();

private:
    void Leituras();
    void Caixas();
    void Pallets();
    void Rotulos();

    plantdb::Connection& c_;
    const std::vector<Estacao> estacoes_;
    const std::map<int, std::vector<TEtiquetaImpressa>>& etiquetas_;
    TRelatorio& r_;
    // Reads that took a box, every station together: box number -> the pallets they put it on.
    std::map<QString, std::vector<QString>> tomadas_;
    // Box number -> the stations whose read took it.
    std::map<QString, QSet<int>> estacoesQueTomaram_;
    std::map<QString, int> leiturasPorPallet_;
    // Pallets closed by a read: by a box read into a full pallet (its label asked, per station),
    // or by its own code read while full (no label).
    std::map<int, std::map<QString, int>> encerradosPorEstacao_;
    QSet<QString> encerrados_;
};
