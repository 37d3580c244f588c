#pragma once

// The plant of a soak run: the demo plant with what a shift needs on top. Reading stations work
// in pairs (a last one alone), and a pair shares its open pallets of the soak product (12 boxes
// to a pallet) and the line of labelled boxes it reads into them; production stations box on the deboning line
// ("DESOSSA 1", today's order planned far beyond the run) the demo's picanha, weighed and shelved, or its contra-filé,
// labelled with its standard weight; each station has its own row of peripherals (printer port
// LPT1, a generic scale on a TCP port that the station writes in when it starts). Every station, its pallets, its boxes
// and their codes are named here, so that the stations and the checks agree on them without talking.

#include <QString>

namespace plantdb {
class Connection;
}

class TPlantaSoak {
public:
    static constexpr int kCaixasPorPallet = 12;
    static constexpr int kLinhaProducao = 9001;
    static constexpr int kProdutoProducao = 10001;
    static constexpr int kProdutoPesoPadrao = 10003;
    static constexpr int kProdutoLeitura = 99001;
    static constexpr int kSequencialLeitura = 990; // the product's SEQUENCIAL_PRODUTO

    // "SOAK01", "SOAK02", ...: stations 1 to n.
    static QString NomeEstacao(int estacao);

    // The reading station whose pallets and line of boxes station `estacao` shares: the first of
    // its pair (stations 1 and 2, 3 and 4, ...). The pallets and boxes are named after it.
    static int Grupo(int estacao) { return estacao - (estacao - 1) % 2; }

    // Box k (1-based) of reading station `estacao`'s line: its id, number and the 30 characters of
    // its label (number, factory code, product, weight in grams, 3 decimals, production date).
    static qint64 IdCaixa(int estacao, int k);
    static QString NumeroCaixa(int estacao, int k);
    static QString CodigoCaixa(int estacao, int k);
    static double PesoCaixa(int k);
    // Pallet k (1-based) of reading station `estacao`.
    static qint64 IdPallet(int estacao, int k);
    // Whether a pallet id belongs to the soak's reading stations.
    static bool PalletDaLeitura(qint64 idPallet);

    // How many pallets a pair of reading stations may need for `leituras` boxes.
    static int PalletsPara(int leituras) { return leituras / kCaixasPorPallet + 4; }

    // Creates the plant file: `leitoras` reading stations (1..leitoras) with `leituras` boxes
    // to each pair, then `produtoras` production stations.
    static void Cria(const QString& arquivo, int leitoras, int produtoras, int leituras);

    // Whether production station `estacao` of a run with `leitoras` reading stations labels with
    // the standard weight (one in four).
    static bool PesoPadrao(int estacao, int leitoras) { return (estacao - leitoras) % 4 == 2; }

    // Where in its interval station `estacao` starts its pace (0 to 1): a plant's stations never
    // act all at the same instant (but the two stations of a reading pair take the pair's).
    static double Fase(int estacao) { return double(estacao * 7 % 20) / 20; }

    // The port of a production station's scale, written by the station when it opens it.
    static void GravaPortaBalanca(plantdb::Connection& c, int estacao, int porta);
};
