#pragma once

#include "frame/C_Filter5.h"
#include "pallet/MontarPallet.h"

#include <QCheckBox>
#include <QPointer>
#include <QVariant>

#include <functional>

class QAbstractButton;
class QLabel;
class QRadioButton;
class QToolButton;
class TNumEdit;
class TF_Pallet;

// A check box that asks before the operator changes it (the old OnEditing): when `aoEditar`
// returns false the click leaves the box as it was. Changes made by code are not asked about.
class TCheckBoxConfirmado : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    std::function<bool()> aoEditar;

protected:
    void nextCheckState() override;
};

// The assembly of a new pallet (F2 on the pallet screen): what the pallet is (one product or
// mixed, customer, sales order, chamber, slaughter destination, tares, automatic dismantling at
// shipping) and which labels to print (a pallet layout other than the company's, a label for
// every box read). The decisions live in TMontarPallet; the dialog holds the controls, keeps
// them enabled as the choices ask and hands the handlers to it. OK inserts the pallet row and
// leaves its id in Montagem.id_pallet.
class TF_PalletMontar : public TFilter5, private TTelaMontarPallet {
    Q_OBJECT
public:
    explicit TF_PalletMontar(QWidget* owner = nullptr);

    TMontarPallet Montagem{*this};

    QRadioButton* rbProduto = nullptr;
    QRadioButton* rbMisto = nullptr;
    TNumEdit* nedtProduto = nullptr;
    QToolButton* b_produto = nullptr;
    QLabel* lblProduto = nullptr;
    QCheckBox* cbCliente = nullptr;
    TNumEdit* nedtCliente = nullptr;
    QToolButton* b_cliente = nullptr;
    QLabel* lblCliente = nullptr;
    QCheckBox* cbContratoOV = nullptr;
    TNumEdit* nedContratoOV = nullptr;
    QToolButton* b_contratoOV = nullptr;
    QLabel* lblContratoOV = nullptr;
    TNumEdit* nedtCamara = nullptr;
    QToolButton* b_Camara = nullptr;
    QLabel* lblCamara = nullptr;
    TNumEdit* nedtIdPallet = nullptr;
    QCheckBox* chkDestino = nullptr;
    TNumEdit* edtDestino = nullptr;
    QToolButton* btnDestinoAbate = nullptr;
    QLabel* lblDestinoAbate = nullptr;
    QCheckBox* cb_Layout_Pallet = nullptr;
    TNumEdit* Edit_LayOut_Pallet = nullptr;
    QToolButton* b_layout_Pallet = nullptr;
    QLabel* Label5 = nullptr;
    QCheckBox* cb_Layout_Caixa = nullptr;
    TNumEdit* Edit_LayOut_Caixa = nullptr;
    QToolButton* b_layout_Caixa = nullptr;
    QLabel* Label1 = nullptr;
    TNumEdit* nedtTaraPallet = nullptr;
    TNumEdit* nedtTaraRack = nullptr;
    TNumEdit* nedtTaraStrech = nullptr;
    TNumEdit* nedtTaraCantoneira = nullptr;
    TCheckBoxConfirmado* cbDesmontaAut = nullptr;

    void SpeedButton2Click() override;

    // Handlers.
    void rbProdutoClick();
    void rbMistoClick();
    void cbContratoOVClick();
    void chkDestinoClick();
    void cb_Layout_PalletClick();
    void cb_Layout_CaixaClick();
    void cbDesmontaAutClick();
    void b_produtoClick();
    void b_clienteClick();
    void b_contratoOVClick();
    void b_CamaraClick();
    void btnDestinoAbateClick();
    void b_layout_PalletClick();
    void b_layout_CaixaClick();

protected:
    void FormShow() override;

private:
    // The dialog's side of the assembly.
    QString Texto(TCampoMontagem campo) override;
    double Valor(TCampoMontagem campo) override;
    void SetValor(TCampoMontagem campo, double valor) override;
    void SetDescricao(TCampoMontagem campo, const QString& descricao) override;
    void Foca(TCampoMontagem campo) override;
    bool Marcado(TMarcaMontagem marca) override;
    void Marca(TMarcaMontagem marca, bool marcado) override;
    void Mensagem(const QString& texto, const QString& titulo, MsgIcon icone) override;
    bool ProvaUsuario(QString& usuario) override;

    void MontaTela();
    TNumEdit* Edit(TCampoMontagem campo) const;
    QLabel* Descricao(TCampoMontagem campo) const;
    QAbstractButton* Botao(TMarcaMontagem marca) const;
    void AtualizaClienteContrato();
    void AtualizaTipoPallet();
    void AtualizaDestinoAbate();
    // Ticks "Produto" as a click would.
    void VoltaParaProduto();
    // Opens the search dialog from a lookup button and hands a chosen value to the edit.
    void Pesquisa(TNumEdit* edit, const QString& sql, int resultField, int defaultField, int defaultOperator);
};

extern QPointer<TF_PalletMontar> F_PalletMontar;

// The assembly road of the pallet screen: the dialog, then the new pallet made the pallet in
// work with the layouts it chose (or assemble mode left when it was cancelled).
void AbreMontagemPallet(TF_Pallet& tela);
