// The rows a label leaves for its box, through the real worker into the loopback printer: the
// box row, the reprocessing of an earlier box, internal labels, the automatic-production log,
// slaughter-lot pieces and the shelf slot, and how a failure of any of them undoes the label.

#include "LabelWorkerFixture.h"
#include "support/CorteDeEnergia.h"

#include <cstdio>

namespace {

using plantdb::BindType;

// The fixture's layout and the boxes' labels share this id; SetUp creates the layout anew for each
// test.
constexpr double kLayout = 901;
const QString kCaixa = QStringLiteral("00012345");

// Two ways of running appear below: executa runs the worker on the test's thread and returns when
// it has ended, while CriarEtq starts a job of its own that the test must wait for.
class Registros : public LabelWorkerTest {
protected:
    void SetUp() override
    {
        LabelWorkerTest::SetUp();
        // Prints the box number, a hyphen and one more value, as in "00012345-0". Later tests cut
        // the print at the hyphen to get the box number back.
        layoutNumeroECopias(kLayout, 1);
    }

    // A box label that records its box row.
    static TEtiqueta comCaixa(int quantidade = 1)
    {
        // Product 7 matters beyond this row: the shelf and reprocessing tests create their shelves
        // and earlier box for the same product.
        TEtiqueta e = etiquetaCaixa(kLayout, kCaixa, quantidade);
        e.geraLoteEntrada = true;
        e.sequencialProduto = 7;
        e.pesoLiquido = 12.5;
        e.qtdPC = 10;
        return e;
    }

    // The run on the test's thread; how it ended.
    TResultadoEtiqueta executa(const TEtiqueta& e)
    {
        TGeraEtiquetaTesteira w(e);
        w.Execute();
        // The result is copied out while the worker still exists, so callers may keep it after the
        // worker is gone.
        return w.trabalho()->resultado();
    }

    // The sequence starts again at `valor`, one value drawn at a time, so that a test knows what
    // the worker's connection will draw.
    void sequencia(const QString& nome, int valor)
    {
        sql(QStringLiteral("DROP SEQUENCE ") + nome);
        sql(QStringLiteral("CREATE SEQUENCE %1 START WITH %2 INCREMENT BY 1 NOCACHE").arg(nome).arg(valor));
    }
    // Reading the sequence also uses up a value: after it restarts at 500, this returns 500 and
    // the worker then draws 501.
    double proximo(const QString& nome)
    {
        return valor(QStringLiteral("SELECT ") + nome + QStringLiteral(".NEXTVAL FROM DUAL")).toDouble();
    }

    // Cancelled boxes are skipped and the highest id wins. If no box matches, MAX gives null and
    // the result is 0.
    double idDaCaixa(const QString& numero)
    {
        return valor(QStringLiteral("SELECT MAX(ID_LOTE_ENTRADA) FROM ZEFRA_PCP.LOTE_ENTRADA WHERE CANCELADO = 0"
                                    " AND NUMERO_CAIXA = '")
                     + numero + QStringLiteral("'"))
            .toDouble();
    }
};

TEST_F(Registros, ACaixaGravaCadaColunaDoRegistro)
{
    TEtiqueta e = comCaixa();
    // The production time is set to something other than midnight so that the test can show the
    // column keeping the day alone. The same goes for the expiry and printed dates below.
    e.dataProducao = QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30));
    e.dataValidade = QDateTime(QDate(2026, 4, 3), QTime(23, 59));
    e.dataImpressa = QDateTime(QDate(2026, 3, 5), QTime(1, 2, 3));
    e.dataAbate = QDate(2026, 3, 1);
    e.dataCongelamento = QDateTime(QDate(2026, 3, 6), QTime(8, 0));
    e.tipoMovimento = 3;
    e.especieMovimento = QStringLiteral("PRD");
    e.idParametroLote = 5;
    e.qtdPC = 12;
    e.tipoEmbalagem = QStringLiteral("2");
    e.tara = 1.25;
    e.reimpressao = 1;
    e.taraEmbalagem = 0.25;
    e.taraCaixa = 1;
    e.idTabelaPcp = 10.0;
    e.idIdioma = 3;
    e.idItemTabelaPcp = 20.0;
    // The earlier box's id is stored even though the label asks for no reprocessing, and no box 44
    // needs to exist.
    e.idLoteAnteriorRep = 44.0;
    e.sexo = QStringLiteral("F");
    e.codigoSif = QStringLiteral("1234");
    e.idLocalProducao = 6.0;
    e.idLinhaProducao = 1;
    e.idOrdemVenda = 70.0;
    e.sequencialPedido = 2.0;
    e.idPallet = 1001.0;
    e.nomeTerminal = QStringLiteral("BALANCA01");
    // Zero here means that there is no value and is stored as null, as it is for
    // idRecipienteIndustrial and idRecepcaoOrigem below.
    e.pesoPadraoReal = 0;
    e.idProcesso = 8;
    e.agruparProcesso = QStringLiteral("S");
    e.utilizaProcessoProducao = true;
    e.qtdeVara = 4;
    e.idRecipienteIndustrial = 0;
    e.taraTotalVara = 2.5;
    e.pesoRecipiente = 0.75;
    e.idRecepcaoOrigem = 0.0;
    e.idRastreioOrigem = 33.0;
    // Fixes the id the worker will draw, so the row's key can be compared like the other columns.
    sequencia(QStringLiteral("ZEFRA_PCP.SQ_LOTE_ENTRADA"), 500);
    EXPECT_FALSE(executa(e).falhou());

    // Builds the midnight value expected in columns that drop the time. DATA_CONGELAMENTO is the
    // exception and keeps its 08:00, so it is written out in full.
    const auto dia = [](int a, int m, int d) { return QVariant(QDateTime(QDate(a, m, d), QTime(0, 0))); };
    // A default QVariant stands for an expected null. The type of each other value chooses how the
    // column is compared, so a number must not be written here as a string.
    const std::vector<std::pair<const char*, QVariant>> esperado = {
        {"ID_LOTE_ENTRADA", 500},
        {"NUMERO_CAIXA", kCaixa},
        {"DATA_PRODUCAO", dia(2026, 3, 4)},
        {"SEQUENCIAL_PRODUTO", 7},
        {"PESO", 12.5},
        {"TIPO_MOVIMENTO", 3},
        {"ESPECIE_MOVIMENTO", QStringLiteral("PRD")},
        {"ID_PARAMETRO_LOTE", 5},
        {"DATA_VALIDADE", dia(2026, 4, 3)},
        {"QUANTIDADE", 12},
        {"TIPO_EMBALAGEM", 2},
        {"TARA_TOTAL", 1.25},
        {"REIMPRESSAO", 1},
        {"PRODUCAO", 1},
        {"REPROCESSAMENTO", 0},
        {"TARA_EMBALAGEM", 0.25},
        {"TARA_CAIXA", 1},
        {"ID_TABELA_PCP", 10},
        {"ID_IDIOMA", 3},
        {"ID_ITEM_TABELA_PCP", 20},
        {"DATA_IMPRESSA", dia(2026, 3, 5)},
        {"DATA_ABATE", dia(2026, 3, 1)},
        {"ID_LOTE_ANTERIOR", 44},
        {"DATA_CONGELAMENTO", QVariant(QDateTime(QDate(2026, 3, 6), QTime(8, 0)))},
        {"SEXO", QStringLiteral("F")},
        {"CODIGO_SIF", QStringLiteral("1234")},
        {"ID_LOCAL_PRODUCAO", 6},
        {"ID_LINHA_PRODUCAO", 1},
        {"ID_ORDEM_VENDA", 70},
        {"SEQUENCIAL_PEDIDO", 2},
        {"ID_PALLET", 1001},
        {"NOME_TERMINAL", QStringLiteral("BALANCA01")},
        {"PESO_PADRAO_REAL", QVariant()},
        {"ID_PROCESSO", 8},
        {"AGRUPARPROCESSO", QStringLiteral("S")},
        {"UTILIZA_PROCESSO_PRODUCAO", 1},
        {"QTDE_VARA", 4},
        {"ID_RECIPIENTE_INDUSTRIAL", QVariant()},
        {"TARA_TOTAL_VARA", 2.5},
        {"PESO_RECIPIENTE", 0.75},
        {"ID_RECEPCAO_ORIGEM", QVariant()},
        {"ID_RASTREIO_ORIGEM", 33},
        {"CANCELADO", 0},
    };
    // The select is built from the same list as the expected values, so column i of the row
    // belongs to entry i. A new column needs one new entry and nothing else.
    QStringList colunas;
    for (const auto& [coluna, v] : esperado)
        colunas << QLatin1String(coluna);
    const plantdb::ResultSet r = sql(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", "))
                                     + QStringLiteral(" FROM ZEFRA_PCP.LOTE_ENTRADA"));
    // The select has no condition, so this also proves that one label wrote exactly one box row.
    ASSERT_EQ(r.rows.size(), 1u);
    for (size_t i = 0; i < esperado.size(); ++i) {
        const QVariant& lido = r.rows[0][i];
        const QVariant& quero = esperado[i].second;
        SCOPED_TRACE(esperado[i].first);
        // Null is tested first because a null read as a number gives 0 and would pass for a stored
        // zero.
        if (quero.isNull())
            EXPECT_TRUE(lido.isNull()) << lido.toString().toStdString();
        else if (quero.typeId() == QMetaType::QDateTime)
            EXPECT_EQ(lido.toDateTime(), quero.toDateTime());
        else if (quero.typeId() == QMetaType::QString)
            EXPECT_EQ(lido.toString(), quero.toString());
        else
            EXPECT_DOUBLE_EQ(lido.toDouble(), quero.toDouble());
    }
    EXPECT_EQ(printerJobs(1), QStringList{kCaixa + QStringLiteral("-0\r\n")});
}

// An earlier box 50 of product 7 (material 70, store 4), with two account movements: one of
// yesterday and one of this morning.
class Reprocessamento : public Registros {
protected:
    void SetUp() override
    {
        Registros::SetUp();
        // The store is reached from the box through its product and that product's material. The
        // exit movement checked below gets its store 4 from this row.
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_ALMOXARIFADO) VALUES (70, 'M', 4)"));
        linhas().product({.seq = 7, .code = 700, .material = 70});
        linhas().box({.id = 50, .number = QStringLiteral("00000050"), .product = 7, .weight = 11.0, .live = true});
        // The second movement lies about nine seconds after midnight, so it is of today but older
        // than any movement the run writes. Undoing a reprocessing must remove the newer one and
        // leave this one.
        for (const char* quando : {"SYSDATE - 1", "TRUNC(SYSDATE) + 0.0001"})
            sql(QStringLiteral(
                    "INSERT INTO ZEFRA_PCP.CONTA_CORRENTE_LOTE (ID_CONTA_CORRENTE_LOTE, ID_LOTE_ENTRADA,"
                    " ENTRADA_SAIDA, DATA_CRIACAO) VALUES (ZEFRA_PCP.SQ_CONTA_CORRENTE_LOTE.NEXTVAL, 50, 'E', %1)")
                    .arg(QLatin1String(quando)));
    }

    // A label for a new box that takes box 50 out of stock: the flag asks for the reprocessing and
    // the id names the earlier box.
    TEtiqueta reprocessa()
    {
        TEtiqueta e = comCaixa();
        e.reprocessamento = 1;
        e.idLoteAnteriorRep = 50.0;
        return e;
    }

    // Gives the reprocessing and cancelled marks as "1/1" or "0/0". The checked access throws if
    // box 50 is gone, instead of reading past the end.
    QString estadoDaAnterior()
    {
        const plantdb::ResultSet r = sql(
            QStringLiteral("SELECT REPROCESSAMENTO, CANCELADO FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 50"));
        return r.rows.at(0).at(0).toString() + QLatin1Char('/') + r.rows.at(0).at(1).toString();
    }
    // One text per movement, in the order they were made. Null columns come out empty, so a
    // movement from SetUp, with no store, number or weight, reads "E" followed by three blanks.
    QStringList movimentos()
    {
        QStringList m;
        for (const auto& linha :
             sql(QStringLiteral(
                     "SELECT ENTRADA_SAIDA, CODIGO_ALMOXARIFADO, NUMERO_CAIXA, PESO FROM ZEFRA_PCP.CONTA_CORRENTE_LOTE"
                     " WHERE ID_LOTE_ENTRADA = 50 ORDER BY ID_CONTA_CORRENTE_LOTE"))
                 .rows)
            m << linha[0].toString() + QLatin1Char(' ') + linha[1].toString() + QLatin1Char(' ') + linha[2].toString()
                    + QLatin1Char(' ') + linha[3].toString();
        return m;
    }
};

TEST_F(Reprocessamento, ACaixaAnteriorSaiDoEstoqueComOMovimentoDeSaida)
{
    EXPECT_FALSE(executa(reprocessa()).falhou());
    EXPECT_EQ(estadoDaAnterior(), QStringLiteral("1/1"));
    // The new movement is an exit (S) with the number and the weight 11 of the earlier box, not
    // the 12.5 of the label being printed.
    EXPECT_EQ(movimentos(),
              (QStringList{QStringLiteral("E   "), QStringLiteral("E   "), QStringLiteral("S 4 00000050 11")}));
    EXPECT_EQ(printerJobs(1).size(), 1);
}

TEST_F(Reprocessamento, ImpressaoQueFalhaDesfazACaixaNovaEReativaAAnterior)
{
    // Nothing listens on this port, so the connection is refused when the port is opened, after
    // the box row and the reprocessing are already written.
    StationSettings::setValue(QStringLiteral("printers/LPT2"),
                              QStringLiteral("socket://127.0.0.1:%1").arg(TcpPrinterSink::closedPort()));
    // The box will be gone at the end. Its id must be known beforehand to look up the recorded
    // reason.
    sequencia(QStringLiteral("ZEFRA_PCP.SQ_LOTE_ENTRADA"), 500);
    executa(reprocessa());
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Problemas ao abrir a porta LPT2 da impressora !")});
    // Every box other than 50 is counted, so the new one was really deleted and not just marked.
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA <> 50")), 0);
    EXPECT_EQ(motivoNaoImpresso(500), QStringLiteral("04-Falha na impressão"));
    EXPECT_EQ(estadoDaAnterior(), QStringLiteral("0/0"));
    // only the movement of the reprocessing went: this morning's stays
    EXPECT_EQ(movimentos(), (QStringList{QStringLiteral("E   "), QStringLiteral("E   ")}));
}

TEST_F(Reprocessamento, InsercaoRecusadaNaoTocaNaCaixaQueTemOIdNemNaAnterior)
{
    // The next box id is already held by another station's box: written after this station's
    // sequence went on from the plant's boxes (as a station drawing from a sidecar replaced
    // under it might), so the id is handed out all the same.
    sequencia(QStringLiteral("ZEFRA_PCP.SQ_LOTE_ENTRADA"), 500);
    // The draw returns 500, so the worker will draw 501, and that is the id given to the other
    // station's box.
    const double tomado = proximo(QStringLiteral("ZEFRA_PCP.SQ_LOTE_ENTRADA")) + 1;
    linhas().box({.id = tomado, .number = QStringLiteral("OUTRA"), .product = 7, .weight = 9.0, .live = true});
    sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.ITEM_PRATELEIRA (ID_ITEM_PRATELEIRA, NUMERO_PRATELEIRA, ORDEM, ID_LOTE_ENTRADA)"
            " VALUES (1, 1, 1, :ID)"),
        {{QStringLiteral("ID"), BindType::Float, tomado}});
    // Reprocessing, shelf and further labels are all switched on. If the worker cancelled by the
    // id it had drawn, it would delete the other box, free its slot or touch box 50, and the
    // checks below would show it.
    TEtiqueta e = reprocessa();
    e.qtdEtiquetas = 3;
    e.atualizaPrateleira = true;
    e.tipoPrateleira = QStringLiteral("A");

    const TResultadoEtiqueta r = executa(e);
    EXPECT_TRUE(r.falhou());
    // Three labels were asked for; the count stops at the one whose box row was refused.
    EXPECT_EQ(r.etiquetas, 1) << "the run went on after the failed box row";
    const std::vector<MensagensGravadas::Mensagem> m = mensagens.lista();
    ASSERT_EQ(m.size(), 1u);
    // ORA-00001 is the database's error for a duplicate key, here the box id.
    EXPECT_TRUE(m[0].texto.startsWith(QStringLiteral("Problemas ao gerar Etiqueta Testeira! \rORA-00001")))
        << m[0].texto.toStdString();
    EXPECT_EQ(m[0].fonte, 12);
    EXPECT_EQ(valor(QStringLiteral("SELECT NUMERO_CAIXA FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = %1")
                        .arg(QString::number(tomado, 'f', 0)))
                  .toString(),
              QStringLiteral("OUTRA"));
    // The slot still holds the other station's box, so the failed label did not clear it by id.
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_LOTE_ENTRADA FROM ZEFRA_PCP.ITEM_PRATELEIRA")).toDouble(), tomado);
    EXPECT_EQ(estadoDaAnterior(), QStringLiteral("0/0"));
    // Two movements are the ones from SetUp: the insert failed before an exit movement could
    // remain.
    EXPECT_EQ(movimentos().size(), 2);
    EXPECT_TRUE(printerJobs(0).isEmpty());
}

TEST_F(Registros, LotesDeAbateSoNaPrimeiraEtiquetaELoteRepetidoSomaPecas)
{
    // Starting at 1 lets the last check count the draws: three entries use 1 to 3, so the next
    // value is 4.
    sequencia(QStringLiteral("ZEFRA_PCP.SQ_LOTE_ENTRADA_LOTE_ABATE"), 1);
    TEtiqueta e = comCaixa(2);
    e.atualizaLoteAbate = 1;
    // Each entry is a lot and its pieces. Lot 1 appears twice, 3 and 2 pieces, and ends as one row
    // of 5; lot 2 stays at 4.
    e.listaLoteAbate = {{1.0, 3.0}, {2.0, 4.0}, {1.0, 2.0}};
    EXPECT_FALSE(executa(e).falhou());
    EXPECT_EQ(printerJobs(2).size(), 2);

    const plantdb::ResultSet r
        = sql(QStringLiteral("SELECT L.NUMERO_CAIXA, A.ID_LOTE_ABATE, A.QUANTIDADE_PECA, A.ID_LOTE_ENTRADA_LOTE_ABATE"
                             " FROM ZEFRA_PCP.LOTE_ENTRADA_LOTE_ABATE A, ZEFRA_PCP.LOTE_ENTRADA L"
                             " WHERE L.ID_LOTE_ENTRADA = A.ID_LOTE_ENTRADA ORDER BY A.ID_LOTE_ABATE"));
    // Two labels were printed, so two rows in total mean that the second box got none. Recording
    // the lots for both boxes would give four.
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][0].toString(), kCaixa);
    EXPECT_EQ(r.rows[0][2].toInt(), 5);
    EXPECT_EQ(r.rows[1][0].toString(), kCaixa);
    EXPECT_EQ(r.rows[1][2].toInt(), 4);
    // a value was drawn for every entry, the repeated lot's too
    EXPECT_EQ(proximo(QStringLiteral("ZEFRA_PCP.SQ_LOTE_ENTRADA_LOTE_ABATE")), 4);
}

TEST_F(Registros, LoteDeAbateQueFalhaDesfazAEtiquetaComMotivo06)
{
    // With the table missing, the insert of the lot rows fails after the box row has been written,
    // which is the moment this test needs.
    sql(QStringLiteral("DROP TABLE ZEFRA_PCP.LOTE_ENTRADA_LOTE_ABATE"));
    TEtiqueta e = comCaixa(2);
    e.atualizaLoteAbate = 1;
    e.listaLoteAbate = {{1.0, 3.0}};
    sequencia(QStringLiteral("ZEFRA_PCP.SQ_LOTE_ENTRADA"), 500);
    EXPECT_TRUE(executa(e).falhou());
    ASSERT_EQ(mensagens.textos().size(), 1);
    const QString texto = mensagens.textos()[0];
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Problemas ao gerar Etiqueta Testeira! \r"))) << texto.toStdString();
    // The stored reason is the code 06 and the whole message shown to the operator, database error
    // included.
    EXPECT_EQ(motivoNaoImpresso(500), QStringLiteral("06-") + texto);
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA")), 0);
    // The lots are recorded before the label is sent, so a failure there leaves no printed label
    // without a box.
    EXPECT_TRUE(printerJobs(0).isEmpty());
}

TEST_F(Registros, LogDeProducaoAutomaticaGuardaALeituraDoControlador)
{
    struct Caso {
        double peso;
        double pecas;
        // The expected reading: the prefix, the pieces in two digits and the weight in whole
        // grams, separated by percent signs. For example, 5 pieces of 0.75 kg give "ABC%05%750g".
        const char* plc;
    };
    for (const Caso& c : {Caso{0.75, 5, "ABC%05%750g"}, Caso{0.123, 12, "ABC%12%123g"}}) {
        SCOPED_TRACE(c.plc);
        // Only the log is emptied between cases. Box rows pile up, which is why the query below
        // takes the box with the highest id.
        sql(QStringLiteral("DELETE FROM ZEFRA_PCP.PRODUCAO_AUTOMATICA"));
        TEtiqueta e = comCaixa();
        e.numeroCaixa = QStringLiteral("ISENTO");
        // No label is printed here; the box row and its log entry are written without it.
        e.imprimeTesteira = false;
        e.geraProducaoAutomatica = true;
        e.PreEtiquetasLeitura = QStringLiteral("ABC");
        e.PreEtiquetaQtdePecas = c.pecas;
        e.PreEtiquetaID = 77;
        e.pesoLiquido = c.peso;
        e.idLinhaProducao = 1;
        e.idTabelaPcp = 10.0;
        e.dataProducao = QDateTime(QDate(2026, 3, 4), QTime(6, 0));
        EXPECT_FALSE(executa(e).falhou());
        const plantdb::ResultSet r = sql(QStringLiteral(
            "SELECT P.STRING_PLC, P.ID_LOTE_ENTRADA - L.ID_LOTE_ENTRADA, P.ID_PRE_ETIQUETA, P.ID_LINHA_PRODUCAO,"
            " P.ID_TABELA_PCP, P.MENSAGEM_ERRO, P.ORIGEM_AUTOMATICA, P.DATA_PRODUCAO, P.USUARIO_CRIACAO"
            " FROM ZEFRA_PCP.PRODUCAO_AUTOMATICA P, ZEFRA_PCP.LOTE_ENTRADA L WHERE L.ID_LOTE_ENTRADA = ("
            "SELECT MAX(ID_LOTE_ENTRADA) FROM ZEFRA_PCP.LOTE_ENTRADA)"));
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][0].toString(), QLatin1String(c.plc));
        // The query subtracts the two ids, so zero means that the log entry points at the box just
        // created.
        EXPECT_EQ(r.rows[0][1].toInt(), 0);
        EXPECT_EQ(r.rows[0][2].toInt(), 77);
        EXPECT_EQ(r.rows[0][3].toInt(), 1);
        EXPECT_EQ(r.rows[0][4].toInt(), 10);
        EXPECT_EQ(r.rows[0][5].toString(), QStringLiteral("Gerado Lote Entrada (Saída de Produção)"));
        EXPECT_EQ(r.rows[0][6].toInt(), 0);
        EXPECT_EQ(r.rows[0][7].toDateTime(), QDateTime(QDate(2026, 3, 4), QTime(6, 0)));
        // The user depends on the session, so the test asks only that the column was filled.
        EXPECT_FALSE(r.rows[0][8].toString().isEmpty());
    }
}

// The internal labels of a job are the pieces of one weighing: its first box takes them, the
// run's other boxes do not, and a first box that is undone gives them back for another box.
TEST_F(Registros, EtiquetasInternasDoTrabalhoApontamParaAPrimeiraCaixa)
{
    // The working printer has to come first, because the setting that disconnects it stays in
    // place for the rest of the test.
    for (const bool impressoraDesligada : {false, true}) {
        SCOPED_TRACE(impressoraDesligada ? "no label can be sent" : "a run of three");
        sql(QStringLiteral("DELETE FROM ZEFRA_PCP.ETIQUETA_INTERNA"));
        sql(QStringLiteral("DELETE FROM ZEFRA_PCP.LOTE_ENTRADA"));
        // Labels 1 and 2 are free and belong to the job. Label 3 already belongs to box 900 and
        // must come through both runs unchanged.
        for (const char* linha : {"(1, NULL)", "(2, NULL)", "(3, 900)"})
            sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ETIQUETA_INTERNA (ID_ETIQUETA_INTERNA, ID_LOTE_ENTRADA) VALUES ")
                + QLatin1String(linha));
        if (impressoraDesligada)
            StationSettings::setValue(QStringLiteral("printers/LPT2"),
                                      QStringLiteral("socket://127.0.0.1:%1").arg(TcpPrinterSink::closedPort()));
        TEtiqueta e = comCaixa(3);
        e.idsEtiquetasInternas = {1, 2};
        executa(e);

        const plantdb::ResultSet caixas
            = sql(QStringLiteral("SELECT ID_LOTE_ENTRADA FROM ZEFRA_PCP.LOTE_ENTRADA ORDER BY ID_LOTE_ENTRADA"));
        // With the printer off, each of the three boxes is undone; otherwise all three stay and
        // the lowest id is the first box.
        ASSERT_EQ(caixas.rows.size(), impressoraDesligada ? 0u : 3u);
        const QVariant primeira = impressoraDesligada ? QVariant() : caixas.rows[0][0];
        const plantdb::ResultSet r = sql(
            QStringLiteral("SELECT ID_LOTE_ENTRADA FROM ZEFRA_PCP.ETIQUETA_INTERNA ORDER BY ID_ETIQUETA_INTERNA"));
        ASSERT_EQ(r.rows.size(), 3u);
        EXPECT_EQ(r.rows[0][0].isNull(), impressoraDesligada);
        // When the labels were given back both sides are null, which reads as 0, so the same check
        // serves both runs.
        EXPECT_EQ(r.rows[0][0].toLongLong(), primeira.toLongLong());
        EXPECT_EQ(r.rows[1][0].toLongLong(), primeira.toLongLong());
        EXPECT_EQ(r.rows[2][0].toInt(), 900) << "another box's label stays";
    }
}

// Shelves and their slots (slot id = shelf * 100 + order); a slot holding a box or free.
struct Prateleira {
    int numero;
    int corredor;
    // The product the shelf is reserved for; null makes it a loose shelf, open to boxes of any
    // product.
    QVariant produto;
    // Entry 0 is the slot of order 1, so a slot's order is its index plus one.
    QList<bool> ocupados;
};

struct CasoPrateleira {
    const char* caso;
    // "P" places the box on shelves of its own product and "A" on loose shelves. Other values, the
    // empty one included, place nothing and are no error.
    QString tipo;
    std::vector<Prateleira> prateleiras;
    int slotEsperado; // 0: none taken
};

class Prateleiras : public Registros, public ::testing::WithParamInterface<CasoPrateleira> {
protected:
    void montar(const std::vector<Prateleira>& prateleiras)
    {
        // Occupied slots get made-up box ids from 901 on, each used once. No box rows exist for
        // them, so they cannot be mistaken for the box under test.
        int ocupante = 900;
        for (const Prateleira& p : prateleiras) {
            sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PRATELEIRA (NUMERO_PRATELEIRA, CORREDOR, SEQUENCIAL_PRODUTO)"
                               " VALUES (:N, :C, :P)"),
                {{QStringLiteral("N"), BindType::Float, p.numero},
                 {QStringLiteral("C"), BindType::Float, p.corredor},
                 {QStringLiteral("P"), BindType::Float, p.produto}});
            for (int ordem = 1; ordem <= p.ocupados.size(); ++ordem)
                sql(QStringLiteral(
                        "INSERT INTO ZEFRA_PCP.ITEM_PRATELEIRA (ID_ITEM_PRATELEIRA, NUMERO_PRATELEIRA, ORDEM,"
                        " ID_LOTE_ENTRADA) VALUES (:I, :N, :O, :L)"),
                    {{QStringLiteral("I"), BindType::Float, p.numero * 100 + ordem},
                     {QStringLiteral("N"), BindType::Float, p.numero},
                     {QStringLiteral("O"), BindType::Float, ordem},
                     {QStringLiteral("L"), BindType::Float,
                      p.ocupados[ordem - 1] ? QVariant(++ocupante) : QVariant()}});
        }
    }
};

TEST_P(Prateleiras, ACaixaVaiParaOProximoLugarLivre)
{
    const CasoPrateleira& c = GetParam();
    montar(c.prateleiras);
    // An older, cancelled box of the same number does not count.
    linhas().box({.id = 99999999, .number = kCaixa, .product = 7, .weight = 1.0});
    // The cancelled box has the same number and a much higher id, so a search by number or by
    // highest id that ignored the cancelled mark would put it on the shelf.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET CANCELADO = 1 WHERE ID_LOTE_ENTRADA = 99999999"));
    // Counted before the run so that the end can tell a slot newly taken from one whose box was
    // replaced.
    const int ocupadosAntes = contar(QStringLiteral("ZEFRA_PCP.ITEM_PRATELEIRA WHERE ID_LOTE_ENTRADA IS NOT NULL"));
    TEtiqueta e = comCaixa();
    e.atualizaPrateleira = true;
    e.tipoPrateleira = c.tipo;
    EXPECT_FALSE(executa(e).falhou());
    EXPECT_EQ(printerJobs(1).size(), 1);
    EXPECT_TRUE(mensagens.lista().empty());

    const plantdb::ResultSet r
        = sql(QStringLiteral("SELECT I.ID_ITEM_PRATELEIRA FROM ZEFRA_PCP.ITEM_PRATELEIRA I,"
                             " ZEFRA_PCP.LOTE_ENTRADA L WHERE L.ID_LOTE_ENTRADA = I.ID_LOTE_ENTRADA"
                             " AND L.NUMERO_CAIXA = :N"),
              {{QStringLiteral("N"), BindType::Text, kCaixa}});
    // The label still prints and shows no message when no slot is found; lacking a place on a
    // shelf is not a failure.
    if (c.slotEsperado == 0) {
        EXPECT_TRUE(r.rows.empty());
    } else {
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][0].toInt(), c.slotEsperado);
        EXPECT_EQ(valor(QStringLiteral(
                            "SELECT ID_LOTE_ENTRADA FROM ZEFRA_PCP.ITEM_PRATELEIRA WHERE ID_ITEM_PRATELEIRA = %1")
                            .arg(c.slotEsperado))
                      .toDouble(),
                  idDaCaixa(kCaixa))
            << "not the live box";
    }
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.ITEM_PRATELEIRA WHERE ID_LOTE_ENTRADA IS NOT NULL")),
              ocupadosAntes + (c.slotEsperado ? 1 : 0))
        << "a slot was overwritten";
}

// Must be the product that comCaixa gives its label, or the cases of type "P" would find no shelf.
const QVariant kProduto = 7;
// A null product, which makes the shelf a loose one.
const QVariant kSolta;

// In the first case shelf 1 is full to its last slot, so the lowest free slots compete: 202 on
// shelf 2 and 301 on shelf 3, both in aisle 1, and the lower shelf wins. In the third, orders 1 to
// 3 are used on the product's shelves, so order 4 is next, on shelf 2 because its aisle comes
// first; loose shelf 4 has no say. In the loose case order 1 is used somewhere, so order 2 of
// shelf 7 is taken although shelf 8 still has its order 1 free.
INSTANTIATE_TEST_SUITE_P(
    Regras, Prateleiras,
    ::testing::Values(
        // shelf 1's last slot is used: every shelf's lowest free slot, aisle then shelf first
        CasoPrateleira{"full with holes",
                       QStringLiteral("P"),
                       {{1, 2, kProduto, {true, true, true}},
                        {3, 1, kProduto, {false, false, false}},
                        {2, 1, kProduto, {true, false, false}}},
                       202},
        CasoPrateleira{"full and no slot free", QStringLiteral("P"), {{1, 1, kProduto, {true, true}}}, 0},
        // no last slot used, orders 1 to 3 used somewhere: the free order 4 of the first shelf
        CasoPrateleira{"orders 1-3 used go on at 4",
                       QStringLiteral("P"),
                       {{1, 2, kProduto, {true, true, true, false, false}},
                        {2, 1, kProduto, {true, false, false, false, false}},
                        {4, 1, kSolta, {true, true, true, true, false, false}}},
                       204},
        CasoPrateleira{"no box yet: order 1", QStringLiteral("P"), {{5, 1, kProduto, {false, false}}}, 501},
        CasoPrateleira{"loose shelves by aisle and shelf",
                       QStringLiteral("A"),
                       {{1, 1, kProduto, {false, false, false}},
                        {6, 2, kSolta, {true, false, false}},
                        {8, 1, kSolta, {false, false, false}},
                        {7, 1, kSolta, {true, false, false}}},
                       702},
        CasoPrateleira{"another product's shelves are not used",
                       QStringLiteral("P"),
                       {{1, 1, QVariant(8), {false, false}}},
                       0},
        CasoPrateleira{"empty type places nothing", QString(), {{1, 1, kProduto, {false}}}, 0},
        CasoPrateleira{"unknown type places nothing", QStringLiteral("X"), {{1, 1, kSolta, {false}}}, 0}),
    [](const ::testing::TestParamInfo<CasoPrateleira>& i) {
        // Test names may hold only letters, digits and underscores, so "no box yet: order 1"
        // becomes "no_box_yet__order_1". Two case texts must not become equal after this, since
        // names have to be unique.
        std::string n = i.param.caso;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST_F(Registros, PrateleiraQueFalhaDesfazAEtiquetaSemAvisoESegueAExecucao)
{
    // With the table missing, the search for a slot fails after the box row has been written.
    sql(QStringLiteral("DROP TABLE ZEFRA_PCP.PRATELEIRA"));
    TEtiqueta e = comCaixa(2);
    e.atualizaPrateleira = true;
    e.tipoPrateleira = QStringLiteral("A");
    const TResultadoEtiqueta r = executa(e);
    // Unlike a failed slaughter lot, a failed shelf step undoes its own label and lets the run go
    // on, so both labels are tried and the job does not count as failed.
    EXPECT_FALSE(r.falhou());
    EXPECT_EQ(r.etiquetas, 2);
    EXPECT_TRUE(mensagens.lista().empty());
    EXPECT_TRUE(printerJobs(0).isEmpty());
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA")), 0);
    const plantdb::ResultSet motivos = sql(QStringLiteral("SELECT MOTIVO FROM ZEFRA_PCP.LOTE_ENTRADA_NAO_IMPRESSO"));
    // One reason per label, each with code 01 and the database error. As no message is shown,
    // these rows are the trace that is left.
    ASSERT_EQ(motivos.rows.size(), 2u);
    for (const auto& m : motivos.rows)
        EXPECT_TRUE(m[0].toString().startsWith(QStringLiteral("01-ORA-"))) << m[0].toString().toStdString();
}

// Two stations' jobs (spooler runs, so neither waits for the other) place their boxes on the same
// loose shelves at once: every box in one slot of its own.
TEST_F(Registros, DuasExecucoesAoMesmoTempoNaoDividemLugares)
{
    // Two runs of 12 need 24 of the 32 slots built below, so a box without a slot cannot be put
    // down to full shelves.
    constexpr int Porcaixa = 12;
    for (int p = 1; p <= 4; ++p) {
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PRATELEIRA (NUMERO_PRATELEIRA, CORREDOR) VALUES (%1, %2)")
                .arg(p)
                .arg(p % 2));
        for (int o = 1; o <= 8; ++o)
            sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_PRATELEIRA (ID_ITEM_PRATELEIRA, NUMERO_PRATELEIRA, ORDEM)"
                               " VALUES (%1, %2, %3)")
                    .arg(p * 100 + o)
                    .arg(p)
                    .arg(o));
    }
    TEtiqueta e = comCaixa(Porcaixa);
    // With no number given, each box gets one of its own, which the count of distinct numbers
    // below relies on.
    e.numeroCaixa.clear();
    e.imprimeTesteira = false;
    e.usaSpoolImpressora = true;
    e.atualizaPrateleira = true;
    e.tipoPrateleira = QStringLiteral("A");
    // Both jobs are started before either is waited for, so that they overlap and compete for the
    // same free slots.
    PTrabalhoEtiqueta a = TGeraEtiquetaTesteira::CriarEtq(e);
    PTrabalhoEtiqueta b = TGeraEtiquetaTesteira::CriarEtq(e);
    ASSERT_TRUE(a->Aguardar(60000));
    ASSERT_TRUE(b->Aguardar(60000));
    EXPECT_FALSE(a->resultado().falhou());
    EXPECT_FALSE(b->resultado().falhou());
    EXPECT_TRUE(mensagens.lista().empty()) << mensagens.textos().join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA")), 2 * Porcaixa);
    // As many distinct numbers as boxes: the two runs did not hand out the same box number.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT NUMERO_CAIXA) FROM ZEFRA_PCP.LOTE_ENTRADA")).toInt(),
              2 * Porcaixa);
    // every box in exactly one slot
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.ITEM_PRATELEIRA WHERE ID_LOTE_ENTRADA IS NOT NULL")), 2 * Porcaixa);
    // COUNT DISTINCT skips the free slots. Together with the count above, 24 occupied slots
    // holding 24 different boxes means that no box sits in two of them.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT ID_LOTE_ENTRADA) FROM ZEFRA_PCP.ITEM_PRATELEIRA")).toInt(),
              2 * Porcaixa);
    // The other direction: a box whose slot was overwritten by the other run would have none
    // pointing at it and would be counted here.
    EXPECT_EQ(contar(
                  QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA L WHERE NOT EXISTS (SELECT 1 FROM ZEFRA_PCP.ITEM_PRATELEIRA I"
                                 " WHERE I.ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA)")),
              0);
}

// A power cut while a run prints: every label the printer took before the cut has its box row on
// the disk the cut leaves, as a box's row is on disk before its label goes out.
class CorteDeEnergiaDuranteOTrabalho : public Registros {
protected:
    void SetUp() override
    {
        // Created before the base SetUp so that it is in place before the plant file in this
        // folder is opened and written.
        corte = std::make_unique<plantdb::test::CorteDeEnergia>(dir.path());
        Registros::SetUp();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the fixture lets go of the plant file first, and then the
        // power-cut helper goes.
        Registros::TearDown();
        corte.reset();
    }

    std::unique_ptr<plantdb::test::CorteDeEnergia> corte;
    // A second folder receives the disk as the cut leaves it, so the state after the cut can be
    // opened while the run goes on in the first.
    QTemporaryDir disco;
};

TEST_F(CorteDeEnergiaDuranteOTrabalho, CadaEtiquetaImpressaAntesDoCorteTemSuaCaixaNoDisco)
{
    // Forty labels are far more than the ten waited for, so that the cut falls while the run is
    // still writing and printing.
    PTrabalhoEtiqueta t = TGeraEtiquetaTesteira::CriarEtq(comCaixa(40));
    impressora->waitForJobs(10);
    // The list is taken before the cut. Labels that arrive later may have rows that the cut disk
    // lacks, so they must not be checked against it.
    const std::vector<TcpPrinterSink::Job> impressas = impressora->jobs();
    corte->cortar(disco.path());
    // The run is not stopped by the cut, which acts on the copy. It has to end before the fixture
    // is taken down.
    ASSERT_TRUE(t->Aguardar(120000));
    ASSERT_GE(impressas.size(), 10u);

    plantdb::ConnectOptions o;
    o.path = QDir(disco.path()).filePath(QStringLiteral("plant.db"));
    // Opens the plant file as a station would after power comes back, so the check covers what can
    // be recovered and not what was still in memory.
    const std::unique_ptr<plantdb::Connection> depois = plantdb::Connection::open(o);
    for (const TcpPrinterSink::Job& j : impressas) {
        // The print is the box number, a hyphen and a second value, so the part before the hyphen
        // is the number to look for.
        const QString numero = QString::fromUtf8(j.bytes).section(QLatin1Char('-'), 0, 0).trimmed();
        EXPECT_EQ(depois
                      ->execute(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA WHERE NUMERO_CAIXA = :N"),
                                {{QStringLiteral("N"), BindType::Text, numero}})
                      .rows.at(0)
                      .at(0)
                      .toInt(),
                  1)
            << numero.toStdString();
    }
}

// The plant file replaced by a backup, or deleted, under a run: the worker's next write is
// refused naming the file, the run ends with the operator told, and no label goes out without
// its row.
class ArquivoTrocadoDuranteOTrabalho : public Registros, public ::testing::WithParamInterface<bool> { };

TEST_P(ArquivoTrocadoDuranteOTrabalho, AProximaGravacaoERecusadaEAvisada)
{
    const bool porCopia = GetParam();
    // The path is resolved because the error text names the file that way, and the comparison
    // below is made on the exact text.
    const QString arquivo = QDir(dir.path()).canonicalPath() + QStringLiteral("/plant.db");
    const QString copia = dir.filePath(QStringLiteral("backup.db"));
    ASSERT_TRUE(QFile::copy(arquivo, copia)); // the morning's backup: the schema, no box

    PTrabalhoEtiqueta t = TGeraEtiquetaTesteira::CriarEtq(comCaixa(40));
    impressora->waitForJobs(3);
    // std::rename is used because it replaces an existing file in one step on POSIX systems, while
    // QFile::rename refuses when the target exists.
    if (porCopia)
        ASSERT_EQ(std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(arquivo).constData()), 0);
    else
        ASSERT_TRUE(QFile::remove(arquivo));
    // Counted after the file was swapped, as the base for the limit below.
    const size_t impressasNoAto = impressora->jobs().size();
    ASSERT_TRUE(t->Aguardar(60000));

    EXPECT_TRUE(t->resultado().falhou());
    // The row refused, and its label's undoing refused too: each says why.
    const QStringList textos = mensagens.textos();
    ASSERT_FALSE(textos.isEmpty());
    // The same opening is required of each message, so the failed row and the failed undoing both
    // name the plant file.
    for (const QString& texto : textos)
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Problemas ao gerar Etiqueta Testeira! \rORA-01116: O arquivo ")
                                     + arquivo + QStringLiteral(" do banco da planta")))
            << texto.toStdString();
    // No label went out after the refusal, and each that went out has its row in the file the
    // station had open.
    const QStringList impressas = printerJobs(0);
    // One more label is allowed because a box whose row was written before the swap may still have
    // been on its way to the printer when the jobs were counted.
    EXPECT_LE(impressas.size(), qsizetype(impressasNoAto) + 1);
    for (const QString& j : impressas) {
        const QString numero = j.section(QLatin1Char('-'), 0, 0);
        EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA WHERE NUMERO_CAIXA = '%1'").arg(numero)), 1)
            << numero.toStdString();
    }
}

// Bool gives both cases; the names tell them apart in the test report, with true for the file
// replaced by the backup.
INSTANTIATE_TEST_SUITE_P(TrocadoOuApagado, ArquivoTrocadoDuranteOTrabalho, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PorUmaCopia" : "Apagado"; });

} // namespace
