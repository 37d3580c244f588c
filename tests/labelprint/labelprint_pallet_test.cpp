// Pallets on the production line on the stand-in, through a recording screen: the open pallet
// found, created, handed back or renewed when full (closed, addressed, labelled), one per item or
// per station, F4 and F6.

#include "ImpressaoFixture.h"

#include "frame/EventGuard.h"
#include "labelprint/PalletLinha.h"

namespace {

class TelaPallet : public TTelaPalletLinha {
public:
    TelaPallet()
    {
        item.setSql(QStringLiteral(
            "SELECT I.ID_ITEM_TABELA_PCP, I.QUANTIDADE_PRODUZIDA_PALLET, "
            "DECODE(I.UNIDADE_PRODUZIDA_PALLET, 'C', 'Cx', 'Kg') UNIDADE_PRODUZIDA_PALLET, "
            "NVL(I.ENDERECAR_AUTOMATICAMENTE, 0) ENDERECAR_AUTOMATICAMENTE, I.ID_ENDERECO_ALMOXARIFADO, "
            "I.PALLET_DISTINTO FROM ZEFRA_PCP.ITEM_TABELA_PCP I WHERE I.ID_ITEM_TABELA_PCP = 11"));
    }
    db::Query& OrdemProducao() override
    {
        item.close();
        item.open();
        return item;
    }
    double AlmoxarifadoNovoPallet() override { return 10; }
    QString CodigoProduto() override { return QStringLiteral("10001"); }
    QString NomeTerminal() override { return terminal; }
    bool ModoEstorno() override { return estorno; }
    double DesmontarPalletLerEtqExp() override { return 0; }
    void MostraPainel(bool v) override { painel = v; }
    void MostraUnidades(const QString& u) override { unidade = u; }
    void MostraProgramado(const QString& p) override { programado = p; }
    void MostraProduzido(const QString& p, const QString& s) override
    {
        produzido = p;
        saldo = s;
    }
    QString TextoProgramado() override { return programado; }
    QString TextoPallet() override { return pallet; }
    void MostraPallet(const QString& id) override { pallet = id; }
    void MostraReabrir(bool v, const QString& c) override
    {
        reabrir = v;
        if (!c.isEmpty())
            caption = c;
    }
    void Mensagem(const QString& t) override { mensagens << t; }
    bool Pergunta(const QString& t) override
    {
        perguntas << t;
        return sim;
    }
    void ImprimeEtiquetaPallet(double id) override { etiquetas << int(id); }

    db::Query item;
    QString terminal = kEstacao;
    bool estorno = false;
    bool sim = true;
    bool painel = false;
    QString unidade, programado, produzido, saldo, pallet, caption;
    bool reabrir = false;
    QStringList mensagens, perguntas;
    QList<int> etiquetas;
};

class PalletLinha : public ImpressaoTest {
protected:
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO) VALUES (1, 10001)"));
        linha(1, QStringLiteral("DESOSSA"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                           "SITUACAO, IMPRIME_ETIQUETA_PALLET, QUANTIDADE_PRODUZIDA_PALLET, UNIDADE_PRODUZIDA_PALLET, "
                           "PALLET_DISTINTO) VALUES (11, 1, 1, 'A', 1, 4, 'C', 0)"));
    }

public:
    void pallet(int id, const QString& situacao, const QString& terminal = kEstacao)
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PALLET (ID_PALLET, SITUACAO, ORIGEM, ID_ITEM_TABELA_PCP, NOME_TERMINAL) "
                           "VALUES (%1, '%2', 'P', 11, :T)")
                .arg(id)
                .arg(situacao),
            {{QStringLiteral("T"), plantdb::BindType::Text, terminal}});
    }
    // `n` boxes of the item on a pallet; `extras` marks them (cancelled...).
    void caixas(int pallet, int n, const QString& extras = QString())
    {
        static int proxima = 1000;
        for (int i = 0; i < n; ++i) {
            const int id = ++proxima;
            sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_PALLET, ID_ITEM_TABELA_PCP, PESO) "
                               "VALUES (%1, %2, 11, 20)")
                    .arg(id)
                    .arg(pallet));
            if (extras == QLatin1String("estornada"))
                sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LOTE_ENTRADA_ESTORNO (ID_LOTE_ENTRADA) VALUES (%1)").arg(id));
            else if (!extras.isEmpty())
                sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET %1 WHERE ID_LOTE_ENTRADA = %2").arg(extras).arg(id));
        }
    }
    QString situacao(int id)
    {
        return valor(QStringLiteral("SELECT SITUACAO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = %1").arg(id)).toString();
    }
    int abertos(const QString& terminal = QString())
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.PALLET WHERE SITUACAO = 'I' AND ID_ITEM_TABELA_PCP = 11")
                     + (terminal.isEmpty() ? QString() : QStringLiteral(" AND NOME_TERMINAL = '%1'").arg(terminal)))
            .toInt();
    }
};

TEST_F(PalletLinha, ThePanelShowsTheItemsOpenPalletCreatingOrHandingBackAsNeeded)
{
    const struct {
        const char* nome;
        std::function<void(PalletLinha&)> planta;
        bool estorno;
        QString produzido, saldo;
        int palletNaLinha;         // 0: a new pallet
        int anterior;              // F6 offers this pallet (0: none)
    } casos[] = {
        {"no open pallet: one is created", [](PalletLinha&) {}, false, "0", "4", 0, 0},
        {"an open pallet with boxes (a cancelled and a reversed box do not count)",
         [](PalletLinha& t) {
             t.pallet(500, "I");
             t.caixas(500, 2);
             t.caixas(500, 1, QStringLiteral("CANCELADO = 1"));
             t.caixas(500, 1, QStringLiteral("estornada"));
         },
         false, "2", "2", 500, 0},
        {"an empty pallet after a closed one: F6 offers it",
         [](PalletLinha& t) {
             t.pallet(400, "C");
             t.caixas(400, 4);
             t.pallet(500, "I");
         },
         false, "0", "4", 500, 400},
        {"a given-up pallet is not offered", [](PalletLinha& t) { t.pallet(400, "E"); t.pallet(500, "I"); }, false, "0", "4",
         500, 0},
        {"reversal mode with room on the previous pallet: the line goes back to it",
         [](PalletLinha& t) {
             t.pallet(400, "C");
             t.caixas(400, 3);
             t.pallet(500, "I");
         },
         true, "0", "4", 400, 0},
        {"reversal mode, the previous pallet full: the empty one stays",
         [](PalletLinha& t) {
             t.pallet(400, "C");
             t.caixas(400, 4);
             t.pallet(500, "I");
         },
         true, "0", "4", 500, 400},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("DELETE FROM ZEFRA_PCP.LOTE_ENTRADA"));
        sql(QStringLiteral("DELETE FROM ZEFRA_PCP.LOTE_ENTRADA_ESTORNO"));
        sql(QStringLiteral("DELETE FROM ZEFRA_PCP.PALLET"));
        c.planta(*this);
        TelaPallet tela;
        tela.estorno = c.estorno;
        TPalletLinha linha(tela);
        linha.habilitarPallet(1);
        EXPECT_TRUE(tela.painel);
        EXPECT_EQ(tela.unidade, QStringLiteral("Cx"));
        EXPECT_EQ(tela.programado, QStringLiteral("4"));
        EXPECT_EQ(tela.produzido, c.produzido);
        EXPECT_EQ(tela.saldo, c.saldo);
        EXPECT_EQ(abertos(), 1) << "one open pallet per item";
        const int naLinha = c.palletNaLinha
                                ? c.palletNaLinha
                                : valor(QStringLiteral("SELECT MAX(ID_PALLET) FROM ZEFRA_PCP.PALLET")).toInt();
        EXPECT_EQ(linha.nId_Pallet, naLinha);
        EXPECT_EQ(situacao(naLinha), QStringLiteral("I"));
        EXPECT_EQ(tela.pallet, QString::number(naLinha));
        EXPECT_EQ(linha.nId_PalletAnterior, c.anterior);
        EXPECT_EQ(tela.reabrir, c.anterior != 0);
        if (c.anterior)
            EXPECT_EQ(tela.caption, QStringLiteral("<F6> Reabrir %1").arg(c.anterior));
        EXPECT_TRUE(tela.etiquetas.isEmpty());
    }

    sql(QStringLiteral("DELETE FROM ZEFRA_PCP.PALLET"));
    TelaPallet cria;
    TPalletLinha criando(cria);
    criando.habilitarPallet(1);
    const plantdb::ResultSet novo = sql(QStringLiteral(
        "SELECT ORIGEM, NOME_TERMINAL, CODIGO_ALMOXARIFADO, SEQUENCIAL_PRODUTO, TIPO FROM ZEFRA_PCP.PALLET"
        " WHERE ID_PALLET = (SELECT MAX(ID_PALLET) FROM ZEFRA_PCP.PALLET)"));
    ASSERT_EQ(novo.rows.size(), 1u);
    EXPECT_EQ(novo.rows[0][0].toString(), QStringLiteral("P"));
    EXPECT_EQ(novo.rows[0][1].toString(), kEstacao);
    EXPECT_EQ(novo.rows[0][2].toInt(), 10);
    EXPECT_EQ(novo.rows[0][3].toInt(), 1);
    EXPECT_EQ(novo.rows[0][4].toString(), QStringLiteral("N"));
    TelaPallet tela;
    TPalletLinha linha(tela);
    linha.habilitarPallet(0);
    EXPECT_FALSE(tela.painel);
}

TEST_F(PalletLinha, AFullPalletIsClosedAddressedLabelledAndExactlyOneNextIsOpened)
{
    sql(QStringLiteral("INSERT INTO ZEFRA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, ID_CAMARA, DESCRICAO, "
                       "ATIVO, TIPO_ENDERECO) VALUES (70, 7, 'A01', 1, 'L')"));
    sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET ENDERECAR_AUTOMATICAMENTE = 1, ID_ENDERECO_ALMOXARIFADO = 70"));
    pallet(500, "I");
    caixas(500, 4);
    TelaPallet tela;
    TPalletLinha linha(tela);
    linha.habilitarPallet(1);
    EXPECT_EQ(situacao(500), QStringLiteral("C"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_ENDERECO_ALMOXARIFADO || '/' || ID_CAMARA FROM ZEFRA_PCP.PALLET "
                                   "WHERE ID_PALLET = 500"))
                  .toString(),
              QStringLiteral("70/7"));
    EXPECT_EQ(tela.etiquetas, QList<int>{500});
    EXPECT_EQ(abertos(), 1);
    EXPECT_GT(linha.nId_Pallet, 500);
    EXPECT_EQ(tela.produzido, QStringLiteral("0"));
    EXPECT_EQ(tela.saldo, QStringLiteral("4"));
    EXPECT_EQ(linha.nId_PalletAnterior, 500) << "the closed pallet may be reopened";
}

TEST_F(PalletLinha, OnePalletPerStationWhenTheItemSaysSo)
{
    for (int distinto : {1, 0}) {
        SCOPED_TRACE(distinto);
        sql(QStringLiteral("DELETE FROM ZEFRA_PCP.PALLET"));
        sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET PALLET_DISTINTO = %1").arg(distinto));
        pallet(500, "I", QStringLiteral("ESTACAO08"));
        TelaPallet tela;
        TPalletLinha linha(tela);
        linha.habilitarPallet(1);
        if (distinto) {
            EXPECT_NE(linha.nId_Pallet, 500);
            EXPECT_EQ(abertos(kEstacao), 1);
            EXPECT_EQ(abertos(QStringLiteral("ESTACAO08")), 1);
        } else {
            EXPECT_EQ(linha.nId_Pallet, 500) << "all stations share it";
            EXPECT_EQ(abertos(), 1);
        }
    }
}

TEST_F(PalletLinha, F4ClosesOnlyAStartedPalletAndF6GivesBackAnEmptyOne)
{
    pallet(500, "I");
    TelaPallet tela;
    TPalletLinha linha(tela);
    linha.habilitarPallet(1);
    EXPECT_FALSE(Guard([&] { linha.b_palletClick(); }));
    EXPECT_EQ(tela.mensagens,
              QStringList{QStringLiteral("Atenção! Não é possível encerrar um pallet que ainda não começou a ser produzido!")});
    EXPECT_EQ(situacao(500), QStringLiteral("I"));

    caixas(500, 2);
    linha.habilitarPallet(1);
    tela.sim = false;
    linha.b_palletClick();
    EXPECT_EQ(tela.perguntas.value(0), QStringLiteral("Deseja encerrar o Pallet: 500 e emitir a etiqueta do mesmo?"));
    EXPECT_EQ(situacao(500), QStringLiteral("I")) << "No closes nothing";
    tela.sim = true;
    linha.b_palletClick();
    EXPECT_EQ(situacao(500), QStringLiteral("C"));
    EXPECT_EQ(tela.etiquetas, QList<int>{500});
    const int novo = int(linha.nId_Pallet);
    EXPECT_GT(novo, 500);
    EXPECT_EQ(linha.nId_PalletAnterior, 500);

    // F6: the new empty pallet is given up and the closed one is open again.
    linha.b_reabrirpalletClick();
    EXPECT_EQ(tela.perguntas.last(), QStringLiteral("Deseja reabrir o Pallet: 500 ?"));
    EXPECT_EQ(situacao(novo), QStringLiteral("E"));
    EXPECT_EQ(situacao(500), QStringLiteral("I"));
    EXPECT_EQ(linha.nId_Pallet, 500);
    EXPECT_EQ(tela.pallet, QStringLiteral("500"));
    EXPECT_EQ(tela.produzido, QStringLiteral("2"));
    EXPECT_FALSE(tela.reabrir);
    EXPECT_EQ(abertos(), 1);
}

} // namespace
