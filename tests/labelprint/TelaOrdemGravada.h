/*
 * Gives the production-order logic a screen that lives only in memory, so it can run without a
 * window. Values handed over through the interface mostly land in public members that a test can
 * preset or read back, while commands such as Liga or LimpaPesagem add a line to passos in the
 * order they were called. EstradaOrdem joins this screen to the state, the queries and a
 * TOrdemProducao. Its constructor opens the line row, and busca then enters a product and starts
 * the search. The outcome is read from atual, mensagens and passos.
 */
#pragma once

// The production-order road's screen as plain values, and a record of what the road did to it:
// the tests' and the benchmarks' stand-in for the production-exit screen. Its product-details
// row reads one order item by id (abreDetalhes).

#include "labelprint/ConsultasImpressaoEtiquetas.h"
#include "labelprint/OrdemProducao.h"
#include "platform/ui/DataSource.h"

#include <QStringList>

// Overrides with an empty body leave no trace, so passos cannot tell whether they were called.
class TelaGravada : public TTelaOrdemProducao {
public:
    TelaGravada()
    {
        linha.setSql(QStringLiteral("SELECT * FROM ZEFRA_PCP.LINHA_PRODUCAO WHERE ID_LINHA_PRODUCAO = 1"));
        // The join is an inner one, so an item whose product is missing gives no row. A null unit
        // reads as 'U'.
        detalhes.setSql(
            QStringLiteral("SELECT I.ID_ITEM_TABELA_PCP, I.ID_TABELA_PCP, P.CODIGO_PRODUTO, P.SEQUENCIAL_PRODUTO,"
                           " NVL(I.TIPO_UNIDADE_MEDIDA,'U') TIPO_UNIDADE_MEDIDA, 'x' DESCRICAO"
                           " FROM ZEFRA_PCP.ITEM_TABELA_PCP I, ZEFRA_VEN.PRODUTO P"
                           " WHERE I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND I.ID_ITEM_TABELA_PCP = :ITEM"));
    }

    db::Query& Linha() override { return linha; }
    double ProcessoAtual() override { return processo; }
    QString TipoLinha() override { return tipo; }
    void AbreParametros(double empresa) override { consultas.AbreParametros(empresa); }
    db::Query& Parametros() override { return consultas.Q_Parametros; }
    db::Query& DetalhesProduto() override { return detalhes; }
    QString TextoProduto() override { return produto; }
    void SetTextoProduto(const QString& t) override { produto = t; }
    bool ProcessoVisivel() override { return processoVisivel; }
    bool ResumoLoteVisivel() override { return false; }
    bool ComboOrdemHabilitado() override { return comboHabilitado; }
    void HabilitaComboOrdem(bool h) override { comboHabilitado = h; }
    QVariant ChaveComboOrdem() override { return chaveCombo; }
    void SetChaveComboOrdem(const QVariant& c) override { chaveCombo = c; }
    QString TextoComboOrdem() override { return textoCombo; }
    void MostraMensagem(const QString& t, int fonte) override
    {
        // The number comes first: text "Ok" with fonte 12 is kept as "12|Ok". The text is filled
        // in last, so a "%1" inside it is not taken for a placeholder.
        mensagens << QStringLiteral("%1|%2").arg(fonte).arg(t);
    }
    // The flag is written as a digit, so expected steps read "Habilita 1" or "Habilita 0".
    void Habilita_Desabilita_Botoes(bool s) override { passos << QStringLiteral("Habilita %1").arg(s); }
    void DesabilitaReimpressao() override { passos << QStringLiteral("DesabilitaReimpressao"); }
    bool DataAbateVisivel() override { return dataAbate; }
    void MostraDataAbate(bool v) override { dataAbate = v; }
    void SetDataAbateReprocesso(const QDateTime&) override { }
    void MostraEtiquetaPallet(bool v) override { etiquetaPallet = v; }
    void ResumoAberto() override { passos << QStringLiteral("Resumo"); }
    bool PesagemAutomatica() override { return automatica; }
    void Liga(bool l) override { passos << QStringLiteral("Liga %1").arg(l); }
    void ConfirmaPesagem() override { passos << QStringLiteral("Confirma"); }
    void DesligaConfirmacao() override { passos << QStringLiteral("DesligaConfirmacao"); }
    void MostraDescricaoProduto(const QString&, int) override { }
    void LimpaPesagem() override { passos << QStringLiteral("LimpaPesagem"); }
    void HabilitaPallet(bool h) override { passos << QStringLiteral("Pallet %1").arg(h); }
    void ExibePainelLoteAbate() override { }
    void CarregaLotesAbateOrdem(double) override { }
    void SaidaProduto() override { passos << QStringLiteral("SaidaProduto ") + produto; }
    void EncerraMultiplasEtiquetas() override { passos << QStringLiteral("EncerraMultiplas"); }
    void ReabreDetalhesProduto(double, double, const QString&) override { }

    void abreDetalhes(int item)
    {
        // Closed before the new id is bound, so that open() runs the query again and the row of
        // the previous item does not stay.
        detalhes.close();
        detalhes.paramByName(QStringLiteral("ITEM")).setAsFloat(item);
        detalhes.open();
    }

    db::Query linha;
    db::Query detalhes;
    TConsultasImpressaoEtiquetas consultas;
    double processo = 0;
    bool processoVisivel = false;
    QString tipo = QStringLiteral("D");
    QString produto;
    bool comboHabilitado = false;
    QVariant chaveCombo;
    QString textoCombo;
    bool dataAbate = false;
    bool etiquetaPallet = false;
    bool automatica = false;
    QStringList mensagens;
    QStringList passos;
};

// The road on a line row and the order list it keeps.
struct EstradaOrdem {
    TelaGravada tela;
    TEstadoImpressaoEtiquetas estado;
    db::Query Q_OrdemProducao;
    ui::DataSource ds{Q_OrdemProducao};
    db::Query Q_Resumo;
    db::Query Q_ResumoLote;
    // Takes references to the members above, so it must stay declared after them: members are
    // built in declaration order.
    TOrdemProducao ordem{tela, estado, Q_OrdemProducao, ds, Q_Resumo, Q_ResumoLote};

    EstradaOrdem() { tela.linha.open(); }
    // The order id of the list's current row, or 0 when the list is empty, so a test can compare
    // without checking for a row first.
    double atual()
    {
        return Q_OrdemProducao.isEmpty() ? 0 : Q_OrdemProducao.fieldByName(QStringLiteral("ID_TABELA_PCP")).asFloat();
    }
    // The product entry's part: the product typed, then the search.
    void busca(const QString& produto)
    {
        // Screen and state both get the code before the search starts, so the two agree while it
        // runs.
        tela.produto = produto;
        estado.codigo_produto_new = produto;
        ordem.LocalizaOrdemProducao(produto);
    }
};
