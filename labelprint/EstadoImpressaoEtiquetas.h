#pragma once

// The production-exit screen's fields, as plain structs grouped by the behaviour that owns
// them. The screen derives from every group, so each field keeps its own name on the screen
// (F_ImpressaoEtiquetas->tara_embalagem), and a widget-free class of one behaviour takes only
// its group (TEstadoTara&). A behaviour adds the fields it needs to its own group.

#include "devices/Rotinas.h"
#include "devices/U_GeraEtiquetaTesteira.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class TBalanca;

// The screen's shell: modes, line type, station, the entry lock and the number format's users.
struct TEstadoTela {
    // Mode flags. `producao` only after F1; `segunda_via` and `ultima_etiqueta` are left by the
    // show; `layout_padrao` takes the layout of the label's own order item when it has one.
    bool segunda_via = false;
    bool reimpressao = false;
    bool reprocessa = false;
    bool reclassifica = false;
    bool ultima_etiqueta = false;
    bool producao = false;
    bool Estorno = false;
    bool layout_padrao = false;
    bool pesagemAtiva = false;        // production started (F1) and not interrupted
    QString numero_caixa;             // box of the label being reprinted or reversed
    QString Origem;                   // "P", "E", "M", "I", "T" by the line type
    QString Operacao;                 // "PR" production, "RP" reprocess
    QString v_especieMovimento;       // stock movement species of production,
    QString v_especieReprocessamento; // of reprocess
    QString v_especieReclassificacao; // and of reclassification
    QString vEmpresaEtiqueta;         // factory code of the line (box numbers)
    int teclaPressionada = 0;         // the last key pressed (a Qt::Key)
    double idioma = 0;                // label language chosen on the screen; 0 = the product's
    TParametrizacaoPeriferico parametroPeriferico;

    QString nomeTerminal;      // station name
    double tipo_movimento = 0; // stock movement type of production (PRODUCAO)
    bool v_permite_data_abate_impres_etq = false;
    QVariant utiliza_rendimento = 0; // general configuration, 0 when null
    bool parametrizado = false;      // the station has a scale port
    bool AbortaProcesso = false;     // the entry controls are disabled
};

// Line, process and production-order selection.
struct TEstadoOrdemProducao {
    double generica = 0;     // 1: the chosen order has no programming date
    double vIdTabelaPcP = 0; // order found for the product
    QString codigo_produto_new;
    QString codigo_produto_old;
    QString id_item_tabela_pcp_new;
    QString id_item_tabela_pcp_old;
    QString id_tabela_pcp_new;
    QString id_tabela_pcp_old;
    bool v_imprime_data_abate_reprocesso = false;
};

// Print date and piece traceability.
struct TEstadoDataImpressao {
    QVariant data_producao; // production date of the next box
    QDate p_data;
    bool DataProducaoDataAbate = false;
    bool permite_alterar_data_impressa = false;
    bool data_etiqueta_informada_op = false;
};

// Weighing confirmation.
struct TEstadoConfirmacao {
    bool validou = false;
    bool vContinuar = false; // set whenever a confirmation or a pre-label reading ends
    double p_quantidade = 0; // piece count of the confirmed weighing
    // Gross, net and tare captured for a multiple-label run; 0 outside one.
    double peso_bruto_repl = 0;
    double peso_liq_repl = 0;
    double tara_repl = 0;
};

// The production label record and its print.
struct TEstadoImpressao {
    double layout_impressao = 0; // no step assigns it: 0
    double idioma_padrao = 0;
    bool controla_prateleira = false;
    QString tipo_prateleira;
    // The last label worker started (its job handle).
    PTrabalhoEtiqueta v_gera_etiqueta;
};

// Second copy, last-label reprint and reprocessing.
struct TEstadoReimpressao {
    double id_lote_anterior = 0;
};

// Multiple labels.
struct TEstadoMultiplasEtiquetas {
    bool multiplas_etiquetas = false;
    QString clausula_in; // " , "-separated ids of the boxes of the run
    int replicar = 0;    // 1 in a replicated weighing
};

// What a 32-character portioned-product code carries.
struct TEtiquetaPorcionado {
    int codigoProduto = 0;
    double pesoBruto = 0;   // kg
    double pesoLiquido = 0; // kg
    int quantidadePeca = 0;
    QDate dataProducao;
};

// Product identification.
struct TEstadoProduto {
    double peso_maximo = 0; // the product's weight window (kg)
    double peso_minimo = 0;
    bool vProdutoExigeLeituraEtiqueta = false;
    QString DadosEntrada; // last product reader packet
    QString codigo_produto_new_pecas;
    QString codigo_produto_old_pecas;
    bool leituraEtiquetaPorcionado = false;
    bool utilizaControlePC = false;
    TEtiquetaPorcionado etiquetaPorcionado;
    QString codigoEAN13Lido;
    QString codigoEAN13LidoOld;
    bool v_lerQRCODE = false;
    bool v_utilizaQRCODE = false;
};

// Standard-weight mode.
struct TEstadoPesoPadrao {
    double vPesoPadraoReal = 0;
};

// Production lot control.
struct TEstadoLote {
    double parametro_lote = 0;
    double valida_qtde_peca = 0;
    double loteSobra = 0;
    bool validaPesoMinimoMaximo = false;
    QString operacao_lote;
    QString sqlBuscaLote;
    QString sqlBuscaLoteOP;
    bool gerandoCaixaEmLoteEspecificadoPeloUsuario = false;
};

// Slaughter lots and pieces of a box.
struct TEstadoLoteAbate {
    int qtdePecaLoteOld = 0;
};

// Scale reading.
struct TEstadoBalanca {
    QString Linha; // frame text of the serial scale parsers
    double Peso_Gravar = 0;
    int contador = 0;
    int contador1 = 0;
    int contador2 = 0;
    bool Nova_Pesagem = false; // a new weighing may be taken (false until the scale is unloaded)
    double ligou = 0;          // 1 from switching the file scale on until an unloaded reading
    double nPeso = 0;          // last reading of the file scale
    double nPeso1 = 0;         // the last readings compared for steadiness
    double nPeso2 = 0;
    double nPeso3 = 0;
    double npeso4 = 0;
    std::unique_ptr<TBalanca> objBalanca;     // owned by the screen
    QList<QPointer<QObject>> FListaDeBalanca; // the station's scale ports and sockets
};

// Tare.
struct TEstadoTara {
    double peso_embalagem_externa = 0;
    double tara_embalagem = 0;
    double peso_embalagem_agregado = 0;
    double taraAgregada = 0;
    double vUtilizaEmbalagemPlastica = 0;
    double p_tara = 0;
    double p_pesoCarretilha = 0;
    double p_pesoGancheira = 0;
    double vtaraVara = 0;
    double vTaraTotalRecipiente = 0;
    double vTaraTotalVara = 0;
    bool verifica_tara = false; // the tare was computed for the product in work
    // The last computation gave a negative total tare: no weight may be confirmed until a new
    // computation gives 0 or more (a net above the gross would be labelled).
    bool taraNegativa = false;
};

// Pallets on the production line.
struct TEstadoPalletLinha {
    double nId_Pallet = 0;
    double nId_PalletAnterior = 0;
};

// One internal label read.
struct TEtiquetaInterna {
    double ID = 0;
    double CODIGO_PRODUTO = 0;
    QString CODIGO_BARRA;
};

// Internal-label conference.
struct TEstadoEtiquetaInterna {
    QString codigoProtudoEtiquetaInterna;
    QString codigoProtudoEtiquetaInternaOLD;
    std::vector<TEtiquetaInterna> etiquetaInterna;
};

// Pre-label reading. A pre-label taken for the next box binds its product and pieces: every road
// that could change them (the product field and its readers, the piece count, a line change, the
// standard weight) asks PreEtiquetaTomada, until the box is labelled or the pre-label dropped.
struct TEstadoPreEtiqueta {
    bool vUtilizaPrePesagem = false;
    double vPreEtiquetasID = 0;
    double vPreEtiquetasQtdePecas = 0;
    QString vPreEtiquetasEtiqueta;
    QString vPreEtiquetasProduto; // the product the pre-label named
    bool vAumomatizarLeituraPreEtiquetaSaidaProducao = false;

    bool PreEtiquetaTomada() const { return vPreEtiquetasID > 0; }
    void LargaPreEtiqueta()
    {
        vPreEtiquetasID = 0;
        vPreEtiquetasQtdePecas = 0;
        vPreEtiquetasEtiqueta.clear();
        vPreEtiquetasProduto.clear();
    }
};

// Every group at once, for the screen to derive from.
struct TEstadoImpressaoEtiquetas : TEstadoTela,
                                   TEstadoOrdemProducao,
                                   TEstadoDataImpressao,
                                   TEstadoConfirmacao,
                                   TEstadoImpressao,
                                   TEstadoReimpressao,
                                   TEstadoMultiplasEtiquetas,
                                   TEstadoProduto,
                                   TEstadoPesoPadrao,
                                   TEstadoLote,
                                   TEstadoLoteAbate,
                                   TEstadoBalanca,
                                   TEstadoTara,
                                   TEstadoPalletLinha,
                                   TEstadoEtiquetaInterna,
                                   TEstadoPreEtiqueta {
    TEstadoImpressaoEtiquetas();
    ~TEstadoImpressaoEtiquetas();
};
