// The soak's checks of the boxes read into pallets, on a small plant of two reading stations that
// share their boxes and pallets: a sound plant passes every check, and each fault that two
// stations can leave behind fails its own figure and no other. The journals and the pallet
// labels are written here as the stations and their printers would have left them.

#include "support/PlantDbFixture.h"

#include "soak/PlantaSoak.h"
#include "soak/VerificacaoPallets.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr qint64 kPallet1 = 501001; // closed by station 1, its label printed there
constexpr qint64 kPallet2 = 501002; // open, in work at station 2

class PlantaDuasEstacoes {
public:
    PlantaDuasEstacoes()
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
                           "QUANTIDADE_CAIXA_PALLET) VALUES (%1, %2, 'SOAK', %3)")
                .arg(TPlantaSoak::kSequencialLeitura)
                .arg(TPlantaSoak::kProdutoLeitura)
                .arg(TPlantaSoak::kCaixasPorPallet));
        pallet(kPallet1, "C");
        pallet(kPallet2, "I");
        // Boxes 1 and 2 on the closed pallet, 3 on the open one, 4 still on the line.
        caixa(1, kPallet1);
        caixa(2, kPallet1);
        caixa(3, kPallet2);
        caixa(4, 0);
        leitura(1, kPallet1, "ok", 1);
        leitura(2, kPallet2, "outra", 1); // the box was station 1's
        leitura(1, kPallet1, "ok", 2);
        leitura(2, kPallet2, "ok", 3);
        leitura(1, kPallet1, "encerrou", 4);
        leitura(1, kPallet1, "recusada", 2, "repetida");
        rotuloPallet(1, kPallet1, 2, TPlantaSoak::PesoCaixa(1) + TPlantaSoak::PesoCaixa(2));
    }

    void sql(const QString& texto) { base.sql(texto); }
    void pallet(qint64 id, const char* situacao)
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PALLET (ID_PALLET, SEQUENCIAL_PRODUTO, SITUACAO, ID_CAMARA, TIPO, "
                           "ORIGEM, NOME_TERMINAL, PESO) VALUES (%1, %2, '%3', 1, 'N', 'E', 'SOAK01', 0)")
                .arg(id)
                .arg(TPlantaSoak::kSequencialLeitura)
                .arg(QLatin1String(situacao)));
    }
    // Box k of the pair's line, on `pallet` (0: none) and in its chamber.
    void caixa(int k, qint64 pallet)
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, "
                           "PESO, ID_PALLET, ID_CAMARA, CANCELADO, EXPEDIDO) VALUES (%1, '%2', %3, %4, %5, %6, 0, 0)")
                .arg(TPlantaSoak::IdCaixa(1, k))
                .arg(TPlantaSoak::NumeroCaixa(1, k))
                .arg(TPlantaSoak::kSequencialLeitura)
                .arg(TPlantaSoak::PesoCaixa(k))
                .arg(pallet ? QString::number(pallet) : QStringLiteral("NULL"))
                .arg(pallet ? QStringLiteral("1") : QStringLiteral("NULL")));
    }
    void leitura(int estacao, qint64 pallet, const char* resultado, int k, const char* intencao = "nova")
    {
        diarios[estacao].push_back(
            diario::Le(QStringLiteral("leitura 10 20 %1 %2 %3 %4")
                           .arg(pallet)
                           .arg(QLatin1String(intencao), QLatin1String(resultado), TPlantaSoak::CodigoCaixa(1, k))));
    }
    void rotuloPallet(int estacao, qint64 pallet, int caixas, double peso)
    {
        TEtiquetaImpressa e;
        e.codigo = QStringLiteral("P%1").arg(pallet);
        e.completa = true;
        e.caixas = caixas;
        e.peso = peso;
        etiquetas[estacao].push_back(e);
    }

    // The checks; every zero figure by name.
    std::map<QString, qint64> Verifica()
    {
        TRelatorio relatorio;
        std::vector<TVerificacaoPallets::Estacao> estacoes;
        for (int e : {1, 2})
            estacoes.push_back({e, TPlantaSoak::NomeEstacao(e), &diarios[e]});
        TVerificacaoPallets(base.db(), estacoes, etiquetas, relatorio).Executa();
        std::map<QString, qint64> r;
        for (const QString& linha : relatorio.Linhas(QString())) {
            const QString nome = linha.section(QStringLiteral(": "), 0, 0);
            if (!nome.isEmpty())
                r[nome] = relatorio.Valor(nome);
        }
        return r;
    }

    plantdb::test::PlantDbFixture base;
    std::map<int, std::vector<diario::Linha>> diarios;
    std::map<int, std::vector<TEtiquetaImpressa>> etiquetas;
};

struct Falha {
    const char* nome;
    std::function<void(PlantaDuasEstacoes&)> deixa;
    // The figures it fails, with their values.
    std::map<QString, qint64> figuras;
};

void PrintTo(const Falha& f, std::ostream* os)
{
    *os << f.nome;
}

class VerificacaoPallets : public ::testing::TestWithParam<Falha> { };

TEST_P(VerificacaoPallets, EachFaultFailsItsOwnFiguresAndNoOther)
{
    PlantaDuasEstacoes planta;
    GetParam().deixa(planta);
    const std::map<QString, qint64> figuras = planta.Verifica();
    ASSERT_TRUE(figuras.count(QStringLiteral("boxes taken twice (duplicated)")));
    for (const auto& [nome, esperado] : GetParam().figuras)
        ASSERT_TRUE(figuras.count(nome)) << nome.toStdString();
    for (const auto& [nome, valor] : figuras) {
        const auto it = GetParam().figuras.find(nome);
        EXPECT_EQ(valor, it == GetParam().figuras.end() ? 0 : it->second) << nome.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    DuasEstacoes, VerificacaoPallets,
    ::testing::Values(
        Falha{"SoundPlant", [](PlantaDuasEstacoes&) {}, {}},
        // Box 1 accepted at both stations: it sits on the later pallet, and the closed pallet
        // whose label counted it holds one box less.
        Falha{"ABoxOnTwoPalletsCounts",
              [](PlantaDuasEstacoes& p) {
                  p.diarios[2].front().campos[5] = QStringLiteral("ok");
                  p.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_PALLET = %1 WHERE ID_LOTE_ENTRADA = %2")
                            .arg(kPallet2)
                            .arg(TPlantaSoak::IdCaixa(1, 1)));
              },
              {{QStringLiteral("boxes taken twice (duplicated)"), 1},
               {QStringLiteral("pallets whose box count is not the count of the reads that took boxes onto them"), 1},
               {QStringLiteral("pallet labels whose boxes or weight are not the pallet's"), 1}}},
        // A box refused at a station as another's that no station took.
        Falha{"ARefusalForABoxNoOneTook",
              [](PlantaDuasEstacoes& p) { p.leitura(2, kPallet2, "outra", 4); },
              {{QStringLiteral("boxes refused as another station's that no other station took"), 1}}},
        // The pallet's weight left behind by a box that moved.
        Falha{"APalletWeighingWhatItDoesNotHold",
              [](PlantaDuasEstacoes& p) {
                  p.sql(
                      QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET PESO = PESO + 1 WHERE ID_PALLET = %1").arg(kPallet2));
              },
              {{QStringLiteral("pallets whose weight is not their boxes' weight"), 1}}},
        // A box on a pallet in another chamber, or at an address the pallet is not at.
        Falha{"ABoxOutsideItsPalletsChamberAndAddress",
              [](PlantaDuasEstacoes& p) {
                  p.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_CAMARA = 3 WHERE ID_LOTE_ENTRADA = %1")
                            .arg(TPlantaSoak::IdCaixa(1, 3)));
                  p.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_ENDERECO_ALMOXARIFADO = 7 "
                                       "WHERE ID_LOTE_ENTRADA = %1")
                            .arg(TPlantaSoak::IdCaixa(1, 1)));
              },
              {{QStringLiteral("boxes whose chamber or address is not their pallet's"), 2}}},
        // Both stations closed the pallet and asked for its label: each printed it once, as the
        // close road's own reprint does; a third copy at a station is one too many.
        Falha{"APalletClosedAtBothStations",
              [](PlantaDuasEstacoes& p) {
                  p.leitura(2, kPallet1, "encerrou", 4);
                  p.rotuloPallet(2, kPallet1, 2, TPlantaSoak::PesoCaixa(1) + TPlantaSoak::PesoCaixa(2));
              },
              {}},
        Falha{"APalletLabelPrintedTwiceAtAStation",
              [](PlantaDuasEstacoes& p) {
                  p.rotuloPallet(1, kPallet1, 2, TPlantaSoak::PesoCaixa(1) + TPlantaSoak::PesoCaixa(2));
              },
              {{QStringLiteral("pallet labels printed twice at a station, or where no close asked for them"), 1}}},
        // A pallet closed that no read closed, and its closing station's label missing.
        Falha{"APalletClosedByNoRead",
              [](PlantaDuasEstacoes& p) {
                  p.sql(
                      QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET SITUACAO = 'C' WHERE ID_PALLET = %1").arg(kPallet2));
                  p.etiquetas[1].clear();
              },
              {{QStringLiteral("pallets closed otherwise than their stations closed them"), 1},
               {QStringLiteral("closed pallets without a complete label at the printer of a station that closed them"),
                1}}}),
    [](const ::testing::TestParamInfo<Falha>& i) { return std::string(i.param.nome); });

} // namespace
