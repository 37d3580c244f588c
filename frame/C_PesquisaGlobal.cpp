/*
 * Runs a modal search over one query and returns a field of the chosen row. Open shows the form,
 * FormShow fills the grid either through the search text or directly, and after OK the current row
 * is copied into Results before the query is closed. B_PesquisaClick turns the typed text into a
 * pattern for the WordSearch parameter, and Reabre runs the query and reloads the grid. A click on
 * a column title rewrites the statement's order through OrdenaGridPorColuna, which also works for
 * other grids and queries.
 */
#include "frame/C_PesquisaGlobal.h"

#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/PainelPesquisa.h"
#include "frame/Services.h"
#include "platform/ui/DataGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

// Starts as null and is not set by the constructor, so it must be assigned before use.
TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {

// The trailing SQL comment is part of what TextoOrdenado looks for: an ascending order written
// without it is not recognised as ascending.
const QString kOrdemAsc = QStringLiteral(" ASC /* ORDER ASC */");
const QString kOrdemDesc = QStringLiteral(" DESC /* ORDER DESC */");

std::vector<QVariant> valoresParametros(db::Query& query)
{
    std::vector<QVariant> valores;
    for (const db::Param& p : query.params())
        valores.push_back(p.value());
    return valores;
}

void devolveParametros(db::Query& query, const std::vector<QVariant>& valores)
{
    // Values are matched by position, up to the shorter list, so they fit only while the new
    // statement keeps its parameters in the same order.
    for (size_t i = 0; i < valores.size() && i < query.params().size(); ++i)
        query.params()[i].setValue(valores[i]);
}

// The statement ordered by `campo` in the direction after the current one.
QString TextoOrdenado(const QString& texto, const QString& campo)
{
    // The keywords are looked up in a lower-case copy, and the positions are then applied to the
    // original text, which keeps its case.
    const QString minusculo = texto.toLower();
    const qsizetype where = minusculo.indexOf(QLatin1String("where"));
    const qsizetype orderBy = minusculo.indexOf(QLatin1String("order by"));
    qsizetype fimBase = texto.size();
    if (where >= 0)
        fimBase = where;
    if (orderBy >= 0 && orderBy < fimBase)
        fimBase = orderBy;

    QString novo = texto.left(fimBase);
    if (where >= 0) {
        // Skips the five letters of "where" and the separator after them; 9 does the same below
        // for the eight characters of "order by".
        const qsizetype inicio = where + 6;
        const qsizetype fim = orderBy > where ? orderBy : texto.size();
        const QString condicao = texto.mid(inicio, fim - inicio).trimmed();
        if (!condicao.isEmpty())
            novo += QStringLiteral(" where ") + condicao;
    }
    QString ordemAtual;
    if (orderBy >= 0) {
        ordemAtual = texto.mid(orderBy + 9);
        // Removes one line end, "\n" or "\r\n", which would otherwise make the comparison with
        // coluna fail.
        if (ordemAtual.endsWith(QLatin1Char('\n')))
            ordemAtual.chop(1);
        if (ordemAtual.endsWith(QLatin1Char('\r')))
            ordemAtual.chop(1);
    }

    const QString coluna = IdentificadorEntreAspas(campo);
    // The direction alternates. For "select * from T where A = 1", the first click on a column
    // appends its ascending order; the second finds that exact text and writes the descending one;
    // the third no longer finds it and returns to ascending. Another column starts at ascending,
    // since the text searched for includes the column.
    const QString direcao = texto.contains(QStringLiteral(" order by ") + coluna + kOrdemAsc) ? kOrdemDesc : kOrdemAsc;
    if (ordemAtual != coluna)
        novo += QStringLiteral(" order by ") + coluna + direcao;
    return novo;
}

} // namespace

void OrdenaGridPorColuna(ui::DataGrid* grid, db::Query* query, int column)
{
    if (!grid || !query)
        return;
    WaitCursor espera;
    const QString campo = grid->Model()->fieldName(column);
    if (campo.isEmpty())
        return;
    // Statement and parameter values are both saved before the change, because the catch block
    // needs the pair to reopen the query as it was.
    const QStringList anterior = query->sql();
    const std::vector<QVariant> valores = valoresParametros(*query);

    query->setSql(TextoOrdenado(query->sqlText(), campo));
    devolveParametros(*query, valores);
    try {
        query->close();
        query->open();
    } catch (const std::exception&) {
        // The sort is refused as a whole: the operator is told, and the grid keeps the rows and
        // order it had.
        Messages().messageBox(grid->window(), QStringLiteral("Erro no filtro!"), QStringLiteral("Erro"), MsgIcon::Error,
                              MsgOk);
        query->setSql(anterior);
        devolveParametros(*query, valores);
        query->open();
        grid->Load(*query);
        Abort();
    }
    grid->Load(*query);
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(640, 420);

    const TBotoesPesquisa botoes = TBotoesPesquisa::Cria(this);
    B_OK = botoes.B_OK;
    B_Cancela = botoes.B_Cancela;
    B_Tabela = botoes.B_Tabela;

    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    // CriaPainelPesquisa creates Word_Search and B_Pesquisa, so it must run before the menus and
    // connections below, which use them.
    layout->addWidget(CriaPainelPesquisa());
    DBGrid1 = new ui::DataGrid(ClientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    layout->addWidget(DBGrid1, 1);

    Menus = TMenusPesquisa::Cria(this, DBGrid1, Word_Search, QStringLiteral("&Pesquisar"), QStringLiteral("Pesquisar2"),
                                 QStringLiteral("&Localizar"),
                                 {[this] { B_PesquisaClick(); }, [this] { B_OKClick(); }, [this] { B_CancelaClick(); },
                                  [this] { Pesquisar2Click(); }});

    guardedConnect(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    guardedConnect(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    guardedConnect(B_Pesquisa, &QToolButton::clicked, this, [this] { B_PesquisaClick(); });
    guardedConnect(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, [this] { B_OKClick(); });
    guardedConnect(DBGrid1, &ui::DataGrid::titleClicked, this,
                   [this](int column) { OrdenaGridPorColuna(DBGrid1, &Query, column); });
}

QWidget* TF_PesquisaGlobal::CriaPainelPesquisa()
{
    Panel1 = new QFrame(ClientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Word_Search = new QLineEdit(QStringLiteral("%"), Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa
        = CreateSpeedButton(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"), QString(), 80, 26);
    auto radio = [this](const char* nome, const QString& texto, const QString& dica) {
        auto* b = new QRadioButton(texto, Panel1);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(dica);
        return b;
    };
    RadioButton1 = radio("RadioButton1", QStringLiteral("Conteúdo"),
                         QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton1->setChecked(true);
    RadioButton2 = radio("RadioButton2", QStringLiteral("Iniciado por"),
                         QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioButton3 = radio("RadioButton3", QStringLiteral("Finalizado por"),
                         QStringLiteral("Considera o final do campo para executar a pesquisa"));
    auto* linha = new QHBoxLayout(Panel1);
    linha->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, RadioButton1, RadioButton2, RadioButton3})
        linha->addWidget(w);
    linha->addWidget(Word_Search, 1);
    linha->addWidget(B_Pesquisa);
    return Panel1;
}

void TF_PesquisaGlobal::Reabre()
{
    // Closed first, so that the reopened query runs with the current parameter values; the grid is
    // then loaded from the new result.
    Query.close();
    Query.open();
    DBGrid1->Load(Query);
}

void TF_PesquisaGlobal::FormShow()
{
    // WordSearch decides the mode. When true, the emptied search box gives the pattern "%%" with
    // the first radio button and the search runs at once; when false, the panel is hidden and the
    // query opens without its parameter being touched.
    Menus.Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    if (WordSearch) {
        Panel1->setVisible(true);
        Word_Search->setFocus();
        B_PesquisaClick();
        return;
    }
    Panel1->setVisible(false);
    Reabre();
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    // Typing " abc " gives "%ABC%" for content, "ABC%" for starts with and "%ABC" for ends with.
    // The text is put in upper case, so the statement has to compare it with upper-case data. The
    // query must have a parameter named WordSearch.
    QString texto = Word_Search->text().trimmed().toUpper();
    if (RadioButton1->isChecked())
        texto = QLatin1Char('%') + texto + QLatin1Char('%');
    else if (RadioButton2->isChecked())
        texto += QLatin1Char('%');
    else if (RadioButton3->isChecked())
        texto.prepend(QLatin1Char('%'));
    Query.paramByName(QStringLiteral("WordSearch")).setAsString(texto);
    Reabre();
}

void TF_PesquisaGlobal::Pesquisar2Click()
{
    B_PesquisaClick();
    DBGrid1->setFocus();
}

QVariant TF_PesquisaGlobal::Open()
{
    // Emptied first, so a cancelled search leaves no values from the previous one and returns an
    // invalid QVariant.
    Results.clear();
    QVariant resultado;
    if (ShowModal() == mrOk) {
        const int linha = DBGrid1->CurrentRow();
        // OK can be pressed with no current row; the result is then the same as for a cancel.
        // Otherwise the values are copied while the query is still open.
        if (linha >= 0) {
            const ui::QueryTableModel* m = DBGrid1->Model();
            for (int c = 0; c < int(m->resultColumns().size()); ++c)
                Results << m->resultValue(linha, c);
            resultado = GetResults(ResultField);
        }
    }
    Query.close();
    return resultado;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    // Fields count from 1: index 1 reads Results[0], and with three results index 0 or 4 gives an
    // invalid QVariant.
    return index >= 1 && index <= Results.size() ? Results[index - 1] : QVariant();
}

void TF_PesquisaGlobal::B_OKClick()
{
    // Only ends the dialog; Open reads the current row afterwards. A double click on a row also
    // comes here.
    SetModalResult(mrOk);
}

void TF_PesquisaGlobal::B_CancelaClick()
{
    SetModalResult(mrCancel);
}
