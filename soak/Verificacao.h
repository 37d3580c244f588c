#pragma once

// The end checks of a soak run: what the stations' journals say was done, against what the plant
// database holds and what every station's printer received; then the times and the memory.
// Each check adds its figure to the report.

#include "EtiquetasImpressas.h"
#include "ProcessoEstacao.h"
#include "Relatorio.h"

#include <QSet>
#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace plantdb {
class Connection;
}

class TVerificacao {
public:
    TVerificacao(const QString& arquivo, const std::vector<TProcessoEstacao*>& processos,
                 const std::map<int, std::vector<TEtiquetaImpressa>>& etiquetas, TRelatorio& relatorio);
    ~TVerificacao();

    void Executa();

    // What the summary tells.
    double p99Leitura = 0;
    double p99Etiqueta = 0;
    double crescimentoMaximo = 0;

private:
    using Intervalo = std::pair<int64_t, int64_t>;

    void Leituras();
    void Producao();
    void Banco();
    void Erros();
    void Tempos();
    void Memoria();
    // Whether [ini, fim] overlaps a hold of the back office.
    bool DuranteRetencao(int64_t ini, int64_t fim) const;
    // The complete box labels of a station's printer, by box number.
    std::map<QString, int> LabelsCompletas(int estacao, bool pallet) const;

    std::unique_ptr<plantdb::Connection> c_;
    const std::vector<TProcessoEstacao*> processos_;
    const std::map<int, std::vector<TEtiquetaImpressa>>& etiquetas_;
    TRelatorio& r_;
    std::vector<Intervalo> retencoes_;
    std::vector<double> temposLeitura_;
    std::vector<double> temposLeituraForaRetencao_;
};
