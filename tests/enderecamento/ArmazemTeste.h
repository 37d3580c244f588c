#pragma once

// The small store that the addressing tests share: company 1 (store 10) with chamber 3 and its
// addresses of every kind, company 2 (store 50) with chamber 5, two products and pallets in
// every situation. Addresses are numbered 30 + their code's last digit ("301" is address 31).
//
//   301 U free          302 U holds pallet 20    303 C of 2 positions   304 L no mixing, holds
//   305 L blocked       306 L market 2           307 inactive                pallet 21 (product 2)
//   308 C of 1, holds pallet 22                  309 U marked allocated, empty
//   310 L no mixing, empty                       501 chamber 5 of company 2
//
// Pallets: 10, 11 complete of product 1; 12 incomplete of product 2; 13 mixed; 14 of product 1
// for market 2; 15 of product 1 for market 3; 16 open ('A'); 17 closed ('E').

#include "../pallet/BancoPallet.h"

inline void Endereco(BancoPallet& b, int id, int camara, int almox, const QString& busca, const QString& tipo,
                     int alocado, int posicoes, int mistura, int ativo = 1,
                     const QString& situacao = QStringLiteral("A"), const QVariant& mercado = QVariant())
{
    b.linhas.insert(QStringLiteral("ZEFRA_MAT.ENDERECO_ALMOXARIFADO"),
                    {{QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), id},
                     {QStringLiteral("ID_CAMARA"), camara},
                     {QStringLiteral("CODIGO_ALMOXARIFADO"), almox},
                     {QStringLiteral("BUSCA"), busca},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("END ") + busca},
                     {QStringLiteral("ATIVO"), ativo},
                     {QStringLiteral("TIPO_ENDERECO"), tipo},
                     {QStringLiteral("ALOCADO"), alocado},
                     {QStringLiteral("NUMERO_POSICOES"), posicoes},
                     {QStringLiteral("PERMITE_MISTURAR_PRODUTOS"), mistura},
                     {QStringLiteral("SITUACAO"), situacao},
                     {QStringLiteral("ID_DESTINO_ABATE"), mercado}});
}

inline void PreparaArmazem(BancoPallet& b, int informaCamara = 1)
{
    b.sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETROS (CODIGO_EMPRESA, MENSAGEM_AUTOMATICA, "
                         "INFORMA_CAMARA_ENDERECAMENTO) VALUES (1, 0, %1)")
              .arg(informaCamara));
    b.sql(QStringLiteral("INSERT INTO ZEFRA_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) "
                         "VALUES (10, 'ACABADO', 1)"));
    b.sql(QStringLiteral("INSERT INTO ZEFRA_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) "
                         "VALUES (50, 'FILIAL', 2)"));
    b.sql(QStringLiteral("INSERT INTO ZEFRA_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, DESCRICAO, NUMERO_CAMARA, ATIVO) "
                         "VALUES (3, 3, 'CAMARA 03', 3, 1)"));
    b.sql(QStringLiteral("INSERT INTO ZEFRA_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, DESCRICAO, NUMERO_CAMARA, ATIVO) "
                         "VALUES (5, 5, 'CAMARA 05', 5, 1)"));
    const QString U = QStringLiteral("U"), L = QStringLiteral("L"), C = QStringLiteral("C");
    Endereco(b, 31, 3, 10, QStringLiteral("301"), U, 0, 1, 1);
    Endereco(b, 32, 3, 10, QStringLiteral("302"), U, 1, 1, 1);
    Endereco(b, 33, 3, 10, QStringLiteral("303"), C, 0, 2, 1);
    Endereco(b, 34, 3, 10, QStringLiteral("304"), L, 1, 10, 0);
    Endereco(b, 35, 3, 10, QStringLiteral("305"), L, 0, 10, 1, 1, QStringLiteral("B"));
    Endereco(b, 36, 3, 10, QStringLiteral("306"), L, 0, 10, 1, 1, QStringLiteral("A"), 2);
    Endereco(b, 37, 3, 10, QStringLiteral("307"), L, 0, 10, 1, 0);
    Endereco(b, 38, 3, 10, QStringLiteral("308"), C, 1, 1, 1);
    Endereco(b, 39, 3, 10, QStringLiteral("309"), U, 1, 1, 1);
    Endereco(b, 40, 3, 10, QStringLiteral("310"), L, 0, 10, 0);
    Endereco(b, 51, 5, 50, QStringLiteral("501"), L, 0, 10, 1);
    b.sql(QStringLiteral("INSERT INTO ZEFRA_MAT.MOTIVO_BLOQUEIO_ENDERECO (ID_MOTIVO_BLOQUEIO_ENDERECO, DESCRICAO) "
                         "VALUES (1, 'PISO')"));
    // An older release of the address and its newer block: the block is what counts.
    b.sql(QStringLiteral("INSERT INTO ZEFRA_MAT.HISTORICO_BLOQUEIO_ENDERECO (ID_HISTORICO_BLOQUEIO_ENDERECO, "
                         "ID_ENDERECO_ALMOXARIFADO, ID_MOTIVO_BLOQUEIO_ENDERECO, TIPO, DATA) VALUES "
                         "(1, 35, 1, 'L', TO_DATE('01/03/2024', 'DD/MM/YYYY'))"));
    b.sql(QStringLiteral("INSERT INTO ZEFRA_MAT.HISTORICO_BLOQUEIO_ENDERECO (ID_HISTORICO_BLOQUEIO_ENDERECO, "
                         "ID_ENDERECO_ALMOXARIFADO, ID_MOTIVO_BLOQUEIO_ENDERECO, TIPO, DATA) VALUES "
                         "(2, 35, 1, 'B', TO_DATE('02/03/2024', 'DD/MM/YYYY'))"));

    b.linha(1, QStringLiteral("D"));
    b.produto(1, 111, 1, 3);
    b.produto(2, 222, 1, 3);
    const QString N = QStringLiteral("N");
    b.pallet(10, N, 1, QStringLiteral("C"));
    b.pallet(11, N, 1, QStringLiteral("C"));
    b.pallet(12, N, 2, QStringLiteral("I"));
    b.pallet(13, QStringLiteral("M"), 0, QStringLiteral("C"));
    b.pallet(14, N, 1, QStringLiteral("C"), QStringLiteral("ID_DESTINO_ABATE = 2"));
    b.pallet(15, N, 1, QStringLiteral("C"), QStringLiteral("ID_DESTINO_ABATE = 3"));
    b.pallet(16, N, 1, QStringLiteral("A"));
    b.pallet(17, N, 1, QStringLiteral("E"));
    b.pallet(20, N, 1, QStringLiteral("C"), QStringLiteral("ID_ENDERECO_ALMOXARIFADO = 32"));
    b.pallet(21, N, 2, QStringLiteral("C"), QStringLiteral("ID_ENDERECO_ALMOXARIFADO = 34"));
    b.pallet(22, N, 1, QStringLiteral("C"), QStringLiteral("ID_ENDERECO_ALMOXARIFADO = 38"));
}

// Where a pallet is stored (0: nowhere).
inline int EnderecoDoPallet(BancoPallet& b, int pallet)
{
    return int(
        b.numero(QStringLiteral("SELECT NVL(ID_ENDERECO_ALMOXARIFADO, 0) FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = %1")
                     .arg(pallet)));
}

inline int Alocado(BancoPallet& b, int endereco)
{
    return int(b.numero(
        QStringLiteral("SELECT ALOCADO FROM ZEFRA_MAT.ENDERECO_ALMOXARIFADO WHERE ID_ENDERECO_ALMOXARIFADO = %1")
            .arg(endereco)));
}

// Where every pallet is and which addresses are allocated: equal texts before and after an
// action mean that it stored nothing.
inline QString Armazem(BancoPallet& b)
{
    QString s;
    for (const auto& r : b.conexao
                             ->execute(QStringLiteral("SELECT ID_PALLET, NVL(ID_ENDERECO_ALMOXARIFADO, 0) FROM "
                                                      "ZEFRA_PCP.PALLET ORDER BY 1"))
                             .rows)
        s += QStringLiteral("%1@%2 ").arg(r[0].toInt()).arg(r[1].toInt());
    for (const auto& r : b.conexao
                             ->execute(QStringLiteral("SELECT ID_ENDERECO_ALMOXARIFADO, ALOCADO FROM "
                                                      "ZEFRA_MAT.ENDERECO_ALMOXARIFADO ORDER BY 1"))
                             .rows)
        s += QStringLiteral("E%1:%2 ").arg(r[0].toInt()).arg(r[1].toInt());
    return s;
}
