#pragma once

// What the fuzz targets share: reading an input as settings plus outside bytes, and a check
// that stops the run (libFuzzer keeps the input as a crash) when an invariant of the code
// under test breaks.

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzz {

// An input as the structured targets read it: a first line of whole numbers separated by blanks
// (what a station's parameter row or a layout row would hold), then the bytes that come from the
// outside (a port, a reader, a file). Inputs stay plain text, so the seed corpus can be read.
class Input {
public:
    Input(const uint8_t* data, size_t size)
    {
        const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
        const qsizetype nl = all.indexOf('\n');
        const QByteArray first = nl < 0 ? all : all.left(nl);
        payload = nl < 0 ? QByteArray() : all.mid(nl + 1);
        for (const QByteArray& word : first.split(' ')) {
            bool ok = false;
            const long long v = word.toLongLong(&ok);
            if (ok)
                numbers_.push_back(v);
        }
    }

    // The i-th number held to [low, high]; `low` when the line has fewer numbers.
    int number(size_t i, int low, int high) const
    {
        if (i >= numbers_.size())
            return low;
        return int(std::clamp<long long>(numbers_[i], low, high));
    }

    // The payload cut into pieces of `size` bytes (the whole payload when size < 1), as a port
    // hands data over in chunks.
    QList<QByteArray> chunks(int size) const
    {
        QList<QByteArray> out;
        if (size < 1) {
            out.append(payload);
            return out;
        }
        for (qsizetype at = 0; at < payload.size(); at += size)
            out.append(payload.mid(at, size));
        return out;
    }

    QByteArray payload;

private:
    std::vector<long long> numbers_;
};

} // namespace fuzz

// An invariant of the code under test; a failure aborts, and libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #condition);                     \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)
