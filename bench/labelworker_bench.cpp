// links: plant_testsupport zefra_devices zefra_frame plantdb Qt6::Widgets PkgConfig::SQLITE3
//
// Labels per second of one 100-label job through the worker thread, the plant database stand-in
// and a loopback label printer, with nothing on screen to wait for: a box label job that numbers
// and records each box, and a production job with every check, the box rows, slaughter lots and
// shelves on a plant of 100,000 boxes. A 203 dpi printer prints about two labels a second; the
// goal is a hundred times that (200 labels a second).

#include "PastaExecucao.h"
#include "devices/U_GeraEtiquetaTesteira.h"
#include "frame/Services.h"
#include "frame/StationSettings.h"
#include "platform/db/Query.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/Schema.h"
#include "support/PrinterPeers.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace {

class ContaMensagens : public MessageService {
public:
    int messageBox(QWidget*, const QString&, const QString&, MsgIcon, int) override { return MsgOk; }
    void mensagemPadrao(QWidget*, const QString&, int, bool) override { ++mostradas; }
    std::atomic<int> mostradas{0};
};

struct Estacao {
    QTemporaryDir pasta;
    PastaExecucao execucao;
    std::unique_ptr<plantdb::Connection> conexao;
    std::unique_ptr<db::Database> base;
    std::unique_ptr<TcpPrinterSink> impressora;
    ContaMensagens mensagens;

    Estacao()
    {
        qputenv("PLANTFLOOR_STATION_FILE", QFile::encodeName(pasta.filePath(QStringLiteral("station.ini"))));
        plantdb::ConnectOptions o;
        o.path = pasta.filePath(QStringLiteral("plant.db"));
        o.create = true;
        conexao = plantdb::Connection::open(o);
        plantdb::createSchema(*conexao);
        base = std::make_unique<db::Database>(db::moduleSession(), QStringLiteral("Data_Base"));
        base->adoptHandle(conexao.get());
        impressora = std::make_unique<TcpPrinterSink>();
        StationSettings::setValue(QStringLiteral("printers/LPT2"),
                                  QStringLiteral("socket://127.0.0.1:%1").arg(impressora->port()));
        SetMessages(&mensagens);

        // A box label of one register: box number, weight with decimal comma, production date.
        const char* comandos[] = {
            "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, PESO, DATA_PRODUCAO)"
            " VALUES (50, '00012345', 12.5, SYSDATE)",
            "INSERT INTO ZEFRA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO, NOVO_LAYOUT, SQL) VALUES (901, 'CAIXA', 1, 0,"
            " 'SELECT L.NUMERO_CAIXA, L.PESO, L.DATA_PRODUCAO FROM ZEFRA_PCP.LOTE_ENTRADA L"
            " WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA')",
            "INSERT INTO ZEFRA_VEN.LAYOUT_EXP_REGISTRO (ID_LAYOUT_EXP_REGISTRO, ID_LAYOUT_EXP, ORDEM, FIXO) VALUES (1, 901, 1, 1)",
            "INSERT INTO ZEFRA_VEN.LAYOUT_EXP_CAMPO (ID_LAYOUT_EXP_CAMPO, ID_LAYOUT_EXP_REGISTRO, ORDEM, TIPO, TAMANHO, CONTEUDO)"
            " VALUES (1, 1, 1, 'V', 10, 'NUMERO_CAIXA')",
            "INSERT INTO ZEFRA_VEN.LAYOUT_EXP_CAMPO (ID_LAYOUT_EXP_CAMPO, ID_LAYOUT_EXP_REGISTRO, ORDEM, TIPO, TAMANHO, FORMATO,"
            " CONTEUDO) VALUES (2, 1, 2, 'V', 8, '990D000', 'PESO')",
            "INSERT INTO ZEFRA_VEN.LAYOUT_EXP_CAMPO (ID_LAYOUT_EXP_CAMPO, ID_LAYOUT_EXP_REGISTRO, ORDEM, TIPO, TAMANHO, FORMATO,"
            " CONTEUDO) VALUES (3, 1, 3, 'V', 10, 'DD/MM/YYYY', 'DATA_PRODUCAO')",
        };
        for (const char* c : comandos)
            conexao->execute(QString::fromUtf8(c));
    }
    ~Estacao()
    {
        TGeraEtiquetaTesteira::CancelarEAguardarTodos();
        SetMessages(nullptr);
    }
};

void BM_LabelWorker_TrabalhoDeCemEtiquetas(benchmark::State& state)
{
    Estacao estacao;
    TEtiqueta e;
    e.imprimeTesteira = true;
    e.geraLoteEntrada = true; // each label numbers and records the box its layout prints
    e.idLayoutImpressao = 901;
    e.qtdEtiquetas = 100;
    e.portaImpressora = QStringLiteral("LPT2");
    for (auto _ : state) {
        PTrabalhoEtiqueta t = TGeraEtiquetaTesteira::CriarEtq(e);
        t->Aguardar();
    }
    if (estacao.mensagens.mostradas > 0)
        state.SkipWithError("the worker showed a message: the labels were not all printed");
    state.counters["etiquetas/s"] = benchmark::Counter(100.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LabelWorker_TrabalhoDeCemEtiquetas)->Unit(benchmark::kMillisecond)->UseRealTime();

// A deboning line's production: order 10 (item 20 of product 7, started, generic, tracked by
// pieces), product 7 with its group, family, raw material, language text, stock days and
// shelves, a tracked reception, and 100,000 boxes of which 5,000 are the order's.
struct Producao : Estacao {
    Producao()
    {
        const char* comandos[] = {
            "INSERT INTO ZEFRA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'FRIGORIFICO')",
            "INSERT INTO ZEFRA_PCP.PARAMETRO_NUMERO_ETIQUETA (CODIGO_EMPRESA, FORMATO_NUMERO_CAIXA, IMPRIME_EMPRESA)"
            " VALUES (1, '000000000', 1)",
            "INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, CODIGO_FABRICA, TIPO_PROCESSO)"
            " VALUES (1, 1, 7, 'D')",
            "INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, DATA_PROGRAMACAO)"
            " VALUES (10, 1, 1, TRUNC(SYSDATE))",
            "INSERT INTO ZEFRA_PCP.HISTORICO_HORAS_TABELA_PCP (ID_HISTORICO_HORAS_TABELA_PCP, ID_TABELA_PCP, SITUACAO,"
            " DATA_INICIO) VALUES (1, 10, 'A', SYSDATE)",
            "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, SITUACAO,"
            " QUANTIDADE_PRODUZIR, FATOR_RASTREABILIDADE_DESOSSA) VALUES (20, 10, 7, 'A', 1000000, 100)",
            "INSERT INTO ZEFRA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_ALMOXARIFADO) VALUES (70, 'DIANTEIRO', 4)",
            "INSERT INTO ZEFRA_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA) VALUES (4, 1)",
            "INSERT INTO ZEFRA_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, DIAS_FUTUROS_ESTOQUE) VALUES (1, 3)",
            "INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, ID_GRUPO, CODIGO_ALMOXARIFADO,"
            " CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA) VALUES (7, 700, 'ACEM', 1, 4, 70, 'KG')",
            "INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, ID_GRUPO, CODIGO_MATERIAL)"
            " VALUES (8, 800, 'DIANTEIRO', 2, 70)",
            "INSERT INTO ZEFRA_VEN.PRODUTO_PCP (SEQUENCIAL_PRODUTO, ID_IDIOMA, DESCRICAO) VALUES (7, 1, 'ACEM')",
            "INSERT INTO ZEFRA_PCP.GRUPO (ID_GRUPO, ID_FAMILIA, DESCRICAO) VALUES (1, 1, 'DIANTEIRO')",
            "INSERT INTO ZEFRA_PCP.FAMILIA (ID_FAMILIA, DESCRICAO) VALUES (1, 'BOVINOS')",
            "INSERT INTO ZEFRA_PCP.FAMILIA_MATERIA_PRIMA (ID_FAMILIA_MATERIA_PRIMA, ID_FAMILIA, CODIGO_MATERIAL) VALUES (1, 1, 70)",
            "INSERT INTO ZEFRA_PCP.GRUPO_MATERIA_PRIMA (ID_FAMILIA, ID_GRUPO, SEQUENCIAL_PRODUTO) VALUES (1, 1, 8)",
            "INSERT INTO ZEFRA_PCP.PARAMETRO_LOTE (ID_PARAMETRO_LOTE, NUMERO_LOTE) VALUES (1, '5')",
            "INSERT INTO ZEFRA_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, ID_TABELA_PCP) VALUES (30, 10)",
            "INSERT INTO ZEFRA_VEN.RECEPCAO_PRODUTO (ID_RECEPCAO_PRODUTO, DATA_RECEPCAO) VALUES (40, SYSDATE - 2)",
            "INSERT INTO ZEFRA_PCP.RECEPCAO_ITEM_RASTREADO (ID_RECEPCAO_ITEM_RASTREADO, ID_RECEPCAO_PRODUTO,"
            " SEQUENCIAL_PRODUTO) VALUES (41, 40, 7)",
        };
        for (const char* c : comandos)
            conexao->execute(QString::fromUtf8(c));
        // Straight into the engine's tables: 2,000 deboning weighings of the group's raw material;
        // 100,000 boxes, every 20th of order 10 (5,000), every 1,000th received for the tracked
        // item; and 10 product shelves of 50 slots.
        const char* carga[] = {
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
            " INSERT INTO zefra_pec__pesagem_desossa (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, SEQUENCIAL_PRODUTO, PESO)"
            " SELECT i, 30, 8, 90 FROM n",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
            " INSERT INTO zefra_pcp__lote_entrada (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, PESO, QUANTIDADE,"
            " ID_TABELA_PCP, ID_ITEM_TABELA_PCP, ID_RASTREIO_ORIGEM, ID_ITEM_RECEPCAO_PRODUTO, CANCELADO, EXPEDIDO)"
            " SELECT 1000 + i, printf('%09d', i), 7 + i % 2, 20, 10,"
            " CASE WHEN i % 20 = 0 THEN 10 ELSE 9 END, CASE WHEN i % 20 = 0 THEN 20 END,"
            " CASE WHEN i % 1000 = 0 THEN 41 END, CASE WHEN i % 1000 = 0 THEN 1 END, 0, 0 FROM n",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)"
            " INSERT INTO zefra_pcp__prateleira (NUMERO_PRATELEIRA, CORREDOR, SEQUENCIAL_PRODUTO) SELECT i, i % 3, 7 FROM n",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
            " INSERT INTO zefra_pcp__item_prateleira (ID_ITEM_PRATELEIRA, NUMERO_PRATELEIRA, ORDEM)"
            " SELECT i, (i - 1) / 50 + 1, (i - 1) % 50 + 1 FROM n",
        };
        for (const char* c : carga)
            if (sqlite3_exec(conexao->engine().handle(), c, nullptr, nullptr, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(conexao->engine().handle()));
    }

    // Every run on the same plant: the boxes earlier runs recorded removed (the order would
    // otherwise grow by a hundred boxes a run, and every check that adds up its boxes with it),
    // and a slot for every box.
    void prepararRodada()
    {
        conexao->execute(QStringLiteral("DELETE FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA >= 10000000"));
        conexao->execute(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_PRATELEIRA SET ID_LOTE_ENTRADA = NULL"));
    }
};

// The production screen's job of 100 labels with every check, the box rows, the automatic
// production log, slaughter lots and shelves.
void BM_LabelWorker_CemEtiquetasDeProducaoComTudo(benchmark::State& state)
{
    Producao estacao;
    const QDateTime agora = estacao.conexao->serverNow();
    TEtiqueta e;
    e.imprimeTesteira = true;
    e.idLayoutImpressao = 901;
    e.qtdEtiquetas = 100;
    e.portaImpressora = QStringLiteral("LPT2");
    e.validaTesteira = true;
    e.geraLoteEntrada = true;
    e.geraProducaoAutomatica = true;
    e.atualizaPrateleira = true;
    e.tipoPrateleira = QStringLiteral("P");
    e.atualizaLoteAbate = 1;
    e.origemProcessoLinha = QStringLiteral("D");
    e.idLinhaProducao = 1;
    e.codigoEmpresa = 1.0;
    e.idTabelaPcp = 10.0;
    e.idItemTabelaPcp = 20.0;
    e.numeroLote = 5;
    e.idParametroLote = 1;
    e.codigoProduto = QStringLiteral("700");
    e.sequencialProduto = 7;
    e.unidadeMedidaProduto = QStringLiteral("KG");
    e.qtdPC = 10;
    e.pesoLiquido = 0.01;
    e.tara = 1;
    e.dataProducao = QDateTime(agora.date(), QTime(0, 0));
    e.dataImpressa = agora;
    e.dataValidade = agora.addDays(30);
    e.validaPcPrdRastreabilidade = true;
    e.validaTara = true;
    e.validaPeso = true;
    e.validaQtdMinima = true;
    e.qtdPcMinima = 1;
    e.validaQtdMaxima = true;
    e.qtdPcMaxima = 20;
    e.validaPesoMinimoMaximo = true;
    e.pesoMinimo = 0.001;
    e.pesoMaximo = 30;
    e.OrdemProducaoGenerica = true;
    e.validaIdiomaProduto = true;
    e.idIdioma = 1;
    e.validarDataValidade = true;
    e.utilizaRendimento = true;
    e.idRastreioOrigem = 41.0;
    e.PreEtiquetasLeitura = QStringLiteral("ABC");
    e.PreEtiquetaQtdePecas = 10;
    e.listaLoteAbate = {{1.0, 4.0}, {2.0, 6.0}};
    for (auto _ : state) {
        state.PauseTiming();
        estacao.prepararRodada();
        state.ResumeTiming();
        PTrabalhoEtiqueta t = TGeraEtiquetaTesteira::CriarEtq(e);
        t->Aguardar();
        if (t->resultado().falhou())
            state.SkipWithError(qPrintable(QStringLiteral("the run failed: ") + t->resultado().texto));
    }
    if (estacao.mensagens.mostradas > 0)
        state.SkipWithError("the worker showed a message: the labels were not all recorded and printed");
    state.counters["etiquetas/s"] = benchmark::Counter(100.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LabelWorker_CemEtiquetasDeProducaoComTudo)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
