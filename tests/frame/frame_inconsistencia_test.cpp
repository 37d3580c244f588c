// The printed list of accounting inconsistencies: every title and value whole in its column, a
// long key or document wrapped in its own, the description a memo that grows, on the screen's
// preview and in the PDF.

#include "FrameDbFixture.h"

#include "frame/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/ui/DataGrid.h"
#include "support/FakeServices.h"
#include "support/PaginaImpressa.h"
#include "support/PrintTo.h"

#include <gtest/gtest.h>

namespace {

// A test here adds rows through the package, has it run grava_inconsistencia once, and builds the
// form after that, so the form comes up with the rows already in its grid.
class RelatorioInconsistencia : public FrameDbTest {
protected:
    void adiciona(const QString& chave, const QString& documento, const QString& descricao)
    {
        // The first argument, the date and 'NF' are fixed, so rows differ just in key, document
        // and description. Those three go in as bind values and need no quoting.
        sql("BEGIN ZEFRA_FIS.PKG_INCONSISTENCIA_CONTABIL.adiciona_inconsistencia(1, SYSDATE, :chave, 'NF', "
            ":documento, :descricao); END;",
            {{"chave", plantdb::BindType::Text, chave},
             {"documento", plantdb::BindType::Text, documento},
             {"descricao", plantdb::BindType::Text, descricao}});
    }

    FakeServices servicos;
};

TEST_F(RelatorioInconsistencia, EveryTitleAndValueIsPrintedWholeInItsColumn)
{
    adiciona(QStringLiteral("CH-1"), QStringLiteral("123"), QStringLiteral("Conta contábil não encontrada."));
    // The second row is the hard case: a 35-character key, a 25-character document and a sentence
    // repeated six times, beside a short row that must print as it is.
    adiciona(QStringLiteral("LOTE-2024-03-15-000001234-CAMARA-07"), QStringLiteral("NF-000123456789-SERIE-001"),
             QStringLiteral("Histórico padrão sem conta de contrapartida para a espécie NF na empresa 1. ")
                 .repeated(6));
    sql("BEGIN ZEFRA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    TF_ProcessarContabilizacaoInconsistencia lista;
    ASSERT_EQ(lista.cxGrid1->RowCount(), 2);
    const std::vector<ui::TPaginaRelatorio> paginas = lista.Relatorio().Gera();
    // An assertion that stops the test, because paginas[0] is read below and would be undefined on
    // an empty vector.
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(testsupport::DefeitosDasPaginas(paginas), QStringList());
    const ui::TPaginaRelatorio& p = paginas[0];
    EXPECT_EQ(p.Textos(QStringLiteral("titulo_DOCUMENTO")), QStringList{QStringLiteral("Documento")});
    // A wrapped value holds a line break where it was split, so the breaks are removed before
    // comparing. The '|' separates the keys of the two rows.
    EXPECT_EQ(p.Textos(QStringLiteral("CHAVE")).join(QLatin1Char('|')).remove(QLatin1Char('\n')),
              QStringLiteral("CH-1|LOTE-2024-03-15-000001234-CAMARA-07"))
        << "the long key wrapped, not cut";
    EXPECT_TRUE(p.Textos().contains(QStringLiteral("Zefra - Sistemas Corporativos - RB")));
}

} // namespace
