#pragma once

#include "platform/db/Query.h"

#include <QString>
#include <QVariant>

// The production-exit screen's queries that more than one behaviour reads, with their
// statements, and the screen's small one-row lookups. A behaviour keeps its own queries in its
// own class; the ones here are read across the screen (Q_Parametros, Q_OrdemProducao,
// Q_DetalhesProduto, ...).
class TConsultasImpressaoEtiquetas {
public:
    TConsultasImpressaoEtiquetas();

    db::Query Q_Parametros;              // the company's production parameters
    db::Query qryBalanca;                // the station's scales, the default first
    db::Query Q_ParametroNumeroEtiqueta; // box-number setting and the company's SIF
    db::Query Q_OrdemProducao;           // production orders of the line
    db::Query Q_Resumo;                  // this station's labels
    db::Query Q_ResumoLote;              // slaughter lots of the order
    db::Query Q_DetalhesProduto;         // the product being weighed
    db::Query Q_BuscaLote;               // production lot lookups: their texts are kept
    db::Query Q_BuscaLoteOP;             // by the screen (sqlBuscaLote, sqlBuscaLoteOP)
    db::Query Q_ParametroLote;           // the lot of the lot number shown

    void AbreParametros(double codigoEmpresa);
    void AbreBalancas(double codigoEmpresa, const QString& estacao);
    void AbreParametroNumeroEtiqueta(double codigoEmpresa);
    void AbreParametroLote(double codigoEmpresa, double numeroLote);

    // UTILIZA_PESO_PADRAO of the database user's employee row; null when there is no row.
    static QVariant UtilizaPesoPadrao(const QString& usuario);
    // True when the station has products assigned to its process terminals.
    static bool EstacaoTemProdutos(const QString& estacao);
};
