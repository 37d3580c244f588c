// The label query plug-in's screen and the production login with the screen it opens, offscreen
// on the demo plant: no visible text is wider than the widget that shows it.

#include "Vistoria.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using namespace vistoria;

TEST(FormsConsultaEtiqueta, TheScreenWithABox)
{
    EstacaoDemo estacao(QStringLiteral("libconsultaetq.so"));
    ASSERT_TRUE(estacao.carregada());
    QWidget* tela = estacao.abre("Ex_F_ConsultaEtiqueta", QStringLiteral("F_ConsultaEtiqueta"));
    ASSERT_TRUE(tela);
    QStringList cortados = Cortados(tela);
    Le(tela, "edtCodBar", QStringLiteral("000009001001100010185003240301"));
    cortados << Cortados(tela);
    EXPECT_EQ(cortados, QStringList());
}

// The production login at the station DEMO and the production screen it opens, with the
// station's scales listed.
TEST(FormsProducao, TheLoginAndTheScreen)
{
    EstacaoDemo estacao(QStringLiteral("libpalletmod.so"), QStringLiteral("DEMO"));
    ASSERT_TRUE(estacao.carregada());
    QWidget* login = estacao.abre("Ex_F_ImpressaoEtiquetas", QStringLiteral("F_ImpressaoEtiquetasLogin"));
    ASSERT_TRUE(login);
    QStringList cortados = Cortados(login);
    RoteiroModal roteiro;
    // The station's reader port does not exist here: its message box is answered, as the
    // operator does, before the screen is checked.
    std::function<void(QWidget*)> tela = [&](QWidget* producao) {
        if (auto* caixa = qobject_cast<QMessageBox*>(producao)) {
            roteiro.depois(tela);
            caixa->buttons().value(0)->click();
            return;
        }
        ASSERT_EQ(producao->objectName(), QStringLiteral("F_ImpressaoEtiquetas"));
        cortados << Cortados(producao);
        Tecla(producao, Qt::Key_F1);
        auto* produto = producao->findChild<QWidget*>(QStringLiteral("Edit2"));
        if (produto && produto->isEnabled()) {
            Foca(producao, produto);
            Digita(producao, QStringLiteral("10001"));
        }
        cortados << Cortados(producao);
        // Its dialogs: the reversal, the second copy's password, the lot release's login and
        // the pre-label reading.
        for (const auto& [tecla, mods] : {std::pair{Qt::Key_F11, Qt::NoModifier},
                                          {Qt::Key_F10, Qt::NoModifier},
                                          {Qt::Key_F9, Qt::AltModifier},
                                          {Qt::Key_F9, Qt::NoModifier}}) {
            roteiro.depois(Confere(cortados));
            Tecla(producao, tecla, mods);
        }
        Sai(producao);
    };
    roteiro.depois(tela);
    Foca(login, login->findChild<QWidget*>(QStringLiteral("Edit2")));
    QTest::keyClicks(guitest::keyTarget(login), QStringLiteral("zefra"));
    Tecla(login, Qt::Key_Return);
    EXPECT_TRUE(operador::Espera([&] { return roteiro.terminou(); }))
        << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cortados, QStringList());
}

} // namespace
