/*
 * Keeps an in-memory table of the slaughter lots in a box and derives the box's piece count from
 * its rows. A typed row lives in edicao_ until Post checks it against the production order's lots
 * and copies it into linhas_; estado_ decides which of the two Corrente shows. The table must be
 * opened before it takes rows, and moving or inserting posts a pending row first, so a refused row
 * stops the move. For a label, LotesVaziosParaEtiqueta has to run before LotesEtiqueta.
 */
#include "labelprint/LotesAbate.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "labelprint/CamposConsulta.h"

#include <QDebug>

#include <algorithm>

namespace {

// Corrente returns a reference, so it needs a lasting blank row to point at when no row is
// current.
const TLinhaLoteAbate kNenhuma;

} // namespace

QString TLotesAbate::TextoLoteForaDaOP(const QString& sequencia)
{
    return S("Lote de Abate ") + sequencia + S(" não informado na Matéria-Prima da OP!");
}
QString TLotesAbate::TextoSemPecas()
{
    return S("É necessário Informar a Quantidade de Peças!");
}
QString TLotesAbate::TextoGradeVazia()
{
    return S("É necessário Informar Lote Abate e a Quantidade de Peças!");
}

TLotesAbate::TLotesAbate(TTelaLotesAbate& tela)
    : tela_(tela)
{
    // The group by gives one row per lot even if the order names it twice. The decode makes a
    // bound 0 match each lot's own sequence, so 0 lists the order's lots and another number
    // narrows the list to that lot.
    Q_LoteAbateOrdemProducao.setSql(QStringList{
        QStringLiteral("select /*PRG# 4902*/ lo.numero_lote, opl.id_lote_abate"),
        QStringLiteral("  from zefra_pcp.ordem_producao op,"),
        QStringLiteral("       zefra_pec.lote_abate lo,"),
        QStringLiteral("       zefra_pcp.ordem_producao_lote opl"),
        QStringLiteral(" where opl.id_ordem_producao = op.id_ordem_producao"),
        QStringLiteral("   and lo.id_lote_abate = opl.id_lote_abate"),
        QStringLiteral("   and op.id_tabela_pcp = :id_tabela_pcp"),
        QStringLiteral("   and lo.sequencia = decode(:sequencia, 0, lo.sequencia, :sequencia)"),
        QStringLiteral(" group by lo.numero_lote, opl.id_lote_abate"),
        QStringLiteral(" order by lo.numero_lote desc"),
    });
    Q_LoteAbateOrdemProducao.paramByName(QStringLiteral("id_tabela_pcp")).setDataType(db::ParamType::Float);
    Q_LoteAbateOrdemProducao.paramByName(QStringLiteral("sequencia")).setDataType(db::ParamType::Float);

    // The subselect picks the highest id_lote_entrada of this product in this order; the outer
    // select returns that entry's lots and pieces. Without an earlier entry max is null and no row
    // comes back.
    Q_UltimoLoteInformado.setSql(QStringList{
        QStringLiteral("select /*PRG# 4902*/ l.numero_lote, l.id_lote_abate, l.sequencia, ll.quantidade_peca"),
        QStringLiteral("  from zefra_pcp.lote_entrada_lote_abate ll,"),
        QStringLiteral("       zefra_pec.lote_abate l"),
        QStringLiteral(" where l.id_lote_abate = ll.id_lote_abate"),
        QStringLiteral("   and ll.id_lote_entrada = (select max(le.id_lote_entrada)"),
        QStringLiteral("                               from zefra_pcp.lote_entrada le,"),
        QStringLiteral("                                    zefra_ven.produto pr"),
        QStringLiteral("                              where le.sequencial_produto = pr.sequencial_produto"),
        QStringLiteral("                                and pr.codigo_produto = :codigo_produto"),
        QStringLiteral("                                and le.id_tabela_pcp = :id_tabela_pcp)"),
    });
    Q_UltimoLoteInformado.paramByName(QStringLiteral("codigo_produto")).setDataType(db::ParamType::Float);
    Q_UltimoLoteInformado.paramByName(QStringLiteral("id_tabela_pcp")).setDataType(db::ParamType::Float);
}

// ----- the in-memory grid -----

const TLinhaLoteAbate& TLotesAbate::Corrente() const
{
    if (estado_ == TEstado::Editando || estado_ == TEstado::Inserindo)
        return edicao_;
    return atual_ >= 0 && atual_ < int(linhas_.size()) ? linhas_[size_t(atual_)] : kNenhuma;
}

void TLotesAbate::Abre()
{
    linhas_.clear();
    atual_ = -1;
    estado_ = TEstado::Navegando;
    tela_.GradeMudou();
}

void TLotesAbate::Fecha()
{
    linhas_.clear();
    atual_ = -1;
    estado_ = TEstado::Fechado;
    // A closed grid names no pieces.
    tela_.SetPecas(0);
    tela_.GradeMudou();
}

// Posts a pending row first, so a refusal keeps the operator on it. The range checked beforehand
// stays good, since Post only appends to linhas_ or overwrites a row.
void TLotesAbate::MoveTo(int linha)
{
    if (estado_ == TEstado::Fechado || linha < 0 || linha >= int(linhas_.size()))
        return;
    if (estado_ != TEstado::Navegando)
        Post();
    atual_ = linha;
    // Post subtracts this stored count from the box total when the row is edited, so it has to
    // follow the current row.
    qtdePecaLoteOld = linhas_[size_t(atual_)].quantidade_peca.toInt();
    tela_.GradeMudou();
}

void TLotesAbate::Insere()
{
    if (estado_ == TEstado::Fechado)
        return;
    if (estado_ != TEstado::Navegando)
        Post();
    // The new row exists only in edicao_ for now; atual_ still points at the former row, which
    // Cancela falls back on.
    estado_ = TEstado::Inserindo;
    edicao_ = TLinhaLoteAbate();
    tela_.GradeMudou();
    tela_.FocaLote();
}

void TLotesAbate::Edita()
{
    if (estado_ != TEstado::Navegando)
        return;
    if (atual_ < 0) {
        Insere();
        return;
    }
    estado_ = TEstado::Editando;
    edicao_ = linhas_[size_t(atual_)];
}

void TLotesAbate::SetSequencia(const QString& sequencia)
{
    // Taken before Edita changes the state. Starting a row redraws the entry fields from a blank
    // one, which wipes what was just typed.
    const bool novaLinha = estado_ == TEstado::Navegando && atual_ < 0;
    Edita();
    edicao_.sequencia = sequencia;
    // The key that started the row is its first character: the screen shows it again.
    if (novaLinha)
        tela_.GradeMudou();
}

void TLotesAbate::SetQuantidade(const QVariant& pecas)
{
    const bool novaLinha = estado_ == TEstado::Navegando && atual_ < 0;
    Edita();
    edicao_.quantidade_peca = pecas;
    if (novaLinha)
        tela_.GradeMudou();
}

void TLotesAbate::Post()
{
    if (estado_ != TEstado::Editando && estado_ != TEstado::Inserindo)
        return;
    // Before the post: the row's lot, then the box's pieces with this row's new count.
    if (Texto(edicao_.sequencia) && Texto(edicao_.quantidade_peca))
        ValidaLoteOP();
    const int nova = edicao_.quantidade_peca.toInt();
    // An edited row is already in the total, so its old pieces come off first: total 30, old 10,
    // new 12 gives 32. An inserted row is just added. The max keeps the remainder from going below
    // zero.
    const int pecas
        = estado_ == TEstado::Editando ? std::max(0, tela_.Pecas() - qtdePecaLoteOld) + nova : tela_.Pecas() + nova;
    tela_.SetPecas(pecas);
    qtdePecaLoteOld = nova;
    // The tare is asked for while the row is still outside linhas_, which is why the count above
    // is worked out instead of summed.
    tela_.AtualizaTara();

    if (estado_ == TEstado::Inserindo) {
        linhas_.push_back(edicao_);
        atual_ = int(linhas_.size()) - 1;
    } else {
        linhas_[size_t(atual_)] = edicao_;
    }
    estado_ = TEstado::Navegando;
    // After the post: the true sum, and the row found again by its sequence.
    const QString sequencia = edicao_.sequencia;
    // Replaces the running figure with the sum of the stored rows, so a count changed outside the
    // grid does not carry on.
    SomaPecasLotes();
    if (!sequencia.isEmpty()) {
        const auto achada = std::find_if(linhas_.begin(), linhas_.end(),
                                         [&](const TLinhaLoteAbate& l) { return l.sequencia == sequencia; });
        if (achada != linhas_.end())
            atual_ = int(achada - linhas_.begin());
    }
    tela_.GradeMudou();
}

void TLotesAbate::Cancela()
{
    if (estado_ == TEstado::Editando || estado_ == TEstado::Inserindo)
        estado_ = TEstado::Navegando;
    tela_.GradeMudou();
}

void TLotesAbate::Exclui()
{
    // A row being inserted is not in linhas_ yet; erasing at atual_ would remove the row that was
    // current before it.
    if (estado_ == TEstado::Inserindo) {
        Cancela();
        return;
    }
    if (estado_ == TEstado::Fechado || atual_ < 0)
        return;
    estado_ = TEstado::Navegando;
    linhas_.erase(linhas_.begin() + atual_);
    // Deleting index 2 of three rows moves to index 1; deleting the only row gives -1, which means
    // no current row.
    atual_ = std::min(atual_, int(linhas_.size()) - 1);
    SomaPecasLotes();
    if (atual_ >= 0)
        qtdePecaLoteOld = linhas_[size_t(atual_)].quantidade_peca.toInt();
    tela_.GradeMudou();
}

// ----- the road -----

void TLotesAbate::ExibePainelLoteAbate()
{
    // The product must ask for lots, and if the line sets its destination flag the destination
    // must ask for them too. With the panel shown the piece field is locked, because the lots
    // supply the count; otherwise the line's and the product's flags decide whether it can be
    // typed in.
    db::Query& d = tela_.DetalhesProduto();
    bool quer = d.active() && !d.isEmpty() && CampoNumero(d, "LOTE_ABATE_ETIQUETA") == 1;
    if (quer && CampoNumero(tela_.Linha(), "LOTE_ABATE_ETIQUETA_OP_DESTINO") == 1)
        quer = DestinoExigeLoteAbate(CampoNumero(d, "ID_ORDEM_VENDA"));
    tela_.MostraPaineis(quer);
    if (quer) {
        tela_.PecasSomenteLeitura(true);
        tela_.AbreResumoLote();
    } else {
        tela_.PecasSomenteLeitura(CampoNumero(tela_.Linha(), "INFORMAR_QTDE_PECAS") != 1
                                  || CampoNumero(d, "EXIGE_ETIQUETA_INTERNA") == 1);
    }
}

bool TLotesAbate::DestinoExigeLoteAbate(double idOrdemVenda)
{
    db::Query q(QStringLiteral("data_base"));
    q.setSql(QStringList{QStringLiteral(" select d.lote_abate_testeira "),
                         QStringLiteral("   from zefra_ven.ordem_venda o  "),
                         QStringLiteral("       ,zefra_pec.destino_abate d  "),
                         QStringLiteral("  where o.id_destino_abate = d.id_destino_abate  "),
                         QStringLiteral("    and o.id_ordem_venda = :id_ordem_venda  ")});
    q.paramByName(QStringLiteral("id_ordem_venda")).setDataType(db::ParamType::Float);
    q.paramByName(QStringLiteral("id_ordem_venda")).setAsFloat(idOrdemVenda);
    q.open();
    if (q.isEmpty()) {
        // Without a sales order the home market's destination decides.
        q.close();
        q.setSql(QStringList{QStringLiteral(" select d.lote_abate_testeira "),
                             QStringLiteral("   from zefra_pec.destino_abate d  "),
                             QStringLiteral("  where d.mercado_interno = 1  "),
                             QStringLiteral("    and d.tipo_destino = 'D' ")});
        q.open();
    }
    return CampoNumero(q, "LOTE_ABATE_TESTEIRA") == 1;
}

// A sequence of 0 lists the order's lots. Typed text is trimmed, so a 12 with spaces around it
// still finds lot 12; empty or non-numeric text binds -1, because 0 would match them all.
void TLotesAbate::AbreLotesOrdem(double idTabelaPcp, const QString& sequencia)
{
    Q_LoteAbateOrdemProducao.close();
    Q_LoteAbateOrdemProducao.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(idTabelaPcp);
    // The sequence is typed: what is no number names no lot.
    bool numero = false;
    const double s = sequencia.trimmed().toDouble(&numero);
    Q_LoteAbateOrdemProducao.paramByName(QStringLiteral("sequencia")).setAsFloat(numero ? s : -1);
    Q_LoteAbateOrdemProducao.open();
}

void TLotesAbate::CarregaLotesAbateOrdem(double idTabelaPcp)
{
    if (!tela_.PainelVisivel())
        return;
    tela_.CamposEditaveis();
    if (idTabelaPcp != 0) {
        AbreLotesOrdem(idTabelaPcp, QStringLiteral("0"));
        Q_LoteAbateOrdemProducao.first();
    }
    // Fecha drops the rows and zeroes the piece count; Abre then leaves the empty grid ready for
    // input.
    Fecha();
    Abre();
}

void TLotesAbate::CarregaUltimoLoteInformado()
{
    // A help for the operator: whatever fails leaves the grid as it is.
    try {
        // Removes a current row without a sequence, such as the blank one b_confirmaLoteClick
        // stores. Corrente is also blank when there is no row at all, hence the test on atual_ and
        // the insert state.
        if (estado_ != TEstado::Fechado && Corrente().sequencia.isEmpty()
            && (atual_ >= 0 || estado_ == TEstado::Inserindo))
            Exclui();
        // Only an empty grid is filled, so coming back to the panel does not add the lots twice.
        if (estado_ == TEstado::Fechado || !linhas_.empty())
            return;
        Q_UltimoLoteInformado.close();
        Q_UltimoLoteInformado.paramByName(QStringLiteral("codigo_produto"))
            .setAsFloat(CampoNumero(tela_.DetalhesProduto(), "CODIGO_PRODUTO"));
        Q_UltimoLoteInformado.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(tela_.OrdemAtual());
        Q_UltimoLoteInformado.open();
        for (Q_UltimoLoteInformado.first(); !Q_UltimoLoteInformado.eof(); Q_UltimoLoteInformado.next()) {
            // Uses the same calls as typing, so Post checks the lots against the present order.
            // Rows posted before a failure stay.
            Insere();
            SetSequencia(Q_UltimoLoteInformado.fieldByName(QStringLiteral("SEQUENCIA")).asString());
            SetQuantidade(Q_UltimoLoteInformado.fieldByName(QStringLiteral("QUANTIDADE_PECA")).value());
            Post();
        }
    } catch (...) {
        qDebug().noquote() << "the last box's slaughter lots were not taken:"
                           << ExceptionText(std::current_exception());
    }
}

void TLotesAbate::SomaPecasLotes()
{
    int soma = 0;
    for (const TLinhaLoteAbate& l : linhas_)
        soma += l.quantidade_peca.toInt();
    tela_.SetPecas(soma);
}

// Looks the typed sequence up among the current order's lots. A refusal aborts before Post stores
// anything, so the row stays in edit with the focus sent to the field to correct.
void TLotesAbate::ValidaLoteOP()
{
    Edita();
    const QString pecas = edicao_.quantidade_peca.toString().trimmed();
    // Without pieces the lot is not looked up; such a row can be stored without an id, and
    // LotesVaziosParaEtiqueta drops it later.
    if (pecas.isEmpty() || pecas == QLatin1String("0"))
        return;
    AbreLotesOrdem(tela_.OrdemAtual(), edicao_.sequencia);
    if (Q_LoteAbateOrdemProducao.isEmpty()) {
        tela_.Mensagem(TextoLoteForaDaOP(edicao_.sequencia));
        tela_.FocaLote();
        Abort();
    }
    if (!(edicao_.quantidade_peca.toDouble() > 0)) {
        tela_.Mensagem(TextoSemPecas());
        tela_.FocaPecas();
        Abort();
    }
    // If several lots match, the highest numero_lote wins, as the query sorts it descending.
    edicao_.id_lote_abate = Q_LoteAbateOrdemProducao.fieldByName(QStringLiteral("ID_LOTE_ABATE")).value();
}

bool TLotesAbate::b_confirmaLoteClick()
{
    if (linhas_.empty() && estado_ != TEstado::Inserindo && estado_ != TEstado::Editando) {
        tela_.Mensagem(TextoGradeVazia());
        return false;
    }
    // Insere posts a pending row and opens a blank one, which the Post below stores at once. Rows
    // of 10 and 12 pieces become 10, 12 and a blank, still summing to 22.
    Insere();
    if (estado_ == TEstado::Editando || estado_ == TEstado::Inserindo)
        Post();
    SomaPecasLotes();
    return true;
}

bool TLotesAbate::LotesVaziosParaEtiqueta()
{
    // A row still in edit is posted (or refused) first.
    if (estado_ == TEstado::Editando || estado_ == TEstado::Inserindo)
        Post();
    if (!linhas_.empty())
        MoveTo(0);
    // Zeroed before the early return, so an empty grid leaves no count from an earlier box.
    tela_.SetPecas(0);
    if (linhas_.empty())
        return true;
    linhas_.erase(std::remove_if(linhas_.begin(), linhas_.end(),
                                 [](const TLinhaLoteAbate& l) { return l.quantidade_peca.toInt() == 0; }),
                  linhas_.end());
    // Erasing shifts the rows, so the index and the count that Post subtracts are both taken
    // afresh from the first row.
    atual_ = linhas_.empty() ? -1 : 0;
    qtdePecaLoteOld = linhas_.empty() ? 0 : linhas_.front().quantidade_peca.toInt();
    // The count the label carries is the pieces the lots name.
    SomaPecasLotes();
    tela_.GradeMudou();
    return false;
}

// Copies stored rows only. A row still in edit would be left out, which is why
// LotesVaziosParaEtiqueta posts it beforehand.
QList<TLoteAbate> TLotesAbate::LotesEtiqueta() const
{
    QList<TLoteAbate> lotes;
    for (const TLinhaLoteAbate& l : linhas_)
        lotes.append(TLoteAbate{l.id_lote_abate, l.quantidade_peca});
    return lotes;
}
