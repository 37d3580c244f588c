/*
 * Connects the products grid and the order combo of the screen to TProdutosProcessos, and serves
 * as the screen side that class calls back. Filter, sort and order changes end in Atualiza, which
 * reopens the query; MostraGrid then reloads the grid, and LinhaAtual keeps the query's row, the
 * grid's row, the bar and its text in step. A click goes the other way: the row is made current
 * first, then its code is put into Edit2.
 */
#include "labelprint/ProdutosProcessosTela.h"

#include "frame/EventGuard.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupComboBox.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

// Produtos receives this object before t_ is set. That works because its constructor only stores
// the reference and calls nothing on it.
TProdutosProcessosTela::TProdutosProcessosTela(TF_ImpressaoEtiquetas& tela)
    : Produtos(*this)
    , t_(tela)
{
    t_.ctrlProdutos->Model()->setColumns({QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_PRODUTO"),
                                          QStringLiteral("CAIXAS")},
                                         {QStringLiteral("Produto"), QString::fromUtf8("Cód."), QStringLiteral("CX")});
    t_.ctrlProdutos->SetRowSelect(true);
    // LinhaAtual has to come first, since the click handler reads the code from the query's
    // current row and not from the index.
    guardedConnect(t_.ctrlProdutos, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        LinhaAtual(i.row());
        Produtos.ctrlProdutosClick();
    });
    auto atualizaVisivel = [this] {
        if (t_.pnlProcesso->isVisibleTo(&t_))
            Atualiza();
    };
    // activated is sent for a choice by the user, not for an index set from code, so filling the
    // combos does not reopen the query.
    guardedConnect(t_.cmbItens, &QComboBox::activated, this, atualizaVisivel);
    guardedConnect(t_.cmbClassificar, &QComboBox::activated, this, atualizaVisivel);
    // The order matters to the operator's view: the product details follow the new order first,
    // then the grid and the pallet option.
    guardedConnect(t_.cmbPrioridadeOP, &ui::LookupComboBox::closeUp, this, [this] {
        cmbPrioridadeOPClick();
        cmbPrioridadeOPCloseUp();
    });
    t_.cmbPrioridadeOP->installEventFilter(this);
}

// Entering the combo is caught as a focus event, and the event is passed on so that the combo
// still handles its focus.
bool TProdutosProcessosTela::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == t_.cmbPrioridadeOP && evento->type() == QEvent::FocusIn)
        Guard([this] { cmbPrioridadeOPEnter(); });
    return QObject::eventFilter(objeto, evento);
}

void TProdutosProcessosTela::Atualiza()
{
    db::Query& processo = t_.Login().Q_Processo;
    // The index of cmbItens is the station filter itself, 0 being no filter. The sort index is
    // bounded to the enum, so -1, nothing chosen, becomes DESCRICAO.
    Produtos.atualizarGridProdutosProcessos(CampoNumero(t_.Q_OrdemProducao, "ID_TABELA_PCP"),
                                            CampoNumero(processo, "ID_PROCESSO"), t_.cmbItens->currentIndex(),
                                            NomeEstacao(),
                                            TOrdemProdutosProcesso(qBound(0, t_.cmbClassificar->currentIndex(), 2)));
}

void TProdutosProcessosTela::CongelaGrid(bool congela)
{
    t_.ctrlProdutos->setEnabled(!congela);
}

void TProdutosProcessosTela::MostraGrid()
{
    db::Query& q = Produtos.Q_SaldoProducao;
    // The row is noted before Load and set again afterwards, so it survives a walk through the
    // query. -1 stands for no row and clears the bar and text.
    const int atual = q.active() && !q.isEmpty() ? q.recNo() : -1;
    if (q.active())
        t_.ctrlProdutos->Load(q);
    else
        t_.ctrlProdutos->Model()->clear();
    LinhaAtual(atual);
}

void TProdutosProcessosTela::LinhaAtual(int linha)
{
    db::Query& q = Produtos.Q_SaldoProducao;
    if (linha >= 0 && q.active() && q.moveTo(linha)) {
        t_.ctrlProdutos->SetCurrentRow(linha);
        // The cast cuts the decimals off for the bar: 66.67 shows as 66.
        t_.cxDBProgressBarProducao->setValue(int(q.fieldByName(QStringLiteral("PERCENTUAL_PRODUZIDO")).asFloat()));
        t_.txtPercentual->setText(q.fieldByName(QStringLiteral("DESCRICAO_PERCENTUAL")).asString());
        return;
    }
    t_.cxDBProgressBarProducao->setValue(0);
    t_.txtPercentual->clear();
}

bool TProdutosProcessosTela::ProdutoHabilitado()
{
    return t_.Edit2->isEnabled();
}

void TProdutosProcessosTela::EscolheProduto(const QString& codigo)
{
    t_.Edit2->setText(codigo);
    // Setting the text moves no focus, so the exit step is called directly, as if the operator had
    // typed the code and left the field.
    t_.Passos.Edit2Exit();
}

void TProdutosProcessosTela::cmbPrioridadeOPEnter()
{
    // The cast to a whole number matters: QString::number of the double 1234567 would give
    // "1.23457e+06", which matches no id, while the cast gives "1234567".
    t_.id_tabela_pcp_old = QString::number(qlonglong(CampoNumero(t_.Q_OrdemProducao, "ID_TABELA_PCP")));
}

void TProdutosProcessosTela::cmbPrioridadeOPClick()
{
    t_.Passos.Edit2Enter();
    db::Query& ordem = t_.Q_OrdemProducao;
    db::Query& d = t_.Q_DetalhesProduto;
    // Without its text the query has no parameters to fill, so the details are reloaded only once
    // it has one.
    if (!d.sql().isEmpty()) {
        d.close();
        d.paramByName(QStringLiteral("ORDEM_PRODUCAO")).setAsFloat(CampoNumero(ordem, "ID_TABELA_PCP"));
        d.paramByName(QStringLiteral("ID_ITEM_TABELA_PCP")).setAsFloat(CampoNumero(ordem, "ID_ITEM_TABELA_PCP"));
        d.paramByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(t_.codigo_produto_new);
        d.paramByName(QStringLiteral("ORIGEM")).setAsString(t_.Origem);
        d.open();
    }
    t_.Passos.CarregaLotesAbateOrdem(CampoNumero(ordem, "ID_TABELA_PCP"));
    t_.Passos.DefineDataImpressao();
}

void TProdutosProcessosTela::cmbPrioridadeOPCloseUp()
{
    if (t_.pnlProcesso->isVisibleTo(&t_))
        Atualiza();
    t_.Passos.habilitarPallet(CampoNumero(t_.Q_OrdemProducao, "IMPRIME_ETIQUETA_PALLET") == 1);
}
