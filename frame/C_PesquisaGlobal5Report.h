#pragma once

#include "frame/C_PesquisaGlobal5.h"
#include "platform/ui/QueryTableModel.h"

#include <QColor>
#include <QStringList>
#include <QVariant>

#include <optional>

class QCheckBox;
class QPushButton;

// What a caller asks of the multi-select search; reset to these values when the form is
// created, once Open has built its result, when the dialog is left with anything but OK and
// when Open fails.
struct TParametrosPesquisa {
    QString Sql;
    QVariant ResultField = 1;     // result column of a multiple selection, from 0 (SEL included)
    QVariant DefaultField = 2;    // 1-based search column
    QVariant DefaultOperator = 3; // 1-based operator ("Contendo")
    QString nomeCampoAtivo;       // the active-flag column (1 = active); found when empty
    pgStyle Style = pgWordSearch; // the search line is always shown
    bool utilizaMultiplasSelecao = false;
    bool EscondeCheckAtivoInativo = false;

    void Reseta() { *this = TParametrosPesquisa(); }
};

// The rows of the multi-select search with their colours: the current row white on dark blue,
// the others red when the active filter is in use and the row is not active, else black.
class TModeloPesquisaReport : public ui::QueryTableModel {
    Q_OBJECT
public:
    using ui::QueryTableModel::QueryTableModel;

    void SetLinhaAtual(int linha);
    // The active-flag column whose rows are coloured; empty for none.
    void SetCampoAtivo(const QString& campo) { campoAtivo_ = campo; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The dark blue of the current row, stored as the colour value 6956042 (blue, green and red
    // bytes from the high one down).
    static QColor CorSelecao();

private:
    int linhaAtual_ = -1;
    QString campoAtivo_;
};

// The search dialog with a selection by check boxes and a filter on an active flag. The caller
// fills parametrosPesquisa and calls Open, which returns the chosen values as texts: all
// columns of the chosen row, or in a multiple selection the column ResultField of every ticked
// row (all columns when the result has one row). No value on cancel or failure.
class TF_PesquisaGlobal5Report : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    std::optional<QStringList> Open();

    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Localiza = nullptr;
    QToolButton* B_Tabela = nullptr;
    TPainelPesquisa Painel;
    QFrame* pnlAtivo = nullptr;
    QCheckBox* chkAtivos = nullptr;
    QCheckBox* chkInativos = nullptr;
    QFrame* pnlMultiplasSelecao = nullptr;
    QPushButton* b_SelecionarTodos = nullptr;
    QPushButton* b_DesmarcarTodos = nullptr;
    QPushButton* b_InverterSelecao = nullptr;
    ui::DataGrid* cxGrid1 = nullptr;
    TModeloPesquisaReport Modelo;
    db::Query Query;
    TMenusPesquisa Menus;

    void B_LocalizaClick();
    void B_OKClick();
    void B_CancelaClick();
    void cxGrid1DBTableView1DblClick();
    // Sets SEL of every row (from the first to the last) by `valor(old SEL)`, then goes back to
    // the row that was current.
    void MarcaLinhas(int (*valor)(int));
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

protected:
    void FormShow() override;
    void FormCloseQuery(bool& canClose) override;

private:
    QFrame* CriaPainelAtivo();
    QFrame* CriaPainelMultiplasSelecao();
    QStringList SqlBase() const;
    void Prepara();
    QStringList Resultado() const;

    bool multipla_ = false;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
