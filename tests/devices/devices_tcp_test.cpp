#include "support/StationFixture.h"

#include "devices/Rotinas.h"
#include "devices/TcpClient.h"
#include "devices/U_RotinaBalanca.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace {

class TcpScale : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QTcpServer::newConnection, [this] { peer = server.nextPendingConnection(); });
        parametros.Parametrizado = true;
        parametros.balancaComunicacao = "I";
        parametros.balancaIP = "127.0.0.1";
        parametros.balancaIpPorta = server.serverPort();
    }

    // Connects the scale socket as the production screen does.
    bool connectScale()
    {
        EXPECT_FALSE(ConfigurarPortaBalanca(&socket, parametros)); // the connection completes later
        const bool ok = VerificarConexaoBalancaIP(&socket);
        // The server side accepts when the kernel has queued the connection, which a loaded
        // machine may do a while after the client saw it connected.
        return ok && QTest::qWaitFor([this] { return !peer.isNull(); }, 10000);
    }

    QTcpServer server;
    QPointer<QTcpSocket> peer;
    TcpClient socket{"ssClientBalanca"};
    TParametrizacaoPeriferico parametros;
};

TEST_F(TcpScale, ConnectsWithinTheWaitAndReportsNothing)
{
    ASSERT_TRUE(connectScale());
    EXPECT_TRUE(socket.active());
    EXPECT_TRUE(messages.calls().empty());
}

// Frames cut at random places by the network still come out whole and in order.
TEST_F(TcpScale, FramesSplitAtRandomPlacesComeOutWhole)
{
    ASSERT_TRUE(connectScale());
    TBalanca balanca;
    balanca.CaracterInicioString = 2;
    QStringList frames;
    qsizetype lidos = 0;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        const QByteArray chegou = socket.readAll();
        lidos += chegou.size();
        QString frame;
        balanca.geraStringLeitura(QString::fromLatin1(chegou), frame);
        if (!frame.trimmed().isEmpty())
            frames << frame;
    });

    QStringList sent;
    QByteArray stream;
    for (int i = 0; i < 40; ++i) {
        const QString f
            = QStringLiteral("S %1 kg ......... %2").arg(i, 4, 10, QLatin1Char('0')).arg(i % 7).leftJustified(25, u'.');
        sent << f;
        stream += "\x02" + f.toLatin1() + "\r\n";
    }
    QRandomGenerator rnd(1234);
    for (qsizetype at = 0; at < stream.size();) {
        const qsizetype n = std::min<qsizetype>(rnd.bounded(1, 40), stream.size() - at);
        peer->write(stream.mid(at, n));
        peer->flush();
        at += n;
        pump(5); // each piece arrives as a read of its own
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return lidos == stream.size(); }, 10000));
    // Frames left queued behind the last read come out on the next calls.
    for (QString frame;; frame.clear()) {
        balanca.geraStringLeitura(QString(), frame);
        if (frame.isEmpty())
            break;
        frames << frame;
    }
    EXPECT_EQ(frames, sent);
}

TEST_F(TcpScale, NothingListeningIsReported)
{
    const quint16 porta = server.serverPort();
    server.close();
    EXPECT_FALSE(ConfigurarPortaBalanca(&socket, parametros));
    EXPECT_FALSE(VerificarConexaoBalancaIP(&socket));
    EXPECT_FALSE(socket.active());
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Porta de Comunicação parametrizada \"127.0.0.1:%1\" "
                                         "não existe ou está indisponível.")
                              .arg(porta)});
}

TEST_F(TcpScale, ScaleWithoutAddressIsReportedAtOnce)
{
    parametros.balancaIP.clear();
    EXPECT_FALSE(ConfigurarPortaBalanca(&socket, parametros));
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.startsWith(
        QStringLiteral("Não foi possível abrir a porta de comunicação \":%1\r").arg(server.serverPort())));
    EXPECT_EQ(messages.calls()[0].caption, QStringLiteral(".:: Advertência ::."));
}

// Waiting for the scale must not run the screen's other handlers in the middle of another one.
TEST_F(TcpScale, WaitingRunsNoOtherHandler)
{
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    QObject::connect(&socket, &QAbstractSocket::connected, [&] { EXPECT_FALSE(timerRan); });
    ConfigurarPortaBalanca(&socket, parametros);
    VerificarConexaoBalancaIP(&socket);
    EXPECT_FALSE(timerRan);
    pump();
    EXPECT_TRUE(timerRan);
}

TEST_F(TcpScale, DroppedLinkIsReportedOnceAndTheSocketStaysUsable)
{
    ASSERT_TRUE(connectScale());
    QSignalSpy perdas(&socket, &TcpClient::lost);
    peer->abort();
    EXPECT_TRUE(QTest::qWaitFor([&] { return perdas.count() > 0; }, 10000));
    pump();
    EXPECT_EQ(perdas.count(), 1);
    EXPECT_FALSE(socket.active());
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Porta de Comunicação parametrizada \"127.0.0.1:%1\" "
                                         "não existe ou está indisponível.")
                              .arg(server.serverPort())});

    // Choosing the scale again connects anew.
    messages.clear();
    peer = nullptr;
    ASSERT_TRUE(connectScale());
    FecharDispositivo(&socket);
    pump();
    EXPECT_FALSE(socket.active());
    EXPECT_EQ(perdas.count(), 1); // our own close is no loss
    EXPECT_TRUE(messages.calls().empty());
}

} // namespace
