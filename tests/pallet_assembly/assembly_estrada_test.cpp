// The roads of assembly and search through the pallet screen: F2 opens the assembly dialog, the
// new pallet becomes the pallet in work with the layouts it chose, boxes are read into it until
// it is full and the next read closes it, and the closing question opens the dialog again for
// the next pallet; the search hands its pallet to the reading road.

#include "MontagemFixture.h"

#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "pallet/FechamentoPallet.h"
#include "pallet/U_Pallet.h"
#include "pallet/U_PalletMontar.h"
#include "pallet/U_PalletPesquisa.h"
#include "platform/ui/DataGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

class Estrada : public MontagemTest {
protected:
    void SetUp() override
    {
        MontagemTest::SetUp();
        RegistraDialogosMontagemPallet();
        produto(1, 10001, 3, QStringLiteral("PICANHA"));
        // Box labels of 9 characters: the box number itself.
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_CODIGO_BARRAS (ID_PARAMETRO_CODIGO_BARRAS, CAMPO_CHAVE) "
                           "VALUES (1, 9)"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_PARAMETRO_CODIGO_BARRAS (ID_ITEM_PARAMETRO_CODIGO_BARRAS, "
                           "ID_PARAMETRO_CODIGO_BARRAS, COLUNA_RELACIONADA, POSICAO, QTD_DIGITOS) "
                           "VALUES (1, 1, 'NUMERO_CAIXA', 1, 9)"));
        for (int caixa = 1; caixa <= 4; ++caixa)
            sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, "
                               "PESO, CANCELADO, EXPEDIDO) VALUES (%1, '%2', 1, 10, 0, 0)")
                    .arg(caixa)
                    .arg(codigo(caixa)));
        layoutPallet(4501);
        layoutPallet(4502);
        layoutPallet(4509, false);
        layoutCaixa(4600);
        layoutCaixa(4609, false);
        parametro(QStringLiteral("LAYOUT_PALLET_HOMOGENEO = 4501"));
        UsaLayoutPallet = UsaLayoutCaixa = false;
        IdLayoutPallet = IdLayoutCaixa = 0;

        tela = CriarF_Pallet(nullptr);
        guitest::showAndActivate(tela);
    }
    void TearDown() override
    {
        delete tela.data();
        UsaLayoutPallet = UsaLayoutCaixa = false;
        IdLayoutPallet = IdLayoutCaixa = 0;
        MontagemTest::TearDown();
    }

    void le(int caixa) { tela->ComDataPacketLeitorPacket(nullptr, codigo(caixa)); }

    // The assembly dialog filled in for a product pallet of 10001, then `mais`, then OK.
    RoteiroModal::Acao monta(std::function<void(TF_PalletMontar*)> mais = {})
    {
        return acao::Com<TF_PalletMontar>([this, mais](TF_PalletMontar* d) {
            d->nedtProduto->setText(QStringLiteral("10001"));
            if (mais)
                mais(d);
            reservados << d->nedtIdPallet->Value();
            d->SpeedButton2->click();
        });
    }
    // A message of the strip, recorded before it is answered with `botao`.
    RoteiroModal::Acao mensagem(const char* botao)
    {
        return acao::Com<TF_ImpressaoEtiquetasMensagem>([this, botao](TF_ImpressaoEtiquetasMensagem* m) {
            mensagens << (m->Panel1->caption().isEmpty() ? m->Label1->text() : m->Panel1->caption());
            acao::clica(m, botao);
        });
    }

    QPointer<TF_Pallet> tela;
    QList<double> reservados;
    QStringList mensagens;
};

TEST_F(Estrada, AnAssembledPalletFillsClosesPrintsItsLabelsAndTheNextAssemblyFollows)
{
    tela->ComboBox1->setCurrentText(QStringLiteral("LPT2"));
    RoteiroModal roteiro;
    // A label for every box read.
    roteiro.depois(monta([](TF_PalletMontar* d) {
        d->cb_Layout_Caixa->click();
        d->Edit_LayOut_Caixa->setText(QStringLiteral("4600"));
    }));
    ClickButton(tela->B_Montar);
    ASSERT_EQ(reservados.size(), 1);
    const double id = reservados[0];
    EXPECT_EQ(tela->numero_pallet(), QString::number(qlonglong(id)));
    EXPECT_EQ(tela->operacao, QStringLiteral("M"));
    EXPECT_EQ(tela->B_Montar->text(), QStringLiteral("&Suspender"));
    EXPECT_EQ(tela->DBGrid1->CurrentValue(QStringLiteral("ID_PALLET")).toDouble(), id);
    EXPECT_EQ(contar(QStringLiteral("ZEFRA.CLAUSULA_IN WHERE CHAVE = 0 AND NUMERO = %1").arg(id)), 1);
    EXPECT_EQ(situacao(id), QStringLiteral("I"));

    for (int caixa = 1; caixa <= 3; ++caixa) {
        le(caixa);
        EXPECT_EQ(palletDaCaixa(caixa).toDouble(), id) << caixa;
    }
    EXPECT_EQ(servicos.sounds.count("ok"), 3);

    // The fourth box finds the pallet full: the pallet is closed instead, its label is printed
    // after the question, and the dialog opens again for the next pallet (cancelled here).
    roteiro.depois(mensagem("SpeedButton1")).depois(mensagem("SpeedButton2")).depois(acao::Cancela());
    le(4);
    EXPECT_TRUE(roteiro.terminou());
    EXPECT_EQ(roteiro.inesperados(), 0);
    EXPECT_TRUE(palletDaCaixa(4).isNull());
    EXPECT_EQ(situacao(id), QStringLiteral("C"));
    EXPECT_EQ(mensagens,
              (QStringList{QStringLiteral("Pallet já concluído! "),
                           QStringLiteral("Pallet Encerrado! Deseja Imprimir a Etiqueta?")}));
    EXPECT_EQ(roteiro.titulos().value(3), QStringLiteral("Montar Pallet"));
    // The cancelled dialog ended assemble mode and left no pallet in work.
    EXPECT_TRUE(tela->numero_pallet().isEmpty());
    EXPECT_TRUE(tela->B_Ler->isEnabled());
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.PALLET")), 1);

    // Three box labels and the pallet's label with its data; none for the box that was not added.
    QStringList etiquetas = trabalhosImpressora(4);
    etiquetas.sort();
    EXPECT_EQ(etiquetas,
              (QStringList{QStringLiteral("^XA^FDCAIXA 000000001^FS^XZ"), QStringLiteral("^XA^FDCAIXA 000000002^FS^XZ"),
                           QStringLiteral("^XA^FDCAIXA 000000003^FS^XZ"),
                           QStringLiteral("^XA^FDL4501 PALLET %1 PICANHA 3^FS^XZ").arg(qlonglong(id))}));
    EXPECT_EQ(trabalhosImpressora(0).size(), 4);
}

// Caption, colour and mode agree on every road out of assemble mode: a close answered "Sim"
// opens the next assembly, cancelling it ends the mode, and the next F2 starts an assembly.
TEST_F(Estrada, CancellingTheNextAssemblyAfterACloseEndsAssembleMode)
{
    tela->ComboBox1->setCurrentText(QStringLiteral("LPT2"));
    RoteiroModal roteiro;
    roteiro.depois(monta());
    ClickButton(tela->B_Montar);
    ASSERT_EQ(reservados.size(), 1);
    ASSERT_EQ(tela->Modo(), TModoPallet::Montagem);

    roteiro.depois(mensagem("SpeedButton1")).depois(mensagem("SpeedButton2")).depois(acao::Cancela());
    ClickButton(tela->B_Encerrar);
    EXPECT_TRUE(roteiro.terminou());
    EXPECT_EQ(roteiro.titulos().value(3), QStringLiteral("Montar Pallet"));
    EXPECT_EQ(situacao(reservados[0]), QStringLiteral("C"));
    EXPECT_EQ(trabalhosImpressora(1).size(), 1);
    EXPECT_EQ(tela->Modo(), TModoPallet::Parado);
    EXPECT_EQ(tela->operacao, QStringLiteral("L"));
    EXPECT_EQ(tela->B_Montar->text(), QStringLiteral("&Montar"));
    EXPECT_EQ(tela->B_Montar->palette().color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 255));
    EXPECT_TRUE(tela->B_Ler->isEnabled());
    EXPECT_TRUE(tela->B_Desmontar->isEnabled());

    // F2 starts an assembly (it does not stop one).
    roteiro.depois(monta());
    tela->activateWindow();
    guitest::pressKey(tela, Qt::Key_F2);
    EXPECT_TRUE(roteiro.terminou());
    ASSERT_EQ(reservados.size(), 2);
    EXPECT_EQ(tela->numero_pallet(), QString::number(qlonglong(reservados[1])));
    EXPECT_EQ(tela->Modo(), TModoPallet::Montagem);
    EXPECT_EQ(tela->operacao, QStringLiteral("M"));
    EXPECT_EQ(tela->B_Montar->text(), QStringLiteral("&Suspender"));
    EXPECT_EQ(tela->B_Montar->palette().color(QPalette::Active, QPalette::ButtonText), QColor(255, 0, 0));
    EXPECT_FALSE(tela->B_Ler->isEnabled());
    EXPECT_FALSE(tela->B_Etiqueta->isEnabled());

    // A close answered "Sim" that goes on with the next pallet keeps the mode's buttons.
    roteiro.depois(mensagem("SpeedButton1")).depois(mensagem("SpeedButton2")).depois(monta());
    ClickButton(tela->B_Encerrar);
    EXPECT_TRUE(roteiro.terminou());
    ASSERT_EQ(reservados.size(), 3);
    EXPECT_EQ(tela->Modo(), TModoPallet::Montagem);
    EXPECT_EQ(tela->B_Montar->text(), QStringLiteral("&Suspender"));
    EXPECT_FALSE(tela->B_Etiqueta->isEnabled());
    EXPECT_FALSE(tela->B_Desmontar->isEnabled());
    EXPECT_EQ(roteiro.inesperados(), 0);
}

TEST_F(Estrada, TheScreenTakesOverTheLayoutsTheDialogChose)
{
    const QString inativo = QStringLiteral("O Layout (%1) encontra-se inativo! Por favor, verifique!");
    const struct {
        const char* caso;
        int caixa;  // box layout typed (0 = box not ticked)
        int pallet; // pallet layout typed (0 = box not ticked)
        bool usaCaixa;
        int idCaixa;
        bool usaPallet;
        int idPallet;
        QString aviso;
    } casos[] = {
        {"both layouts", 4600, 4502, true, 4600, true, 4502, QString()},
        {"no layouts", 0, 0, false, 0, false, 0, QString()},
        // No labels of the former pallet's layouts for the new one.
        {"inactive box layout", 4609, 4502, false, 77, false, 88, inativo.arg(4609)},
        {"inactive pallet layout", 4600, 4509, true, 4600, false, 88, inativo.arg(4509)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens.clear();
        UsaLayoutCaixa = UsaLayoutPallet = false;
        IdLayoutCaixa = 77;
        IdLayoutPallet = 88;
        RoteiroModal roteiro;
        // The layouts are typed without passing through their edits (whose own check refuses an
        // inactive one), as a layout may turn inactive while the dialog is open.
        roteiro.depois(monta([&c](TF_PalletMontar* d) {
            if (c.caixa) {
                d->cb_Layout_Caixa->click();
                d->Edit_LayOut_Caixa->setText(QString::number(c.caixa));
            }
            if (c.pallet) {
                d->cb_Layout_Pallet->click();
                d->Edit_LayOut_Pallet->setText(QString::number(c.pallet));
            }
        }));
        if (!c.aviso.isEmpty())
            roteiro.depois(mensagem("SpeedButton1"));
        if (tela->B_Montar->text() != QLatin1String("&Montar"))
            ClickButton(tela->B_Montar); // leaves the former assembly
        ClickButton(tela->B_Montar);
        EXPECT_TRUE(roteiro.terminou());
        EXPECT_EQ(UsaLayoutCaixa, c.usaCaixa);
        EXPECT_EQ(IdLayoutCaixa, c.idCaixa);
        EXPECT_EQ(UsaLayoutPallet, c.usaPallet);
        EXPECT_EQ(IdLayoutPallet, c.idPallet);
        EXPECT_EQ(mensagens, c.aviso.isEmpty() ? QStringList() : QStringList{c.aviso});
        // Whatever the layouts, the pallet exists and is the pallet in work.
        EXPECT_EQ(tela->numero_pallet(), QString::number(qlonglong(reservados.last())));
    }
}

TEST_F(Estrada, ACancelledAssemblyLeavesAssembleModeAndItsIdUnused)
{
    RoteiroModal roteiro;
    roteiro.depois(acao::Cancela());
    ClickButton(tela->B_Montar);
    EXPECT_TRUE(roteiro.terminou());
    EXPECT_EQ(tela->B_Montar->text(), QStringLiteral("&Montar"));
    EXPECT_TRUE(tela->B_Ler->isEnabled());
    EXPECT_TRUE(tela->numero_pallet().isEmpty());
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.PALLET")), 0);
}

TEST_F(Estrada, TheSearchHandsItsPalletToTheReadingRoad)
{
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PALLET (ID_PALLET, SEQUENCIAL_PRODUTO, SITUACAO, TIPO, ORIGEM, "
                       "DATA_ABERTURA) VALUES (555, 1, 'I', 'N', 'E', SYSDATE)"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PALLET (ID_PALLET, SEQUENCIAL_PRODUTO, SITUACAO, TIPO, ORIGEM, "
                       "DATA_ABERTURA) VALUES (556, 1, 'I', 'N', 'E', SYSDATE)"));
    RoteiroModal roteiro;
    roteiro.depois(acao::Com<TF_PalletPesquisa>([](TF_PalletPesquisa* d) {
        ASSERT_TRUE(d->SelecionaPallet(555));
        d->B_Confirma->click();
    }));
    ClickButton(tela->B_PesquisaPallet);
    EXPECT_TRUE(roteiro.terminou());
    EXPECT_EQ(tela->operacao, QStringLiteral("L"));
    EXPECT_EQ(tela->B_Ler->text(), QStringLiteral("&Suspender"));
    EXPECT_EQ(tela->numero_pallet(), QStringLiteral("555"));
    EXPECT_EQ(contar(QStringLiteral("ZEFRA.CLAUSULA_IN WHERE CHAVE = 0 AND NUMERO = 555")), 1);

    // Leaving the search without confirming changes nothing.
    roteiro.depois(acao::Com<TF_PalletPesquisa>([](TF_PalletPesquisa* d) { d->B_Sair->click(); }));
    ClickButton(tela->B_PesquisaPallet);
    EXPECT_TRUE(roteiro.terminou());
    EXPECT_EQ(tela->numero_pallet(), QStringLiteral("555"));
}

TEST_F(Estrada, CarregarGrfWritesTheLayoutListBeforeTheDialogOpens)
{
    parametro(QStringLiteral("LAYOUT_PALLET_EAN = 4502"));
    QStringList mostrado;
    int lista = 0;
    RegistraDialogoGrf([&](QWidget* dono) {
        mostrado << dono->objectName();
        lista = contar(QStringLiteral("ZEFRA.CLAUSULA_IN WHERE CHAVE = 99"));
    });
    ClickButton(tela->B_CarregarGRF);
    RegistraDialogoGrf({});
    EXPECT_EQ(mostrado, QStringList{QStringLiteral("F_Pallet")});
    EXPECT_EQ(lista, 3);
    EXPECT_TRUE(caixas().isEmpty());
}

} // namespace
