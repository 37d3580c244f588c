// The screens' data grid keeps every title and text whole: the last column fills the rest of a
// wide grid but is never squeezed below its title in a narrow one (the grid scrolls instead), and
// the blanks that pad a text column take no room.

#include "platform/ui/DataGrid.h"
#include "support/GuiTest.h"

#include <QHeaderView>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

std::vector<plantdb::ResultColumn> Colunas()
{
    return {{QStringLiteral("PRODUTO"), plantdb::ColumnType::Text},
            {QStringLiteral("PESO_LIQUIDO"), plantdb::ColumnType::Float},
            {QStringLiteral("STATUS"), plantdb::ColumnType::Text}};
}

TEST(Grade, TheLastColumnFillsTheGridButNeverCutsItsTitleOrTexts)
{
    const struct {
        int largura; // of the grid
        bool enche;  // the last column reaches the grid's right edge
    } casos[] = {{1200, true}, {260, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.largura);
        ui::DataGrid grade;
        grade.Model()->setColumns({QStringLiteral("PRODUTO"), QStringLiteral("PESO_LIQUIDO"), QStringLiteral("STATUS")},
                                  {QStringLiteral("Produto"), QStringLiteral("Peso Líquido"),
                                   QStringLiteral("Status")});
        grade.Model()->setResult(Colunas(),
                                 {{QStringLiteral(" 00010001 - PICANHA BOVINA RESFRIADA"), 18.15,
                                   QStringLiteral("Enviado com sucesso!")}});
        grade.resize(c.largura, 200);
        guitest::showAndActivate(&grade);
        EXPECT_EQ(guitest::cutTexts(&grade), QStringList());
        const int soma = grade.columnWidth(0) + grade.columnWidth(1) + grade.columnWidth(2);
        if (c.enche)
            EXPECT_EQ(soma, grade.viewport()->width());
        else
            EXPECT_GT(grade.horizontalScrollBar()->maximum(), 0) << "a narrow grid scrolls";
    }
}

// A text padded with blanks (a status column kept for the result of a send) shows its title,
// then widens to the text written into it.
TEST(Grade, PaddingBlanksTakeNoRoomAndAWrittenTextWidensItsColumn)
{
    ui::DataGrid grade;
    grade.resize(900, 200);
    grade.Model()->setColumns({QStringLiteral("PRODUTO"), QStringLiteral("STATUS"), QStringLiteral("PESO_LIQUIDO")},
                              {QStringLiteral("Produto"), QStringLiteral("Status"), QStringLiteral("Peso Líquido")});
    grade.Model()->setResult(Colunas(), {{QStringLiteral("LOGO.GRF"), 1.0, QString(254, QLatin1Char(' '))}});
    guitest::showAndActivate(&grade);
    const int titulo = grade.horizontalHeader()->sectionSizeHint(1);
    EXPECT_LE(grade.columnWidth(1), titulo + 2) << "the blanks take no room";
    EXPECT_EQ(grade.Model()->index(0, 1).data().toString(), QString());
    grade.Model()->setFieldValue(0, QStringLiteral("STATUS"), QStringLiteral("Enviado com sucesso!"));
    QCoreApplication::processEvents();
    EXPECT_EQ(guitest::cutTexts(&grade), QStringList());
    EXPECT_EQ(guitest::gridTitles(&grade),
              (QStringList{QStringLiteral("Produto"), QStringLiteral("Status"), QStringLiteral("Peso Líquido")}));
}

} // namespace
