#pragma once

#include "devices/LayoutCodigoBarras.h"
#include "devices/Rotinas.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QString>
#include <QVariant>

// The text fields of the label-number dialog.
enum class TCampoDetalhe {
    Etiqueta,         // Edit1: the box number
    PreEtiqueta,      // Edit4: the pre-label number
    Produto,          // Edit2: a product code
    MotivoSegundaVia, // Edit3
    MotivoEstorno,    // edtMotivoEstorno
};

// What the operator names in manual entry ("Etiqueta", "Produto", "Pré-Etiqueta").
enum class TTipoEntrada { Etiqueta, Produto, PreEtiqueta };

// The details of the box found, as the dialog's labels show them.
struct TDetalhesEtiqueta {
    QString produto;                             // Label4: code " - " description
    QString lote;                                // Label18
    QString dataProducao;                        // Label6
    QString quantidade;                          // Label8
    QString numeroCaixa;                         // Label10
    QString pesoBruto = QStringLiteral("0.0");   // Label14
    QString tara = QStringLiteral("0.0");        // Label15
    QString pesoLiquido = QStringLiteral("0.0"); // Label16
    QString usuario;                             // Label20
};

// What the box lookups need of the dialog and of the production screen behind it.
class TTelaImpressaoEtiquetasDetalhe {
public:
    virtual ~TTelaImpressaoEtiquetasDetalhe() = default;
    // "Manual" checked (else the reader), and what is typed.
    virtual bool EntradaManual() = 0;
    virtual TTipoEntrada TipoEntrada() = 0;
    virtual QString Texto(TCampoDetalhe campo) = 0;
    virtual void SetTexto(TCampoDetalhe campo, const QString& texto) = 0;
    // The description beside the product and reason fields (Label1, Label21, lblMotivoEstorno).
    virtual void SetDescricao(TCampoDetalhe campo, const QString& descricao) = 0;
    virtual void Foca(TCampoDetalhe campo) = 0;
    // The details of the box; `comUsuario` false leaves Label20 as it is.
    virtual void MostraDetalhes(const TDetalhesEtiqueta& detalhes, bool comUsuario) = 0;
    // The pre-label id found (pnlIDPreEtiqueta / Label33); null hides it.
    virtual void MostraIdPreEtiqueta(const QVariant& id) = 0;
    virtual void HabilitaOk(bool habilita) = 0;
    // A notice on the reading screens' message strip, OK only.
    virtual void Mensagem(const QString& texto) = 0;
    // A warning box captioned "Atenção".
    virtual void Advertencia(const QString& texto) = 0;
    virtual void SuspendeLeitor() = 0;
    virtual void ReiniciaLeitor() = 0;
    virtual void TocaSomOk() = 0;
    // The production screen: its reprocessing mode, its limit for reversing the last label
    // (seconds; null when it has none) and the label language of the box found.
    virtual bool Reprocessa() = 0;
    virtual QVariant LimiteTempoEstorno() = 0;
    virtual void SetIdiomaPadrao(double idioma) = 0;
};

// The label-number dialog without its window: a box named by a code read (cut by the box
// barcode layouts), by its number, a pre-label number or a product (its last box produced and
// not shipped), shown with its details; the reprocessing road that reads product, weight and
// date from the code itself; the time limit of the last label's reversal, the open order of a
// reversal and the reasons OK asks for.
class TImpressaoEtiquetasDetalhe {
public:
    explicit TImpressaoEtiquetasDetalhe(TTelaImpressaoEtiquetasDetalhe& tela);

    // Calling mode: "NORMAL" asks the second-copy reason, "ESTORNO_PRODUCAO" the reversal
    // reason and an open order; any other value asks no reason.
    QString origemChamada = QStringLiteral("NORMAL");
    // "ESTORNO", or "ULTIMA_ETIQUETA" for the last label's reversal (its time limit applies).
    QString v_OrigemEstorno = QStringLiteral("ESTORNO");
    QVariant empresaLinha;
    bool cancelou = false;
    TParametrizacaoPeriferico parametroPeriferico;

    // What the reprocessing road read from the code.
    QString codigo_produto;
    QString codigo_almoxarifado;
    double sequencial_produto = 0;
    double peso = 0;
    QDate data_producao;
    int casas = 0;
    QString dia;
    QString mes;
    QString ano;
    QVariant result;

    db::Query Q_Etiqueta;
    db::Query Q_Produto;
    db::Query Q_ParametoCodigoBarras;
    db::Query Q_EncontraProduto;

    const QString& DadosEntrada() const { return DadosEntrada_; }

    // The dialog is shown: the station record of the line's company.
    void Abre(const QString& estacao);

    // A code read (from the reader, or typed at a station whose reader kind is "L").
    void DataPacketLeitorPacket(const QString& Str);
    // The number field was left (or the search asked for): the box looked up as entered.
    void Edit1Exit();
    // OK: false when a check refused (its message was shown; the dialog stays open).
    bool Confirma();

    // Exits of the product and reason fields: their descriptions.
    void Edit2Exit();
    void Edit3Exit();
    void edtMotivoEstornoExit();

    // The number of the box found: Q_Etiqueta's in pre-label entry, else the number field's.
    QString NumeroCaixa();

    // Texts of this system's own.
    static QString TextoCodigoInvalido();

private:
    void LocalizaEtiquetaLida();
    void Reprocessamento(int comprimento);
    void ReabreEtiqueta(const QString& numero, bool preEtiqueta);
    void ReabreProduto(double codigoProduto);
    TDetalhesEtiqueta Detalhes(db::Query& q, bool comUsuario);
    void Recusa(const QString& texto);
    // The cut piece of a layout row of the code in work ("" without the row).
    QString Peca(const QString& coluna, int comprimento);
    // Position of a layout row (0 without the row).
    int PosicaoPeca(const QString& coluna, int comprimento);
    bool OrdemAberta();
    void MostraDescricao(TCampoDetalhe campo, const QString& tabela, const QString& chave);

    TTelaImpressaoEtiquetasDetalhe& tela_;
    TLayoutCodigoBarras layout_;
    QString DadosEntrada_;
};
