#pragma once

#include "platform/db/Query.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

#include <vector>

namespace ui {

// A read-only table over a whole query result (the grids' data source). It keeps its own copy
// of the rows, so the query may be closed or reopened afterwards; load() again to refresh.
// Values show as the module's format settings write them; a column may carry a display
// format such as "##,###,##0.000".
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryTableModel(QObject* parent = nullptr);

    void load(const db::Query& query);
    void setResult(std::vector<plantdb::ResultColumn> columns, std::vector<std::vector<QVariant>> rows);
    void clear();
    // One row in place of a full reload, with the columns of the result loaded: its values
    // replaced, a row inserted before `row`, or removed.
    void setRow(int row, std::vector<QVariant> values);
    void insertRowAt(int row, std::vector<QVariant> values);
    void removeRowAt(int row);

    // The columns shown, by field name and in this order, with their titles; empty = every
    // column of the result under its own name. Unknown fields are left out.
    void setColumns(const QStringList& fields, const QStringList& titles = QStringList());
    void setTitle(const QString& field, const QString& title);
    void setDisplayFormat(const QString& field, const QString& mask);
    // A column of 1/0 marks shown as a check box that the operator ticks (the cached-updates
    // selection columns): the mark lives in this copy of the rows only, never in the database.
    void setCheckField(const QString& field);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Shown columns.
    QString fieldName(int column) const;
    int columnOf(const QString& field) const; // -1 when not shown
    QString text(int row, int column) const;
    QVariant value(int row, int column) const;

    // The whole result, shown or not.
    const std::vector<plantdb::ResultColumn>& resultColumns() const { return columns_; }
    int resultIndex(const QString& field) const; // -1 when absent
    QVariant resultValue(int row, int resultColumn) const;
    // A value as the grid would write it without a display format.
    QString resultText(int row, int resultColumn) const { return format(resultValue(row, resultColumn), QString()); }
    // Changes one value of the copy (views are told); false when the row or column is absent.
    bool setResultValue(int row, int resultColumn, const QVariant& value);
    // The same by field name.
    QVariant fieldValue(int row, const QString& field) const { return resultValue(row, resultIndex(field)); }
    bool setFieldValue(int row, const QString& field, const QVariant& value)
    {
        return setResultValue(row, resultIndex(field), value);
    }

    const db::FormatSettings& formats() const;
    void setFormats(const db::FormatSettings* formats) { formats_ = formats; }

private:
    void remap();
    bool isCheckColumn(int column) const;
    QString format(const QVariant& v, const QString& mask) const;

    std::vector<plantdb::ResultColumn> columns_;
    std::vector<std::vector<QVariant>> rows_;
    QStringList wantedFields_;
    QStringList wantedTitles_;
    QHash<QString, QString> titles_; // upper-case field → title
    QHash<QString, QString> masks_;  // upper-case field → display format
    QString checkField_;             // upper-case field shown as a check box
    std::vector<int> shown_;         // shown column → result column
    const db::FormatSettings* formats_ = nullptr;
};

// Formats a number by a display mask such as "#,##0.00" or "##,###,##0.000": thousand
// separators when the mask has a comma, as many decimals as the mask has after its point,
// with the given separators. A mask "positive;negative" writes negative values by its second
// section ("#,0.000;-#,0.000").
QString FormatNumberMask(double value, const QString& mask, QChar decimalSeparator, QChar thousandSeparator);
// A value as a grid or report shows it: numbers by the mask (or the general conversion), dates
// by the mask as a Qt date pattern (or the short date, with the time when not midnight).
QString FormatValue(const QVariant& value, const QString& mask, const db::FormatSettings& formats);
// A number in fixed notation with thousand separators.
QString FormatThousands(double value, int decimals, QChar decimalSeparator, QChar thousandSeparator);
// A number in fixed notation without thousand separators ("1234,50"). Halves round away from
// zero and a value that rounds to zero has no sign.
QString FormatFixed(double value, int decimals, QChar decimalSeparator);

} // namespace ui
