/*
 * Gives TOrdemProducao its access to the production-exit screen by turning each call of the
 * TTelaOrdemProducao interface into work on the form's controls, queries or other behaviours.
 * Control runs in a circle: the form's events reach Ordem, Ordem decides, and its calls come back
 * here to read or change the form held in t_. The decisions about orders stay in Ordem, while
 * these methods translate, apart from small guards on font size, focus and row validity. Steps
 * that belong to other behaviours are passed on to Passos or to the form itself.
 */
#include "labelprint/OrdemProducaoTela.h"

#include "frame/KeyDispatcher.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/ui/Switch.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

// The form is handed over twice, as the shared printing state and as the source of the queries.
// Ordem is declared before t_ and so is built first: its constructor may store *this, but must not
// call the screen interface, because t_ is not bound yet.
TOrdemProducaoTela::TOrdemProducaoTela(TF_ImpressaoEtiquetas& tela)
    : Ordem(*this, tela, tela.Q_OrdemProducao, *tela.dsOrdemProducao, tela.Q_Resumo, tela.Q_ResumoLote)
    , t_(tela)
{
    // Weights show three decimals, so 1234.5 kg reads as 1234.500 with a thousands separator.
    t_.DBCtrlGrid1->Model()->setDisplayFormat(QStringLiteral("PESO"), QStringLiteral("###,###,###,##0.000"));
    // The grid keeps its own copy of the summary (a printed box goes on top before the query is
    // read again), so the box is taken from the row shown, not from the query's position.
    linhaResumo_ = QObject::connect(t_.DBCtrlGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, &t_,
                                    [this](const QModelIndex& atual) {
                                        const ui::QueryTableModel* m = t_.DBCtrlGrid1->Model();
                                        const int id = m->resultIndex(QStringLiteral("ID_LOTE_ENTRADA"));
                                        // The current index is invalid when the grid loses its
                                        // current row, for instance on an emptied list, and the
                                        // column index is negative when the result has no
                                        // ID_LOTE_ENTRADA. In both cases the lot panel is left as
                                        // it is.
                                        if (atual.isValid() && id >= 0)
                                            Ordem.MostraLotesDaCaixa(m->resultValue(atual.row(), id).toDouble());
                                    });
}

// The connection's context object is the form, not this object, so Qt would not drop it when this
// object goes. The lambda captures this and would then run on a destroyed behaviour.
TOrdemProducaoTela::~TOrdemProducaoTela()
{
    // The screen's grids outlive this behaviour while the screen is destroyed.
    QObject::disconnect(linhaResumo_);
}

db::Query& TOrdemProducaoTela::Linha()
{
    return t_.Login().Q_Linha;
}

double TOrdemProducaoTela::ProcessoAtual()
{
    return CampoNumero(t_.Login().Q_Processo, "ID_PROCESSO");
}

QString TOrdemProducaoTela::TipoLinha()
{
    return t_.Login().v_origem;
}

void TOrdemProducaoTela::AbreParametros(double codigoEmpresa)
{
    t_.AbreParametros(codigoEmpresa);
}

db::Query& TOrdemProducaoTela::Parametros()
{
    return t_.Q_Parametros;
}

db::Query& TOrdemProducaoTela::DetalhesProduto()
{
    return t_.Q_DetalhesProduto;
}

QString TOrdemProducaoTela::TextoProduto()
{
    return t_.Edit2->text();
}

void TOrdemProducaoTela::SetTextoProduto(const QString& texto)
{
    t_.Edit2->setText(texto);
}

bool TOrdemProducaoTela::ProcessoVisivel()
{
    // isVisibleTo asks whether the panel would show once the form does. Plain isVisible would
    // answer false whenever the form itself is hidden, even for a panel that is switched on.
    return t_.pnlProcesso->isVisibleTo(&t_);
}

bool TOrdemProducaoTela::ResumoLoteVisivel()
{
    return t_.pnlResumoLote->isVisibleTo(&t_);
}

bool TOrdemProducaoTela::ComboOrdemHabilitado()
{
    return t_.cmbPrioridadeOP->isEnabled();
}

void TOrdemProducaoTela::HabilitaComboOrdem(bool habilita)
{
    t_.cmbPrioridadeOP->setEnabled(habilita);
}

QVariant TOrdemProducaoTela::ChaveComboOrdem()
{
    return t_.cmbPrioridadeOP->KeyValue();
}

void TOrdemProducaoTela::SetChaveComboOrdem(const QVariant& chave)
{
    t_.cmbPrioridadeOP->SetKeyValue(chave);
}

QString TOrdemProducaoTela::TextoComboOrdem()
{
    return t_.cmbPrioridadeOP->Text();
}

void TOrdemProducaoTela::MostraMensagem(const QString& texto, int tamanhoFonte)
{
    t_.MostraMensagemFaixa(texto, tamanhoFonte);
}

void TOrdemProducaoTela::Habilita_Desabilita_Botoes(bool situacao)
{
    t_.Habilita_Desabilita_Botoes(situacao);
}

void TOrdemProducaoTela::DesabilitaReimpressao()
{
    t_.B_SegundaVia->setEnabled(false);
    t_.B_Estorno->setEnabled(false);
    t_.b_EstornaUltimaEtiqueta->setEnabled(false);
}

bool TOrdemProducaoTela::DataAbateVisivel()
{
    return t_.pnlDataAbate->isVisibleTo(&t_);
}

void TOrdemProducaoTela::MostraDataAbate(bool visivel)
{
    t_.pnlDataAbate->setVisible(visivel);
}

void TOrdemProducaoTela::SetDataAbateReprocesso(const QDateTime& data)
{
    t_.cxDataAbateRep->setDateTime(data);
}

void TOrdemProducaoTela::MostraEtiquetaPallet(bool visivel)
{
    t_.btnEtqPallet->setVisible(visivel);
}

void TOrdemProducaoTela::ResumoAberto()
{
    // Since the grid holds its own copy of the rows, reopening Q_Resumo changes nothing on the
    // screen until this load.
    t_.DBCtrlGrid1->Load(t_.Q_Resumo);
}

void TOrdemProducaoTela::ResumoLoteAberto()
{
    t_.DBCtrlGrid2->Load(t_.Q_ResumoLote);
}

bool TOrdemProducaoTela::PesagemAutomatica()
{
    return t_.CheckBox2->isChecked();
}

void TOrdemProducaoTela::Liga(bool ligado)
{
    t_.b_Liga->SetStateOn(ligado);
}

void TOrdemProducaoTela::ConfirmaPesagem()
{
    t_.Passos.BitBtn3Click();
}

void TOrdemProducaoTela::DesligaConfirmacao()
{
    t_.LedConfirma->SetStateOn(false);
}

void TOrdemProducaoTela::MostraDescricaoProduto(const QString& descricao, int tamanhoFonte)
{
    t_.Label5->setText(descricao);
    // A size of zero or less keeps the font the label already has, because QFont does not accept
    // such point sizes.
    if (tamanhoFonte > 0) {
        QFont f = t_.Label5->font();
        f.setPointSize(tamanhoFonte);
        t_.Label5->setFont(f);
    }
}

void TOrdemProducaoTela::LimpaPesagem()
{
    t_.Edit2->clear();
    t_.Label5->clear();
    t_.TavrelSpinEdit1->setValue(0);
    t_.lblPesoBruto->setText(QStringLiteral("0.000"));
    t_.lblTara->setText(QStringLiteral("0.000"));
    t_.lblPesoLiq->setText(QStringLiteral("0.000"));
    // Focus goes back to the product field for the next weighing, but only if the field can take
    // it at this moment.
    if (t_.Edit2->isEnabled() && t_.Edit2->isVisible())
        t_.Edit2->setFocus();
}

void TOrdemProducaoTela::HabilitaPallet(bool habilita)
{
    t_.Passos.habilitarPallet(habilita);
}

void TOrdemProducaoTela::ExibePainelLoteAbate()
{
    t_.Passos.ExibePainelLoteAbate();
}

void TOrdemProducaoTela::CarregaLotesAbateOrdem(double idTabelaPcp)
{
    t_.Passos.CarregaLotesAbateOrdem(idTabelaPcp);
}

void TOrdemProducaoTela::SaidaProduto()
{
    t_.Passos.Edit2Exit();
}

void TOrdemProducaoTela::EncerraMultiplasEtiquetas()
{
    t_.Passos.EncerraMultiplasEtiquetas();
}

void TOrdemProducaoTela::ReabreDetalhesProduto(double ordem, double item, const QString& produto)
{
    t_.ReabreDetalhesProduto(ordem, item, produto);
}
