/*
 * Holds a copied query result and serves it to Qt views, with the text formatting that grids and
 * reports share. Two column numberings run through it: result columns index columns_ and the
 * values in rows_, while shown columns go through shown_, which remap rebuilds whenever the result
 * or the wanted fields change. Text for a cell goes from data through text and format to
 * FormatValue, which picks a mask or the general conversion by the value's type.
 */
#include "platform/ui/QueryTableModel.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace ui {

namespace {

// The digits of |value| rounded to `decimals` places, halves away from zero ("1234.50").
QString roundedDigits(double value, int decimals, bool* negative)
{
    // The magnitude is rounded first and the sign settled from the resulting digits: -0.004 at 2
    // places gives "0.00", which has no digit from 1 to 9 and so no minus.
    const double a = std::fabs(value);
    QString digits;
    // Below 9e15 a double still holds every whole number exactly, so the scaled value can be
    // rounded as an integer. Larger values, more than 15 places and NaN take the plain conversion.
    if (decimals <= 15 && a * std::pow(10.0, decimals) < 9e15) {
        const double scale = std::pow(10.0, decimals);
        // The relative nudge takes 2.675 (stored as 2.67499999...) to 2.68, as it is written.
        const double scaled = std::round(a * scale * (1 + 1e-13));
        digits = QString::number(scaled / scale, 'f', decimals);
    } else {
        digits = QString::number(a, 'f', decimals);
    }
    *negative = value < 0 && digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return digits;
}

} // namespace

QString FormatFixed(double value, int decimals, QChar decimalSeparator)
{
    bool negative = false;
    QString text = roundedDigits(value, decimals, &negative);
    // QString::number writes a point whatever the locale, so this is the one character to swap.
    text.replace(QLatin1Char('.'), decimalSeparator);
    return negative ? QLatin1Char('-') + text : text;
}

QString FormatThousands(double value, int decimals, QChar decimalSeparator, QChar thousandSeparator)
{
    bool negative = false;
    const QString fixed = roundedDigits(value, decimals, &negative);
    const int dot = fixed.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? fixed : fixed.left(dot);
    const QString frac = dot < 0 ? QString() : fixed.mid(dot + 1);
    // Working from the right keeps the positions still to come valid: "1234567" gets a separator
    // at 4, then at 1, giving "1,234,567". The digits carry no minus here, otherwise "-123" would
    // become "-,123".
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, thousandSeparator);
    QString text = whole;
    if (!frac.isEmpty())
        text += decimalSeparator + frac;
    return negative ? QLatin1Char('-') + text : text;
}

QString FormatNumberMask(double value, const QString& mask, QChar decimalSeparator, QChar thousandSeparator)
{
    // "positive;negative": a negative value is written by the second section, with its
    // literal prefix (normally "-") in front of the value's digits.
    const int secao = mask.indexOf(QLatin1Char(';'));
    if (secao >= 0) {
        const QString negativa = mask.mid(secao + 1);
        // With an empty second section a negative value falls through to the first one and gets
        // its minus from the plain formatting.
        if (value < 0 && !negativa.isEmpty()) {
            // The prefix runs up to the first mask character. For -1234.5 under "#,0.000;-#,0.000"
            // it is "-", and the rest formats 1234.5 as "1,234.500". Passing -value keeps a second
            // minus from appearing.
            int inicio = 0;
            while (inicio < negativa.size() && !QStringLiteral("#0,.").contains(negativa[inicio]))
                ++inicio;
            return negativa.left(inicio)
                + FormatNumberMask(-value, negativa.mid(inicio), decimalSeparator, thousandSeparator);
        }
        return FormatNumberMask(value, mask.left(secao), decimalSeparator, thousandSeparator);
    }
    const int dot = mask.indexOf(QLatin1Char('.'));
    int decimals = 0;
    // "#" counts the same as "0", so the decimals are fixed: 1.5 under "0.##" is written "1.50".
    if (dot >= 0)
        for (int i = dot + 1; i < mask.size() && (mask[i] == QLatin1Char('0') || mask[i] == QLatin1Char('#')); ++i)
            ++decimals;
    // A comma counts only in the whole part of the mask; how many there are and where they stand
    // makes no difference.
    const bool thousands = mask.left(dot < 0 ? mask.size() : dot).contains(QLatin1Char(','));
    if (thousands)
        return FormatThousands(value, decimals, decimalSeparator, thousandSeparator);
    return FormatFixed(value, decimals, decimalSeparator);
}

QString FormatValue(const QVariant& v, const QString& mask, const db::FormatSettings& fs)
{
    if (v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::Int:
        if (!mask.isEmpty())
            return FormatNumberMask(v.toDouble(), mask, fs.decimalSeparator, fs.thousandSeparator);
        // Integers without a mask are written from the 64-bit value, so large ones don't lose
        // digits by passing through a double.
        if (v.metaType().id() == QMetaType::LongLong || v.metaType().id() == QMetaType::Int)
            return QString::number(v.toLongLong());
        return fs.formatFloat(v.toDouble());
    case QMetaType::QDateTime:
        if (!mask.isEmpty())
            return v.toDateTime().toString(mask);
        return fs.formatDateTime(v.toDateTime());
    case QMetaType::QByteArray: return QStringLiteral("(BLOB)");
    default: return v.toString();
    }
}

QueryTableModel::QueryTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

const db::FormatSettings& QueryTableModel::formats() const
{
    // The settings are held by pointer, so an object given to setFormats must outlive its use
    // here. With none given, the session's are read at each call and later changes to them show.
    return formats_ ? *formats_ : db::moduleSession().formats;
}

void QueryTableModel::load(const db::Query& query)
{
    setResult(query.columns(), query.rows());
}

void QueryTableModel::setResult(std::vector<plantdb::ResultColumn> columns, std::vector<std::vector<QVariant>> rows)
{
    // shown_ holds positions in columns_, so columns, rows and mapping all change inside one
    // reset; a view reading between them could follow an old position into the new result.
    beginResetModel();
    columns_ = std::move(columns);
    rows_ = std::move(rows);
    remap();
    endResetModel();
}

void QueryTableModel::clear()
{
    setResult({}, {});
}

void QueryTableModel::setRow(int row, std::vector<QVariant> values)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    // Values are expected in result column order, hidden columns included. Where a row is shorter
    // than the columns, resultValue gives null for the rest.
    rows_[row] = std::move(values);
    // With no column shown there is no valid last index to report.
    if (!shown_.empty())
        emit dataChanged(index(row, 0), index(row, int(shown_.size()) - 1));
}

void QueryTableModel::insertRowAt(int row, std::vector<QVariant> values)
{
    // An out-of-range position is clamped: a negative one inserts at the top, one past the end
    // appends.
    row = qBound(0, row, int(rows_.size()));
    beginInsertRows(QModelIndex(), row, row);
    rows_.insert(rows_.begin() + row, std::move(values));
    endInsertRows();
}

void QueryTableModel::removeRowAt(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void QueryTableModel::setColumns(const QStringList& fields, const QStringList& titles)
{
    beginResetModel();
    wantedFields_ = fields;
    wantedTitles_ = titles;
    // Titles are merged by field name, so those from earlier calls stay, and a list shorter than
    // the fields leaves the remaining ones as they were.
    for (int i = 0; i < fields.size() && i < titles.size(); ++i)
        titles_.insert(fields[i].toUpper(), titles[i]);
    remap();
    endResetModel();
}

void QueryTableModel::setTitle(const QString& field, const QString& title)
{
    titles_.insert(field.toUpper(), title);
    if (!shown_.empty())
        emit headerDataChanged(Qt::Horizontal, 0, int(shown_.size()) - 1);
}

void QueryTableModel::setDisplayFormat(const QString& field, const QString& mask)
{
    masks_.insert(field.toUpper(), mask);
    if (!rows_.empty() && !shown_.empty())
        emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, int(shown_.size()) - 1));
}

void QueryTableModel::setCheckField(const QString& field)
{
    beginResetModel();
    checkField_ = field.toUpper();
    endResetModel();
}

bool QueryTableModel::isCheckColumn(int column) const
{
    // The empty test matters: an out-of-range column has an empty name and would otherwise match
    // an unset check field.
    return !checkField_.isEmpty() && fieldName(column).toUpper() == checkField_;
}

bool QueryTableModel::setResultValue(int row, int resultColumn, const QVariant& value)
{
    if (row < 0 || row >= int(rows_.size()) || resultColumn < 0 || resultColumn >= int(rows_[row].size()))
        return false;
    rows_[row][resultColumn] = value;
    // The loop goes on after a match because a field listed twice in setColumns is shown twice. A
    // hidden column changes without a signal.
    for (int c = 0; c < int(shown_.size()); ++c)
        if (shown_[c] == resultColumn)
            emit dataChanged(index(row, c), index(row, c));
    return true;
}

int QueryTableModel::resultIndex(const QString& field) const
{
    for (int i = 0; i < int(columns_.size()); ++i)
        if (columns_[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void QueryTableModel::remap()
{
    shown_.clear();
    if (wantedFields_.isEmpty()) {
        for (int i = 0; i < int(columns_.size()); ++i)
            shown_.push_back(i);
        return;
    }
    // The wanted names are kept and resolved again for each result, so a field absent from one
    // result comes back when a later one has it.
    for (const QString& f : wantedFields_)
        if (const int i = resultIndex(f); i >= 0)
            shown_.push_back(i);
}

int QueryTableModel::rowCount(const QModelIndex& parent) const
{
    // Qt asks this for cells too; a table's cells have no children, hence 0 for a valid parent.
    return parent.isValid() ? 0 : int(rows_.size());
}

int QueryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QString QueryTableModel::fieldName(int column) const
{
    if (column < 0 || column >= int(shown_.size()))
        return QString();
    return columns_[shown_[column]].name;
}

int QueryTableModel::columnOf(const QString& field) const
{
    for (int c = 0; c < int(shown_.size()); ++c)
        if (columns_[shown_[c]].name.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant QueryTableModel::resultValue(int row, int resultColumn) const
{
    if (row < 0 || row >= int(rows_.size()) || resultColumn < 0 || resultColumn >= int(rows_[row].size()))
        return QVariant();
    return rows_[row][resultColumn];
}

QVariant QueryTableModel::value(int row, int column) const
{
    if (column < 0 || column >= int(shown_.size()))
        return QVariant();
    return resultValue(row, shown_[column]);
}

QString QueryTableModel::format(const QVariant& v, const QString& mask) const
{
    return FormatValue(v, mask, formats());
}

QString QueryTableModel::text(int row, int column) const
{
    if (column < 0 || column >= int(shown_.size()))
        return QString();
    return format(value(row, column), masks_.value(columns_[shown_[column]].name.toUpper()));
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // Handled ahead of the switch so that the 1 or 0 isn't written beside the box. Other roles go
    // on below, and EditRole still returns the raw mark.
    if (isCheckColumn(index.column())) {
        if (role == Qt::CheckStateRole)
            return value(index.row(), index.column()).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole)
            return QString();
    }
    switch (role) {
    case Qt::DisplayRole: {
        // Blanks that pad a text column show nothing, and take no room in a fitted column.
        QString shown = text(index.row(), index.column());
        while (shown.endsWith(QLatin1Char(' ')))
            shown.chop(1);
        return shown;
    }
    case Qt::EditRole: return value(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        // Alignment follows the column's declared type, so a null in a numeric column is aligned
        // like its neighbours.
        const plantdb::ColumnType t = columns_[shown_[index.column()]].type;
        if (t == plantdb::ColumnType::Integer || t == plantdb::ColumnType::Float)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default: return QVariant();
    }
}

bool QueryTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || !isCheckColumn(index.column()))
        return false;
    // Qt::Checked is 2, but the mark is stored as 1 or 0 to match the column's own values.
    const bool ticked = value.toInt() == Qt::Checked;
    return setResultValue(index.row(), shown_[index.column()], ticked ? 1 : 0);
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Without the checkable flag the standard delegate ignores clicks on the box and setData is
    // never reached from it.
    if (index.isValid() && isCheckColumn(index.column()))
        f |= Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return f;
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    const QString name = fieldName(section);
    return titles_.value(name.toUpper(), name);
}

} // namespace ui
