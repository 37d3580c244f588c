// The check that no text on view is wider than its widget: it finds a text cut by a narrow
// label, button, edit, combo box or grid title, and passes the same widgets wide enough.

#include "support/GuiTest.h"
#include "support/TextosCortados.h"

#include "frame/NumEdit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each kind is measured twice in one window, first squeezed until a single finding names it, then
// widened until the list is empty, so a check that reports nothing fails as surely as one that
// reports everything.
TEST(TextosCortados, FindsEachKindOfWidgetTooNarrowForItsTextAndPassesItWideEnough)
{
    const struct {
        const char* nome;
        std::function<QWidget*(QWidget*)> cria; // the widget, named "w", inside the window
    } casos[] = {
        {"label", [](QWidget* p) { return new QLabel(QStringLiteral("Peso Líquido Total"), p); }},
        {"button", [](QWidget* p) { return new QPushButton(QStringLiteral("&Confirmar Pesagem"), p); }},
        {"edit", [](QWidget* p) { return new QLineEdit(QStringLiteral("000071011001100710182003240315"), p); }},
        {"numeric edit",
         [](QWidget* p) {
             auto* e = new TNumEdit(p);
             e->SetDecimals(3);
             e->SetValue(1234567.5);
             return e;
         }},
        {"editable combo",
         [](QWidget* p) {
             auto* c = new QComboBox(p);
             // The text on view is the edit's, which is none of the items, so the list alone would
             // not tell what is shown.
             c->setEditable(true);
             c->addItems({QStringLiteral("PRN"), QStringLiteral("LPT1")});
             c->setEditText(QStringLiteral("GENERIC_LABEL_PRINTER"));
             return c;
         }},
        {"combo",
         [](QWidget* p) {
             auto* c = new QComboBox(p);
             c->addItem(QStringLiteral("BALANCA DESOSSA COM1"));
             return c;
         }},
        {"grid title",
         [](QWidget* p) {
             auto* t = new QTableView(p);
             auto* m = new QStandardItemModel(1, 1, t);
             m->setHorizontalHeaderLabels({QStringLiteral("Peso Líquido")});
             m->setItem(0, 0, new QStandardItem(QStringLiteral("1")));
             t->setModel(m);
             return t;
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QWidget janela;
        // The layout installs itself on janela, which then owns it; the lines below reach it
        // through layout().
        new QHBoxLayout(&janela);
        QWidget* w = c.cria(&janela);
        w->setObjectName(QStringLiteral("w"));
        janela.layout()->addWidget(w);
        janela.layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));
        guitest::showAndActivate(&janela);
        auto* tabela = qobject_cast<QTableView*>(w);

        // A grid title is cut by its column and not by the grid's width: the table keeps 200
        // pixels while its one column drops to 20. The other kinds shrink to 30 themselves.
        w->setFixedWidth(tabela ? 200 : 30);
        if (tabela)
            tabela->setColumnWidth(0, 20);
        QCoreApplication::processEvents();
        const QStringList estreito = guitest::TextosCortados(&janela);
        // Fatal, because the next line reads estreito[0], which an empty list does not have.
        ASSERT_EQ(estreito.size(), 1) << estreito.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(estreito[0].startsWith(QStringLiteral("w ("))) << estreito[0].toStdString();

        // The grid's 300 pixel column leaves 100 of the 400 for the row header and the frame.
        w->setFixedWidth(tabela ? 400 : 360);
        if (tabela)
            tabela->setColumnWidth(0, 300);
        QCoreApplication::processEvents();
        EXPECT_EQ(guitest::TextosCortados(&janela), QStringList());
    }
}

} // namespace
