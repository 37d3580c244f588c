#pragma once

#include "labelprint/LoteProducao.h"
#include "labelprint/U_ImpressaoEtiquetas.h"

// The production lot on the production-exit screen: Label22 and Label16, the lot button
// (Alt+F9) and the two dialogs it opens, and the road behind them.
class TLoteProducaoTela : public TComportamentoTela, public TTelaLoteProducao {
public:
    explicit TLoteProducaoTela(TF_ImpressaoEtiquetas& tela);

private:
    TF_ImpressaoEtiquetas& t_;

public:
    TLoteProducao Lote{*this, t_, t_};

    db::Query& Linha() override;
    db::Query& OrdemProducao() override;
    db::Query& DetalhesProduto() override;
    db::Query& BuscaLote() override;
    db::Query& ParametroLote() override;
    QString TextoProduto() override;
    QString NumeroLote() override;
    void SetNumeroLote(const QString& numero) override;
    void SetDescricaoLote(const QString& descricao) override;
    void PintaLote(bool fixadoPeloUsuario) override;
    bool BotaoLoteHabilitado() override;
    void SetLegendaBotaoLote(const QString& legenda) override;
    void ConfiguraPesoPadrao() override;
    void Aviso(const QString& texto, int tamanhoFonte) override;
    void AvisoRotulo(const QString& texto) override;
    QString LoginLiberacao() override;
    TLoteInformado InformaLote() override;
    void LimpaBufferBalanca() override;
    bool UsaArquivoBalanca() override;
    void FocaProduto() override;
};
