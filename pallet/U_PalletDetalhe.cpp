/*
 * Shows and prints the boxes of the pallet on the current row of the pallet screen's grid. On
 * show, the header texts are copied from that grid and the row's id and type go to Detalhe, which
 * reaches the widgets through the private overrides for the box list, the product column and the
 * preview. The registration at the end covers both this dialog and the list of allocated boxes,
 * each created for one modal run and then deleted.
 */
#include "pallet/U_PalletDetalhe.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "frame/U_Preview.h"
#include "pallet/U_Pallet.h"
#include "pallet/U_PalletItem.h"
#include "platform/ui/DataGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TF_PalletDetalhe> F_PalletDetalhe;

namespace {

// A header text bound to a field of the pallet screen's current pallet.
QLabel* textoDeDados(QWidget* pai, QGridLayout* grade, int coluna, const QString& legenda, const char* nome)
{
    // The legend takes row 0 and the value row 1 of the same column. The label belongs to pai, so
    // the returned pointer must not be deleted by the caller.
    grade->addWidget(new QLabel(legenda, pai), 0, coluna);
    auto* l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    grade->addWidget(l, 1, coluna);
    return l;
}

} // namespace

TF_PalletDetalhe::TF_PalletDetalhe(TF_Pallet* owner)
    : TF_Single_Form5(owner)
    , Detalhe(*this)
    , pallet_(owner)
{
    setObjectName(QStringLiteral("F_PalletDetalhe"));
    setWindowTitle(S("Detalhes do Pallet"));
    resize(980, 560);
    b_Imprimir = AddToolButton(QStringLiteral("b_Imprimir"), S("&Imprimir"));

    auto* raiz = new QVBoxLayout(ClientArea());
    auto* cabecalho = new QGridLayout;
    txtPallet = textoDeDados(ClientArea(), cabecalho, 0, S("Pallet"), "txtPallet");
    txtQuantidadeCaixas = textoDeDados(ClientArea(), cabecalho, 1, S("Qtde Etiquetas"), "txtQuantidadeCaixas");
    txtProduto = textoDeDados(ClientArea(), cabecalho, 2, S("Produto"), "txtProduto");
    txtCliente = textoDeDados(ClientArea(), cabecalho, 3, S("Cliente"), "txtCliente");
    // Columns 0 and 1 keep a stretch of 0, so spare width is shared equally by the long texts,
    // product and client.
    cabecalho->setColumnStretch(2, 2);
    cabecalho->setColumnStretch(3, 2);
    raiz->addLayout(cabecalho);

    DBGrid1 = new ui::DataGrid(ClientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetRowSelect(true);
    // Fields and titles pair up by position: the ten names and the ten titles must change
    // together, or values appear under the wrong heading.
    DBGrid1->Model()->setColumns({QStringLiteral("DATA_PRODUCAO"), QStringLiteral("NUMERO_CAIXA"),
                                  QStringLiteral("PRODUTO"), QStringLiteral("QUANTIDADE"),
                                  QStringLiteral("NUMERO_LOTE"), QStringLiteral("PESO_EMBALAGEM"),
                                  QStringLiteral("TARA_CAIXA"), QStringLiteral("TARA_TOTAL"),
                                  QStringLiteral("PESO_BRUTO"), QStringLiteral("PESO_LIQUIDO")},
                                 {S("Data de Produção"), S("Número de Série"), S("Produto"), S("Quantidade"), S("Lote"),
                                  S("Tara Emb."), S("Tara Caixa"), S("Tara Total"), S("Peso Bruto"),
                                  S("Peso Líquido")});
    // Q_LoteEntradaAfterOpen: tares and weights.
    for (const char* campo : {"PESO_EMBALAGEM", "TARA_CAIXA", "TARA_TOTAL", "PESO_BRUTO", "PESO_LIQUIDO"})
        DBGrid1->Model()->setDisplayFormat(QLatin1String(campo), QStringLiteral("##,###,##0.00"));
    raiz->addWidget(DBGrid1, 1);

    guardedConnect(b_Imprimir, &QToolButton::clicked, this, [this] { b_ImprimirClick(); });
}

void TF_PalletDetalhe::FormShow()
{
    TF_Single_Form5::FormShow();
    ui::DataGrid* grade = pallet_->DBGrid1;
    // As the pallet screen's grid shows them.
    auto texto = [grade](const char* campo) {
        const int coluna = grade->Model()->columnOf(QLatin1String(campo));
        const int linha = grade->CurrentRow();
        // A column the grid lacks, or a grid without a current row, gives a blank text instead of
        // an invalid cell access.
        return coluna < 0 || linha < 0 ? QString() : grade->CellText(linha, coluna);
    };
    txtPallet->setText(texto("ID_PALLET"));
    txtQuantidadeCaixas->setText(texto("QUANTIDADE_CAIXAS"));
    txtProduto->setText(texto("PRODUTO"));
    txtCliente->setText(texto("CLIENTE"));
    // The id and type are taken as values and not as displayed text, so the grid's number format
    // cannot alter the key used to find the boxes.
    Detalhe.Abre(grade->CurrentValue(QStringLiteral("ID_PALLET")).toDouble(),
                 grade->CurrentValue(QStringLiteral("TIPO_PALLET")).toString());
}

void TF_PalletDetalhe::MostraColunaProduto(bool visivel)
{
    // Looked up by name so the column order may change. PRODUTO must stay in the constructor's
    // column list, because the index is used without a test.
    const int c = DBGrid1->Model()->columnOf(QStringLiteral("PRODUTO"));
    DBGrid1->setColumnHidden(c, !visivel);
}

void TF_PalletDetalhe::MostraCaixas(const db::Query& caixas)
{
    DBGrid1->Load(caixas);
}

void TF_PalletDetalhe::b_ImprimirClick()
{
    // With no current row the grid reports a negative index, which is passed on as row 0; row 4
    // stays 4.
    Detalhe.Imprime(std::max(0, DBGrid1->CurrentRow()));
}

void TF_PalletDetalhe::Visualiza(ui::TRelatorio& relatorio)
{
    // Released when the action ends, also after an error.
    TF_Preview preview(this);
    preview.SetImpressora(impressoraPreview);
    preview.Execute(relatorio);
}

void RegistraDialogosDetalhePallet()
{
    RegistraSatelitePallet(TSatelitePallet::Detalhes, [](TF_Pallet& tela) {
        F_PalletDetalhe = new TF_PalletDetalhe(&tela);
        // Also runs when ShowModal throws. Deleting through the QPointer is harmless if the dialog
        // is already gone, since it then holds null.
        const auto libera = qScopeGuard([] { delete F_PalletDetalhe.data(); });
        F_PalletDetalhe->ShowModal();
    });
    // The box list has its own satellite key but is registered here, so a single call at startup
    // makes both dialogs available.
    RegistraSatelitePallet(TSatelitePallet::Caixas, [](TF_Pallet& tela) {
        F_PalletItem = new TF_PalletItem(&tela);
        const auto libera = qScopeGuard([] { delete F_PalletItem.data(); });
        F_PalletItem->ShowModal();
    });
}
