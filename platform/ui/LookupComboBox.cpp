/*
 * Fills a combo box from a query and keeps its choice tied to a key rather than to a list
 * position. Setting a key, by code or through Choose, stores it and moves the query, whose changed
 * signal comes back here as Reload. Reload rebuilds the list and looks the stored key up again.
 */
#include "platform/ui/LookupComboBox.h"

#include "platform/ui/DataSource.h"

namespace ui {

LookupComboBox::LookupComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(false);
    // The list is filled after the combo box is first shown, and again whenever its query moves:
    // it keeps the width of its longest text.
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(this, &QComboBox::activated, this, [this](int row) { Choose(row); });
}

void LookupComboBox::SetListSource(DataSource* source, const QString& keyField, const QString& listField)
{
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    keyField_ = keyField;
    listField_ = listField;
    if (source_)
        connect(source_, &DataSource::changed, this, [this] { Reload(); });
    Reload();
}

void LookupComboBox::Reload()
{
    // Choose does nothing while this is set, so rebuilding the list can't pass for a choice.
    reloading_ = true;
    clear();
    if (source_ && source_->Query().active()) {
        db::Query& q = source_->Query();
        const auto& columns = q.columns();
        int keyCol = -1;
        int listCol = -1;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].name.compare(keyField_, Qt::CaseInsensitive) == 0)
                keyCol = int(i);
            if (columns[i].name.compare(listField_, Qt::CaseInsensitive) == 0)
                listCol = int(i);
        }
        for (const auto& row : q.rows())
            addItem(listCol >= 0 ? row[size_t(listCol)].toString() : QString(),
                    keyCol >= 0 ? row[size_t(keyCol)] : QVariant());
    }
    int shown = -1;
    for (int i = 0; i < count() && !key_.isNull(); ++i) {
        if (SameKey(itemData(i), key_)) {
            shown = i;
            break;
        }
    }
    // Needed for -1 too: adding the first item to an empty combo box selects it by itself.
    setCurrentIndex(shown);
    reloading_ = false;
}

void LookupComboBox::SetKeyValue(const QVariant& key)
{
    // Stored before the move, because MoveTo emits changed and the Reload it sets off already
    // selects by key_.
    key_ = key;
    const int row = source_ ? source_->Find(keyField_, key) : -1;
    if (row >= 0)
        source_->MoveTo(row);
    // Covers a key that isn't in the list, where no move has caused a reload.
    Reload();
}

void LookupComboBox::Choose(int row)
{
    if (reloading_ || row < 0 || row >= count())
        return;
    SetKeyValue(itemData(row));
    emit closeUp();
}

} // namespace ui
