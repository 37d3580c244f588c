#pragma once

#include "frame/C_Filter5.h"
#include "platform/db/Query.h"

#include <QCheckBox>
#include <QPointer>
#include <QVariant>

#include <functional>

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
// every box read). OK inserts the pallet row and leaves its id in id_pallet.
class TF_PalletMontar : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_PalletMontar(QWidget* owner = nullptr);

    QVariant v_IdCamara;               // id_camara of the chamber typed; Null when none
    QVariant utilizaPermissaoMisto;    // the company's UTILIZA_PERMISSAO_PALLET_MISTO
    bool validouPalletMisto = false;   // a user allowed to assemble mixed pallets was proven here
    bool setouDesmontarAutomaticoDefault = false;
    QString nomeTerminal;
    double id_pallet = 0;              // the pallet inserted (after OK)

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

    db::Query Q_Parametros;

    void SpeedButton2Click() override;

    // Inserts the pallet row in a block that commits by itself and returns the id used: the
    // given one, or a new one of ZEFRA_PCP.SQ_PALLET for 0.
    double Inserir_Pallet(const QString& vTipo, const QString& vCodProduto, double vIdDestinoAbate, int vDesmontaAut,
                          double vCodCliente, double vIdContrato, double id_pallet);

    // Handlers.
    void rbProdutoClick();
    void rbMistoClick();
    void cbContratoOVClick();
    void chkDestinoClick();
    void cb_Layout_PalletClick();
    void cb_Layout_CaixaClick();
    void cbDesmontaAutClick();
    bool cbDesmontaAutEditing();
    void nedtProdutoExit();
    void nedtClienteExit();
    void nedContratoOVExit();
    void nedtCamaraExit();
    void edtDestinoExit();
    void Edit_LayOut_PalletExit();
    void Edit_LayOut_CaixaExit();
    void nedtIdPalletExit() {}
    void b_produtoClick();
    void b_clienteClick();
    void b_contratoOVClick();
    void b_CamaraClick();
    void btnDestinoAbateClick();
    void b_layout_PalletClick();
    void b_layout_CaixaClick();

    // Texts of this system's own: an assembly refuses codes that name nothing.
    static QString TextoProdutoInexistente();
    static QString TextoClienteInexistente();
    static QString TextoContratoInexistente();

protected:
    void FormShow() override;

private:
    void MontaTela();
    bool ValidaClienteContrato();
    void AtualizaClienteContrato();
    void AtualizaTipoPallet();
    void AtualizaDestinoAbate();
    bool PermiteMontarPalletMisto(const QString& usuario);
    // Ticks "Produto" as a click would.
    void VoltaParaProduto();
    // Shows the information box, puts the focus on `campo` and stops the action.
    [[noreturn]] void Recusa(const QString& texto, QWidget* campo);
    void ExitLayout(TNumEdit* edit, QLabel* descricao);
    // Opens the search dialog from a lookup button and hands a chosen value to the edit.
    void Pesquisa(TNumEdit* edit, const QString& sql, int resultField, int defaultField, int defaultOperator);
    QString TextoCodigo(const TNumEdit* edit) const;
};

extern QPointer<TF_PalletMontar> F_PalletMontar;

// The assembly road of the pallet screen: the dialog, then the new pallet made the pallet in
// work with the layouts it chose (or assemble mode left when it was cancelled).
void AbreMontagemPallet(TF_Pallet& tela);
