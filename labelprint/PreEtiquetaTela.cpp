/*
 * Carries a pre-label read in a dialog over to the screen: its id, the product and the piece count
 * go into t_, and on lines that ask for it the production order is fixed too. A click first lets
 * go of the pre-label held before, then reads the new one; product and pieces are locked only once
 * the exit handler has accepted the count. All lasting state lives in t_, which this class only
 * refers to.
 */
#include "labelprint/PreEtiquetaTela.h"

#include "frame/KeyDispatcher.h"
#include "frame/Texto.h"
#include "frame/U_MensagemPadrao.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/IdentificacaoProdutoTela.h"
#include "labelprint/OrdemProducaoTela.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "labelprint/U_LeituraPreEtiqueta.h"
#include "platform/ui/LookupComboBox.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <memory>

TPreEtiquetaTela::TPreEtiquetaTela(TF_ImpressaoEtiquetas& tela)
    : t_(tela)
{
}

double TPreEtiquetaTela::CampoLinha(const char* campo) const
{
    return CampoNumero(t_.Login().Q_Linha, campo);
}

void TPreEtiquetaTela::AtualizaBotaoPreEtiqueta()
{
    // isVisibleTo asks whether the button would show inside the screen, so the answer also holds
    // while the screen itself is still hidden.
    if (t_.btnLerPreEtiqueta->isVisibleTo(&t_))
        t_.btnLerPreEtiqueta->setEnabled(t_.pesagemAtiva);
    // Either pre-weighing or a held pre-label is enough to lock the pieces; they are typed by hand
    // only when neither applies.
    t_.TavrelSpinEdit1->setReadOnly(t_.vUtilizaPrePesagem || t_.PreEtiquetaTomada());
}

void TPreEtiquetaTela::LargaPreEtiqueta()
{
    // Asked before the release, so it tells whether a pre-label was held on entry; without one the
    // steps after the return are skipped.
    const bool tomada = t_.PreEtiquetaTomada();
    t_.LargaPreEtiqueta();
    if (!tomada)
        return;
    t_.Passos.LinhaIdentificaProdutoCodigoBarras();
    // The pieces came with the pre-label and belong to its box: the next box counts the
    // product's own.
    if (auto* identificacao = t_.Comportamento<TIdentificacaoProdutoTela>())
        identificacao->Produto.PecasDoProduto();
    t_.TavrelSpinEdit1->setReadOnly(t_.vUtilizaPrePesagem);
}

void TPreEtiquetaTela::btnLerPreEtiquetaClick()
{
    auto espera = std::make_unique<WaitCursor>();
    t_.vAumomatizarLeituraPreEtiquetaSaidaProducao = CampoLinha("PRE_ETIQUETA_SAIDA_PRODUCAO") == 1;
    if (!t_.pesagemAtiva) {
        // The wait cursor has to go before the message opens, or it would stay on while the
        // operator is expected to answer.
        espera.reset();
        ExibirMensagemPadrao(S("Atenção! Pesagem não esta ativa! "), 15, false);
        return;
    }
    // A new reading replaces the pre-label taken before, also when it is cancelled.
    LargaPreEtiqueta();

    // Freed on every path, failures included.
    const auto dialogo = std::make_unique<TF_LeituraPreEtiqueta>(t_);
    F_LeituraPreEtiqueta = dialogo.get();
    dialogo->edtEtiqueta->clear();
    dialogo->edtQtdePecas->clear();
    dialogo->habilitaCamposPrePesagem(t_.vUtilizaPrePesagem);
    espera.reset();
    if (dialogo->ShowModal() != mrOk) {
        // Cancelling also takes back the flag read from the line at the start of the click.
        t_.vAumomatizarLeituraPreEtiquetaSaidaProducao = false;
        return;
    }

    t_.vPreEtiquetasID = dialogo->Leitura.vID_PreEtiqueta;
    t_.vPreEtiquetasEtiqueta = dialogo->edtEtiqueta->text();
    t_.vPreEtiquetasProduto = t_.Edit2->text().trimmed();
    if (CampoLinha("PRE_ETIQUETA_ID_TABELA_PCP") == 1)
        FixaOrdem(t_.vPreEtiquetasID);
    t_.TimerLeitorUSB->stop();
    // toInt gives 0 for text that is not a whole number. The count is then read back from the
    // field, so the stored value is the one the field accepted.
    t_.TavrelSpinEdit1->setValue(dialogo->Leitura.FQtdePecas.trimmed().toInt());
    t_.vPreEtiquetasQtdePecas = t_.TavrelSpinEdit1->value();
    try {
        // Setting the value from code moves no focus, so the exit handler is run by hand to have
        // the count checked.
        RunExitHandler(t_.TavrelSpinEdit1);
    } catch (...) {
        // A count the item refuses drops the pre-label: with product and pieces still open to
        // the operator, a pre-label kept here could end on a box of another product.
        LargaPreEtiqueta();
        throw;
    }
    t_.TavrelSpinEdit1->setReadOnly(true);
    t_.Edit2->setReadOnly(true);
}

void TPreEtiquetaTela::FixaOrdem(double idPreEtiqueta)
{
    t_.codigo_produto_old = t_.codigo_produto_new;
    t_.id_item_tabela_pcp_old = t_.id_item_tabela_pcp_new;
    // The saved order clause is erased before the lookup, so an order fixed earlier cannot narrow
    // the list opened below. If the pre-label has no row, the method ends with the clause erased
    // and the combo untouched.
    ApagaClausulaIn(ChaveOrdensProducao);
    db::Query q;
    q.setSql(QStringList{QStringLiteral("SELECT ID_TABELA_PCP FROM ZEFRA_PCP.PRE_ETIQUETA"),
                         QStringLiteral(" WHERE ID_PRE_ETIQUETA = :ID_PRE_ETIQUETA")});
    q.paramByName(QStringLiteral("ID_PRE_ETIQUETA")).setDataType(db::ParamType::Float);
    q.paramByName(QStringLiteral("ID_PRE_ETIQUETA")).setAsFloat(idPreEtiqueta);
    q.open();
    if (q.isEmpty())
        return;
    // The pre-label's own order is the one fixed; a pre-label made without an order leaves the
    // product's default order.
    const double ordemPreEtiqueta = q.fieldByName(QStringLiteral("ID_TABELA_PCP")).asFloat();
    auto* ordem = t_.Comportamento<TOrdemProducaoTela>();
    db::Query* padrao = ordem ? &ordem->Ordem.Q_OrdemProducaoDefault : nullptr;
    // A pre-label with order 812 saves 812; one with 0 saves the default order, and with no
    // default row nothing is saved.
    if (ordemPreEtiqueta != 0)
        GravaClausulaIn(ChaveOrdensProducao, ordemPreEtiqueta);
    else if (padrao && padrao->active() && !padrao->isEmpty())
        GravaClausulaIn(ChaveOrdensProducao,
                        padrao->fieldByName(QStringLiteral("ID_TABELA_PCP")).asString().trimmed().toDouble());
    t_.Passos.AbreOrdemProducao();
    db::Query& lista = t_.Q_OrdemProducao;
    if (!lista.active() || lista.isEmpty())
        return;
    // Item and combo value come from the same row of the list, so they name the same order.
    t_.id_item_tabela_pcp_new = lista.fieldByName(QStringLiteral("ID_ITEM_TABELA_PCP")).asString();
    t_.cmbPrioridadeOP->SetKeyValue(lista.fieldByName(QStringLiteral("ID_TABELA_PCP")).value());
    t_.cmbPrioridadeOP->setEnabled(false);
}
