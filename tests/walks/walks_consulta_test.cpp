// docs/label-query.md walked at the station run-demo.sh opens: the label query plug-in on a fresh
// demo plant, a keyboard station, the code typed and Enter, or the box number typed and F9.

#include "EstacaoDemo.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace operador;

TEST(PaginaConsulta, TheCodeWithEnterOrTheBoxNumberWithF9ShowsTheBoxAndItsHistory)
{
    EstacaoDemo estacao(QStringLiteral("libconsultaetq.so"));
    ASSERT_TRUE(estacao.carregada());
    const struct {
        const char* digitado;
        Qt::Key tecla;
    } caminhos[] = {{"000009001001100010185003240301", Qt::Key_Return}, {"000009001001", Qt::Key_F9}};
    for (const auto& c : caminhos) {
        SCOPED_TRACE(c.digitado);
        RoteiroModal inesperadas;
        QPointer<QWidget> tela = estacao.abre("Ex_F_ConsultaEtiqueta", QStringLiteral("F_ConsultaEtiqueta"));
        ASSERT_TRUE(tela);
        auto* codigo = tela->findChild<QLineEdit*>(QStringLiteral("edtCodBar"));
        ASSERT_TRUE(codigo);
        ASSERT_TRUE(codigo->isEnabled()) << "a keyboard station types its codes";
        Foca(tela, codigo);
        QTest::keyClicks(codigo, QString::fromLatin1(c.digitado));
        Tecla(tela, c.tecla);
        ASSERT_TRUE(Espera([&] { return !Texto(tela, QStringLiteral("txtDESCRICAO")).isEmpty(); }));

        // Its product, lot, dates, pallet, chamber and the history of operations on it.
        EXPECT_EQ(Texto(tela, QStringLiteral("txtDESCRICAO")), QStringLiteral("10001 - PICANHA BOVINA RESFRIADA"));
        EXPECT_EQ(Texto(tela, QStringLiteral("txtDATA_ETIQUETA")), QStringLiteral("01/03/2024 08:15:30"));
        EXPECT_EQ(Texto(tela, QStringLiteral("txtID_PALLET")), QStringLiteral("9001"));
        EXPECT_EQ(Texto(tela, QStringLiteral("lblEndereco")), QStringLiteral("CAMARA 02 - RUA B - POSICAO 07"));
        auto* historico = tela->findChild<QListWidget*>(QStringLiteral("ctrlgrdOperacao"));
        ASSERT_TRUE(historico);
        EXPECT_EQ(historico->count(), 6);
        EXPECT_EQ(inesperadas.inesperados(), 0) << inesperadas.titulos().join(QLatin1Char('|')).toStdString();

        tela->findChild<QToolButton*>(QStringLiteral("B_Sair"))->click();
        ASSERT_TRUE(Espera([&] { return tela.isNull() || !tela->isVisible(); }));
    }
}

} // namespace
