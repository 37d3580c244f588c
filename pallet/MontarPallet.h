#pragma once

#include "frame/Services.h"
#include "platform/db/Query.h"

#include <QString>
#include <QVariant>

// The code fields of the assembly dialog.
enum class TCampoMontagem {
    Produto,
    Cliente,
    Contrato,
    Camara,
    IdPallet,
    Destino,
    LayoutPallet,
    LayoutCaixa,
    TaraPallet,
    TaraRack,
    TaraStrech,
    TaraCantoneira,
};

// Its choices: the type ("Produto" ticked, else "Misto") and the check boxes.
enum class TMarcaMontagem { Produto, Cliente, Contrato, Destino, LayoutPallet, LayoutCaixa, DesmontaAutomatico };

// What the assembly decisions need of their dialog.
class TTelaMontarPallet {
public:
    virtual ~TTelaMontarPallet() = default;
    // A code field's text as typed (trimmed) and its value (0 when empty).
    virtual QString Texto(TCampoMontagem campo) = 0;
    virtual double Valor(TCampoMontagem campo) = 0;
    virtual void SetValor(TCampoMontagem campo, double valor) = 0;
    // The description beside a code field.
    virtual void SetDescricao(TCampoMontagem campo, const QString& descricao) = 0;
    virtual void Foca(TCampoMontagem campo) = 0;
    virtual bool Marcado(TMarcaMontagem marca) = 0;
    virtual void Marca(TMarcaMontagem marca, bool marcado) = 0;
    // A message box of the dialog (OK only).
    virtual void Mensagem(const QString& texto, const QString& titulo, MsgIcon icone) = 0;
    // The password dialog: true when it proved a user, whose name goes into `usuario`.
    virtual bool ProvaUsuario(QString& usuario) = 0;
};

// The pallet that OK writes.
struct TPalletNovo {
    QString tipo; // "N" one product, "M" mixed
    QString codigoProduto;
    double idDestinoAbate = 0;
    int desmontaAutomatico = 0;
    double codigoCliente = 0;
    double idContrato = 0;
    double idPallet = 0; // 0 takes a new id of the sequence
    double taraPallet = 0;
    double taraRack = 0;
    double taraStrech = 0;
    double taraCantoneira = 0;
};

// What the assembly chose for the labels of the new pallet, read by the pallet screen after OK.
struct TLayoutsMontagem {
    bool usaLayoutPallet = false;
    double layoutPallet = 0;
    QString textoLayoutPallet;
    bool usaLayoutCaixa = false;
    double layoutCaixa = 0;
    QString textoLayoutCaixa;
};

// The assembly of a new pallet without its window: the company's defaults when the dialog opens,
// the permission roads of mixed pallets and of the automatic dismantling, the checks of the code
// fields on leaving them, and OK's checks in their order followed by the insert of the pallet
// row in a block that commits by itself.
class TMontarPallet {
public:
    explicit TMontarPallet(TTelaMontarPallet& tela);

    QVariant v_IdCamara;             // id_camara of the chamber typed; Null when none
    QVariant utilizaPermissaoMisto;  // the company's UTILIZA_PERMISSAO_PALLET_MISTO
    bool validouPalletMisto = false; // a user allowed to assemble mixed pallets was proven here
    bool setouDesmontarAutomaticoDefault = false;
    QString nomeTerminal;
    double id_pallet = 0; // the pallet inserted (after OK)

    db::Query Q_Parametros;

    // The dialog opens: the company's parameters, the default of the automatic dismantling and
    // the pallet id reserved from the sequence (lost when the dialog is cancelled).
    void Abre();

    // "Misto" was chosen: true when it may stay. A company that asks for it needs a proven user
    // with the right, once per dialog.
    bool PermiteMisto();
    // The operator changes the automatic dismantling: true when the company's rule lets them.
    bool PermiteAlterarDesmontaAutomatico();

    // A code field was left: false refuses the exit (the message was shown, the focus is back).
    bool SaiProduto();
    bool SaiCliente();
    bool SaiContrato();
    bool SaiCamara();
    bool SaiDestino();
    bool SaiLayout(TCampoMontagem campo);

    // OK: the checks in order, then the pallet row. False when a check refused (the message was
    // shown and the field focused); a database error of the insert propagates.
    bool Confirma();

    // Inserts the pallet row in a block that commits by itself and returns the id used.
    double Inserir_Pallet(const TPalletNovo& pallet);

    TLayoutsMontagem Layouts();

    // Texts of this system's own: an assembly refuses codes that name nothing.
    static QString TextoProdutoInexistente();
    static QString TextoClienteInexistente();
    static QString TextoContratoInexistente();
    static QString TextoLayoutInativo(const QString& layout);

private:
    bool ValidaClienteContrato();
    bool PermiteMontarPalletMisto(const QString& usuario);
    bool Recusa(const QString& texto, TCampoMontagem campo);
    void Informa(const QString& texto);
    void Adverte(const QString& texto, const QString& titulo);

    TTelaMontarPallet& tela_;
};
