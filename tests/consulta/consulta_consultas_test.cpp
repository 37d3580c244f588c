// The label query's statements on a small plant: cutting and finding the box, which of its
// live and reversed rows is shown, every kind of operation of its history, the traceability
// details and the address movements.

#include "consulta/BancoConsulta.h"
#include "pallet/U_ConsultaEtiquetaConsultas.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Busca = TConsultasEtiqueta::TResultadoBusca;

// The rows of an open query, one text per row, its columns joined by " | " (numbers as the
// module writes them, with a decimal comma; dates as DD/MM/YYYY, times only when not midnight).
QStringList Linhas(db::Query& q, const QStringList& campos)
{
    QStringList linhas;
    for (int r = 0; r < q.recordCount(); ++r) {
        q.moveTo(r);
        QStringList valores;
        for (const QString& c : campos) {
            const db::Field& f = q.fieldByName(c);
            if (f.dataType() == db::FieldType::Date && !f.isNull()) {
                const QDateTime d = f.asDateTime();
                valores << d.toString(d.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy")
                                                              : QStringLiteral("dd/MM/yyyy hh:mm"));
            } else {
                valores << f.asString();
            }
        }
        linhas << valores.join(QStringLiteral(" | "));
    }
    return linhas;
}

const QStringList kColunasHistorico{QStringLiteral("OPERACAO"),     QStringLiteral("DATA_OPERACAO"),
                                    QStringLiteral("LINHA_1"),      QStringLiteral("LINHA_2"),
                                    QStringLiteral("LINHA_3"),      QStringLiteral("LINHA_4"),
                                    QStringLiteral("LINHA_5"),      QStringLiteral("LINHA_6"),
                                    QStringLiteral("STATUS"),       QStringLiteral("COR"),
                                    QStringLiteral("PESO_OPERACAO")};

class ConsultasTest : public ::testing::Test {
protected:
    QStringList Historico(const QString& numero)
    {
        consultas.AbreLoteEntrada(numero);
        consultas.AbreOperacoes();
        return Linhas(consultas.Q_Operacoes, kColunasHistorico);
    }

    BancoConsulta b;
    TConsultasEtiqueta consultas;
};

// ---------------------------------------------------------------------------------------------
// Finding the box

struct CasoBusca {
    const char* nome;
    std::function<void(BancoConsulta&)> prepara;
    QString codigo;
    Busca resultado;
    QString numero;
};

TEST(ConsultasEtiqueta, CutsTheBoxNumberByTheLayoutOfTheCodesLength)
{
    const std::vector<CasoBusca> casos{
        {"factory code printed: part of the number",
         {},
         CodigoEtiqueta(QStringLiteral("000000001")),
         Busca::Localizada,
         QStringLiteral("000000001001")},
        {"blanks around the read code",
         {},
         QStringLiteral("  ") + CodigoEtiqueta(QStringLiteral("000000001")) + QStringLiteral(" "),
         Busca::Localizada,
         QStringLiteral("000000001001")},
        {"factory code not printed",
         [](BancoConsulta& b) { b.sql("UPDATE ZEFRA_PCP.PARAMETRO_NUMERO_ETIQUETA SET IMPRIME_EMPRESA = 0"); },
         CodigoEtiqueta(QStringLiteral("000000002")), Busca::Localizada, QStringLiteral("000000002")},
        {"company without the setting",
         [](BancoConsulta& b) { b.sql("DELETE FROM ZEFRA_PCP.PARAMETRO_NUMERO_ETIQUETA"); },
         CodigoEtiqueta(QStringLiteral("000000002")), Busca::Localizada, QStringLiteral("000000002")},
        {"no box with the number",
         {},
         CodigoEtiqueta(QStringLiteral("000000999")),
         Busca::NaoLocalizada,
         QStringLiteral("000000999001")},
        {"layout longer than the code",
         [](BancoConsulta& b) {
             b.layout(2, 10);
             b.peca(2, "NUMERO_CAIXA", 5, 9);
         },
         QStringLiteral("ABCD123456"), Busca::CodigoInvalido, QString()},
        {"typed code of a length without layout", {}, QStringLiteral("000000001001"), Busca::NaoLocalizada, QString()},
        {"nothing typed", {}, QStringLiteral("   "), Busca::SemCodigo, QString()},
    };
    for (const CasoBusca& c : casos) {
        SCOPED_TRACE(c.nome);
        BancoConsulta local;
        local.caixa(1, QStringLiteral("000000001001"));
        local.caixa(2, QStringLiteral("000000002"));
        if (c.prepara)
            c.prepara(local);
        TConsultasEtiqueta q;
        const TConsultasEtiqueta::TBusca busca = q.LocalizaCaixa(c.codigo, 1);
        EXPECT_EQ(busca.resultado, c.resultado);
        EXPECT_EQ(busca.numero_caixa, c.numero);
        if (c.resultado == Busca::Localizada) {
            EXPECT_EQ(q.Q_LoteEntrada.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString(), c.numero);
        }
    }
}

TEST_F(ConsultasTest, ShowsTheRowWhoseDayFirstEmissionTextSortsHighest)
{
    b.sql(
        "INSERT INTO ZEFRA_PCP.MOTIVO_ESTORNO_PRODUCAO (ID_MOTIVO_ESTORNO_PRODUCAO, DESCRICAO) VALUES (3, 'PESO INCORRETO')");
    // The reversed print is a month older, but "10/02" sorts above "09/03" as text.
    b.caixa(1, QStringLiteral("000000001001"), QStringLiteral("09/03/2024 10:00:00"));
    b.estorno(2, QStringLiteral("000000001001"), QStringLiteral("10/02/2024 09:00:00"),
              QStringLiteral("10/02/2024 09:05:00"));
    // Here the live row's text is the higher one.
    b.caixa(3, QStringLiteral("000000003001"), QStringLiteral("10/03/2024 10:00:00"));
    b.estorno(4, QStringLiteral("000000003001"), QStringLiteral("09/03/2024 09:00:00"),
              QStringLiteral("09/03/2024 09:05:00"));

    const QStringList campos{QStringLiteral("ID_LOTE_ENTRADA"), QStringLiteral("DATA_ETIQUETA"),
                             QStringLiteral("USUARIO_ESTORNO"), QStringLiteral("MOTIVO_ESTORNO"),
                             QStringLiteral("DATA_ESTORNO"),    QStringLiteral("PESO_LIQUIDO")};
    consultas.AbreLoteEntrada(QStringLiteral("000000001001"));
    EXPECT_EQ(Linhas(consultas.Q_LoteEntrada, campos),
              (QStringList{QStringLiteral(
                               "2 | 10/02/2024 09:00:00 | OPERADOR | 3 - PESO INCORRETO | 10/02/2024 | 1,25"),
                           QStringLiteral("1 | 09/03/2024 10:00:00 |  |  |  | 18,5")}));
    consultas.AbreLoteEntrada(QStringLiteral("000000003001"));
    EXPECT_EQ(Linhas(consultas.Q_LoteEntrada, campos).value(0),
              QStringLiteral("3 | 10/03/2024 10:00:00 |  |  |  | 18,5"));
}

TEST_F(ConsultasTest, BoxRowCarriesWhatTheScreenShows)
{
    b.sql("INSERT INTO ZEFRA_PCP.PALLET (ID_PALLET, SITUACAO, TIPO, ORIGEM) VALUES (77, 'C', 'N', 'E')");
    b.sql("INSERT INTO ZEFRA_MAT.CAMARA (ID_CAMARA, DESCRICAO) VALUES (2, 'CAMARA 02')");
    b.sql(
        "INSERT INTO ZEFRA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, ID_CAMARA, DESCRICAO) VALUES (5, 2, 'RUA B 07')");
    b.sql(
        "INSERT INTO ZEFRA_PCP.PARAMETRO_LOTE (ID_PARAMETRO_LOTE, NUMERO_LOTE, DESCRICAO) VALUES (4, '240301', 'LOTE MARCO')");
    b.sql("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP) VALUES (6, 60)");
    b.sql("INSERT INTO ZEFRA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA) VALUES (2, 'UE')");
    b.sql("INSERT INTO ZEFRA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_DESTINO_ABATE) VALUES (8, 1)");
    b.sql(
        "INSERT INTO ZEFRA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, PROCEDENCIA_FINAL, PROCEDENCIA_FINAL_B) "
        "VALUES (9, 8, 1, 2)");
    // The second side of a quarter takes its own destination.
    b.sql(
        "INSERT INTO ZEFRA_PCP.QUARTEIO (ID_QUARTEIO, ID_LOTE_ENTRADA, ID_REGISTRO_ABATE, BANDA) VALUES (1, 1, 9, 2)");
    b.caixa(1, QStringLiteral("000000001001"), QStringLiteral("01/03/2024 08:00:00"),
            QStringLiteral("ID_PALLET = 77, ID_CAMARA = 2, ID_ENDERECO_ALMOXARIFADO = 5, ID_PARAMETRO_LOTE = 4, "
                           "ID_ITEM_TABELA_PCP = 6, SEGUNDA_VIA = 1, CODIGO_SIF = '1234', "
                           "DATA_ABATE = TO_DATE('28/02/2024', 'DD/MM/YYYY')"));

    consultas.AbreLoteEntrada(QStringLiteral("000000001001"));
    ASSERT_EQ(consultas.Q_LoteEntrada.recordCount(), 1);
    EXPECT_EQ(Linhas(consultas.Q_LoteEntrada,
                     {QStringLiteral("DESCRICAO"), QStringLiteral("NUMERO_LOTE"), QStringLiteral("PESO_BRUTO"),
                      QStringLiteral("TARA_TOTAL"), QStringLiteral("PESO_LIQUIDO"), QStringLiteral("SEGUNDA_VIA"),
                      QStringLiteral("ID_PALLET"), QStringLiteral("SITUACAO_PALLET"), QStringLiteral("ENDERECO"),
                      QStringLiteral("CAMARA"), QStringLiteral("ID_TABELA_PCP"), QStringLiteral("ALMOXARIFADO"),
                      QStringLiteral("CODIGO_SIF"), QStringLiteral("SIGLA"), QStringLiteral("DATA_PRODUCAO")}),
              QStringList{
                  QStringLiteral("10001 - PICANHA | 240301 - LOTE MARCO | 19 | 0,5 | 18,5 | 2ª VIA | 77 | COMPLETO | "
                                 "RUA B 07 | CAMARA 02 | 60 | 10 - ACABADO | 1234 | UE | 28/02/2024")});
}

TEST_F(ConsultasTest, BoxWithoutMaterialIsNotFound)
{
    b.sql(
        "INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (2, 20002, 'SEM MATERIAL')");
    b.caixa(1, QStringLiteral("000000001001"), QStringLiteral("01/03/2024 08:00:00"),
            QStringLiteral("SEQUENCIAL_PRODUTO = 2"));
    EXPECT_EQ(consultas.LocalizaCaixa(CodigoEtiqueta(QStringLiteral("000000001")), 1).resultado, Busca::NaoLocalizada);
}

// ---------------------------------------------------------------------------------------------
// The history

TEST_F(ConsultasTest, HistoryIsNumberedOldestFirstAndListedNewestFirst)
{
    b.sql("INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, DESCRICAO) VALUES (5, 'DESOSSA')");
    b.sql("INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, ID_LINHA_PRODUCAO) VALUES (60, 'OP 60', 5)");
    b.caixa(1, QStringLiteral("000000001001"), QStringLiteral("01/03/2024 08:00:00"),
            QStringLiteral("ID_TABELA_PCP = 60"));
    // Blocked twice with the same row (folds into one), released later.
    for (int id : {1, 2})
        b.sql(QStringLiteral(
                  "INSERT INTO ZEFRA_PCP.HIST_BLOQUEIO_LOTE_ENTRADA (ID_HIST_BLOQUEIO_LOTE_ENTRADA, ID_LOTE_ENTRADA, "
                  "BLOQUEADO, DATA_OPERACAO, USUARIO) VALUES (%1, 1, 1, TO_DATE('02/03/2024 09:00', "
                  "'DD/MM/YYYY HH24:MI'), 'QUALIDADE')")
                  .arg(id));
    b.sql(
        "INSERT INTO ZEFRA_PCP.HIST_BLOQUEIO_LOTE_ENTRADA (ID_HIST_BLOQUEIO_LOTE_ENTRADA, ID_LOTE_ENTRADA, BLOQUEADO, "
        "DATA_OPERACAO, USUARIO) VALUES (3, 1, 0, TO_DATE('03/03/2024 10:00', 'DD/MM/YYYY HH24:MI'), 'QUALIDADE')");

    consultas.AbreLoteEntrada(QStringLiteral("000000001001"));
    consultas.AbreOperacoes();
    EXPECT_EQ(Linhas(consultas.Q_Operacoes,
                     {QStringLiteral("SEQUENCIA_OPERACAO"), QStringLiteral("OPERACAO"), QStringLiteral("DATA_OPERACAO"),
                      QStringLiteral("COR")}),
              (QStringList{QStringLiteral("3 | Produção Desbloqueada | 03/03/2024 10:00:00 | 0"),
                           QStringLiteral("2 | Produção Bloqueada | 02/03/2024 09:00:00 | 1"),
                           QStringLiteral("1 | Produção | 01/03/2024 08:00:00 | 0")}));
    EXPECT_EQ(consultas.CorStatus(), 0);

    // Blocked again: the newest operation gives the colour.
    b.sql(
        "INSERT INTO ZEFRA_PCP.HIST_BLOQUEIO_LOTE_ENTRADA (ID_HIST_BLOQUEIO_LOTE_ENTRADA, ID_LOTE_ENTRADA, BLOQUEADO, "
        "DATA_OPERACAO, USUARIO) VALUES (4, 1, 1, TO_DATE('04/03/2024 10:00', 'DD/MM/YYYY HH24:MI'), 'QUALIDADE')");
    consultas.AbreOperacoes();
    EXPECT_EQ(consultas.CorStatus(), 1);
}

TEST_F(ConsultasTest, BoxWithoutHistoryReadsGreen)
{
    b.caixa(1, QStringLiteral("000000001001"));
    EXPECT_TRUE(Historico(QStringLiteral("000000001001")).isEmpty());
    EXPECT_EQ(consultas.CorStatus(), 0);
}

struct CasoHistorico {
    const char* nome;
    std::function<void(BancoConsulta&)> prepara; // box 1 "000000001001" is there unless it deletes it
    QStringList esperado;
};

// Rows shared by several kinds: a customer, a supplier entity, an order category and a store.
void Cadastros(BancoConsulta& b)
{
    b.sql("INSERT INTO ZEFRA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (100, 'CLIENTE SA')");
    b.sql(
        "INSERT INTO ZEFRA_VEN.ENTIDADE (CODIGO_ENTIDADE, RAZAO_SOCIAL, CODIGO_FORNECEDOR) VALUES (50, 'FORNECEDOR SA', 51)");
    b.sql("INSERT INTO ZEFRA_VEN.CATEGORIA_PEDIDO (ID_CATEGORIA_PEDIDO, DESCRICAO) VALUES (1, 'VENDA')");
    b.sql("INSERT INTO ZEFRA_MAT.CATEGORIA_NOTA_ENTRADA (ID_CATEGORIA_NOTA_ENTRADA, DESCRICAO) VALUES (5, 'COMPRA')");
    b.sql(
        "INSERT INTO ZEFRA_PCP.MOTIVO_ESTORNO_PRODUCAO (ID_MOTIVO_ESTORNO_PRODUCAO, DESCRICAO) VALUES (3, 'PESO INCORRETO')");
    b.sql(
        "INSERT INTO ZEFRA_VEN.RECEPCAO_PRODUTO (ID_RECEPCAO_PRODUTO, CODIGO_ENTIDADE, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL) "
        "VALUES (40, 50, 123, '1')");
    b.sql(
        "INSERT INTO ZEFRA_VEN.ITEM_RECEPCAO_PRODUTO (ID_ITEM_RECEPCAO_PRODUTO, ID_RECEPCAO_PRODUTO) VALUES (41, 40)");
    b.sql(
        "INSERT INTO ZEFRA_VEN.NOTA_SAIDA (ID_NOTA_SAIDA, ESPECIE, NUMERO_NOTA, SERIE, ID_CATEGORIA_PEDIDO, DATA_CANCELAMENTO) "
        "VALUES (70, 'NFE', 880, '2', 1, TO_DATE('12/03/2024', 'DD/MM/YYYY'))");
    b.sql(
        "INSERT INTO ZEFRA_VEN.PEDIDO (ID_PEDIDO, CODIGO_CLIENTE, ID_CATEGORIA_PEDIDO, DATA_FATURAMENTO, ID_NOTA_SAIDA) "
        "VALUES (7, 100, 1, TO_DATE('10/03/2024', 'DD/MM/YYYY'), 70)");
    b.sql("INSERT INTO ZEFRA_VEN.ITEM_PEDIDO (ID_ITEM_PEDIDO, ID_PEDIDO) VALUES (8, 7)");
}

const QString kCaixa = QStringLiteral("000000001001");

void CaixaComo(BancoConsulta& b, const QString& extras)
{
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET %1 WHERE ID_LOTE_ENTRADA = 1").arg(extras));
}

// The reversed print replaces the live box; `extras` sets its reception or return report.
void SoEstornada(BancoConsulta& b, const QString& extras = QString())
{
    b.sql("DELETE FROM ZEFRA_PCP.LOTE_ENTRADA");
    b.estorno(2, kCaixa, QStringLiteral("01/03/2024 08:00:00"), QStringLiteral("01/03/2024 08:30:00"));
    if (!extras.isEmpty())
        b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA_ESTORNO SET %1").arg(extras));
}

TEST(ConsultasEtiqueta, EachKindOfOperationReadsItsOwnRows)
{
    const std::vector<CasoHistorico> casos{
        {"reversed in production",
         [](BancoConsulta& b) {
             SoEstornada(b, QStringLiteral("ID_TABELA_PCP = 60"));
             b.sql("INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO) VALUES (60, 'OP 60')");
         },
         {QStringLiteral("Estorno Produção | 01/03/2024 08:30:00 | Usuário: OPERADOR | Motivo: 3 - PESO INCORRETO | "
                         "Almoxarifado: 10 - ACABADO |   | OP: 60 - OP 60 |   | Estornada | 1 | 1.25 Kg")}},
        {"deleted by a return",
         [](BancoConsulta& b) {
             SoEstornada(b, QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV = 90"));
             b.sql(
                 "INSERT INTO ZEFRA_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, CODIGO_CLIENTE) VALUES (90, 100)");
         },
         {QStringLiteral(
             "Excluída - Devolução Física | 01/03/2024 08:30:00 | Usuário: OPERADOR | Almoxarifado: 10 - ACABADO | "
             "B.O.: 90 | Cliente: 100-CLIENTE SA |   |   | Excluída | 1 | 1.25 Kg")}},
        {"deleted from a reception",
         [](BancoConsulta& b) { SoEstornada(b, QStringLiteral("ID_ITEM_RECEPCAO_PRODUTO = 41")); },
         {QStringLiteral(
             "Excluída - Recepção de Produtos | 01/03/2024 08:30:00 | Usuário: OPERADOR | Almoxarifado: 10 - ACABADO | "
             "Recepção Nro.: 40 | Fornecedor: 50-FORNECEDOR SA |   |   | Excluída | 1 | 1.25 Kg")}},
        {"received with its entry invoice",
         [](BancoConsulta& b) {
             CaixaComo(b, QStringLiteral("ID_ITEM_RECEPCAO_PRODUTO = 41"));
             b.sql(
                 "INSERT INTO ZEFRA_MAT.NOTA_ENTRADA (ID_NOTA_ENTRADA, ESPECIE, NUMERO_NOTA, SERIE, CODIGO_FORNECEDOR, "
                 "ID_CATEGORIA_NOTA_ENTRADA) VALUES (1, 'NFE', 123, '1', 51, 5)");
         },
         {QStringLiteral("Recepção | 01/03/2024 08:00:00 | Nota Fiscal: NFE - 123 - Série: 1 | Categoria: 5 - COMPRA | "
                         "Fornecedor: 50 - FORNECEDOR SA | Recepção Nro: 40 |   |   | Recepcionada | 0 | 18.50 Kg")}},
        {"received without invoices",
         [](BancoConsulta& b) { CaixaComo(b, QStringLiteral("ID_ITEM_RECEPCAO_PRODUTO = 41")); },
         {QStringLiteral(
             "Recepção | 01/03/2024 08:00:00 | Nota Fiscal:  | Categoria:  | Fornecedor: 50 - FORNECEDOR SA | "
             "Recepção Nro: 40 |   |   | Recepcionada | 0 | 18.50 Kg")}},
        {"received back on a cancelled exit invoice",
         [](BancoConsulta& b) {
             CaixaComo(b, QStringLiteral("ID_ITEM_RECEPCAO_PRODUTO = 41"));
             b.sql("UPDATE ZEFRA_VEN.RECEPCAO_PRODUTO SET ID_NOTA_SAIDA = 70");
         },
         {QStringLiteral(
             "Recepção - NFe Cancelada | 01/03/2024 08:00:00 | Nota Fiscal: 880 Série: 2 | Categoria: 1 - VENDA | "
             "Cliente: 50 - FORNECEDOR SA | Recepção Nro: 40 | Data Cancelamento: 12/03/2024 |   | "
             "Recepcionada | 0 | 18.50 Kg")}},
        {"shipped and invoiced",
         [](BancoConsulta& b) {
             b.sql(
                 "INSERT INTO ZEFRA_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, ID_ITEM_PEDIDO, PESO, DATA_MOVIMENTACAO, "
                 "USUARIO_CRIACAO) VALUES (9, 8, 18.4, TO_DATE('10/03/2024 14:00', 'DD/MM/YYYY HH24:MI'), 'EXPEDICAO')");
             b.sql("INSERT INTO ZEFRA_NFE.NFE (ID_NFE, ID_NOTA_SAIDA, DATA_CRIACAO) "
                   "VALUES (1, 70, TO_DATE('10/03/2024 18:20', 'DD/MM/YYYY HH24:MI'))");
             CaixaComo(b, QStringLiteral("ID_ITEM_PEDIDO_LOTE = 9"));
         },
         {QStringLiteral(
              "Faturamento | 10/03/2024 18:20:00 | Nota Fiscal: NFE - 880 - Série: 2 | Categoria: 1 - VENDA | "
              "Cliente: 100 - CLIENTE SA | Pedido Nro: 7 |   |   | Vendida | 2 | 18.40 Kg"),
          QStringLiteral(
              "Expedição | 10/03/2024 14:00:00 | Pedido Nro: 7 | Categoria: 1 - VENDA | Cliente: 100 - CLIENTE SA |   | "
              "Usuário: EXPEDICAO |   | Expedida | 0 | 18.40 Kg")}},
        {"invoiced without an electronic invoice: the order's invoicing date",
         [](BancoConsulta& b) {
             b.sql(
                 "INSERT INTO ZEFRA_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, ID_ITEM_PEDIDO, PESO, DATA_MOVIMENTACAO) "
                 "VALUES (9, 8, 18.4, TO_DATE('09/03/2024 14:00', 'DD/MM/YYYY HH24:MI'))");
             CaixaComo(b, QStringLiteral("ID_ITEM_PEDIDO_LOTE = 9"));
         },
         {QStringLiteral(
              "Faturamento | 10/03/2024 00:00:00 | Nota Fiscal: NFE - 880 - Série: 2 | Categoria: 1 - VENDA | "
              "Cliente: 100 - CLIENTE SA | Pedido Nro: 7 |   |   | Vendida | 2 | 18.40 Kg"),
          QStringLiteral(
              "Expedição | 09/03/2024 14:00:00 | Pedido Nro: 7 | Categoria: 1 - VENDA | Cliente: 100 - CLIENTE SA |   | "
              "Usuário:  |   | Expedida | 0 | 18.40 Kg")}},
        {"returned by a customer",
         [](BancoConsulta& b) {
             b.sql(
                 "INSERT INTO ZEFRA_MAT.NOTA_ENTRADA (ID_NOTA_ENTRADA, ESPECIE, NUMERO_NOTA, SERIE, ID_CATEGORIA_NOTA_ENTRADA) "
                 "VALUES (2, 'NFD', 555, '3', 5)");
             b.sql(
                 "INSERT INTO ZEFRA_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, CODIGO_CLIENTE, ID_NOTA_ENTRADA) "
                 "VALUES (90, 100, 2)");
             b.sql(
                 "INSERT INTO ZEFRA_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, ID_BOLETIM_OCORRENCIA_DEV) "
                 "VALUES (91, 90)");
             b.sql(
                 "INSERT INTO ZEFRA_VEN.ITEM_LOTE_DEVOLUCAO (ID_ITEM_LOTE_DEVOLUCAO, ID_BOLETIM_OCORRENCIA_DEV_ITEM) VALUES (92, 91)");
             CaixaComo(b, QStringLiteral("ID_ITEM_LOTE_DEVOLUCAO = 92"));
         },
         {QStringLiteral(
             "Devolução | 01/03/2024 08:00:00 | Nota Fiscal: NFD - 555 - Série: 3 | Categoria: 5 - COMPRA | "
             "Cliente: 100 - CLIENTE SA | B.O.: 90 |   |   | Devolvida | 0 | 18.50 Kg")}},
        {"requisitioned",
         [](BancoConsulta& b) {
             b.sql("INSERT INTO ZEFRA_VEN.REQUISICAO_PRODUTO (ID_REQUISICAO_PRODUTO, DATA_MOVIMENTO) "
                   "VALUES (30, TO_DATE('05/03/2024 11:00', 'DD/MM/YYYY HH24:MI'))");
             b.sql("INSERT INTO ZEFRA_VEN.REQUISICAO_PRODUTO_ITEM (ID_REQUISICAO_PRODUTO_ITEM, ID_REQUISICAO_PRODUTO, "
                   "ID_LOTE_ENTRADA, USUARIO) VALUES (31, 30, 1, 'ALMOX')");
         },
         {QStringLiteral("Requisição | 05/03/2024 11:00:00 | Nro Requisição: 30 | Usuário: ALMOX |   |   |   |   | "
                         "Requisitada | 2 | 18.50 Kg")}},
        {"cancelled by a stock count",
         [](BancoConsulta& b) {
             b.sql("INSERT INTO ZEFRA_MAT.INVENTARIO (ID_INVENTARIO, CODIGO_ALMOXARIFADO, DATA_FIM_CONTAGEM) "
                   "VALUES (20, 10, TO_DATE('06/03/2024 18:00', 'DD/MM/YYYY HH24:MI'))");
             b.sql("INSERT INTO ZEFRA_MAT.INVENTARIO_PRODUTO (ID_INVENTARIO_PRODUTO, ID_INVENTARIO) VALUES (21, 20)");
             b.sql("INSERT INTO ZEFRA_MAT.INVENTARIO_CANCELADAS (ID_INVENTARIO_CANCELADAS, ID_INVENTARIO_PRODUTO, "
                   "ID_LOTE_ENTRADA) VALUES (22, 21, 1)");
             CaixaComo(b, QStringLiteral("CANCELADO = 1"));
         },
         {QStringLiteral(
             "Cancelada em Inventário | 06/03/2024 18:00:00 | Nro Inventário: 20 | Almoxarifado: 10 - ACABADO |   |"
             "   |   |   | Cancelada | 1 | 18.50 Kg")}},
        {"cancelled outside a stock count",
         [](BancoConsulta& b) {
             CaixaComo(b,
                       QStringLiteral("CANCELADO = 1, USUARIO_CANCELAMENTO = 'SUPERVISOR', CODIGO_ALMOXARIFADO = 10, "
                                      "DATA_SAIDA = TO_DATE('07/03/2024 07:15', 'DD/MM/YYYY HH24:MI')"));
         },
         {QStringLiteral(
             "Cancelada | 07/03/2024 07:15:00 | Usuário Cancelamento: SUPERVISOR | Almoxarifado: 10 - ACABADO |   |"
             "   |   |   | Cancelada | 1 | 18.50 Kg")}},
        {"sent to a third-party store: one second after the invoice",
         [](BancoConsulta& b) {
             b.sql(
                 "INSERT INTO ZEFRA_VEN.ITEM_PEDIDO_LOTE_ARMAZENAGEM (ID_ITEM_PEDIDO_LOTE_ARMAZENAGEM, ID_ITEM_PEDIDO, PESO) "
                 "VALUES (11, 8, 18.3)");
             b.sql("INSERT INTO ZEFRA_NFE.NFE (ID_NFE, ID_NOTA_SAIDA, DATA_CRIACAO) "
                   "VALUES (1, 70, TO_DATE('10/03/2024 18:20', 'DD/MM/YYYY HH24:MI'))");
             CaixaComo(b, QStringLiteral("ID_ITEM_PEDIDO_LOTE_ARMAZENAGEM = 11"));
         },
         {QStringLiteral(
             "Enviada Para Armazenagem | 10/03/2024 18:20:01 | Nota Fiscal: NFE - 880 - Série: 2 | "
             "Categoria: 1 - VENDA | Cliente: 100 - CLIENTE SA | Pedido Nro: 7 |   |   | Armazenada | 2 | 18.30 Kg")}},
        {"consumed by a deboning order",
         [](BancoConsulta& b) {
             b.sql("INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, DESCRICAO) VALUES (5, 'DESOSSA')");
             b.sql("INSERT INTO ZEFRA_PCP.FAMILIA (ID_FAMILIA, CODIGO_FAMILIA, DESCRICAO) VALUES (3, 12, 'TRASEIRO')");
             b.sql("INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, ID_LINHA_PRODUCAO, ID_FAMILIA) "
                   "VALUES (61, 'OP 61', 5, 3)");
             b.sql("INSERT INTO ZEFRA_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, ID_TABELA_PCP) VALUES (62, 61)");
             b.sql(
                 "INSERT INTO ZEFRA_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, ID_LOTE_ENTRADA, PESO, "
                 "DATA_MOVIMENTO, USUARIO) VALUES (1, 62, 1, 18.45, TO_DATE('02/03/2024 07:40', 'DD/MM/YYYY HH24:MI'), 'DESOSSADOR')");
             CaixaComo(b, QStringLiteral("DATA_SAIDA = TO_DATE('02/03/2024 07:41:05', 'DD/MM/YYYY HH24:MI:SS')"));
         },
         {QStringLiteral(
             "Consumo em O.P. | 02/03/2024 07:40:00 | O.P.: 61 | Linha de Produção: 5 - DESOSSA | Descrição: OP 61 | "
             "Família: 12 - TRASEIRO | Usuário: DESOSSADOR | Data Movimentação: 02/03/2024 07:41:05 | "
             "Consumida Produção | 2 | 18.45 Kg")}},
        {"quarter downgraded: its motives folded into the lines",
         [](BancoConsulta& b) {
             b.sql("INSERT INTO ZEFRA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, DESCRICAO) VALUES ('HE', 'HEMATOMA')");
             b.sql(
                 "INSERT INTO ZEFRA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, DESCRICAO) VALUES ('GO', 'GORDURA EXCESSIVA')");
             b.sql(
                 "INSERT INTO ZEFRA_PEC.HISTORICO_ANOMALIA_QUARTOS (ID_HISTORICO_ANOMALIA_QUARTOS, ID_LOTE_ENTRADA, SIGLA, "
                 "DATA_DESCLASSIFICACAO) VALUES (1, 1, 'HE', TO_DATE('28/02/2024 15:10', 'DD/MM/YYYY HH24:MI'))");
             b.sql(
                 "INSERT INTO ZEFRA_PEC.HISTORICO_ANOMALIA_QUARTOS (ID_HISTORICO_ANOMALIA_QUARTOS, ID_LOTE_ENTRADA, SIGLA, "
                 "DATA_DESCLASSIFICACAO) VALUES (2, 1, 'GO', TO_DATE('29/02/2024 09:00', 'DD/MM/YYYY HH24:MI'))");
         },
         {QStringLiteral(
             "Desclassificação Quartos | 29/02/2024 00:00:00 | Motivo - HEMATOMA | Motivo - GORDURA EXCESSIVA |"
             "  |  |  |  | Quarto Desclassificado | 2 | 18.50 Kg")}},
        {"produced on a line",
         [](BancoConsulta& b) {
             b.sql("INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, DESCRICAO) VALUES (5, 'DESOSSA')");
             b.sql(
                 "INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, ID_LINHA_PRODUCAO) VALUES (60, 'OP 60', 5)");
             CaixaComo(b, QStringLiteral("ID_TABELA_PCP = 60"));
         },
         {QStringLiteral(
             "Produção | 01/03/2024 08:00:00 | O.P.: 60 | Linha de Produção: 5 - DESOSSA | Descrição: OP 60 | "
             "Família:  -  |   |   | Produzida | 0 | 18.50 Kg")}},
        {"received boxes are not produced",
         [](BancoConsulta& b) {
             b.sql("INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, DESCRICAO) VALUES (5, 'DESOSSA')");
             b.sql(
                 "INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, ID_LINHA_PRODUCAO) VALUES (60, 'OP 60', 5)");
             b.sql("UPDATE ZEFRA_VEN.RECEPCAO_PRODUTO SET CODIGO_ENTIDADE = NULL");
             CaixaComo(b, QStringLiteral("ID_TABELA_PCP = 60, ID_ITEM_RECEPCAO_PRODUTO = 41"));
         },
         {}},
        {"reclassified",
         [](BancoConsulta& b) {
             b.sql("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (2, 10002, "
                   "'PICANHA BOVINA MATURADA EMBALADA A VACUO PARA EXPORTACAO MERCADO EUROPEU LOTE ESPECIAL')");
             b.sql("INSERT INTO ZEFRA_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, DESCRICAO) VALUES (30, 'LOJA')");
             b.sql(
                 "INSERT INTO ZEFRA_MAT.TRANSFORMACAO_PRODUTO (ID_TRANSFORMACAO_PRODUTO, CODIGO_ALMOXARIFADO_DESTINO, "
                 "DATA_TRANSFORMACAO) VALUES (15, 30, TO_DATE('08/03/2024 16:00', 'DD/MM/YYYY HH24:MI'))");
             b.sql(
                 "INSERT INTO ZEFRA_MAT.TRANSFORMACAO_PRODUTO_ITEM (ID_TRANSFORMACAO_PRODUTO_ITEM, ID_TRANSFORMACAO_PRODUTO, "
                 "ID_LOTE_ENTRADA, PRODUTO_ORIGEM, QUANTIDADE_CONFERIDA) VALUES (16, 15, 1, 2, 4)");
         },
         {QStringLiteral(
             "Reclassificação | 08/03/2024 16:00:00 | Transformação Loja: 15 | Almoxarifado Destino: 30 - LOJA | "
             "Produto Destino: 10002 - PICANHA BOVINA MATURADA EMBALADA A VACUO PARA EXPORTACAO MER |   | "
             "Quantidade de Peças: 4 |   | Reclassificado | 0 | 18.50 Kg")}},
    };
    for (const CasoHistorico& c : casos) {
        SCOPED_TRACE(c.nome);
        BancoConsulta local;
        Cadastros(local);
        local.caixa(1, kCaixa);
        c.prepara(local);
        TConsultasEtiqueta q;
        q.AbreLoteEntrada(kCaixa);
        ASSERT_FALSE(q.Q_LoteEntrada.isEmpty());
        q.AbreOperacoes();
        EXPECT_EQ(Linhas(q.Q_Operacoes, kColunasHistorico), c.esperado);
    }
}

// ---------------------------------------------------------------------------------------------
// Traceability details and address movements

struct CasoDetalhe {
    const char* nome;
    std::function<void(BancoConsulta&)> prepara;
    QStringList esperado; // DATA_ABATE | LOTE_RECEPCAO | PROCEDENCIA | PESO
};

// The box's order 60 with its deboning run 62, slaughter lot 15 of 28/02/2024 from a farm, and
// a quarter box (id 5) of that lot.
void Rastreio(BancoConsulta& b)
{
    b.sql("INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, CODIGO_EMPRESA, DATA_PROGRAMACAO) "
          "VALUES (60, 'OP 60', 1, TO_DATE('28/02/2024', 'DD/MM/YYYY'))");
    b.sql("INSERT INTO ZEFRA_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, ID_TABELA_PCP) VALUES (62, 60)");
    b.sql(
        "INSERT INTO ZEFRA_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, CIDADE, UF) VALUES (1, 'FAZENDA X', 'PALMAS', 'TO')");
    b.sql(
        "INSERT INTO ZEFRA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_PROPRIEDADE_RURAL) VALUES (1, 1, 1)");
    b.sql("INSERT INTO ZEFRA_PEC.LOTE_ABATE (ID_LOTE_ABATE, DATA, SEQUENCIA, ID_ORDEM_COMPRA_GADO) "
          "VALUES (7, TO_DATE('28/02/2024', 'DD/MM/YYYY'), 15, 1)");
    b.sql("INSERT INTO ZEFRA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE) VALUES (8, 7)");
    b.caixa(5, QStringLiteral("000000005001"));
    b.sql("INSERT INTO ZEFRA_PCP.QUARTEIO (ID_QUARTEIO, ID_LOTE_ENTRADA, ID_TABELA_PCP, ID_REGISTRO_ABATE, PESO) "
          "VALUES (1, 5, 60, 8, 70)");
    b.sql("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_TABELA_PCP = 60, DATA_IMPRESSA = TO_DATE('01/03/2024', 'DD/MM/YYYY') "
          "WHERE ID_LOTE_ENTRADA = 1");
}

void Classificacao(BancoConsulta& b, const char* tipo)
{
    b.sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET TIPO_CLASSIFICACAO = '%1'").arg(QLatin1String(tipo)));
}

TEST(ConsultasEtiqueta, DetailsTraceTheMeatOfEachKindOfBox)
{
    const QString kLote = QStringLiteral("28/02/2024 | 15 | FAZENDA X - PALMAS/TO");
    const std::vector<CasoDetalhe> casos{
        {"boneless: the quarters its order deboned",
         [](BancoConsulta& b) {
             b.sql(
                 "INSERT INTO ZEFRA_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, ID_LOTE_ENTRADA, PESO) "
                 "VALUES (1, 62, 5, 69.5)");
         },
         {kLote + QStringLiteral(" | 69,5")}},
        {"boneless printed on another day: nothing",
         [](BancoConsulta& b) {
             b.sql(
                 "INSERT INTO ZEFRA_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, ID_LOTE_ENTRADA, PESO) "
                 "VALUES (1, 62, 5, 69.5)");
             b.sql(
                 "UPDATE ZEFRA_PCP.LOTE_ENTRADA SET DATA_IMPRESSA = TO_DATE('02/03/2024', 'DD/MM/YYYY') WHERE ID_LOTE_ENTRADA = 1");
         },
         {}},
        {"received quarters: supplier and inspection number",
         [](BancoConsulta& b) {
             b.sql("INSERT INTO ZEFRA_VEN.ENTIDADE (CODIGO_ENTIDADE, RAZAO_SOCIAL) VALUES (50, 'FORNECEDOR SA')");
             b.sql("INSERT INTO ZEFRA_VEN.RECEPCAO_PRODUTO (ID_RECEPCAO_PRODUTO, CODIGO_ENTIDADE) VALUES (40, 50)");
             b.sql(
                 "INSERT INTO ZEFRA_VEN.ITEM_RECEPCAO_PRODUTO (ID_ITEM_RECEPCAO_PRODUTO, ID_RECEPCAO_PRODUTO) VALUES (41, 40)");
             b.sql(
                 "INSERT INTO ZEFRA_PCP.RECEPCAO_ITEM_RASTREADO (ID_RECEPCAO_ITEM_RASTREADO, ID_ITEM_RECEPCAO_PRODUTO, SIF) "
                 "VALUES (1, 41, '1234')");
             b.caixa(6, QStringLiteral("000000006001"), QStringLiteral("01/03/2024 08:00:00"),
                     QStringLiteral("ID_ITEM_RECEPCAO_PRODUTO = 41, DATA_ABATE = TO_DATE('27/02/2024', 'DD/MM/YYYY')"));
             b.sql(
                 "INSERT INTO ZEFRA_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, ID_LOTE_ENTRADA, PESO) "
                 "VALUES (1, 62, 6, 40)");
             b.sql(
                 "INSERT INTO ZEFRA_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, ID_LOTE_ENTRADA, PESO) "
                 "VALUES (2, 62, 6, 2.5)");
         },
         {QStringLiteral("27/02/2024 | 40 | 50 - FORNECEDOR SA - SIF: 1234 | 42,5")}},
        {"bone-in: its own quarters, the weighing before the quarter",
         [](BancoConsulta& b) {
             Classificacao(b, "CCO");
             b.sql(
                 "INSERT INTO ZEFRA_PCP.QUARTEIO (ID_QUARTEIO, ID_LOTE_ENTRADA, ID_TABELA_PCP, ID_REGISTRO_ABATE, PESO) "
                 "VALUES (2, 1, 60, 8, 71)");
         },
         {QStringLiteral("28/02/2024 | 15 | FAZENDA X - PALMAS/TO | 71")}},
        {"offal: the lots slaughtered on the order's day",
         [](BancoConsulta& b) {
             Classificacao(b, "MIU");
             b.sql(
                 "INSERT INTO ZEFRA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, PESO) VALUES (1, 7, 250)");
             b.sql(
                 "INSERT INTO ZEFRA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, PESO) VALUES (2, 7, 260)");
         },
         {QStringLiteral("28/02/2024 | 15 | FAZENDA X - PALMAS/TO | 18,5")}},
        {"offal of a lot without carcass weighings: nothing", [](BancoConsulta& b) { Classificacao(b, "MIU"); }, {}},
    };
    for (const CasoDetalhe& c : casos) {
        SCOPED_TRACE(c.nome);
        BancoConsulta local;
        local.caixa(1, kCaixa);
        Rastreio(local);
        c.prepara(local);
        db::Query q;
        q.setSql(TConsultasEtiqueta::SqlDetalhe());
        q.paramByName(QStringLiteral("ID_LOTE_ENTRADA")).setAsFloat(1);
        q.paramByName(QStringLiteral("Data_Abate")).setAsDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        q.open();
        EXPECT_EQ(Linhas(q,
                         {QStringLiteral("DATA_ABATE"), QStringLiteral("LOTE_RECEPCAO"), QStringLiteral("PROCEDENCIA"),
                          QStringLiteral("PESO")}),
                  c.esperado);
    }
}

TEST_F(ConsultasTest, AddressMovementsFallBackToTheAddressesChamberAndTheBoxsAddress)
{
    b.sql("INSERT INTO ZEFRA_MAT.CAMARA (ID_CAMARA, DESCRICAO) VALUES (1, 'CAMARA 01')");
    b.sql("INSERT INTO ZEFRA_MAT.CAMARA (ID_CAMARA, DESCRICAO) VALUES (2, 'CAMARA 02')");
    b.sql(
        "INSERT INTO ZEFRA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, ID_CAMARA, DESCRICAO) VALUES (5, 1, 'RUA A 01')");
    b.sql(
        "INSERT INTO ZEFRA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, ID_CAMARA, DESCRICAO) VALUES (6, 2, 'RUA B 07')");
    b.caixa(1, kCaixa, QStringLiteral("01/03/2024 08:00:00"), QStringLiteral("ID_ENDERECO_ALMOXARIFADO = 6"));
    // Newest first in the table; the dialog lists them oldest first. The second movement has
    // no chamber of its own, the third no address.
    b.sql(
        "INSERT INTO ZEFRA_PCP.ENDERECAMENTO_CAIXA (ID_ENDERECAMENTO_CAIXA, ID_LOTE_ENTRADA, ID_CAMARA, DATA, USUARIO) "
        "VALUES (3, 1, 2, TO_DATE('06/03/2024 08:00', 'DD/MM/YYYY HH24:MI'), 'C')");
    b.sql(
        "INSERT INTO ZEFRA_PCP.ENDERECAMENTO_CAIXA (ID_ENDERECAMENTO_CAIXA, ID_LOTE_ENTRADA, ID_ENDERECO_ALMOXARIFADO, DATA, "
        "DATA_SAIDA, USUARIO) VALUES (2, 1, 5, TO_DATE('02/03/2024 08:00', 'DD/MM/YYYY HH24:MI'), "
        "TO_DATE('06/03/2024 08:00', 'DD/MM/YYYY HH24:MI'), 'B')");
    b.sql(
        "INSERT INTO ZEFRA_PCP.ENDERECAMENTO_CAIXA (ID_ENDERECAMENTO_CAIXA, ID_LOTE_ENTRADA, ID_CAMARA, ID_ENDERECO_ALMOXARIFADO, "
        "DATA, DATA_SAIDA, USUARIO) VALUES (1, 1, 1, 5, TO_DATE('01/03/2024 10:00', 'DD/MM/YYYY HH24:MI'), "
        "TO_DATE('02/03/2024 08:00', 'DD/MM/YYYY HH24:MI'), 'A')");
    db::Query q;
    q.setSql(TConsultasEtiqueta::SqlEnderecamento());
    q.paramByName(QStringLiteral("id_lote_entrada")).setAsFloat(1);
    q.open();
    EXPECT_EQ(Linhas(q,
                     {QStringLiteral("DATA_ENTRADA"), QStringLiteral("DATA_SAIDA"), QStringLiteral("DESCRICAO_CAMARA"),
                      QStringLiteral("DESCRICAO_ENDERECO"), QStringLiteral("USUARIO")}),
              (QStringList{QStringLiteral("01/03/2024 10:00 | 02/03/2024 08:00 | CAMARA 01 | RUA A 01 | A"),
                           QStringLiteral("02/03/2024 08:00 | 06/03/2024 08:00 | CAMARA 01 | RUA A 01 | B"),
                           QStringLiteral("06/03/2024 08:00 |  | CAMARA 02 | RUA B 07 | C")}));
}

} // namespace
