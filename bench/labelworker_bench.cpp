// links: plant_testsupport zefra_devices zefra_frame plantdb Qt6::Widgets
//
// Labels per second of one 100-label job through the worker thread, the plant database stand-in
// and a loopback label printer, with nothing on screen to wait for. A 203 dpi printer prints
// about two labels a second; the goal is a hundred times that (200 labels a second).

#include "devices/U_GeraEtiquetaTesteira.h"
#include "frame/Services.h"
#include "frame/StationSettings.h"
#include "support/PrinterPeers.h"
#include "platform/db/Query.h"
#include "platform/plantdb/Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

namespace {

class ContaMensagens : public MessageService {
public:
    int messageBox(QWidget*, const QString&, const QString&, MsgIcon, int) override { return MsgOk; }
    void mensagemPadrao(QWidget*, const QString&, int, bool) override { ++mostradas; }
    std::atomic<int> mostradas{0};
};

struct Estacao {
    QTemporaryDir pasta;
    std::unique_ptr<plantdb::Connection> conexao;
    std::unique_ptr<db::Database> base;
    std::unique_ptr<TcpPrinterSink> impressora;
    ContaMensagens mensagens;

    Estacao()
    {
        qputenv("PLANTFLOOR_STATION_FILE", QFile::encodeName(pasta.filePath(QStringLiteral("station.ini"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(pasta.path()));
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
    e.idLayoutImpressao = 901;
    e.numeroCaixa = QStringLiteral("00012345");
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
