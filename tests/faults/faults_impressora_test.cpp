// A printer that fails now and then under a long box label job: every label ends either at the
// printer once with its box row, or undone with its motive and told to the operator; no box is
// lost, none counted twice, no number used twice.

#include "labelworker/LabelWorkerFixture.h"

#include <QSet>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace {

// A network label printer on a loopback port that refuses every 10th connection (accepted and
// reset at once) and drops every 10th from the 5th on after the first kilobyte of the label. Its
// receive window is small, so a label it drops was never all acknowledged, as a printer whose
// buffer fills while it prints. Jobs read to their end are the labels it printed.
class ImpressoraFalha {
public:
    ImpressoraFalha()
    {
        escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int pequeno = 4096;
        ::setsockopt(escuta_, SOL_SOCKET, SO_RCVBUF, &pequeno, sizeof pequeno);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(escuta_, 8);
        socklen_t n = sizeof a;
        ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &n);
        porta_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { atender(); });
    }
    ~ImpressoraFalha()
    {
        parar_ = true;
        thread_.join();
        ::close(escuta_);
    }

    quint16 porta() const { return porta_; }
    std::vector<QByteArray> impressos() const
    {
        std::lock_guard<std::mutex> trava(mutex_);
        return impressos_;
    }
    int conexoes() const { return conexoes_; }
    int recusadas() const { return recusadas_; }
    int derrubadas() const { return derrubadas_; }

private:
    static void resetar(int c)
    {
        const linger l{1, 0};
        ::setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        ::close(c);
    }

    void atender()
    {
        while (!parar_) {
            pollfd p{escuta_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int c = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                continue;
            const int k = ++conexoes_;
            if (k % 10 == 0) {
                ++recusadas_;
                resetar(c);
                continue;
            }
            const qsizetype limite = k % 10 == 5 ? 1024 : -1;
            QByteArray job;
            char buf[4096];
            bool fim = false;
            while (!parar_) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 50) <= 0)
                    continue;
                const size_t quero
                    = limite < 0 ? sizeof buf : std::min<size_t>(sizeof buf, size_t(limite - job.size()));
                const ssize_t n = ::recv(c, buf, quero, 0);
                if (n <= 0) {
                    fim = n == 0;
                    break;
                }
                job.append(buf, n);
                if (limite >= 0 && job.size() >= limite)
                    break;
            }
            if (limite >= 0) {
                ++derrubadas_;
                resetar(c);
                continue;
            }
            ::close(c);
            if (fim) {
                std::lock_guard<std::mutex> trava(mutex_);
                impressos_.push_back(job);
            }
        }
    }

    int escuta_ = -1;
    quint16 porta_ = 0;
    std::atomic<bool> parar_{false};
    std::atomic<int> conexoes_{0};
    std::atomic<int> recusadas_{0};
    std::atomic<int> derrubadas_{0};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<QByteArray> impressos_;
};

class ImpressoraQueFalha : public LabelWorkerTest { };

TEST_F(ImpressoraQueFalha, CadaEtiquetaImpressaUmaVezOuDesfeitaEAvisada)
{
    constexpr int Pedidas = 200;
    ImpressoraFalha impressoraFalha;
    StationSettings::setValue(QStringLiteral("printers/LPT2"),
                              QStringLiteral("socket://127.0.0.1:%1").arg(impressoraFalha.porta()));
    // A label of about 60 kB (a layout with its graphics): the box number, a dash, the body.
    layoutTexto(901,
                QStringLiteral("SELECT L.NUMERO_CAIXA, RPAD('X', 60000, 'X') CORPO FROM ZEFRA_PCP.LOTE_ENTRADA L"
                               " WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA"));
    registro(901, 1, 1, 0);
    campo(1, 1, QStringLiteral("V"), QStringLiteral("NUMERO_CAIXA"));
    campo(1, 2, QStringLiteral("F"), QStringLiteral("-"));
    campo(1, 3, QStringLiteral("V"), QStringLiteral("CORPO"));

    // As the production and pallet roads print: each label numbered, its box recorded.
    TEtiqueta e = etiquetaCaixa(901, QString(), Pedidas);
    e.geraLoteEntrada = true;
    e.sequencialProduto = 7;
    e.pesoLiquido = 12.5;
    TGeraEtiquetaTesteira w(e);
    w.Execute();
    EXPECT_FALSE(w.trabalho()->resultado().falhou()) << w.trabalho()->resultado().texto.toStdString();
    EXPECT_EQ(w.trabalho()->resultado().etiquetas, Pedidas);
    EXPECT_EQ(impressoraFalha.conexoes(), Pedidas);

    // At the printer: each label once, whole.
    QStringList naImpressora;
    for (const QByteArray& job : impressoraFalha.impressos()) {
        const QString texto = QString::fromLatin1(job);
        const QString numero = texto.section(QLatin1Char('-'), 0, 0);
        EXPECT_EQ(texto, numero + QLatin1Char('-') + QString(60000, QLatin1Char('X')) + QStringLiteral("\r\n"))
            << "a label reached the printer cut";
        naImpressora << numero;
    }
    const QSet<QString> impressas(naImpressora.begin(), naImpressora.end());
    EXPECT_EQ(impressas.size(), naImpressora.size()) << "a label printed twice";

    // In the database: a live box for every printed label and for nothing else; every other
    // label undone with its motive.
    QStringList vivas;
    for (const auto& r :
         sql(QStringLiteral("SELECT NUMERO_CAIXA FROM ZEFRA_PCP.LOTE_ENTRADA WHERE CANCELADO = 0")).rows)
        vivas << r[0].toString();
    const QSet<QString> caixasVivas(vivas.begin(), vivas.end());
    EXPECT_EQ(caixasVivas.size(), vivas.size()) << "a box number used twice among live boxes";
    EXPECT_EQ(caixasVivas, impressas);
    QStringList desfeitas;
    for (const auto& r :
         sql(QStringLiteral("SELECT NUMERO_CAIXA, MOTIVO FROM ZEFRA_PCP.LOTE_ENTRADA_NAO_IMPRESSO")).rows) {
        EXPECT_EQ(r[1].toString(), QStringLiteral("04-Falha na impressão"));
        desfeitas << r[0].toString();
    }
    const QSet<QString> caixasDesfeitas(desfeitas.begin(), desfeitas.end());
    EXPECT_FALSE(caixasDesfeitas.intersects(caixasVivas)) << "a box both printed and undone";
    EXPECT_EQ(caixasDesfeitas.size(), desfeitas.size()) << "a box number used twice";
    EXPECT_EQ(naImpressora.size() + desfeitas.size(), Pedidas);
    EXPECT_EQ(int(desfeitas.size()), impressoraFalha.recusadas() + impressoraFalha.derrubadas());

    // The operator was told of every failed label, once: the connection refused, or the label
    // not taken whole.
    const std::vector<MensagensGravadas::Mensagem> m = mensagens.lista();
    EXPECT_EQ(m.size(), size_t(desfeitas.size()));
    const QStringList falhas{QStringLiteral("Problemas ao abrir a porta LPT2 da impressora !"),
                             QStringLiteral("Problemas ao enviar dados para a impressora !")};
    for (const MensagensGravadas::Mensagem& msg : m)
        EXPECT_TRUE(falhas.contains(msg.texto)) << msg.texto.toStdString();

    std::printf("failing printer: %d labels asked, %d printed, %d undone (%d refused, %d dropped), %d messages, "
                "%d duplicates\n",
                Pedidas, int(naImpressora.size()), int(desfeitas.size()), impressoraFalha.recusadas(),
                impressoraFalha.derrubadas(), int(m.size()),
                int(naImpressora.size() - impressas.size() + vivas.size() - caixasVivas.size()));
}

} // namespace
