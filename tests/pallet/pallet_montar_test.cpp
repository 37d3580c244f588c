// The assembly decisions without a window: OK's checks in their order (each refusal names its
// field and writes nothing), the pallet row written from what the dialog holds, and the
// permission roads of mixed pallets and of the automatic dismantling. The dialog is a recording
// fake; the database is real.

#include "BancoPallet.h"

#include "frame/U_ZEFRA.h"
#include "pallet/MontarPallet.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>

namespace {

// Stands in for the dialog by keeping each field's text, tick and description in maps that the
// tests fill and read directly. Looking up a key that was not set creates it empty, so an
// untouched field reads as empty text, as value 0 and as unticked.
class DialogoFalso : public TTelaMontarPallet {
public:
    QString Texto(TCampoMontagem campo) override { return textos[campo].trimmed(); }
    // Reads the same stored text as Texto. Text that is empty or not a number gives 0, so the code
    // under test sees 0 for a field left blank.
    double Valor(TCampoMontagem campo) override { return textos[campo].toDouble(); }
    // Writes plain digits without decimals, because the default number format would turn an id
    // such as 1234567 into 1.23457e+06. A fraction set this way is rounded; tests that need one,
    // such as the tare 21.5, write the text directly.
    void SetValor(TCampoMontagem campo, double valor) override { textos[campo] = QString::number(valor, 'f', 0); }
    void SetDescricao(TCampoMontagem campo, const QString& d) override { descricoes[campo] = d; }
    void Foca(TCampoMontagem campo) override { foco = campo; }
    bool Marcado(TMarcaMontagem marca) override { return marcas[marca]; }
    void Marca(TMarcaMontagem marca, bool marcado) override { marcas[marca] = marcado; }
    // Text, title and icon go to three parallel lists, one entry each per message. Clearing one
    // list leaves the other two as they were.
    void Mensagem(const QString& texto, const QString& titulo, MsgIcon icone) override
    {
        mensagens << texto;
        titulos << titulo;
        icones.push_back(icone);
    }
    // Counts the request before answering, so a cancelled password counts too. On a cancel the
    // caller's user name is left untouched.
    bool ProvaUsuario(QString& usuario) override
    {
        ++senhasPedidas;
        if (!usuarioProvado)
            return false;
        usuario = *usuarioProvado;
        return true;
    }

    std::map<TCampoMontagem, QString> textos;
    std::map<TCampoMontagem, QString> descricoes;
    std::map<TMarcaMontagem, bool> marcas;
    // Holds just the latest field focused; empty means that no focus was asked for since the last
    // reset.
    std::optional<TCampoMontagem> foco;
    QStringList mensagens;
    QStringList titulos;
    std::vector<MsgIcon> icones;
    std::optional<QString> usuarioProvado; // none: the password dialog was cancelled
    int senhasPedidas = 0;
};

// Gives each test its own database, dialog and assembly object. The dialog is not opened here, so
// that a test can change the company's parameters before calling abre().
class Montagem : public ::testing::Test {
protected:
    void SetUp() override
    {
        b.sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETROS (CODIGO_EMPRESA, UTILIZA_PERMISSAO_PALLET_MISTO, "
                             "DESMONTAR_PALLET_COMP_PADRAO, DESMONTAR_PALLET_LER_ETQ_EXP) VALUES (1, 0, 'S', 1)"));
        // Sequence number 1 and code 10001 differ on purpose in the checks: the dialog is given
        // the code, while the pallet row must carry the sequence number.
        b.produto(1, 10001, 1, 6);
        b.sql(QStringLiteral("INSERT INTO ZEFRA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (100, 'CEM')"));
        // A second customer, needed for the mismatch case: contract 500 belongs to customer 100,
        // so 101 exists but does not fit it.
        b.sql(
            QStringLiteral("INSERT INTO ZEFRA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (101, 'CENTO E UM')"));
        b.sql(QStringLiteral("INSERT INTO ZEFRA_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, DESCRICAO, CODIGO_CLIENTE) "
                             "VALUES (500, 'OV', 100)"));
        b.sql(QStringLiteral(
            "INSERT INTO ZEFRA_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, DESCRICAO) VALUES (7, 11, 'ONZE')"));
    }

    // Opens the dialog and drops the messages of the opening. Titles, icons, focus, the password
    // count and the typed fields survive, so a test that checks those clears them itself.
    void abre()
    {
        montagem.Abre();
        tela.mensagens.clear();
    }
    // SetUp inserts no pallet, so 0 means that nothing has been written yet.
    int pallets() { return int(b.numero(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.PALLET"))); }

    BancoPallet b;
    DialogoFalso tela;
    // Keeps working on the dialog given here, so tela has to be declared before it: members are
    // built in this order and destroyed in reverse.
    TMontarPallet montagem{tela};
};

TEST_F(Montagem, OpeningTicksTheCompanysDefaultsAndReservesThePalletId)
{
    abre();
    EXPECT_TRUE(tela.marcas[TMarcaMontagem::DesmontaAutomatico]);
    EXPECT_TRUE(tela.marcas[TMarcaMontagem::Produto]);
    EXPECT_FALSE(tela.marcas[TMarcaMontagem::Cliente]);
    EXPECT_FALSE(tela.marcas[TMarcaMontagem::Contrato]);
    // Copied out because the second opening overwrites the same field.
    const double reservado = tela.Valor(TCampoMontagem::IdPallet);
    EXPECT_GT(reservado, 0);
    // A second opening takes the next id: a cancelled dialog's id is lost.
    abre();
    EXPECT_GT(tela.Valor(TCampoMontagem::IdPallet), reservado);
}

TEST_F(Montagem, OkRefusesInTheOrderOfTheFieldsUntilEverythingIsRight)
{
    abre();
    // Everything wrong at once; each fix uncovers the next refusal.
    tela.marcas[TMarcaMontagem::LayoutPallet] = true;
    tela.marcas[TMarcaMontagem::LayoutCaixa] = true;
    tela.marcas[TMarcaMontagem::Cliente] = true;
    tela.marcas[TMarcaMontagem::Contrato] = true;
    tela.textos[TCampoMontagem::Produto] = QStringLiteral("0");
    // Each step gives the refusal expected now, the field that must get the focus, and the field
    // and value that cure it. Product runs 0 (not given), 99999 (unknown), 10001 (accepted). Only
    // in the last step do the two fields differ: the focus goes to the contract, but the customer
    // is corrected from 101 to 100.
    const struct {
        QString mensagem;
        TCampoMontagem campo;
        TCampoMontagem corrige;
        QString valor;
    } passos[] = {
        {QStringLiteral("É necessário informar o layout da Etiqueta Pallet corretamente!"),
         TCampoMontagem::LayoutPallet, TCampoMontagem::LayoutPallet, QStringLiteral("901")},
        {QStringLiteral("É necessário informar o layout da Etiqueta Caixa corretamente!"), TCampoMontagem::LayoutCaixa,
         TCampoMontagem::LayoutCaixa, QStringLiteral("902")},
        {QStringLiteral("É necessário informar o Produto!"), TCampoMontagem::Produto, TCampoMontagem::Produto,
         QStringLiteral("99999")},
        {TMontarPallet::TextoProdutoInexistente(), TCampoMontagem::Produto, TCampoMontagem::Produto,
         QStringLiteral("10001")},
        {QStringLiteral("É necessário informar o Cliente!"), TCampoMontagem::Cliente, TCampoMontagem::Cliente,
         QStringLiteral("777")},
        {TMontarPallet::TextoClienteInexistente(), TCampoMontagem::Cliente, TCampoMontagem::Cliente,
         QStringLiteral("101")},
        {QStringLiteral("É necessário informar o Contrato!"), TCampoMontagem::Contrato, TCampoMontagem::Contrato,
         QStringLiteral("909")},
        {TMontarPallet::TextoContratoInexistente(), TCampoMontagem::Contrato, TCampoMontagem::Contrato,
         QStringLiteral("500")},
        {QStringLiteral("O Cliente do contrato (100) é diferente do cliente informado na Tela(101).\rInforme apenas 1 "
                        "cliente!"),
         TCampoMontagem::Contrato, TCampoMontagem::Cliente, QStringLiteral("100")},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.mensagem.toStdString());
        tela.mensagens.clear();
        // Without the reset, a refusal that sets no focus could pass on the field left by the step
        // before.
        tela.foco.reset();
        EXPECT_FALSE(montagem.Confirma());
        // Exactly one message: the checks stop at the first failure although later fields are
        // still wrong.
        EXPECT_EQ(tela.mensagens, QStringList{p.mensagem});
        EXPECT_EQ(tela.foco, p.campo);
        EXPECT_EQ(pallets(), 0);
        // The cure is applied after the checks, so it takes effect in the next round; the last one
        // leaves the dialog ready to be accepted.
        tela.textos[p.corrige] = p.valor;
    }
    tela.mensagens.clear();
    // A chamber code, not an id. SaiCamara is not called in this test, so Confirma itself must
    // turn 11 into the id 7 expected in the row.
    tela.textos[TCampoMontagem::Camara] = QStringLiteral("11");
    tela.textos[TCampoMontagem::TaraPallet] = QStringLiteral("21.5");
    // Opening ticked this mark, so the 0 expected in the row shows that the dialog's state is
    // written and not the company's default.
    tela.marcas[TMarcaMontagem::DesmontaAutomatico] = false;
    ASSERT_TRUE(montagem.Confirma()) << tela.mensagens.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(tela.mensagens.isEmpty());
    EXPECT_EQ(montagem.id_pallet, tela.Valor(TCampoMontagem::IdPallet));
    const plantdb::ResultSet r = b.conexao->execute(
        QStringLiteral("SELECT TIPO, SEQUENCIAL_PRODUTO, CODIGO_CLIENTE, ID_ORDEM_VENDA, ID_CAMARA, TARA_PALLET, "
                       "DESMONTAR_AUTOMATICO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = %1")
            .arg(montagem.id_pallet));
    // Stops the test here if the row is missing, since the loop below reads the first row.
    ASSERT_EQ(r.rows.size(), 1u);
    QStringList linha;
    for (const QVariant& v : r.rows[0])
        linha << v.toString();
    // In the order of the SELECT: product code 10001 has become sequence number 1 and chamber code
    // 11 has become id 7, while customer and contract are stored as typed.
    EXPECT_EQ(linha, (QStringList{"N", "1", "100", "500", "7", "21.5", "0"}));

    // The layouts are not among the columns checked above; they are handed over by the assembly
    // object, as numbers and as the typed text.
    const TLayoutsMontagem layouts = montagem.Layouts();
    EXPECT_TRUE(layouts.usaLayoutPallet && layouts.usaLayoutCaixa);
    EXPECT_EQ(layouts.layoutPallet, 901);
    EXPECT_EQ(layouts.textoLayoutCaixa, QStringLiteral("902"));
}

TEST_F(Montagem, AMixedPalletNeedsNoProductAndWritesNone)
{
    abre();
    tela.marcas[TMarcaMontagem::Produto] = false;
    // The same 0 that OK refuses while the product mark is ticked.
    tela.textos[TCampoMontagem::Produto] = QStringLiteral("0");
    ASSERT_TRUE(montagem.Confirma());
    // NVL shows a null column as -1, so the expected text means type M with neither product nor
    // chamber stored.
    EXPECT_EQ(b.valor(QStringLiteral("SELECT TIPO || '/' || NVL(SEQUENCIAL_PRODUTO, -1) || '/' || NVL(ID_CAMARA, -1) "
                                     "FROM ZEFRA_PCP.PALLET"))
                  .toString(),
              QStringLiteral("M/-1/-1"));
}

TEST_F(Montagem, MixedPalletsNeedAProvenUserWithTheRightOncePerDialog)
{
    b.sql(QStringLiteral("INSERT INTO ZEFRA_RH.FUNCIONARIO (ID_FUNCIONARIO, USERNAME, PERMITE_MONTAR_PALLET_MISTO) "
                         "VALUES (1, 'CHEFE', 1)"));
    b.sql(QStringLiteral("INSERT INTO ZEFRA_RH.FUNCIONARIO (ID_FUNCIONARIO, USERNAME, PERMITE_MONTAR_PALLET_MISTO) "
                         "VALUES (2, 'AJUDANTE', 0)"));
    const QString semPermissao = QStringLiteral("Usuário sem permissão para montar Pallet Misto!");
    // A missing user stands for a cancelled password. The case with the right must stay last,
    // because the checks after the loop go on with its dialog, its proof and its password count of
    // 1.
    const struct {
        const char* caso;
        int usaPermissao;
        std::optional<QString> usuario;
        bool permite;
        int senhas;
        QString mensagem;
    } casos[] = {
        {"company without the rule", 0, std::nullopt, true, 0, QString()},
        {"password cancelled", 1, std::nullopt, false, 1, QString()},
        {"user without the right", 1, QStringLiteral("AJUDANTE"), false, 1, semPermissao},
        {"user the plant does not know", 1, QStringLiteral("VISITANTE"), false, 1, semPermissao},
        {"user with the right", 1, QStringLiteral("CHEFE"), true, 1, QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        b.sql(
            QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET UTILIZA_PERMISSAO_PALLET_MISTO = %1").arg(c.usaPermissao));
        // Opened after the update so that the case's rule applies, and opened anew each time so
        // that no proof is carried over from an earlier case.
        abre();
        tela.senhasPedidas = 0;
        tela.usuarioProvado = c.usuario;
        EXPECT_EQ(montagem.PermiteMisto(), c.permite);
        EXPECT_EQ(tela.senhasPedidas, c.senhas);
        // A cancelled password refuses without a message; only a user who was proven but lacks the
        // right is told.
        EXPECT_EQ(tela.mensagens, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        EXPECT_EQ(tela.icones,
                  c.mensagem.isEmpty() ? std::vector<MsgIcon>() : std::vector<MsgIcon>{MsgIcon::Information});
        tela.icones.clear();
    }
    // Proven once, "Misto" asks no more in this dialog, even without a user at hand.
    tela.usuarioProvado.reset();
    EXPECT_TRUE(montagem.PermiteMisto());
    // Still the one request of the last case: a further one would have raised the count and, with
    // no user set, been refused.
    EXPECT_EQ(tela.senhasPedidas, 1);
    // A new dialog asks again.
    abre();
    EXPECT_FALSE(montagem.PermiteMisto());
}

TEST_F(Montagem, TheAutomaticDismantlingChangesOnlyAsTheCompanyAllows)
{
    const QString proibido = QStringLiteral("Operação não permitida! Nos parâmetros de produção não está permitido "
                                            "alterar o comportamento de Desmontagem Automática de Pallet.");
    const QString semPermissao = QStringLiteral("Operação não permitida! Funcionário sem permissão para alterar o "
                                                "Comportamento de Desmontagem automática de Pallet");
    // "N" refuses even a listed user, "P" lets only listed users through, and "S" needs no
    // listing.
    const struct {
        const char* comportamento;
        bool usuarioListado;
        bool permite;
        QString mensagem;
    } casos[] = {
        {"N", true, false, proibido},  {"P", false, false, semPermissao}, {"P", true, true, QString()},
        {"S", false, true, QString()}, {"", false, true, QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.comportamento) + (c.usuarioListado ? " listed" : ""));
        // Otherwise the user listed for the "N" case would still be there for the unlisted "P"
        // case, which would then be allowed.
        b.sql(QStringLiteral("DELETE FROM ZEFRA_PCP.PARAMETROS_USUARIO_PALLET"));
        // The list is matched by database user and company, so the row carries the user this test
        // is connected as.
        if (c.usuarioListado)
            b.conexao->execute(QStringLiteral(
                                   "INSERT INTO ZEFRA_PCP.PARAMETROS_USUARIO_PALLET (USUARIO, CODIGO_EMPRESA) "
                                   "VALUES (:U, 1)"),
                               {{QStringLiteral("U"), plantdb::BindType::Text, GetUsuarioBanco()}});
        b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET DESMONTAR_PALLET_COMP_PADRAO = '%1'")
                  .arg(QLatin1String(c.comportamento)));
        // Before the default is set nothing is asked, whatever the rule.
        montagem.setouDesmontarAutomaticoDefault = false;
        // Holds even under "N". The opening that follows must set the flag again, or the refusals
        // expected below would not come.
        EXPECT_TRUE(montagem.PermiteAlterarDesmontaAutomatico());
        abre();
        EXPECT_EQ(montagem.PermiteAlterarDesmontaAutomatico(), c.permite);
        EXPECT_EQ(tela.mensagens, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
    }
}

TEST_F(Montagem, LeavingACodeFieldNamesWhatItIsOrRefusesIt)
{
    abre();
    tela.textos[TCampoMontagem::Camara] = QStringLiteral("11");
    EXPECT_TRUE(montagem.SaiCamara());
    EXPECT_EQ(tela.descricoes[TCampoMontagem::Camara], QStringLiteral("ONZE"));
    EXPECT_EQ(montagem.v_IdCamara.toInt(), 7);

    tela.textos[TCampoMontagem::Camara] = QStringLiteral("12");
    // A refused code is wiped as well: the value returns to 0, the old description "ONZE" goes and
    // the focus comes back to the field.
    EXPECT_FALSE(montagem.SaiCamara());
    EXPECT_EQ(tela.mensagens, QStringList{QStringLiteral("Câmara de Origem Inexistente! ")});
    EXPECT_EQ(tela.Valor(TCampoMontagem::Camara), 0);
    EXPECT_EQ(tela.descricoes[TCampoMontagem::Camara], QString());
    EXPECT_EQ(tela.foco, TCampoMontagem::Camara);

    // A contract of another customer only warns on leaving (with an empty caption); OK refuses it.
    tela.mensagens.clear();
    // Still holds the title of the chamber refusal, which would spoil the comparison below.
    tela.titulos.clear();
    tela.marcas[TMarcaMontagem::Cliente] = true;
    tela.marcas[TMarcaMontagem::Contrato] = true;
    tela.textos[TCampoMontagem::Cliente] = QStringLiteral("101");
    tela.textos[TCampoMontagem::Contrato] = QStringLiteral("500");
    // Contract 500 belongs to customer 100 while 101 is typed, yet leaving the field succeeds; the
    // one message is only a warning.
    EXPECT_TRUE(montagem.SaiContrato());
    EXPECT_EQ(tela.descricoes[TCampoMontagem::Contrato], QStringLiteral("OV"));
    EXPECT_EQ(tela.mensagens.size(), 1);
    EXPECT_EQ(tela.titulos, QStringList{QString()});
    // Unticking "Cliente" lets the contract pass.
    tela.marcas[TMarcaMontagem::Cliente] = false;
    tela.mensagens.clear();
    // Leaving the customer field compares the two again. 101 and 500 are both still typed, so the
    // silence comes from the unticked mark alone.
    EXPECT_TRUE(montagem.SaiCliente());
    EXPECT_TRUE(tela.mensagens.isEmpty());
}

} // namespace
