/*
 * Ties the slaughter-lot table to the widgets of the production screen. Typing, Enter, Ctrl+Delete
 * and clicks in the panel change the rows in Lotes, which calls back into this class to redraw,
 * move the focus and set the piece count. Entering the panel locks the weight controls and stops
 * weighing; confirming the lots undoes both. The piece field has its own rules: a change stops
 * weighing, and leaving it refreshes the tare, checks the product's limits and may let weighing
 * resume.
 */
#include "labelprint/LotesAbateTela.h"

#include "devices/SerialPort.h"
#include "frame/Controles.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/Texto.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "frame/U_MensagemPadrao.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/ui/Switch.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

TLotesAbateTela::TLotesAbateTela(TF_ImpressaoEtiquetas& tela)
    : t_(tela)
{
    DBCtrlGrid3 = new ui::DataGrid(t_.pnlLoteAbate);
    DBCtrlGrid3->setObjectName(QStringLiteral("DBCtrlGrid3"));
    DBCtrlGrid3->SetRowSelect(true);
    DBCtrlGrid3->setMaximumHeight(4 * 24 + 26);
    if (auto* g = qobject_cast<QGridLayout*>(t_.pnlLoteAbate->layout()))
        g->addWidget(DBCtrlGrid3, 1, 1, 1, 2);
    // The clicked signal comes from the mouse, not from SetCurrentRow, so the redraw in GradeMudou
    // does not call MoveTo again.
    guardedConnect(DBCtrlGrid3, &QAbstractItemView::clicked, this,
                   [this](const QModelIndex& i) { Lotes.MoveTo(i.row()); });
    // textEdited fires for typing but not for setText. GradeMudou can therefore fill the fields
    // without its text coming back as an edit of the row.
    guardedConnect(t_.dbeNumeroLote, &QLineEdit::textEdited, this, [this](const QString& s) { Lotes.SetSequencia(s); });
    guardedConnect(t_.dbeQuantidadePecas, &QLineEdit::textEdited, this,
                   [this](const QString& s) { Lotes.SetQuantidade(s.isEmpty() ? QVariant() : QVariant(s)); });
    // The panel entered from outside it.
    guardedConnect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        // Moving between two fields of the panel has both widgets inside it and is ignored; only
        // focus arriving from elsewhere, or from no widget, counts as entering.
        if (agora && t_.pnlLoteAbate->isAncestorOf(agora) && !(antes && t_.pnlLoteAbate->isAncestorOf(antes)))
            GroupBox3Enter();
    });
    // valueChanged also fires when the program sets a new value, so a count coming from the lots
    // stops weighing just as a typed one does.
    guardedConnect(t_.TavrelSpinEdit1, &QSpinBox::valueChanged, this, [this] { TavrelSpinEdit1Change(); });
    SetExitHandler(t_.TavrelSpinEdit1, [this] { TavrelSpinEdit1Exit(); });
    t_.TavrelSpinEdit1->installEventFilter(this);
    for (QLineEdit* e : {t_.dbeNumeroLote, t_.dbeQuantidadePecas}) {
        e->installEventFilter(this);
        // The fields stay closed to typing until CamposEditaveis opens them, when an order's lots
        // are loaded.
        e->setReadOnly(true);
    }
}

bool TLotesAbateTela::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == t_.TavrelSpinEdit1) {
        if (evento->type() == QEvent::FocusIn)
            Guard([this] { TavrelSpinEdit1Enter(); });
        return QObject::eventFilter(objeto, evento);
    }
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    if (!campo)
        return QObject::eventFilter(objeto, evento);
    if (evento->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(evento);
    bool consumida = false;
    Guard([&] {
        if (k->key() == Qt::Key_F2) {
            t_.Passos.btnProdutoClick();
            consumida = true;
        } else if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Set ahead of the calls below, so an abort in Insere does not leave the key
            // unconsumed.
            consumida = true;
            if (campo == t_.dbeNumeroLote) {
                FocaPecas();
            } else {
                // The focus returns to the lot field even if the row is incomplete. Only with both
                // values present does Insere run, which posts this row and opens the next one.
                FocaLote();
                const TLinhaLoteAbate& c = Lotes.Corrente();
                if (!c.sequencia.isEmpty() && !c.quantidade_peca.toString().isEmpty())
                    Lotes.Insere();
            }
        } else if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            consumida = true;
            if (!Lotes.Vazio())
                Lotes.Exclui();
        }
    });
    return consumida;
}

// The lots are loaded first, as that can change the piece count. The weights then stay locked
// until b_confirmaLoteClick succeeds or the panel is hidden.
void TLotesAbateTela::GroupBox3Enter()
{
    Lotes.CarregaUltimoLoteInformado();
    TravaPesos();
    t_.pesagemAtiva = false;
    t_.b_confirmaLote->setEnabled(true);
    t_.BitBtn3->setEnabled(false);
}

void TLotesAbateTela::b_confirmaLoteClick()
{
    if (!Lotes.b_confirmaLoteClick())
        return;
    DestravaPesos();
    // Must come after the rows are settled: summing them can change TavrelSpinEdit1, whose change
    // handler switches weighing off.
    t_.pesagemAtiva = true;
    if (t_.BitBtn3->isEnabled() && t_.BitBtn3->isVisible())
        t_.BitBtn3->setFocus();
    // Disabled last, once the focus has moved on; Qt would otherwise pick the next widget itself
    // when the focused button is disabled.
    t_.b_confirmaLote->setEnabled(false);
}

void TLotesAbateTela::TravaPesos()
{
    // Entered again before "Confirma (F5)": the states kept are those from before the lock.
    if (!pesosTravados_.empty())
        return;
    for (QWidget* w : t_.PnlPesos->findChildren<QWidget*>()) {
        auto* edit = qobject_cast<QLineEdit*>(w);
        // WA_ForceDisabled marks a widget disabled in its own right, whereas isEnabled is also
        // false under a disabled parent. A child of a disabled group is thus kept as enabled and
        // comes back together with its group.
        pesosTravados_.push_back({w, !w->testAttribute(Qt::WA_ForceDisabled), edit && edit->isReadOnly()});
    }
    HabilitaControles(t_.PnlPesos, false);
}

// Puts back the states TravaPesos recorded, not a blanket enable, so a control disabled before the
// lock stays disabled. Without a lock the list is empty and nothing happens.
void TLotesAbateTela::DestravaPesos()
{
    for (const TEstadoControle& c : pesosTravados_) {
        if (!c.controle)
            continue;
        c.controle->setEnabled(c.habilitado);
        if (auto* edit = qobject_cast<QLineEdit*>(c.controle.data()))
            edit->setReadOnly(c.somenteLeitura);
    }
    // An empty list is also what tells TravaPesos that it may record the states again.
    pesosTravados_.clear();
}

void TLotesAbateTela::NavegaLotesAbate(bool abaixo)
{
    if (Lotes.estado() == TLotesAbate::TEstado::Editando || Lotes.estado() == TLotesAbate::TEstado::Inserindo) {
        // A row without pieces is dropped instead of posted; otherwise Post may refuse it and
        // abort, and the current row does not move.
        if (t_.dbeQuantidadePecas->text().isEmpty())
            Lotes.Cancela();
        else
            Lotes.Post();
    }
    // Read after the post, which can move it. Inserting after three rows gives index 3 of 4, so
    // going down opens a fifth. An empty grid has -1 and opens its first row the same way.
    const int atual = Lotes.atual();
    if (!abaixo) {
        if (atual > 0)
            Lotes.MoveTo(atual - 1);
    } else if (atual + 1 < int(Lotes.linhas().size())) {
        Lotes.MoveTo(atual + 1);
    } else {
        Lotes.Insere();
    }
}

void TLotesAbateTela::PreparaLoteAbate()
{
    // Abre clears the table, so it is called only when no stored row would be lost.
    if (Lotes.Vazio())
        Lotes.Abre();
    FocaLote();
}

QString TLotesAbateTela::TextoSemProduto()
{
    return S("Operação não permitida!\rInforme o produto que será produzido.");
}

QString TLotesAbateTela::TextoForaDoIntervalo(const QString& minimo, const QString& maximo)
{
    return S("A quantidade de peças informada está fora do intervalo configurado em Programação de Produção - Detalhes "
             "Programação de Produção - Aba - Produtos a Produzir (")
        + minimo + S(" a ") + maximo + S(") !");
}

void TLotesAbateTela::TavrelSpinEdit1Enter()
{
    if (!t_.Edit2->text().isEmpty())
        return;
    Mensagem(TextoSemProduto());
    if (t_.Edit2->isEnabled() && t_.Edit2->isVisible())
        t_.Edit2->setFocus();
}

void TLotesAbateTela::TavrelSpinEdit1Change()
{
    // No weight is taken while the pieces change.
    t_.pesagemAtiva = false;
    // Drops readings that were received for the former count.
    if (t_.ComPortBalanca->connected())
        t_.ComPortBalanca->clearBuffers();
    // The details come back for the product they were last opened for; never opened, there is
    // no product to read them for.
    db::Query& d = t_.Q_DetalhesProduto;
    // all_of is true for an empty list, so a query without parameters counts as opened before; the
    // sql test below rules out one that has no text yet.
    const bool abertaAntes
        = std::all_of(d.params().begin(), d.params().end(), [](const db::Param& p) { return p.isBound(); });
    if (!d.active() && !d.sql().isEmpty() && abertaAntes)
        d.open();
}

void TLotesAbateTela::TavrelSpinEdit1Exit()
{
    if (t_.Edit2->text().isEmpty())
        return;
    db::Query& d = t_.Q_DetalhesProduto;
    const int minimo = int(CampoNumero(d, "QTD_MINIMA_PECAS"));
    const int maximo = int(CampoNumero(d, "QTD_MAXIMA_PECAS"));
    AtualizaTara();
    // A cleared field counts as 0; the spin box's value can still be the number it held before.
    const int v = t_.TavrelSpinEdit1->text().trimmed().isEmpty() ? 0 : t_.TavrelSpinEdit1->value();
    const bool semArquivoBalanca = t_.Login().arquivo_balanca.isEmpty();
    // Both limits are inclusive and 0 passes whatever they are: with 5 to 10, the counts 5, 10 and
    // 0 are accepted and 12 is not.
    if ((v >= minimo && v <= maximo) || v == 0) {
        // Under a standard weight the weights shown follow the tare of the new count.
        if (t_.CheckBox5->isChecked()) {
            const bool porcionado = t_.leituraEtiquetaPorcionado;
            const double bruto = porcionado ? t_.etiquetaPorcionado.pesoBruto : t_.ndtPesoPadrao->Value();
            // A portioned label brings its own net weight. Otherwise the tare comes off the
            // standard weight: 10.000 less 0.350 shows 9.650.
            const double liquido = porcionado ? t_.etiquetaPorcionado.pesoLiquido : bruto - t_.p_tara;
            t_.lblPesoBruto->setText(QString::number(bruto, 'f', 3));
            t_.lblPesoLiq->setText(QString::number(liquido, 'f', 3));
        }
        if (t_.CheckBox2->isChecked() && !t_.parametrizado)
            t_.b_Liga->SetStateOn(true);
        // Undoes the stop made by TavrelSpinEdit1Change, but only for a login without a scale
        // file.
        if (semArquivoBalanca)
            t_.pesagemAtiva = true;
        return;
    }
    if (t_.valida_qtde_peca == 1) {
        TF_ImpressaoEtiquetasMensagem* f = CriaImpressaoEtiquetasMensagem(&t_);
        f->montagem_pallet = false;
        f->Prepara(TextoForaDoIntervalo(QString::number(minimo), QString::number(maximo)), true, false);
        QFont fonte = f->Label1->font();
        fonte.setPointSize(13);
        f->Label1->setFont(fonte);
        f->ShowModal();
        // For a product with lots the count is zeroed and the focus may leave, instead of being
        // held by the abort below. Weighing stays off, since this return skips the line that
        // resumes it.
        if (CampoNumero(d, "LOTE_ABATE_ETIQUETA") != 0) {
            t_.TavrelSpinEdit1->setValue(0);
            return;
        }
        // The field keeps the focus until the count lies within the item's limits.
        Abort();
    }
    if (semArquivoBalanca)
        t_.pesagemAtiva = true;
}

db::Query& TLotesAbateTela::DetalhesProduto()
{
    return t_.Q_DetalhesProduto;
}

db::Query& TLotesAbateTela::Linha()
{
    return t_.Login().Q_Linha;
}

double TLotesAbateTela::OrdemAtual()
{
    return CampoNumero(t_.Q_OrdemProducao, "ID_TABELA_PCP");
}

int TLotesAbateTela::Pecas()
{
    return t_.TavrelSpinEdit1->value();
}

void TLotesAbateTela::SetPecas(int pecas)
{
    // setValue limits the number to the spin box's range and signals only a real change, so
    // setting the same count again does not stop weighing.
    t_.TavrelSpinEdit1->setValue(pecas);
}

void TLotesAbateTela::AtualizaTara()
{
    t_.Passos.Atualiza_Tara();
}

void TLotesAbateTela::Mensagem(const QString& texto)
{
    ExibirMensagemPadrao(texto, 15, false);
}

void TLotesAbateTela::FocaLote()
{
    if (t_.dbeNumeroLote->isVisible() && t_.dbeNumeroLote->isEnabled()) {
        t_.dbeNumeroLote->setFocus();
        // With the text selected, the next character typed replaces the old sequence.
        t_.dbeNumeroLote->selectAll();
    }
}

void TLotesAbateTela::FocaPecas()
{
    if (t_.dbeQuantidadePecas->isVisible() && t_.dbeQuantidadePecas->isEnabled())
        t_.dbeQuantidadePecas->setFocus();
}

void TLotesAbateTela::MostraPaineis(bool visiveis)
{
    // A product without lots leaves no lots to enter: the weights are not kept locked for them.
    if (!visiveis)
        DestravaPesos();
    t_.pnlLoteAbate->setVisible(visiveis);
    t_.pnlResumoLote->setVisible(visiveis);
    t_.AjustaAlturaAoConteudo();
}

void TLotesAbateTela::PecasSomenteLeitura(bool somenteLeitura)
{
    // The pieces of a taken pre-label stay as it gave them.
    t_.TavrelSpinEdit1->setReadOnly(somenteLeitura || t_.PreEtiquetaTomada());
    CorCampo(t_.TavrelSpinEdit1, somenteLeitura, true);
}

bool TLotesAbateTela::PainelVisivel()
{
    // isVisibleTo tells whether the panel would show within the screen, so the answer holds even
    // while the screen itself is not shown.
    return t_.pnlLoteAbate->isVisibleTo(&t_);
}

void TLotesAbateTela::CamposEditaveis()
{
    t_.dbeNumeroLote->setReadOnly(false);
    t_.dbeQuantidadePecas->setReadOnly(false);
}

void TLotesAbateTela::AbreResumoLote()
{
    t_.Passos.BuscaResumoProducao(GetUsuarioBanco(), OrdemAtual());
}

void TLotesAbateTela::GradeMudou()
{
    // The grid lists stored rows only; a row in edit appears in the entry fields through Corrente
    // and joins the grid after Post.
    std::vector<std::vector<QVariant>> linhas;
    for (const TLinhaLoteAbate& l : Lotes.linhas())
        linhas.push_back({l.sequencia, l.quantidade_peca, l.id_lote_abate, l.numero_lote});
    DBCtrlGrid3->Model()->setResult({{QStringLiteral("SEQUENCIA"), plantdb::ColumnType::Text},
                                     {QStringLiteral("QUANTIDADE_PECA"), plantdb::ColumnType::Float},
                                     {QStringLiteral("ID_LOTE_ABATE"), plantdb::ColumnType::Float},
                                     {QStringLiteral("NUMERO_LOTE"), plantdb::ColumnType::Text}},
                                    std::move(linhas));
    DBCtrlGrid3->Model()->setColumns({QStringLiteral("SEQUENCIA"), QStringLiteral("QUANTIDADE_PECA")},
                                     {QStringLiteral("Número Lote"), QStringLiteral("Qtd de peças")});
    if (Lotes.atual() >= 0)
        DBCtrlGrid3->SetCurrentRow(Lotes.atual());
    const TLinhaLoteAbate& c = Lotes.Corrente();
    // setText moves the cursor to the end, so a focused field that already holds the right text is
    // left alone. Otherwise correcting a character in the middle would make the cursor jump.
    if (!t_.dbeNumeroLote->hasFocus() || t_.dbeNumeroLote->text() != c.sequencia)
        t_.dbeNumeroLote->setText(c.sequencia);
    const QString pecas = c.quantidade_peca.toString();
    if (!t_.dbeQuantidadePecas->hasFocus() || t_.dbeQuantidadePecas->text() != pecas)
        t_.dbeQuantidadePecas->setText(pecas);
}
