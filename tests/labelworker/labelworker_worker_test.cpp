// The label worker end to end: real threads, the real plant database stand-in and a loopback
// label printer.

#include "LabelWorkerFixture.h"

#include "support/TravaEscrita.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>

namespace {

using plantdb::BindType;

constexpr double kLayout = 901;
const QString kCaixa = QStringLiteral("00012345");

class LabelWorker : public LabelWorkerTest {
protected:
    // A second copy of box 50 in `quantidade` labels, whose layout prints each label's number
    // and how many copies the box has had.
    TEtiqueta segundaVia(int quantidade)
    {
        layoutNumeroECopias(kLayout, 1);
        caixa(50, kCaixa);
        TEtiqueta e = etiquetaCaixa(kLayout, kCaixa, quantidade);
        e.seta2ViaImpressa = true;
        e.idLoteEntrada = 50.0;
        return e;
    }
};

TEST_F(LabelWorker, SegundaViaDeTresEtiquetasImprimeEmOrdemEMostraOProgresso)
{
    TelaGravada tela;
    TEtiqueta e = segundaVia(3);
    e.idMotivoSegundaVia = 4.0;
    e.nomeTerminal = QStringLiteral("BALANCA01");
    tela.ligar(e);

    PTrabalhoEtiqueta t = TGeraEtiquetaTesteira::CriarEtq(e);
    EXPECT_FALSE(t->processoTerminado());
    ASSERT_TRUE(t->Aguardar(60000));

    // the first label keeps the given number, the others get the next ones: the sequence goes
    // on above the numbers the plant holds, the box's own among them
    EXPECT_EQ(printerJobs(3),
              (QStringList{kCaixa + QStringLiteral("-1\r\n"), QStringLiteral("00012346-2\r\n"),
                           QStringLiteral("00012347-3\r\n")}));
    QStringList esperado{QStringLiteral("Etiquetas : 1 de 3"), QStringLiteral("progresso 0")};
    for (int i = 1; i <= 3; ++i)
        esperado << QStringLiteral("progresso %1").arg(i) << QStringLiteral("Etiquetas Impressas: %1 de 3").arg(i)
                 << QStringLiteral("painel visivel") << QStringLiteral("painel oculto");
    EXPECT_EQ(tela.eventos, esperado);
    EXPECT_EQ(tela.barra->maximum(), 3);
    EXPECT_TRUE(mensagens.lista().empty());
    EXPECT_EQ(
        valor(QStringLiteral("SELECT SEGUNDA_VIA FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 50")).toInt(), 1);
    const plantdb::ResultSet copias
        = sql(QStringLiteral("SELECT ID_MOTIVO_SEGUNDA_VIA, ESTACAO FROM ZEFRA_PCP.SEGUNDA_VIA"
                             " WHERE ID_LOTE_ENTRADA = 50"));
    ASSERT_EQ(copias.rows.size(), 3u);
    EXPECT_EQ(copias.rows[0][0].toInt(), 4);
    EXPECT_EQ(copias.rows[0][1].toString(), QStringLiteral("BALANCA01"));
    // the layout's use is recorded for every label
    EXPECT_FALSE(
        valor(QStringLiteral("SELECT DATA_ULTIMA_UTILIZACAO FROM ZEFRA_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = 901"))
            .isNull());
}

TEST_F(LabelWorker, ParadaPedidaDuranteAPrimeiraEtiquetaTerminaEssaENaoProduzMais)
{
    layoutCaixa(kLayout, 1);
    caixa(50, kCaixa);
    TelaGravada tela;
    TEtiqueta e = etiquetaCaixa(kLayout, kCaixa, 5);
    tela.ligar(e);
    PTrabalhoEtiqueta t;
    QObject::connect(tela.barra, &QProgressBar::valueChanged, &tela, [&](int v) {
        if (v == 1)
            t->Terminate();
    });
    t = TGeraEtiquetaTesteira::CriarEtq(e);
    ASSERT_TRUE(t->Aguardar(60000));
    EXPECT_TRUE(t->processoTerminado());
    EXPECT_EQ(printerJobs(0).size(), 1);
    // the label in hand is finished, panel and all
    EXPECT_EQ(tela.eventos.mid(tela.eventos.size() - 2),
              (QStringList{QStringLiteral("painel visivel"), QStringLiteral("painel oculto")}));
    EXPECT_EQ(tela.barra->value(), 1);
}

TEST_F(LabelWorker, QuantidadeZeroProduzUmaEtiqueta)
{
    layoutCaixa(kLayout, 1);
    caixa(50, kCaixa);
    TelaGravada tela;
    TEtiqueta e = etiquetaCaixa(kLayout, kCaixa, 0);
    tela.ligar(e, false);
    ASSERT_TRUE(TGeraEtiquetaTesteira::CriarEtq(e)->Aguardar(60000));
    EXPECT_EQ(printerJobs(0).size(), 1);
    EXPECT_EQ(tela.eventos.value(0), QStringLiteral("Etiquetas : 1 de 1"));
}

TEST_F(LabelWorker, ImpressoraQueRecusaASegundaEtiquetaCancelaComMotivoEAvisa)
{
    layoutNumeroECopias(kLayout, 1);
    TelaGravada tela;
    TEtiqueta e = etiquetaCaixa(kLayout, kCaixa, 2);
    e.geraLoteEntrada = true;
    tela.ligar(e, false);
    // The printer goes away once the first label is through.
    QObject::connect(tela.barra, &QProgressBar::valueChanged, &tela, [&](int v) {
        if (v == 1) {
            EXPECT_EQ(impressora->waitForJobs(1).size(), 1u);
            impressora.reset();
        }
    });
    ASSERT_TRUE(TGeraEtiquetaTesteira::CriarEtq(e)->Aguardar(60000));

    const std::vector<MensagensGravadas::Mensagem> m = mensagens.lista();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].texto, QStringLiteral("Problemas ao abrir a porta LPT2 da impressora !"));
    EXPECT_EQ(m[0].fonte, 20);
    EXPECT_TRUE(m[0].somErro);
    EXPECT_TRUE(m[0].naThreadInterface);
    // the printed label keeps its box row; the other one's is undone with the motive
    const plantdb::ResultSet vivas = sql(QStringLiteral("SELECT NUMERO_CAIXA FROM ZEFRA_PCP.LOTE_ENTRADA"));
    ASSERT_EQ(vivas.rows.size(), 1u);
    EXPECT_EQ(vivas.rows[0][0].toString(), kCaixa);
    const plantdb::ResultSet desfeitas
        = sql(QStringLiteral("SELECT NUMERO_CAIXA, MOTIVO FROM ZEFRA_PCP.LOTE_ENTRADA_NAO_IMPRESSO"));
    ASSERT_EQ(desfeitas.rows.size(), 1u);
    EXPECT_EQ(desfeitas.rows[0][0].toString(), QStringLiteral("00012346")); // the next after the plant's boxes
    EXPECT_EQ(desfeitas.rows[0][1].toString(), QStringLiteral("04-Falha na impressão"));
    // the run went on: both labels counted
    EXPECT_EQ(tela.barra->value(), 2);
}

TEST_F(LabelWorker, SegundaViaQueFalhaNaImpressaoDesmarcaACaixaEGuardaORegistro)
{
    layoutCaixa(kLayout, 1);
    caixa(50, kCaixa);
    StationSettings::setValue(QStringLiteral("printers/LPT2"),
                              QStringLiteral("socket://127.0.0.1:%1").arg(TcpPrinterSink::closedPort()));
    TEtiqueta e = etiquetaCaixa(kLayout, kCaixa);
    e.seta2ViaImpressa = true;
    e.idLoteEntrada = 50.0;
    ASSERT_TRUE(TGeraEtiquetaTesteira::CriarEtq(e)->Aguardar(60000));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT SEGUNDA_VIA FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 50")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.SEGUNDA_VIA WHERE ID_LOTE_ENTRADA = 50")).toInt(),
              1);
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Problemas ao abrir a porta LPT2 da impressora !")});
}

TEST_F(LabelWorker, TrabalhosDiretosUmAposOOutroEComSpoolerEmParalelo)
{
    layoutNumeroECopias(kLayout, 1);
    caixa(50, QStringLiteral("A1"));
    caixa(51, QStringLiteral("B1"));
    TelaGravada telaA(QStringLiteral("A ")), telaB(QStringLiteral("B ")), telaC(QStringLiteral("C "));
    QStringList linhaDoTempo;
    for (TelaGravada* t : {&telaA, &telaB, &telaC})
        QObject::connect(t->status, &QStatusBar::messageChanged, t, [&, t](const QString& s) {
            if (!s.isEmpty())
                linhaDoTempo << t->eventos.last();
        });
    TEtiqueta a = etiquetaCaixa(kLayout, QStringLiteral("A1"), 2);
    telaA.ligar(a); // the panel keeps each label of A 800 ms on screen
    TEtiqueta b = etiquetaCaixa(kLayout, QStringLiteral("B1"), 1);
    telaB.ligar(b, false);
    TEtiqueta c; // a spooler run that prints nothing: it takes no print lock
    c.usaSpoolImpressora = true;
    c.qtdEtiquetas = 2;
    c.numeroCaixa = QStringLiteral("ISENTO");
    telaC.ligar(c, false);

    // C must run through while A holds the print lock, however slow the machine: A's next
    // report after C started is held (A waits in that synchronised call, lock and all) until C
    // is done. A C that waited for the lock would never be done there.
    PTrabalhoEtiqueta tc;
    bool seguraA = false;
    auto aguardaC = [&] {
        if (!seguraA)
            return;
        seguraA = false;
        EXPECT_TRUE(tc->Aguardar(30000)) << "the spooler run waited for the print lock";
    };
    QObject::connect(telaA.barra, &QProgressBar::valueChanged, &telaA, aguardaC);
    QObject::connect(telaA.status, &QStatusBar::messageChanged, &telaA, aguardaC);

    PTrabalhoEtiqueta ta = TGeraEtiquetaTesteira::CriarEtq(a);
    while (telaA.eventos.isEmpty()) // A holds the print lock from here on
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    PTrabalhoEtiqueta tb = TGeraEtiquetaTesteira::CriarEtq(b);
    tc = TGeraEtiquetaTesteira::CriarEtq(c);
    seguraA = true;
    ASSERT_TRUE(ta->Aguardar(60000));
    ASSERT_TRUE(tb->Aguardar(60000));
    ASSERT_TRUE(tc->Aguardar(60000));

    EXPECT_EQ(printerJobs(3),
              (QStringList{QStringLiteral("A1-0\r\n"), QStringLiteral("00000001-0\r\n"), QStringLiteral("B1-0\r\n")}));
    const qsizetype fimA = linhaDoTempo.indexOf(QStringLiteral("A Etiquetas Impressas: 2 de 2"));
    const qsizetype inicioB = linhaDoTempo.indexOf(QStringLiteral("B Etiquetas : 1 de 1"));
    const qsizetype fimC = linhaDoTempo.indexOf(QStringLiteral("C Etiquetas Impressas: 2 de 2"));
    ASSERT_GE(fimA, 0);
    EXPECT_GT(inicioB, fimA) << linhaDoTempo.join(QLatin1Char('|')).toStdString();
    EXPECT_LT(fimC, fimA) << linhaDoTempo.join(QLatin1Char('|')).toStdString();
}

TEST_F(LabelWorker, TelaFechadaDuranteOTrabalhoNaoETocada)
{
    layoutNumeroECopias(kLayout, 1);
    caixa(50, kCaixa);
    auto tela = std::make_unique<TelaGravada>();
    db::Query resumo;
    resumo.setSql(QStringLiteral("SELECT COUNT(*) N FROM ZEFRA_PCP.SEGUNDA_VIA"));
    TEtiqueta e = etiquetaCaixa(kLayout, kCaixa, 3);
    tela->ligar(e, false);
    tela->consultas[TConsultaTela::Resumo] = &resumo;
    int reaberturas = 0;
    tela->aoReabrirConsulta = [&](db::Query&) {
        if (++reaberturas == 1)
            tela.reset(); // the operator closes the screen after the first label
    };
    ASSERT_TRUE(TGeraEtiquetaTesteira::CriarEtq(e)->Aguardar(60000));
    EXPECT_EQ(reaberturas, 1);
    EXPECT_EQ(printerJobs(3).size(), 3);
}

TEST_F(LabelWorker, ConexaoPropriaDoTrabalhoLevaEmpresaEUsuarioDaTela)
{
    conexao->session().setCompany(7);
    conexao->session().setUser(QStringLiteral("OPERADOR"));
    layoutTexto(kLayout, QStringLiteral("SELECT :EMPRESA_CONECTADA EMPRESA, USER USUARIO FROM DUAL"));
    registro(kLayout, 1, 1, 0);
    campo(1, 1, QStringLiteral("V"), QStringLiteral("EMPRESA"), 0, QStringLiteral("FM990"));
    campo(1, 2, QStringLiteral("F"), QStringLiteral("/"));
    campo(1, 3, QStringLiteral("V"), QStringLiteral("USUARIO"));
    ASSERT_TRUE(TGeraEtiquetaTesteira::CriarEtq(etiquetaCaixa(kLayout, kCaixa))->Aguardar(60000));
    EXPECT_EQ(printerJobs(1), QStringList{QStringLiteral("7/OPERADOR\r\n")});
}

TEST_F(LabelWorker, LayoutInexistenteAvisaEEncerraAExecucao)
{
    TelaGravada tela;
    TEtiqueta e = etiquetaCaixa(99, kCaixa, 2);
    tela.ligar(e, false);
    ASSERT_TRUE(TGeraEtiquetaTesteira::CriarEtq(e)->Aguardar(60000));
    ASSERT_EQ(mensagens.lista().size(), 1u);
    EXPECT_EQ(mensagens.lista()[0].texto, QStringLiteral("Verifique a existência do Layout Informado(99)!"));
    EXPECT_EQ(mensagens.lista()[0].fonte, 20);
    EXPECT_TRUE(printerJobs(0).isEmpty());
    EXPECT_EQ(tela.barra->value(), 0); // the run ended inside the first label
}

TEST_F(LabelWorker, TransacoesDaTelaDuranteCinquentaEtiquetasNaoSeMisturamComOTrabalho)
{
    // Each label prints how many rows of rolled-back transactions the worker can see.
    layoutTexto(kLayout,
                QStringLiteral("SELECT (SELECT COUNT(*) FROM ZEFRA_PCP.PALLET P WHERE P.NOME_TERMINAL = 'DESFEITO')"
                               " DESFEITOS FROM DUAL"));
    registro(kLayout, 1, 1, 0);
    campo(1, 1, QStringLiteral("V"), QStringLiteral("DESFEITOS"), 0, QStringLiteral("FM990"));
    caixa(50, kCaixa);
    caixa(51, QStringLiteral("NA TELA"));
    TEtiqueta e = etiquetaCaixa(kLayout, kCaixa, 50);
    e.seta2ViaImpressa = true; // every label writes too
    e.idLoteEntrada = 50.0;
    PTrabalhoEtiqueta t = TGeraEtiquetaTesteira::CriarEtq(e);

    // The screen meanwhile: pallet-style transactions, every third one rolled back.
    int confirmadas = 0;
    int desfeitas = 0;
    for (int i = 1; !t->processoTerminado() || i <= 20; ++i) {
        const bool desfazer = i % 3 == 0;
        base->startTransaction();
        db::Query q;
        q.setSql(QStringLiteral("INSERT INTO ZEFRA_PCP.PALLET (ID_PALLET, NOME_TERMINAL) VALUES (:ID, :NOME)"));
        q.paramByName(QStringLiteral("ID")).setAsFloat(i);
        q.paramByName(QStringLiteral("NOME"))
            .setAsString(desfazer ? QStringLiteral("DESFEITO") : QStringLiteral("FEITO"));
        ASSERT_NO_THROW(q.execSql());
        q.setSql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_PALLET = :ID WHERE ID_LOTE_ENTRADA = 51"));
        ASSERT_NO_THROW(q.execSql());
        if (desfazer) {
            base->rollback();
            ++desfeitas;
        } else {
            ASSERT_NO_THROW(base->commit());
            ++confirmadas;
        }
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(t->Aguardar(60000));

    const QStringList impressas = printerJobs(50);
    EXPECT_EQ(impressas.size(), 50);
    EXPECT_EQ(impressas.count(QStringLiteral("0\r\n")), impressas.size());
    EXPECT_TRUE(mensagens.lista().empty());
    EXPECT_GT(desfeitas, 0);
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.SEGUNDA_VIA WHERE ID_LOTE_ENTRADA = 50")), 50);
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.PALLET WHERE NOME_TERMINAL = 'FEITO'")), confirmadas);
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.PALLET WHERE NOME_TERMINAL = 'DESFEITO'")), 0);
}

TEST_F(LabelWorker, ConsultasDaTelaReabertasDepoisDeCadaEtiqueta)
{
    sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO) VALUES (1, 100)"));
    sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO) VALUES (2, 200)"));
    db::Query saldo;
    saldo.setSql(QStringLiteral("SELECT CODIGO_PRODUTO FROM ZEFRA_VEN.PRODUTO ORDER BY CODIGO_PRODUTO"));
    saldo.open();
    saldo.next(); // the operator stands on product 200
    db::Query pallet;
    pallet.setSql(QStringLiteral("SELECT * FROM ZEFRA_PCP.TABELA_QUE_NAO_EXISTE"));
    db::Query resumo;
    resumo.setSql(QStringLiteral("SELECT * FROM ZEFRA_PCP.OUTRA_QUE_NAO_EXISTE"));
    TelaGravada tela;
    TEtiqueta e; // a job that prints nothing
    tela.ligar(e, false);
    tela.consultas[TConsultaTela::SaldoProducao] = &saldo;
    tela.consultas[TConsultaTela::BuscaPallet] = &pallet;
    tela.consultas[TConsultaTela::Resumo] = &resumo;
    std::vector<QString> reabertas;
    tela.aoReabrirConsulta = [&](db::Query& q) { reabertas.push_back(q.sqlText()); };
    // A new product before 200 moves its row: the balance finds 200 again by its code.
    QObject::connect(tela.barra, &QProgressBar::valueChanged, &tela, [&](int v) {
        if (v == 1)
            sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO) VALUES (3, 150)"));
    });
    ASSERT_TRUE(TGeraEtiquetaTesteira::CriarEtq(e)->Aguardar(60000));

    EXPECT_EQ(saldo.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString(), QStringLiteral("200"));
    EXPECT_EQ(saldo.recNo(), 2);
    // the pallet query's failure is told, the summary's is not
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Problemas com a impressão da Etiqueta Pallet!")});
    EXPECT_EQ(reabertas, std::vector<QString>{saldo.sqlText()});
}

// Another process's connection holds the database's write lock longer than a statement's usual
// wait: the labels wait for it and go out once it is free, none lost.
TEST_F(LabelWorker, BancoOcupadoPorOutraConexaoEsperaEImprimeDepois)
{
    layoutNumeroECopias(kLayout, 1);
    caixa(50, kCaixa);
    TEtiqueta e = etiquetaCaixa(kLayout, kCaixa, 3);
    e.seta2ViaImpressa = true; // every label writes before it prints
    e.idLoteEntrada = 50.0;
    conexao->beginTransaction(); // takes the write lock at once
    bool liberado = false;
    size_t impressasAntes = 99;
    QTimer::singleShot(8000, [&] {
        impressasAntes = impressora->waitForJobs(1, 0).size();
        conexao->commit();
        liberado = true;
    });
    PTrabalhoEtiqueta t = TGeraEtiquetaTesteira::CriarEtq(e);
    ASSERT_TRUE(t->Aguardar(120000));
    ASSERT_TRUE(liberado);
    EXPECT_EQ(impressasAntes, 0u);
    EXPECT_EQ(printerJobs(3).size(), 3);
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.SEGUNDA_VIA WHERE ID_LOTE_ENTRADA = 50")), 3);
    EXPECT_TRUE(mensagens.lista().empty());
}

// Past the station's wait the label fails loudly: the database's text once, nothing written or
// printed for it, and the run ends.
TEST_F(LabelWorker, BancoOcupadoAlemDaEsperaAvisaComOTextoDoBancoEEncerra)
{
    StationSettings::setValue(QStringLiteral("database/wait_seconds"), 2);
    layoutCaixa(kLayout, 1);
    caixa(50, kCaixa);
    TEtiqueta e = etiquetaCaixa(kLayout, kCaixa, 3);
    e.seta2ViaImpressa = true;
    e.idLoteEntrada = 50.0;
    conexao->beginTransaction();
    PTrabalhoEtiqueta t = TGeraEtiquetaTesteira::CriarEtq(e);
    ASSERT_TRUE(t->Aguardar(60000));
    conexao->rollback();

    const std::vector<MensagensGravadas::Mensagem> m = mensagens.lista();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].texto.startsWith(QStringLiteral("Problemas ao gerar Etiqueta Testeira! \rORA-00054: ")))
        << m[0].texto.toStdString();
    EXPECT_EQ(m[0].fonte, 12);
    EXPECT_TRUE(m[0].somErro);
    EXPECT_TRUE(printerJobs(0).isEmpty());
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.SEGUNDA_VIA")), 0);
}

// A template label is at the printer before its layout's use is recorded: when that record
// waits past the station's bound, the label still counts as printed (a warning in the log), and
// the run goes on; an operator who read "failed" would print it twice.
TEST_F(LabelWorker, EtiquetaNaImpressoraNuncaFalhaPeloRegistroDeUsoDoLayout)
{
    StationSettings::setValue(QStringLiteral("database/wait_seconds"), 1);
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO, NOVO_LAYOUT, SQL, LAYOUT_ETIQUETA)"
        " VALUES (901, 'ZPL', 1, 1, 'SELECT :ID_PALLET PALLET FROM DUAL', '^XA<<PALLET>>^XZ')"));
    TEtiqueta e;
    e.imprimeTesteira = true;
    e.qtdEtiquetas = 2;
    e.numeroCaixa = QStringLiteral("ISENTO");
    e.idLayoutImpressao = 901;
    e.idPallet = 77.0;
    e.portaImpressora = QStringLiteral("LPT2");
    TravaEscrita outra(dir.filePath(QStringLiteral("plant.db")));
    PTrabalhoEtiqueta t = TGeraEtiquetaTesteira::CriarEtq(e);
    ASSERT_TRUE(t->Aguardar(60000));
    outra.libera();
    EXPECT_EQ(printerJobs(2), (QStringList{QStringLiteral("^XA77^XZ\r\n"), QStringLiteral("^XA77^XZ\r\n")}));
    EXPECT_FALSE(t->resultado().falhou()) << t->resultado().texto.toStdString();
    EXPECT_EQ(t->resultado().etiquetas, 2);
    EXPECT_TRUE(mensagens.lista().empty()) << mensagens.textos().join(QLatin1Char('|')).toStdString();
}

// The second-copy roads start the job and then let the password dialog's own database go; the
// screens open and close more dialogs with databases of their own while the job runs (so many
// at once here that the session's list of databases grows past its room). The job's statements
// go on finding their database: every label records its copy and prints.
TEST_F(LabelWorker, SegundaViaSegueEnquantoAsTelasCriamEDestroemBancos)
{
    TelaGravada tela;
    TEtiqueta e = segundaVia(5);
    tela.ligar(e, false);
    auto senha = std::make_unique<db::Database>(db::moduleSession(), QStringLiteral("Database_Senha"));

    PTrabalhoEtiqueta t = TGeraEtiquetaTesteira::CriarEtq(e);
    senha.reset();
    for (int i = 0; !t->processoTerminado() || i < 3; ++i) {
        std::vector<std::unique_ptr<db::Database>> dialogos;
        for (int j = 0; j < 64; ++j)
            dialogos.push_back(std::make_unique<db::Database>(db::moduleSession(), QStringLiteral("Database_Senha")));
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(t->Aguardar(60000));

    EXPECT_FALSE(t->resultado().falhou()) << t->resultado().texto.toStdString();
    EXPECT_EQ(printerJobs(5).size(), 5);
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.SEGUNDA_VIA WHERE ID_LOTE_ENTRADA = 50")), 5);
    EXPECT_TRUE(mensagens.lista().empty()) << mensagens.textos().join(QLatin1Char('|')).toStdString();
}

// The production screen sets the point as the decimal separator while it lives and gives the
// module back the comma when it closes, which may come while a job of the screen still prints.
// The numbers of the job's labels keep the separators it started with, whether the screen
// closes at once or between two labels; a job started afterwards has the comma. (A template
// layout prints the number as the client formats it; a text layout's statement formats its own.)
TEST_F(LabelWorker, SeparadoresDoTrabalhoSaoOsDoSeuInicioMesmoComATelaFechadaNoMeio)
{
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO, NOVO_LAYOUT, SQL, LAYOUT_ETIQUETA)"
        " VALUES (901, 'ZPL', 1, 1, 'SELECT 1234.5 PESO FROM DUAL', '^XA<<PESO>>^XZ')"));
    db::FormatSettings& formatos = db::moduleSession().formats;
    const auto devolve = qScopeGuard([&formatos, daBiblioteca = formatos] { formatos = daBiblioteca; });
    auto telaFechada = [&] {
        formatos.decimalSeparator = QLatin1Char(',');
        formatos.thousandSeparator = QLatin1Char('.');
    };
    size_t recebidos = 0;
    for (bool entreEtiquetas : {false, true}) {
        SCOPED_TRACE(entreEtiquetas ? "closed between two labels" : "closed as the job starts");
        formatos.decimalSeparator = QLatin1Char('.');
        formatos.thousandSeparator = QLatin1Char(',');
        TelaGravada tela;
        db::Query resumo;
        resumo.setSql(QStringLiteral("SELECT 1 N FROM DUAL"));
        TEtiqueta e = etiquetaCaixa(kLayout, QStringLiteral("ISENTO"), 2);
        tela.ligar(e, false);
        tela.consultas[TConsultaTela::Resumo] = &resumo;
        int reaberturas = 0;
        // After the first label, inside the job's own call on the user-interface thread.
        if (entreEtiquetas)
            tela.aoReabrirConsulta = [&](db::Query&) {
                if (++reaberturas == 1)
                    telaFechada();
            };
        PTrabalhoEtiqueta t = TGeraEtiquetaTesteira::CriarEtq(e);
        if (!entreEtiquetas)
            telaFechada();
        ASSERT_TRUE(t->Aguardar(60000));
        EXPECT_EQ(reaberturas, entreEtiquetas ? 2 : 0);
        recebidos += 2;
        const QStringList impressos = printerJobs(recebidos);
        ASSERT_EQ(size_t(impressos.size()), recebidos);
        EXPECT_EQ(impressos.mid(int(recebidos) - 2), QStringList(2, QStringLiteral("^XA1234.5^XZ\r\n")));
    }
    ASSERT_TRUE(TGeraEtiquetaTesteira::CriarEtq(etiquetaCaixa(kLayout, QStringLiteral("ISENTO")))->Aguardar(60000));
    EXPECT_EQ(printerJobs(recebidos + 1).value(int(recebidos)), QStringLiteral("^XA1234,5^XZ\r\n"));
    EXPECT_TRUE(mensagens.lista().empty()) << mensagens.textos().join(QLatin1Char('|')).toStdString();
}

// A run on the screen's own thread (as the benchmarks run it): the screen's query that the run
// reopens formats with the module's settings, not with the run's copy, and stays readable after
// the run is gone.
TEST_F(LabelWorker, ConsultaDaTelaReabertaNumaExecucaoNaMesmaThreadUsaOsFormatosDoModulo)
{
    layoutNumeroECopias(kLayout, 1);
    caixa(50, kCaixa);
    db::FormatSettings& formatos = db::moduleSession().formats;
    const auto devolve = qScopeGuard([&formatos, daBiblioteca = formatos] { formatos = daBiblioteca; });
    formatos.decimalSeparator = QLatin1Char('.');
    TelaGravada tela;
    db::Query resumo;
    resumo.setSql(QStringLiteral("SELECT 1234.5 PESO FROM DUAL"));
    TEtiqueta e = etiquetaCaixa(kLayout, kCaixa);
    tela.ligar(e, false);
    tela.consultas[TConsultaTela::Resumo] = &resumo;
    {
        TGeraEtiquetaTesteira w(e);
        w.Execute();
        EXPECT_FALSE(w.trabalho()->resultado().falhou()) << w.trabalho()->resultado().texto.toStdString();
    }
    formatos.decimalSeparator = QLatin1Char(',');
    ASSERT_TRUE(resumo.active());
    EXPECT_EQ(resumo.fieldByName(QStringLiteral("PESO")).asString(), QStringLiteral("1234,5"));
}

} // namespace
