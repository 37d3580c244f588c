/*
 * Turns PL/SQL source text into a flat list of tokens in a single left-to-right pass. `tokenize`
 * builds a `Scanner`, whose loop skips blanks and comments, records where the next token begins,
 * and lets the first character decide how the rest is read. Everything shares one cursor that
 * moves only through `advance`, which keeps line and column in step with it. The list ends with an
 * `End` token, unless an unclosed comment or quoted text raises a compile error first.
 */
#include "platform/plantdb/plsql/Lexer.h"

#include "platform/plantdb/plsql/Errors.h"

namespace plantdb::plsql {

namespace {

// Narrower than `isIdentPart`: `_`, `$`, `#` and digits may continue a name but not begin one, so
// a leading `_` comes out as a symbol.
bool isIdentStart(QChar c)
{
    return c.isLetter();
}

bool isIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Two-character symbols first, so that ":=" is never read as ":" and "=".
const char* const twoCharSymbols[] = {":=", "=>", "..", "||", "**", "<=", ">=", "<>", "!=", "~=", "^=", "<<", ">>"};

// Good for one pass: the cursor is not reset, so a second `run` would yield just the `End` token.
class Scanner {
public:
    explicit Scanner(const QString& s)
        : src_(s)
    {
    }

    std::vector<Token> run()
    {
        std::vector<Token> out;
        for (;;) {
            skipBlanksAndComments();
            Token t;
            t.start = pos_;
            t.line = line_;
            t.column = pos_ - lineStart_ + 1;
            if (pos_ >= src_.size()) {
                t.kind = TokenKind::End;
                t.end = pos_;
                out.push_back(t);
                return out;
            }
            scanToken(t);
            t.end = pos_;
            out.push_back(std::move(t));
        }
    }

private:
    // Past the end this gives a null character, which matches no symbol, digit or letter, so
    // lookahead needs no bounds check of its own.
    QChar at(int i) const { return i < src_.size() ? src_.at(i) : QChar(); }

    // Requires `pos_` to be inside the source. Columns count from 1: in "a\nb" the newline at 1
    // sets `lineStart_` to 2, so `b` at 2 gets column 1.
    void advance()
    {
        if (src_.at(pos_) == QLatin1Char('\n')) {
            ++line_;
            lineStart_ = pos_ + 1;
        }
        ++pos_;
    }

    void skipBlanksAndComments()
    {
        while (pos_ < src_.size()) {
            const QChar c = src_.at(pos_);
            if (c.isSpace()) {
                advance();
            } else if (c == QLatin1Char('-') && at(pos_ + 1) == QLatin1Char('-')) {
                while (pos_ < src_.size() && src_.at(pos_) != QLatin1Char('\n'))
                    advance();
            } else if (c == QLatin1Char('/') && at(pos_ + 1) == QLatin1Char('*')) {
                // Saved before moving on, so the error points at the opening of the comment rather
                // than the end of the source.
                const int l = line_, col = pos_ - lineStart_ + 1;
                advance();
                advance();
                while (pos_ < src_.size() && !(src_.at(pos_) == QLatin1Char('*') && at(pos_ + 1) == QLatin1Char('/')))
                    advance();
                if (pos_ >= src_.size())
                    throw compileError(l, col,
                                       QStringLiteral(
                                           "PLS-00103: Encountered the symbol \"end-of-file\" inside a comment"));
                advance();
                advance();
            } else {
                return;
            }
        }
    }

    void scanToken(Token& t)
    {
        const QChar c = src_.at(pos_);
        if (c == QLatin1Char('\'')) {
            t.kind = TokenKind::String;
            // The text loses its delimiters, while `start` and `end` still span them in the
            // source.
            t.text = quoted(QLatin1Char('\''), t);
        } else if (c == QLatin1Char('"')) {
            t.kind = TokenKind::QuotedIdentifier;
            t.text = quoted(QLatin1Char('"'), t);
        } else if (c.isDigit() || (c == QLatin1Char('.') && at(pos_ + 1).isDigit())) {
            // Tried before symbols so that `.5` is a number; `..` fails the digit test and becomes
            // a symbol.
            t.kind = TokenKind::Number;
            scanNumber();
            t.text = src_.mid(t.start, pos_ - t.start);
        } else if (isIdentStart(c)) {
            t.kind = TokenKind::Identifier;
            while (pos_ < src_.size() && isIdentPart(src_.at(pos_)))
                advance();
            // Unquoted names are folded to upper case, whereas quoted identifiers keep their case.
            t.text = src_.mid(t.start, pos_ - t.start).toUpper();
        } else if (c == QLatin1Char(':') && (isIdentPart(at(pos_ + 1)) || at(pos_ + 1) == QLatin1Char('"'))) {
            // A name may start with a digit here, so `:1` is a bind. `:=` falls through to the
            // symbols because `=` cannot be part of a name.
            t.kind = TokenKind::Bind;
            advance();
            if (src_.at(pos_) == QLatin1Char('"')) {
                // Unlike a quoted identifier, a quoted bind name is upper-cased too.
                t.text = quoted(QLatin1Char('"'), t).toUpper();
            } else {
                const int from = pos_;
                while (pos_ < src_.size() && isIdentPart(src_.at(pos_)))
                    advance();
                t.text = src_.mid(from, pos_ - from).toUpper();
            }
        } else {
            t.kind = TokenKind::Symbol;
            for (const char* s : twoCharSymbols) {
                if (c == QLatin1Char(s[0]) && at(pos_ + 1) == QLatin1Char(s[1])) {
                    advance();
                    advance();
                    t.text = QString::fromLatin1(s);
                    return;
                }
            }
            // Any other character becomes a one-character symbol without an error, leaving its
            // rejection to whoever reads the tokens.
            advance();
            t.text = QString(c);
        }
    }

    void scanNumber()
    {
        while (pos_ < src_.size() && src_.at(pos_).isDigit())
            advance();
        // "1..10" is a range, not the number "1." followed by ".10".
        if (at(pos_) == QLatin1Char('.') && at(pos_ + 1) != QLatin1Char('.')) {
            advance();
            while (pos_ < src_.size() && src_.at(pos_).isDigit())
                advance();
        }
        // The exponent is taken only if a digit follows, directly or after a sign: `1e` gives the
        // number `1` and then the identifier `E`.
        if ((at(pos_) == QLatin1Char('e') || at(pos_) == QLatin1Char('E'))
            && (at(pos_ + 1).isDigit()
                || ((at(pos_ + 1) == QLatin1Char('+') || at(pos_ + 1) == QLatin1Char('-'))
                    && at(pos_ + 2).isDigit()))) {
            // Passes the `e` and the sign or first digit; the loop takes what remains, so `2e-10`
            // and `2e5` are both read whole.
            advance();
            advance();
            while (pos_ < src_.size() && src_.at(pos_).isDigit())
                advance();
        }
    }

    // Reads a literal delimited by `q`, where a doubled delimiter stands for itself.
    QString quoted(QChar q, const Token& t)
    {
        advance();
        QString value;
        for (;;) {
            if (pos_ >= src_.size())
                throw compileError(t.line, t.column,
                                   QStringLiteral(
                                       "PLS-00103: Encountered the symbol \"end-of-file\" inside a quoted text"));
            const QChar c = src_.at(pos_);
            advance();
            // `'it''s'` yields `it's`: the first inner quote sees another behind it, so one is
            // kept and both are passed. `''` yields an empty text, as nothing follows its second
            // quote.
            if (c == q) {
                if (at(pos_) == q) {
                    value.append(q);
                    advance();
                    continue;
                }
                return value;
            }
            value.append(c);
        }
    }

    // Held by reference, so the source must outlive the scanner.
    const QString& src_;
    int pos_ = 0;
    int line_ = 1;
    int lineStart_ = 0;
};

} // namespace

std::vector<Token> tokenize(const QString& source)
{
    return Scanner(source).run();
}

} // namespace plantdb::plsql
