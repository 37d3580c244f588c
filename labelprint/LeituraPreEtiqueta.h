#pragma once

#include <QString>

// What the pre-label reading needs of its dialog and of the production screen behind it.
class TTelaLeituraPreEtiqueta {
public:
    virtual ~TTelaLeituraPreEtiqueta() = default;

    // The production line's and the company's settings.
    virtual bool LinhaIdAlfanumerico() = 0;      // PRE_ETIQUETA_IDALFANUMERICO = 1
    virtual double LinhaUtilizaQuantidade() = 0; // UTILIZA_PRE_ETQ_QUANTIDADE
    virtual bool ControlaColetaAmostra() = 0;    // utiliza_coleta_amostra_lote = 1
    // The production screen: the product is pre-weighed; the product field takes a code and
    // runs its exit (product identification and order lookup); the current order row.
    virtual void SetUtilizaPrePesagem(bool utiliza) = 0;
    virtual void IdentificaProduto(const QString& codigoProduto) = 0;
    virtual double OrdemAtual() = 0;
    // The standard message (size 15, no sound).
    virtual void Mensagem(const QString& texto) = 0;

    // The dialog: the piece edit (read-only and grey, or writable and white), its text, the
    // confirm button, closing with OK.
    virtual void HabilitaCamposPrePesagem(bool somenteLeitura) = 0;
    virtual bool PecasSomenteLeitura() = 0;
    virtual QString Pecas() = 0;
    virtual void SetPecas(const QString& texto) = 0;
    virtual void FocaPecas() = 0;
    virtual void HabilitaConfirmar(bool habilita) = 0;
    virtual void FechaOk() = 0;
};

// The reading of a box's pre-label before it is weighed: the code is cut into product,
// pre-label id and piece count (or the line's alphanumeric id is translated), the box is looked
// up and refused when it does not exist, still lacks its sample collection, belongs to another
// order or was labelled already; the product is identified on the production screen and the
// pre-label id and piece count are handed back.
class TLeituraPreEtiqueta {
public:
    explicit TLeituraPreEtiqueta(TTelaLeituraPreEtiqueta& tela);

    void edtEtiquetaExit(const QString& texto);
    void edtQtdePecasExit();
    void btnConfirmarClick();
    // Enabled exactly when a pre-label id was read and product and piece count are numbers
    // above 0.
    bool ConfirmarHabilitado() const;

    QString FProduto;
    QString FNumeroCaixa;
    QString FQtdePecas;
    double vID_PreEtiqueta = 0;

    // Texts of the system's own.
    static QString TextoNaoExiste();
    static QString TextoJaUtilizada();

private:
    void AtualizaConfirmar();
    // A refused pre-label: nothing read is kept and the confirm button goes off.
    void Esquece();

    TTelaLeituraPreEtiqueta& tela_;
};
