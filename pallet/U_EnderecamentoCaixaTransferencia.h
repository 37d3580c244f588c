/*
 * Declares a form that is both the window of a box transfer and the interface through which the
 * transfer logic reaches that window. The form owns the logic object, and the logic calls back
 * through the overrides. The widgets come in matching sets for origin and destination, and the
 * overrides that take a side choose between the two sets.
 */
#pragma once

#include "frame/C_Form5.h"
#include "pallet/TransferenciaCaixa.h"

#include <memory>

class QGroupBox;
class QLabel;
class QProgressBar;
class QToolButton;
class TNumEdit;
namespace ui {
class DataGrid;
}

// "Transferir de Câmara": every live box of one chamber (or of one of its addresses) moved to
// another chamber (or one of its addresses). The decisions are TTransferenciaCaixa's.
class TF_EnderecamentoCaixaTransferencia : public TF_Single_Form5, public TTelaTransferencia {
    Q_OBJECT
public:
    explicit TF_EnderecamentoCaixaTransferencia(QWidget* owner = nullptr);
    ~TF_EnderecamentoCaixaTransferencia() override;

    // The widget pointers have no initial value here. MontaTela, run by the constructor, sets them
    // all, and the class deletes none of them itself.
    QToolButton* btnLocalizar;
    QToolButton* SpeedButton1; // "&Transferir"

    QGroupBox* grpOrigem;
    TNumEdit* EditOrigem;
    QToolButton* b_camara;
    QLabel* Label3;
    TNumEdit* edtEnderecoOrigem;
    QToolButton* btnEnderecoOrigem;
    QLabel* lblEnderecoOrigem;
    QGroupBox* grpDestino;
    TNumEdit* EditDestino;
    QToolButton* btnCamaraDestino;
    QLabel* Label4;
    TNumEdit* edtEnderecoDestino;
    QToolButton* btnEnderecoDestino;
    QLabel* lblEnderecoDestino;
    QGroupBox* grpCaixas;
    ui::DataGrid* grdCaixas;
    QProgressBar* pgrTranferencia;
    QLabel* lblCamara;

    // The reference is valid while the form lives, as the object is made in the constructor and
    // not replaced later.
    TTransferenciaCaixa& Transferencia() { return *transferencia_; }

    // TTelaTransferencia
    int MensagemDlg(const QString& texto, MsgIcon icone, int botoes = MsgOk) override;
    void MostraMensagem(const QString& texto) override;
    double CodigoCamara(TLadoTransferencia lado) const override;
    void setCodigoCamara(TLadoTransferencia lado, double codigo) override;
    void setDescricaoCamara(TLadoTransferencia lado, const QString& texto) override;
    QString DescricaoCamara(TLadoTransferencia lado) const override;
    double CodigoEndereco(TLadoTransferencia lado) const override;
    void setCodigoEndereco(TLadoTransferencia lado, double codigo) override;
    void setDescricaoEndereco(TLadoTransferencia lado, const QString& texto) override;
    void FocaCamara(TLadoTransferencia lado) override;
    void FocaEndereco(TLadoTransferencia lado) override;
    void CarregaGrid(const db::Query& caixas) override;
    // Needs a matching TerminaTransferencia, also when the transfer fails; otherwise the buttons,
    // "Sair" included, stay disabled.
    void IniciaTransferencia(int caixas) override;
    void Progresso(int posicao, const QString& texto) override;
    void TerminaTransferencia() override;
    QVariant Pesquisa(const QString& sql, int resultField, int defaultField, int defaultOperator) override;

protected:
    void FormShow() override;

private:
    void MontaTela();
    TNumEdit* EditCamara(TLadoTransferencia lado) const;
    TNumEdit* EditEndereco(TLadoTransferencia lado) const;

    // As a member it is destroyed before the base class deletes the child widgets, so the screen
    // it works with still has them at that time.
    std::unique_ptr<TTransferenciaCaixa> transferencia_;
};

// The pallet screen's F12: the screen shown modally over `owner` and released.
void AbreTransferenciaCaixa(QWidget* owner);
