#pragma once

#include "frame/Services.h"
#include "pallet/LeituraPallet.h"
#include "platform/db/Query.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// What the addressing road needs of its screen: the message strip and message boxes, the
// reader, the chamber, address and code edits with their descriptions, the grid and the
// search dialog.
class TTelaEnderecamentoPallet {
public:
    virtual ~TTelaEnderecamentoPallet() = default;
    // A notice on the shared message strip (OK only); a font size other than 0 is Label1's for
    // this message.
    virtual void MostraMensagem(const QString& texto, TLocalMensagem local, int tamanhoFonte = 0) = 0;
    // A message box with OK.
    virtual void MensagemDlg(const QString& texto, MsgIcon icone) = 0;
    // A serial reader drops what it sends while one code is handled; afterwards its buffers are
    // purged and it listens again. Nothing for a keyboard station.
    virtual void SilenciaLeitor() = 0;
    virtual void LiberaLeitor() = 0;

    virtual double CodigoCamara() const = 0;
    virtual void setCodigoCamara(double codigo) = 0;
    virtual void setDescricaoCamara(const QString& texto) = 0;
    virtual bool PainelCamaraVisivel() const = 0;
    // The address edit's value, and as text (the address's search code, "0" when empty).
    virtual double CodigoEndereco() const = 0;
    virtual QString TextoEndereco() const = 0;
    // An address's search code into the edit; "" empties it.
    virtual void setCodigoEndereco(const QString& codigo) = 0;
    virtual void setDescricaoEndereco(const QString& texto) = 0;
    virtual void FocaCamara() = 0;
    virtual void FocaEndereco() = 0;
    virtual void FocaCodigo() = 0;
    // The code edit's text ("" clears it).
    virtual void setCodigoLido(const QString& codigo) = 0;
    // The grid query was reopened.
    virtual void CarregaGrid(const db::Query& grid) = 0;
    // The search dialog on `sql`: the chosen row's column, Null when cancelled.
    virtual QVariant Pesquisa(const QString& sql, int resultField, int defaultField, int defaultOperator) = 0;
};

// Putting pallets into the storage addresses of the cold-store chambers and taking them out.
// Every pallet read joins the list of the current operation, chamber and address, and the
// whole list is allocated to the address (entry) or released from its address (exit) through
// the pallet package in one transaction of the shared connection, committed per read. A
// refusal never leaves the transaction open while the operator reads its message.
class TEnderecamentoPallet {
public:
    explicit TEnderecamentoPallet(TTelaEnderecamentoPallet& tela);

    db::Query Q_Parametros;
    db::Query Q_BuscaPallet;
    db::Query Q_Endereco;
    db::Query Q_EnderecamentoPallet;

    // The company's parameters; `leitorSerial` when codes come from a serial reader.
    void Abre(double empresa, bool leitorSerial);
    int Parametro(const QString& coluna) const;
    bool InformaCamara() const { return Parametro(QStringLiteral("informa_camara_enderecamento")) != 0; }

    // "E" entry, "S" exit; a change empties the list.
    const QString& operacao() const { return operacao_; }
    void MudaOperacao(const QString& operacao);

    // Every code read or typed.
    void ComDataPacketLeitorPacket(const QString& Str);

    void EntraCamara();
    void SaidaCamara();
    void PesquisaCamara();
    void EntraEndereco();
    void SaidaEndereco();
    void PesquisaEndereco();
    // Runs after every pallet read: the list to the package, committed or rolled back whole.
    void Confirma();
    void ReiniciaLista();

    const QString& clausula_in() const { return clausula_in_; }
    const QString& ultimo_pallet_lido() const { return ultimo_pallet_lido_; }
    double V_ID_CAMARA() const { return V_ID_CAMARA_; }
    double V_ID_ENDERECO() const { return V_ID_ENDERECO_; }
    const QString& DadosEntrada() const { return DadosEntrada_; }

    // The grid's design text, with the "/*CLAUSULA IN*/" marker.
    static QStringList SqlEnderecamentoPallet();

private:
    struct Recusa {
        QString texto;
        TLocalMensagem local;
        int tamanhoFonte;
    };

    void LePallet();
    std::optional<Recusa> RegrasMistura(double idPallet, double idEndereco, double idCamara);
    std::optional<Recusa> RegraMercado(double idPallet, bool naConfirmacao);
    void RecusaEndereco(const QString& texto);
    void RecusaBloqueio(double idEndereco);
    void AbreGrid();
    std::vector<double> PalletsDoGrid();
    void Aviso(const QString& texto, TLocalMensagem local = TLocalMensagem::Panel1, int tamanhoFonte = 0);
    void ConfirmaEntrada();
    void ConfirmaSaida();

    TTelaEnderecamentoPallet& tela_;
    QStringList sqlEnderecamentoPallet_;
    QString operacao_ = QStringLiteral("E");
    QString DadosEntrada_;
    QString clausula_in_;
    QString ultimo_pallet_lido_;
    double V_ID_CAMARA_ = 0;
    double V_ID_ENDERECO_ = 0;
    double v_old_camara_ = 0;
    double v_old_endereco_ = 0;
    double empresa_ = 1;
    bool leitorSerial_ = false;
};
