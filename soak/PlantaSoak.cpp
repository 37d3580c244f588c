/*
 * Builds the database a soak run works on, and derives by arithmetic the ids, numbers and codes of
 * its stations, boxes and pallets. Cria lays down the schema and the demo rows first, because the
 * later steps update or copy those rows, then adds the product data and each station's own rows.
 * The naming methods keep no state, so separate processes that pass the same station and k get the
 * same values. GravaPortaBalanca runs later, on a plant that Cria has already made.
 */
#include "PlantaSoak.h"

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Schema.h"

namespace {

using plantdb::BindType;
using plantdb::BindValue;

// Ids are bound as floating point too; a double holds whole numbers exactly up to 2^53, far above
// the ids made here.
BindValue Numero(const char* nome, double valor)
{
    return {QString::fromLatin1(nome), BindType::Float, valor};
}

BindValue Texto(const char* nome, const QString& valor)
{
    return {QString::fromLatin1(nome), BindType::Text, valor};
}

// The soak product read into pallets and its own shelves for the production product. The labels'
// numbers come from the demo's sequence, which already starts past every box the demo holds.
void Produtos(plantdb::Connection& c)
{
    c.execute(
        QStringLiteral(
            "INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, "
            "QUANTIDADE_CAIXA_PALLET, CODIGO_UNIDADE_MEDIDA) VALUES (:S, :C, 'ALCATRA BOVINA SOAK', 1, :Q, 'KG')"),
        {Numero("S", TPlantaSoak::kSequencialLeitura), Numero("C", TPlantaSoak::kProdutoLeitura),
         Numero("Q", TPlantaSoak::kCaixasPorPallet)});
    // These two updates change rows that must already exist: run before the demo rows are seeded,
    // they would match nothing and leave the plan and the parameters as they were.
    c.execute(QStringLiteral(
        "UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET QUANTIDADE_PRODUZIR = 100000000 WHERE ID_TABELA_PCP = 9011"));
    c.execute(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET UTILIZA_ESTOCAGEM_PRODUCAO = 1, MENSAGEM_AUTOMATICA = 1, "
                             "IMP_ETIQUETA_MONTAGEM_PALLET = 1 WHERE CODIGO_EMPRESA = 1"));
    // Four shelves of 50 slots for the production product; once they are full its boxes go
    // on unshelved, as on a line whose store is full.
    for (int p = 1; p <= 4; ++p) {
        c.execute(QStringLiteral("INSERT INTO ZEFRA_PCP.PRATELEIRA (NUMERO_PRATELEIRA, CORREDOR, SEQUENCIAL_PRODUTO) "
                                 "VALUES (:P, 1, 1)"),
                  {Numero("P", 990 + p)});
        // Slot ids leave room for 99 per shelf, so the 50 used here cannot collide: p = 2 and s =
        // 7 give id 99207 on shelf 992, with 7 as both ORDEM and POSICAO.
        for (int s = 1; s <= 50; ++s)
            c.execute(QStringLiteral(
                          "INSERT INTO ZEFRA_PCP.ITEM_PRATELEIRA (ID_ITEM_PRATELEIRA, NUMERO_PRATELEIRA, ORDEM, "
                          "NIVEL, POSICAO) VALUES (:I, :P, :O, 1, :O)"),
                      {Numero("I", 99000 + p * 100 + s), Numero("P", 990 + p), Numero("O", s)});
    }
}

// The open pallets of a pair of reading stations and the boxes on its line, labelled and on no
// pallet, under the name of the pair's first station.
void EstacaoLeitura(plantdb::Connection& c, int estacao, int leituras)
{
    const QString nome = TPlantaSoak::NomeEstacao(estacao);
    // The count leaves spare pallets beyond the full ones: 100 boxes give 100 / 12 + 4 = 12
    // pallets, of which 9 would hold them all.
    for (int k = 1; k <= TPlantaSoak::PalletsPara(leituras); ++k)
        c.execute(QStringLiteral(
                      "INSERT INTO ZEFRA_PCP.PALLET (ID_PALLET, SEQUENCIAL_PRODUTO, DATA_ABERTURA, USUARIO_ABERTURA, "
                      "SITUACAO, ID_CAMARA, TIPO, ORIGEM, NOME_TERMINAL, PESO, DESMONTAR_AUTOMATICO) "
                      "VALUES (:P, :S, SYSDATE, 'ZEFRA', 'I', 1, 'N', 'E', :T, 0, 0)"),
                  {Numero("P", double(TPlantaSoak::IdPallet(estacao, k))), Numero("S", TPlantaSoak::kSequencialLeitura),
                   Texto("T", nome)});
    // The box rows carry the fixed terminal name 'LINHA SOAK', so only their id and number tie
    // them to the pair.
    for (int k = 1; k <= leituras; ++k)
        c.execute(QStringLiteral(
                      "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, DATA_PRODUCAO, "
                      "SEQUENCIAL_PRODUTO, PESO, QUANTIDADE, TARA_TOTAL, PRODUCAO, ID_TABELA_PCP, NOME_TERMINAL, "
                      "CANCELADO, EXPEDIDO, LIBERADO) "
                      "VALUES (:I, :N, TRUNC(SYSDATE), :S, :P, 1, 0.5, 1, 1, 'LINHA SOAK', 0, 0, 1)"),
                  {Numero("I", double(TPlantaSoak::IdCaixa(estacao, k))),
                   Texto("N", TPlantaSoak::NumeroCaixa(estacao, k)), Numero("S", TPlantaSoak::kSequencialLeitura),
                   Numero("P", TPlantaSoak::PesoCaixa(k))});
}

// A station's peripherals as the demo station's, under its own name and row ids; a production
// station's scale on TCP (its port is written when the station opens it).
void Perifericos(plantdb::Connection& c, int estacao, bool producao)
{
    // The id 900 + estacao keys the station's row here, its scale item below and the update in
    // GravaPortaBalanca; change it in all of them together.
    const std::vector<BindValue> b{Numero("ID", 900 + estacao), Texto("E", TPlantaSoak::NomeEstacao(estacao))};
    // INSERT ... SELECT copies the 'DEMO' row and replaces the id, the names and the few literals
    // in the list. The select list must stay in the order of the column list, and without a 'DEMO'
    // row nothing is inserted.
    c.execute(
        QStringLiteral(
            "INSERT INTO ZEFRA_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA, CODIGO_EMPRESA, ESTACAO, NOME_ALIAS, BALANCA, "
            "  ARMAZENA_BUFFER, BITS_DADOS, BITS_PARADA, BITS_SEGUNDOS, CARACTER_ESTAB, CARACTER_ZERADA, CONTROLE_FLUXO, "
            "  FIM_STRING, INICIO_STRING, NUMERO_DECIMAIS, PARIDADE, PORTA, POSICOES_ESTAB, POSICOES_PESO, "
            "  QUANTIDADE_VERIFICACAO_PESO, SLEEP, TAMANHO_STRING, UTILIZA_ESTABILIZACAO_BALANCA, "
            "  UTILIZA_ESTABILIZACAO_BALANCAO, TIPO_LEITOR, USA_SPOOL_IMPRESSAO_ETIQUETA, TERMINAL_SEM_PORTA_SERIAL, "
            "  PORTA_IMPRESSORA_1, RESOLUCAO_IMPRESSORA_ZEBRA) "
            "SELECT :ID, CODIGO_EMPRESA, :E, :E, BALANCA, ARMAZENA_BUFFER, BITS_DADOS, BITS_PARADA, BITS_SEGUNDOS, "
            "  CARACTER_ESTAB, CARACTER_ZERADA, CONTROLE_FLUXO, FIM_STRING, INICIO_STRING, NUMERO_DECIMAIS, PARIDADE, "
            "  PORTA, POSICOES_ESTAB, POSICOES_PESO, QUANTIDADE_VERIFICACAO_PESO, SLEEP, TAMANHO_STRING, "
            "  UTILIZA_ESTABILIZACAO_BALANCA, UTILIZA_ESTABILIZACAO_BALANCAO, 'T', 0, 0, 'LPT1', "
            "  RESOLUCAO_IMPRESSORA_ZEBRA "
            "  FROM ZEFRA_PCP.PARAMETRO_BALANCA WHERE ESTACAO = 'DEMO'"),
        b);
    // Only :ID is bound here, and it serves as both the item's id and its parent's. IP_PORTA stays
    // 0 until GravaPortaBalanca fills it in.
    if (producao)
        c.execute(QStringLiteral(
                      "INSERT INTO ZEFRA_PCP.PARAMETRO_BALANCA_ITEM (ID_PARAMETRO_BALANCA_ITEM, ID_PARAMETRO_BALANCA, "
                      "  ID_BALANCA, DESCRICAO_BALANCA, PADRAO, COMUNICACAO, IP, IP_PORTA, PROTOCOLO_CAPTURA_PESO, "
                      "  TAMANHO_BUFFER, INICIO_STRING) "
                      "SELECT :ID, :ID, ID_BALANCA, DESCRICAO_BALANCA, 1, 'I', IP, 0, PROTOCOLO_CAPTURA_PESO, "
                      "  TAMANHO_BUFFER, INICIO_STRING "
                      "  FROM ZEFRA_PCP.PARAMETRO_BALANCA_ITEM WHERE ID_PARAMETRO_BALANCA_ITEM = 2"),
                  {b.front()});
}

} // namespace

// Pads to at least two digits: 3 gives "SOAK03".
QString TPlantaSoak::NomeEstacao(int estacao)
{
    return QStringLiteral("SOAK%1").arg(estacao, 2, 10, QLatin1Char('0'));
}

// Each station has a block of 100000 ids, which stay unique while k is below 100000: station 2,
// box 15 is 1200015.
qint64 TPlantaSoak::IdCaixa(int estacao, int k)
{
    return 1000000 + qint64(estacao) * 100000 + k;
}

// Station 2, box 15 gives "7" + "02" + "000015" + "001" = "702000015001". The padding sets a
// minimum width only, so the 12 characters hold for stations up to 99 and k up to 999999.
QString TPlantaSoak::NumeroCaixa(int estacao, int k)
{
    return QLatin1Char('7') + QStringLiteral("%1").arg(estacao, 2, 10, QLatin1Char('0'))
        + QStringLiteral("%1").arg(k, 6, 10, QLatin1Char('0')) + QStringLiteral("001");
}

// Weights repeat every 40 boxes, from 18 to 22.875 kg; box 15 weighs 19.875. Steps of 0.125 are
// exact in binary, so sums of these weights gather no rounding error at this scale.
double TPlantaSoak::PesoCaixa(int k)
{
    return 18 + (k % 40) * 0.125;
}

// The parts must add up to 30 characters, 12 + 5 + 6 + 7, the length by which EtiquetasImpressas
// recognises a box code. Box 15 of station 2 gives "702000015001" + "99001" + "019875" +
// "3240315". Adding 0.5 rounds to the nearest gram before the cast truncates.
QString TPlantaSoak::CodigoCaixa(int estacao, int k)
{
    const int gramas = int(PesoCaixa(k) * 1000 + 0.5);
    return NumeroCaixa(estacao, k) + QString::number(kProdutoLeitura)
        + QStringLiteral("%1").arg(gramas, 6, 10, QLatin1Char('0')) + QStringLiteral("3240315");
}

// Each station has a block of 1000 ids, so k must stay below 1000: station 2, pallet 3 is 502003.
qint64 TPlantaSoak::IdPallet(int estacao, int k)
{
    return 500000 + qint64(estacao) * 1000 + k;
}

// Matches the range IdPallet produces for stations 1 to 99, from 501001 to 599999; both bounds are
// excluded.
bool TPlantaSoak::PalletDaLeitura(qint64 idPallet)
{
    return idPallet > 500000 && idPallet < 600000;
}

void TPlantaSoak::Cria(const QString& arquivo, int leitoras, int produtoras, int leituras)
{
    plantdb::ConnectOptions o;
    o.path = arquivo;
    o.create = true;
    auto c = plantdb::Connection::open(o);
    plantdb::createSchema(*c);
    plantdb::seedDemo(*c);
    Produtos(*c);
    // The rows of all stations go in as one transaction, committed once after the last station.
    c->beginTransaction();
    for (int e = 1; e <= leitoras; ++e) {
        // Only the first station of a pair creates pallets and boxes. With 3 reading stations, 1
        // and 3 create them and 2 shares those of 1, yet each of the three gets its own
        // peripherals.
        if (Grupo(e) == e)
            EstacaoLeitura(*c, e, leituras);
        Perifericos(*c, e, false);
    }
    // Production numbers follow on from the reading ones, which keeps names and row ids distinct:
    // 3 reading and 2 production stations make the latter 4 and 5.
    for (int e = leitoras + 1; e <= leitoras + produtoras; ++e)
        Perifericos(*c, e, true);
    c->commit();
}

// Updates the item row that Perifericos inserted for a production station, so Cria must have run
// with this station among them.
void TPlantaSoak::GravaPortaBalanca(plantdb::Connection& c, int estacao, int porta)
{
    c.execute(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_BALANCA_ITEM SET IP = '127.0.0.1', IP_PORTA = :P "
                             "WHERE ID_PARAMETRO_BALANCA_ITEM = :ID"),
              {Numero("P", porta), Numero("ID", 900 + estacao)});
}
