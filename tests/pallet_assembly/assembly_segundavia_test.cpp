// F8 on the pallet screen: a second copy of one box label through the real password and
// label-number dialogs, the production forms created hidden behind them, the company's limit
// of copies, and the label worker printing the box's two layouts into a loopback printer.

#include "MontagemFixture.h"
#include "support/BancoOcupado.h"
#include "support/Pty.h"

#include "devices/SerialPort.h"
#include "frame/KeyDispatcher.h"
#include "frame/StationSettings.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "frame/U_VerificaSenha.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasDetalhe.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "pallet/SegundaViaPallet.h"
#include "pallet/U_Pallet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

const QString kComLayout = QStringLiteral("000000001");
const QString kSemLayout = QStringLiteral("000000002");

// What the message strip showed.
struct Faixa {
    QString texto;
    int tamanho = 0;
};

class SegundaViaPalletTest : public MontagemTest {
protected:
    void SetUp() override
    {
        MontagemTest::SetUp();
        RegistraDialogoSegundaVia();
        parametro(QStringLiteral("PRODUCAO = '10', QUANTIDADE_SEGUNDA_VIA = 2"));
        funcionario(kSupervisor, 0, 1);
        funcionario(kOperador, 0, 0);
        produto(1, 10001, 3, QStringLiteral("PICANHA"));
        sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET IMPRIMIR_ETIQUETA_PRODUCAO = 1"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.MOTIVO_SEGUNDA_VIA (ID_MOTIVO_SEGUNDA_VIA, DESCRICAO) VALUES (1, 'RASGADA')"));
        layoutCaixa(4600);
        layoutZpl(4601,
                  QStringLiteral(
                      "SELECT L.NUMERO_CAIXA FROM ZEFRA_PCP.LOTE_ENTRADA L WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA"),
                  QStringLiteral("^XA^FDVERSO <<NUMERO_CAIXA>>^FS^XZ"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, DESCRICAO, CODIGO_EMPRESA, "
                           "TIPO_PROCESSO, ATIVA) VALUES (1, 'DESOSSA', 1, 'D', 1)"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, SITUACAO, ORIGEM, CODIGO_EMPRESA) "
                           "VALUES (1, 'A', 'P', 1)"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
            "ID_LAYOUT_EXP, ID_LAYOUT_EXP_SECUNDARIO) VALUES (11, 1, 1, 4600, 4601)"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO) "
            "VALUES (12, 1, 1)"));
        caixa(1, kComLayout, 11);
        caixa(2, kSemLayout, 12);
    }
    void TearDown() override
    {
        delete tela.data();
        RegistraSatelitePallet(TSatelitePallet::SegundaVia, {});
        MontagemTest::TearDown();
    }

    void caixa(int id, const QString& numero, int item)
    {
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, PESO, "
                "PRODUCAO, ID_TABELA_PCP, ID_ITEM_TABELA_PCP, ID_LINHA_PRODUCAO, CANCELADO, EXPEDIDO, "
                "DATA_ETIQUETA) VALUES (%1, :N, 1, 10, 1, 1, %2, 1, 0, 0, SYSDATE)")
                .arg(id)
                .arg(item),
            {{QStringLiteral("N"), plantdb::BindType::Text, numero}});
    }
    // The station's serial reader on COM7, which leads to `caminho` (a pseudo-terminal, or a
    // device that is not there), named as the station rows name ports.
    void leitorSerial(const QString& caminho)
    {
        StationSettings::setValue(QStringLiteral("ports/COM7"), caminho);
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA, CODIGO_EMPRESA, ESTACAO, "
            "PORTA_LEITOR, TIPO_LEITOR, BITS_SEGUNDOS_LEITOR, BITS_DADOS_LEITOR, BITS_PARADA_LEITOR, "
            "PARIDADE_LEITOR, CONTROLE_FLUXO_LEITOR) VALUES (1, 1, 'ESTACAO07', 'COM7', 'S', 9600, 8, 1, "
            "'Nenhum', 'Nenhum')"));
    }
    void abre()
    {
        tela = CriarF_Pallet(nullptr);
        guitest::showAndActivate(tela);
        tela->ComboBox1->setCurrentText(QStringLiteral("LPT2"));
    }
    // F8 with the script's answers; true when every scripted dialog came.
    bool f8(RoteiroModal& roteiro)
    {
        // The screen is brought back to the front after the dialogs of an earlier action.
        tela->activateWindow();
        QApplication::setActiveWindow(tela);
        guitest::pressKey(tela, Qt::Key_F8);
        return QTest::qWaitFor([&] { return roteiro.terminou(); }, 20000);
    }

    static RoteiroModal::Acao Caixa(const QString& numero)
    {
        return acao::Com<TF_ImpressaoEtiquetasDetalhe>([numero](TF_ImpressaoEtiquetasDetalhe* d) {
            d->TavrelRadioButton2->click();
            d->Edit1->setText(numero);
            RunExitHandler(d->Edit1);
            d->Edit3->setText(QStringLiteral("1"));
            RunExitHandler(d->Edit3);
            d->SpeedButton2->click();
        });
    }
    static RoteiroModal::Acao Le(Faixa& f)
    {
        return acao::Com<TF_ImpressaoEtiquetasMensagem>([&f](TF_ImpressaoEtiquetasMensagem* m) {
            f.texto = m->Label1->text().isEmpty() ? m->Panel1->caption() : m->Label1->text();
            f.tamanho = m->Panel1->captionLabel()->font().pointSize();
            m->SpeedButton1->click();
        });
    }
    // The production forms are gone once the action ends, whichever way.
    void formsLiberados()
    {
        EXPECT_FALSE(F_VerificaSenha);
        EXPECT_FALSE(F_ImpressaoEtiquetasLogin);
        EXPECT_FALSE(F_ImpressaoEtiquetas);
        EXPECT_FALSE(F_ImpressaoEtiquetasDetalhe);
        EXPECT_TRUE(F_ImpressaoEtiquetasMensagem == nullptr || F_ImpressaoEtiquetasMensagem->parent() == tela);
    }

    QPointer<TF_Pallet> tela;
};

TEST_F(SegundaViaPalletTest, AUserWithoutTheRightIsToldEvenWithTheRightPassword)
{
    abre();
    Faixa aviso;
    RoteiroModal roteiro;
    roteiro.depois(acao::Login(kOperador, kSenhaOperador)).depois(Le(aviso));
    ASSERT_TRUE(f8(roteiro));
    EXPECT_EQ(aviso.texto,
              QStringLiteral("Usuário sem permissão para emitir segunda via de etiqueta!\rVerifique as "
                             "permissões no cadastro de funcionário!"));
    EXPECT_EQ(roteiro.titulos().size(), 2);
    formsLiberados();
    EXPECT_EQ(trabalhosImpressora(0), QStringList());
}

TEST_F(SegundaViaPalletTest, TheReaderListensAgainAfterACancelAndAfterTheLayoutNotice)
{
    Pty leitor;
    leitorSerial(leitor.path);
    abre();
    ASSERT_TRUE(tela->ComPortLeitor->connected() || (tela->IniciaLeituraPorta(), tela->ComPortLeitor->connected()));

    {
        // (A script left alive would close the next action's dialogs as unexpected.)
        RoteiroModal cancela;
        cancela.depois(acao::Login(kSupervisor, kSenhaSupervisor)).depois(acao::Cancela());
        ASSERT_TRUE(f8(cancela));
        EXPECT_TRUE(tela->ComPortLeitor->connected());
        formsLiberados();
    }

    // A box whose item has no layout, on a screen whose default is 0: the notice names the box's
    // product and nothing is printed.
    Faixa aviso;
    RoteiroModal semLayout;
    semLayout.depois(acao::Login(kSupervisor, kSenhaSupervisor)).depois(Caixa(kSemLayout)).depois(Le(aviso));
    ASSERT_TRUE(f8(semLayout));
    EXPECT_TRUE(
        aviso.texto.startsWith(QStringLiteral("Atenção Layout de Impressão de Etiquetas não Informado no Produto ")))
        << aviso.texto.toStdString();
    EXPECT_TRUE(aviso.texto.contains(QStringLiteral("PICANHA")));
    EXPECT_TRUE(tela->ComPortLeitor->connected());
    formsLiberados();
    EXPECT_EQ(trabalhosImpressora(0), QStringList());
    EXPECT_EQ(caixas(), QStringList()) << "the dialog's own reader opened on the station's port too";
}

TEST_F(SegundaViaPalletTest, TheCopyPrintsBothLayoutsAndIsRecorded)
{
    abre();
    const QStringList totais{tela->txtQtdeMinima->text(), tela->txtQtdeCaixa->text(), tela->txtPesoTotal->text(),
                             tela->txtRestante->text()};
    RoteiroModal roteiro;
    roteiro.depois(acao::Login(kSupervisor, kSenhaSupervisor)).depois(Caixa(kComLayout));
    ASSERT_TRUE(f8(roteiro));
    EXPECT_EQ(totais,
              (QStringList{tela->txtQtdeMinima->text(), tela->txtQtdeCaixa->text(), tela->txtPesoTotal->text(),
                           tela->txtRestante->text()}));
    EXPECT_EQ(trabalhosImpressora(2),
              (QStringList{QStringLiteral("^XA^FDCAIXA ") + kComLayout + QStringLiteral("^FS^XZ"),
                           QStringLiteral("^XA^FDVERSO ") + kComLayout + QStringLiteral("^FS^XZ")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return contar(QStringLiteral("ZEFRA_PCP.SEGUNDA_VIA")) == 1; }, 20000));
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_LOTE_ENTRADA || '/' || ID_MOTIVO_SEGUNDA_VIA || '/' || ESTACAO FROM "
                                   "ZEFRA_PCP.SEGUNDA_VIA"))
                  .toString(),
              QStringLiteral("1/1/ESTACAO07"));
    EXPECT_EQ(valor(QStringLiteral("SELECT SEGUNDA_VIA FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 1")).toInt(),
              1);
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA")), 2) << "a copy makes no box";
    EXPECT_EQ(caixas(), QStringList());
    formsLiberados();
}

TEST_F(SegundaViaPalletTest, TheLimitRefusesOnlyABoxAlreadyMarked)
{
    abre();
    const struct {
        const char* caso;
        int marcada;
        int gravadas;
        const char* limite;
        bool imprime;
    } casos[] = {
        {"marked, limit reached", 1, 2, "2", false},
        {"never copied, limit 0", 0, 0, "0", true},
    };
    size_t impressos = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM ZEFRA_PCP.SEGUNDA_VIA"));
        sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET SEGUNDA_VIA = %1").arg(c.marcada));
        for (int i = 0; i < c.gravadas; ++i)
            sql(QStringLiteral("INSERT INTO ZEFRA_PCP.SEGUNDA_VIA (ID_LOTE_ENTRADA, ID_MOTIVO_SEGUNDA_VIA, ESTACAO) "
                               "VALUES (1, 1, 'X')"));
        parametro(QStringLiteral("QUANTIDADE_SEGUNDA_VIA = %1").arg(QLatin1String(c.limite)));
        tela->Consultas.AbreParametros(1);
        Faixa aviso;
        RoteiroModal roteiro;
        roteiro.depois(acao::Login(kSupervisor, kSenhaSupervisor)).depois(Caixa(kComLayout)).depois(Le(aviso));
        ASSERT_TRUE(f8(roteiro));
        EXPECT_EQ(aviso.texto,
                  QStringLiteral("A quantidade permitida de 2° Via para etiqueta \"%1\" foi atingida. Limite: %2")
                      .arg(kComLayout, QLatin1String(c.limite)));
        EXPECT_EQ(aviso.tamanho, 15);
        if (c.imprime)
            impressos += 2;
        EXPECT_EQ(trabalhosImpressora(impressos).size(), impressos);
        formsLiberados();
    }
}

// The label-number dialog chooses "Manual" in code at a station without a serial reader: in the
// pallet screen's copy that choice locks "Produto" as the operator's click would, and the box
// copied is the one the dialog showed when OK was pressed: a number typed over the box looked up
// first is shown by OK and copied by the next.
TEST_F(SegundaViaPalletTest, ManualChosenInCodeLocksProductAndTheCopyIsOfTheBoxShown)
{
    const QString outra = QStringLiteral("000000003");
    caixa(3, outra, 11);
    abre();
    bool manual = false, produtoLivre = true, esperou = false;
    QString mostrada;
    RoteiroModal roteiro;
    roteiro.depois(acao::Login(kSupervisor, kSenhaSupervisor))
        .depois(acao::Com<TF_ImpressaoEtiquetasDetalhe>([&](TF_ImpressaoEtiquetasDetalhe* d) {
            manual = d->TavrelRadioButton2->isChecked();
            produtoLivre = d->CheckBox2->isEnabled();
            guitest::focus(d->Edit1);
            guitest::typeText(d, kComLayout);
            guitest::pressKey(d, Qt::Key_Return);
            guitest::focus(d->Edit3);
            guitest::typeText(d, QStringLiteral("1"));
            guitest::focus(d->Edit1);
            d->Edit1->selectAll();
            guitest::typeText(d, outra);
            // OK shows the box it looked up and waits: the next OK copies it.
            d->SpeedButton2->click();
            mostrada = d->Label10->text();
            esperou = d->isVisible() && d->ModalResult() == mrNone;
            if (esperou)
                d->SpeedButton2->click();
        }));
    ASSERT_TRUE(f8(roteiro));
    EXPECT_TRUE(manual);
    EXPECT_FALSE(produtoLivre) << "Manual chosen in code disables Produto in a second copy";
    EXPECT_EQ(mostrada, outra);
    EXPECT_TRUE(esperou) << "a box the panel did not show when OK was pressed is not copied";
    EXPECT_EQ(trabalhosImpressora(2),
              (QStringList{QStringLiteral("^XA^FDCAIXA ") + outra + QStringLiteral("^FS^XZ"),
                           QStringLiteral("^XA^FDVERSO ") + outra + QStringLiteral("^FS^XZ")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return contar(QStringLiteral("ZEFRA_PCP.SEGUNDA_VIA")) == 1; }, 20000));
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_LOTE_ENTRADA FROM ZEFRA_PCP.SEGUNDA_VIA")).toInt(), 3);
    formsLiberados();
}

// A station whose serial reader is missing, as the demo station's: once the copy's dialogs close
// the reader cannot listen again, and the operator reads why in Portuguese with the port's name,
// not the system's English text of the device.
TEST_F(SegundaViaPalletTest, AMissingReaderIsToldInPortugueseWhenTheCopyCloses)
{
    leitorSerial(QStringLiteral("/dev/plant-test-no-such-reader"));
    abre();
    TradutorGravado tradutor;
    RoteiroModal roteiro;
    roteiro.depois(acao::Login(kSupervisor, kSenhaSupervisor)).depois(acao::Cancela()).depois(tradutor.Ok());
    ASSERT_TRUE(f8(roteiro));
    EXPECT_EQ(tradutor.textos, QStringList{QStringLiteral("Não foi possível iniciar o leitor na porta: COM7")});
    EXPECT_FALSE(tela->ComPortLeitor->connected());
    formsLiberados();
}

} // namespace
