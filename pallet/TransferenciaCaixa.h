#pragma once

#include "frame/Services.h"
#include "platform/db/Query.h"

#include <QString>
#include <QVariant>

// The two sides of a transfer.
enum class TLadoTransferencia { Origem, Destino };

// What the transfer road needs of its screen: the message boxes and the message strip, the
// chamber and address edits of both sides with their descriptions, the box grid, the progress
// and the search dialog.
class TTelaTransferencia {
public:
    virtual ~TTelaTransferencia() = default;
    // A message box; returns the button pressed.
    virtual int MensagemDlg(const QString& texto, MsgIcon icone, int botoes = MsgOk) = 0;
    // A notice on the shared message strip: OK only, the text in Label1 at 18 points.
    virtual void MostraMensagem(const QString& texto) = 0;

    virtual double CodigoCamara(TLadoTransferencia lado) const = 0;
    virtual void setCodigoCamara(TLadoTransferencia lado, double codigo) = 0;
    virtual void setDescricaoCamara(TLadoTransferencia lado, const QString& texto) = 0;
    virtual QString DescricaoCamara(TLadoTransferencia lado) const = 0;
    virtual double CodigoEndereco(TLadoTransferencia lado) const = 0;
    virtual void setCodigoEndereco(TLadoTransferencia lado, double codigo) = 0;
    virtual void setDescricaoEndereco(TLadoTransferencia lado, const QString& texto) = 0;
    virtual void FocaCamara(TLadoTransferencia lado) = 0;
    virtual void FocaEndereco(TLadoTransferencia lado) = 0;

    virtual void CarregaGrid(const db::Query& caixas) = 0;
    // While a transfer runs: the grid does not repaint, the controls take no input, the
    // progress still paints.
    virtual void IniciaTransferencia(int caixas) = 0;
    virtual void Progresso(int posicao, const QString& texto) = 0;
    virtual void TerminaTransferencia() = 0;

    virtual QVariant Pesquisa(const QString& sql, int resultField, int defaultField, int defaultOperator) = 0;
};

// Moving every live box of one chamber (or of one address of it) to another chamber (or one
// of its addresses), box by box through the box-addressing package in one transaction of the
// shared connection. A destination address that does not mix products keeps one product: the
// first box that would mix stops the run, and the boxes moved before it stay moved.
class TTransferenciaCaixa {
public:
    explicit TTransferenciaCaixa(TTelaTransferencia& tela);

    db::Query Q_Caixas;

    void setCodigoEmpresa(double empresa) { empresa_ = empresa; }

    void SaidaCamara(TLadoTransferencia lado);
    void SaidaEndereco(TLadoTransferencia lado);
    void PesquisaCamara(TLadoTransferencia lado);
    void PesquisaEndereco(TLadoTransferencia lado);
    // "&Localizar": the origin's edits are checked again and its live boxes listed.
    void Localizar();
    // "&Transferir". A click while a transfer runs does nothing.
    void Transferir();
    bool Transferindo() const { return transferindo_; }

    double IdCamara(TLadoTransferencia lado) const;
    double IdEndereco(TLadoTransferencia lado) const;

private:
    // The mixing rule for one box; the refusal's text, empty when the box may go.
    QString RecusaMistura(double idEndereco, double idCamara, const QString& numeroCaixa);
    void Roda();

    TTelaTransferencia& tela_;
    double empresa_ = 1;
    double v_IdCamaraOrigem_ = 0;
    double v_IdEnderecoOrigem_ = 0;
    double v_IdCamaraDestino_ = 0;
    double v_IdEnderecoDestino_ = 0;
    // What the listed boxes were found for (NaN: not listed).
    double camaraLocalizada_;
    double enderecoLocalizado_;
    bool transferindo_ = false;
};
