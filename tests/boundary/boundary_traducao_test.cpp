// The host's Qt translations: with the Portuguese index (the host's default) Qt's own dialogs and
// standard buttons speak Portuguese; with English they keep Qt's English.

#include "platform/host/TraducaoQt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

struct Textos {
    QString ok, cancelar, fechar, sim, impressao;
};

Textos TextosDoQt()
{
    QDialogButtonBox botoes(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Close
                            | QDialogButtonBox::Yes);
    QPrinter impressora;
    QPrintDialog dialogo(&impressora);
    return {botoes.button(QDialogButtonBox::Ok)->text(), botoes.button(QDialogButtonBox::Cancel)->text(),
            botoes.button(QDialogButtonBox::Close)->text(), botoes.button(QDialogButtonBox::Yes)->text(),
            dialogo.windowTitle()};
}

TEST(TraducaoQt, PortugueseMakesQtsDialogsAndButtonsPortuguese)
{
    QTranslator* traducao = InstalaTraducaoQt(*qApp, 1);
    ASSERT_NE(traducao, nullptr) << "Qt's Portuguese translation is installed with the build's dependencies";
    const Textos t = TextosDoQt();
    QCoreApplication::removeTranslator(traducao);
    delete traducao;
    EXPECT_EQ(t.cancelar, QStringLiteral("Cancelar"));
    EXPECT_EQ(t.fechar, QStringLiteral("Fechar"));
    EXPECT_EQ(t.sim, QStringLiteral("&Sim"));
    EXPECT_EQ(t.impressao, QStringLiteral("Imprimir"));
}

TEST(TraducaoQt, EnglishKeepsQtsOwnTexts)
{
    EXPECT_EQ(InstalaTraducaoQt(*qApp, 3), nullptr);
    const Textos t = TextosDoQt();
    EXPECT_EQ(t.cancelar, QStringLiteral("Cancel"));
    EXPECT_EQ(t.impressao, QStringLiteral("Print"));
}

} // namespace
