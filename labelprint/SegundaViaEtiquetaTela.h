#pragma once

#include "labelprint/SegundaViaEtiqueta.h"
#include "labelprint/U_ImpressaoEtiquetas.h"

// The entry after a copy, a reprint or a reversal: the product field, its search and the pieces
// off and grey; outside a multiple-label run on lines other than "D" and "E" the confirmation
// off too.
void EntradaAposAcaoEtiqueta(TF_ImpressaoEtiquetas& tela);

// Second copy, last-label reprint and reprocessing on the production-exit screen: the screen's
// controls, its login context, the password dialog and the label-number dialog behind the
// copy's screen interface, and the copies themselves.
class TSegundaViaEtiquetaTela : public TComportamentoTela, public TTelaSegundaVia {
public:
    explicit TSegundaViaEtiquetaTela(TF_ImpressaoEtiquetas& tela);

    TSegundaViaEtiqueta SegundaVia;

    bool SegundaViaHabilitada() override;
    bool UltimaEtiquetaHabilitada() override;
    bool ReprocessamentoHabilitado() override;
    void DesligaPacotesBalanca() override;
    void ReligaPacotesBalanca() override;
    std::optional<QString> ProvaUsuario(const QString& usuario) override;
    void LiberaSenha() override;
    QString UsuarioLogin() override;
    bool PortaBalancaAberta() override;
    bool SocketBalancaAtivo() override;
    void FechaLeitorProduto() override;
    QString ArquivoBalanca() override;
    void LimpaBufferBalanca() override;
    void Habilita_Desabilita_Botoes(bool situacao) override;
    void ControlesAposCopia() override;
    void HabilitaProducao() override;
    void DesabilitaAcoesCopia() override;
    void MensagemLabel1(const QString& texto) override;
    void Mensagem(const QString& texto, int tamanhoFonte) override;
    void MensagemPadrao(const QString& texto, int tamanhoFonte, bool som) override;
    void Advertencia(const QString& texto) override;
    std::optional<TCaixaCopia> PedeCaixa(bool segundaVia) override;
    void LiberaDialogo() override;
    void FechaDetalhesProduto() override;
    QVariant EmpresaLinha() override;
    double OrdemSelecionada() override;
    QVariant LimiteSegundaVia() override;
    QString PortaImpressora() override;
    bool ImprimirEtiqueta(const QString& codigoProduto) override;
    double LayoutSecundario() override;
    void BuscaLote() override;
    bool ProdutoHabilitado() override;
    void EntradaReprocesso(const QString& codigoProduto) override;

private:
    TF_ImpressaoEtiquetas& t_;
};
