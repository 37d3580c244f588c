#pragma once

#include "labelprint/EstornoEtiqueta.h"
#include "labelprint/U_ImpressaoEtiquetas.h"

// The label reversal on the production-exit screen: the screen's controls, its login context
// and the label-number dialog behind the reversal's screen interface, and the reversal itself.
class TEstornoEtiquetaTela : public TComportamentoTela, public TTelaEstornoEtiqueta {
public:
    explicit TEstornoEtiquetaTela(TF_ImpressaoEtiquetas& tela);

    TEstornoEtiqueta Estorno;

    bool EstornoHabilitado() override;
    bool EstornoUltimaHabilitado() override;
    QString FormaLeitura() override;
    bool Pergunta(const QString& texto) override;
    void Advertencia(const QString& texto) override;
    void Mensagem(const QString& texto, int tamanhoFonte, TCorMensagem cor) override;
    void MensagemPadrao(const QString& texto, int tamanhoFonte, bool som) override;
    void SuspendePesagem() override;
    void Habilita_Desabilita_Botoes(bool situacao) override;
    std::optional<TCaixaEstorno> PedeCaixa(const QString& formaLeitura) override;
    std::optional<TCaixaEstorno> CaixaUltimaEtiqueta(const QString& numero) override;
    void LiberaDialogo() override;
    std::optional<QString> CaixaResumo() override;
    bool LinhaUsaEsteira() override;
    bool OrdemImprimeEtiquetaPallet() override;
    QVariant MotivoEstornoParametros() override;
    void ImprimeEtiquetaPallet(double idPallet) override;
    void HabilitarPallet(bool ativa) override;
    void AtualizaAposEstorno() override;
    void ControlesAposEstorno() override;
    void AtualizaRastreabilidadeDataImpressao() override;

private:
    // The dialog created for the reversal (caption, mode, the line's company).
    void CriaDialogo();
    TCaixaEstorno CaixaDoDialogo();

    TF_ImpressaoEtiquetas& t_;
};
