// From the scale to the box label with every real part: a scale on a pseudo-terminal, the
// production-exit screen offscreen on the plant database stand-in, the product typed into its
// field, the label worker and a ZPL printer listening on loopback.

#include "ImpressaoFixture.h"
#include "ImpressoraFixture.h"
#include "support/AvisosGravados.h"
#include "support/FaixaMensagem.h"
#include "support/PlantRows.h"
#include "support/PrintTo.h"
#include "support/PrinterPeers.h"
#include "support/Pty.h"

#include "devices/SerialPort.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/StationSettings.h"
#include "frame/U_VerificaSenha.h"
#include "labelprint/ConferenciaEtiquetas.h"
#include "labelprint/ConfirmacaoPesagem.h"
#include "labelprint/DialogosImpressaoEtiquetas.h"
#include "labelprint/EtiquetaOrdemProducao.h"
#include "labelprint/IdentificacaoProduto.h"
#include "labelprint/ImpressaoEtiquetaTela.h"
#include "labelprint/U_ImpressaoEtiquetaConferencia.h"
#include "labelprint/U_ImpressaoEtiquetaQuantidade.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasDetalhe.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/Switch.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolButton>

namespace {

constexpr int kLayout = 701;

class PesagemEtiqueta : public ImpressaoTest {
protected:
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        ASSERT_TRUE(balanca.valid());
        balancaGenerica(balanca.path);
        impressora = ImpressoraNaPorta(QStringLiteral("LPT1"));

        // A deboning line with today's order; its item of product 10001 (a 0.300 kg box, 30 days
        // of shelf life) prints the ZPL layout.
        linha(1, QStringLiteral("DESOSSA"));
        sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = 2"));
        ProdutoDaOrdem(*conexao, kLayout);

        // The label: what the box row holds, read back by its number.
        plantdb::test::PlantRows linhas(*conexao);
        linhas.labelLayout(
            {.id = kLayout,
             .description = QStringLiteral("CAIXA ZPL"),
             .kind = QStringLiteral("ZPL"),
             .newLayout = 1,
             .sql = QStringLiteral(
                 "SELECT LE.NUMERO_CAIXA, TO_CHAR(LE.PESO, 'FM990D000') PESO, "
                 "TO_CHAR(LE.TARA_TOTAL, 'FM990D000') TARA, TO_CHAR(LE.DATA_PRODUCAO, 'DD/MM/YYYY') PRODUCAO, "
                 "TO_CHAR(LE.DATA_VALIDADE, 'DD/MM/YYYY') VALIDADE, LE.ID_TABELA_PCP, LE.ID_ITEM_TABELA_PCP "
                 "FROM ZEFRA_PCP.LOTE_ENTRADA LE WHERE LE.NUMERO_CAIXA = :NUMERO_CAIXA"),
             .zpl = QStringLiteral("^XA^FO10,10^FD<<NUMERO_CAIXA>>^FS^FO10,50^FDLIQ <<PESO>>^FS"
                                   "^FO10,90^FDTARA <<TARA>>^FS^FO10,130^FDPROD <<PRODUCAO>> VAL <<VALIDADE>>^FS"
                                   "^FO10,170^FDOP <<ID_TABELA_PCP>>/<<ID_ITEM_TABELA_PCP>>^FS^XZ")});
    }
    void TearDown() override
    {
        FechaTelaEmProducao();
        ImpressaoTest::TearDown();
    }

    // The screen with production started (F1), the scale connected and product 10001 typed.
    TF_ImpressaoEtiquetas* producao(bool automatica)
    {
        TF_ImpressaoEtiquetas* t = mostraTela();
        guitest::pressKey(t, Qt::Key_F1);
        EXPECT_TRUE(Espera([t] { return t->StatusBalanca->StateOn(); })) << "the scale is connected";
        t->CheckBox2->setChecked(automatica);
        guitest::focus(t->Edit2);
        QTest::keyClicks(t->Edit2, QStringLiteral("10001"));
        guitest::pressKey(t, Qt::Key_Return);
        EXPECT_EQ(t->Label5->text(), QStringLiteral("PICANHA"));
        EXPECT_EQ(servicos.messages.texts(), QStringList());
        return t;
    }

    // The boxes recorded so far, oldest first.
    plantdb::ResultSet caixas()
    {
        return sql(QStringLiteral(
            "SELECT NUMERO_CAIXA, PESO, TARA_TOTAL, TO_CHAR(DATA_PRODUCAO, 'DD/MM/YYYY'), TO_CHAR(DATA_VALIDADE, 'DD/MM/YYYY'), "
            "ID_TABELA_PCP, ID_ITEM_TABELA_PCP, NOME_TERMINAL FROM ZEFRA_PCP.LOTE_ENTRADA ORDER BY ID_LOTE_ENTRADA"));
    }

    // Box `n` (counted from 1) and the n-th label: the weighing's net weight and the product's
    // tare, today's production date and the shelf life, the order and item, the station. Gives
    // the box number.
    QString confereCaixa(size_t n, const char* liquido)
    {
        const std::vector<QByteArray> etiquetas = impressora->waitForJobs(n);
        const plantdb::ResultSet linhas = caixas();
        if (etiquetas.size() != n || linhas.rows.size() != n) {
            ADD_FAILURE() << etiquetas.size() << " labels and " << linhas.rows.size() << " boxes, not " << n;
            return QString();
        }
        const auto& caixa = linhas.rows.back();
        const QString numero = caixa[0].toString();
        const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        const QString validade = QDate::currentDate().addDays(30).toString(QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(numero.size(), 12);
        EXPECT_TRUE(numero.endsWith(QStringLiteral("001"))) << "the line's factory code";
        EXPECT_DOUBLE_EQ(caixa[1].toDouble(), QString::fromLatin1(liquido).toDouble());
        EXPECT_DOUBLE_EQ(caixa[2].toDouble(), 0.3);
        EXPECT_EQ(caixa[3].toString(), hoje);
        EXPECT_EQ(caixa[4].toString(), validade);
        EXPECT_EQ(caixa[5].toInt(), 1);
        EXPECT_EQ(caixa[6].toInt(), 11);
        EXPECT_EQ(caixa[7].toString(), kEstacao);
        EXPECT_EQ(QString::fromUtf8(etiquetas.back()).trimmed(),
                  QStringLiteral("^XA^FO10,10^FD%1^FS^FO10,50^FDLIQ %2^FS^FO10,90^FDTARA 0.300^FS"
                                 "^FO10,130^FDPROD %3 VAL %4^FS^FO10,170^FDOP 1/11^FS^XZ")
                      .arg(numero, QString::fromLatin1(liquido), hoje, validade));
        return numero;
    }
    // The label job started last has ended (boxes recorded, label sent).
    bool esperaEtiqueta(TF_ImpressaoEtiquetas* t, size_t n)
    {
        const bool terminou = Espera([&] { return caixas().rows.size() >= n && TrabalhoTerminado(*t); });
        EXPECT_TRUE(terminou) << servicos.messages.texts().join(QLatin1Char('|')).toStdString();
        return terminou;
    }
    // A stable load confirmed whose label fails: its box stays recorded and the message, `texto`
    // followed by the box's number and how to print it, names it. Gives the box's number ("" when
    // not so).
    QString confirmaSemEtiqueta(TF_ImpressaoEtiquetas* t, const QString& texto)
    {
        balanca.send(Quadro("S 0012.80"));
        if (!Espera([&] { return t->LedConfirma->StateOn(); }))
            return QString();
        guitest::pressKey(t, Qt::Key_F5);
        if (!esperaEtiqueta(t, 1))
            return QString();
        const plantdb::ResultSet gravadas = caixas();
        EXPECT_EQ(gravadas.rows.size(), 1u) << "the box stays recorded";
        const QString numero = gravadas.rows.empty() ? QString() : gravadas.rows[0][0].toString();
        EXPECT_EQ(servicos.messages.texts(),
                  QStringList{texto + TTelaEtiquetaProducao::TextoCaixaSemEtiqueta(numero, true)});
        return numero;
    }
    static qlonglong Sequencia(const QString& numero) { return numero.left(9).toLongLong(); }
    // The standard weight taken, then a run of `n` labels through the quantity dialog, closed
    // once the run has ended; false when the run could not be asked for.
    bool corridaPeloPesoPadrao(TF_ImpressaoEtiquetas* t, int n)
    {
        guitest::focus(t->ndtPesoPadrao);
        guitest::pressKey(t, Qt::Key_Return);
        if (!t->CheckBox1->isEnabled())
            return false;
        t->CheckBox1->click();
        t->BitBtn3->setEnabled(true);
        guitest::ModalAnswer quantidade([&](QWidget*) {
            F_ImpressaoEtiquetaQuantidade->nedQtdEtq->SetValue(n);
            F_ImpressaoEtiquetaQuantidade->SpeedButton2->click();
            EXPECT_TRUE(Espera([&] { return TrabalhoTerminado(*t); }));
            F_ImpressaoEtiquetaQuantidade->B_Sair->click();
        });
        guitest::pressKey(t, Qt::Key_F5);
        return quantidade.answered();
    }

    // 10001 labelled by its standard weight in a production order: the screen in production
    // (F1) with the product typed.
    TF_ImpressaoEtiquetas* producaoPeloPesoPadrao()
    {
        sql(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET OPERACAO = 'P' WHERE ID_TABELA_PCP = 1"));
        sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET PERMITE_PESO_PADRAO = 1, TIPO_PESO_PADRAO = 'A' "
                           "WHERE SEQUENCIAL_PRODUTO = 1"));
        sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET UTILIZA_PESO_PADRAO = 1"));
        TF_ImpressaoEtiquetas* t = mostraTela();
        guitest::pressKey(t, Qt::Key_F1);
        guitest::focus(t->Edit2);
        QTest::keyClicks(t->Edit2, QStringLiteral("10001"));
        guitest::pressKey(t, Qt::Key_Return);
        return t;
    }

    static bool Espera(const std::function<bool()>& condicao, int ms = 20000) { return QTest::qWaitFor(condicao, ms); }

    Pty balanca;
    std::unique_ptr<TcpPrinterSink> impressora;
};

TEST_F(PesagemEtiqueta, AutomaticWeighingPrintsOneLabelPerLoadOfASerialOrTcpScale)
{
    for (const bool tcp : {false, true}) {
        SCOPED_TRACE(tcp ? "TCP scale" : "serial scale");
        QTcpServer servidor;
        QTcpSocket* par = nullptr;
        if (tcp) {
            TearDown();
            SetUp();
            // The same frames on a stream: the 10 characters after STX, status at 1, weight from 3.
            ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
            sql(QStringLiteral(
                    "UPDATE ZEFRA_PCP.PARAMETRO_BALANCA_ITEM SET COMUNICACAO = 'I', PORTA = NULL, "
                    "IP = '127.0.0.1', IP_PORTA = %1, TAMANHO_BUFFER = 10, POSICOES_ESTAB = 1, POSICOES_PESO = 3")
                    .arg(servidor.serverPort()));
        }
        TF_ImpressaoEtiquetas* t = producao(true);
        if (tcp) {
            ASSERT_TRUE(Espera([&] { return servidor.hasPendingConnections(); }));
            par = servidor.nextPendingConnection();
        }
        const auto envia = [&](const QByteArray& quadros) {
            if (!par) {
                balanca.send(quadros);
                return;
            }
            par->write(quadros);
            par->flush();
        };

        envia(Quadro("M 0012.70"));
        envia(Quadro("S 0012.80"));
        ASSERT_TRUE(esperaEtiqueta(t, 1));
        const QString primeira = confereCaixa(1, "12.500");

        // The same load at rest adds nothing.
        envia(Quadro("S 0012.80") + Quadro("S 0012.90"));
        ASSERT_TRUE(Espera([&] { return t->lblPesoBruto->text() == QLatin1String("12.900"); }));
        EXPECT_EQ(impressora->waitForJobs(2, 300).size(), 1u);
        EXPECT_EQ(caixas().rows.size(), 1u);

        // Unloaded, the next load is the next box.
        envia(Quadro("S 0000.00") + Quadro("S 0013.10"));
        ASSERT_TRUE(esperaEtiqueta(t, 2));
        EXPECT_EQ(Sequencia(confereCaixa(2, "12.800")), Sequencia(primeira) + 1);
        EXPECT_EQ(servicos.messages.texts(), QStringList());
    }
}

TEST_F(PesagemEtiqueta, F5PrintsTheStableWeightOnce)
{
    TF_ImpressaoEtiquetas* t = producao(false);
    balanca.send(Quadro("S 0012.80"));
    ASSERT_TRUE(Espera([&] { return t->LedConfirma->StateOn(); }));
    EXPECT_TRUE(caixas().rows.empty()) << "nothing is printed before the operator confirms";
    guitest::pressKey(t, Qt::Key_F5);
    ASSERT_TRUE(esperaEtiqueta(t, 1));
    const QString primeira = confereCaixa(1, "12.500");

    // The same load again, and F5: nothing new.
    balanca.send(Quadro("S 0012.80") + Quadro("S 0012.90"));
    ASSERT_TRUE(Espera([&] { return t->lblPesoBruto->text() == QLatin1String("12.900"); }));
    EXPECT_FALSE(t->LedConfirma->StateOn());
    guitest::pressKey(t, Qt::Key_F5);
    EXPECT_EQ(impressora->waitForJobs(2, 300).size(), 1u);
    EXPECT_EQ(caixas().rows.size(), 1u);

    balanca.send(Quadro("S 0000.00") + Quadro("S 0013.10"));
    ASSERT_TRUE(Espera([&] { return t->LedConfirma->StateOn(); }));
    guitest::pressKey(t, Qt::Key_F5);
    ASSERT_TRUE(esperaEtiqueta(t, 2));
    EXPECT_EQ(Sequencia(confereCaixa(2, "12.800")), Sequencia(primeira) + 1);
    EXPECT_EQ(servicos.messages.texts(), QStringList());
}

TEST_F(PesagemEtiqueta, AnOnDemandScaleIsAskedByF5AndItsAnswerPrints)
{
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_BALANCA_ITEM SET PROTOCOLO_CAPTURA_PESO = 1, "
                       "COMANDO_LEITURA_BALANCA = 5"));
    TF_ImpressaoEtiquetas* t = producao(false);
    t->TimerEtiquetaLida->setInterval(50); // the pause before the next request
    ASSERT_TRUE(t->BitBtn3->isEnabled()) << "the button asks the scale";
    EXPECT_EQ(t->lblPesoBruto->text(), TF_ImpressaoEtiquetas::TextoAguardandoPesagem());

    guitest::pressKey(t, Qt::Key_F5);
    EXPECT_EQ(balanca.received(), QByteArray("\x05"));
    EXPECT_TRUE(caixas().rows.empty());
    // The answer is taken as it comes, moving or not.
    balanca.send(Quadro("M 0012.80"));
    ASSERT_TRUE(esperaEtiqueta(t, 1));
    const QString primeira = confereCaixa(1, "12.500");

    ASSERT_TRUE(Espera([&] { return t->BitBtn3->isEnabled(); }));
    guitest::pressKey(t, Qt::Key_F5);
    EXPECT_EQ(balanca.received(), QByteArray("\x05"));
    balanca.send(Quadro("S 0013.10"));
    ASSERT_TRUE(esperaEtiqueta(t, 2));
    EXPECT_EQ(Sequencia(confereCaixa(2, "12.800")), Sequencia(primeira) + 1);
    EXPECT_EQ(servicos.messages.texts(), QStringList());
}

TEST_F(PesagemEtiqueta, EveryBoxCarriesTheMomentOfItsLabelAndTheSummaryShowsTheNewestOnTop)
{
    TF_ImpressaoEtiquetas* t = producao(false);
    const QDateTime antes = conexao->serverNow();
    balanca.send(Quadro("S 0012.80"));
    ASSERT_TRUE(Espera([&] { return t->LedConfirma->StateOn(); }));
    guitest::pressKey(t, Qt::Key_F5);
    ASSERT_TRUE(esperaEtiqueta(t, 1));
    balanca.send(Quadro("S 0000.00") + Quadro("S 0013.10"));
    ASSERT_TRUE(Espera([&] { return t->LedConfirma->StateOn(); }));
    guitest::pressKey(t, Qt::Key_F5);
    ASSERT_TRUE(esperaEtiqueta(t, 2));
    const QDateTime depois = conexao->serverNow();
    EXPECT_EQ(servicos.messages.texts(), QStringList());

    const plantdb::ResultSet linhas = sql(QStringLiteral(
        "SELECT NUMERO_CAIXA, TO_CHAR(DATA_ETIQUETA, 'DD/MM/YYYY HH24:MI:SS') FROM ZEFRA_PCP.LOTE_ENTRADA ORDER BY ID_LOTE_ENTRADA"));
    ASSERT_EQ(linhas.rows.size(), 2u);
    for (const auto& caixa : linhas.rows) {
        const QDateTime etiqueta = QDateTime::fromString(caixa[1].toString(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        ASSERT_TRUE(etiqueta.isValid()) << "box " << caixa[0].toString().toStdString() << " has no label date";
        EXPECT_GE(etiqueta, antes);
        EXPECT_LE(etiqueta, depois);
    }

    // Newest first, with the columns the station reads: weight, box number, product.
    const QString ultima = linhas.rows[1][0].toString();
    EXPECT_EQ(guitest::gridTitles(t->DBCtrlGrid1),
              (QStringList{QStringLiteral("Peso"), QStringLiteral("Etiqueta"), QStringLiteral("Produto")}));
    ASSERT_TRUE(Espera([&] { return guitest::gridRows(t->DBCtrlGrid1).size() == 2; }));
    const QList<QStringList> resumo = guitest::gridRows(t->DBCtrlGrid1);
    EXPECT_EQ(resumo[0].value(1), ultima);
    EXPECT_EQ(resumo[0].value(2), QStringLiteral("10001"));
    EXPECT_EQ(resumo[1].value(1), linhas.rows[0][0].toString());
}

// The pieces of one weighing, read as internal labels, belong to the first box of a counted run:
// the run's other boxes do not take them, and a label that fails later leaves them there.
TEST_F(PesagemEtiqueta, TheInternalLabelsOfACountedRunGoToItsFirstBoxOnly)
{
    for (const bool falhaNaTerceira : {false, true}) {
        SCOPED_TRACE(falhaNaTerceira ? "the printer goes off before the third label" : "three labels");
        TearDown();
        SetUp();
        // Product 10001 now needs its pieces' internal labels, and ZEFRA may label it by its
        // standard weight, which offers the counted run.
        sql(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET OPERACAO = 'P' WHERE ID_TABELA_PCP = 1"));
        sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET EXIGE_ETIQUETA_INTERNA = 1, PERMITE_PESO_PADRAO = 1, "
                           "TIPO_PESO_PADRAO = 'A' WHERE SEQUENCIAL_PRODUTO = 1"));
        sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET UTILIZA_PESO_PADRAO = 1"));
        // A text layout of one line, the box number: a label that cannot be sent is undone,
        // its box row deleted.
        LayoutDeUmaLinha(*conexao, 702, QStringLiteral("SELECT :NUMERO_CAIXA V FROM DUAL"), QStringLiteral("V"));
        sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET ID_LAYOUT_EXP = 702 WHERE ID_ITEM_TABELA_PCP = 11"));
        const auto codigo
            = [](int n) { return QStringLiteral("0000000011000100010%1").arg(n, 3, 10, QLatin1Char('0')); };
        for (int n : {1, 2})
            sql(QStringLiteral(
                    "INSERT INTO ZEFRA_PCP.ETIQUETA_INTERNA (ID_ETIQUETA_INTERNA, CODIGO_BARRA) VALUES (%1, :C)")
                    .arg(n),
                {{QStringLiteral("C"), plantdb::BindType::Text, codigo(n)}});
        if (falhaNaTerceira)
            impressora->switchOffAfter(2);

        TF_ImpressaoEtiquetas* t = mostraTela();
        guitest::pressKey(t, Qt::Key_F1);

        // Naming the product opens the reading: the two labels typed by a keyboard wedge, F5
        // takes them as the box's pieces.
        guitest::ModalAnswer leitura([&](QWidget* w) {
            auto* d = qobject_cast<TF_ImpressaoEtiquetaConferencia*>(w);
            ASSERT_NE(d, nullptr);
            for (int n : {1, 2}) {
                guitest::focus(d->edtCodBarManual);
                QTest::keyClicks(d->edtCodBarManual, codigo(n));
                QTest::keyClick(d->edtCodBarManual, Qt::Key_Return);
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return d->lblLidas->text() == QStringLiteral("00%1").arg(n); }, 5000));
            }
            guitest::pressKey(d, Qt::Key_F5);
        });
        guitest::focus(t->Edit2);
        QTest::keyClicks(t->Edit2, QStringLiteral("10001"));
        guitest::pressKey(t, Qt::Key_Return);
        ASSERT_TRUE(leitura.answered());
        ASSERT_EQ(t->etiquetaInterna.size(), 2u);
        EXPECT_EQ(t->TavrelSpinEdit1->value(), 2);
        EXPECT_EQ(servicos.messages.texts(), QStringList());
        ASSERT_TRUE(t->CheckBox5->isChecked()) << "labelled by its standard weight";
        // Three labels of the weighing.
        ASSERT_TRUE(corridaPeloPesoPadrao(t, 3));

        const plantdb::ResultSet caixasGravadas
            = sql(QStringLiteral("SELECT ID_LOTE_ENTRADA FROM ZEFRA_PCP.LOTE_ENTRADA ORDER BY ID_LOTE_ENTRADA"));
        EXPECT_EQ(impressora->waitForJobs(3, falhaNaTerceira ? 300 : 20000).size(), falhaNaTerceira ? 2u : 3u);
        ASSERT_EQ(caixasGravadas.rows.size(), falhaNaTerceira ? 2u : 3u) << "no box without its label";
        const QVariant primeira = caixasGravadas.rows[0][0];
        const plantdb::ResultSet vinculos = sql(
            QStringLiteral("SELECT ID_LOTE_ENTRADA FROM ZEFRA_PCP.ETIQUETA_INTERNA ORDER BY ID_ETIQUETA_INTERNA"));
        ASSERT_EQ(vinculos.rows.size(), 2u);
        EXPECT_EQ(vinculos.rows[0][0].toLongLong(), primeira.toLongLong());
        EXPECT_EQ(vinculos.rows[1][0].toLongLong(), primeira.toLongLong());
        if (falhaNaTerceira)
            EXPECT_FALSE(servicos.messages.texts().isEmpty()) << "the failed label is told";
        else
            EXPECT_EQ(servicos.messages.texts(), QStringList());
    }
}

// A template label that cannot reach the printer leaves its box recorded (the worker undoes only
// text-layout labels): the operator is told which box has no label and how to print it, and F8
// prints it once the printer is back.
TEST_F(PesagemEtiqueta, ATemplateLabelThatFailsAtThePrinterNamesItsRecordedBoxAndF8PrintsIt)
{
    StationSettings::setValue(QStringLiteral("printers/LPT1"),
                              QStringLiteral("socket://127.0.0.1:%1").arg(TcpPrinterSink::closedPort()));
    sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET PERMITE_REIMPRESSAO_ETIQUETAS = 1"));
    TF_ImpressaoEtiquetas* t = producao(false);
    const QString numero
        = confirmaSemEtiqueta(t, QStringLiteral("Problemas ao abrir conexão com a porta LPT1 da impressora !"));
    ASSERT_FALSE(numero.isEmpty());

    // The printer back: F8 reprints the station's last box, the one without a label.
    impressora = ImpressoraNaPorta(QStringLiteral("LPT1"));
    servicos.messages.clear();
    guitest::ModalAnswer senha([](QWidget* w) {
        auto* d = qobject_cast<TF_VerificaSenha*>(w);
        ASSERT_TRUE(d);
        d->Senha->setText(kSenha);
        d->SpeedButton2->click();
    });
    guitest::pressKey(t, Qt::Key_F8);
    ASSERT_TRUE(senha.answered());
    ASSERT_TRUE(Espera([&] { return TrabalhoTerminado(*t); }));
    const std::vector<QByteArray> etiquetas = impressora->waitForJobs(1);
    ASSERT_EQ(etiquetas.size(), 1u);
    EXPECT_TRUE(QString::fromUtf8(etiquetas[0]).contains(QStringLiteral("^FD") + numero + QStringLiteral("^FS")))
        << etiquetas[0].toStdString();
    EXPECT_EQ(servicos.messages.texts(), QStringList());
    EXPECT_EQ(caixas().rows.size(), 1u) << "the reprint records no other box";
}

// An order item without a layout records its box and cannot print it: the operator is told which
// box has no label and how to print it, as for a label that failed at the printer.
TEST_F(PesagemEtiqueta, AnItemWithoutALayoutNamesTheBoxRecordedWithoutItsLabel)
{
    sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET ID_LAYOUT_EXP = NULL WHERE ID_ITEM_TABELA_PCP = 11"));
    TF_ImpressaoEtiquetas* t = producao(false);
    EXPECT_FALSE(confirmaSemEtiqueta(t, QStringLiteral("Verifique a existência do Layout Informado(0)!")).isEmpty());
    EXPECT_TRUE(impressora->waitForJobs(1, 300).empty());
}

// A counted run whose printer goes off after its first label: the message names the box left
// without its label, not the run's first box, which printed.
TEST_F(PesagemEtiqueta, ACountedRunWhosePrinterGoesOffNamesTheBoxLeftWithoutItsLabel)
{
    impressora->switchOffAfter(1);
    TF_ImpressaoEtiquetas* t = producaoPeloPesoPadrao();
    ASSERT_TRUE(t->CheckBox5->isChecked()) << "labelled by its standard weight";
    ASSERT_TRUE(corridaPeloPesoPadrao(t, 3));

    EXPECT_EQ(impressora->waitForJobs(1).size(), 1u);
    const plantdb::ResultSet gravadas = caixas();
    ASSERT_GE(gravadas.rows.size(), 2u) << "template labels keep their boxes";
    const QString primeira = gravadas.rows[0][0].toString();
    const QString segunda = gravadas.rows[1][0].toString();
    const QStringList textos = servicos.messages.texts();
    ASSERT_FALSE(textos.isEmpty());
    EXPECT_EQ(textos.front(),
              QStringLiteral("Problemas ao abrir conexão com a porta LPT1 da impressora !")
                  + TTelaEtiquetaProducao::TextoCaixaSemEtiqueta(segunda, false));
    for (const QString& texto : textos)
        EXPECT_FALSE(texto.contains(primeira)) << texto.toStdString();
}

// A counted run of 5 whose printer refuses the first two labels and is back for the third: each
// message names its own box and offers only the key that prints that box, the copy by its number
// ("<F8> Última Etq" would print the run's newest box). Following the advice prints exactly
// those two boxes.
TEST_F(PesagemEtiqueta, ACountedRunsFailedLabelsLeadToTheirOwnBoxesBySecondCopy)
{
    sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET PERMITE_IMPRESSAO_2_VIA = 1"));
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET QUANTIDADE_SEGUNDA_VIA = 3"));
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.MOTIVO_SEGUNDA_VIA (ID_MOTIVO_SEGUNDA_VIA, DESCRICAO) VALUES (2, 'ILEGIVEL')"));
    const QString portaDaImpressora = StationSettings::value(QStringLiteral("printers/LPT1")).toString();
    StationSettings::setValue(QStringLiteral("printers/LPT1"),
                              QStringLiteral("socket://127.0.0.1:%1").arg(TcpPrinterSink::closedPort()));
    // The printer comes back once the second failure has been told.
    servicos.messages.onCall = [&](const MessageCall&) {
        if (servicos.messages.calls().size() == 2)
            StationSettings::setValue(QStringLiteral("printers/LPT1"), portaDaImpressora);
    };
    TF_ImpressaoEtiquetas* t = producaoPeloPesoPadrao();
    ASSERT_TRUE(t->CheckBox5->isChecked()) << "labelled by its standard weight";
    ASSERT_TRUE(corridaPeloPesoPadrao(t, 5));
    servicos.messages.onCall = nullptr;

    const plantdb::ResultSet gravadas = caixas();
    ASSERT_EQ(gravadas.rows.size(), 5u) << "template labels keep their boxes";
    const std::vector<QByteArray> impressas = impressora->waitForJobs(3);
    ASSERT_EQ(impressas.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(impressas[i].contains("^FD" + gravadas.rows[i + 2][0].toString().toUtf8() + "^FS"));
    const QStringList textos = servicos.messages.texts();
    ASSERT_EQ(textos.size(), 2);
    QStringList semEtiqueta;
    for (int i = 0; i < 2; ++i) {
        const QString numero = gravadas.rows[size_t(i)][0].toString();
        EXPECT_EQ(textos[i],
                  QStringLiteral("Problemas ao abrir conexão com a porta LPT1 da impressora !")
                      + TTelaEtiquetaProducao::TextoCaixaSemEtiqueta(numero, false));
        EXPECT_FALSE(textos[i].contains(QStringLiteral("<F8>"))) << textos[i].toStdString();
        // The number the message gives, as the operator reads it.
        static const QRegularExpression numeroDado(QStringLiteral("<F10> 2ª Via com o número (\\d+)\\.$"));
        semEtiqueta << numeroDado.match(textos[i]).captured(1);
    }
    EXPECT_EQ(semEtiqueta, (QStringList{gravadas.rows[0][0].toString(), gravadas.rows[1][0].toString()}));

    // F10 with each number, the supervisor's password and a reason.
    servicos.messages.clear();
    for (const QString& numero : semEtiqueta) {
        std::unique_ptr<guitest::ModalAnswer> dialogo;
        guitest::ModalAnswer senha([&](QWidget* w) {
            auto* d = qobject_cast<TF_VerificaSenha*>(w);
            ASSERT_TRUE(d);
            dialogo = std::make_unique<guitest::ModalAnswer>([numero](QWidget* w2) {
                auto* n = qobject_cast<TF_ImpressaoEtiquetasDetalhe*>(w2);
                ASSERT_TRUE(n);
                n->TavrelRadioButton2->setChecked(true);
                n->Edit1->setText(numero);
                RunExitHandler(n->Edit1);
                n->Edit3->setText(QStringLiteral("2"));
                RunExitHandler(n->Edit3);
                n->SpeedButton2->click();
            });
            d->Senha->setText(kSenha);
            d->SpeedButton2->click();
        });
        guitest::pressKey(t, Qt::Key_F10);
        ASSERT_TRUE(senha.answered());
        ASSERT_TRUE(dialogo && dialogo->answered());
        ASSERT_TRUE(Espera([&] { return TrabalhoTerminado(*t); }));
    }
    const std::vector<QByteArray> todas = impressora->waitForJobs(5);
    ASSERT_EQ(todas.size(), 5u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(todas[3 + i].contains("^FD" + semEtiqueta[int(i)].toUtf8() + "^FS")) << todas[3 + i].toStdString();
    EXPECT_EQ(servicos.messages.texts(), QStringList());
    EXPECT_EQ(caixas().rows.size(), 5u) << "the copies record no other box";
    QStringList copiadas;
    for (const auto& linha : sql(QStringLiteral("SELECT L.NUMERO_CAIXA FROM ZEFRA_PCP.SEGUNDA_VIA S, "
                                                "ZEFRA_PCP.LOTE_ENTRADA L WHERE L.ID_LOTE_ENTRADA = S.ID_LOTE_ENTRADA "
                                                "ORDER BY L.NUMERO_CAIXA"))
                                 .rows)
        copiadas << linha[0].toString();
    EXPECT_EQ(copiadas, semEtiqueta) << "a copy recorded for each of those boxes only";
}

// Esc closes the screen, shown by the login's OK, while the box's label waits for a stalled
// printer: the message that comes once the wait is over names the box and the copy that prints
// it, and the log keeps the box, as when the screen stays.
TEST_F(PesagemEtiqueta, ClosingTheScreenDuringAStalledLabelNamesTheBoxLeftWithoutIt)
{
    FifoPrinter parada(dir.filePath(QStringLiteral("lp-parada")), FifoPrinter::Stalls);
    parada.fillUp();
    StationSettings::setValue(QStringLiteral("printers/LPT1"), parada.path);
    StationSettings::setValue(QStringLiteral("printers/wait_seconds"), 2);
    AvisosGravados avisos("plant.labelprint.impressao.tela");
    TF_ImpressaoEtiquetasLogin* login = CriarF_ImpressaoEtiquetasLogin(nullptr);
    guitest::showAndActivate(login);
    login->Edit2->setText(kSenha);
    login->ComboBox1->setEditText(QStringLiteral("LPT1"));
    QString numero;
    bool fechou = false;
    guitest::ModalAnswer tela([&](QWidget* w) {
        auto* t = qobject_cast<TF_ImpressaoEtiquetas*>(w);
        ASSERT_NE(t, nullptr);
        guitest::pressKey(t, Qt::Key_F1);
        ASSERT_TRUE(Espera([t] { return t->StatusBalanca->StateOn(); })) << "the scale is connected";
        guitest::focus(t->Edit2);
        QTest::keyClicks(t->Edit2, QStringLiteral("10001"));
        guitest::pressKey(t, Qt::Key_Return);
        balanca.send(Quadro("S 0012.80"));
        ASSERT_TRUE(Espera([&] { return t->LedConfirma->StateOn(); }));
        guitest::pressKey(t, Qt::Key_F5);
        ASSERT_TRUE(Espera([&] { return caixas().rows.size() == 1; })) << "the box is recorded";
        numero = caixas().rows[0][0].toString();
        EXPECT_TRUE(servicos.messages.texts().isEmpty()) << "the label waits for its printer";
        guitest::pressKey(t, Qt::Key_Escape);
        fechou = !t->isVisible();
    });
    Guard([login] { login->B_OkClick(); });
    ASSERT_TRUE(tela.answered());
    EXPECT_TRUE(fechou);
    EXPECT_TRUE(F_ImpressaoEtiquetas.isNull()) << "the screen is gone";
    ASSERT_TRUE(Espera([&] { return !servicos.messages.texts().isEmpty(); }));
    TGeraEtiquetaTesteira::AguardarTodos();
    EXPECT_EQ(servicos.messages.texts(),
              QStringList{QStringLiteral("Problemas ao abrir conexão com a porta LPT1 da impressora !")
                          + TTelaEtiquetaProducao::TextoCaixaSemEtiqueta(numero, false)});
    EXPECT_EQ(avisos.avisos.filter(numero).size(), 1) << avisos.avisos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(caixas().rows.size(), 1u);
}

// A line or process change leaves nothing of the last product: after it and F1 with no product
// named, no standard weight is ticked, no weight is shown and nothing waits for confirmation.
TEST_F(PesagemEtiqueta, ALineOrProcessChangeForgetsTheLastProductsWeights)
{
    for (const bool processo : {false, true}) {
        SCOPED_TRACE(processo ? "a process change" : "a change to a line of offal");
        TearDown();
        SetUp();
        sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET PERMITE_PESO_PADRAO = 1, TIPO_PESO_PADRAO = 'A'"));
        sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET UTILIZA_PESO_PADRAO = 1, IMPRIMIR_ETIQUETA_MIUDOS = 1"));
        linha(2, QStringLiteral("MIUDOS"), QStringLiteral("M"));
        loteProducao(9901, QStringLiteral("9901"), QStringLiteral("M"));
        FaixaMensagem faixa;
        TF_ImpressaoEtiquetas* t = producao(false);
        ASSERT_TRUE(t->CheckBox5->isChecked()) << "labelled by its standard weight";
        t->ndtPesoPadrao->SetValue(20.35);
        RunExitHandler(t->ndtPesoPadrao);
        ASSERT_TRUE(t->LedConfirma->StateOn());
        ASSERT_EQ(t->lblPesoBruto->text(), QStringLiteral("20.350"));
        const QString loteDaLinha = t->Label16->text();
        ASSERT_FALSE(loteDaLinha.isEmpty()) << "the item's lot is described";

        if (processo) {
            t->cmbProcessoDetalheEnter();
            t->cmbProcessoDetalheCloseUp();
        } else {
            t->DBLookupComboBox2Enter();
            const int miudos = t->DBLookupComboBox2->findData(QVariant(2.0));
            ASSERT_GE(miudos, 0);
            t->DBLookupComboBox2->Choose(miudos);
            EXPECT_NE(t->Label16->text(), loteDaLinha) << "the last line's lot goes with it";
            EXPECT_TRUE(t->Label22->text().isEmpty());
        }
        guitest::pressKey(t, Qt::Key_F1);
        EXPECT_TRUE(t->Edit2->text().isEmpty());
        EXPECT_FALSE(t->CheckBox5->isChecked());
        EXPECT_FALSE(t->LedConfirma->StateOn());
        for (QLabel* peso : {t->lblPesoBruto, t->lblTara, t->lblPesoLiq})
            EXPECT_EQ(peso->text(), QStringLiteral("0.000")) << peso->objectName().toStdString();
        EXPECT_EQ(ValorExibido(t->lblPesoLiq), 0);
        EXPECT_FALSE(t->Q_DetalhesProduto.active());
        guitest::pressKey(t, Qt::Key_F5);
        EXPECT_TRUE(caixas().rows.empty());
        EXPECT_TRUE(faixa.vistas.empty()) << faixa.vistas.front().texto().toStdString();
    }
}

// Letters typed into the numeric fields of the screen and its dialogs are refused in Portuguese,
// or not taken at all, never with an English conversion error; and naming a product that needs
// its pieces' internal labels opens their reading.
TEST_F(PesagemEtiqueta, LettersInANumericFieldAreRefusedInPortuguese)
{
    sql(QStringLiteral("UPDATE ZEFRA_PCP.LINHA_PRODUCAO SET LOCALIZA_OP_SAID_PROD_CODBARRA = 1"));
    sql(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET OPERACAO = 'P' WHERE ID_TABELA_PCP = 1"));
    sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET EXIGE_ETIQUETA_INTERNA = 1 WHERE SEQUENCIAL_PRODUTO = 1"));
    TF_ImpressaoEtiquetas* t = mostraTela();
    guitest::pressKey(t, Qt::Key_F1);
    const QString letras = QStringLiteral("ABC123");

    // "Etiqueta O.P(F7)": the refusal names what was read, which stays in the field.
    ASSERT_TRUE(t->pnlEtiqueta->isVisible());
    guitest::pressKey(t, Qt::Key_F7);
    guitest::focus(t->edtEtiqueta);
    QTest::keyClicks(t->edtEtiqueta, letras);
    guitest::pressKey(t, Qt::Key_Return);
    EXPECT_EQ(servicos.messages.texts(), QStringList{TEtiquetaOrdemProducao::TextoEtiquetaInvalida(letras)});
    EXPECT_EQ(t->edtEtiqueta->text(), letras);
    t->edtEtiqueta->clear(); // the operator reads the label again, or leaves the field empty

    // The product that needs internal labels opens their reading, where a label with letters is
    // refused and the reading goes on.
    servicos.messages.clear();
    QString contador;
    guitest::ModalAnswer leitura([&](QWidget* w) {
        auto* d = qobject_cast<TF_ImpressaoEtiquetaConferencia*>(w);
        ASSERT_NE(d, nullptr);
        guitest::focus(d->edtCodBarManual);
        QTest::keyClicks(d->edtCodBarManual, QStringLiteral("0000000011000100ABC001"));
        QTest::keyClick(d->edtCodBarManual, Qt::Key_Return);
        contador = d->lblLidas->text();
        guitest::pressKey(d, Qt::Key_Escape);
    });
    guitest::focus(t->Edit2);
    QTest::keyClicks(t->Edit2, QStringLiteral("10001"));
    guitest::pressKey(t, Qt::Key_Return);
    ASSERT_TRUE(leitura.answered()) << "naming the product opens the reading of its internal labels";
    EXPECT_EQ(servicos.messages.texts(), QStringList{TConferenciaEtiquetas::TextoNaoNumerico()});
    EXPECT_EQ(contador, QStringLiteral("000"));

    // The pieces and the standard weight take no letters.
    for (QWidget* campo : {static_cast<QWidget*>(t->TavrelSpinEdit1), static_cast<QWidget*>(t->ndtPesoPadrao)}) {
        SCOPED_TRACE(campo->objectName().toStdString());
        campo->setEnabled(true);
        campo->setVisible(true);
        guitest::focus(campo);
        QTest::keyClicks(campo, letras);
        const QString texto = campo == t->TavrelSpinEdit1 ? t->TavrelSpinEdit1->text() : t->ndtPesoPadrao->text();
        EXPECT_FALSE(texto.contains(QLatin1Char('A'))) << texto.toStdString();
    }
    for (const QString& m : servicos.messages.texts())
        EXPECT_FALSE(m.contains(QStringLiteral("is not a valid"))) << m.toStdString();
}

// A 22-digit internal label read into the product field names the product and is the first label
// of its reading.
TEST_F(PesagemEtiqueta, AnInternalLabelReadAsTheProductIsTheFirstLabelRead)
{
    sql(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET OPERACAO = 'P' WHERE ID_TABELA_PCP = 1"));
    sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET EXIGE_ETIQUETA_INTERNA = 1 WHERE SEQUENCIAL_PRODUTO = 1"));
    const QString codigo = QStringLiteral("0000000011000100010001");
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ETIQUETA_INTERNA (ID_ETIQUETA_INTERNA, CODIGO_BARRA) VALUES (1, :C)"),
        {{QStringLiteral("C"), plantdb::BindType::Text, codigo}});
    TF_ImpressaoEtiquetas* t = mostraTela();
    guitest::pressKey(t, Qt::Key_F1);
    QString lidas;
    guitest::ModalAnswer leitura([&](QWidget* w) {
        auto* d = qobject_cast<TF_ImpressaoEtiquetaConferencia*>(w);
        ASSERT_NE(d, nullptr);
        lidas = d->lblLidas->text();
        guitest::focus(d->edtCodBarManual);
        guitest::pressKey(d, Qt::Key_F5);
    });
    guitest::focus(t->Edit2);
    QTest::keyClicks(t->Edit2, codigo);
    guitest::pressKey(t, Qt::Key_Return);
    ASSERT_TRUE(leitura.answered());
    EXPECT_EQ(lidas, QStringLiteral("001"));
    EXPECT_EQ(t->Edit2->text(), QStringLiteral("10001"));
    EXPECT_EQ(t->Label5->text(), QStringLiteral("PICANHA"));
    ASSERT_EQ(t->etiquetaInterna.size(), 1u);
    EXPECT_EQ(t->etiquetaInterna[0].CODIGO_BARRA, codigo);
    EXPECT_EQ(t->TavrelSpinEdit1->value(), 1);
    EXPECT_EQ(servicos.messages.texts(), QStringList());
}

// ----- a pre-label taken for the next box -----

// Product 10003 in the same order beside 10001, and pre-label 7001 of a box of 10001 with 6
// pieces, read with F9 on a line that takes pre-labels.
class PreEtiquetaTomada : public PesagemEtiqueta {
protected:
    void SetUp() override
    {
        PesagemEtiqueta::SetUp();
        sql(QStringLiteral("INSERT INTO ZEFRA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (3, 'CONTRA FILE')"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, "
            "CODIGO_MATERIAL, PESO_BRUTO, PESO_LIQUIDO, ID_EMBALAGEM, QUANTIDADE_EMBALAGEM, TARA_PADRAO, "
            "DIAS_VALIDADE, IMPRIMIR_ETIQUETA_PRODUCAO) "
            "VALUES (3, 10003, 'CONTRA FILE', 1, 3, 20, 19.5, 1, 1, 0.3, 30, 1)"));
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO_EAN (SEQUENCIAL_PRODUTO, CODIGO_EAN, CODIGO_EMPRESA, PADRAO) "
                           "VALUES (3, '7891000100035', 1, '13')"));
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                "SITUACAO, PRIORIDADE_PRODUCAO, ID_LAYOUT_EXP, ID_PARAMETRO_LOTE, QUANTIDADE_PRODUZIR) "
                "VALUES (13, 1, 3, 'A', 2, %1, 900, 1000)")
                .arg(kLayout));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PRE_ETIQUETA (ID_PRE_ETIQUETA, SEQUENCIAL_PRODUTO, "
                           "ID_LINHA_PRODUCAO, PECAS) VALUES (7001, 1, 1, 6)"));
    }

    // F1, then F9 with the pre-label of 10001's box read into the dialog, which takes it.
    TF_ImpressaoEtiquetas* preEtiquetaLida()
    {
        TF_ImpressaoEtiquetas* t = mostraTela();
        guitest::pressKey(t, Qt::Key_F1);
        EXPECT_TRUE(Espera([t] { return t->StatusBalanca->StateOn(); })) << "the scale is connected";
        guitest::ModalAnswer le([&](QWidget* d) {
            guitest::focus(d->findChild<QLineEdit*>(QStringLiteral("edtEtiqueta")));
            guitest::typeText(d, kPreEtiqueta);
            guitest::pressKey(d, Qt::Key_Return);
        });
        guitest::pressKey(t, Qt::Key_F9);
        EXPECT_TRUE(le.answered());
        EXPECT_EQ(t->vPreEtiquetasID, 7001);
        EXPECT_EQ(t->Edit2->text(), QStringLiteral("10001"));
        EXPECT_EQ(t->TavrelSpinEdit1->value(), 6);
        EXPECT_EQ(servicos.messages.texts(), QStringList());
        return t;
    }

public:
    // The product typed into its field as the operator does: F2, all selected, the code, Enter.
    void digitaProduto(TF_ImpressaoEtiquetas* t, const QString& codigo)
    {
        guitest::pressKey(t, Qt::Key_F2);
        // The window offscreen may not be active again after a dialog: the field is focused as
        // the operator's F2 focuses it.
        guitest::focus(t->Edit2);
        QTest::keyClick(t->Edit2, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(t->Edit2, codigo);
        guitest::pressKey(t, Qt::Key_Return);
    }
    // A stable load and F5: the box's product, pieces and the pre-label linked to it (0: none).
    struct Caixa {
        int produto = 0;
        int pecas = 0;
        int preEtiqueta = 0;
    };
    Caixa confirma(TF_ImpressaoEtiquetas* t)
    {
        balanca.send(Quadro("S 0000.00") + Quadro("S 0012.80"));
        EXPECT_TRUE(Espera([&] { return t->LedConfirma->StateOn(); }));
        guitest::pressKey(t, Qt::Key_F5);
        if (!esperaEtiqueta(t, 1))
            return {};
        const plantdb::ResultSet r = sql(QStringLiteral(
            "SELECT P.CODIGO_PRODUTO, L.QUANTIDADE, (SELECT MAX(A.ID_PRE_ETIQUETA) FROM ZEFRA_PCP.PRODUCAO_AUTOMATICA A "
            "WHERE A.ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA) FROM ZEFRA_PCP.LOTE_ENTRADA L, ZEFRA_VEN.PRODUTO P "
            "WHERE P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO"));
        EXPECT_EQ(r.rows.size(), 1u);
        return r.rows.empty() ? Caixa{} : Caixa{r.rows[0][0].toInt(), r.rows[0][1].toInt(), r.rows[0][2].toInt()};
    }

    const QString kPreEtiqueta = QStringLiteral("000010001000000700100006");
};

// Every road that could put another product or piece count on the box of a taken pre-label: each
// keeps the pre-label's product and its 6 pieces, with the notice where the operator asked for
// another product, or drops the pre-label with the product field it bound. The box is recorded
// as what the screen shows, linked to the pre-label only when it is the pre-label's product.
TEST_F(PreEtiquetaTomada, EveryRoadKeepsThePreLabelsProductAndPiecesOrDropsIt)
{
    const QString aviso = TIdentificacaoProduto::TextoProdutoDaPreEtiqueta();
    const struct {
        const char* nome;
        std::function<void(PreEtiquetaTomada*, TF_ImpressaoEtiquetas*)> caminho;
        QStringList mensagens;
        bool larga; // the pre-label is dropped, and the operator names the box's product
    } casos[] = {
        {"F2 and another product typed",
         [](PreEtiquetaTomada* f, TF_ImpressaoEtiquetas* t) { f->digitaProduto(t, QStringLiteral("10003")); },
         {},
         false},
        {"an internal label of another product typed into the field",
         [](PreEtiquetaTomada* f, TF_ImpressaoEtiquetas* t) {
             f->digitaProduto(t, QStringLiteral("0000000013000100030001"));
         },
         {},
         false},
        {"the product search",
         [](PreEtiquetaTomada*, TF_ImpressaoEtiquetas* t) { t->SpeedButton1->click(); },
         {aviso},
         false},
        {"another product written into the field by another road (order label, products grid)",
         [](PreEtiquetaTomada*, TF_ImpressaoEtiquetas* t) {
             t->Edit2->setText(QStringLiteral("10003"));
             t->Passos.Edit2Exit();
         },
         {aviso},
         false},
        {"the pieces typed over",
         [](PreEtiquetaTomada*, TF_ImpressaoEtiquetas* t) {
             guitest::focus(t->TavrelSpinEdit1);
             QTest::keyClick(t->TavrelSpinEdit1, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(t->TavrelSpinEdit1, QStringLiteral("1"));
             guitest::pressKey(t, Qt::Key_Return);
         },
         {},
         false},
        {"the product's identification shown again",
         [](PreEtiquetaTomada*, TF_ImpressaoEtiquetas* t) {
             t->Passos.AtualizaBotaoPreEtiqueta();
             t->Passos.LinhaIdentificaProdutoCodigoBarras();
         },
         {},
         false},
        {"a line change, then the next product",
         [](PreEtiquetaTomada* f, TF_ImpressaoEtiquetas* t) {
             t->DBLookupComboBox2Enter();
             t->DBLookupComboBox2CloseUp();
             guitest::pressKey(t, Qt::Key_F1);
             f->digitaProduto(t, QStringLiteral("10003"));
         },
         {},
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        TF_ImpressaoEtiquetas* t = preEtiquetaLida();
        servicos.messages.clear();
        c.caminho(this, t);
        EXPECT_EQ(servicos.messages.texts(), c.mensagens);
        if (c.larga) {
            EXPECT_EQ(t->vPreEtiquetasID, 0);
            EXPECT_EQ(t->Edit2->text(), QStringLiteral("10003"));
            EXPECT_FALSE(t->Edit2->isReadOnly());
        } else {
            EXPECT_EQ(t->vPreEtiquetasID, 7001);
            EXPECT_EQ(t->Edit2->text(), QStringLiteral("10001"));
            EXPECT_TRUE(t->Edit2->isReadOnly());
            EXPECT_TRUE(t->TavrelSpinEdit1->isReadOnly());
            EXPECT_EQ(t->TavrelSpinEdit1->value(), 6);
        }
        servicos.messages.clear();
        const Caixa caixa = confirma(t);
        EXPECT_EQ(servicos.messages.texts(), QStringList());
        EXPECT_EQ(caixa.produto, c.larga ? 10003 : 10001);
        EXPECT_EQ(caixa.preEtiqueta, c.larga ? 0 : 7001);
        if (!c.larga) {
            EXPECT_EQ(caixa.pecas, 6);
            EXPECT_EQ(t->vPreEtiquetasID, 0) << "the labelled box used the pre-label up";
            EXPECT_FALSE(t->Edit2->isReadOnly()) << "the next product is named freely";
        }
    }
}

} // namespace
