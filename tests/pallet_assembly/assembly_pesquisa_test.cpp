// The pallet search: which pallets it lists, grouped by opening date with the newest group
// open, and what it hands back on each way out.

#include "MontagemFixture.h"

#include "pallet/U_PalletPesquisa.h"

#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

namespace {

// SetUp inserts seven pallets that differ in origin, state and day, and the tests compare what the
// search makes of them. grupos() and linha() flatten the dialog's two-level model, days above and
// pallets below, into texts that can be compared, while the last test goes through
// PesquisaPallet() as a caller would.
class Pesquisa : public MontagemTest {
protected:
    void SetUp() override
    {
        MontagemTest::SetUp();
        // The 6 is the minimum quantity, from which the remaining quantity of pallet 1 is worked
        // out below.
        produto(1, 10001, 6, QStringLiteral("PICANHA"));
        cliente(100, QStringLiteral("CLIENTE CEM"));
        ordemVenda(500, 100);
        camara(1, 11, QStringLiteral("CAMARA ONZE"));
        // id, origin, state, opening, type, product, customer, order, weight
        pallet(1, "E", "I", "15/03/2024 08:00", "N", 1, 0, 0, 1234.5);
        // Shares its day with pallet 1, so that one group holds two rows.
        pallet(2, "E", "C", "15/03/2024 09:30", "N", 1, 0, 0, 0);
        pallet(3, "E", "E", "16/03/2024 07:00", "N", 1, 0, 0, 0); // closed
        pallet(4, "P", "I", "16/03/2024 07:00", "N", 1, 0, 0, 0); // still open on its line
        pallet(5, "P", "C", "16/03/2024 10:00", "N", 1, 0, 0, 0);
        // The only pallet of the 16th that is listed: same origin as pallet 4, but in state C
        // instead of I.
        pallet(6, "R", "I", "16/03/2024 11:00", "N", 1, 0, 0, 0); // still open at reception
        pallet(7, "E", "I", "14/03/2024 18:00", "M", 0, 100, 500, 0);
        // Two boxes on pallet 1, one of them shipped: every box row counts, and the pallet weighs
        // the two.
        for (int caixa : {1, 2})
            sql(QStringLiteral(
                    "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, ID_PALLET, EXPEDIDO, "
                    "PESO) VALUES (%1, '%1', 1, %2, 617.25)")
                    .arg(caixa)
                    .arg(caixa - 1));
    }

    // A product, customer or order of 0 is written as NULL. The parameters produto and cliente
    // hide the fixture's helpers of the same names inside this function.
    void pallet(int id, const char* origem, const char* situacao, const char* abertura, const char* tipo, int produto,
                int cliente, int ordem, double peso)
    {
        // Each arg() call fills the lowest markers still open, so the calls must stay in the order
        // of %1 to %9. The chamber is fixed at id 1, which puts every pallet in CAMARA ONZE.
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PALLET (ID_PALLET, ORIGEM, SITUACAO, DATA_ABERTURA, TIPO, "
                           "SEQUENCIAL_PRODUTO, CODIGO_CLIENTE, ID_ORDEM_VENDA, PESO, ID_CAMARA, USUARIO_ABERTURA) "
                           "VALUES (%1, '%2', '%3', TO_DATE('%4', 'DD/MM/YYYY HH24:MI'), '%5', %6, %7, %8, %9, 1, "
                           "'ZEFRA')")
                .arg(id)
                .arg(QLatin1String(origem), QLatin1String(situacao), QLatin1String(abertura), QLatin1String(tipo))
                .arg(produto ? QString::number(produto) : QStringLiteral("NULL"))
                .arg(cliente ? QString::number(cliente) : QStringLiteral("NULL"))
                .arg(ordem ? QString::number(ordem) : QStringLiteral("NULL"))
                .arg(peso));
    }

    std::unique_ptr<TF_PalletPesquisa> abre()
    {
        auto d = std::make_unique<TF_PalletPesquisa>();
        guitest::showAndActivate(d.get());
        return d;
    }

    // The groups' captions and, per group, the pallets it holds.
    static QStringList grupos(const TF_PalletPesquisa& d)
    {
        // Top-level rows are the days and their children the pallets, with the pallet's id in
        // column 0. A group comes out as "Data Abertura : 15/03/2024: 1,2".
        QStringList g;
        for (int i = 0; i < d.DTVpallet->rowCount(); ++i) {
            const QModelIndex grupo = d.DTVpallet->index(i, 0);
            QStringList pallets;
            for (int r = 0; r < d.DTVpallet->rowCount(grupo); ++r)
                pallets << d.DTVpallet->index(r, 0, grupo).data().toString();
            g << grupo.data().toString() + QStringLiteral(": ") + pallets.join(QLatin1Char(','));
        }
        return g;
    }
    // The texts of one pallet's row, by column title.
    static QHash<QString, QString> linha(const TF_PalletPesquisa& d, const QString& idPallet)
    {
        for (int i = 0; i < d.DTVpallet->rowCount(); ++i) {
            const QModelIndex grupo = d.DTVpallet->index(i, 0);
            for (int r = 0; r < d.DTVpallet->rowCount(grupo); ++r) {
                // Compared as text, since the id is read as the view displays it.
                if (d.DTVpallet->index(r, 0, grupo).data().toString() != idPallet)
                    continue;
                QHash<QString, QString> h;
                // Keyed by title, so the expectations do not depend on the order of the columns.
                for (int c = 0; c < d.DTVpallet->columnCount(); ++c)
                    h.insert(d.DTVpallet->headerData(c, Qt::Horizontal).toString(),
                             d.DTVpallet->index(r, c, grupo).data().toString());
                return h;
            }
        }
        // An id that is not listed gives an empty hash; every value() read from it is then an
        // empty string and the comparisons with real texts fail.
        return {};
    }
};

TEST_F(Pesquisa, ListsThePalletsNotClosedGroupedByDayNewestFirst)
{
    auto d = abre();
    EXPECT_EQ(grupos(*d),
              (QStringList{QStringLiteral("Data Abertura : 16/03/2024: 5"),
                           QStringLiteral("Data Abertura : 15/03/2024: 1,2"),
                           QStringLiteral("Data Abertura : 14/03/2024: 7")}));
    EXPECT_TRUE(d->grdPallet->isExpanded(d->DTVpallet->index(0, 0)));
    EXPECT_FALSE(d->grdPallet->isExpanded(d->DTVpallet->index(1, 0)));
    // The current pallet on opening is the one in the expanded group, without any click.
    EXPECT_EQ(d->IdPalletAtual(), 5);

    const QHash<QString, QString> produto = linha(*d, QStringLiteral("1"));
    EXPECT_EQ(produto.value(QStringLiteral("Tipo")), QStringLiteral("Normal"));
    EXPECT_EQ(produto.value(QStringLiteral("Descrição Produto")), QStringLiteral("PICANHA"));
    // Thousands take a point and decimals a comma, with three places: 1234.5 shows as 1.234,500.
    EXPECT_EQ(produto.value(QStringLiteral("Peso")), QStringLiteral("1.234,500"));
    EXPECT_EQ(produto.value(QStringLiteral("Situação")), QStringLiteral("IMCOMPLETO"));
    EXPECT_EQ(produto.value(QStringLiteral("Qtd. Mínima")), QStringLiteral("6"));
    EXPECT_EQ(produto.value(QStringLiteral("Qtd. Etiquetas")), QStringLiteral("2"));
    // Minimum 6 less the 2 box rows leaves 4; the shipped box is counted as well, otherwise this
    // would be 5.
    EXPECT_EQ(produto.value(QStringLiteral("Qtd. Restante")), QStringLiteral("4"));
    EXPECT_EQ(produto.value(QStringLiteral("Câmara")), QStringLiteral("CAMARA ONZE"));
    EXPECT_EQ(produto.value(QStringLiteral("Data/Hora Abertura")), QStringLiteral("15/03/2024 08:00:00"));

    // A pallet with a customer has nothing left to fill.
    const QHash<QString, QString> misto = linha(*d, QStringLiteral("7"));
    EXPECT_EQ(misto.value(QStringLiteral("Tipo")), QStringLiteral("Misto"));
    EXPECT_EQ(misto.value(QStringLiteral("Razão Social Cliente")), QStringLiteral("CLIENTE CEM"));
    EXPECT_EQ(misto.value(QStringLiteral("Qtd. Restante")), QStringLiteral("0"));
    // The text starts with a blank, then the order padded to eight digits, then the order again
    // after "OV".
    EXPECT_EQ(misto.value(QStringLiteral("Contrato")), QStringLiteral(" 00000500 - OV 500"));
    EXPECT_EQ(guitest::gridTitles(d->grdPallet), TF_PalletPesquisa::Titulos());
}

// Long names show whole, in the group open at first and in one the operator opens later.
TEST_F(Pesquisa, TheListCutsNoText)
{
    sql(QStringLiteral("UPDATE ZEFRA_MAT.CAMARA SET DESCRICAO = 'CAMARA 11 - ESTOCAGEM DE CONGELADOS'"));
    // There is no WHERE, so every pallet gets the longer weight and both groups looked at below
    // contain it.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET PESO = 7206.5"));
    auto d = abre();
    EXPECT_EQ(guitest::cutTexts(d->grdPallet), QStringList());
    const QModelIndex segundo = d->DTVpallet->index(1, 0);
    // The second day starts collapsed, so its rows are shown only from here on and need a check of
    // their own.
    d->grdPallet->expand(segundo);
    // Without rows in this group the second check for cut texts would pass with nothing to
    // measure.
    ASSERT_GT(d->DTVpallet->rowCount(segundo), 0);
    EXPECT_EQ(linha(*d, QStringLiteral("1")).value(QStringLiteral("Câmara")),
              QStringLiteral("CAMARA 11 - ESTOCAGEM DE CONGELADOS"));
    EXPECT_EQ(guitest::cutTexts(d->grdPallet), QStringList());
}

TEST_F(Pesquisa, HandsBackTheCurrentPalletOnlyWhenConfirmed)
{
    const struct {
        const char* caso;
        std::function<void(TF_PalletPesquisa&)> sai;
        bool pesquisou;
    } casos[] = {
        {"Confirmar", [](TF_PalletPesquisa& d) { d.B_Confirma->click(); }, true},
        {"double click on a cell",
         [](TF_PalletPesquisa& d) {
             // Group 1 is 15/03 and its row 1 is pallet 2, the same one the script selects. Column
             // 3 shows that the double click need not be on the id.
             const QModelIndex grupo = d.DTVpallet->index(1, 0);
             emit d.grdPallet->doubleClicked(d.DTVpallet->index(1, 3, grupo));
         },
         true},
        {"Sair", [](TF_PalletPesquisa& d) { d.B_Sair->click(); }, false},
        {"Esc", [](TF_PalletPesquisa& d) { guitest::pressKey(&d, Qt::Key_Escape); }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        RoteiroModal roteiro;
        // Queued before PesquisaPallet() is called, because that call returns only after the
        // dialog has closed.
        roteiro.depois(acao::Com<TF_PalletPesquisa>([&](TF_PalletPesquisa* d) {
            // Pallet 2 is not the one current on opening, which is 5, so getting 2 back proves
            // that the selection was used.
            ASSERT_TRUE(d->SelecionaPallet(2));
            c.sai(*d);
        }));
        const std::optional<double> escolhido = PesquisaPallet();
        EXPECT_TRUE(roteiro.terminou());
        EXPECT_EQ(escolhido.has_value(), c.pesquisou);
        // An empty result is read as 0, so leaving by Sair or Esc must yield no id even though
        // pallet 2 was selected.
        EXPECT_EQ(escolhido.value_or(0), c.pesquisou ? 2 : 0);
        // The dialog is gone when the call returns, whichever way it was left.
        EXPECT_TRUE(F_PalletPesquisa.isNull());
    }
}

} // namespace
