// Layout printing and label cancellation of one label, run on the test's own thread against the
// plant database stand-in and the loopback printer.

#include "LabelWorkerFixture.h"

#include "devices/LabelWorkerLayout.h"
#include "platform/plantdb/StoredObjects.h"

namespace {

using plantdb::BindType;

// Several tests below write 901 straight into SQL text and expected messages, so a change of this
// number has to reach those strings too. It is a double because the label's ids are doubles.
constexpr double kLayout = 901;
// Text, not a number: the leading zeros must reach the print and the name of the print file
// unchanged.
const QString kCaixa = QStringLiteral("00012345");

class LayoutPrinting : public LabelWorkerTest {
protected:
    // A label of box 50 that would be cancelled by deleting its box row.
    TEtiqueta etiquetaCancelavel()
    {
        // The row and idLoteEntradaGerado below must carry the same id, 50, because the
        // cancellation finds the box by that id and not by its number.
        caixa(50, kCaixa);
        TEtiqueta e = etiquetaCaixa(kLayout, kCaixa);
        // These tests call ImprimirLayout directly, so the step of a full run that writes the box
        // row never happens. The flag and the id are set by hand to make the label look as if it
        // had.
        e.geraLoteEntrada = true;
        e.idLoteEntradaGerado = 50.0;
        return e;
    }
};

TEST_F(LayoutPrinting, DoisRegistrosViramDuasLinhasUnidasNaPortaComVirgulaDecimal)
{
    // The weight 12.5 has one decimal and a binary point, so the expected "12,50" proves both the
    // mask and the decimal comma.
    caixa(50, kCaixa, 12.5);
    // The statement's :NUMERO_CAIXA is bound from the label, so the row it finds is the box
    // inserted above.
    layoutTexto(kLayout,
                QStringLiteral("SELECT L.NUMERO_CAIXA, L.PESO FROM ZEFRA_PCP.LOTE_ENTRADA L"
                               " WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA"));
    registro(kLayout, 1, 1, 1);
    // A V field takes the value of the column it names. Width 10 pads the eight characters of the
    // box number with two blanks, which survive because another field follows on the same line.
    campo(1, 1, QStringLiteral("V"), QStringLiteral("NUMERO_CAIXA"), 10);
    // The mask turns 12.5 into "12,50" and width 8 pads it with three blanks. They stand at the
    // end of the line and are trimmed, so "FIM" follows directly.
    campo(1, 2, QStringLiteral("V"), QStringLiteral("PESO"), 8, QStringLiteral("990D00"));
    registro(kLayout, 2, 2, 0);
    // An F field prints its own text and needs no column in the statement.
    campo(2, 1, QStringLiteral("F"), QStringLiteral("FIM"));

    TGeraEtiquetaTesteira w(etiquetaCaixa(kLayout, kCaixa));
    // The argument picks the layout: false prints the label's main one, true the one in
    // idLayoutImpressaoSecundaria.
    EXPECT_TRUE(w.ImprimirLayout(false));
    EXPECT_TRUE(w.etiquetaImpressa);
    // The port takes the file's lines joined: "00012345  " + "12,50   " trimmed, then "FIM".
    EXPECT_EQ(printerJobs(1), QStringList{QStringLiteral("00012345  12,50FIM\r\n")});
    EXPECT_TRUE(mensagens.lista().empty());
    EXPECT_TRUE(QDir(PastaArquivosImpressao()).entryList(QDir::Files).isEmpty()) << "print file left behind";
}

TEST_F(LayoutPrinting, LayoutDeTextoDaDemonstracaoImprimeUmaCaixaDaDemonstracao)
{
    plantdb::seedDemo(*conexao);
    const QString numero = QStringLiteral("000001001001");
    // The description is read from the seeded rows instead of being written here, so the expected
    // print follows the demonstration data.
    const QString produto = valor(QStringLiteral("SELECT P.DESCRICAO FROM ZEFRA_VEN.PRODUTO P, ZEFRA_PCP.LOTE_ENTRADA L"
                                                 " WHERE P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO"
                                                 " AND L.NUMERO_CAIXA = '000001001001'"))
                                .toString();
    // An empty description would mean that the box or its product is missing from the seed. The
    // comparison below would then no longer check the last field.
    ASSERT_FALSE(produto.isEmpty());
    // Layout 3101 comes with the demonstration data; this test creates no layout of its own.
    TGeraEtiquetaTesteira w(etiquetaCaixa(3101, numero));
    EXPECT_TRUE(w.ImprimirLayout(false));
    EXPECT_EQ(printerJobs(1),
              QStringList{numero + QStringLiteral("18,200    15/03/2024") + produto + QStringLiteral("\r\n")});
}

TEST_F(LayoutPrinting, SecundarioAbaixoDeUmNaoImprimeNada)
{
    layoutCaixa(kLayout, 1);
    caixa(50, kCaixa);
    // The limit is one, not zero: 0.5 is positive and still counts as having no secondary layout.
    // The call answers true, since having nothing to print is no failure.
    for (double secundario : {0.0, 0.5, -3.0}) {
        TEtiqueta e = etiquetaCaixa(kLayout, kCaixa);
        e.idLayoutImpressaoSecundaria = secundario;
        TGeraEtiquetaTesteira w(e);
        EXPECT_TRUE(w.ImprimirLayout(true)) << secundario;
    }
    EXPECT_TRUE(printerJobs(0).isEmpty());
    // COUNT over a column skips nulls, so zero means that no layout had its last use recorded. The
    // call returns before that step, unlike the inactive layout further down, whose use is
    // recorded.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DATA_ULTIMA_UTILIZACAO) FROM ZEFRA_VEN.LAYOUT_EXP")).toInt(), 0);
}

TEST_F(LayoutPrinting, ConsultaSemLinhasCancelaComMotivo02ListandoOsParametros)
{
    // The label still points at box 50 by id while its number is changed to 999. The lookup for
    // printing therefore fails, but the cancellation still has a row to delete.
    TEtiqueta e = etiquetaCancelavel();
    e.numeroCaixa = QStringLiteral("999"); // no such box: the layout's statement gives no row
    layoutCaixa(kLayout, 1);
    TGeraEtiquetaTesteira w(e);
    EXPECT_FALSE(w.ImprimirLayout(false));
    // The message lists each bound parameter followed by a carriage return and then their total,
    // here the single NUMERO_CAIXA.
    const QString esperado
        = QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (901) ! Parametros: "
                         "NUMERO_CAIXA = 999\rTotal parametros: 1");
    ASSERT_EQ(mensagens.textos(), QStringList{esperado});
    EXPECT_EQ(mensagens.lista()[0].fonte, 20);
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 50")), 0);
    // The recorded reason is the code 02, a hyphen and the same text the operator saw, so the two
    // can be matched later.
    EXPECT_EQ(motivoNaoImpresso(50), QStringLiteral("02-") + esperado);
    EXPECT_TRUE(printerJobs(0).isEmpty());
}

TEST_F(LayoutPrinting, LayoutInativoAvisaDuasVezesECancelaComMotivo03)
{
    TEtiqueta e = etiquetaCancelavel();
    // The last argument makes the layout inactive. Its statement would return a row, so the
    // refusal can come from the inactive flag alone.
    layoutTexto(kLayout, QStringLiteral("SELECT 1 N FROM DUAL"), false);
    TGeraEtiquetaTesteira w(e);
    EXPECT_FALSE(w.ImprimirLayout(false));
    const QString erro
        = QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r901 - CAIXA TESTE!\r\r"
                         "Operation aborted");
    // The order matters: first the warning about the inactive layout, then the general print error
    // raised when the operation is aborted. The second text is the one stored as the reason for
    // the cancellation.
    EXPECT_EQ(mensagens.textos(),
              (QStringList{QStringLiteral("O Layout Informado(901) encontra-se inativo! Por favor, verifique!"),
                           erro}));
    EXPECT_EQ(mensagens.lista().at(1).fonte, 9);
    EXPECT_EQ(motivoNaoImpresso(50), QStringLiteral("03-") + erro);
    // the use of the layout is recorded all the same
    EXPECT_FALSE(
        valor(QStringLiteral("SELECT DATA_ULTIMA_UTILIZACAO FROM ZEFRA_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = 901"))
            .isNull());
}

TEST_F(LayoutPrinting, ArquivoDeImpressaoJaExistenteGanhaAHoraNoNome)
{
    layoutCaixa(kLayout, 1);
    const QString pasta = PastaArquivosImpressao();
    // The print file is named "etiqueta_" plus the box number, so this file takes the name the
    // worker would try first.
    QFile antigo(pasta + QStringLiteral("/etiqueta_") + kCaixa);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("de outra etiqueta");
    antigo.close();

    TEtiqueta e = etiquetaCancelavel();
    {
        // The worker lives in its own block and is gone before the second one below starts. The
        // label is reused unchanged, since a successful print leaves box 50 in place for the later
        // cancellation.
        TGeraEtiquetaTesteira w(e);
        EXPECT_TRUE(w.ImprimirLayout(false));
        EXPECT_EQ(printerJobs(1), QStringList{kCaixa + QStringLiteral("-0\r\n")});
    }
    ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
    // The old content proves that the worker neither overwrote nor appended to a file it did not
    // create.
    EXPECT_EQ(antigo.readAll(), QByteArray("de outra etiqueta"));
    antigo.close();

    // With the timed name taken as well, the print gives up.
    QFile comHora(pasta + QStringLiteral("/etiqueta_") + kCaixa + QStringLiteral("040326_10_20_30"));
    // The suffix must equal the time the worker puts in the name, to the second: 04/03/26 and
    // 10:20:30 become "040326_10_20_30". With any other time the name would be free and the print
    // would succeed.
    ASSERT_TRUE(comHora.open(QIODevice::WriteOnly));
    comHora.close();
    TGeraEtiquetaTesteira w(e);
    EXPECT_FALSE(w.ImprimirLayout(false));
    ASSERT_EQ(mensagens.textos().size(), 1);
    EXPECT_TRUE(mensagens.textos()[0].endsWith(QStringLiteral("\r\rOperation aborted")));
    EXPECT_TRUE(motivoNaoImpresso(50).startsWith(QStringLiteral("03-Erro ao Imprimir Etiqueta")));
    // The jobs add up over the test, so one job here is the first print and the second attempt
    // sent nothing.
    EXPECT_EQ(printerJobs(1).size(), 1);
}

TEST_F(LayoutPrinting, NumeroDeCaixaNaoEscolheOCaminhoDoArquivo)
{
    // The statement reads DUAL and binds nothing, so the odd box number below needs no box row and
    // matters only for the name of the print file.
    layoutTexto(kLayout, QStringLiteral("SELECT 'X' T FROM DUAL"));
    registro(kLayout, 1, 1, 0);
    campo(1, 1, QStringLiteral("V"), QStringLiteral("T"));
    // The box number becomes part of a file name. Its separators and dots must not move the file
    // out of the print folder, and the label has to print normally all the same.
    TGeraEtiquetaTesteira w(etiquetaCaixa(kLayout, QStringLiteral("../../fora")));
    EXPECT_TRUE(w.ImprimirLayout(false));
    EXPECT_EQ(printerJobs(1), QStringList{QStringLiteral("X\r\n")});
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("fora"))));
}

TEST_F(LayoutPrinting, CamposSemTipoSuportadoNaoEnviamNada)
{
    // The logo goes in as a blob because a V field has no text form for that type.
    sql(QStringLiteral("INSERT INTO ZEFRA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) VALUES (1, 'E', :L)"),
        {{QStringLiteral("L"), BindType::Blob, QByteArray("\x89PNG")}});
    layoutTexto(kLayout, QStringLiteral("SELECT E.LOGOTIPO FROM ZEFRA_FIS.EMPRESA E"));
    registro(kLayout, 1, 1, 0);
    campo(1, 1, QStringLiteral("V"), QStringLiteral("LOGOTIPO"));
    TGeraEtiquetaTesteira w(etiquetaCaixa(kLayout, kCaixa));
    // A record whose fields give no text leaves nothing to send. That counts as a success: no job,
    // no message and no cancellation.
    EXPECT_TRUE(w.ImprimirLayout(false));
    EXPECT_TRUE(printerJobs(0).isEmpty());
    EXPECT_TRUE(mensagens.lista().empty());
}

TEST_F(LayoutPrinting, CampoUnicodeVaiDecodificadoPeloTransporteDeModelos)
{
    // Field U reads its column as hexadecimal digits of two-byte characters, low byte first: 4F00
    // is "O" and 4B00 is "K".
    layoutTexto(kLayout, QStringLiteral("SELECT '4F004B00' HEX, 'a' T FROM DUAL"));
    registro(kLayout, 1, 1, 0);
    // The layout puts T before HEX although the statement selects them the other way round. The
    // print "aOK" shows that the field order decides, not the column order.
    campo(1, 1, QStringLiteral("V"), QStringLiteral("T"));
    campo(1, 2, QStringLiteral("U"), QStringLiteral("HEX"));
    TGeraEtiquetaTesteira w(etiquetaCaixa(kLayout, kCaixa));
    EXPECT_TRUE(w.ImprimirLayout(false));
    EXPECT_EQ(printerJobs(1), QStringList{QStringLiteral("aOK\r\n")});
    EXPECT_FALSE(w.Impressaodll);
}

TEST_F(LayoutPrinting, LayoutNovoPassaPeloModeloZplSemCancelarEmErro)
{
    // With NOVO_LAYOUT set, the layout's records and fields play no part: the text in
    // LAYOUT_ETIQUETA is the template, and <<CAIXA>> is replaced by the column of that name.
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO, NOVO_LAYOUT, SQL, LAYOUT_ETIQUETA)"
        " VALUES (901, 'ZPL', 1, 1, 'SELECT :NUMERO_CAIXA CAIXA, :PESO PESO FROM DUAL', '^XA<<CAIXA>>^XZ')"));
    // Layout 902 is active and its statement gives a row, but it has no template, so the missing
    // template is what makes the second print fail.
    sql(QStringLiteral("INSERT INTO ZEFRA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO, NOVO_LAYOUT, SQL)"
                       " VALUES (902, 'SEM MODELO', 1, 1, 'SELECT 1 N FROM DUAL')"));
    // The label is a cancellable one on purpose. Otherwise box 50 still being there at the end
    // would prove nothing.
    TEtiqueta e = etiquetaCancelavel();
    e.idLayoutImpressaoSecundaria = 902;
    TGeraEtiquetaTesteira w(e);
    EXPECT_TRUE(w.ImprimirLayout(false));
    EXPECT_EQ(printerJobs(1), QStringList{QStringLiteral("^XA") + kCaixa + QStringLiteral("^XZ\r\n")});
    EXPECT_FALSE(w.ImprimirLayout(true));
    ASSERT_EQ(mensagens.lista().size(), 1u);
    EXPECT_TRUE(mensagens.lista()[0].texto.startsWith(QStringLiteral("O campo Código ZPL 203 dpi")));
    EXPECT_EQ(mensagens.lista()[0].fonte, 20);
    // A failure on the template path reports the error and leaves the box row alone, whereas the
    // failures of text layouts above delete it and record a reason.
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 50")), 1);
}

// Where EnviarArquivoPorta sends a print file of two lines, by port name.
TEST_F(LayoutPrinting, ArquivoParaAPortaPorNome)
{
    struct Caso {
        const char* porta;
        const char* destino; // port written to, or "spool:" + printer name for a raw spooler job
        bool falha;          // the transport refuses
    };
    // Names are compared with their case: "generic" goes to the spooler and "GENERIC" does not,
    // just as "tsprn" stays a plain port name while "PRN" is turned into "TSPRN".
    const Caso casos[] = {
        {"LPT1", "LPT1", false},
        {"PRN", "TSPRN", false}, // the current printer, as TSPRN
        {"TSPRN", "TSPRN", false},
        {"tsprn", "tsprn", false}, // only the exact spelling means the current printer
        {"generic", "spool:generic", false},
        {"LPT3", "", true},
        {"GENERIC", "", true},
    };
    const QString arquivo = dir.filePath(QStringLiteral("etiqueta_teste"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The literal is split after \xE7 because the next letter, "a", is also a hexadecimal digit
    // and would be read as part of the escape. The byte E7 is "ç" in the file's single-byte code
    // page.
    f.write("Pe\xE7"
            "as 12\r\nFIM\r\n");
    f.close();
    // An empty label is enough, because EnviarArquivoPorta is given the file and the port as
    // arguments.
    TGeraEtiquetaTesteira w(TEtiqueta{});
    for (const Caso& c : casos) {
        FakePrinterPorts portas;
        // Both the spooler and the named port are made to refuse, so a failing case fails
        // whichever way its name leads.
        portas.spoolWorks = !c.falha;
        if (c.falha)
            portas.failing << QString::fromLatin1(c.porta);
        MensagensGravadas vistas;
        SetMessages(&vistas);
        const QString porta = QString::fromLatin1(c.porta);
        const int r = w.EnviarArquivoPorta(arquivo, porta);
        // The test's own message list is put back before the checks. An ASSERT that fails leaves
        // the function at once, and the global sink would then point at a local object already
        // destroyed.
        SetMessages(&mensagens);
        SCOPED_TRACE(c.porta);
        if (c.falha) {
            EXPECT_NE(r, 0);
            ASSERT_EQ(vistas.lista().size(), 1u);
            EXPECT_TRUE(vistas.lista()[0].texto.startsWith(QStringLiteral("Problemas ao abrir")));
            EXPECT_TRUE(
                vistas.lista()[0].texto.contains(QStringLiteral(" ") + porta + QStringLiteral(" da impressora !")));
            EXPECT_EQ(vistas.lista()[0].fonte, 20);
            continue;
        }
        EXPECT_EQ(r, 0);
        EXPECT_TRUE(vistas.lista().empty());
        const QString destino = QString::fromLatin1(c.destino);
        if (destino.startsWith(QLatin1String("spool:"))) {
            ASSERT_EQ(portas.spooled.size(), 1);
            // The first six characters are the marker "spool:", so "spool:generic" leaves the
            // printer name "generic".
            EXPECT_EQ(portas.spooled[0].first, destino.mid(6));
            // The spooler receives the joined text in UTF-8, where "ç" takes two bytes, and
            // without a closing line break. A port receives the file's own bytes and one line
            // break.
            EXPECT_EQ(portas.spooled[0].second, QStringLiteral("Peças 12FIM").toUtf8());
        } else {
            ASSERT_EQ(portas.written.size(), 1);
            EXPECT_EQ(portas.written[0].first, destino);
            // the lines joined into one, in the print file's code page, one line break
            EXPECT_EQ(portas.written[0].second,
                      QByteArray("Pe\xE7"
                                 "as 12FIM\r\n"));
        }
    }
}

// A port that opens and then fails says what failed: the data or the closing.
TEST_F(LayoutPrinting, FalhaDaPortaDizOQueFalhou)
{
    struct Caso {
        PrinterError::Stage etapa;
        bool fechamentoFalha;
        // The messages in the order the operator sees them; the whole list is compared, so an
        // extra message fails the case too.
        QStringList mensagens;
    };
    const QString abrir = QStringLiteral("Problemas ao abrir a porta LPT1 da impressora !");
    const QString enviar = QStringLiteral("Problemas ao enviar dados para a impressora !");
    const QString fechar = QStringLiteral("Problemas ao fechar a conexão com a impressora !");
    const Caso casos[] = {
        {PrinterError::Open, false, {abrir}},
        {PrinterError::Write, false, {enviar}},
        {PrinterError::Write, true, {enviar, fechar}}, // closing is still tried after the write
        {PrinterError::Close, false, {fechar}},
    };
    QFile f(dir.filePath(QStringLiteral("etiqueta_teste")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A\r\n");
    f.close();
    TGeraEtiquetaTesteira w(TEtiqueta{});
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.etapa));
        FakePrinterPorts portas;
        portas.failing << QStringLiteral("LPT1");
        // The port named in failing refuses at this stage. Stages before it succeed, which is how
        // one port name can give different messages.
        portas.failStage = c.etapa;
        portas.failClose = c.fechamentoFalha;
        MensagensGravadas vistas;
        SetMessages(&vistas);
        EXPECT_NE(w.EnviarArquivoPorta(f.fileName(), QStringLiteral("LPT1")), 0);
        SetMessages(&mensagens);
        EXPECT_EQ(vistas.textos(), c.mensagens);
        for (const MensagensGravadas::Mensagem& m : vistas.lista()) {
            EXPECT_EQ(m.fonte, 20);
            // Port failures also sound the error signal.
            EXPECT_TRUE(m.somErro);
        }
    }
}

// Real devices that take the open and refuse the data: a full device, a printer that drops the
// connection in the middle of the label.
TEST_F(LayoutPrinting, DispositivoQueRecusaOsDadosDizQueOEnvioFalhou)
{
    // This Linux device accepts an open and then fails writes as if the disk were full. It
    // separates a refused open from refused data.
    ASSERT_TRUE(QFile::exists(QStringLiteral("/dev/full")));
    // The sink stands for a printer that drops the connection after taking the first part of a
    // label.
    TcpPrinterSink cortando(1000);
    // A station setting under printers/ maps a port name to its real target, which may be a device
    // path or a socket address.
    StationSettings::setValue(QStringLiteral("printers/LPT3"), QStringLiteral("/dev/full"));
    StationSettings::setValue(QStringLiteral("printers/LPT4"),
                              QStringLiteral("socket://127.0.0.1:%1").arg(cortando.port()));
    QFile f(dir.filePath(QStringLiteral("etiqueta_grande")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // At 26 bytes a line this makes about 5.2 million bytes, too much to vanish into the socket's
    // buffers before the dropped connection shows up as a failed write.
    for (int i = 0; i < 200000; ++i)
        f.write("^FO10,10^GFA,1,1,1,FF^FS\r\n");
    f.close();
    TGeraEtiquetaTesteira w(TEtiqueta{});
    for (const char* porta : {"LPT3", "LPT4"}) {
        SCOPED_TRACE(porta);
        MensagensGravadas vistas;
        SetMessages(&vistas);
        EXPECT_NE(w.EnviarArquivoPorta(f.fileName(), QString::fromLatin1(porta)), 0);
        SetMessages(&mensagens);
        EXPECT_EQ(vistas.textos(), QStringList{QStringLiteral("Problemas ao enviar dados para a impressora !")});
    }
}

TEST_F(LayoutPrinting, ArquivoAusenteOuVazioNaoVaiParaAPorta)
{
    FakePrinterPorts portas;
    TGeraEtiquetaTesteira w(TEtiqueta{});
    // A missing file gives an error result but no message from this method.
    EXPECT_NE(w.EnviarArquivoPorta(dir.filePath(QStringLiteral("nao_existe")), QStringLiteral("LPT1")), 0);
    QFile vazio(dir.filePath(QStringLiteral("vazio")));
    ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    // Joining two empty lines leaves an empty text. The result is zero, a success, and the port is
    // not written to.
    vazio.write("\r\n\r\n");
    vazio.close();
    EXPECT_EQ(w.EnviarArquivoPorta(vazio.fileName(), QStringLiteral("LPT1")), 0);
    EXPECT_TRUE(portas.written.isEmpty());
    EXPECT_TRUE(mensagens.lista().empty());
}

TEST_F(LayoutPrinting, ArquivoParaOSpoolerVaiComAsQuebrasDeLinha)
{
    FakePrinterPorts portas;
    QFile f(dir.filePath(QStringLiteral("etiqueta_spool")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A\r\nB\r\n");
    f.close();
    TGeraEtiquetaTesteira w(TEtiqueta{});
    // Sending straight to the spooler passes the file's bytes through untouched, so both line
    // breaks stay. EnviarArquivoPorta would have joined the two lines.
    EXPECT_EQ(w.EnviarArquivoSpool(f.fileName(), QStringLiteral("Zebra")), 0);
    ASSERT_EQ(portas.spooled.size(), 1);
    EXPECT_EQ(portas.spooled[0], qMakePair(QStringLiteral("Zebra"), QByteArray("A\r\nB\r\n")));
    EXPECT_TRUE(mensagens.lista().empty());

    // The message names the step of the job that failed.
    portas.spoolWorks = false;
    const std::pair<PrinterError::Stage, QString> etapas[] = {
        {PrinterError::Open, QStringLiteral("Problemas ao adicionar a impressão na fila de Impressão!")},
        {PrinterError::Write, QStringLiteral("Problemas ao transferir dados da impressão para fila de Impressão!")},
        {PrinterError::Close, QStringLiteral("Problemas ao escalonar impressão na fila de Impressão!")},
    };
    for (const auto& [etapa, texto] : etapas) {
        SCOPED_TRACE(texto.toStdString());
        portas.failStage = etapa;
        MensagensGravadas vistas;
        SetMessages(&vistas);
        EXPECT_NE(w.EnviarArquivoSpool(f.fileName(), QStringLiteral("Zebra")), 0);
        SetMessages(&mensagens);
        ASSERT_EQ(vistas.lista().size(), 1u);
        // The text is followed by a technical error code that depends on the failure, so the check
        // stops at the fixed part.
        EXPECT_TRUE(vistas.lista()[0].texto.startsWith(texto + QStringLiteral("\r\rCódigo Técnico do Erro => ")));
        EXPECT_EQ(vistas.lista()[0].fonte, 9);
    }
}

TEST_F(LayoutPrinting, RegistrosDeAbateDoCrachaMarcadosComoImpressos)
{
    // Badge prefix 1234, slaughter day 10/03/2026, company 1; rows 4 to 6 fall outside by badge,
    // day or company.
    const char* linhas[] = {"1, '1234A', TO_DATE('10/03/2026','DD/MM/YYYY'), 1, 1",
                            "2, '1234B', TO_DATE('10/03/2026','DD/MM/YYYY'), 1, 0",
                            "3, '1234C', TO_DATE('10/03/2026','DD/MM/YYYY'), 1, NULL",
                            "4, '9999A', TO_DATE('10/03/2026','DD/MM/YYYY'), 1, 0",
                            "5, '1234D', TO_DATE('11/03/2026','DD/MM/YYYY'), 1, 0",
                            "6, '1234E', TO_DATE('10/03/2026','DD/MM/YYYY'), 2, 0"};
    // Rebuilds the six rows for each run, since the previous one changed them. With false, the
    // first row's printed mark is cleared as well and the nulls become zero.
    auto preparar = [&](bool algumImpresso) {
        sql(QStringLiteral("DELETE ZEFRA_PEC.REGISTRO_ABATE"));
        for (const char* l : linhas)
            sql(QStringLiteral(
                    "INSERT INTO ZEFRA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, CRACHA, DATA_ABATE, CODIGO_EMPRESA,"
                    " IMPRIMIU) VALUES (%1)")
                    .arg(QLatin1String(l)));
        if (!algumImpresso)
            sql(QStringLiteral("UPDATE ZEFRA_PEC.REGISTRO_ABATE SET IMPRIMIU = 0"));
    };
    // Each row becomes the printed mark, the second-copy mark and the user, with "-" for no user.
    // A printed row without a copy reads "10-"; position n in the text is row n.
    auto estado = [&] {
        QStringList s;
        for (const auto& r :
             sql(QStringLiteral("SELECT NVL(IMPRIMIU,0) || NVL(SEGUNDA_VIA,0) || NVL(USUARIO_SEGUNDA_VIA,'-')"
                                " FROM ZEFRA_PEC.REGISTRO_ABATE ORDER BY ID_REGISTRO_ABATE"))
                 .rows)
            s << r.front().toString();
        return s.join(QLatin1Char(' '));
    };
    // The session's user is the name written on rows marked as a second copy.
    conexao->session().setUser(QStringLiteral("SUPERVISOR"));
    TEtiqueta e;
    // No row carries this badge. The first four characters are what match, so 1234A, 1234B and
    // 1234C belong to it.
    e.cracha = QStringLiteral("1234Z");
    e.dataAbate = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
    e.codigoEmpresa = 1.0;
    TGeraEtiquetaTesteira w(e);

    preparar(true);
    w.RegistrarImpressaoAbate(e);
    // Row 3 started with a null mark and ends as printed, so null counts as not printed. Row 1 was
    // printed already and gains no second-copy mark from an ordinary print.
    EXPECT_EQ(estado(), QStringLiteral("10- 10- 10- 00- 00- 00-"));

    e.seta2ViaImpressa = true; // a second copy marks the printed ones as copied
    preparar(true);
    w.RegistrarImpressaoAbate(e);
    // Row 1 was the only printed one and gets the copy mark and the user. Rows 2 and 3 share its
    // badge, day and company but stay unprinted.
    EXPECT_EQ(estado(), QStringLiteral("11SUPERVISOR 00- 00- 00- 00- 00-"));

    preparar(false); // none printed yet: the copy prints them all
    w.RegistrarImpressaoAbate(e);
    // With no printed row to copy, the request acts as a first print: rows 1 to 3 are marked as
    // printed and get neither a copy mark nor a user.
    EXPECT_EQ(estado(), QStringLiteral("10- 10- 10- 00- 00- 00-"));
}

// ---------------------------------------------------------------------------------------------

class Cancelamento : public LabelWorkerTest {
protected:
    // Box 60 reprocesses box 40, which carries the marks and three account movements: two of
    // today (the newest is 903) and one of yesterday.
    void SetUp() override
    {
        // The base comes first because it supplies the connection that the inserts below use.
        LabelWorkerTest::SetUp();
        caixa(40, QStringLiteral("ANTERIOR"));
        sql(QStringLiteral(
            "UPDATE ZEFRA_PCP.LOTE_ENTRADA SET REPROCESSAMENTO = 1, CANCELADO = 1 WHERE ID_LOTE_ENTRADA = 40"));
        caixa(60, QStringLiteral("NOVA"));
        // Fractions of a day counted from midnight: 0.1 is 02:24 and 0.2 is 04:48 of today. Both
        // stay within today at whatever hour the test runs.
        const char* movimentos[] = {"901, SYSDATE - 1", "902, TRUNC(SYSDATE) + 0.1", "903, TRUNC(SYSDATE) + 0.2"};
        for (const char* m : movimentos)
            sql(QStringLiteral("INSERT INTO ZEFRA_PCP.CONTA_CORRENTE_LOTE (ID_CONTA_CORRENTE_LOTE, DATA_CRIACAO,"
                               " ID_LOTE_ENTRADA) VALUES (%1, 40)")
                    .arg(QLatin1String(m)));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_PRATELEIRA (ID_ITEM_PRATELEIRA, NUMERO_PRATELEIRA, ORDEM,"
                           " ID_LOTE_ENTRADA) VALUES (1, 1, 1, 60)"));
        etiqueta.geraLoteEntrada = true;
        etiqueta.atualizaPrateleira = true;
        etiqueta.reprocessamento = 1;
        etiqueta.idLoteEntradaGerado = 60.0;
        etiqueta.idLoteAnteriorRep = 40.0;
    }
    // Reads a variable of the package as held by this connection's session, which is where the
    // cancellation leaves its flag and its reason.
    QVariant variavel(const char* nome)
    {
        return conexao->session().packageVariable(QStringLiteral("ZEFRA_PCP.PKG_LOTE_ENTRADA.") + QLatin1String(nome));
    }
    // Sums up the tables in four parts: how many boxes 60 exist, box 40's reprocessing and
    // cancelled marks, the remaining movements, and the number of free slots. Before a
    // cancellation it would read "1 1/1 901,902,903 0".
    QString estado()
    {
        QStringList s;
        s << QString::number(contar(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 60")));
        s << valor(QStringLiteral("SELECT REPROCESSAMENTO || '/' || CANCELADO FROM ZEFRA_PCP.LOTE_ENTRADA"
                                  " WHERE ID_LOTE_ENTRADA = 40"))
                 .toString();
        QStringList movimentos;
        for (const auto& linha :
             sql(QStringLiteral("SELECT ID_CONTA_CORRENTE_LOTE FROM ZEFRA_PCP.CONTA_CORRENTE_LOTE ORDER BY 1")).rows)
            movimentos << linha.front().toString();
        s << movimentos.join(QLatin1Char(','));
        s << QString::number(contar(QStringLiteral("ZEFRA_PCP.ITEM_PRATELEIRA WHERE ID_LOTE_ENTRADA IS NULL")));
        return s.join(QLatin1Char(' '));
    }
    TEtiqueta etiqueta;
};

TEST_F(Cancelamento, DesfazCaixaPrateleiraEReprocessamentoComOMotivo)
{
    TGeraEtiquetaTesteira w(etiqueta);
    // Set by hand because the reprocessing step is not run here. The cancellation restores box 40
    // only when this says that the step took place.
    w.reprocessamentoRealizado = true;
    w.CancelarEtiqueta(QStringLiteral("04-Falha na impressão"));
    // box gone, earlier box active again, today's newest movement removed, slot free
    EXPECT_EQ(estado(), QStringLiteral("0 0/0 901,902 1"));
    EXPECT_EQ(motivoNaoImpresso(60), QStringLiteral("04-Falha na impressão"));
    // The flag is lowered again, so later deletes in the same session are not taken for
    // cancellations. The reason text stays behind in its variable.
    EXPECT_EQ(variavel("V_CANCELANDO_IMPRESSAO").toInt(), 0);
    EXPECT_EQ(variavel("V_MOTIVO_NAO_IMPRESSAO").toString(), QStringLiteral("04-Falha na impressão"));
}

TEST_F(Cancelamento, SemReprocessamentoFeitoACaixaAnteriorFicaIntacta)
{
    TGeraEtiquetaTesteira w(etiqueta);
    w.CancelarEtiqueta(QStringLiteral("05-falhou"));
    // Box 60 and its slot are still undone, but the marks and movements of box 40 stay: the label
    // asked for a reprocessing that was never carried out.
    EXPECT_EQ(estado(), QStringLiteral("0 1/1 901,902,903 1"));
}

TEST_F(Cancelamento, UmaEtiquetaECanceladaUmaVezSo)
{
    TGeraEtiquetaTesteira w(etiqueta);
    w.reprocessamentoRealizado = true;
    w.CancelarEtiqueta(QStringLiteral("02-a"));
    // Box 60 is put back so that a second cancellation would have something to delete and would
    // show up in the counts.
    caixa(60, QStringLiteral("NOVA"));
    w.CancelarEtiqueta(QStringLiteral("04-b"));
    // The second call changes nothing: the new box 60 is still there and movement 902, now today's
    // newest, was not removed in its turn.
    EXPECT_EQ(estado(), QStringLiteral("1 0/0 901,902 1"));
    EXPECT_EQ(motivoNaoImpresso(60), QStringLiteral("02-a"));
}

TEST_F(Cancelamento, ExclusaoQueFalhaRepoeOIndicadorDoPacoteEPropagaOErro)
{
    // The failure is placed in the package procedure that records the reason, which runs as part
    // of deleting the box.
    plantdb::StoredObjects::instance().failWith(QStringLiteral("ZEFRA_PCP.PKG_LOTE_ENTRADA.REGISTRA_NAO_IMPRESSO"),
                                                QStringLiteral("ORA-20001: caixa em uso"));
    TGeraEtiquetaTesteira w(etiqueta);
    EXPECT_THROW(w.CancelarEtiqueta(QStringLiteral("04-x")), db::DatabaseError);
    // The stored objects are a shared instance, so the failure must be cleared here or it would
    // reach later tests. The throw is checked with EXPECT, not ASSERT, so this line is reached
    // either way.
    plantdb::StoredObjects::instance().clearFailures();
    EXPECT_EQ(variavel("V_CANCELANDO_IMPRESSAO").toInt(), 0);
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 60")), 1);
    // the shelf slot freed before the failing delete is not given back by the cancellation
    // (nothing here is a transaction), and nothing was recorded as undone
    EXPECT_TRUE(motivoNaoImpresso(60).isEmpty());
}

TEST_F(Cancelamento, MovimentoDaContaCorrenteIncluidoPeloPacote)
{
    // The arguments are given by position. The select below reads back the columns they fill,
    // which catches two arguments that changed places.
    sql(QStringLiteral(
        "BEGIN zefra_pcp.pkg_conta_corrente_lote.incluir(40, NULL, NULL, NULL, NULL, NULL, 7, 3, 'ANTERIOR',"
        " TO_DATE('15/03/2024','DD/MM/YYYY'), 12.5, 40, 11, 'RP', NULL, 'S', 0); END;"));
    // Leaves out the three movements of SetUp, so the one row left is the new one. The last column
    // is a difference in days and is zero when the movement is dated today.
    const plantdb::ResultSet r = sql(QStringLiteral(
        "SELECT SEQUENCIAL_PRODUTO, CODIGO_ALMOXARIFADO, NUMERO_CAIXA, TO_CHAR(DATA_PRODUCAO,'DD/MM/YYYY'), PESO,"
        " TIPO_MOVIMENTO, ESPECIE_MOVIMENTO, ENTRADA_SAIDA, TRUNC(DATA_CRIACAO) - TRUNC(SYSDATE)"
        " FROM ZEFRA_PCP.CONTA_CORRENTE_LOTE WHERE ID_CONTA_CORRENTE_LOTE NOT IN (901, 902, 903)"));
    ASSERT_EQ(r.rows.size(), 1u);
    QStringList v;
    for (const QVariant& c : r.rows[0])
        v << c.toString();
    EXPECT_EQ(v.join(QLatin1Char('|')), QStringLiteral("7|3|ANTERIOR|15/03/2024|12.5|11|RP|S|0"));
}

// A delete outside a cancellation records nothing.
TEST_F(Cancelamento, ExclusaoComumNaoRegistraMotivo)
{
    // This is the same delete the cancellation performs, but with the package's flag down, so no
    // reason row is written.
    sql(QStringLiteral("DELETE ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 60"));
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA_NAO_IMPRESSO")), 0);
}

} // namespace
