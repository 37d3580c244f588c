#pragma once

// A loopback label printer behind a station's printer port, and a text layout of one line, for
// the tests that print production labels with the real label worker.

#include "support/GuiTest.h"
#include "support/PlantRows.h"
#include "support/PrinterPeers.h"

#include "devices/U_GeraEtiquetaTesteira.h"
#include "frame/StationSettings.h"
#include "labelprint/ImpressaoEtiquetaTela.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <memory>

// A printer listening on loopback, where the station's port `porta` ("LPT1") leads.
inline std::unique_ptr<TcpPrinterSink> ImpressoraNaPorta(const QString& porta)
{
    auto impressora = std::make_unique<TcpPrinterSink>();
    StationSettings::setValue(QStringLiteral("printers/") + porta,
                              QStringLiteral("socket://127.0.0.1:%1").arg(impressora->port()));
    return impressora;
}

// Layout `id` prints one line: the column `campo` of its statement `sqlLayout`.
inline void LayoutDeUmaLinha(plantdb::Connection& conexao, int id, const QString& sqlLayout, const QString& campo)
{
    plantdb::test::PlantRows linhas(conexao);
    linhas.labelLayout({.id = id, .description = QStringLiteral("CAIXA"), .sql = sqlLayout});
    linhas.layoutRegister(id, id, 1, 0);
    linhas.layoutField({id, 1, QStringLiteral("V"), campo});
}

// Product 10001 "PICANHA" of the deboning catalogue (origin "P", as the screen names a
// deboning line's products), in a 0.300 kg box with 30 days of shelf life and its GTIN, and its
// item 11 in order 1 of today (`quantidade` boxes planned, lot 77 with id 900) printing layout
// `layout`. The order's origin is the line's, so the screen's own product-details statement
// finds the item.
inline void ProdutoDaOrdem(plantdb::Connection& conexao, int layout, int quantidade = 1000)
{
    const auto sql = [&conexao](const QString& texto) { conexao.execute(texto); };
    sql(QStringLiteral(
        "UPDATE ZEFRA_PCP.TABELA_PCP SET DATA_PROGRAMACAO = TRUNC(SYSDATE), ORIGEM = 'P', PRIORIDADE = 1 "
        "WHERE ID_TABELA_PCP = 1"));
    sql(QStringLiteral("INSERT INTO ZEFRA_VEN.LINHA (SEQUENCIAL_LINHA, DESCRICAO, ORIGEM) VALUES (1, 'DESOSSA', 'P')"));
    sql(QStringLiteral("INSERT INTO ZEFRA_VEN.EMBALAGEM (ID_EMBALAGEM, DESCRICAO, PESO) VALUES (1, 'CAIXA', 0.3)"));
    sql(QStringLiteral("INSERT INTO ZEFRA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (1, 'PICANHA')"));
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, "
        "CODIGO_MATERIAL, PESO_BRUTO, PESO_LIQUIDO, ID_EMBALAGEM, QUANTIDADE_EMBALAGEM, TARA_PADRAO, "
        "DIAS_VALIDADE, IMPRIMIR_ETIQUETA_PRODUCAO) "
        "VALUES (1, 10001, 'PICANHA', 1, 1, 20, 19.5, 1, 4, 0.3, 30, 1)"));
    sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO_EAN (SEQUENCIAL_PRODUTO, CODIGO_EAN, CODIGO_EMPRESA, PADRAO) "
                       "VALUES (1, '7891000100011', 1, '13')"));
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.PARAMETRO_LOTE (ID_PARAMETRO_LOTE, NUMERO_LOTE, DESCRICAO, CODIGO_EMPRESA, "
        "ORIGEM, OPERACAO) VALUES (900, '77', 'LOTE 77', 1, 'P', 'PR')"));
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.PARAMETRO_LOTE_USUARIO (ID_PARAMETRO_LOTE, USUARIO) VALUES (900, 'ZEFRA')"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                       "SITUACAO, PRIORIDADE_PRODUCAO, ID_LAYOUT_EXP, ID_PARAMETRO_LOTE, QUANTIDADE_PRODUZIR) "
                       "VALUES (11, 1, 1, 'A', 1, %1, 900, %2)")
            .arg(layout)
            .arg(quantidade));
}

// On a screen in production: product 10001 of order 1 (item 11, ProdutoDaOrdem) named, 4
// pieces, lot 77 (id 900) and 12.500 kg net with a tare of 0.300 shown.
inline void PesagemDoProduto(TF_ImpressaoEtiquetas* t)
{
    t->Edit2->setText(QStringLiteral("10001"));
    t->TavrelSpinEdit1->setValue(4);
    t->codigo_produto_new = QStringLiteral("10001");
    t->Passos.LocalizaOrdemProducao(QStringLiteral("10001"));
    t->ReabreDetalhesProduto(1, 11, QStringLiteral("10001"));
    MostraValorExibido(t->Label22, 77, QStringLiteral("77"));
    t->parametro_lote = 900;
    MostraPesoExibido(t->lblPesoBruto, 12.8);
    MostraPesoExibido(t->lblTara, 0.3);
    MostraPesoExibido(t->lblPesoLiq, 12.5);
}

// The label job started last on `e` has ended.
inline bool TrabalhoTerminado(const TEstadoImpressaoEtiquetas& e)
{
    return e.v_gera_etiqueta && e.v_gera_etiqueta->processoTerminado();
}

// The screen shown on line 1 after the login (ImpressaoTest::LoginNaLinha), production started
// with F1 and the weighing of PesagemDoProduto on it. FechaTelaEmProducao ends it.
inline TF_ImpressaoEtiquetas* TelaEmProducao(TF_ImpressaoEtiquetasLogin* login)
{
    TF_ImpressaoEtiquetas* t = CriarF_ImpressaoEtiquetas(login);
    guitest::showAndActivate(t);
    guitest::pressKey(t, Qt::Key_F1);
    PesagemDoProduto(t);
    return t;
}

// The login context with the screen it owns freed, and every label run ended.
inline void FechaTelaEmProducao()
{
    delete F_ImpressaoEtiquetasLogin.data();
    TGeraEtiquetaTesteira::CancelarEAguardarTodos();
}
