/*
 * Reads and writes single values of an INI file by working on its raw lines. Nothing is cached:
 * each call loads the whole file again, finds the section and then looks for the key inside that
 * section's range. A write changes or inserts lines in the list and then replaces the file as a
 * whole, so comments, blank lines and unknown text go back byte for byte. Names and values are
 * Latin-1 both ways.
 */
#include "frame/IniFile.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

#include <optional>

namespace {

const QByteArray Crlf = QByteArrayLiteral("\r\n");

// The file as lines, each with its own line ending (the last one may have none).
QList<QByteArray> ReadLines(const QString& fileName)
{
    QList<QByteArray> lines;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray all = f.readAll();
    qsizetype start = 0;
    // For "a\r\nb" the line feed is at 2, so the first line is bytes 0 to 2 and the second,
    // without an ending, is byte 3.
    while (start < all.size()) {
        qsizetype nl = all.indexOf('\n', start);
        const qsizetype end = nl < 0 ? all.size() : nl + 1;
        lines.append(all.mid(start, end - start));
        start = end;
    }
    return lines;
}

QByteArray Content(const QByteArray& line)
{
    QByteArray t = line;
    while (t.endsWith('\n') || t.endsWith('\r'))
        t.chop(1);
    return t;
}

// Returns what Content strips: of "k=1\r\n" Content keeps 3 bytes, and the remaining two are the
// ending.
QByteArray Ending(const QByteArray& line)
{
    return line.mid(Content(line).size());
}

// "[name]" (anything after the closing bracket is ignored): the name, trimmed.
std::optional<QString> SectionName(const QByteArray& line)
{
    const QByteArray t = Content(line).trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    // Without a closing bracket the rest of the line is the name, so "[A" still opens section A.
    const QByteArray name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
    return QString::fromLatin1(name.trimmed());
}

bool IsComment(const QByteArray& t)
{
    return t.startsWith(';');
}

std::optional<QString> KeyName(const QByteArray& line)
{
    const QByteArray t = Content(line).trimmed();
    const qsizetype eq = t.indexOf('=');
    // An equals sign at 0 has no name before it, and -1 means there is none; a commented-out
    // ";a=1" is no key either.
    if (eq <= 0 || IsComment(t) || t.startsWith('['))
        return std::nullopt;
    return QString::fromLatin1(t.left(eq).trimmed());
}

QString Value(const QByteArray& line)
{
    const QByteArray t = Content(line);
    // Splits at the first equals sign, so "k=a=b" gives "a=b". It expects a line that KeyName
    // accepted.
    return QString::fromLatin1(t.mid(t.indexOf('=') + 1).trimmed());
}

bool SameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Lines [begin, end) of the body of the first section of that name; nullopt when absent.
struct Range {
    qsizetype begin;
    qsizetype end;
};

// A second section of the same name is never reached. With the lines "[A]", "x=1", "[B]", section
// A gives begin 1 and end 2.
std::optional<Range> FindSection(const QList<QByteArray>& lines, const QString& section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> name = SectionName(lines[i]);
        if (!name || !SameName(*name, section))
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !SectionName(lines[end]))
            ++end;
        return Range{i + 1, end};
    }
    return std::nullopt;
}

std::optional<qsizetype> FindKey(const QList<QByteArray>& lines, const Range& r, const QString& key)
{
    // The first of duplicate keys wins, for reading and for writing alike.
    for (qsizetype i = r.begin; i < r.end; ++i) {
        const std::optional<QString> name = KeyName(lines[i]);
        if (name && SameName(*name, key))
            return i;
    }
    return std::nullopt;
}

// A line cut short after its carriage return gets its line feed too: only a line feed ends a
// line here, and a line appended after a bare CR would be taken as part of that line.
void EndLastLine(QList<QByteArray>& lines, qsizetype index)
{
    if (index < 0 || index >= lines.size() || lines[index].endsWith('\n'))
        return;
    lines[index] += lines[index].endsWith('\r') ? QByteArrayLiteral("\n") : Crlf;
}

} // namespace

IniFile::IniFile(const QString& fileName)
    : fileName_(fileName)
{
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QList<QByteArray> lines = ReadLines(fileName_);
    const std::optional<Range> r = FindSection(lines, section);
    if (!r)
        return defaultValue;
    const std::optional<qsizetype> k = FindKey(lines, *r, key);
    return k ? Value(lines[*k]) : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    // Text that is no whole number, or one beyond the range of int, fails the conversion and gives
    // the default.
    const int v = readString(section, key).toInt(&ok);
    return ok ? v : defaultValue;
}

bool IniFile::sectionExists(const QString& section) const
{
    return FindSection(ReadLines(fileName_), section).has_value();
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    QList<QByteArray> lines = ReadLines(fileName_);
    const QByteArray entry = key.trimmed().toLatin1() + '=' + value.toLatin1();

    if (const std::optional<Range> r = FindSection(lines, section)) {
        if (const std::optional<qsizetype> k = FindKey(lines, *r, key)) {
            // The replaced line keeps its own ending, so a file with bare line feeds does not
            // become mixed.
            const QByteArray ending = Ending(lines[*k]);
            lines[*k] = entry + ending;
        } else {
            // After the section's last non-blank line, so blank lines between sections stay
            // where they were.
            qsizetype at = r->end;
            // For "[A]", "x=1", a blank line and "[B]" the range is 1 to 3 and `at` goes from 3 to
            // 2, so the new entry lands right after x=1.
            while (at > r->begin && Content(lines[at - 1]).trimmed().isEmpty())
                --at;
            EndLastLine(lines, at - 1);
            lines.insert(at, entry + Crlf);
        }
    } else {
        EndLastLine(lines, lines.size() - 1);
        lines.append('[' + section.trimmed().toLatin1() + ']' + Crlf);
        lines.append(entry + Crlf);
    }

    // QSaveFile writes to a temporary file and replaces the old one in commit, which also fails
    // after a failed write; until then the old contents stay.
    QSaveFile f(fileName_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray& line : lines)
        f.write(line);
    return f.commit();
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}
