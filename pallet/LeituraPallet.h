#pragma once

#include "devices/LayoutCodigoBarras.h"
#include "pallet/ConsultasPallet.h"

#include <QString>

// A message of the reading road on the shared message strip.
enum class TTipoMensagem { Aviso, Pergunta };
enum class TLocalMensagem { Panel1, Label1 };

struct TMensagemPallet {
    QString texto;
    TTipoMensagem tipo = TTipoMensagem::Aviso;
    TLocalMensagem local = TLocalMensagem::Panel1;
    bool silencia = true;     // the reader is muted while the message is up
    bool fechaSozinha = true; // a notice may close by itself (when the company asks for it)
};

// Answers of the message strip (its `resultado`).
constexpr int RespostaOk = 1;
constexpr int RespostaSim = 6;
constexpr int RespostaNao = 7;

// What the reading road needs of the pallet screen: the message strip, the reader, the sound,
// the grid with its totals and the close and label actions.
class TTelaLeituraPallet {
public:
    virtual ~TTelaLeituraPallet() = default;
    // Shows the message and returns the strip's answer (1 OK, 6 Sim, 7 Não).
    virtual int MostraMensagem(const TMensagemPallet& mensagem) = 0;
    virtual void SuspendeLeituraPorta() = 0;
    virtual void ReiniciaLeituraPorta() = 0;
    virtual void TocaSomOk() = 0;
    virtual void AtualizaGridPallet() = 0;
    virtual void AtualizaTotais(double idPallet) = 0;
    // ID_PALLET of the grid's current row (0 when the grid is empty).
    virtual double IdPalletGridAtual() = 0;
    // B_Encerrar enabled exactly when the grid has a current row that is not complete.
    virtual void AplicaRegraEncerrar() = 0;
    // A click on B_Encerrar (the close action, which checks that the button is enabled).
    virtual void ClicaEncerrar() = 0;
    // A box was put to the pallet (or tried): its own label when the assembly asked for one.
    virtual void EtiquetaCaixaLida(const QString& numeroCaixa) = 0;
};

// The reading road of the pallet screen: every code read or typed goes through
// ComDataPacketLeitorPacket. A "P" code selects the pallet in work; any other code is a box
// label, cut by the barcode layouts, checked against the pallet in work and added to it by the
// pallet package in the screen's transaction.
class TLeituraPallet {
public:
    TLeituraPallet(TTelaLeituraPallet& tela, TConsultasPallet& consultas);

    void ComDataPacketLeitorPacket(const QString& Str);

    // The pallet in work, as text ("" when none).
    const QString& numero_pallet() const { return numero_pallet_; }
    void setNumeroPallet(const QString& numero) { numero_pallet_ = numero; }
    const QString& DadosEntrada() const { return DadosEntrada_; }

    // The company whose layouts and settings apply (read when the screen opens).
    void setCodigoEmpresa(double empresa) { codigoEmpresa_ = empresa; }

    TLayoutCodigoBarras& Layout() { return layout_; }

    // Texts of the road that are this system's own.
    static QString TextoSemPalletEmTrabalho();

private:
    // What the checks of a box read decided: add it, or what to show instead.
    struct TDecisaoCaixa {
        enum class Tipo { Adiciona, Aviso, OutroPallet, JaNoPallet, Encerra } tipo = Tipo::Adiciona;
        QString texto;                                 // the notice (Aviso)
        TLocalMensagem local = TLocalMensagem::Panel1; // where the notice goes
        QString pallet;                                // the box's pallet (OutroPallet, JaNoPallet)
    };

    void LeCodigoPallet();
    void LeCodigoCaixa();
    // The checks of a box read against a pallet, in their order; they only read, so they run
    // before the write transaction and again inside it.
    TDecisaoCaixa VerificaCaixa(const QString& numeroCaixa, double idPallet);
    void Apresenta(const TDecisaoCaixa& decisao);
    void AdicionaCaixa(const QString& numeroCaixa, double idPallet);
    void Aviso(const QString& texto, TLocalMensagem local = TLocalMensagem::Panel1);
    double DestinoAbatePallet(double idPallet);

    TTelaLeituraPallet& tela_;
    TConsultasPallet& q_;
    TLayoutCodigoBarras layout_;
    QString DadosEntrada_;
    QString numero_pallet_;
    double codigoEmpresa_ = 1;
};
