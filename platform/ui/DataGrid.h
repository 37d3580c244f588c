#pragma once

#include "platform/ui/QueryTableModel.h"

#include <QTableView>

namespace ui {

// The data grid of the screens: a read-only table over a QueryTableModel with a selected row
// and a selected column (kept even while the grid is empty), bold clickable titles, and
// double click / title click as signals.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    QueryTableModel* Model() const { return model_; }
    // Shows rows that another object keeps (and outlives the grid), in place of the grid's own.
    void UseModel(QueryTableModel* model);
    // Shows the query's whole result; the selected row goes back to the first.
    void Load(const db::Query& query);

    // Refreshes the one row whose `keyField` holds `key` from the query's first row (which
    // has the columns of the last Load): replaced in place, removed when the query found
    // nothing, inserted at `insertAt` when the grid did not list it. Returns the row, or -1.
    // The grid's cost stays that of one row however many it lists.
    int RefreshRow(const QString& keyField, const QVariant& key, const db::Query& query, int insertAt = 0);
    // Refreshes in place the rows that the query gives by `keyField`, from its columns that the
    // grid holds too (the query may give fewer): a value is written where it differs, and a row
    // whose key the query no longer gives is removed. The order of the rows, the current row
    // (unless it was removed) and the view stay as they are. False, with nothing changed, when
    // the query gives a key that the grid does not list: the caller loads the grid again.
    bool RefreshRows(const QString& keyField, const db::Query& query);
    // The row whose `field` holds `value` (compared as numbers when both are), or -1; the row
    // `first` is tried before the others.
    int FindRow(const QString& field, const QVariant& value, int first = -1) const;

    // Columns as wide as their titles and texts whenever the rows are loaded again (a changed or
    // added row widens them when it needs more), the last one filling the rest of the grid but
    // never narrower than its title and texts. On
    // by default; a screen whose columns have widths of their own switches it off.
    void SetFitColumnsToContents(bool on);

    // Whole rows are selected (the old row-select option).
    void SetRowSelect(bool on);

    int SelectedColumn() const { return selectedColumn_; }
    void SetSelectedColumn(int column);
    // One visible column to the right, from the last back to the first.
    void SelectNextColumn();

    int CurrentRow() const;
    void SetCurrentRow(int row);
    int RowCount() const { return model_->rowCount(); }

    // What the grid shows in a cell (visible column order is the model's).
    QString CellText(int row, int column) const { return model_->text(row, column); }
    // The value of a field (shown or not) in the current row; Null when there is none.
    QVariant CurrentValue(const QString& field) const;

    // Hides every column whose field name, in upper case, is `field`.
    void HideField(const QString& field);

    // Typed characters choose no row (the old grids had no incremental search): a code a
    // reader types while the grid holds the focus leaves the selected row where it is.
    void keyboardSearch(const QString& search) override;

signals:
    void titleClicked(int column);
    void rowDoubleClicked(int row);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followModel();
    void fitColumns();
    void fillLastColumn();
    void widenColumnsFor(int row);

    QueryTableModel* model_ = nullptr;
    QList<QMetaObject::Connection> modelConnections_;
    int selectedColumn_ = 0;
    bool fitColumns_ = false;
};

} // namespace ui
