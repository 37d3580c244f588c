/*
 * Converts numbers and dates to and from text by Oracle's rules, for the SQL functions that the
 * plant database offers. Numbers are rounded on their decimal text rather than in binary, and both
 * the plain text form and the masked form go through that one rounding routine. Date masks are
 * read left to right, one element at a time, by a formatter and a parser that share the element
 * table and the day-number epoch. A mask or text that cannot be used ends in a DatabaseError with
 * an ORA code, while plain number parsing returns an empty optional instead. Nothing is kept
 * between calls: the parser is handed the current time, from which it fills in what the text
 * leaves out.
 */
#include "platform/plantdb/OracleFormat.h"

#include "platform/plantdb/Connection.h"

#include <QStringList>

#include <cmath>
#include <cstdio>

namespace plantdb {

namespace {

// Day 0 of the day numbers that parsing produces, so 1 January 1900 is day 2. The offset 2415019
// used for the J element belongs to this date; the two must change together.
const QDate kEpoch(1899, 12, 30);

// The session's national-language setting: Brazilian Portuguese names.
const char* const kMonthNames[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                   "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
// Plain ASCII, which monthFromName relies on when it compares these as Latin-1; the full names
// hold a Ç and go through UTF-8.
const char* const kMonthAbbr[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
// Accepted when a date is parsed, so "FEB" and "FEV" both give month 2. Printing uses the
// Portuguese names.
const char* const kMonthAbbrEn[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Sunday comes first. Qt numbers the days from Monday 1 to Sunday 7, so the index is dayOfWeek() %
// 7, which turns Sunday into 0.
const char* const kDayNames[]
    = {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA", "SÁBADO"};
// Same order as kDayNames, for the same index.
const char* const kDayAbbr[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};

// Being noreturn, it can end a branch in a function that returns a value without a dummy return
// after it.
[[noreturn]] void fail(const char* text, int code)
{
    throw DatabaseError(QString::fromUtf8(text), code);
}

// Upper, Capitalised or lower, following how the mask writes the element.
QString applyCase(const QString& word, const QString& maskElement)
{
    // An upper-case letter followed by a lower-case one asks for a capitalised word: "Month" turns
    // "MAIO" into "Maio".
    if (maskElement.size() >= 2 && maskElement[0].isUpper() && maskElement[1].isLower()) {
        QString w = word.toLower();
        if (!w.isEmpty())
            w[0] = w[0].toUpper();
        return w;
    }
    // The first letter alone decides here, so "month" and "mON" both give lower case.
    if (!maskElement.isEmpty() && maskElement[0].isLower())
        return word.toLower();
    // The name tables are in upper case already, so an upper-case element needs no conversion.
    return word;
}

// Digits of |v| rounded to `decimals` places, as integer and fraction digit strings.
void splitDigits(double v, int decimals, QString& intPart, QString& fracPart)
{
    // Works on the magnitude; the caller keeps the sign. Rounding comes before the split so that a
    // carry reaches the integer digits: 9.995 at two places gives "10" and "00".
    const double r = std::fabs(decimalRound(v, decimals));
    QString s = QString::number(r, 'f', decimals);
    const int dot = int(s.indexOf(QLatin1Char('.')));
    if (dot < 0) {
        intPart = s;
        fracPart.clear();
    } else {
        intPart = s.left(dot);
        fracPart = s.mid(dot + 1);
    }
    // A lone zero becomes an empty integer part, so 0.5 at two places gives "" and "50".
    // formatNumber then lets the mask decide whether a zero is shown before the point.
    if (intPart == QLatin1String("0"))
        intPart.clear();
}

} // namespace

// Builds the fixed-point text, trims it, and prefers the 15-digit form when that is shorter. The
// SQL functions use it wherever a fractional number has to become text.
QString numberText(double v)
{
    // Zero is answered first: it lies below 1e-10 and would otherwise take the exponent branch.
    if (v == 0)
        return QStringLiteral("0");
    if (std::isnan(v) || std::isinf(v))
        return QStringLiteral("~");
    QString s;
    const double a = std::fabs(v);
    // Outside this range a fixed-point text would be very long or lose its digits, so the number
    // is written with an upper-case exponent, such as 1E+15 or 1E-11.
    if (a >= 1e15 || a < 1e-10) {
        s = QString::number(v, 'g', 15).toUpper();
        return s;
    }
    const double r = decimalRound(v, 15);
    s = QString::number(r, 'f', 15);
    // Trailing zeros go first and then a bare point, so "2.500000000000000" becomes "2.5" and
    // "5.000000000000000" becomes "5". Zeros of a whole number are out of reach because the loop
    // stops at the point.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // Fifteen significant digits at most: drop the noise of binary fractions.
    const QString g = QString::number(v, 'g', 15);
    // For 1234.1 the text with 15 decimals is "1234.099999999999909", while 15 significant digits
    // give "1234.1"; the shorter one wins. A text with an exponent is not taken.
    if (!g.contains(QLatin1Char('e')) && g.size() < s.size())
        s = g;
    // The zero before the point is not printed: "0.5" becomes ".5" and "-0.25" becomes "-.25".
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

namespace {

// Decimal rounding on the 15-significant-digit text of v, which is the decimal that was meant.
double decimalAdjust(double v, int decimals, bool truncate)
{
    // These have no decimal digits to work on and go back unchanged.
    if (std::isnan(v) || std::isinf(v))
        return v;
    // A double carries about 15 reliable decimal digits, so more places would add nothing.
    // Negative counts stay as they are and act to the left of the point.
    if (decimals > 15)
        decimals = 15;
    const double a = std::fabs(v);
    // From here on "%.15g" writes an exponent, which the digit handling below cannot read, so the
    // value is scaled by a power of ten.
    if (a >= 1e15) {
        const double p = std::pow(10.0, decimals);
        return truncate ? std::trunc(v * p) / p : std::round(v * p) / p;
    }
    char buf[64];
    // Fifteen digits hide the binary error: 2.675 is stored slightly below its decimal value, but
    // its text is "2.675" and so rounds up to 2.68.
    std::snprintf(buf, sizeof buf, "%.15g", a);
    QString s = QString::fromLatin1(buf);
    // "%.15g" also changes to an exponent below 0.0001.
    if (s.contains(QLatin1Char('e'))) {
        // Tiny numbers: plain arithmetic is exact enough.
        const double p = std::pow(10.0, decimals);
        return truncate ? std::trunc(v * p) / p : std::round(v * p) / p;
    }
    QString ip = s, fp;
    const int dot = int(s.indexOf(QLatin1Char('.')));
    if (dot >= 0) {
        ip = s.left(dot);
        fp = s.mid(dot + 1);
    }
    QString digits = ip + fp; // all digits; the point sits after ip.size()
    int point = int(ip.size());
    // For 2.675 at two places the digits are "2675" with the point after 1, so 3 digits are kept.
    // For 1250 at -2 places the point is after 4 and 2 digits are kept.
    int keep = point + decimals; // digits to keep
    // The rounding position lies beyond the leading digit, as for 45 at -3 places, so nothing of
    // the number is left.
    if (keep < 0)
        return 0.0;
    // There are no digits to drop, so the value returns as it came, without a trip through text.
    if (keep >= digits.size())
        return v;
    // The first dropped digit decides alone: in "2675" with 3 kept it is the 5, so "267" goes up.
    // Truncation never goes up.
    bool up = !truncate && digits[keep].unicode() >= '5';
    QString kept = digits.left(keep);
    if (kept.isEmpty())
        kept = QStringLiteral("0"), point = 1, keep = 1;
    if (up) {
        int k = int(kept.size()) - 1;
        // Adds one to the last kept digit and carries leftwards through nines.
        while (k >= 0) {
            if (kept[k] == QLatin1Char('9')) {
                kept[k] = QLatin1Char('0');
                --k;
            } else {
                kept[k] = QChar(kept[k].unicode() + 1);
                break;
            }
        }
        // The carry ran out of digits, so the number gains one and the point moves right: 9.995
        // keeps "999", which turns to "000", then "1000" with the point after 2, read as 10.00.
        if (k < 0) {
            kept.prepend(QLatin1Char('1'));
            ++point;
        }
    }
    QString text;
    if (point <= 0)
        text = QStringLiteral("0.") + QString(-point, QLatin1Char('0')) + kept;
    else if (point >= kept.size())
        text = kept + QString(point - kept.size(), QLatin1Char('0'));
    else
        text = kept.left(point) + QLatin1Char('.') + kept.mid(point);
    const double r = text.toDouble();
    // The digits came from the magnitude, so halves round away from zero: -2.675 gives -2.68.
    return v < 0 ? -r : r;
}

} // namespace

double decimalRound(double v, int decimals)
{
    return decimalAdjust(v, decimals, false);
}

double decimalTrunc(double v, int decimals)
{
    return decimalAdjust(v, decimals, true);
}

// TO_CHAR uses this to choose between formatNumber and formatDate. Digits inside date elements,
// such as the 24 of HH24, are neither 9 nor 0 and so do not count.
bool isNumberMask(const QString& mask)
{
    bool quoted = false;
    for (QChar c : mask) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('9') || c == QLatin1Char('0')))
            return true;
    }
    return false;
}

// Takes the sign, currency and FM marks off the mask, splits the rest at the point, then fills the
// integer positions from right to left. With D as comma and G as point, 1234.5 under FM999G990D0
// gives "1.234,5".
QString formatNumber(double v, const QString& maskIn, QChar decimalChar, QChar groupChar)
{
    QString mask = maskIn.trimmed();
    bool fm = false;
    // FM has to come off before the leading S, and both before the dollar sign, because each test
    // looks only at the start of what remains of the mask.
    if (mask.startsWith(QLatin1String("FM"), Qt::CaseInsensitive)) {
        fm = true;
        mask = mask.mid(2);
    }
    bool leadingS = false, trailingS = false, trailingMI = false, dollar = false;
    if (mask.startsWith(QLatin1Char('S'), Qt::CaseInsensitive)) {
        leadingS = true;
        mask = mask.mid(1);
    }
    if (mask.endsWith(QLatin1String("MI"), Qt::CaseInsensitive)) {
        trailingMI = true;
        mask.chop(2);
    } else if (mask.endsWith(QLatin1Char('S'), Qt::CaseInsensitive)) {
        trailingS = true;
        mask.chop(1);
    }
    if (mask.startsWith(QLatin1Char('$'))) {
        dollar = true;
        mask = mask.mid(1);
    }
    // Integer part elements (digits and group separators) and fraction digits.
    QString intMask, fracMask;
    bool seenPoint = false;
    for (QChar c : mask) {
        const QChar u = c.toUpper();
        if (u == QLatin1Char('9') || u == QLatin1Char('0')) {
            (seenPoint ? fracMask : intMask) += u;
        } else if (u == QLatin1Char(',') || u == QLatin1Char('G')) {
            if (seenPoint)
                fail("ORA-01481: invalid number format model", 1481);
            // G is stored as a marker character, so that it can print groupChar later while a
            // literal comma in the mask stays a comma.
            intMask += (u == QLatin1Char('G')) ? QChar(0x1) : QChar(QLatin1Char(','));
        } else if (u == QLatin1Char('.') || u == QLatin1Char('D')) {
            if (seenPoint)
                fail("ORA-01481: invalid number format model", 1481);
            seenPoint = true;
            // The point is stored as the first character of fracMask, again with a marker for D.
            // It is read and removed after the loop, so that only digit positions count as
            // decimals.
            fracMask += (u == QLatin1Char('D')) ? QChar(0x2) : QChar(QLatin1Char('.'));
        } else {
            fail("ORA-01481: invalid number format model", 1481);
        }
    }
    QString pointChar;
    if (seenPoint) {
        pointChar = fracMask[0] == QChar(0x2) ? QString(decimalChar) : QStringLiteral(".");
        fracMask = fracMask.mid(1);
    }
    const int decimals = int(fracMask.size());
    QString ip, fp;
    splitDigits(v, decimals, ip, fp);
    // A negative value that rounds to zero loses its sign: -0.001 under 9.99 leaves no integer
    // digits and "00" after the point.
    const bool negative = v < 0 && (!ip.isEmpty() || fp.count(QLatin1Char('0')) != fp.size());
    int digitSlots = 0;
    // From the leftmost 0 rightwards, positions without a digit print a zero, so 5 under 0999
    // gives "0005" after the sign position.
    int firstZero = -1; // index in intMask of the leftmost '0'
    for (int k = 0; k < intMask.size(); ++k) {
        if (intMask[k] == QLatin1Char('9') || intMask[k] == QLatin1Char('0')) {
            if (intMask[k] == QLatin1Char('0') && firstZero < 0)
                firstZero = k;
            ++digitSlots;
        }
    }
    // The result's width with one place for the sign; 12345 under 9999 therefore gives five '#'
    // characters.
    const int width = int(mask.size()) + 1 + (dollar ? 1 : 0);
    if (ip.size() > digitSlots)
        return QString(width, QLatin1Char('#'));
    // A zero integer part still shows one digit when there is no fraction.
    if (ip.isEmpty() && decimals == 0 && digitSlots > 0)
        ip = QStringLiteral("0");
    QString intOut;
    int di = int(ip.size()) - 1;
    // The last digit of ip belongs in the rightmost position, so digits and mask are both walked
    // backwards. The check above guarantees that no digit is left over.
    for (int k = int(intMask.size()) - 1; k >= 0; --k) {
        const QChar m = intMask[k];
        if (m == QLatin1Char('9') || m == QLatin1Char('0')) {
            if (di >= 0)
                intOut.prepend(ip[di--]);
            else if (firstZero >= 0 && k >= firstZero)
                intOut.prepend(QLatin1Char('0'));
            else
                intOut.prepend(QLatin1Char(' '));
        } else {
            // A separator prints only between digits that print.
            const bool digitsLeft = di >= 0 || (firstZero >= 0 && k > firstZero);
            intOut.prepend(digitsLeft ? (m == QChar(0x1) ? groupChar : QChar(QLatin1Char(',')))
                                      : QChar(QLatin1Char(' ')));
        }
    }
    QString fracOut = fp;
    if (fm) {
        // Trailing '9' positions that hold zeros are dropped.
        int k = int(fracMask.size()) - 1;
        // Zeros under a 0 position stay: 1.5 gives "1.5" under FM9.99 but "1.50" under FM9.90. The
        // point stays too, so 2 under FM9.99 gives "2.".
        while (k >= 0 && fracMask[k] == QLatin1Char('9') && fracOut.endsWith(QLatin1Char('0'))) {
            fracOut.chop(1);
            --k;
        }
    }
    QString body = intOut;
    if (seenPoint)
        body += pointChar + fracOut;
    // Sign goes right before the first printed character.
    int firstPrinted = 0;
    // The blanks are set apart so that the sign stands next to the number: -5 under 999 gives two
    // blanks and then "-5".
    while (firstPrinted < body.size() && body[firstPrinted] == QLatin1Char(' '))
        ++firstPrinted;
    // Without FM, a number that is not negative gets a blank where the minus would stand, so both
    // kinds have the same width.
    QString sign;
    if (leadingS)
        sign = negative ? QStringLiteral("-") : QStringLiteral("+");
    else if (!trailingS && !trailingMI)
        sign = negative ? QStringLiteral("-") : (fm ? QString() : QStringLiteral(" "));
    QString lead = body.left(firstPrinted);
    QString rest = body.mid(firstPrinted);
    if (dollar)
        rest.prepend(QLatin1Char('$'));
    // The dollar sign is already part of rest and so follows the sign, as in "-$5". FM drops the
    // leading blanks.
    QString result = (fm ? QString() : lead) + sign + rest;
    if (trailingS)
        result += negative ? QLatin1Char('-') : QLatin1Char('+');
    else if (trailingMI)
        result += negative ? QStringLiteral("-") : (fm ? QString() : QStringLiteral(" "));
    if (fm)
        result = result.trimmed();
    return result;
}

namespace {

// The time defaults to midnight. The zero month and day are no valid date, so both must be filled
// before finishDate uses them.
struct DateParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

DateParts partsOf(double dayNumber)
{
    const QDateTime dt = fromDayNumber(dayNumber);
    DateParts p;
    p.year = dt.date().year();
    p.month = dt.date().month();
    p.day = dt.date().day();
    p.hour = dt.time().hour();
    p.minute = dt.time().minute();
    p.second = dt.time().second();
    return p;
}

// Mask elements in the order they must be tried (longest first).
const char* const kDateElements[] = {
    "SYYYY", "YYYY", "RRRR", "YYY",   "YY", "RR", "Y",  "MONTH", "MON",  "MM", "DDD", "DAY", "DY", "DD", "D",  "HH24",
    "HH12",  "HH",   "MI",   "SSSSS", "SS", "AM", "PM", "A.M.",  "P.M.", "Q",  "WW",  "IW",  "W",  "J",  "FM",
};

// Returns the element as the mask spells it, not as the table does, because applyCase needs its
// letter case. The first hit wins, which is why HH24 has to stand before HH. An empty result means
// an unknown element.
QString matchElement(const QString& mask, int pos)
{
    for (const char* e : kDateElements) {
        const QLatin1String el(e);
        if (mask.mid(pos, el.size()).compare(el, Qt::CaseInsensitive) == 0)
            return mask.mid(pos, el.size());
    }
    return QString();
}

// Blanks count as punctuation as well. The quote is excluded because it opens literal text.
bool isMaskPunct(QChar c)
{
    return !c.isLetterOrNumber() && c != QLatin1Char('"');
}

} // namespace

// Copies quoted text and punctuation, and replaces each element by its part of the date.
QString formatDate(double dayNumber, const QString& mask)
{
    const DateParts p = partsOf(dayNumber);
    const QDateTime dt = fromDayNumber(dayNumber);
    QString out;
    bool fm = false;
    int i = 0;
    const int n = int(mask.size());
    while (i < n) {
        const QChar c = mask[i];
        if (c == QLatin1Char('"')) {
            // The search starts after the opening quote, and neither quote is printed. A quote
            // that is never closed is an error here, while parseWithMask takes the rest of the
            // mask as the literal.
            const int end = int(mask.indexOf(QLatin1Char('"'), i + 1));
            if (end < 0)
                fail("ORA-01821: date format not recognized", 1821);
            out += mask.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (isMaskPunct(c)) {
            out += c;
            ++i;
            continue;
        }
        const QString el = matchElement(mask, i);
        if (el.isEmpty())
            fail("ORA-01821: date format not recognized", 1821);
        const QString u = el.toUpper();
        // Pads with zeros to the element's width unless FM is on: month 3 prints as "03" or as
        // "3".
        auto num = [&](int v, int width) {
            return fm ? QString::number(v) : QString::number(v).rightJustified(width, QLatin1Char('0'));
        };
        // FM is a switch, so a second one in the mask brings the padding back.
        if (u == QLatin1String("FM"))
            fm = !fm;
        else if (u == QLatin1String("YYYY") || u == QLatin1String("RRRR") || u == QLatin1String("SYYYY"))
            out += num(p.year, 4);
        else if (u == QLatin1String("YYY"))
            out += num(p.year % 1000, 3);
        else if (u == QLatin1String("YY") || u == QLatin1String("RR"))
            out += num(p.year % 100, 2);
        else if (u == QLatin1String("Y"))
            out += QString::number(p.year % 10);
        else if (u == QLatin1String("MM"))
            out += num(p.month, 2);
        else if (u == QLatin1String("MONTH")) {
            // Padded to nine characters, the length of FEVEREIRO, so that following text lines up.
            // Converting from UTF-8 first makes the Ç of MARÇO count as one character.
            QString name = QString::fromUtf8(kMonthNames[p.month - 1]);
            if (!fm)
                name = name.leftJustified(9, QLatin1Char(' '));
            out += applyCase(name, el);
        } else if (u == QLatin1String("MON"))
            out += applyCase(QString::fromUtf8(kMonthAbbr[p.month - 1]), el);
        else if (u == QLatin1String("DD"))
            out += num(p.day, 2);
        else if (u == QLatin1String("DDD"))
            out += num(dt.date().dayOfYear(), 3);
        else if (u == QLatin1String("D"))
            out += QString::number(dt.date().dayOfWeek() % 7 + 1);
        else if (u == QLatin1String("DAY")) {
            // Thirteen characters is the length of SEGUNDA-FEIRA, the longest day name.
            QString name = QString::fromUtf8(kDayNames[dt.date().dayOfWeek() % 7]);
            if (!fm)
                name = name.leftJustified(13, QLatin1Char(' '));
            out += applyCase(name, el);
        } else if (u == QLatin1String("DY"))
            out += applyCase(QString::fromUtf8(kDayAbbr[dt.date().dayOfWeek() % 7]), el);
        else if (u == QLatin1String("HH24"))
            out += num(p.hour, 2);
        else if (u == QLatin1String("HH") || u == QLatin1String("HH12"))
            out += num(p.hour % 12 == 0 ? 12 : p.hour % 12, 2);
        else if (u == QLatin1String("MI"))
            out += num(p.minute, 2);
        else if (u == QLatin1String("SS"))
            out += num(p.second, 2);
        else if (u == QLatin1String("SSSSS"))
            out += num(p.hour * 3600 + p.minute * 60 + p.second, 5);
        else if (u == QLatin1String("AM") || u == QLatin1String("PM"))
            out += p.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        else if (u == QLatin1String("A.M.") || u == QLatin1String("P.M."))
            out += p.hour < 12 ? QStringLiteral("A.M.") : QStringLiteral("P.M.");
        else if (u == QLatin1String("Q"))
            out += QString::number((p.month - 1) / 3 + 1);
        else if (u == QLatin1String("WW"))
            out += num((dt.date().dayOfYear() - 1) / 7 + 1, 2);
        else if (u == QLatin1String("IW"))
            out += num(dt.date().weekNumber(), 2);
        else if (u == QLatin1String("W"))
            out += QString::number((p.day - 1) / 7 + 1);
        else if (u == QLatin1String("J"))
            out += QString::number(qint64(std::floor(dayNumber)) + 2415019);
        i += int(el.size());
    }
    return out;
}

namespace {

// Matches the whole word in any letter case; 0 means that no name fits.
int monthFromName(const QString& word)
{
    const QString u = word.toUpper();
    for (int m = 0; m < 12; ++m) {
        if (u == QString::fromUtf8(kMonthNames[m]) || u == QLatin1String(kMonthAbbr[m])
            || u == QLatin1String(kMonthAbbrEn[m]))
            return m + 1;
    }
    return 0;
}

// Checks the collected parts and joins them into a day number: 15/03/2023 at 12:00 gives 45000.5.
double finishDate(const DateParts& p, bool pm12, bool isPm)
{
    int hour = p.hour;
    // On the 12-hour clock 12 stands for 0, so 12 AM becomes 0, 12 PM becomes 12 and 3 PM becomes
    // 15.
    if (pm12) {
        if (hour == 12)
            hour = 0;
        if (isPm)
            hour += 12;
    }
    const QDate d(p.year, p.month, p.day);
    // QDate judges month and day together; the month is looked at again only to choose the
    // matching error.
    if (!d.isValid()) {
        if (p.month < 1 || p.month > 12)
            fail("ORA-01843: not a valid month", 1843);
        fail("ORA-01847: day of month must be between 1 and last day of month", 1847);
    }
    if (hour > 23)
        fail("ORA-01850: hour must be between 0 and 23", 1850);
    if (p.minute > 59)
        fail("ORA-01851: minutes must be between 0 and 59", 1851);
    if (p.second > 59)
        fail("ORA-01852: seconds must be between 0 and 59", 1852);
    return double(kEpoch.daysTo(d)) + (hour * 3600 + p.minute * 60 + p.second) / 86400.0;
}

// Walks mask and text side by side, with mi and ti as the two positions, and collects the parts
// before anything is combined. A mask of only HH24:MI therefore gives that time on the first day
// of the current month.
double parseWithMask(const QString& text, const QString& mask, const QDateTime& now)
{
    DateParts p;
    p.year = now.date().year();
    p.month = now.date().month();
    p.day = 1;
    bool pm12 = false, isPm = false;
    int ti = 0;
    const int tn = int(text.size());
    int mi = 0;
    const int mn = int(mask.size());
    auto skipBlanks = [&] {
        while (ti < tn && text[ti].isSpace())
            ++ti;
    };
    // Stops after maxDigits digits, so elements can follow each other without a separator:
    // "20230315" under YYYYMMDD reads 2023, 03 and 15. A sign does not count as a digit.
    auto readInt = [&](int maxDigits) {
        skipBlanks();
        int start = ti;
        bool neg = false;
        if (ti < tn && (text[ti] == QLatin1Char('-') || text[ti] == QLatin1Char('+'))) {
            neg = text[ti] == QLatin1Char('-');
            ++ti;
        }
        int v = 0, digits = 0;
        while (ti < tn && text[ti].isDigit() && digits < maxDigits) {
            v = v * 10 + text[ti].digitValue();
            ++ti;
            ++digits;
        }
        if (digits == 0) {
            ti = start;
            fail("ORA-01858: a non-numeric character was found where a numeric was expected", 1858);
        }
        return neg ? -v : v;
    };
    while (mi < mn) {
        const QChar c = mask[mi];
        if (c == QLatin1Char('"')) {
            const int end = int(mask.indexOf(QLatin1Char('"'), mi + 1));
            const QString lit = mask.mid(mi + 1, (end < 0 ? mn : end) - mi - 1);
            // Quoted text must match exactly, letter case included.
            if (text.mid(ti, lit.size()) != lit)
                fail("ORA-01861: literal does not match format string", 1861);
            ti += int(lit.size());
            mi = end < 0 ? mn : end + 1;
            continue;
        }
        // The run may also be empty, so "20230315" is accepted under YYYY-MM-DD.
        if (isMaskPunct(c)) {
            // Any run of punctuation or blanks in the text matches punctuation in the mask.
            while (ti < tn && (isMaskPunct(text[ti]) || text[ti].isSpace()))
                ++ti;
            ++mi;
            continue;
        }
        const QString el = matchElement(mask, mi);
        if (el.isEmpty())
            fail("ORA-01821: date format not recognized", 1821);
        const QString u = el.toUpper();
        if (ti >= tn && u != QLatin1String("FM")) {
            // Oracle lets the text end early; the rest of the mask takes its defaults.
            break;
        }
        if (u == QLatin1String("YYYY") || u == QLatin1String("SYYYY") || u == QLatin1String("RRRR")) {
            const int start = ti;
            p.year = readInt(4);
            // Text of one or two digits gets a century: 49 becomes 2049 and 50 becomes 1950. A
            // four-digit year is kept.
            if (u == QLatin1String("RRRR") && ti - start <= 2)
                p.year += p.year < 50 ? 2000 : 1900;
        } else if (u == QLatin1String("YY") || u == QLatin1String("RR")) {
            p.year = readInt(2);
            // RR uses the same pivot at 50, while YY takes the current century, so "99" read in
            // the 2000s is 1999 with RR and 2099 with YY.
            p.year += (u == QLatin1String("RR") ? (p.year < 50 ? 2000 : 1900) : (now.date().year() / 100) * 100);
        } else if (u == QLatin1String("YYY")) {
            p.year = (now.date().year() / 1000) * 1000 + readInt(3);
        } else if (u == QLatin1String("Y")) {
            p.year = (now.date().year() / 10) * 10 + readInt(1);
        } else if (u == QLatin1String("MM")) {
            p.month = readInt(2);
            if (p.month < 1 || p.month > 12)
                fail("ORA-01843: not a valid month", 1843);
        } else if (u == QLatin1String("MON") || u == QLatin1String("MONTH")) {
            skipBlanks();
            int j = ti;
            // Takes the whole run of letters, accented ones included, so a full name is accepted
            // for MON and a short one for MONTH.
            while (j < tn && (text[j].isLetter()))
                ++j;
            const int m = monthFromName(text.mid(ti, j - ti));
            if (m == 0)
                fail("ORA-01843: not a valid month", 1843);
            p.month = m;
            ti = j;
        } else if (u == QLatin1String("DD")) {
            p.day = readInt(2);
        } else if (u == QLatin1String("DDD")) {
            const int doy = readInt(3);
            // Counts from 1 January of the year known so far, so a year element has to stand
            // before DDD in the mask to take effect.
            const QDate d = QDate(p.year, 1, 1).addDays(doy - 1);
            p.month = d.month();
            p.day = d.day();
        } else if (u == QLatin1String("DY") || u == QLatin1String("DAY")) {
            skipBlanks();
            // The name is skipped, not compared with the date. The hyphen belongs to names such as
            // SEGUNDA-FEIRA.
            while (ti < tn && (text[ti].isLetter() || text[ti] == QLatin1Char('-')))
                ++ti;
        } else if (u == QLatin1String("D")) {
            readInt(1);
        } else if (u == QLatin1String("HH24")) {
            p.hour = readInt(2);
        } else if (u == QLatin1String("HH") || u == QLatin1String("HH12")) {
            p.hour = readInt(2);
            // Only noted here. AM or PM may come before or after the hour, so finishDate combines
            // them at the end.
            pm12 = true;
            if (p.hour < 1 || p.hour > 12)
                fail("ORA-01849: hour must be between 1 and 12", 1849);
        } else if (u == QLatin1String("MI")) {
            p.minute = readInt(2);
        } else if (u == QLatin1String("SS")) {
            p.second = readInt(2);
        } else if (u == QLatin1String("SSSSS")) {
            // Seconds since midnight: 45296 becomes 12:34:56.
            const int s = readInt(5);
            p.hour = s / 3600;
            p.minute = (s / 60) % 60;
            p.second = s % 60;
        } else if (u == QLatin1String("AM") || u == QLatin1String("PM") || u == QLatin1String("A.M.")
                   || u == QLatin1String("P.M.")) {
            skipBlanks();
            const QString t = text.mid(ti, 4).toUpper();
            isPm = t.startsWith(QLatin1String("PM")) || t.startsWith(QLatin1String("P.M."));
            // The dotted form takes four characters and the plain form two, judged by the text, so
            // "P.M." is accepted for PM.
            ti += (t.startsWith(QLatin1String("A.M.")) || t.startsWith(QLatin1String("P.M."))) ? 4 : 2;
        } else if (u == QLatin1String("J")) {
            const int j = readInt(7);
            // The inverse of the J element in formatDate.
            const QDate d = kEpoch.addDays(j - 2415019);
            p.year = d.year();
            p.month = d.month();
            p.day = d.day();
        } else if (u != QLatin1String("FM")) {
            fail("ORA-01821: date format not recognized", 1821);
        }
        mi += int(el.size());
    }
    skipBlanks();
    // Trailing blanks are allowed, but text that the mask does not cover is an error.
    if (ti < tn)
        fail("ORA-01830: date format picture ends before converting entire input string", 1830);
    return finishDate(p, pm12, isPm);
}

} // namespace

double parseDate(const QString& textIn, const QString& mask, const QDateTime& now)
{
    const QString text = textIn.trimmed();
    if (!mask.isEmpty())
        return parseWithMask(text, mask, now);
    // Dashes at positions 4 and 7 mark the year-first form; anything else is read day first.
    if (text.size() >= 10 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-')) {
        const QString m = text.size() > 10
            ? (text.count(QLatin1Char(':')) >= 2 ? QStringLiteral("YYYY-MM-DD HH24:MI:SS")
                                                 : QStringLiteral("YYYY-MM-DD HH24:MI"))
            : QStringLiteral("YYYY-MM-DD");
        // The character between date and time is replaced by a blank, so "2023-03-15T08:30" is
        // read like "2023-03-15 08:30". One colon means that there are no seconds.
        return parseWithMask(text.left(10) + (text.size() > 10 ? QStringLiteral(" ") + text.mid(11) : QString()), m,
                             now);
    }
    const int colons = int(text.count(QLatin1Char(':')));
    const QString m = colons >= 2 ? QStringLiteral("DD/MM/YYYY HH24:MI:SS")
        : colons == 1             ? QStringLiteral("DD/MM/YYYY HH24:MI")
                                  : QStringLiteral("DD/MM/YYYY");
    return parseWithMask(text, m, now);
}

std::optional<double> parseNumber(const QString& textIn)
{
    const QString text = textIn.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // [sign] digits [. digits] [E [sign] digits], with a digit before or after the point: the
    // forms the database reads ("12.5", "-.5", "1e3"); "12,5", "1e", "inf" are none.
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Advances over ASCII digits and returns how many there were. QChar::isDigit would accept
    // digits of other scripts too.
    auto digits = [&] {
        const qsizetype start = i;
        while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
            ++i;
        return i - start;
    };
    if (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))
        ++i;
    qsizetype mantissa = digits();
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        mantissa += digits();
    }
    // Digits on both sides of the point are counted together, which lets ".5" and "5." pass but
    // not "." or "+".
    if (mantissa == 0)
        return std::nullopt;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        if (digits() == 0)
            return std::nullopt;
    }
    // Anything after the number, such as a unit, makes the whole text no number.
    if (i != n)
        return std::nullopt;
    bool ok = false;
    // The form is known to be right by now; this still turns away values beyond the range of a
    // double, such as 1e999.
    const double v = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace plantdb
