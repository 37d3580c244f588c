// From the scale to the box label with every real part: a scale on a pseudo-terminal, the
// production-exit screen offscreen on the plant database stand-in, the product typed into its
// field, the label worker and a ZPL printer listening on loopback.

#include "ImpressaoFixture.h"
#include "ImpressoraFixture.h"
#include "support/PlantRows.h"
#include "support/PrintTo.h"
#include "support/Pty.h"

#include "devices/SerialPort.h"
#include "frame/NumEdit.h"
#include "frame/StationSettings.h"
#include "labelprint/ConfirmacaoPesagem.h"
#include "labelprint/DialogosImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetaConferencia.h"
#include "labelprint/U_ImpressaoEtiquetaQuantidade.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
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
#include <QPushButton>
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
    static qlonglong Sequencia(const QString& numero) { return numero.left(9).toLongLong(); }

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
        guitest::focus(t->Edit2);
        QTest::keyClicks(t->Edit2, QStringLiteral("10001"));
        guitest::pressKey(t, Qt::Key_Return);
        ASSERT_TRUE(t->CheckBox5->isChecked()) << "labelled by its standard weight";
        guitest::pressKey(t, Qt::Key_Return);

        // F3: the two labels typed by a keyboard wedge, F5 takes them as the box's pieces.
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
        guitest::pressKey(t, Qt::Key_F3);
        ASSERT_TRUE(leitura.answered());
        ASSERT_EQ(t->etiquetaInterna.size(), 2u);
        EXPECT_EQ(servicos.messages.texts(), QStringList());

        // Three labels of the weighing.
        ASSERT_TRUE(t->CheckBox1->isEnabled());
        t->CheckBox1->click();
        t->BitBtn3->setEnabled(true);
        guitest::ModalAnswer quantidade([&](QWidget*) {
            F_ImpressaoEtiquetaQuantidade->nedQtdEtq->SetValue(3);
            F_ImpressaoEtiquetaQuantidade->SpeedButton2->click();
            EXPECT_TRUE(Espera([&] { return TrabalhoTerminado(*t); }));
            F_ImpressaoEtiquetaQuantidade->B_Sair->click();
        });
        guitest::pressKey(t, Qt::Key_F5);
        ASSERT_TRUE(quantidade.answered());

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

} // namespace
