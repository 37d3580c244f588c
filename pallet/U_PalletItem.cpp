/*
 * Lists the boxes allocated to the pallet selected on the pallet screen, optionally narrowed to
 * one product, with totals below. FormShow hands the pallet id and the filter to Item; later
 * changes of the filter, typed or picked in the search, go through NumEdit1Exit. Item shows its
 * results through MostraDescricao and MostraCaixas, the latter filling both the grid and the
 * totals.
 */
#include "pallet/U_PalletItem.h"

#include "frame/C_PesquisaGlobal5.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/Texto.h"
#include "pallet/U_Pallet.h"
#include "platform/ui/DataGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TF_PalletItem> F_PalletItem;

namespace {

// Shared by the grid columns and the totals under them, so a weight or quantity reads the same in
// both places.
const QString kFormatoPeso = QStringLiteral("0.000");
const QString kFormatoQuantidade = QStringLiteral("0");

} // namespace

TF_PalletItem::TF_PalletItem(TF_Pallet* owner)
    : TF_Single_Form5(owner)
    , Item(*this)
    , pallet_(owner)
{
    setObjectName(QStringLiteral("F_PalletItem"));
    setWindowTitle(S("Pallet - Etiquetas Alocadas"));
    resize(820, 520);

    auto* raiz = new QVBoxLayout(ClientArea());
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(S("Produto"), ClientArea()));
    NumEdit1 = new TNumEdit(ClientArea());
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->SetDecimals(0);
    // A product code reads as the plant writes it, never grouped.
    NumEdit1->SetShowSeparator(false);
    NumEdit1->setFixedWidth(110);
    filtro->addWidget(NumEdit1);
    SpeedButton1 = CreateSpeedButton(ClientArea(), QStringLiteral("SpeedButton1"), QStringLiteral("..."),
                                     S("Pesquisar produto"), 26, 22);
    filtro->addWidget(SpeedButton1);
    Label2 = new QLabel(ClientArea());
    Label2->setObjectName(QStringLiteral("Label2"));
    filtro->addWidget(Label2, 1);
    raiz->addLayout(filtro);

    DBGrid1 = new ui::DataGrid(ClientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetRowSelect(true);
    // Names and titles pair up by position. The totals are also fields of the query, but they are
    // left out here and read separately in MostraCaixas.
    DBGrid1->Model()->setColumns({QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("NUMERO_CAIXA"),
                                  QStringLiteral("PESO"), QStringLiteral("QUANTIDADE"),
                                  QStringLiteral("CODIGO_ALMOXARIFADO"), QStringLiteral("DATA_PRODUCAO")},
                                 {S("Código Produto"), S("Número de Série"), S("Peso"), S("Quantidade"),
                                  S("Almoxarifado"), S("Data Produção")});
    // Q_Pallet_ItemAfterOpen.
    DBGrid1->Model()->setDisplayFormat(QStringLiteral("PESO"), kFormatoPeso);
    DBGrid1->Model()->setDisplayFormat(QStringLiteral("QUANTIDADE"), kFormatoQuantidade);
    raiz->addWidget(DBGrid1, 1);

    auto* rodape = new QGridLayout;
    // Each total uses two grid columns, legend then value: total 2 ("Peso Médio") takes columns 4
    // and 5.
    auto total = [&](int coluna, const char* legenda, const char* nome) {
        rodape->addWidget(new QLabel(S(legenda), ClientArea()), 0, coluna * 2);
        auto* l = new QLabel(ClientArea());
        l->setObjectName(QLatin1String(nome));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(90);
        rodape->addWidget(l, 0, coluna * 2 + 1);
        return l;
    };
    txtQuantidadeTotal = total(0, "Quantidade Total :", "txtQuantidadeTotal");
    txtPesoTotal = total(1, "Peso Total :", "txtPesoTotal");
    txtPesoMedio = total(2, "Peso Médio :", "txtPesoMedio");
    raiz->addLayout(rodape);

    guardedConnect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    SetExitHandler(NumEdit1, [this] { NumEdit1Exit(); });
    SetKeyDownHandler(NumEdit1, [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3) {
            // Zeroing the key marks F3 as used; the search then follows the same route as a mouse
            // click.
            key = 0;
            ClickButton(SpeedButton1);
        }
    });
}

void TF_PalletItem::FormShow()
{
    TF_Single_Form5::FormShow();
    // The pallet is read from the other screen's current row at this moment, so that row must be
    // the wanted pallet when the dialog opens.
    Item.Abre(pallet_->DBGrid1->CurrentValue(QStringLiteral("ID_PALLET")).toDouble(), NumEdit1->Value());
}

void TF_PalletItem::NumEdit1Exit()
{
    // A blank filter is sent as 0, so an empty field and a typed 0 mean the same to Item.
    Item.FiltroAlterado(NumEdit1->text().trimmed().isEmpty() ? 0 : NumEdit1->Value());
}

void TF_PalletItem::SpeedButton1Click()
{
    NumEdit1->setFocus();
    const QVariant codigo = F_PesquisaGlobal5->Open(SqlDetalhePallet::PesquisaProduto(), 1, 2, 1, pgWordSearch);
    // A null result means nothing was picked, and the filter and the list stay as they are.
    if (codigo.isNull())
        return;
    NumEdit1->SetValue(codigo.toDouble());
    // Setting the value from code does not move the focus, so the exit handler would not run by
    // itself and the list would keep the old product. It runs again with the same code when the
    // operator really leaves the field.
    NumEdit1Exit();
}

void TF_PalletItem::MostraDescricao(const QString& descricao)
{
    Label2->setText(descricao);
}

void TF_PalletItem::MostraCaixas(const db::Query& caixas)
{
    // The load must come first, because the totals below are read from the model it fills.
    DBGrid1->Load(caixas);
    const ui::QueryTableModel* m = DBGrid1->Model();
    auto valor = [&](const char* campo, const QString& formato) {
        // With no boxes there is no row to read, so the totals go blank instead of keeping those
        // of the previous filter.
        if (m->rowCount() == 0)
            return QString();
        // Totals come as fields of the query's rows, so row 0 is enough. resultIndex searches the
        // query's result and not the visible columns, which do not include them.
        return ui::FormatValue(m->resultValue(0, m->resultIndex(QLatin1String(campo))), formato, m->formats());
    };
    txtQuantidadeTotal->setText(valor("QUANTIDADE_TOTAL", kFormatoQuantidade));
    txtPesoTotal->setText(valor("PESO_TOTAL", kFormatoPeso));
    txtPesoMedio->setText(valor("PESO_MEDIO", kFormatoPeso));
}
