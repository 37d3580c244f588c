// The modal script of the roads' tests: it answers the dialogs a road opens, and never the
// screen the road runs on, however late the road's first dialog comes.

#include "support/PrintTo.h"
#include "support/RoteiroModal.h"

#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(RoteiroModal, AnswersTheRoadsDialogsAndNeverTheModalScreenUnderThem)
{
    QDialog tela;
    tela.setWindowTitle(QStringLiteral("tela"));
    bool rodou = false;
    // Inside the screen's own loop, as the road of a modal screen runs.
    QTimer::singleShot(0, &tela, [&] {
        QStringList respondidos;
        {
            RoteiroModal roteiro;
            roteiro.depois([&](QWidget* w) {
                respondidos << w->windowTitle();
                static_cast<QDialog*>(w)->accept();
            });
            // The script looks several times before the road's dialog shows (a reader's code
            // that arrives late on a loaded machine).
            QTest::qWait(100);
            QDialog dialogo(&tela);
            dialogo.setWindowTitle(QStringLiteral("dialogo"));
            dialogo.exec();
            EXPECT_TRUE(roteiro.terminou());
            EXPECT_EQ(roteiro.inesperados(), 0);
            EXPECT_EQ(roteiro.titulos(), QStringList{QStringLiteral("dialogo")});
        }
        EXPECT_EQ(respondidos, QStringList{QStringLiteral("dialogo")});
        rodou = true;
        tela.accept();
    });
    tela.exec();
    EXPECT_TRUE(rodou);
}
