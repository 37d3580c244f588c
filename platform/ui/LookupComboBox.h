#pragma once

#include "platform/ui/DataSource.h"

#include <QComboBox>
#include <QPointer>
#include <QVariant>

namespace ui {

// The lookup combo of the screens: lists one field of a browsed query (ListField) and stands
// for a key value (KeyField). Setting the key by code moves the query to that row when it is
// in the list (its after-scroll routine runs), else shows no choice and leaves the query where
// it was. A choice in the list does the same and then emits closeUp.
class LookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit LookupComboBox(QWidget* parent = nullptr);

    void SetListSource(DataSource* source, const QString& keyField, const QString& listField);
    DataSource* ListSource() const { return source_; }
    QString KeyField() const { return keyField_; }
    QString ListField() const { return listField_; }

    // The key shown; null when none.
    QVariant KeyValue() const { return key_; }
    void SetKeyValue(const QVariant& key);
    // The list text of the key shown ("" when none).
    QString Text() const { return currentIndex() >= 0 ? itemText(currentIndex()) : QString(); }

    // A choice in the list, as the operator makes it.
    void Choose(int row);

signals:
    void closeUp();

private:
    void Reload();

    QPointer<DataSource> source_;
    QString keyField_;
    QString listField_;
    QVariant key_;
    bool reloading_ = false;
};

} // namespace ui
