// The addressing road without a window: pallet reads and their checks, the chamber and address
// rules, mixing and market, the list stored per read in one transaction, and what a refusal or
// a failing package leaves behind. The screen is a recording fake; the database is real.

#include "ArmazemTeste.h"

#include "frame/EventGuard.h"
#include "pallet/EnderecamentoPallet.h"
#include "platform/plantdb/StoredObjects.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

struct Mensagem {
    QString texto;
    TLocalMensagem local;
    int fonte;
};

class TelaFalsa : public TTelaEnderecamentoPallet {
public:
    void MostraMensagem(const QString& texto, TLocalMensagem local, int fonte) override
    {
        mensagens.push_back({texto, local, fonte});
        // Nothing the operator reads is read inside a write transaction.
        emTransacao = emTransacao || db::moduleSession().database(QStringLiteral("Data_Base")).inTransaction();
    }
    void MensagemDlg(const QString& texto, MsgIcon icone) override { dlgs.push_back({texto, icone}); }
    void SilenciaLeitor() override { mudo = true; }
    void LiberaLeitor() override { mudo = false; }
    double CodigoCamara() const override { return camara; }
    void setCodigoCamara(double c) override { camara = c; }
    void setDescricaoCamara(const QString& t) override { lblCamara = t; }
    bool PainelCamaraVisivel() const override { return painelCamara; }
    double CodigoEndereco() const override { return endereco.toDouble(); }
    QString TextoEndereco() const override { return endereco.isEmpty() ? QStringLiteral("0") : endereco; }
    void setCodigoEndereco(const QString& c) override { endereco = c; }
    void setDescricaoEndereco(const QString& t) override { lblEndereco = t; }
    void FocaCamara() override { foco = QStringLiteral("camara"); }
    void FocaEndereco() override { foco = QStringLiteral("endereco"); }
    void FocaCodigo() override { foco = QStringLiteral("codigo"); }
    void setCodigoLido(const QString& c) override { codigo = c; }
    void CarregaGrid(const db::Query& grid) override
    {
        QStringList ids;
        for (const auto& linha : grid.rows())
            ids << QString::number(linha[0].toInt());
        gridIds = ids;
    }
    QVariant Pesquisa(const QString& sql, int, int, int) override
    {
        pesquisas << sql;
        if (respostas.empty())
            return QVariant();
        const QVariant r = respostas.front();
        respostas.pop_front();
        return r;
    }

    QStringList textos() const
    {
        QStringList t;
        for (const auto& m : mensagens)
            t << m.texto;
        return t;
    }

    std::vector<Mensagem> mensagens;
    std::vector<std::pair<QString, MsgIcon>> dlgs;
    std::deque<QVariant> respostas;
    QStringList pesquisas;
    QStringList gridIds;
    double camara = 0;
    QString endereco;
    QString lblCamara, lblEndereco, foco, codigo;
    bool painelCamara = true;
    bool mudo = false;
    bool emTransacao = false;
};

class Enderecamento : public ::testing::Test {
protected:
    void SetUp() override { Prepara(1); }
    void TearDown() override { plantdb::StoredObjects::instance().clearFailures(); }

    void Prepara(int informaCamara)
    {
        PreparaArmazem(b, informaCamara);
        e.Abre(1, true);
        e.MudaOperacao(QStringLiteral("E"));
    }
    // Runs one action as the screen's guard does: true when it ended normally.
    bool acao(const std::function<void()>& f) { return Guard(f); }
    void le(const QString& codigo) { e.ComDataPacketLeitorPacket(codigo); }
    // Chamber 3 and an address typed and left, as the operator does.
    void escolhe(const QString& endereco)
    {
        tela.camara = 3;
        e.EntraCamara();
        e.SaidaCamara();
        tela.endereco = endereco;
        e.SaidaEndereco();
        e.EntraEndereco();
        tela.mensagens.clear();
        tela.dlgs.clear();
    }
    bool banco() { return b.banco->inTransaction(); }

    BancoPallet b;
    TelaFalsa tela;
    TEnderecamentoPallet e{tela};
};

struct LeituraRecusada {
    const char* nome;
    QString endereco;
    QString lido;
    QString texto;
    TLocalMensagem local;
};

class LeituraPallet : public Enderecamento, public ::testing::WithParamInterface<LeituraRecusada> { };

TEST_P(LeituraPallet, RefusedWithItsNoticeAndNothingStored)
{
    const LeituraRecusada& r = GetParam();
    escolhe(r.endereco);
    const QString antes = Armazem(b);
    le(r.lido);
    ASSERT_EQ(tela.mensagens.size(), 1u);
    EXPECT_EQ(tela.mensagens[0].texto, r.texto);
    EXPECT_EQ(tela.mensagens[0].local, r.local);
    EXPECT_EQ(Armazem(b), antes);
    EXPECT_TRUE(e.clausula_in().isEmpty());
    EXPECT_FALSE(banco());
    EXPECT_FALSE(tela.mudo);
}

INSTANTIATE_TEST_SUITE_P(
    Codigos, LeituraPallet,
    ::testing::Values(
        LeituraRecusada{"NotP", QStringLiteral("301"), QStringLiteral("X10"),
                        QString::fromUtf8(
                            "Etiqueta fora do Padrão de Pallet!\rA 1° posição deve ser \"P\" e foi lido \"X\""),
                        TLocalMensagem::Label1},
        LeituraRecusada{"NotNumeric", QStringLiteral("301"), QStringLiteral("P1O"),
                        QString::fromUtf8(
                            "Etiqueta fora do Padrão de Pallet!\rO N° do Pallet lido \"1O\" deve ser numérico!"),
                        TLocalMensagem::Label1},
        LeituraRecusada{"Missing", QStringLiteral("301"), QStringLiteral("P999"),
                        QString::fromUtf8("Pallet \"999\" não encontrado!"), TLocalMensagem::Panel1},
        LeituraRecusada{"Open", QStringLiteral("301"), QStringLiteral("P16"),
                        QString::fromUtf8("Operação não permitida! O Pallet \"16\" está \"ABERTO\" !"),
                        TLocalMensagem::Panel1},
        LeituraRecusada{"Closed", QStringLiteral("301"), QStringLiteral("P17"),
                        QString::fromUtf8("Operação não permitida! O Pallet \"17\" está \"ENCERRADO\" !"),
                        TLocalMensagem::Panel1},
        LeituraRecusada{"EntryWithoutAddress", QString(), QStringLiteral("P10"),
                        QString::fromUtf8(
                            "Atenção!\rÉ necessário informar o Endereço antes de realizar a leitura do Pallet."),
                        TLocalMensagem::Label1}),
    [](const ::testing::TestParamInfo<LeituraRecusada>& i) { return std::string(i.param.nome); });

struct EnderecoRecusado {
    const char* nome;
    int informaCamara;
    QString endereco;
    QString texto; // on the strip; empty: a message box
    QString caixa; // in the message box
};

class RegraEndereco : public Enderecamento, public ::testing::WithParamInterface<EnderecoRecusado> {
protected:
    void SetUp() override { }
};

// The address typed is not taken: nothing read afterwards goes to it, nor to the one before.
TEST_P(RegraEndereco, AddressIsRefusedAndNotTaken)
{
    const EnderecoRecusado& r = GetParam();
    Prepara(r.informaCamara);
    escolhe(QStringLiteral("301"));
    ASSERT_EQ(e.V_ID_ENDERECO(), 31);
    tela.endereco = r.endereco;
    acao([&] { e.SaidaEndereco(); });
    EXPECT_EQ(e.V_ID_ENDERECO(), 0);
    EXPECT_EQ(tela.CodigoEndereco() == 0, r.texto != QString::fromUtf8("Endereço não encontrado ou não disponível!"));
    if (r.texto.isEmpty()) {
        EXPECT_TRUE(tela.mensagens.empty());
        ASSERT_EQ(tela.dlgs.size(), 1u);
        EXPECT_EQ(tela.dlgs[0].first, r.caixa);
        EXPECT_EQ(tela.dlgs[0].second, MsgIcon::Error);
    } else {
        EXPECT_EQ(tela.textos(), QStringList{r.texto});
    }
    EXPECT_TRUE(tela.lblEndereco.isEmpty());

    tela.mensagens.clear();
    const QString antes = Armazem(b);
    le(QStringLiteral("P10"));
    EXPECT_EQ(Armazem(b), antes);
    EXPECT_EQ(tela.textos(),
              QStringList{QString::fromUtf8(
                  "Atenção!\rÉ necessário informar o Endereço antes de realizar a leitura do Pallet.")});
}

const QString kNaoEncontrado = QString::fromUtf8("Endereço não encontrado ou não disponível!");

INSTANTIATE_TEST_SUITE_P(
    Regras, RegraEndereco,
    ::testing::Values(
        EnderecoRecusado{"UniqueOccupied",
                         1,
                         QStringLiteral("302"),
                         QString::fromUtf8(
                             "OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado é do tipo Único e já existe um "
                             "pallet endereçado."),
                         {}},
        EnderecoRecusado{"UniqueAllocated",
                         1,
                         QStringLiteral("309"),
                         QString::fromUtf8("OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado já alocado."),
                         {}},
        EnderecoRecusado{"CollectiveFull",
                         1,
                         QStringLiteral("308"),
                         QString::fromUtf8("OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado é do tipo Coletivo com "
                                           "Capacidade para 1 Pallets\re já existe(m) 1 Pallets endereçados."),
                         {}},
        EnderecoRecusado{"NotFound", 1, QStringLiteral("399"), kNaoEncontrado, {}},
        EnderecoRecusado{"Inactive", 1, QStringLiteral("307"), kNaoEncontrado, {}},
        EnderecoRecusado{"OtherCompanysChamber", 0, QStringLiteral("501"), kNaoEncontrado, {}},
        EnderecoRecusado{"Blocked",
                         1,
                         QStringLiteral("305"),
                         {},
                         QString::fromUtf8("Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: "
                                           "\"PISO\" !")}),
    [](const ::testing::TestParamInfo<EnderecoRecusado>& i) { return std::string(i.param.nome); });

struct Mistura {
    const char* nome;
    QString endereco;
    int pallet;
    QString texto; // empty: stored
    int fonte;
};

class RegraMistura : public Enderecamento, public ::testing::WithParamInterface<Mistura> { };

TEST_P(RegraMistura, MixingAndMarketAtTheRead)
{
    const Mistura& r = GetParam();
    escolhe(r.endereco);
    const QString antes = Armazem(b);
    le(QStringLiteral("P%1").arg(r.pallet));
    if (r.texto.isEmpty()) {
        EXPECT_TRUE(tela.mensagens.empty()) << tela.textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(EnderecoDoPallet(b, r.pallet), e.V_ID_ENDERECO());
    } else {
        ASSERT_EQ(tela.mensagens.size(), 1u);
        EXPECT_EQ(tela.mensagens[0].texto, r.texto);
        EXPECT_EQ(tela.mensagens[0].fonte, r.fonte);
        EXPECT_EQ(Armazem(b), antes);
    }
    EXPECT_FALSE(banco());
}

INSTANTIATE_TEST_SUITE_P(
    Regras, RegraMistura,
    ::testing::Values(
        Mistura{"OtherProductAtNoMixAddress", QStringLiteral("304"), 10,
                QString::fromUtf8(
                    "Já existem 1 Pallets do Produto 222 - PRODUTO 222 endereçadas neste endereço, e não é "
                    "permitido misturar Produtos! Por favor, verifique!"),
                0},
        Mistura{"SameProductAtNoMixAddress", QStringLiteral("304"), 12, {}, 0},
        Mistura{"MixedPalletAtNoMixAddress", QStringLiteral("310"), 13,
                QString::fromUtf8("Em endereços que não permitem misturar produtos, não é permitido endereçar pallets "
                                  "mistos! Por favor, verifique"),
                0},
        Mistura{"MixedPalletWhereMixingIsAllowed", QStringLiteral("303"), 13, {}, 0},
        Mistura{"MarketDiffers", QStringLiteral("306"), 15,
                QString::fromUtf8("Mercado de Destino do Pallet difere do Mercado de Destino do Endereço."), 12},
        Mistura{"SameMarket", QStringLiteral("306"), 14, {}, 0},
        Mistura{"PalletWithoutMarket", QStringLiteral("306"), 10, {}, 0},
        Mistura{"AddressWithoutMarket", QStringLiteral("301"), 15, {}, 0}),
    [](const ::testing::TestParamInfo<Mistura>& i) { return std::string(i.param.nome); });

TEST_F(Enderecamento, CollectiveEntryStoresTheWholeListAtEveryRead)
{
    escolhe(QStringLiteral("303"));
    le(QStringLiteral("P10"));
    EXPECT_EQ(EnderecoDoPallet(b, 10), 33);
    EXPECT_FALSE(banco());
    EXPECT_EQ(tela.gridIds, QStringList{QStringLiteral("10")});

    // Taken out elsewhere meanwhile: the next read sends it again.
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET ID_ENDERECO_ALMOXARIFADO = NULL WHERE ID_PALLET = 10"));
    le(QStringLiteral("P11"));
    EXPECT_EQ(EnderecoDoPallet(b, 10), 33);
    EXPECT_EQ(EnderecoDoPallet(b, 11), 33);
    EXPECT_EQ(Alocado(b, 33), 1);
    EXPECT_EQ(e.clausula_in(), QStringLiteral("10, 11"));
    EXPECT_EQ(tela.gridIds, (QStringList{QStringLiteral("10"), QStringLiteral("11")}));
    EXPECT_FALSE(banco());
    EXPECT_TRUE(tela.mensagens.empty());
    EXPECT_TRUE(tela.codigo.isEmpty());

    // A pallet read twice is listed twice and shown once.
    le(QStringLiteral("P11"));
    EXPECT_EQ(e.clausula_in(), QStringLiteral("10, 11, 11"));
    EXPECT_EQ(tela.gridIds.size(), 2);

    // A new address empties the list.
    tela.endereco = QStringLiteral("301");
    e.SaidaEndereco();
    EXPECT_TRUE(e.clausula_in().isEmpty());
    EXPECT_TRUE(tela.gridIds.isEmpty());
}

TEST_F(Enderecamento, RefusalInsideTheConfirmationRollsItBackAndEmptiesTheList)
{
    escolhe(QStringLiteral("306"));
    le(QStringLiteral("P14"));
    ASSERT_EQ(EnderecoDoPallet(b, 14), 36);
    // The address's market changed meanwhile: pallet 14, sent again, no longer fits.
    b.sql(QStringLiteral(
        "UPDATE ZEFRA_MAT.ENDERECO_ALMOXARIFADO SET ID_DESTINO_ABATE = 3 WHERE ID_ENDERECO_ALMOXARIFADO = 36"));
    le(QStringLiteral("P10"));
    ASSERT_EQ(tela.mensagens.size(), 1u);
    EXPECT_EQ(tela.mensagens[0].texto,
              QString::fromUtf8("Mercado de Destino do Pallet: 14 difere do Mercado de Destino do Endereço."));
    EXPECT_EQ(tela.mensagens[0].local, TLocalMensagem::Label1);
    EXPECT_EQ(tela.mensagens[0].fonte, 11);
    EXPECT_FALSE(tela.emTransacao);
    EXPECT_EQ(EnderecoDoPallet(b, 10), 0);
    EXPECT_EQ(EnderecoDoPallet(b, 14), 36); // committed by the read before
    EXPECT_TRUE(e.clausula_in().isEmpty());
    EXPECT_TRUE(tela.gridIds.isEmpty());
    EXPECT_FALSE(banco());
}

TEST_F(Enderecamento, FailingPackageRollsBackAndRaisesItsText)
{
    escolhe(QStringLiteral("303"));
    le(QStringLiteral("P10"));
    plantdb::StoredObjects::instance().failWith(QStringLiteral("ZEFRA_PCP.PKG_PALLET.ALOCAR_PALLET"),
                                                QStringLiteral("ORA-20999: recusado"));
    QString texto;
    try {
        le(QStringLiteral("P11"));
    } catch (...) {
        texto = ExceptionText(std::current_exception());
    }
    EXPECT_EQ(texto, QString::fromUtf8("ORA-20999: recusado\r\rOperação cancelada!"));
    EXPECT_EQ(EnderecoDoPallet(b, 11), 0);
    EXPECT_EQ(EnderecoDoPallet(b, 10), 33);
    EXPECT_TRUE(e.clausula_in().isEmpty());
    EXPECT_TRUE(tela.gridIds.isEmpty());
    EXPECT_TRUE(tela.codigo.isEmpty());
    EXPECT_FALSE(banco());
    EXPECT_FALSE(tela.mudo);
}

TEST_F(Enderecamento, ExitReleasesEveryListedPalletWhateverItsAddressAndIgnoresChamberCodes)
{
    e.MudaOperacao(QStringLiteral("S"));
    le(QStringLiteral("C3"));
    le(QStringLiteral("E31"));
    EXPECT_EQ(tela.camara, 0);
    EXPECT_TRUE(tela.endereco.isEmpty());
    le(QStringLiteral("P20"));
    le(QStringLiteral("P21"));
    le(QStringLiteral("P10")); // at no address: accepted as it is
    EXPECT_TRUE(tela.mensagens.empty()) << tela.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(EnderecoDoPallet(b, 20), 0);
    EXPECT_EQ(EnderecoDoPallet(b, 21), 0);
    EXPECT_EQ(Alocado(b, 32), 0);
    EXPECT_EQ(Alocado(b, 34), 0);
    EXPECT_EQ(tela.gridIds.size(), 3);
    EXPECT_FALSE(banco());
}

TEST_F(Enderecamento, ChamberAndAddressCodesChooseWhereAnEntryGoes)
{
    le(QStringLiteral("C3"));
    EXPECT_EQ(tela.camara, 3);
    EXPECT_EQ(tela.lblCamara, QStringLiteral("CAMARA 03"));
    // The chamber's first free address by description.
    EXPECT_EQ(tela.endereco, QStringLiteral("301"));
    EXPECT_EQ(e.V_ID_ENDERECO(), 31);
    le(QStringLiteral("E33"));
    EXPECT_EQ(tela.endereco, QStringLiteral("303"));
    EXPECT_EQ(tela.lblEndereco, QStringLiteral("END 303"));
    EXPECT_EQ(e.V_ID_ENDERECO(), 33);
    EXPECT_EQ(tela.foco, QStringLiteral("codigo"));
    le(QStringLiteral("P10"));
    EXPECT_EQ(EnderecoDoPallet(b, 10), 33);

    // With the chamber panel hidden a chamber code is ignored; a code that is no number goes
    // to the error translator.
    tela.painelCamara = false;
    tela.camara = 0;
    le(QStringLiteral("C3"));
    EXPECT_EQ(tela.camara, 0);
    tela.painelCamara = true;
    EXPECT_ANY_THROW(le(QStringLiteral("CX")));
    EXPECT_ANY_THROW(le(QStringLiteral("C99")));
}

TEST_F(Enderecamento, ChamberOfAnotherCompanyIsRefused)
{
    tela.camara = 5;
    e.SaidaCamara();
    ASSERT_EQ(tela.dlgs.size(), 1u);
    EXPECT_EQ(tela.dlgs[0].first,
              QString::fromUtf8("Atenção! Câmara não encontrada ou não pertence a Empresa conectada. "
                                "Por favor, verifique!"));
    EXPECT_EQ(tela.foco, QStringLiteral("camara"));
    EXPECT_TRUE(tela.lblCamara.isEmpty());
    EXPECT_EQ(tela.camara, 0);
}

// A chamber refused after an address was taken leaves no chamber chosen: the next pallet goes by
// the address's own chamber, whose no-mixing rule refuses another product, and is never stored
// under the refused chamber. The chamber is typed, or read as its code.
TEST_F(Enderecamento, ARefusedChamberLeavesTheAddresssOwnForTheNextRead)
{
    for (const bool lida : {false, true}) {
        SCOPED_TRACE(lida ? "chamber code read" : "chamber typed");
        escolhe(QStringLiteral("304"));
        if (lida) {
            le(QStringLiteral("C5"));
        } else {
            tela.camara = 5;
            e.SaidaCamara();
        }
        ASSERT_EQ(tela.dlgs.size(), 1u);
        EXPECT_EQ(tela.camara, 0);
        EXPECT_EQ(e.V_ID_ENDERECO(), 34);

        const QString antes = Armazem(b);
        le(QStringLiteral("P10"));
        EXPECT_EQ(tela.textos(),
                  QStringList{QString::fromUtf8(
                      "Já existem 1 Pallets do Produto 222 - PRODUTO 222 endereçadas neste endereço, e não "
                      "é permitido misturar Produtos! Por favor, verifique!")});
        EXPECT_EQ(e.V_ID_CAMARA(), 3);
        EXPECT_EQ(Armazem(b), antes);
        EXPECT_EQ(b.numero(QStringLiteral("SELECT ID_CAMARA FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 10")), 3);

        // A pallet of the address's product goes there, in the address's chamber.
        le(QStringLiteral("P12"));
        EXPECT_EQ(EnderecoDoPallet(b, 12), 34);
        EXPECT_EQ(b.numero(QStringLiteral("SELECT ID_CAMARA FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 12")), 3);
        b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET ID_ENDERECO_ALMOXARIFADO = NULL WHERE ID_PALLET = 12"));
        tela.mensagens.clear();
        tela.dlgs.clear();
    }
}

TEST_F(Enderecamento, LookupsOfferTheCompanysFreeAddressesOfTheChamber)
{
    tela.camara = 3;
    tela.respostas = {QVariant(QStringLiteral("303"))};
    acao([&] { e.PesquisaEndereco(); });
    ASSERT_EQ(tela.pesquisas.size(), 1);
    EXPECT_TRUE(tela.pesquisas[0].endsWith(QStringLiteral("   AND C.CODIGO_CAMARA       = 3")));
    EXPECT_EQ(tela.endereco, QStringLiteral("303"));
    EXPECT_EQ(e.V_ID_ENDERECO(), 33);
    EXPECT_EQ(tela.lblEndereco, QStringLiteral("END 303"));

    // What the lookup lists, run as the search dialog runs it.
    db::Query lista;
    lista.setSql(tela.pesquisas[0]);
    lista.open();
    QStringList codigos;
    for (const auto& linha : lista.rows())
        codigos << linha[0].toString();
    codigos.sort();
    EXPECT_EQ(codigos,
              (QStringList{QStringLiteral("301"), QStringLiteral("303"), QStringLiteral("304"), QStringLiteral("305"),
                           QStringLiteral("306"), QStringLiteral("310")}));

    tela.respostas = {QVariant(QStringLiteral("305"))};
    EXPECT_FALSE(acao([&] { e.PesquisaEndereco(); }));
    EXPECT_EQ(e.V_ID_ENDERECO(), 0);
    EXPECT_EQ(tela.dlgs.size(), 1u);
}

TEST_F(Enderecamento, ChamberLookupOffersTheCompanysChambersWithAddresses)
{
    tela.respostas = {QVariant(3)};
    acao([&] { e.PesquisaCamara(); });
    ASSERT_EQ(tela.pesquisas.size(), 1);
    db::Query lista;
    lista.setSql(tela.pesquisas[0]);
    lista.open();
    ASSERT_EQ(lista.recordCount(), 1);
    EXPECT_EQ(lista.fieldNames(),
              (QStringList{QString::fromUtf8("Código"), QString::fromUtf8("Descrição"),
                           QString::fromUtf8("Número Câmara")}));
    EXPECT_EQ(lista.field(0).asInteger(), 3);
    EXPECT_EQ(tela.lblCamara, QStringLiteral("CAMARA 03"));
    EXPECT_EQ(tela.endereco, QStringLiteral("301"));
}

TEST_F(Enderecamento, AddressWithoutChamberOptionSetsTheChamber)
{
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET INFORMA_CAMARA_ENDERECAMENTO = 0"));
    e.Abre(1, false);
    tela.camara = 7;
    tela.endereco = QStringLiteral("303");
    e.SaidaEndereco();
    EXPECT_EQ(tela.camara, 3);
    EXPECT_EQ(e.V_ID_ENDERECO(), 33);
    le(QStringLiteral("P13"));
    EXPECT_EQ(EnderecoDoPallet(b, 13), 33);
    EXPECT_EQ(e.V_ID_CAMARA(), 3);
}

} // namespace
