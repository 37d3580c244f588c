#include "devices/Rotinas.h"

#include "platform/db/Database.h"
#include "support/PlantDbFixture.h"

#include <gtest/gtest.h>

namespace {

// A fresh plant database adopted as "Data_Base", the way the plug-in sees the host's.
class PeripheralParameters : public ::testing::Test {
protected:
    PeripheralParameters()
        : database(db::moduleSession(), QStringLiteral("Data_Base"))
    {
        database.adoptHandle(&plant.db());
    }
    ~PeripheralParameters() override { database.detachHandle(); }

    void sql(const QString& statement) { plant.sql(statement); }

    // Station 10 of company 1, "LINHA1", with a station-level scale set-up.
    void station()
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA, CODIGO_EMPRESA, ESTACAO, "
                           "BALANCA, PORTA, BITS_SEGUNDOS, BITS_PARADA, PARIDADE, CONTROLE_FLUXO, CARACTER_ESTAB, "
                           "PORTA_LEITOR, TIPO_LEITOR, STRING_FIM_LEITOR, PORTA_LEITOR_2, BITS_SEGUNDOS_LEITOR_2, "
                           "PORTA_LEITOR_PH, PARIDADE_LEITOR_PH, STRING_FIM_LEITOR_PH) "
                           "VALUES (10, 1, 'LINHA1', 'lider', 'com4', 4800, 1.5, 'ímpar', 'XON', 'ST', "
                           "'com5', 'S', CHR(13) || CHR(10), 'com6', 2400, 'com7', 'Par', '#')"));
    }
    void scaleRow(int id, const QString& padrao, const QString& modelo, const QString& porta)
    {
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.PARAMETRO_BALANCA_ITEM (ID_PARAMETRO_BALANCA_ITEM, "
                "ID_PARAMETRO_BALANCA, ID_BALANCA, PADRAO, COMUNICACAO, PORTA) VALUES (%1, 10, %2, %3, 'S', %4)")
                .arg(id)
                .arg(modelo, padrao, porta));
    }

    plantdb::test::PlantDbFixture plant;
    db::Database database;
    TParametrizacaoPeriferico p;
};

TEST_F(PeripheralParameters, DemoStationHasAScaleAndAReader)
{
    plantdb::seedDemo(plant.db());
    CarregarParametrizacaoPerifericoPadrao(1, "DEMO", p);
    ASSERT_TRUE(p.Parametrizado);
    EXPECT_EQ(p.Balanca, "GENERICA");
    EXPECT_EQ(p.TipoRotinaBalanca, "G");
    EXPECT_EQ(p.balancaComunicacao, "S");
    EXPECT_EQ(p.PortaComunicacao, "COM1");
    EXPECT_EQ(p.CaracterInicio, 2);
    EXPECT_EQ(p.CaracterFim, 3);
    EXPECT_EQ(p.CaracterEstab, "S");
    EXPECT_EQ(p.PortaComunicacaoLeitor, "COM2");
    EXPECT_EQ(p.TipoLeitor, "S");
    EXPECT_EQ(p.StringFimLeitor, "\r\n");
    EXPECT_EQ(p.id_parametro_balanca_item.toInt(), 1);
    EXPECT_EQ(p.id_parametro_balanca.toInt(), 1);

    // The TCP scale: its own address, frame length and positions (a frame cut from the stream
    // starts after STX), the station's framing otherwise.
    CarregarParametrizacaoPeriferico(1, "DEMO", 2, p);
    ASSERT_TRUE(p.Parametrizado);
    EXPECT_EQ(p.balancaComunicacao, "I");
    EXPECT_EQ(p.balancaIP, "127.0.0.1");
    EXPECT_EQ(p.balancaIpPorta, 4001);
    EXPECT_EQ(p.TamanhoBuffer, 10);
    EXPECT_EQ(p.PosicoesInicioPeso, 3);
    EXPECT_EQ(p.PosicoesInicioEstab, 1);
    EXPECT_EQ(p.CaracterEstab, "S");
}

TEST_F(PeripheralParameters, StationValuesAreConvertedAsTheScreensExpect)
{
    station();
    CarregarParametrizacaoPerifericoPadrao(1, "LINHA1", p);
    ASSERT_TRUE(p.Parametrizado);
    EXPECT_EQ(p.Paridade, ppImpar);        // any case, accented
    EXPECT_EQ(p.ParidadeLeitor, ppEspaco); // null is space, not none
    EXPECT_EQ(p.ControleFluxo, cfNenhum);  // unknown text
    EXPECT_EQ(p.CaracterEstab, "S");       // first character only
    EXPECT_EQ(p.PortaComunicacao, "COM4"); // ports upper-cased
    EXPECT_EQ(p.PortaComunicacaoLeitor, "COM5");
    EXPECT_EQ(p.PortaComunicacaoLeitor2, "COM6");
    EXPECT_EQ(p.BitsSegundosLeitor2, 2400);
    EXPECT_EQ(p.PortaComunicacaoLeitorPH, "COM7");
    EXPECT_EQ(p.ParidadeLeitorPH, ppPar);
    EXPECT_EQ(p.StringFimLeitorPH, "#");
    EXPECT_DOUBLE_EQ(p.BitsParada, 1.5);
    EXPECT_EQ(p.UtilizaEstabilizacaoBalanca, 0); // null column reads 0 once a row is found
    // Without scale rows: the station's model name, the generic routine, no scale row.
    EXPECT_EQ(p.Balanca, "LIDER");
    EXPECT_EQ(p.TipoRotinaBalanca, "G");
    EXPECT_EQ(p.id_parametro_balanca_item.toInt(), 0);
    EXPECT_EQ(p.id_parametro_balanca.toInt(), 10);
}

TEST_F(PeripheralParameters, ScaleRowOverridesTheStationAndNamesItsModel)
{
    station();
    sql("INSERT INTO ZEFRA_PCP.BALANCA (ID_BALANCA, NOME_MODELO_BALANCA, ROTINA, FORMA_ENVIO_PESO) "
        "VALUES (7, 'toledo', 't', 1)");
    scaleRow(21, "1", "7", "'COM8'");
    scaleRow(22, "NULL", "NULL", "NULL");
    CarregarParametrizacaoPeriferico(1, "LINHA1", 21, p);
    EXPECT_EQ(p.Balanca, "TOLEDO");
    EXPECT_EQ(p.TipoRotinaBalanca, "T");
    EXPECT_EQ(p.PortaComunicacao, "COM8");
    EXPECT_EQ(p.FormaEnvioPeso, 1);
    EXPECT_EQ(p.BitsSegundos, 4800); // not overridden: the station's

    CarregarParametrizacaoPeriferico(1, "LINHA1", 22, p); // a row without a model
    EXPECT_EQ(p.Balanca, "LIDER");
    EXPECT_EQ(p.TipoRotinaBalanca, "G");
    EXPECT_EQ(p.PortaComunicacao, "COM4");
}

TEST_F(PeripheralParameters, SeveralDefaultScaleRowsAlwaysGiveTheLowestId)
{
    station();
    scaleRow(32, "1", "NULL", "'COM2'");
    scaleRow(31, "NULL", "NULL", "'COM1'");
    scaleRow(30, "0", "NULL", "'COM9'");
    CarregarParametrizacaoPerifericoPadrao(1, "LINHA1", p);
    EXPECT_EQ(p.id_parametro_balanca_item.toInt(), 31);
    EXPECT_EQ(p.PortaComunicacao, "COM1");
}

// A row that is not found leaves nothing of an earlier load in the record.
TEST_F(PeripheralParameters, NoRowResetsEveryField)
{
    station();
    scaleRow(40, "0", "NULL", "'COM2'");
    const TParametrizacaoPeriferico vazio;
    struct Caso {
        int empresa;
        const char* estacao;
        int item;
    } casos[] = {
        {1, "LINHA1", 0},  // every scale row is marked not default
        {1, "LINHA1", 99}, // a scale row of no station
        {2, "LINHA1", 40}, // another company
        {1, "linha1", 40}, // the name as the screens pass it: exact
    };
    for (const Caso& c : casos) {
        CarregarParametrizacaoPeriferico(1, "LINHA1", 40, p);
        ASSERT_TRUE(p.Parametrizado);
        CarregarParametrizacaoPeriferico(c.empresa, c.estacao, c.item, p);
        EXPECT_EQ(p, vazio) << c.empresa << " " << c.estacao << " " << c.item;
    }
    EXPECT_EQ(vazio.UtilizaEstabilizacaoBalanca, 1);
    EXPECT_EQ(vazio.UtilizaEstabilizacaoBalancao, 1);
}

TEST_F(PeripheralParameters, DatabaseErrorsReachTheCaller)
{
    sql("DROP TABLE ZEFRA_PCP.BALANCA");
    EXPECT_THROW(CarregarParametrizacaoPerifericoPadrao(1, "LINHA1", p), db::DatabaseError);
}

TEST_F(PeripheralParameters, DetectedPortIsStoredForTheScaleRow)
{
    station();
    scaleRow(50, "1", "NULL", "'COM3'");
    CarregarParametrizacaoPerifericoPadrao(1, "LINHA1", p);
    GravarPortaSerialBalanca(p, "COM7");
    GravarPortaSerialBalanca(p, "  "); // a blank name stores nothing
    const auto r = plant.sql("SELECT PORTA FROM ZEFRA_PCP.PARAMETRO_BALANCA_ITEM WHERE ID_PARAMETRO_BALANCA_ITEM = 50");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toString(), "COM7");
}

} // namespace
