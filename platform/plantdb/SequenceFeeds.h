#pragma once

#include <QString>

#include <optional>

struct sqlite3;

namespace plantdb {

// The highest value of a sequence that the plant holds in the columns the sequence feeds, or
// nothing when it holds none. The sequences' sidecar is not part of the plant file: deleted, or
// restored from an older copy, it would start a sequence again at values in use, and the plant
// must never be handed a box number or an id twice; the sidecar resumes above this.
//
// What a sequence feeds: SCHEMA.SQ_NAME feeds the column ID_NAME of the table SCHEMA.NAME, when
// there is one (ZEFRA_PCP.SQ_PALLET gives ZEFRA_PCP.PALLET.ID_PALLET), and the columns that the
// list in SequenceFeeds.cpp adds: the rows that keep an id after its own row is gone, and the box
// numbers, which hold the sequence's value as the company's mask formats it.
std::optional<qint64> highestValueFed(sqlite3* db, const QString& sequence);

} // namespace plantdb
