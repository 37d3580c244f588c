/*
 * Shows query results in a table view and keeps the column widths and the selected cell steady
 * while the rows change. Rows live in the model, and its signals drive the sizing: a reset
 * measures the columns again, while a single changed or added row only widens them. The selected
 * column is held apart from the view's current index, so it outlives an empty result. Refreshing
 * looks rows up by key and changes them in place instead of loading again.
 */
#include "platform/ui/DataGrid.h"

#include <QAbstractItemDelegate>
#include <QHash>
#include <QHeaderView>
#include <QStyleOptionViewItem>

namespace ui {

// The first model is a child of the grid and is deleted with it. Fitting is switched on last, when
// the model, the title font and the connections that the measuring depends on are in place.
DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent)
    , model_(new QueryTableModel(this))
{
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->hide();
    QFont titleFont = horizontalHeader()->font();
    titleFont.setBold(true);
    horizontalHeader()->setFont(titleFont);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit rowDoubleClicked(i.row()); });
    followModel();
    SetFitColumnsToContents(true);
}

void DataGrid::UseModel(QueryTableModel* model)
{
    // The former model may live on, and its signals would otherwise still resize this grid for
    // rows it no longer shows.
    for (const QMetaObject::Connection& c : modelConnections_)
        disconnect(c);
    model_ = model;
    setModel(model);
    followModel();
    fitColumns();
}

void DataGrid::followModel()
{
    // Connected after setModel, so the titles already count the model's new columns when the
    // widths are measured.
    modelConnections_ = {
        connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::fitColumns),
        connect(model_, &QAbstractItemModel::headerDataChanged, this, &DataGrid::fitColumns),
        connect(model_, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    for (int row = first; row <= last; ++row)
                        widenColumnsFor(row);
                }),
        connect(model_, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                    // One changed row is measured alone; a change over several rows measures the
                    // columns anew.
                    if (topLeft.row() == bottomRight.row())
                        widenColumnsFor(topLeft.row());
                    else
                        fitColumns();
                }),
    };
}

void DataGrid::fitColumns()
{
    if (!fitColumns_)
        return;
    // Unlike widenColumnsFor, this can also make columns narrower.
    resizeColumnsToContents();
    fillLastColumn();
}

void DataGrid::fillLastColumn()
{
    if (!fitColumns_)
        return;
    int last = -1;
    int others = 0;
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        // Each time a further visible column turns up, the one before it joins the sum. Visible
        // widths 50, 80 and 60 give 130 for the others, so a 300 pixel viewport offers the last
        // column 170.
        if (last >= 0)
            others += columnWidth(last);
        last = c;
    }
    if (last < 0)
        return;
    // The last column takes the room the others leave, but never less than its title and texts
    // need: a grid too narrow for its columns scrolls instead of cutting the last one.
    const int needs = qMax(sizeHintForColumn(last), horizontalHeader()->sectionSizeHint(last));
    const int width = qMax(needs, viewport()->width() - others);
    if (columnWidth(last) != width)
        setColumnWidth(last, width);
}

void DataGrid::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, so that the view's own geometry is up to date before the last
    // column is measured against it.
    QTableView::resizeEvent(event);
    fillLastColumn();
}

void DataGrid::Load(const db::Query& query)
{
    // Remembered before loading, because currentChanged overwrites the member whenever the view
    // moves its current cell.
    const int column = selectedColumn_;
    model_->load(query);
    if (model_->rowCount() > 0)
        setCurrentIndex(model_->index(0, qBound(0, column, model_->columnCount() - 1)));
    // Set even without rows, so the next filled result opens in the same column. Column 5 in a
    // result of three columns becomes 2.
    selectedColumn_ = qBound(0, column, qMax(0, model_->columnCount() - 1));
}

int DataGrid::FindRow(const QString& field, const QVariant& value, int first) const
{
    const int c = model_->resultIndex(field);
    if (c < 0)
        return -1;
    bool numeric = false;
    const double number = value.toDouble(&numeric);
    auto holds = [&](int row) {
        const QVariant v = model_->resultValue(row, c);
        bool ok = false;
        const double n = v.toDouble(&ok);
        // When both sides read as numbers, the text "007" finds the number 7; otherwise the values
        // must be equal as they are.
        return numeric && ok ? n == number : v == value;
    };
    // With several matching rows the suggested one wins over the topmost.
    if (first >= 0 && first < model_->rowCount() && holds(first))
        return first;
    for (int row = 0; row < model_->rowCount(); ++row)
        if (holds(row))
            return row;
    return -1;
}

int DataGrid::RefreshRow(const QString& keyField, const QVariant& key, const db::Query& query, int insertAt)
{
    // The row is looked for where it would be inserted first: where the caller keeps it.
    int row = FindRow(keyField, key, insertAt);
    if (query.isEmpty()) {
        model_->removeRowAt(row);
        return -1;
    }
    if (row >= 0) {
        model_->setRow(row, query.rows().front());
    } else {
        // A position past the end appends the row, and a negative one puts it first.
        row = qBound(0, insertAt, model_->rowCount());
        model_->insertRowAt(row, query.rows().front());
    }
    return row;
}

// Works in three passes: find a grid row for each key, write the differing values, then remove the
// rows not given. An empty query that has the key column therefore removes all the rows.
bool DataGrid::RefreshRows(const QString& keyField, const db::Query& query)
{
    const std::vector<plantdb::ResultColumn>& fields = query.columns();
    int queryKey = -1;
    for (int c = 0; c < int(fields.size()) && queryKey < 0; ++c)
        if (fields[c].name.compare(keyField, Qt::CaseInsensitive) == 0)
            queryKey = c;
    const int gridKey = model_->resultIndex(keyField);
    if (gridKey < 0 || queryKey < 0)
        return false;
    // Keys compared as numbers where they are numbers, as FindRow compares them.
    auto keyText = [](const QVariant& v) {
        bool numeric = false;
        const double n = v.toDouble(&numeric);
        // Seventeen significant digits tell any two doubles apart, and 7 and "7.0" both become
        // "7".
        return numeric ? QString::number(n, 'g', 17) : v.toString();
    };
    QHash<QString, int> rowOfKey;
    for (int row = 0; row < model_->rowCount(); ++row)
        rowOfKey.insert(keyText(model_->resultValue(row, gridKey)), row);

    const std::vector<std::vector<QVariant>>& rows = query.rows();
    std::vector<int> target(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto found = rowOfKey.constFind(keyText(rows[i][size_t(queryKey)]));
        // No value has been written yet at this point, which is what lets the caller take false as
        // "nothing changed".
        if (found == rowOfKey.constEnd())
            return false;
        target[i] = found.value();
    }

    // Query column -> grid column, for the columns that both hold.
    std::vector<std::pair<int, int>> shared;
    // The key column is left out, since the rows were matched by it.
    for (int c = 0; c < int(fields.size()); ++c)
        if (const int g = model_->resultIndex(fields[c].name); g >= 0 && c != queryKey)
            shared.emplace_back(c, g);

    std::vector<bool> given(size_t(model_->rowCount()), false);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = target[i];
        given[size_t(row)] = true;
        for (const auto& [c, g] : shared) {
            const QVariant& value = rows[i][size_t(c)];
            const QVariant current = model_->resultValue(row, g);
            // Null is compared separately because a typed null can equal 0 or an empty text.
            // Skipping equal values spares a change signal and a new measurement for each cell.
            if (value.isNull() != current.isNull() || value != current)
                model_->setResultValue(row, g, value);
        }
    }
    // From the bottom up, since a removal shifts only the rows below it, and those have been
    // checked already.
    for (int row = model_->rowCount() - 1; row >= 0; --row)
        if (!given[size_t(row)])
            model_->removeRowAt(row);
    return true;
}

void DataGrid::SetFitColumnsToContents(bool on)
{
    // The flag must be set before fitColumns, which returns at once when it is off. Switching off
    // leaves the present widths alone.
    fitColumns_ = on;
    // The widths come from the rows on view and a bounded number around them, so a long list
    // costs no more to size than a short one.
    horizontalHeader()->setResizeContentsPrecision(on ? 100 : 1000);
    fitColumns();
}

void DataGrid::widenColumnsFor(int row)
{
    if (!fitColumns_ || row < 0 || row >= model_->rowCount())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        const QModelIndex i = model_->index(row, c);
        // The grid line takes one pixel of the cell, which the delegate's size hint does not
        // include.
        const int width = itemDelegateForIndex(i)->sizeHint(option, i).width() + (showGrid() ? 1 : 0);
        if (width > columnWidth(c))
            setColumnWidth(c, width);
    }
    // When the other columns grew by 20 pixels, the last one gives up as much, down to what its
    // own content needs.
    fillLastColumn();
}

void DataGrid::SetRowSelect(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DataGrid::SetSelectedColumn(int column)
{
    if (column < 0 || column >= model_->columnCount())
        return;
    // Stored before looking for a row, so that the choice also holds in an empty grid. CurrentRow
    // falls back to row 0, so a grid with rows but no current cell gets one here.
    selectedColumn_ = column;
    const int row = CurrentRow();
    if (row >= 0)
        setCurrentIndex(model_->index(row, column));
}

void DataGrid::SelectNextColumn()
{
    const int n = model_->columnCount();
    if (n == 0)
        return;
    int c = selectedColumn_;
    // From column 2 of three the search goes on at 0, or at 1 when 0 is hidden. At most n steps
    // are taken, so it ends even if no column is visible.
    for (int step = 0; step < n; ++step) {
        c = (c + 1) % n;
        if (!isColumnHidden(c))
            break;
    }
    SetSelectedColumn(c);
}

int DataGrid::CurrentRow() const
{
    const QModelIndex i = currentIndex();
    // Rows without a current cell count as standing on the first row; -1 means there are no rows.
    return i.isValid() ? i.row() : (model_->rowCount() > 0 ? 0 : -1);
}

void DataGrid::SetCurrentRow(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    // Only the row moves: the column stays the selected one, held within the model's columns.
    setCurrentIndex(model_->index(row, qBound(0, selectedColumn_, model_->columnCount() - 1)));
}

QVariant DataGrid::CurrentValue(const QString& field) const
{
    const int row = CurrentRow();
    return row < 0 ? QVariant() : model_->resultValue(row, model_->resultIndex(field));
}

void DataGrid::HideField(const QString& field)
{
    for (int c = 0; c < model_->columnCount(); ++c)
        if (model_->fieldName(c).toUpper() == field.toUpper())
            setColumnHidden(c, true);
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // An invalid index comes when the current cell is lost, for instance as the rows go, and must
    // not wipe out the remembered column.
    if (current.isValid())
        selectedColumn_ = current.column();
}

void DataGrid::keyboardSearch(const QString& search)
{
    Q_UNUSED(search);
}

} // namespace ui
