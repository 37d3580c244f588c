#pragma once

#include "platform/db/Query.h"

#include <QObject>
#include <QVariant>

#include <functional>

namespace ui {

// A query with the events of the old data source and dataset: the controls that browse the
// query (lookup combos, data labels) listen to `changed`, and the owner's after-open and
// after-scroll routines run on every road that opens or moves it. Our query class has no
// events, so code that opens or moves a browsed query does it here.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(db::Query& query, QObject* parent = nullptr);

    db::Query& Query() const { return query_; }

    // Runs once after each open (before the after-scroll routine); may throw to stop the opener.
    std::function<void()> AfterOpen;
    // Runs after each open and after each move of the current row.
    std::function<void()> AfterScroll;

    // Closes and opens the query, then its routines; the browsing controls follow.
    void Reopen();
    // Moves to a row (0-based) and runs the after-scroll routine; false when out of range.
    bool MoveTo(int row);
    // Moves to the first row whose `field` equals `value` (numbers by value, text exactly);
    // false and no move when there is none.
    bool Locate(const QString& field, const QVariant& value);
    // The browsing controls show the query again (after a change made around this object).
    void Refresh();

    // The first row whose `field` equals `value`, or -1.
    int Find(const QString& field, const QVariant& value) const;

signals:
    void changed();

private:
    db::Query& query_;
};

// True when two field values stand for the same key: numbers by value, anything else as text.
bool SameKey(const QVariant& a, const QVariant& b);

} // namespace ui
