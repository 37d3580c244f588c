/*
 * Keeps a small window of read-only labels in step with the database by polling. While the window
 * is open, each timer tick asks the `detalhes` callback for the current order and product, runs
 * the balance query again with them and rewrites the labels from its row. FormShow and FormClose
 * only switch the timer, so they decide whether the database is queried. The constructor leaves
 * the window hidden, and B_SaldoProducaoClick is the function that brings it up.
 */
#include "labelprint/U_ImpressaoEtiquetaSaldoProducao.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "platform/ui/QueryTableModel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Thousands are grouped, at least one digit stands before the decimal separator and three follow
// it. With a comma for decimals and a dot for thousands, 1234.5 reads 1.234,500.
const QString kFormatoQuantidade = QStringLiteral("###,###,###,##0.000");

QLabel* Texto(QWidget* pai, const char* nome)
{
    // The label belongs to `pai` through Qt's parent ownership, so nobody has to delete it.
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

} // namespace

TF_ImpressaoEtiquetaSaldoProducao::TF_ImpressaoEtiquetaSaldoProducao(QWidget* owner,
                                                                     std::function<db::Query*()> detalhes)
    : TF_Pesquisa5(owner)
    , detalhes_(std::move(detalhes))
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaSaldoProducao"));
    setWindowTitle(S("Saldo Produção"));
    // The system menu in the title bar, and with it the close button: a window that stays on top
    // must be one the operator can put away.
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* g = new QGridLayout(this);
    auto linha = [&](int r, const QString& rotulo, QLabel* valor) {
        g->addWidget(new QLabel(rotulo, this), r, 0);
        g->addWidget(valor, r, 1);
    };
    txtOrdem = Texto(this, "txtOrdem");
    txtContrato = Texto(this, "txtContrato");
    txtCliente = Texto(this, "txtCliente");
    txtEstimada = Texto(this, "txtEstimada");
    linha(0, S("Ordem de Produção"), txtOrdem);
    linha(1, S("Contrato"), txtContrato);
    linha(2, S("Cliente"), txtCliente);
    linha(3, S("Quantidade Estimada"), txtEstimada);
    // Unlike `linha`, this helper creates the value label itself, because the label must be a
    // child of the group box. It therefore takes the member pointer by reference and fills it in.
    auto grupo = [&](int r, const QString& titulo, QLabel*& valor, const char* nome) {
        auto* box = new QGroupBox(titulo, this);
        auto* v = new QVBoxLayout(box);
        valor = Texto(box, nome);
        QFont f = valor->font();
        f.setPointSize(20);
        f.setBold(true);
        valor->setFont(f);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->addWidget(valor);
        g->addWidget(box, r, 0, 1, 2);
    };
    grupo(4, S("Produzida"), txtProduzida, "txtProduzida");
    grupo(5, S("Falta Produzir"), txtFalta, "txtFalta");

    TimerSaldo = new QTimer(this);
    TimerSaldo->setObjectName(QStringLiteral("TimerSaldo"));
    TimerSaldo->setInterval(2000);
    guardedConnect(TimerSaldo, &QTimer::timeout, this, [this] { TimerSaldoTimer(); });

    // The inner select gives one row for each item of the order with this product, and the outer
    // one adds them up. Items of type 'U' count their production lots, while items of type 'P' add
    // the lots' weight; the unit test inside each subselect makes the other one 0, so both can
    // simply be added. An item of type 'U' with 100 planned and 40 lots gives 40 produced and 60
    // to go; with 120 lots the last figure is -20. The (+) joins keep an order without contract or
    // client, whose texts then read just " - ".
    Q_SaldoProducao.setSql(QStringLiteral(
        "select /*+ rule*/ V.id_tabela_pcp,\n"
        "       v.contrato,\n"
        "       v.cliente,\n"
        "       sum(v.quantidade_produzir) quantidade_produzir,\n"
        "       sum(NVL(v.quantidade_produzida_u,0)) + sum(NVL(v.quantidade_produzida_p,0)) QUANTIDADE_PRODUZIDA,\n"
        "       sum(v.quantidade_produzir) - (sum(NVL(v.quantidade_produzida_u,0)) + sum(NVL(v.quantidade_produzida_p,0))) FALTA_PRODUZIR\n"
        "  from (select i.id_tabela_pcp,\n"
        "               c.id_contrato||' - '||c.descricao contrato,\n"
        "               cl.codigo_cliente||' - '||cl.razao_social cliente,\n"
        "               i.quantidade_produzir,\n"
        "               DECODE(i.tipo_unidade_medida,'U','CX','P','KG') unidade_medida,\n"
        "               (select count(le.id_lote_entrada) from zefra_pcp.lote_entrada le\n"
        "                 where le.producao = 1 and le.sequencial_produto = i.sequencial_produto\n"
        "                   and le.id_tabela_pcp = i.id_tabela_pcp and le.id_item_tabela_pcp = i.id_item_tabela_pcp\n"
        "                   and i.tipo_unidade_medida = 'U') quantidade_produzida_u,\n"
        "               (select nvl(sum(le.peso),0) from zefra_pcp.lote_entrada le\n"
        "                 where le.producao = 1 and le.sequencial_produto = i.sequencial_produto\n"
        "                   and le.id_tabela_pcp = i.id_tabela_pcp and le.id_item_tabela_pcp = i.id_item_tabela_pcp\n"
        "                   and i.tipo_unidade_medida = 'P') quantidade_produzida_p\n"
        "          from zefra_pcp.item_tabela_pcp i,\n"
        "               zefra_pcp.tabela_pcp t,\n"
        "               zefra_pcp.contrato c,\n"
        "               zefra_fin.cliente cl\n"
        "         where t.id_tabela_pcp = :id_tabela_pcp\n"
        "           and i.sequencial_produto = :sequencial_produto\n"
        "           and i.id_tabela_pcp = t.Id_Tabela_Pcp\n"
        "           and c.id_contrato(+) = t.Id_Contrato\n"
        "           and cl.codigo_cliente(+) = c.codigo_cliente) V\n"
        " group by V.id_tabela_pcp, v.contrato, v.cliente"));
    // The tick may pass empty QVariants, which carry no type of their own, so both parameter types
    // are declared here.
    Q_SaldoProducao.paramByName(QStringLiteral("id_tabela_pcp")).setDataType(db::ParamType::Float);
    Q_SaldoProducao.paramByName(QStringLiteral("sequencial_produto")).setDataType(db::ParamType::Float);
    hide();
}

void TF_ImpressaoEtiquetaSaldoProducao::FormShow()
{
    // Nothing is read at this point: the first tick comes 2 seconds later, and until then the
    // labels show what they held before.
    TimerSaldo->start();
}

void TF_ImpressaoEtiquetaSaldoProducao::FormClose(TCloseAction& action)
{
    TF_Pesquisa5::FormClose(action);
    // Without this the closed window would go on querying the database every 2 seconds.
    TimerSaldo->stop();
}

void TF_ImpressaoEtiquetaSaldoProducao::TimerSaldoTimer()
{
    Q_SaldoProducao.close();
    // With the product details closed (a reprint) the parameters stay null: the window empties.
    QVariant ordem;
    QVariant produto;
    db::Query* d = detalhes_ ? detalhes_() : nullptr;
    // A missing callback, a null query, a closed one and an empty one all end the same way, with
    // both values left null.
    if (d && d->active() && !d->isEmpty()) {
        ordem = d->fieldByName(QStringLiteral("ID_TABELA_PCP")).value();
        produto = d->fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value();
    }
    // In SQL a comparison with null is never true, so null parameters give no row and the labels
    // are blanked below.
    Q_SaldoProducao.paramByName(QStringLiteral("id_tabela_pcp")).setValue(ordem);
    Q_SaldoProducao.paramByName(QStringLiteral("sequencial_produto")).setValue(produto);
    Q_SaldoProducao.open();
    // Called directly after each open, also when no row came back, so that figures of the previous
    // product do not stay on the window.
    Q_SaldoProducaoAfterOpen();
}

void TF_ImpressaoEtiquetaSaldoProducao::Q_SaldoProducaoAfterOpen()
{
    const bool linha = Q_SaldoProducao.active() && !Q_SaldoProducao.isEmpty();
    auto texto = [&](const char* campo) {
        return linha ? Q_SaldoProducao.fieldByName(QString::fromLatin1(campo)).asString() : QString();
    };
    const db::FormatSettings& f = db::moduleSession().formats;
    auto quantidade = [&](const char* campo) {
        // A null quantity shows as blank, which keeps "not known" apart from a real zero, shown
        // with three decimals.
        if (!linha || Q_SaldoProducao.fieldByName(QString::fromLatin1(campo)).isNull())
            return QString();
        return ui::FormatNumberMask(Q_SaldoProducao.fieldByName(QString::fromLatin1(campo)).asFloat(),
                                    kFormatoQuantidade, f.decimalSeparator, f.thousandSeparator);
    };
    txtOrdem->setText(texto("ID_TABELA_PCP"));
    txtContrato->setText(texto("CONTRATO"));
    txtCliente->setText(texto("CLIENTE"));
    txtEstimada->setText(quantidade("QUANTIDADE_PRODUZIR"));
    txtProduzida->setText(quantidade("QUANTIDADE_PRODUZIDA"));
    txtFalta->setText(quantidade("FALTA_PRODUZIR"));
}

void B_SaldoProducaoClick(TF_ImpressaoEtiquetaSaldoProducao* janela, const QString& produto, db::Query* detalhes)
{
    // The details query only has to be open. If it is open without a row, the window still shows
    // and its labels come out blank on the first tick.
    if (!janela || produto.trimmed().isEmpty() || !detalhes || !detalhes->active())
        return;
    if (!janela->isVisible())
        janela->show();
}
