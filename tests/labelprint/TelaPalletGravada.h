#pragma once

// The line pallets' screen as plain values, and a record of what the road did to it: the tests'
// and the benchmarks' stand-in for the production-exit screen. Its order item is one row of
// ITEM_TABELA_PCP by id (product 10001, store 10 for a new pallet).

#include "labelprint/PalletLinha.h"

#include <QList>
#include <QStringList>

class TelaPallet : public TTelaPalletLinha {
public:
    explicit TelaPallet(int idItem = 11, const QString& estacao = QStringLiteral("ESTACAO07"))
        : terminal(estacao)
    {
        item.setSql(
            QStringLiteral("SELECT I.ID_ITEM_TABELA_PCP, I.QUANTIDADE_PRODUZIDA_PALLET, "
                           "DECODE(I.UNIDADE_PRODUZIDA_PALLET, 'C', 'Cx', 'Kg') UNIDADE_PRODUZIDA_PALLET, "
                           "NVL(I.ENDERECAR_AUTOMATICAMENTE, 0) ENDERECAR_AUTOMATICAMENTE, I.ID_ENDERECO_ALMOXARIFADO, "
                           "I.PALLET_DISTINTO FROM ZEFRA_PCP.ITEM_TABELA_PCP I WHERE I.ID_ITEM_TABELA_PCP = :ITEM"));
        item.paramByName(QStringLiteral("ITEM")).setAsFloat(idItem);
    }
    // The item's row as it stands when the road first reads it.
    db::Query& OrdemProducao() override
    {
        if (!item.active())
            item.open();
        return item;
    }
    double AlmoxarifadoNovoPallet() override { return 10; }
    QString CodigoProduto() override { return QStringLiteral("10001"); }
    QString NomeTerminal() override { return terminal; }
    bool ModoEstorno() override { return estorno; }
    double DesmontarPalletLerEtqExp() override { return 0; }
    void MostraPainel(bool v) override { painel = v; }
    void MostraUnidades(const QString& u) override { unidade = u; }
    void MostraProgramado(const QString& p) override { programado = p; }
    void MostraProduzido(const QString& p, const QString& s) override
    {
        produzido = p;
        saldo = s;
    }
    QString TextoProgramado() override { return programado; }
    QString TextoPallet() override { return pallet; }
    void MostraPallet(const QString& id) override { pallet = id; }
    void MostraReabrir(bool v, const QString& c) override
    {
        reabrir = v;
        if (!c.isEmpty())
            caption = c;
    }
    void Mensagem(const QString& t) override { mensagens << t; }
    bool Pergunta(const QString& t) override
    {
        perguntas << t;
        return sim;
    }
    void ImprimeEtiquetaPallet(double id) override { etiquetas << int(id); }

    db::Query item;
    QString terminal;
    bool estorno = false;
    bool sim = true;
    bool painel = false;
    QString unidade, programado, produzido, saldo, pallet, caption;
    bool reabrir = false;
    QStringList mensagens, perguntas;
    QList<int> etiquetas;
};
