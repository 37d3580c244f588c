// The label query screen on the offscreen platform: the typed, read and F9 roads, the notices
// of a failed look-up, the status colour, the two dialogs and the shared message strip.

#include "consulta/BancoConsulta.h"
#include "pallet/U_ConsultaEtiqueta.h"
#include "pallet/U_ConsultaEtiquetaEnderecamento.h"
#include "support/FaixaMensagem.h"
#include "support/FakeServices.h"
#include "support/GuiTest.h"

#include "devices/SerialPort.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "platform/ui/DataGrid.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Number of the box that SetUp stores. Look-ups of the label code built from "000000001" end with
// this text in the edit. Its 12 characters match no layout in these tests, so typed or read as a
// label code it fails, while F9 accepts it as it stands.
const QString kCaixa = QStringLiteral("000000001001");

// Each test gets its own database, fakes and strip recorder, and opens the screen itself once its
// rows are in place. Notices therefore reach the tests by two separate channels: message boxes
// land in `mensagens`, strip messages in `faixa.vistas`. Tests check both, because the same
// failure can be reported on one road and silent on another.
class TelaConsulta : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fakes go in before a test builds its screen, so that nothing it says or plays while
        // opening escapes them.
        SetMessages(&mensagens);
        SetSounds(&sons);
        // Later inserts and updates refer to this box as ID_LOTE_ENTRADA 1, and its time is the
        // one expected in DATA_ETIQUETA.
        b.caixa(1, kCaixa, QStringLiteral("01/03/2024 08:00:00"));
    }
    void TearDown() override
    {
        // The screen goes while the fakes are still installed, so anything it reports on the way
        // out has somewhere to land. Only then are the two pointers cleared, which must happen
        // because they point at members of a fixture about to be destroyed.
        tela.reset();
        SetMessages(nullptr);
        SetSounds(nullptr);
    }

    // The fixture keeps ownership and the returned pointer is only borrowed. Rows and environment
    // that the screen reads on opening must be ready before this call.
    TF_ConsultaEtiqueta* Abre()
    {
        tela = std::make_unique<TF_ConsultaEtiqueta>();
        guitest::showAndActivate(tela.get());
        return tela.get();
    }
    // Takes the operator's road, with real key events ending in Return. It needs Abre first and an
    // enabled edit, since a disabled one takes no focus. The edit is cleared because a successful
    // look-up leaves the box number in it, and the new code would otherwise be added to that text.
    void Digita(const QString& codigo)
    {
        guitest::focus(tela->edtCodBar);
        tela->edtCodBar->clear();
        guitest::typeText(tela.get(), codigo);
        guitest::pressKey(tela.get(), Qt::Key_Return);
    }
    // `campo` must be a key of txtCampos: the pointer found is used without a check.
    QString Campo(const char* campo) const { return tela->txtCampos.value(QLatin1String(campo))->text(); }
    // The operation of each history panel, top to bottom.
    QStringList Operacoes() const
    {
        // Reads the labels inside the item widgets, since each history panel is a widget placed on
        // its list item. Row 0 comes first, which is the newest operation.
        QStringList ops;
        for (int i = 0; i < tela->ctrlgrdOperacao->count(); ++i)
            ops << tela->ctrlgrdOperacao->itemWidget(tela->ctrlgrdOperacao->item(i))
                       ->findChild<QLabel*>(QStringLiteral("OPERACAO"))
                       ->text();
        return ops;
    }
    QStringList TextosFaixa() const
    {
        // Messages come in the order they were shown and accumulate through the test, so a test
        // that wants only the latest step clears `faixa.vistas` beforehand.
        QStringList t;
        for (const FaixaMensagem::Vista& v : faixa.vistas)
            t << v.texto();
        return t;
    }
    // A production line and order for box 1, and a block of it after its production.
    void HistoricoProduzidaEBloqueada()
    {
        b.sql("INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, DESCRICAO) VALUES (5, 'DESOSSA')");
        b.sql("INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, ID_LINHA_PRODUCAO) VALUES (60, 'OP 60', 5)");
        b.sql("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_TABELA_PCP = 60 WHERE ID_LOTE_ENTRADA = 1");
        // The block is dated 02/03/2024 09:00, a day after the label's 01/03/2024 08:00, so it
        // sorts as the newest operation and decides the status.
        b.sql(
            "INSERT INTO ZEFRA_PCP.HIST_BLOQUEIO_LOTE_ENTRADA (ID_HIST_BLOQUEIO_LOTE_ENTRADA, ID_LOTE_ENTRADA, BLOQUEADO, "
            "DATA_OPERACAO, USUARIO) VALUES (1, 1, 1, TO_DATE('02/03/2024 09:00', 'DD/MM/YYYY HH24:MI'), 'QUALIDADE')");
    }

    // Members are destroyed from last to first, so `tela` is declared last to go before the
    // database, fakes and recorder even if TearDown did not release it.
    BancoConsulta b;
    FakeMessageService mensagens;
    FakeSoundService sons;
    FaixaMensagem faixa;
    std::unique_ptr<TF_ConsultaEtiqueta> tela;
};

// With no reader set up, typing is the only road: the manual box is ticked and locked, so the
// operator cannot switch to a reader that is not there.
TEST_F(TelaConsulta, StationWithoutSerialReaderTypesTheCode)
{
    Abre();
    EXPECT_TRUE(tela->cbCodBarManual->isChecked());
    EXPECT_FALSE(tela->cbCodBarManual->isEnabled());
    EXPECT_TRUE(tela->edtCodBar->isEnabled());
    EXPECT_FALSE(tela->pnlStatus->isVisible());
    EXPECT_FALSE(tela->B_DetalhesEtiqueta->isEnabled());
    EXPECT_FALSE(tela->ComPort2->connected());
}

// Four settings have to agree for the screen to try a reader: the station name in ClientName, the
// PARAMETRO_BALANCA row for that name, the port named in PORT.INI and the path that the station
// file gives for that port.
TEST_F(TelaConsulta, ReaderThatCannotOpenLeavesManualEntry)
{
    QTemporaryDir pasta;
    qputenv("PLANTFLOOR_STATION_FILE", QFile::encodeName(pasta.filePath(QStringLiteral("station.ini"))));
    qputenv("ClientName", "BANCADA");
    {
        // The inner block matters: QSettings writes its file when destroyed, so the values are on
        // disk before the screen opens.
        QSettings estacao(pasta.filePath(QStringLiteral("station.ini")), QSettings::IniFormat);
        // Nothing creates this path in the fresh temporary folder, so opening the port is bound to
        // fail.
        estacao.setValue(QStringLiteral("ports/COM9"), pasta.filePath(QStringLiteral("nenhum")));
        estacao.setValue(QStringLiteral("station/folder"), pasta.path());
    }
    QFile porta(pasta.filePath(QStringLiteral("PORT.INI")));
    ASSERT_TRUE(porta.open(QIODevice::WriteOnly));
    porta.write("[ComPort2]\r\nPort=COM9\r\n");
    porta.close();
    // ESTACAO has to equal the ClientName set above, or the row would not belong to this station.
    b.sql("INSERT INTO ZEFRA_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA, CODIGO_EMPRESA, ESTACAO, TIPO_LEITOR) "
          "VALUES (1, 1, 'BANCADA', 'S')");

    Abre();
    // The environment belongs to the whole process. It is restored as soon as the screen has
    // opened, before the checks, so that later tests do not inherit this station.
    qunsetenv("ClientName");
    qunsetenv("PLANTFLOOR_STATION_FILE");
    EXPECT_EQ(TextosFaixa(), QStringList{QStringLiteral("Não foi possível iniciar o leitor na porta: COM9")});
    EXPECT_FALSE(tela->ComPort2->connected());
    // The operator can still type: the check box is there to tick.
    EXPECT_TRUE(tela->cbCodBarManual->isEnabled());
    EXPECT_FALSE(tela->edtCodBar->isEnabled());
    // Ticking the box is what enables the edit; until then a station with a configured reader
    // keeps it locked, even when the port failed.
    tela->cbCodBarManual->setChecked(true);
    EXPECT_TRUE(tela->edtCodBar->isEnabled());
    Digita(CodigoEtiqueta(QStringLiteral("000000001")));
    EXPECT_EQ(Campo("DESCRICAO"), QStringLiteral("10001 - PICANHA"));
}

TEST_F(TelaConsulta, TypedCodeShowsTheBoxAndItsHistory)
{
    HistoricoProduzidaEBloqueada();
    Abre();
    Digita(CodigoEtiqueta(QStringLiteral("000000001")));

    EXPECT_EQ(tela->edtCodBar->text(), kCaixa);
    EXPECT_EQ(Campo("DESCRICAO"), QStringLiteral("10001 - PICANHA"));
    // Gross less tare gives the net weight: 19,000 - 0,500 = 18,500, each printed with a comma and
    // three decimals.
    EXPECT_EQ(Campo("PESO_BRUTO"), QStringLiteral("19,000"));
    EXPECT_EQ(Campo("TARA_TOTAL"), QStringLiteral("0,500"));
    EXPECT_EQ(Campo("PESO_LIQUIDO"), QStringLiteral("18,500"));
    EXPECT_EQ(Campo("DATA_PRODUCAO"), QStringLiteral("01/03/2024"));
    EXPECT_EQ(Campo("DATA_ETIQUETA"), QStringLiteral("01/03/2024 08:00:00"));
    EXPECT_TRUE(tela->B_DetalhesEtiqueta->isEnabled());
    EXPECT_TRUE(tela->pnlStatus->isVisible());
    // Newest first: the block of 02/03 stands above the production of 01/03, and the status below
    // follows the top panel.
    EXPECT_EQ(Operacoes(), (QStringList{QStringLiteral("Produção Bloqueada"), QStringLiteral("Produção")}));
    EXPECT_EQ(tela->txtStatus->text(), QStringLiteral("Bloqueada"));
    EXPECT_EQ(sons.count("ok"), 1);
    EXPECT_TRUE(faixa.vistas.empty());

    // Leaving the edit afterwards does not look up the box number it now shows.
    tela->cbCodBarManual->setEnabled(true);
    // A disabled widget cannot take the focus and this station locks the check box, hence the
    // enabling just before. Without it the focus would stay in the edit and the check would prove
    // nothing.
    guitest::focus(tela->cbCodBarManual);
    // A second look-up would be noticed: the edit now holds 12 characters, which fail as a typed
    // code with a notice on the strip.
    EXPECT_TRUE(faixa.vistas.empty());
    EXPECT_EQ(tela->edtCodBar->text(), kCaixa);
    EXPECT_EQ(Campo("DESCRICAO"), QStringLiteral("10001 - PICANHA"));
}

// One failing code and its outcome. `aviso` is both the expected notice and the switch for the
// extra checks that the previous box has been cleared away.
struct CasoFalha {
    const char* nome;
    QString codigo;
    QString aviso;
    QString campoDepois; // what the edit holds afterwards
};

TEST_F(TelaConsulta, FailedLookUpsTellTheOperatorAndLeaveNoBoxBehind)
{
    // A 10-character layout whose box number starts at 5 and takes 9 digits, so it would end at
    // position 13. "ABCD123456" matches the layout by length but is too short for that piece.
    b.layout(2, 10);
    b.peca(2, "NUMERO_CAIXA", 5, 9);
    const std::vector<CasoFalha> casos{
        {"unknown box", CodigoEtiqueta(QStringLiteral("000000999")), QStringLiteral("Caixa não localizada !"),
         QString()},
        {"typed code of a length without layout", kCaixa, QStringLiteral("Caixa não localizada !"), QString()},
        {"code shorter than its layout", QStringLiteral("ABCD123456"), QStringLiteral("Código de barra inválido !"),
         QStringLiteral("ABCD123456")},
    };
    HistoricoProduzidaEBloqueada();
    Abre();
    for (const CasoFalha& c : casos) {
        SCOPED_TRACE(c.nome);
        // Every round first shows a good box, so there are details and history that the failure
        // could wrongly leave on the screen.
        Digita(CodigoEtiqueta(QStringLiteral("000000001")));
        ASSERT_EQ(Operacoes().size(), 2);
        faixa.vistas.clear();
        // The good look-up has already played its sound, so the count is compared with this value
        // and not with zero.
        const int sucessos = sons.count("ok");

        Digita(c.codigo);
        EXPECT_EQ(TextosFaixa(), QStringList{c.aviso});
        // An unknown box empties the edit, while an invalid code stays there for the operator to
        // correct.
        EXPECT_EQ(tela->edtCodBar->text(), c.campoDepois);
        EXPECT_EQ(sons.count("ok"), sucessos);
        if (c.aviso == QStringLiteral("Caixa não localizada !")) {
            // The previous box's details and history do not stay beside the failed look-up.
            EXPECT_FALSE(tela->B_DetalhesEtiqueta->isEnabled());
            EXPECT_TRUE(Campo("DESCRICAO").isEmpty());
            EXPECT_TRUE(Operacoes().isEmpty());
            EXPECT_FALSE(tela->pnlStatus->isVisible());
        }
    }
}

TEST_F(TelaConsulta, ReaderPacketNeedsALayoutForItsLength)
{
    Abre();
    // Calls the packet handler directly, with the line end a reader sends. A length without layout
    // is reported here in a message box, whereas the same text typed by hand gives a strip notice.
    tela->ComDataPacket2Packet(kCaixa + QStringLiteral("\r\n"));
    ASSERT_EQ(mensagens.calls().size(), 1u);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Códio de Barras não parametrizado!"));
    EXPECT_EQ(mensagens.last().icon, MsgIcon::Information);
    EXPECT_TRUE(faixa.vistas.empty());
    EXPECT_TRUE(Campo("DESCRICAO").isEmpty());

    // The blank in front and the line end must be dropped before the length is compared, or this
    // good code would match no layout either.
    tela->ComDataPacket2Packet(QStringLiteral(" ") + CodigoEtiqueta(QStringLiteral("000000001"))
                               + QStringLiteral("\r\n"));
    EXPECT_EQ(Campo("DESCRICAO"), QStringLiteral("10001 - PICANHA"));
    // The input buffer has to be empty after a packet, or its remains would be joined to the next
    // reading.
    EXPECT_TRUE(tela->DadosEntrada.isEmpty());
    EXPECT_EQ(mensagens.calls().size(), 1u);
}

TEST_F(TelaConsulta, F9LooksUpTheTypedTextUncutAndSilently)
{
    Abre();
    guitest::focus(tela->edtCodBar);
    // Set directly, without Return, so that F9 alone starts the look-up. The two leading blanks
    // must not prevent the match.
    tela->edtCodBar->setText(QStringLiteral("  ") + kCaixa);
    guitest::pressKey(tela.get(), Qt::Key_F9);
    EXPECT_EQ(Campo("DESCRICAO"), QStringLiteral("10001 - PICANHA"));
    EXPECT_TRUE(tela->B_DetalhesEtiqueta->isEnabled());

    // The full label code, which succeeds with Return, finds nothing here because F9 does not cut
    // the box number out of it. The old box still disappears, but neither channel reports
    // anything.
    tela->edtCodBar->setText(CodigoEtiqueta(QStringLiteral("000000001")));
    guitest::pressKey(tela.get(), Qt::Key_F9);
    EXPECT_TRUE(Campo("DESCRICAO").isEmpty());
    EXPECT_FALSE(tela->B_DetalhesEtiqueta->isEnabled());
    EXPECT_TRUE(faixa.vistas.empty());
    EXPECT_TRUE(mensagens.calls().empty());
}

TEST_F(TelaConsulta, StatusColourIsTheNewestOperationsWhateverPanelIsInView)
{
    HistoricoProduzidaEBloqueada();
    b.caixa(2, QStringLiteral("000000002001"));
    Abre();
    Digita(CodigoEtiqueta(QStringLiteral("000000001")));
    EXPECT_EQ(tela->CorStatus(), QColor(255, 0, 0));
    // Row 1 is the older production. Selecting it changes the status text but not the colour,
    // which stays the red of the block in row 0.
    tela->ctrlgrdOperacao->setCurrentRow(1);
    EXPECT_EQ(tela->txtStatus->text(), QStringLiteral("Produzida"));
    EXPECT_EQ(tela->CorStatus(), QColor(255, 0, 0));

    // A box without history: an empty green panel.
    Digita(CodigoEtiqueta(QStringLiteral("000000002")));
    EXPECT_TRUE(tela->pnlStatus->isVisible());
    // Box 2 has no order or block, because the history rows were written for box 1 only.
    EXPECT_EQ(tela->CorStatus(), QColor(0, 128, 0));
    EXPECT_TRUE(tela->txtStatus->text().isEmpty());
}

TEST_F(TelaConsulta, DialogsOpenOnlyWithRowsToShow)
{
    b.sql("INSERT INTO ZEFRA_MAT.CAMARA (ID_CAMARA, DESCRICAO) VALUES (2, 'CAMARA 02')");
    b.sql(
        "INSERT INTO ZEFRA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, ID_CAMARA, DESCRICAO) VALUES (6, 2, 'RUA B 07')");
    // Gives the box a current address but no movement rows yet, so the link has text while its
    // dialog has nothing to list.
    b.sql("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_ENDERECO_ALMOXARIFADO = 6 WHERE ID_LOTE_ENTRADA = 1");
    Abre();
    Digita(CodigoEtiqueta(QStringLiteral("000000001")));
    EXPECT_EQ(tela->lblEndereco->text(), QStringLiteral("RUA B 07"));

    // Nothing to show: a warning for the details, a notice for the addresses.
    guitest::clickButton(tela.get(), QStringLiteral("B_DetalhesEtiqueta"));
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Etiqueta informada não possui detalhes!"));
    EXPECT_EQ(mensagens.last().icon, MsgIcon::Warning);
    // An empty result is told on the strip here, unlike the details button, which uses a message
    // box.
    tela->lblEnderecoClick();
    EXPECT_EQ(TextosFaixa(), QStringList{QStringLiteral("Etiqueta sem Histórico de Endereçamento!")});

    // With movements the address dialog lists them; it is gone once answered.
    b.sql(
        "INSERT INTO ZEFRA_PCP.ENDERECAMENTO_CAIXA (ID_ENDERECAMENTO_CAIXA, ID_LOTE_ENTRADA, ID_ENDERECO_ALMOXARIFADO, DATA, "
        "USUARIO) VALUES (1, 1, 6, TO_DATE('05/03/2024 07:30', 'DD/MM/YYYY HH24:MI'), 'ZEFRA')");
    QList<QStringList> linhas;
    QStringList titulos;
    // Set up before the click because the dialog is modal and the click returns only after it
    // closes. The titles and rows are copied out while the grid still exists, then Escape ends the
    // dialog.
    guitest::ModalAnswer resposta([&](QWidget* w) {
        auto* grade = w->findChild<ui::DataGrid*>(QStringLiteral("Grade"));
        titulos = guitest::gridTitles(grade);
        linhas = guitest::gridRows(grade);
        guitest::pressKey(w, Qt::Key_Escape);
    });
    tela->lblEnderecoClick();
    EXPECT_TRUE(resposta.answered());
    EXPECT_EQ(resposta.title(), QStringLiteral("Movimentação de Endereçamento"));
    EXPECT_EQ(titulos,
              (QStringList{QStringLiteral("Data Entrada"), QStringLiteral("Data Saída"), QStringLiteral("Câmara"),
                           QStringLiteral("Endereço"), QStringLiteral("Usuário")}));
    ASSERT_EQ(linhas.size(), 1);
    // Skips the two date columns and compares chamber, address and user.
    EXPECT_EQ(linhas[0].mid(2),
              (QStringList{QStringLiteral("CAMARA 02"), QStringLiteral("RUA B 07"), QStringLiteral("ZEFRA")}));
    EXPECT_TRUE(tela->findChildren<TF_ConsultaEtiquetaEnderecamento*>().isEmpty());

    // No address: the link does nothing.
    tela->lblEndereco->clear();
    // The strip already recorded one notice in this test, so silence is shown by an unchanged
    // count.
    const size_t vistas = faixa.vistas.size();
    tela->lblEnderecoClick();
    EXPECT_EQ(faixa.vistas.size(), vistas);
}

TEST_F(TelaConsulta, MessageStripOutlivesTheScreenThatCreatedIt)
{
    auto primeira = std::make_unique<TF_ConsultaEtiqueta>();
    guitest::showAndActivate(primeira.get());
    Abre();
    ASSERT_TRUE(F_ImpressaoEtiquetasMensagem);
    // The first screen created the strip and is its parent; the second found it there and shares
    // it.
    EXPECT_EQ(F_ImpressaoEtiquetasMensagem->parentWidget(), primeira.get());

    // The strip's owner goes; the other screen still shows its notices, on a strip of its own.
    primeira.reset();
    // The strip was destroyed with its parent, and the global pointer must read as null, not
    // dangle, for the next screen to know it needs a new one.
    EXPECT_FALSE(F_ImpressaoEtiquetasMensagem);
    Digita(CodigoEtiqueta(QStringLiteral("000000999")));
    EXPECT_EQ(TextosFaixa(), QStringList{QStringLiteral("Caixa não localizada !")});
    ASSERT_TRUE(F_ImpressaoEtiquetasMensagem);
    EXPECT_EQ(F_ImpressaoEtiquetasMensagem->parentWidget(), tela.get());

    // A screen that found the strip there leaves it alone when it goes.
    auto outra = std::make_unique<TF_ConsultaEtiqueta>();
    // Opened while the second screen's strip existed, so it does not own it and its destruction
    // must not take the strip away.
    outra.reset();
    EXPECT_TRUE(F_ImpressaoEtiquetasMensagem);
    tela.reset();
    EXPECT_FALSE(F_ImpressaoEtiquetasMensagem);
}

} // namespace
