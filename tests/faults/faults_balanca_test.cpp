// A network scale whose link drops in the middle of a frame: the operator is told once, the
// frame cut short never becomes a reading, and once the scale is back and the reading restarted
// the weights read are the scale's own again.

#include "support/StationFixture.h"

#include "devices/Rotinas.h"
#include "devices/TcpClient.h"
#include "devices/U_RotinaBalanca.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace {

class BalancaDeRede : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
        QObject::connect(&servidor, &QTcpServer::newConnection, [this] { balanca = servidor.nextPendingConnection(); });
        parametros.Parametrizado = true;
        parametros.balancaComunicacao = "I";
        parametros.balancaIP = "127.0.0.1";
        parametros.balancaIpPorta = servidor.serverPort();
        // Frames of 25 characters after STX: the stability mark, a blank, the weight in grams
        // on six digits with two implied decimals, then filler.
        leitor.CaracterInicioString = 2;
        leitor.UtilizaEstabilizacaoBalanca = 1;
        leitor.PosicaoCaracterEstabilizacao = 1;
        leitor.CaracterPesoEstavel = QStringLiteral("S");
        leitor.PosicaoInicioPeso = 3;
        leitor.TamanhoPeso = 6;
        leitor.CasasDecimaisPeso = 2;
        // What the production screen does with the scale's bytes.
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            QString quadro;
            leitor.geraStringLeitura(QString::fromLatin1(socket.readAll()), quadro);
            for (; !quadro.isEmpty(); quadro.clear(), leitor.geraStringLeitura(QString(), quadro)) {
                leitor.processarString(quadro);
                pesos << leitor.Peso();
            }
        });
    }

    // The operator starts (or restarts) reading the scale.
    bool iniciarLeitura()
    {
        balanca = nullptr;
        EXPECT_FALSE(ConfigurarPortaBalanca(&socket, parametros));
        return VerificarConexaoBalancaIP(&socket) && QTest::qWaitFor([this] { return !balanca.isNull(); }, 10000);
    }

    static QByteArray quadro(int centigramas)
    {
        return "\x02"
            + QStringLiteral("S %1 kg").arg(centigramas, 6, 10, QLatin1Char('0')).leftJustified(25, u'.').toLatin1()
            + "\r\n";
    }

    bool esperarPesos(qsizetype quantos)
    {
        return QTest::qWaitFor([&] { return pesos.size() >= quantos; }, 10000);
    }

    QTcpServer servidor;
    QPointer<QTcpSocket> balanca;
    TcpClient socket{"ssClientBalanca"};
    TParametrizacaoPeriferico parametros;
    TBalanca leitor;
    QList<double> pesos;
};

TEST_F(BalancaDeRede, QuadroCortadoPelaQuedaNaoViraPesoEAvisaUmaVez)
{
    ASSERT_TRUE(iniciarLeitura());
    for (int i = 0; i < 3; ++i)
        balanca->write(quadro(1250));
    ASSERT_TRUE(esperarPesos(3));

    // The link drops after the weight of a frame went out, before its end.
    QSignalSpy perdas(&socket, &TcpClient::lost);
    balanca->write(quadro(9900).left(12));
    balanca->flush();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return socket.bytesAvailable() == 0 && !leitor.bufferSerial().isEmpty(); }, 10000));
    balanca->abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return perdas.count() > 0; }, 10000));
    pump();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Porta de Comunicação parametrizada \"127.0.0.1:%1\" "
                                         "não existe ou está indisponível.")
                              .arg(servidor.serverPort())});

    // The scale is back and the operator restarts the reading: its own weights come through.
    messages.clear();
    ASSERT_TRUE(iniciarLeitura());
    for (int i = 0; i < 3; ++i)
        balanca->write(quadro(2000));
    ASSERT_TRUE(esperarPesos(6));
    pump();
    EXPECT_EQ(pesos, (QList<double>{12.5, 12.5, 12.5, 20, 20, 20}));
    EXPECT_TRUE(messages.calls().empty());
    EXPECT_EQ(perdas.count(), 1);
}

} // namespace
