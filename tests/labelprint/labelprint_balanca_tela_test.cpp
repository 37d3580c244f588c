// The production-exit screen's scales in-process: serial scales on pseudo-terminals mapped in
// the station settings, a TCP scale on a loopback server, an on-demand scale, and a scale file
// in a temporary folder.

#include "ImpressaoFixture.h"

#include "devices/PacketSplitter.h"
#include "devices/SerialPort.h"
#include "devices/TcpClient.h"
#include "frame/EventGuard.h"
#include "frame/StationSettings.h"
#include "labelprint/BalancaTela.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/Switch.h"
#include "support/Pty.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Runs the event loop until the condition holds or `ms` have passed.
bool Espera(const std::function<bool()>& condicao, int ms = 10000)
{
    // The time is a ceiling and not a delay: the wait ends as soon as the condition holds, and the
    // result is false only if it still fails at the end.
    return QTest::qWaitFor(condicao, ms);
}

// Each test gets a fresh pair of pseudo-terminals and zeroed counters. The screen's follow-up
// steps are replaced by counters in mostra(), so a test sees how often a weight was taken or
// confirmed without running what normally follows.
class BalancaTela : public ImpressaoTest {
protected:
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its two terminals.
        ASSERT_TRUE(balanca1.valid() && balanca3.valid());
        // Scale rows name a port such as COM3; this setting leads that name to the second
        // terminal's path.
        StationSettings::setValue(QStringLiteral("ports/COM3"), balanca3.path);
        linha(1, QStringLiteral("DESOSSA"));
        balancaGenerica(balanca1.path);
    }
    void TearDown() override
    {
        // The login goes while the pseudo-terminals still exist, since they are members and die
        // only with the fixture object. Deleting a null pointer does nothing, so a test that never
        // got as far as the login also passes here.
        delete F_ImpressaoEtiquetasLogin.data();
        ImpressaoTest::TearDown();
    }

    TF_ImpressaoEtiquetas* mostra()
    {
        TF_ImpressaoEtiquetasLogin* login = LoginNaLinha(false);
        TF_ImpressaoEtiquetas* t = CriarF_ImpressaoEtiquetas(login);
        // The hooks are set before any test presses F1, so no weighing can slip past the counters.
        // Both confirmation paths feed the same counter, which is why a double confirmation would
        // show as 2.
        t->Passos.TrataPesagemConcluida = [this] { ++tomadas; };
        t->Passos.BitBtn31Click = [this] { ++confirmacoes; };
        t->Passos.BitBtn3ClickBalanca = [this] { ++confirmacoes; };
        // Records what leaves the serial splitter, whether or not the screen then uses it as a
        // weight. Tests use it to tell "no frame came" from "a frame came and was ignored".
        QObject::connect(t->ComDataPacketBalanca, &PacketSplitter::packet, [this](const QString& p) { pacotes << p; });
        guitest::showAndActivate(t);
        return t;
    }

    // The product in work: its description and the weight at or below which the scale is
    // unloaded.
    // The product in work, as naming it leaves the screen: its details row (description, the
    // weight at or below which the scale is unloaded, no standard weight) and weighing active.
    void produto(TF_ImpressaoEtiquetas* t, double limite)
    {
        // The query is closed before its text changes and opened again with the new limit in its
        // single row. pesagemAtiva comes last because the readers ignore frames until it is set.
        t->Edit2->setText(QStringLiteral("1001"));
        t->Q_DetalhesProduto.close();
        t->Q_DetalhesProduto.setSql(QStringLiteral("SELECT 1001 CODIGO_PRODUTO, 'PICANHA' DESCRICAO, %1 LIMITE_PESO, "
                                                   "0 PERMITE_PESO_PADRAO, 'A' TIPO_PESO_PADRAO FROM DUAL")
                                        .arg(limite));
        t->Q_DetalhesProduto.open();
        t->Label5->setText(QStringLiteral("PICANHA"));
        t->pesagemAtiva = true;
    }

    // Adds one more scale row under parameter set 7. The two numbers are written into the
    // statement and the texts are bound; IP and IP_PORTA are not filled, so a TCP row needs an
    // update of its own.
    void item(int id, const QString& descricao, int padrao, const QString& comunicacao, const QString& porta)
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_BALANCA_ITEM (ID_PARAMETRO_BALANCA_ITEM, "
                           "ID_PARAMETRO_BALANCA, ID_BALANCA, DESCRICAO_BALANCA, PADRAO, COMUNICACAO, PORTA) "
                           "VALUES (%1, 7, 1, :D, %2, :C, :P)")
                .arg(id)
                .arg(padrao),
            {{QStringLiteral("D"), plantdb::BindType::Text, descricao},
             {QStringLiteral("C"), plantdb::BindType::Text, comunicacao},
             {QStringLiteral("P"), plantdb::BindType::Text, porta}});
    }

    Pty balanca1;
    Pty balanca3;
    int tomadas = 0;
    int confirmacoes = 0;
    QStringList pacotes;
};

// Follows one serial scale through moving, stable, resting, emptied and reloaded frames, with a
// limit of 5 and a tare of 0.5.
TEST_F(BalancaTela, SerialFramesShowTheWeightAndAutomaticWeighingTakesEachLoadOnce)
{
    TF_ImpressaoEtiquetas* t = mostra();
    guitest::pressKey(t, Qt::Key_F1);
    ASSERT_TRUE(t->ComPortBalanca->connected()) << t->ComPortBalanca->errorString().toStdString();
    EXPECT_EQ(t->ComDataPacketBalanca->port(), t->ComPortBalanca);
    EXPECT_NE(t->ComPortBalanca->parent(), t) << "the station's scale ports belong to the login context";
    EXPECT_TRUE(Espera([t] { return t->StatusBalanca->StateOn(); }));
    produto(t, 5);
    t->CheckBox2->setChecked(true);
    t->p_tara = 0.5;

    // A moving weight is displayed but not confirmed: gross 12.400 less 0.5 gives net 11.900, and
    // the light stays off.
    balanca1.send(Quadro("M 0012.40"));
    ASSERT_TRUE(Espera([t] { return t->lblPesoBruto->text() == QLatin1String("12.400"); }));
    EXPECT_EQ(t->lblPesoLiq->text(), QStringLiteral("11.900"));
    EXPECT_FALSE(t->LedConfirma->StateOn());

    // The first stable frame lights and is taken at once. Peso_Gravar holds the net weight, 12.50
    // - 0.5 = 12.
    balanca1.send(Quadro("S 0012.50"));
    ASSERT_TRUE(Espera([this] { return tomadas == 1; }));
    EXPECT_TRUE(t->LedConfirma->StateOn());
    EXPECT_DOUBLE_EQ(t->Peso_Gravar, 12);

    // The same load at rest, then an empty scale, then the next box.
    balanca1.send(Quadro("S 0012.50") + Quadro("S 0000.00") + Quadro("S 0012.60"));
    ASSERT_TRUE(Espera([t] { return t->lblPesoBruto->text() == QLatin1String("12.600"); }));
    // The repeated 12.50 is not taken again, 0.00 lies below the limit of 5 and re-arms, and 12.60
    // is the second take.
    EXPECT_EQ(tomadas, 2);
    // Two single frames and then three in one write: the splitter must cut the joined bytes into
    // separate packets.
    EXPECT_EQ(pacotes.size(), 5);

    // A tare above the gross while the lot checks weights never lights.
    t->validaPesoMinimoMaximo = true;
    t->p_tara = 20;
    // The zero frame re-arms the scale first. Without it the missing take could be put down to a
    // resting load instead of the tare, which makes the net 12.70 - 20 = -7.30.
    balanca1.send(Quadro("S 0000.00") + Quadro("S 0012.70"));
    ASSERT_TRUE(Espera([t] { return t->lblPesoBruto->text() == QLatin1String("12.700"); }));
    EXPECT_FALSE(t->LedConfirma->StateOn());
    EXPECT_FALSE(t->BitBtn3->isEnabled());
    EXPECT_EQ(tomadas, 2);
}

TEST_F(BalancaTela, PickingAnotherSerialScaleReadsOnlyItsPort)
{
    // COM1 (default), a row of another kind on COM2, COM3, a TCP row: in the list of devices
    // the rows after the odd one no longer stand at their INDICE.
    item(72, QStringLiteral("BALANCA COM3"), 0, QStringLiteral("S"), QStringLiteral("COM3"));
    item(73, QStringLiteral("BALANCA OUTRA"), 0, QStringLiteral("X"), QStringLiteral("COM2"));
    item(74, QStringLiteral("BALANCA TCP"), 0, QStringLiteral("I"), QString());
    // Port 1 on the loopback address only completes the row; this test never selects the TCP
    // scale.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_BALANCA_ITEM SET IP = '127.0.0.1', IP_PORTA = 1 "
                       "WHERE ID_PARAMETRO_BALANCA_ITEM = 74"));
    TF_ImpressaoEtiquetas* t = mostra();
    EXPECT_TRUE(t->cmbBalanca->isEnabled()) << "several scales to choose from";
    guitest::pressKey(t, Qt::Key_F1);
    ASSERT_TRUE(t->ComPortBalanca->connected());
    // Four rows give three entries, because the row with COMUNICACAO 'X' gets none.
    EXPECT_EQ(t->FListaDeBalanca.size(), 3) << "COM1, COM3 and the TCP clients' entry";
    EXPECT_EQ(t->qryBalanca.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).asInteger(), 71);
    produto(t, 0);

    const int linha3 = t->dsBalanca->Find(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"), 72);
    ASSERT_GE(linha3, 0);
    // INDICE 2 is the COM3 row's place among the rows, but its device is the second entry of the
    // list, at 1. Using INDICE directly as a list index would pick the TCP entry. The -1 makes the
    // check fail if the row cannot be reached.
    EXPECT_EQ(t->qryBalanca.moveTo(linha3) ? t->qryBalanca.fieldByName(QStringLiteral("INDICE")).asInteger() : -1, 2);
    t->cmbBalanca->Choose(linha3);
    ASSERT_TRUE(t->ComPortBalanca->connected());
    EXPECT_EQ(t->ComPortBalanca->port(), QStringLiteral("COM3"));
    EXPECT_EQ(t->ComDataPacketBalanca->port(), t->ComPortBalanca);
    // Choosing a scale resets the label to "0.00", with two decimals, whereas a weight that was
    // read has three. The text therefore tells a reset from a reading of zero.
    EXPECT_EQ(t->lblPesoBruto->text(), QStringLiteral("0.00"));
    EXPECT_FALSE(t->BitBtn3->isEnabled());

    // The frame on COM1 is sent first, so if that port were still being read it would turn up in
    // pacotes before the two from COM3.
    balanca1.send(Quadro("S 0012.00"));
    balanca3.send(Quadro("S 0013.00"));
    ASSERT_TRUE(Espera([t] { return t->lblPesoBruto->text() == QLatin1String("13.000"); }));
    balanca3.send(Quadro("S 0014.00"));
    ASSERT_TRUE(Espera([t] { return t->lblPesoBruto->text() == QLatin1String("14.000"); }));
    // Comparing the whole list proves both that COM1 stayed silent and that no COM3 frame was lost
    // or doubled.
    EXPECT_EQ(pacotes,
              (QStringList{QString::fromLatin1(Quadro("S 0013.00")), QString::fromLatin1(Quadro("S 0014.00"))}));

    // Back to the first scale: its own device again.
    const int linha1 = t->dsBalanca->Find(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"), 71);
    // The way back matters as well: the first port must be reopened and attached to the splitter
    // again to show 11.000.
    t->cmbBalanca->Choose(linha1);
    EXPECT_EQ(t->ComPortBalanca->port(), QStringLiteral("COM1"));
    balanca1.send(Quadro("S 0011.00"));
    EXPECT_TRUE(Espera([t] { return t->lblPesoBruto->text() == QLatin1String("11.000"); }));
}

TEST_F(BalancaTela, LoopbackTcpScaleIsReadFromItsStreamAndItsStateShown)
{
    QTcpServer servidor;
    // No port is given, so the system picks a free one. The server has to listen before the update
    // below, which writes serverPort() into the scale's row.
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    // The stream frames are the 10 characters after STX: status at 1, weight from 3.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_BALANCA_ITEM SET COMUNICACAO = 'I', PORTA = NULL, IP = '127.0.0.1', "
                       "IP_PORTA = %1, TAMANHO_BUFFER = 10, POSICOES_ESTAB = 1, POSICOES_PESO = 3")
            .arg(servidor.serverPort()));
    TF_ImpressaoEtiquetas* t = mostra();
    guitest::pressKey(t, Qt::Key_F1);
    EXPECT_TRUE(servicos.messages.texts().isEmpty()) << servicos.messages.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(t->ssClientBalanca->active());
    ASSERT_TRUE(Espera([&] { return servidor.hasPendingConnections(); }));
    // The socket is a child of the server and is freed with it, so the test does not delete it.
    QTcpSocket* par = servidor.nextPendingConnection();
    EXPECT_TRUE(Espera([t] { return t->StatusBalanca->StateOn(); }));
    produto(t, 0);

    // Stray letters before and between the frames make the reader find each start mark by itself
    // instead of counting bytes from the beginning.
    const QByteArray fluxo = "lixo" + Quadro("S 0012.50") + "ru" + Quadro("M 0012.60") + "do" + Quadro("S 0012.70");
    // Seven bytes are fewer than the ten characters that follow STX, so no frame arrives whole in
    // one write and the reader has to keep partial data between reads.
    for (qsizetype i = 0; i < fluxo.size(); i += 7) {
        par->write(fluxo.mid(i, 7));
        par->flush();
        // Runs the event loop so the pieces tend to arrive one by one instead of piling up into a
        // single read.
        QTest::qWait(2);
    }
    ASSERT_TRUE(Espera([t] { return t->lblPesoBruto->text() == QLatin1String("12.700"); }));
    EXPECT_TRUE(t->LedConfirma->StateOn());
    EXPECT_TRUE(pacotes.isEmpty()) << "TCP frames never pass the serial splitter";
    EXPECT_EQ(confirmacoes, 0);

    // Closing the far end is enough to turn the status light off; nobody operates the screen.
    par->disconnectFromHost();
    EXPECT_TRUE(Espera([t] { return !t->StatusBalanca->StateOn(); }));
}

TEST_F(BalancaTela, OnDemandScaleIsAskedAndItsAnswerConfirmedOnce)
{
    // COMANDO_LEITURA_BALANCA is a character code: the value 5 goes out as the single byte 0x05,
    // with no frame around it.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_BALANCA_ITEM SET PROTOCOLO_CAPTURA_PESO = 1, "
                       "COMANDO_LEITURA_BALANCA = 5"));
    TF_ImpressaoEtiquetas* t = mostra();
    guitest::pressKey(t, Qt::Key_F1);
    ASSERT_TRUE(t->ComPortBalanca->connected());
    produto(t, 0);

    t->Passos.SolicitaPesagemBalanca();
    EXPECT_EQ(balanca1.received(), QByteArray("\x05"));
    // The answer is read as stable (on-demand) and confirms its weight once.
    balanca1.send(Quadro("M 0012.50"));
    // Waits for any confirmation and only then compares with 1, so a second one fired by the same
    // answer fails the test.
    ASSERT_TRUE(Espera([this] { return confirmacoes > 0; }));
    EXPECT_EQ(confirmacoes, 1);
    // The frame carries the moving mark M. On demand it still counts as stable, which is why the
    // light below is on.
    EXPECT_EQ(t->lblPesoBruto->text(), QStringLiteral("12.500"));
    EXPECT_TRUE(t->LedConfirma->StateOn());

    // Closed port: nothing is asked.
    t->ComPortBalanca->close();
    t->Passos.SolicitaPesagemBalanca();
    EXPECT_TRUE(balanca1.received(100).isEmpty());
}

TEST_F(BalancaTela, FramesWaitTheStationsDelayInOrderAndAreDroppedWhenTheScaleChanges)
{
    // The delay is in place before the screen opens and connects its scale.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_BALANCA SET SLEEP = 200"));
    TF_ImpressaoEtiquetas* t = mostra();
    guitest::pressKey(t, Qt::Key_F1);
    auto* balanca = t->Comportamento<TBalancaTela>();
    ASSERT_TRUE(balanca);
    produto(t, 0);

    // Fed straight into the splitter, without the terminal, so both frames are queued when feed()
    // returns and can be counted without waiting.
    t->ComDataPacketBalanca->feed(Quadro("S 0012.10") + Quadro("S 0012.20"));
    EXPECT_EQ(balanca->QuadrosAguardando(), 2);
    EXPECT_EQ(t->lblPesoBruto->text(), QStringLiteral("0.000")) << "nothing is read before the delay";
    ASSERT_TRUE(Espera([balanca] { return balanca->QuadrosAguardando() == 0; }));
    // 12.200 is the later of the two frames; read in reverse order, the label would end at 12.100.
    EXPECT_EQ(t->lblPesoBruto->text(), QStringLiteral("12.200")) << "read in their order";

    t->ComDataPacketBalanca->feed(Quadro("S 0012.30"));
    EXPECT_EQ(balanca->QuadrosAguardando(), 1);
    // Chosen right after the feed with no wait between, so the frame is still held back by the 200
    // ms delay.
    t->cmbBalanca->Choose(0);
    EXPECT_EQ(balanca->QuadrosAguardando(), 0) << "what waited for the previous scale is dropped";
    // The reset text, not 12.300: the dropped frame must not appear under the newly chosen scale.
    EXPECT_EQ(t->lblPesoBruto->text(), QStringLiteral("0.00"));

    // A choice that stops halfway leaves the serial scale attached.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_BALANCA SET TERMINAL_SEM_PORTA_SERIAL = 1"));
    // The flag was set after the screen opened, so this choice is the first to meet it. The
    // splitter must keep its port even though the choice does not complete.
    t->cmbBalanca->Choose(0);
    EXPECT_EQ(t->ComDataPacketBalanca->port(), t->ComPortBalanca);
}

TEST_F(BalancaTela, ScaleFileIsReadDeletedAndItsLoadTakenOnce)
{
    const QString arquivo = dir.filePath(QStringLiteral("peso.txt"));
    sql(QStringLiteral("INSERT INTO ZEFRA.CONFIG_ZEFRA (ID_CONFIG_ZEFRA, ARQUIVO_BALANCA) VALUES (1, :A)"),
        {{QStringLiteral("A"), plantdb::BindType::Text, arquivo}});
    sql(QStringLiteral("UPDATE ZEFRA_PCP.BALANCA SET NOME_MODELO_BALANCA = 'LIDER', ROTINA = 'L'"));
    TF_ImpressaoEtiquetas* t = mostra();
    ASSERT_FALSE(t->b_Liga->isHidden());
    auto* balanca = t->Comportamento<TBalancaTela>();
    int taras = 0;
    // Stands in for the tare calculation. Setting verifica_tara marks the tare as known, so later
    // readings do not ask for it again and taras stays at 1.
    t->Passos.Atualiza_Tara = [&] {
        ++taras;
        t->p_tara = 0.4;
        t->verifica_tara = true;
    };
    // The file is closed when f goes out of scope, so the whole line is on disk before the screen
    // reads it. Opening for writing also replaces an earlier content.
    auto grava = [&](const QByteArray& linha) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(linha);
    };

    grava("00099.99\r\n");
    guitest::pressKey(t, Qt::Key_F1);
    EXPECT_TRUE(t->b_Liga->StateOn());
    EXPECT_TRUE(t->Timer2->isActive());
    EXPECT_FALSE(QFile::exists(arquivo)) << "switching on drops a reading left from before";
    produto(t, 5);

    // Serial frames are not the weight of a station with a scale file.
    balanca1.send(Quadro("S 0012.50"));
    // Waiting for the packet proves that the frame really arrived; the unchanged weight below is
    // then a refusal and not a delay.
    ASSERT_TRUE(Espera([this] { return pacotes.size() == 1; }));
    EXPECT_EQ(t->lblPesoBruto->text(), QStringLiteral("0.000"));

    // The timer reads and deletes each reading; switched on with the scale empty, the warm-up
    // ends at once.
    grava("00000.00\r\n");
    // The file's disappearance is the sign that the timer has read it, so no fixed wait is needed.
    ASSERT_TRUE(Espera([&] { return !QFile::exists(arquivo); }));
    // ligou drops from 1 to 0 at the first reading that is not above the limit; here 0.00 against
    // 5.
    EXPECT_EQ(t->ligou, 0);
    grava("00012.40\r\n");
    ASSERT_TRUE(Espera([&] { return !QFile::exists(arquivo); }));
    EXPECT_EQ(t->lblPesoBruto->text(), QStringLiteral("12.400"));
    // 12.40 less the tare of 0.4.
    EXPECT_EQ(t->lblPesoLiq->text(), QStringLiteral("12.000"));
    EXPECT_EQ(taras, 1);
    // From here the test calls the handler itself, so exactly one reading is made for each file
    // written.
    t->Timer2->stop();

    // These follow the 12.40 already read by the timer. After the second, the last three are
    // 12.40, 12.50, 12.40: first and third agree, so the load is taken. After the third they are
    // 12.50, 12.40, 12.40, which are 100 g apart and still steady, but the load is not taken
    // again.
    for (const QByteArray& linha : {QByteArray("00012.50"), QByteArray("00012.40"), QByteArray("00012.40")}) {
        grava(linha);
        balanca->Timer2Timer();
        EXPECT_FALSE(QFile::exists(arquivo));
    }
    EXPECT_TRUE(t->LedConfirma->StateOn());
    EXPECT_EQ(tomadas, 1) << "the resting load is taken once";

    // An unreadable line is deleted and changes nothing; without a product code nothing is read.
    grava("PESO INVALIDO");
    balanca->Timer2Timer();
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(t->lblPesoBruto->text(), QStringLiteral("12.400"));
    // With the product code empty the handler leaves the file where it is, so the reading is not
    // lost.
    t->Edit2->clear();
    grava("00000.00");
    balanca->Timer2Timer();
    EXPECT_TRUE(QFile::exists(arquivo));

    t->b_Liga->SetStateOn(false);
    EXPECT_FALSE(t->Timer2->isActive());
}

} // namespace
