// The pallet screen and every dialog it opens, offscreen on the demo plant through the real
// screen, as an operator reaches each, with the demo rows on view: no visible text (a label, a
// button, an edit, a combo box's current text, a grid's title or cell) is wider than the widget
// that shows it, and codes and weights read as the plant reads them.

#include "Vistoria.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace vistoria;

class FormsPallet : public TelaPalletDemo {
protected:
    // The screen with pallet 7001 (mixed, five boxes) read and the reading stopped.
    static void PalletLido()
    {
        Tecla(tela, Qt::Key_F1);
        Le(tela, "EdtCodBar", QStringLiteral("P7001"));
        Tecla(tela, Qt::Key_F1);
    }
    void Espera(RoteiroModal& roteiro)
    {
        EXPECT_TRUE(operador::Espera([&] { return roteiro.terminou(); }))
            << roteiro.titulos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    }
};

TEST_F(FormsPallet, TheScreenWithAPalletAndATypedPrinterPort)
{
    PalletLido();
    auto* porta = tela->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    ASSERT_TRUE(porta);
    QStringList cortados;
    for (const char* p : {"GENERIC", "TSPRN", "COM3"}) {
        porta->setEditText(QLatin1String(p));
        cortados << Cortados(tela);
    }
    EXPECT_EQ(cortados, QStringList());
}

TEST_F(FormsPallet, DetailsAndBoxLists)
{
    PalletLido();
    QStringList cortados;
    RoteiroModal roteiro;
    roteiro
        .depois([&](QWidget* d) { // "Detalhes do Pallet", then its printed report's preview
            cortados << Cortados(d);
            acao::clica(d, "b_Imprimir");
            Sai(d);
        })
        .depois(Confere(cortados))
        .depois(Confere(cortados));
    Tecla(tela, Qt::Key_F11);
    tela->findChild<QAbstractButton*>(QStringLiteral("B_Caixas"))->click();
    Espera(roteiro);
    EXPECT_EQ(cortados, QStringList());
}

TEST_F(FormsPallet, DismantlingAddressingAndItsQuery)
{
    QStringList cortados;
    RoteiroModal roteiro;
    roteiro
        .depois([&](QWidget* d) { // "Desmontar Pallet"
            Le(d, "EdtCodBar", QStringLiteral("P7101"));
            cortados << Cortados(d);
            Sai(d, Qt::Key_F4);
        })
        .depois([&](QWidget* d) { // "Endereçamento Pallets"
            cortados << Cortados(d);
            Tecla(d, Qt::Key_F2);
            Sai(d, Qt::Key_F1);
        })
        .depois([&](QWidget* d) { // "Consulta Pallet": a pallet, then a product
            Foca(d, d->findChild<QWidget*>(QStringLiteral("NumEdit1")));
            Digita(d, QStringLiteral("7206"));
            Foca(d, d->findChild<QWidget*>(QStringLiteral("NumEdit2")));
            QTest::keyClicks(guitest::keyTarget(d), QStringLiteral("10002"));
            Tecla(d, Qt::Key_Tab);
            cortados << Cortados(d);
            Sai(d, Qt::Key_F2);
        });
    Tecla(tela, Qt::Key_F4);
    Tecla(tela, Qt::Key_F6);
    Espera(roteiro);
    EXPECT_EQ(cortados, QStringList());
}

TEST_F(FormsPallet, BoxQueryManualAllocationAndTransfer)
{
    Tecla(tela, Qt::Key_F1);
    Tecla(tela, Qt::Key_F1);
    QStringList cortados;
    RoteiroModal roteiro;
    roteiro
        .depois([&](QWidget* d) { // "Consulta Caixa"
            Le(d, "Edit1", QStringLiteral("000071012001100710183003240315"));
            cortados << Cortados(d);
            Sai(d, Qt::Key_F4);
        })
        .depois([&](QWidget* d) { // "Alocar Pallet Manualmente"
            Foca(d, d->findChild<QWidget*>(QStringLiteral("NumEdit1")));
            Tecla(d, Qt::Key_F3); // the open pallets' search
            Foca(d, d->findChild<QWidget*>(QStringLiteral("NumEdit1")));
            Digita(d, QStringLiteral("7101"));
            cortados << Cortados(d);
            Tecla(d, Qt::Key_F1);
            Sai(d, Qt::Key_F10);
        })
        .depois(Confere(cortados)) // the search
        .depois([&](QWidget* d) {  // the box dialog, and the strip that refuses a box already there
            Le(d, "Edit1", QStringLiteral("000071012001100710183003240315"));
            cortados << Cortados(d);
            Tecla(d, Qt::Key_F5);
            Sai(d, Qt::Key_F4);
        })
        .depois(Confere(cortados)) // the strip
        .depois([&](QWidget* d) {  // "Transferir de Câmara"
            Foca(d, d->findChild<QWidget*>(QStringLiteral("EditOrigem")));
            Digita(d, QStringLiteral("3"));
            acao::clica(d, "btnLocalizar");
            cortados << Cortados(d);
            Sai(d);
        });
    Tecla(tela, Qt::Key_F10);
    Tecla(tela, Qt::Key_F9);
    Tecla(tela, Qt::Key_F12);
    Espera(roteiro);
    EXPECT_EQ(cortados, QStringList());
}

TEST_F(FormsPallet, LabelQueryAndItsDetails)
{
    QStringList cortados;
    RoteiroModal roteiro;
    roteiro
        .depois([&](QWidget* d) { // "Consulta Etiqueta"
            Le(d, "edtCodBar", QStringLiteral("000009001001100010185003240301"));
            cortados << Cortados(d);
            acao::clica(d, "B_DetalhesEtiqueta");
            QTest::mouseClick(d->findChild<QWidget*>(QStringLiteral("lblEndereco")), Qt::LeftButton);
            Sai(d, Qt::Key_F10);
        })
        .depois(Confere(cortados))  // "Detalhes Rastreabilidade"
        .depois(Confere(cortados)); // "Movimentação de Endereçamento"

    Tecla(tela, Qt::Key_F7);
    Espera(roteiro);
    EXPECT_EQ(cortados, QStringList());
}

TEST_F(FormsPallet, SecondCopyAssemblyAndSearch)
{
    QStringList cortados;
    RoteiroModal roteiro;
    roteiro
        .depois([&](QWidget* d) { // the password dialog
            cortados << Cortados(d);
            d->findChild<QLineEdit*>(QStringLiteral("Usuario"))->setText(QStringLiteral("SUPERVISOR"));
            d->findChild<QLineEdit*>(QStringLiteral("Senha"))->setText(QStringLiteral("supervisor"));
            acao::clica(d, "SpeedButton2");
        })
        .depois([&](QWidget* d) { // "Informe o Número da Etiqueta...."
            ASSERT_EQ(d->objectName(), QStringLiteral("F_ImpressaoEtiquetasDetalhe")) << Mensagem(d).toStdString();
            acao::clica(d, "TavrelRadioButton2");
            Foca(d, d->findChild<QWidget*>(QStringLiteral("Edit1")));
            QTest::keyClick(guitest::keyTarget(d), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(guitest::keyTarget(d), QStringLiteral("000009891001"));
            Tecla(d, Qt::Key_Tab);
            cortados << Cortados(d);
            Sai(d, Qt::Key_Escape);
        })
        .depois(Confere(cortados))  // the pallet search
        .depois(Confere(cortados)); // the assembly dialog
    Tecla(tela, Qt::Key_F8);
    tela->findChild<QAbstractButton*>(QStringLiteral("B_PesquisaPallet"))->click();
    Tecla(tela, Qt::Key_F2);
    Espera(roteiro);
    if (tela->findChild<QAbstractButton*>(QStringLiteral("B_Montar"))->text() != QStringLiteral("&Montar"))
        Tecla(tela, Qt::Key_F2);
    EXPECT_EQ(cortados, QStringList());
}

// The GRF packages, the port dialog and the files, also after a send (the grid's titles stay).
TEST_F(FormsPallet, GrfPackagesAndFilesAfterASend)
{
    const QString capturas = estacao->pasta.filePath(QStringLiteral("labels"));
    ASSERT_TRUE(QDir().mkpath(capturas));
    QFile vazio(capturas + QStringLiteral("/LPT1"));
    ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    vazio.close();
    estacao->escreveEstacao(QStringLiteral("[printers]\nLPT1=%1/LPT1\n").arg(capturas).toUtf8());
    QStringList cortados;
    RoteiroModal roteiro;
    roteiro
        .depois([&](QWidget* grf) {
            cortados << Cortados(grf);
            acao::clica(grf, "btnPorta");
            acao::clica(grf, "btnConfirmar");
            acao::clica(grf, "B_Sair");
        })
        .depois([&](QWidget* porta) {
            auto* nome = porta->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
            nome->setCurrentIndex(nome->findText(QStringLiteral("GENERIC")));
            cortados << Cortados(porta);
            nome->setCurrentIndex(nome->findText(QStringLiteral("LPT1")));
            acao::clica(porta, "b_OK");
        })
        .depois([&](QWidget* envio) {
            cortados << Cortados(envio);
            acao::clica(envio, "btnConfirmar");
            cortados << Cortados(envio);
            acao::clica(envio, "B_Sair");
        })
        .depois(Confere(cortados, Qt::Key_Return));
    tela->findChild<QAbstractButton*>(QStringLiteral("B_CarregarGRF"))->click();
    Espera(roteiro);
    EXPECT_EQ(cortados, QStringList());
}

// The figures the roads above showed: codes and ids never grouped, weights as each screen's
// format writes them (the label query's history to the hundredth with " Kg", the pallet details
// to the hundredth, the other grids and labels to the gram), with the library's separator.
TEST_F(FormsPallet, CodesAndWeightsAsThePlantReadsThem)
{
    const struct {
        const char* onde;
        const char* texto;
    } casos[] = {
        {"F_Pallet/DBGrid1/Pallet", "7001"},
        {"F_PalletDetalhe/txtPallet", "7001"},
        {"F_PalletDetalhe/DBGrid1/Número de Série", "000007001001"},
        {"F_PalletDetalhe/DBGrid1/Peso Líquido", "18,15"},
        {"F_PalletItem/DBGrid1/Código Produto", "10001"},
        {"F_PalletItem/DBGrid1/Peso", "18,150"},
        {"F_PalletItem/txtPesoTotal", "131,700"},
        {"F_PalletDesmontar/txtID_PALLET", "7101"},
        {"F_PalletDesmontar/DBGrid1/Peso", "18,200"},
        {"F_ConsultaPallet/NumEdit1", "7206"},
        {"F_ConsultaPallet/NumEdit2", "10002"},
        {"F_PalletConsulta/txtID_PALLET", "7101"},
        {"F_PalletConsulta/txtPESO_LIQUIDO", "18,300"},
        {"F_PalletManual/NumEdit1", "7101"},
        {"F_PalletManual/DBGrid1/Peso", "18,200"},
        {"F_PalletManualDetalhe/txtPESO_BRUTO", "18,900"},
        {"F_ConsultaEtiqueta/txtID_PALLET", "9001"},
        {"F_ConsultaEtiqueta/txtID_TABELA_PCP", "9001"},
        {"F_ConsultaEtiqueta/txtPESO_LIQUIDO", "18,500"},
        {"F_ConsultaEtiqueta/PESO_OPERACAO", "18.50 Kg"},
        {"F_ConsultaEtiquetaDetalhe/Grade/Lote/Recepção", "9001"},
        {"F_ConsultaEtiquetaDetalhe/Grade/Peso", "72,400"},
        // While the second copy's hidden production screen exists the library writes "." decimals.
        {"F_ImpressaoEtiquetasDetalhe/Label10", "000009891001"},
        {"F_ImpressaoEtiquetasDetalhe/Label16", "20.400"},
        {"F_PalletMontar/nedtIdPallet", "100000"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Vistos().value(QString::fromUtf8(c.onde), QStringLiteral("<not shown>")), QString::fromUtf8(c.texto))
            << c.onde;
}

} // namespace
