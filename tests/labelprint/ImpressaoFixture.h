#pragma once

// A plant database and a station of their own for each test of the production-exit screen and
// its login: the database file (copied from a schema with the database user ZEFRA made once per
// program), its connection adopted as "Data_Base" with the file in its parameters, as the host
// hands it over, the station "ESTACAO07" in a private folder, and the message and sound fakes.
// The plant: company 1 that ZEFRA may work for, with its parameters; the station's scale; lines
// added by the tests.

#include "support/FakeServices.h"
#include "support/GuiTest.h"
#include "support/TemplateDatabase.h"

#include "frame/StationSettings.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/db/Query.h"
#include "platform/plantdb/Schema.h"
#include "platform/plantdb/Session.h"
#include "platform/plantdb/Users.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

inline const QString kUsuario = QStringLiteral("ZEFRA");
inline const QString kSenha = QStringLiteral("zefra");
inline const QString kEstacao = QStringLiteral("ESTACAO07");

// One frame of the generic scale (ImpressaoTest::balancaGenerica): `corpo` between STX and ETX.
inline QByteArray Quadro(const char* corpo)
{
    return QByteArray("\x02") + corpo + QByteArray("\x03");
}

// What every test of the screen and its login stands on: the station "ESTACAO07" in a private
// folder, a copy of a plant database in that folder adopted as "Data_Base" for ZEFRA of company
// 1 (the file in its parameters, as the host hands it over), and the message and sound fakes.
class EstacaoTest : public ::testing::Test {
protected:
    // The station and a fresh copy of `modelo` in the file `nome` of the folder.
    void abre(const plantdb::test::TemplateDatabase& modelo, const QString& nome)
    {
        ASSERT_TRUE(dir.isValid());
        plantdb::test::UsePrivateStation(dir);
        qputenv("ClientName", kEstacao.toUtf8());
        arquivo = dir.filePath(nome);
        servicos.messages.clear();
        servicos.sounds.clear();
        conexao = modelo.openCopy(arquivo);
        conexao->session().setUser(kUsuario);
        conexao->session().setCompany(1);
        base = std::make_unique<db::Database>(db::moduleSession(), QStringLiteral("Data_Base"));
        base->setParams({QStringLiteral("SERVER NAME=") + arquivo, QStringLiteral("DATABASE FILE=") + arquivo});
        base->adoptHandle(conexao.get());
    }

    void TearDown() override
    {
        base.reset();
        conexao.reset();
    }

public:
    QTemporaryDir dir;
    QString arquivo;
    std::unique_ptr<plantdb::Connection> conexao;
    std::unique_ptr<db::Database> base;
    FakeServices servicos;
};

class ImpressaoTest : public EstacaoTest {
protected:
    static const plantdb::test::TemplateDatabase& modelo()
    {
        static const plantdb::test::TemplateDatabase banco(
            [](plantdb::Connection& c) { plantdb::setUserPassword(c, kUsuario, kSenha); });
        return banco;
    }

    void SetUp() override
    {
        // A table of cases sets the plant up again in the same folder: each time a file of its own.
        static int copias = 0;
        ASSERT_NO_FATAL_FAILURE(abre(modelo(), QStringLiteral("plant%1.db").arg(++copias)));
        Planta();
    }

public:
    // The plant's rows, written by the tests and their tables of cases.
    plantdb::ResultSet sql(const QString& texto, const std::vector<plantdb::BindValue>& binds = {})
    {
        return conexao->execute(texto, binds);
    }
    QVariant valor(const QString& texto)
    {
        const plantdb::ResultSet r = sql(texto);
        return r.rows.empty() ? QVariant() : r.rows.front().front();
    }

    // Company 1, its parameters, the station's default serial scale, ZEFRA's rights for
    // deboning lines.
    void Planta()
    {
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (1, 'FRIGORIFICO', '99')"));
        sql(QStringLiteral("INSERT INTO ZEFRA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('ZEFRA', 1)"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.PARAMETROS (CODIGO_EMPRESA, ID_PARAMETROS, PRODUCAO, REPROCESSAMENTO) "
            "VALUES (1, 1, '10', '20')"));
        sql(QStringLiteral("INSERT INTO ZEFRA_MAT.TIPO_MOVIMENTACAO (CODIGO_TIPO_MOVIMENTACAO, CODIGO_ESPECIE) "
                           "VALUES ('10', 'PRO')"));
        sql(QStringLiteral("INSERT INTO ZEFRA_MAT.TIPO_MOVIMENTACAO (CODIGO_TIPO_MOVIMENTACAO, CODIGO_ESPECIE) "
                           "VALUES ('20', 'REP')"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.PARAMETRO_NUMERO_ETIQUETA (CODIGO_EMPRESA, IMPRIME_EMPRESA) VALUES (1, 1)"));
        sql(QStringLiteral("INSERT INTO ZEFRA_RH.FUNCIONARIO (ID_FUNCIONARIO, USERNAME, IMPRIMIR_ETIQUETA_DESOSSA) "
                           "VALUES (1, 'ZEFRA', 1)"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.BALANCA (ID_BALANCA, NOME_MODELO_BALANCA, ROTINA) VALUES (1, 'GEN', 'G')"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA, CODIGO_EMPRESA, ESTACAO, "
                           "PORTA_IMPRESSORA_1, TERMINAL_SEM_PORTA_SERIAL, INICIO_STRING, FIM_STRING) "
                           "VALUES (7, 1, 'ESTACAO07', 'LPT1', 1, 2, 3)"));
        balanca(71, QStringLiteral("BALANCA 1"), 1, QStringLiteral("COM9"));
        // ZEFRA's production lot on deboning lines (origin "P"), which F1 finds.
        loteProducao(9900, QStringLiteral("9900"));
    }

    // A production lot of company 1 that `usuario` may box under.
    void loteProducao(int id, const QString& numero, const QString& origem = QStringLiteral("P"),
                      const QString& operacao = QStringLiteral("PR"), const QString& usuario = kUsuario)
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_LOTE (ID_PARAMETRO_LOTE, NUMERO_LOTE, DESCRICAO, "
                           "CODIGO_EMPRESA, ORIGEM, OPERACAO) VALUES (%1, :N, :D, 1, :O, :P)")
                .arg(id),
            {{QStringLiteral("N"), plantdb::BindType::Text, numero},
             {QStringLiteral("D"), plantdb::BindType::Text, QStringLiteral("LOTE ") + numero},
             {QStringLiteral("O"), plantdb::BindType::Text, origem},
             {QStringLiteral("P"), plantdb::BindType::Text, operacao}});
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_LOTE_USUARIO (ID_PARAMETRO_LOTE, USUARIO) VALUES (%1, :U)")
                .arg(id),
            {{QStringLiteral("U"), plantdb::BindType::Text, usuario}});
    }

    void balanca(int item, const QString& descricao, int padrao, const QString& porta)
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_BALANCA_ITEM (ID_PARAMETRO_BALANCA_ITEM, "
                           "ID_PARAMETRO_BALANCA, ID_BALANCA, DESCRICAO_BALANCA, PADRAO, COMUNICACAO, PORTA) "
                           "VALUES (%1, 7, 1, :D, %2, 'S', :P)")
                .arg(item)
                .arg(padrao),
            {{QStringLiteral("D"), plantdb::BindType::Text, descricao},
             {QStringLiteral("P"), plantdb::BindType::Text, porta}});
    }

    // The station's scale on COM1, which leads to `caminhoCom1` (a pseudo-terminal), sending
    // the demo plant's generic frames: STX, status (S stable, M moving), blank, 7 characters of
    // weight with 2 implied decimals, ETX.
    void balancaGenerica(const QString& caminhoCom1)
    {
        StationSettings::setValue(QStringLiteral("ports/COM1"), caminhoCom1);
        sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_BALANCA SET TERMINAL_SEM_PORTA_SERIAL = 0, POSICOES_ESTAB = 2, "
                           "POSICOES_PESO = 4, TAMANHO_STRING = 7, NUMERO_DECIMAIS = 2, CARACTER_ESTAB = 'S', "
                           "CARACTER_ZERADA = 'M', UTILIZA_ESTABILIZACAO_BALANCA = 1, BITS_SEGUNDOS = 9600"));
        sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_BALANCA_ITEM SET PORTA = 'COM1'"));
    }

    // The station's reader: "S" a serial reader on `porta` (its codes end in CR LF), anything
    // else the keyboard; the station has a scale port.
    void leitor(const QString& tipo, const QString& porta = QString())
    {
        sql(QStringLiteral(
                "UPDATE ZEFRA_PCP.PARAMETRO_BALANCA SET TERMINAL_SEM_PORTA_SERIAL = 0, TIPO_LEITOR = :T, "
                "PORTA_LEITOR = :P, BITS_SEGUNDOS_LEITOR = 9600, BITS_DADOS_LEITOR = 8, BITS_PARADA_LEITOR = 1, "
                "PARIDADE_LEITOR = 'Nenhum', CONTROLE_FLUXO_LEITOR = 'Nenhum', "
                "STRING_FIM_LEITOR = CHR(13) || CHR(10)"),
            {{QStringLiteral("T"), plantdb::BindType::Text, tipo},
             {QStringLiteral("P"), plantdb::BindType::Text, porta}});
    }

    // A line of ZEFRA's (type D unless said), with a started order when asked.
    void linha(int id, const QString& descricao, const QString& tipo = QStringLiteral("D"), bool ordemIniciada = true,
               const QString& extras = QString())
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, DESCRICAO, CODIGO_EMPRESA, "
                           "CODIGO_FABRICA, TIPO_PROCESSO, ATIVA) VALUES (%1, :D, 1, 1, :T, 1)")
                .arg(id),
            {{QStringLiteral("D"), plantdb::BindType::Text, descricao},
             {QStringLiteral("T"), plantdb::BindType::Text, tipo}});
        if (!extras.isEmpty())
            sql(QStringLiteral("UPDATE ZEFRA_PCP.LINHA_PRODUCAO SET %1 WHERE ID_LINHA_PRODUCAO = %2")
                    .arg(extras)
                    .arg(id));
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.USUARIO_LINHA_PRODUCAO (ID_LINHA_PRODUCAO, USUARIO) VALUES (%1, 'ZEFRA')")
                .arg(id));
        if (ordemIniciada) {
            sql(QStringLiteral("INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, CODIGO_EMPRESA, "
                               "ID_LINHA_PRODUCAO, SITUACAO) VALUES (%1, 'OP %1', 1, %1, 'A')")
                    .arg(id));
            sql(QStringLiteral("INSERT INTO ZEFRA_PCP.HISTORICO_HORAS_TABELA_PCP (ID_HISTORICO_HORAS_TABELA_PCP, "
                               "ID_TABELA_PCP, SITUACAO, DATA_INICIO) VALUES (%1, %1, 'A', SYSDATE)")
                    .arg(id));
        }
    }
    void processo(int linha, int id, const QString& descricao, int sequencia,
                  const QString& saida = QStringLiteral("M"))
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PROCESSO (ID_PROCESSO, DESCRICAO) VALUES (%1, :D)").arg(id),
            {{QStringLiteral("D"), plantdb::BindType::Text, descricao}});
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO_PROCESSO (ID_LINHA_PRODUCAO_PROCESSO, "
                           "ID_LINHA_PRODUCAO, ID_PROCESSO, SEQUENCIA, PESAGEM_SAIDA) VALUES (%1, %2, %1, %3, :S)")
                .arg(id)
                .arg(linha)
                .arg(sequencia),
            {{QStringLiteral("S"), plantdb::BindType::Text, saida}});
    }

    // The login context as after a successful login on the first line, hidden again; with
    // `direitosEstorno` the user's reversal rights are read as the login's OK reads them.
    static TF_ImpressaoEtiquetasLogin* LoginNaLinha(bool direitosEstorno = true)
    {
        TF_ImpressaoEtiquetasLogin* login = CriarF_ImpressaoEtiquetasLogin(nullptr);
        guitest::showAndActivate(login);
        if (direitosEstorno)
            login->AbreDireitosUsuarioEstorno();
        login->hide();
        return login;
    }

    // The login context as after a successful login on the only line, and the production screen
    // shown on it; `antes` runs on the screen before it shows (to wire or record steps). The
    // test deletes F_ImpressaoEtiquetasLogin, which owns the screen.
    TF_ImpressaoEtiquetas* mostraTela(const std::function<void(TF_ImpressaoEtiquetas*)>& antes = {})
    {
        TF_ImpressaoEtiquetas* tela = CriarF_ImpressaoEtiquetas(LoginNaLinha());
        if (antes)
            antes(tela);
        guitest::showAndActivate(tela);
        return tela;
    }
};

// The code of 30 characters that the demo's box labels carry and its pallet stations read: the
// box number with its factory code, the product, the net weight in grams with its 3 decimals and
// the production date.
inline QString CodigoCaixaDemo(const QString& numeroCaixa, int produto, double pesoLiquido, const QDate& producao)
{
    return numeroCaixa + QStringLiteral("%1").arg(produto, 5, 10, QLatin1Char('0'))
        + QStringLiteral("%1").arg(qRound64(pesoLiquido * 1000), 6, 10, QLatin1Char('0')) + QLatin1Char('3')
        + producao.toString(QStringLiteral("yyMMdd"));
}

// The demo plant as docs/production.md walks it: a copy of the seeded database for each test.
class ImpressaoDemoTest : public EstacaoTest {
protected:
    void SetUp() override
    {
        static const plantdb::test::TemplateDatabase demo([](plantdb::Connection& c) { plantdb::seedDemo(c); });
        ASSERT_NO_FATAL_FAILURE(abre(demo, QStringLiteral("demo.db")));
    }
};
