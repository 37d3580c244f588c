/*
 * Plays one soak run from the making of the plant file to the printed report. Every station, and
 * the back office, is another process of this same program, steered by short words ("vai", "para",
 * "sai") and answering with journal lines that arrive through `aoLer`. Those lines set `pronta`
 * and `terminou`, and Executa moves from one phase to the next by waiting in Espera, which keeps
 * the event loop turning meanwhile. Labels are collected from the printers only after the wait for
 * the stations to stop, then handed with the processes to TVerificacao, whose figures decide the
 * exit status.
 */
#include "Coordenador.h"

#include "EtiquetasImpressas.h"
#include "PlantaSoak.h"
#include "Relatorio.h"
#include "Verificacao.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace {

// The machine's 1-minute load average: the times mean little without it.
QString Carga()
{
    // The first field of the line is the 1-minute figure. Where the file cannot be opened the
    // report shows "?" and the run goes on.
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readLine()).section(QLatin1Char(' '), 0, 0)
                                       : QStringLiteral("?");
}

// Progress goes to stderr, which leaves stdout to the final report alone.
void Progresso(const QString& texto)
{
    std::fprintf(stderr, "plant-soak: %s\n", qPrintable(texto));
    std::fflush(stderr);
}

} // namespace

// With the default 20 stations, 600 s and rate 1 this gives 12 reading and 8 weighing stations,
// and 600 / 2 * 1.1 + 30 = 360 boxes for each reading station.
TCoordenador::TCoordenador(const TOpcoesSoak& opcoes)
    : opcoes_(opcoes)
{
    // The plant's mix: 12 reading stations to 8 weighing ones.
    leitoras_ = std::max(1, int(std::lround(opcoes_.estacoes * 12.0 / 20.0)));
    // A lone station stays a reading one, so Produtoras() is then 0; from two stations up at least
    // one weighs.
    if (opcoes_.estacoes > 1)
        leitoras_ = std::min(leitoras_, opcoes_.estacoes - 1);
    // A box every 2 s at the plant's pace, with room for the reads again and the pallets' turns.
    leiturasPorEstacao_ = int(opcoes_.segundos * opcoes_.ritmo / 2 * 1.1) + 30;
}

TCoordenador::~TCoordenador()
{
    // Processes can still be running here when Executa gave up early or a station did not stop in
    // time.
    for (auto& p : processos_)
        if (!p->Encerrou())
            p->Mata();
}

// The condition is tested before the deadline, so one that already holds succeeds even with no
// time left. Executa also passes a condition that is never true, to let a stretch of the shift go
// by with events still handled; a plain sleep would hold up the half-way memory timer.
bool TCoordenador::Espera(const std::function<bool()>& condicao, int ms)
{
    QDeadlineTimer limite(ms);
    while (!condicao()) {
        if (limite.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Keeps the loop from spinning when there are no events.
        QThread::msleep(2);
    }
    return true;
}

// The pointers are borrowed: they hold only as long as `processos_` keeps its elements.
std::vector<TProcessoEstacao*> TCoordenador::Processos() const
{
    std::vector<TProcessoEstacao*> r;
    for (const auto& p : processos_)
        r.push_back(p.get());
    return r;
}

bool TCoordenador::IniciaProcessos(const QString& pasta, const QString& banco)
{
    const QString programa = QCoreApplication::applicationFilePath();
    // A higher rate shortens the interval: at rate 2 a reading station acts every 1000 ms instead
    // of 2000, a weighing one every 1500 instead of 3000.
    const auto intervalo = [this](double ms) { return QString::number(int(std::lround(ms / opcoes_.ritmo))); };
    for (int e = 1; e <= opcoes_.estacoes; ++e) {
        // Numbers 1 to `leitoras_` read and the rest weigh. PesoPadrao and the plant's making take
        // the same split, so it must not change in one place only.
        const bool leitura = e <= leitoras_;
        auto p = std::make_unique<TProcessoEstacao>(leitura ? TTipoEstacao::Leitura : TTipoEstacao::Producao, e,
                                                    TPlantaSoak::NomeEstacao(e));
        // The printer comes before its station because its port goes on the station's command
        // line.
        impressoras_[e] = std::make_unique<TcpPrinterSink>();
        QStringList
            argumentos{QStringLiteral("--estacao"),    leitura ? QStringLiteral("leitura") : QStringLiteral("producao"),
                       QStringLiteral("--numero"),     QString::number(e),
                       QStringLiteral("--banco"),      banco,
                       QStringLiteral("--impressora"), QString::number(impressoras_[e]->port()),
                       QStringLiteral("--intervalo"),  intervalo(leitura ? 2000 : 3000),
                       QStringLiteral("--leituras"),   QString::number(leiturasPorEstacao_)};
        if (!leitura && TPlantaSoak::PesoPadrao(e, leitoras_))
            argumentos << QStringLiteral("--pesopadrao");
        p->Inicia(programa, argumentos, pasta + QLatin1Char('/') + p->nome);
        processos_.push_back(std::move(p));
    }
    auto retaguarda = std::make_unique<TProcessoEstacao>(TTipoEstacao::Retaguarda, 0, QStringLiteral("RETAGUARDA"));
    retaguarda->Inicia(programa,
                       {QStringLiteral("--estacao"), QStringLiteral("retaguarda"), QStringLiteral("--banco"), banco},
                       pasta + QStringLiteral("/RETAGUARDA"));
    // The back office sits in the same list, so it is waited for, started, stopped and counted
    // like a station, but it has no printer.
    processos_.push_back(std::move(retaguarda));
    for (auto& p : processos_)
        p->aoLer = [](TProcessoEstacao& processo, const diario::Linha& l) {
            if (l.tipo() == QLatin1String("pronta")) {
                processo.pronta = true;
            } else if (l.tipo() == QLatin1String("fim")) {
                // Its memory before it lets go of anything, then it may leave.
                processo.memoriaFim = processo.Memoria();
                // This flag, not the exit of the process, marks a clean stop: a station that ends
                // without writing "fim" is counted in the report.
                processo.terminou = true;
                processo.Envia("sai");
            }
        };
    // The five minutes are for all the processes together, not for each one.
    const bool prontas = Espera(
        [this] {
            for (const auto& p : processos_)
                if (!p->pronta)
                    return false;
            return true;
        },
        300000);
    for (const auto& p : processos_)
        if (!p->pronta)
            Progresso(QStringLiteral("%1 did not get ready (see %2/%1/stderr.log)").arg(p->nome, pasta));
    return prontas;
}

int TCoordenador::Executa()
{
    std::unique_ptr<QTemporaryDir> temporaria;
    QString pasta = opcoes_.pasta;
    if (pasta.isEmpty()) {
        temporaria = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/plant-soak-XXXXXX"));
        pasta = temporaria->path();
    }
    QDir().mkpath(pasta);
    const QString banco = pasta + QStringLiteral("/plant.db");
    QElapsedTimer relogio;
    relogio.start();
    // The plant must be there before any process starts, as each is given its path.
    TPlantaSoak::Cria(banco, leitoras_, Produtoras(), leiturasPorEstacao_);
    Progresso(QStringLiteral("plant made in %1 s: %2 reading stations, %3 weighing stations, %4 boxes each to read")
                  .arg(double(relogio.elapsed()) / 1000, 0, 'f', 1)
                  .arg(leitoras_)
                  .arg(Produtoras())
                  .arg(leiturasPorEstacao_));
    if (!IniciaProcessos(pasta, banco))
        return 2;
    Progresso(
        QStringLiteral("stations ready in %1 s; the shift starts").arg(double(relogio.elapsed()) / 1000, 0, 'f', 1));

    // Memory is taken from every process before the first "vai", so that the measuring neither
    // includes work of the shift nor spreads out the stations' start.
    for (auto& p : processos_)
        p->memoriaInicio = p->Memoria();
    for (auto& p : processos_)
        p->Envia("vai");
    const QString cargaInicio = Carga();
    QElapsedTimer turno;
    turno.start();
    // Half-way, memory again: what grows after the start is warming up, what grows after the
    // middle is the shift's.
    QTimer::singleShot(opcoes_.segundos * 500, [this] {
        // `segundos` * 500 is half the run in milliseconds: 300000 for 600 s.
        for (auto& p : processos_)
            p->memoriaMeio = p->Memoria();
    });
    QString morta;
    // 0 is a valid time to kill; only a negative one turns it off. The first weighing station
    // without --pesopadrao is taken, and if there is none the run goes on with no kill.
    if (opcoes_.matarApos >= 0 && Produtoras() > 0) {
        Espera([] { return false; }, opcoes_.matarApos * 1000);
        for (auto& p : processos_)
            if (p->tipo == TTipoEstacao::Producao && !TPlantaSoak::PesoPadrao(p->numero, leitoras_)) {
                // At its next confirmation, while the worker makes that label; else after a while.
                p->matarNaConfirmacao = true;
                Espera([&p] { return p->morta; }, 10000);
                if (!p->morta)
                    p->Mata();
                p->EsperaFim(30000);
                morta = QStringLiteral("%1 after %2 s, as it confirmed a weighing")
                            .arg(p->nome)
                            .arg(double(turno.elapsed()) / 1000, 0, 'f', 1);
                Progresso(QStringLiteral("killed %1").arg(morta));
                break;
            }
    }
    // What the kill used up is taken off, so the shift keeps its length: after 70 s spent there, a
    // 600 s run waits 530 s more. If the time is already over, the wait is 0.
    Espera([] { return false; }, int(std::max<qint64>(0, qint64(opcoes_.segundos) * 1000 - turno.elapsed())));
    const QString cargaFim = Carga();
    for (auto& p : processos_)
        p->Envia("para");
    // After "para" a station lets its jobs end, writes "fim" and is answered "sai", so exit is
    // what is waited for. The killed station counts as ended.
    const bool pararam = Espera(
        [this] {
            for (const auto& p : processos_)
                if (!p->morta && !p->Encerrou())
                    return false;
            return true;
        },
        300000);
    // The checks still run after this, on whatever the stations did.
    if (!pararam)
        Progresso(QStringLiteral("a station did not stop in time"));
    // The last connections of the printers end as the stations' jobs did.
    QThread::msleep(300);

    std::map<int, std::vector<TEtiquetaImpressa>> etiquetas;
    for (const auto& [e, impressora] : impressoras_) {
        etiquetas[e] = EtiquetasImpressas(impressora->jobs());
        // What the printer got, beside the station's journal.
        QFile registro(pasta + QLatin1Char('/') + TPlantaSoak::NomeEstacao(e) + QStringLiteral("/printer.log"));
        // The checks use `etiquetas`, not this log, so a log that cannot be opened costs only the
        // log.
        if (registro.open(QIODevice::WriteOnly | QIODevice::Truncate))
            for (const TEtiquetaImpressa& et : etiquetas[e])
                registro.write(QStringLiteral("%1 %2 %3\n")
                                   .arg(et.ultimoByte)
                                   .arg(et.completa ? QStringLiteral("whole") : QStringLiteral("cut"), et.codigo)
                                   .toUtf8());
    }
    TRelatorio relatorio;
    relatorio.Figura(QStringLiteral("run"),
                     QStringLiteral(
                         "%1 stations (%2 reading boxes into pallets, %3 weighing and labelling), rate %4, %5 s, "
                         "the back office holding the write lock up to %6 s every %7 s")
                         .arg(opcoes_.estacoes)
                         .arg(leitoras_)
                         .arg(Produtoras())
                         .arg(opcoes_.ritmo)
                         .arg(opcoes_.segundos)
                         .arg(2)
                         .arg(10));
    // Worked from the same 2 s and 3 s intervals the stations were given: 12 * 600 / 2 = 3600
    // reads and 8 * 600 / 3 = 1600 weighings by default.
    relatorio.Figura(QStringLiteral("the pace asks for"),
                     QStringLiteral("about %1 box reads and %2 weighings")
                         .arg(qint64(leitoras_ * opcoes_.segundos * opcoes_.ritmo / 2))
                         .arg(qint64(Produtoras() * opcoes_.segundos * opcoes_.ritmo / 3)));
    relatorio.Figura(QStringLiteral("machine"),
                     QStringLiteral("%1 cores, load average %2 at the start and %3 at the end")
                         .arg(QThread::idealThreadCount())
                         .arg(cargaInicio, cargaFim));
    if (!morta.isEmpty())
        relatorio.Figura(QStringLiteral("station killed"), morta);
    // The station killed on purpose is left out, or every run with a kill would fail.
    int naoPararam = 0;
    for (const auto& p : processos_)
        naoPararam += !p->morta && !p->terminou;
    relatorio.Zero(QStringLiteral("stations that did not stop cleanly"), naoPararam);
    TVerificacao verificacao(banco, Processos(), etiquetas, relatorio);
    verificacao.Executa();
    // Read after the checks have added their figures; the percentiles in the summary also come
    // from them.
    const QStringList falhas = relatorio.Falhas();
    const QString resumo
        = QStringLiteral("summary: %1; box read p99 %2 ms, confirmation to label p99 %3 ms, memory growth up to %4 %")
              .arg(falhas.isEmpty() ? QStringLiteral("PASS, every zero figure is 0")
                                    : QStringLiteral("FAIL, ") + falhas.join(QStringLiteral(", ")))
              .arg(verificacao.p99Leitura, 0, 'f', 1)
              .arg(verificacao.p99Etiqueta, 0, 'f', 1)
              .arg(verificacao.crescimentoMaximo, 0, 'f', 1);
    for (const QString& l : relatorio.Linhas(resumo))
        std::printf("%s\n", qPrintable(l));
    std::fflush(stdout);
    // Only a temporary folder needs this; one named in the options is not removed here.
    if (temporaria && relatorio.Falhou()) {
        temporaria->setAutoRemove(false);
        Progresso(QStringLiteral("the run's files stay in %1").arg(pasta));
    }
    return relatorio.Falhou() ? 1 : 0;
}
