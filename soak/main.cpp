// plant-soak: a plant's shift on one machine, one process per station on one plant file, and the
// figures of what the plant relies on at the end.
//
//   plant-soak [--stations N] [--rate R] [--seconds S | --minutes M] [--kill-after S] [--folder DIR]
//
// The same program is each station's process (--estacao leitura|producao|retaguarda), started by
// the run itself.

#include "AmbienteEstacao.h"
#include "Coordenador.h"
#include "Diario.h"
#include "EscritorRetaguarda.h"
#include "EstacaoLeitura.h"
#include "EstacaoProducao.h"

#include "frame/StationSettings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSocketNotifier>

#include <functional>

#include <unistd.h>

namespace {

// The coordinator's orders on standard input, a line each: "vai", "para", "sai".
void OuveOrdens(QObject* dono, const std::function<void(const QByteArray&)>& ordem)
{
    // The notifier is a child of dono, so it lasts as long as the application object that
    // RodaEstacao passes in.
    auto* notificador = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, dono);
    // An order may arrive split over several reads, so the bytes still without a newline must
    // outlive each call; the lambda's shared pointer keeps them. With "vai\npa" then "ra\n", the
    // first read gives "vai" and leaves "pa", and the second completes "para".
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(notificador, &QSocketNotifier::activated, dono, [notificador, buffer, ordem] {
        char bloco[256];
        // One read per activation is enough: input beyond 256 bytes keeps the descriptor readable,
        // and the notifier fires again.
        const ssize_t n = ::read(STDIN_FILENO, bloco, sizeof bloco);
        if (n <= 0) {
            // The coordinator is gone: so is the shift.
            notificador->setEnabled(false);
            // End of input stays readable, so the notifier is turned off first or it would fire
            // without end. A read error takes the same path.
            ordem("sai");
            return;
        }
        buffer->append(bloco, n);
        for (qsizetype fim = buffer->indexOf('\n'); fim >= 0; fim = buffer->indexOf('\n')) {
            const QByteArray linha = buffer->left(fim).trimmed();
            // The line and its newline leave the buffer before the order runs, so the buffer
            // already holds just the input still to handle.
            buffer->remove(0, fim + 1);
            ordem(linha);
        }
    });
}

// A station's process: set up, "pronta", the shift between "vai" and "para", its jobs let out,
// "fim", and out at "sai".
template <typename Estacao>
int RodaEstacao(QApplication& app, Estacao& estacao)
{
    // Abre comes before "pronta", so the station has finished opening when it reports itself
    // ready. Orders sent before the notifier exists wait in standard input.
    estacao.Abre();
    diario::Escreve(QStringLiteral("pronta"));
    // The handler holds this flag and estacao by reference, which works because exec() below keeps
    // this frame alive while orders arrive.
    bool parada = false;
    OuveOrdens(&app, [&](const QByteArray& ordem) {
        if (ordem == "vai") {
            estacao.Inicia();
        } else if (ordem == "para" && !parada) {
            // Set before Para runs, so a repeated "para" neither stops the station twice nor
            // writes a second "fim".
            parada = true;
            estacao.Para();
            diario::Escreve(QStringLiteral("fim"));
        } else if (ordem == "sai") {
            // "sai" just ends the event loop: without an earlier "para", Para is not called and no
            // "fim" is written.
            app.quit();
        }
    });
    return app.exec();
}

// Builds the station that --estacao names and hands it to RodaEstacao, which needs only Abre,
// Inicia and Para from it. The station lives on this stack frame until the event loop ends.
int Estacao(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser p;
    const QCommandLineOption tipo(QStringLiteral("estacao"), QString(), QStringLiteral("tipo"));
    const QCommandLineOption numero(QStringLiteral("numero"), QString(), QStringLiteral("n"));
    const QCommandLineOption banco(QStringLiteral("banco"), QString(), QStringLiteral("arquivo"));
    const QCommandLineOption impressora(QStringLiteral("impressora"), QString(), QStringLiteral("porta"));
    const QCommandLineOption intervalo(QStringLiteral("intervalo"), QString(), QStringLiteral("ms"));
    const QCommandLineOption leituras(QStringLiteral("leituras"), QString(), QStringLiteral("n"));
    const QCommandLineOption pesoPadrao(QStringLiteral("pesopadrao"), QString());
    p.addOptions({tipo, numero, banco, impressora, intervalo, leituras, pesoPadrao});
    p.process(app);
    const QString arquivo = p.value(banco);
    if (p.value(tipo) == QLatin1String("retaguarda")) {
        // Gives the writer the three calls RodaEstacao expects. This branch returns before the
        // printer setting and TAmbienteEstacao, as the writer works from the plant file's path
        // alone.
        struct Retaguarda {
            explicit Retaguarda(const QString& a)
                : escritor(a)
            {
            }
            void Abre() { }
            void Inicia() { escritor.Inicia(); }
            void Para() { escritor.Para(); }
            TEscritorRetaguarda escritor;
        } retaguarda(arquivo);
        return RodaEstacao(app, retaguarda);
    }
    // The station's label printer: its loopback peer in the coordinator.
    StationSettings::setValue(QStringLiteral("printers/LPT1"),
                              QStringLiteral("socket://127.0.0.1:%1").arg(p.value(impressora)));
    // Declared ahead of the station that receives it, so it is destroyed after that station.
    TAmbienteEstacao ambiente(arquivo);
    if (p.value(tipo) == QLatin1String("leitura")) {
        TEstacaoLeitura estacao(ambiente, p.value(numero).toInt(), p.value(leituras).toInt(),
                                p.value(intervalo).toInt());
        return RodaEstacao(app, estacao);
    }
    // Whatever type is neither "retaguarda" nor "leitura" ends up here. A number that is absent or
    // unreadable becomes 0, since toInt gives 0 on failure.
    TEstacaoProducao estacao(ambiente, p.value(numero).toInt(), p.value(intervalo).toInt(), p.isSet(pesoPadrao));
    return RodaEstacao(app, estacao);
}

int Coordena(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "A plant's shift on one machine: one process per station on one plant file, a back-office writer, and the "
        "figures of what the plant relies on. Exits 1 when a figure that must be zero is not."));
    p.addHelpOption();
    const QCommandLineOption estacoes(QStringLiteral("stations"),
                                      QStringLiteral("Stations (default 20: 12 reading, 8 weighing)."),
                                      QStringLiteral("n"), QStringLiteral("20"));
    const QCommandLineOption ritmo(QStringLiteral("rate"), QStringLiteral("Times a real plant's pace (default 1)."),
                                   QStringLiteral("r"), QStringLiteral("1"));
    const QCommandLineOption segundos(QStringLiteral("seconds"), QStringLiteral("Length of the shift."),
                                      QStringLiteral("s"));
    const QCommandLineOption minutos(QStringLiteral("minutes"), QStringLiteral("Length of the shift (default 10)."),
                                     QStringLiteral("m"), QStringLiteral("10"));
    const QCommandLineOption matar(QStringLiteral("kill-after"),
                                   QStringLiteral(
                                       "Kill a weighing station (SIGKILL) this many seconds into the shift."),
                                   QStringLiteral("s"));
    const QCommandLineOption pasta(QStringLiteral("folder"),
                                   QStringLiteral("Where the plant file and the stations' folders go (kept)."),
                                   QStringLiteral("dir"));
    p.addOptions({estacoes, ritmo, segundos, minutos, matar, pasta});
    p.process(app);
    TOpcoesSoak o;
    // Text that is no number reads as 0, so "--stations abc" runs one station, not the default 20.
    o.estacoes = std::max(1, p.value(estacoes).toInt());
    // The floor keeps the pace above zero: a rate of 0, negative or unreadable becomes 0.01.
    o.ritmo = std::max(0.01, p.value(ritmo).toDouble());
    // --seconds wins when both lengths are given. Minutes may be fractional and the product is cut
    // to whole seconds: 0.5 gives 30, and the default 10 gives 600.
    o.segundos = p.isSet(segundos) ? p.value(segundos).toInt() : int(p.value(minutos).toDouble() * 60);
    // -1 stands for no kill requested, which keeps it apart from an explicit 0.
    o.matarApos = p.isSet(matar) ? p.value(matar).toInt() : -1;
    o.pasta = p.value(pasta);
    return TCoordenador(o).Executa();
}

} // namespace

int main(int argc, char** argv)
{
    // The role is settled before an application object exists, because a station needs
    // QApplication and the coordinator QCoreApplication, and a process holds one at a time. The
    // match is on the whole argument, so the type must follow as a separate one: "--estacao
    // leitura", not "--estacao=leitura".
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--estacao") == 0)
            return Estacao(argc, argv);
    return Coordena(argc, argv);
}
