#pragma once

#include "labelprint/PalletLinha.h"
#include "labelprint/U_ImpressaoEtiquetas.h"

// The pallet panel of the production-exit screen and the pallet label it prints on the label
// worker, behind the line pallets' screen interface.
class TPalletLinhaTela : public TComportamentoTela, public TTelaPalletLinha {
public:
    // `layoutPallet`: the screen's Q_LayoutPallet, which the order selection opens for the
    // company when it checks the homogeneous pallet layout.
    TPalletLinhaTela(TF_ImpressaoEtiquetas& tela, db::Query& layoutPallet);

    TPalletLinha Pallet;
    db::Query Q_Arquivos;

    db::Query& OrdemProducao() override;
    double AlmoxarifadoNovoPallet() override;
    QString CodigoProduto() override;
    QString NomeTerminal() override;
    bool ModoEstorno() override;
    double DesmontarPalletLerEtqExp() override;
    void MostraPainel(bool visivel) override;
    void MostraUnidades(const QString& unidade) override;
    void MostraProgramado(const QString& programado) override;
    void MostraProduzido(const QString& produzido, const QString& saldo) override;
    QString TextoProgramado() override;
    QString TextoPallet() override;
    void MostraPallet(const QString& idPallet) override;
    void MostraReabrir(bool visivel, const QString& caption) override;
    void Mensagem(const QString& texto) override;
    bool Pergunta(const QString& texto) override;
    void ImprimeEtiquetaPallet(double idPallet) override;

private:
    TF_ImpressaoEtiquetas& t_;
    db::Query& Q_LayoutPallet;
};
