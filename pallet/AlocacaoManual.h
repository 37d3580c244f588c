#pragma once

#include "frame/Services.h"
#include "pallet/ConsultasPallet.h"
#include "pallet/LeituraCaixaDialogo.h"
#include "platform/ui/Relatorio.h"

#include <QImage>

#include <functional>
#include <memory>

namespace SqlAlocacaoManual {
// The pallet of a number when it is neither closed nor addressed, with its product, customer,
// sales order, minimum, boxes and remaining boxes (parameter id_pallet).
QStringList Pallet();
// Its boxes with product, customer and chamber, and the totals (parameter ID_PALLET).
QStringList LoteEntrada();
// The open pallets for the lookup of the pallet edit.
QString PesquisaPallet();
// Every box of a number, live, cancelled or shipped, shipped last (parameter numero_caixa).
QStringList LoteEntradaDetalhe();
} // namespace SqlAlocacaoManual

// What the choice of the pallet needs of its screen.
class TTelaPalletManual {
public:
    virtual ~TTelaPalletManual() = default;
    virtual void MensagemDlg(const QString& texto, MsgIcon icone) = 0;
    // The focus goes back to the pallet edit.
    virtual void FocaPallet() = 0;
    virtual void MostraPallet(db::Query& pallet, db::Query& caixas) = 0;
    // "<F2>" follows the boxes.
    virtual void HabilitaExclui(bool habilita) = 0;
    // The box dialog, adding (0) or removing (1); true when it ended with OK.
    virtual bool AbreDetalhe(int tipoProcesso) = 0;
    // Shows the report in the preview window.
    virtual void Visualiza(ui::TRelatorio& relatorio) = 0;
};

// "Alocar Pallet Manualmente": the operator chooses an open pallet by number and sees its boxes;
// the box dialog adds or removes one box at a time; the pallet's list prints.
class TPalletManual {
public:
    explicit TPalletManual(TTelaPalletManual& tela);

    db::Query Q_Pallet;
    db::Query Q_LoteEntrada;

    // The pallet edit left with `numero`: false (after the message) when there is no such
    // pallet, or it is closed or addressed; 0 chooses nothing.
    bool SaiPallet(double numero);
    // "<F1>": a box added to the chosen pallet; `editVazio`: the pallet edit holds no text.
    void Inclui(double numero, bool editVazio);
    // "<F2>": a box taken off its pallet.
    void Exclui(double numero);
    // The pallet and its boxes read again.
    void AtualizaGrid(double numero);
    // "&Imprimir": the pallet's list in the preview window.
    void Imprime();
    ui::TRelatorio ppReport1();

    // The company's logo (null when it has none); errors are ignored.
    std::function<std::unique_ptr<QImage>()> CarregaLogotipo;

private:
    void AbreCaixas();

    TTelaPalletManual& tela_;
};

// What the box dialog needs of its window besides reading.
class TTelaPalletManualDetalhe : public virtual TTelaLeituraCaixa {
public:
    // The pallet screen's close action for that pallet (closing it and asking for its label).
    virtual void EncerraPallet(double idPallet) = 0;
    // The dialog ends with OK.
    virtual void FechaComOk() = 0;
};

// "Detalhes Pallet Manual": one box read or typed, then "<F5> &OK" puts it on the chosen pallet
// after the checks of the reading road (moving it from another pallet when the operator
// agrees), or takes it off its pallet. Each change runs in one transaction of the shared
// connection, opened only after every question has been answered.
class TPalletManualDetalhe {
public:
    // `pallet`: the pallet screen's queries (layouts, parameters, Q_BuscaPallet, Q_Similar);
    // `alvo`: the chosen pallet (the manual screen's Q_Pallet).
    TPalletManualDetalhe(TTelaPalletManualDetalhe& tela, TConsultasPallet& pallet, db::Query& alvo);

    db::Query Q_LoteEntrada;
    int tipoProcesso = 0; // 0 add, 1 remove

    void setCodigoEmpresa(double empresa) { leitura_.setCodigoEmpresa(empresa); }
    TLeituraCaixaDialogo& Leitura() { return leitura_; }

    // "<F5> &OK". A database failure is rolled back and goes on to the caller with its text.
    void Confirma();

private:
    void Retira();
    // Under the write lock: the box still on the pallet the operator confirmed (another station
    // may have taken it off or moved it since); false writes nothing.
    bool RetiraSobTrava(double idPallet);
    void Adiciona();
    // The checks of the add with their messages and questions; true when they all passed and the
    // box may go onto the target as the operator answered.
    bool VerificaAdicao();
    // Under the write lock: the box and the target as the checks left them (another station may
    // have moved the box, filled, closed or addressed the target since); false writes nothing.
    bool AdicionaSobTrava(const QString& retrato);
    // What the checks of the add rested on: the box, the target and its fill, as one text.
    QString Retrato(db::Query& caixa, db::Query& alvo, db::Query& buscaPallet);
    int Mensagem(const QString& texto, TLocalMensagem local, std::optional<bool> montagem = std::nullopt,
                 int tamanhoFonte = 0, bool paraTemporizador = false, TTipoMensagem tipo = TTipoMensagem::Aviso);
    // Runs `bloco` in a transaction of the pallet screen's connection (started unless one is
    // open), the success sound before the commit; a failure rolls back and is raised with
    // `problema` after the database's text. A block that answers false wrote nothing: rolled
    // back, no sound, and false.
    bool EmTransacao(const std::function<bool()>& bloco, const QString& problema);

    TTelaPalletManualDetalhe& tela_;
    TConsultasPallet& pallet_;
    db::Query& alvo_;
    TLeituraCaixaDialogo leitura_;
};
