/*
 * Turns SQL text into a flat token list in one pass from left to right, then nests that list by
 * parentheses. In the pass, each branch recognises one form at the current position, moves past it
 * and starts the loop again, so the order of the branches decides between forms that begin alike.
 * Nesting is a separate recursive step over the finished tokens, so parentheses inside literals
 * and comments never count.
 */
#include "platform/plantdb/SqlTokens.h"

#include "platform/plantdb/Connection.h"

namespace plantdb::sql {

namespace {

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentPart(QChar c)
{
    // Digits, $ and # may continue a word but not start one: a$1 is one word, while $a gives the
    // operator $ and the word a.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

} // namespace

std::vector<Token> tokenize(const QString& sql)
{
    std::vector<Token> out;
    out.reserve(sql.size() / 4 + 4);
    const int n = int(sql.size());
    int i = 0;
    auto push = [&out](TokenKind k, QString text, QString upper = QString()) {
        // Callers that pass no upper form get the text itself, so string literals and quoted
        // identifiers keep their case in both fields.
        if (upper.isNull())
            upper = text;
        out.push_back(Token{k, std::move(text), std::move(upper)});
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // Comments must be tested before operators, or the two dashes would come out as two minus
        // signs.
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
            continue;
        }
        // Tested before identifiers, since the N of N'abc' would otherwise become a word of its
        // own. The prefix is dropped, and both spellings give the same String token.
        if (c == QLatin1Char('\'')
            || ((c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n && sql[i + 1] == QLatin1Char('\''))) {
            if (c != QLatin1Char('\''))
                ++i;
            QString text;
            ++i;
            bool closed = false;
            while (i < n) {
                if (sql[i] == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote and does not end the literal: 'it''s'
                    // gives it's.
                    if (i + 1 < n && sql[i + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += sql[i++];
            }
            if (!closed)
                throw DatabaseError(QStringLiteral("ORA-01756: quoted string not properly terminated"), 1756);
            push(TokenKind::String, text);
            continue;
        }
        if (c == QLatin1Char('"')) {
            const int end = int(sql.indexOf(QLatin1Char('"'), i + 1));
            if (end < 0)
                throw DatabaseError(QStringLiteral("ORA-01740: missing double quote in identifier"), 1740);
            push(TokenKind::Quoted, sql.mid(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (isIdentStart(c)) {
            int j = i + 1;
            while (j < n && isIdentPart(sql[j]))
                ++j;
            const QString w = sql.mid(i, j - i);
            push(TokenKind::Word, w, w.toUpper());
            i = j;
            continue;
        }
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
            // For .5 this first loop takes nothing, and the fraction part below picks up the dot
            // and the digit.
            int j = i;
            while (j < n && sql[j].isDigit())
                ++j;
            if (j < n && sql[j] == QLatin1Char('.') && !(j + 1 < n && sql[j + 1] == QLatin1Char('.'))) {
                ++j;
                while (j < n && sql[j].isDigit())
                    ++j;
            }
            if (j < n && (sql[j] == QLatin1Char('e') || sql[j] == QLatin1Char('E'))) {
                // k looks ahead, and j follows only once a digit is found. So 2E-3 is one number,
                // while 1em gives the number 1 and the word em.
                int k = j + 1;
                if (k < n && (sql[k] == QLatin1Char('+') || sql[k] == QLatin1Char('-')))
                    ++k;
                if (k < n && sql[k].isDigit()) {
                    while (k < n && sql[k].isDigit())
                        ++k;
                    j = k;
                }
            }
            push(TokenKind::Number, sql.mid(i, j - i));
            i = j;
            continue;
        }
        if (c == QLatin1Char(':')) {
            if (i + 1 < n && sql[i + 1] == QLatin1Char('=')) {
                push(TokenKind::Op, QStringLiteral(":="));
                i += 2;
                continue;
            }
            // The name may begin with a digit, unlike a word, which is what lets :1 through as a
            // bind.
            int j = i + 1;
            while (j < n && isIdentPart(sql[j]))
                ++j;
            if (j > i + 1) {
                const QString name = sql.mid(i + 1, j - i - 1);
                push(TokenKind::Bind, name, name.toUpper());
                i = j;
                continue;
            }
            push(TokenKind::Op, QStringLiteral(":"));
            ++i;
            continue;
        }
        switch (c.unicode()) {
        case '(':
            push(TokenKind::LParen, QStringLiteral("("));
            ++i;
            continue;
        case ')':
            push(TokenKind::RParen, QStringLiteral(")"));
            ++i;
            continue;
        case ',':
            push(TokenKind::Comma, QStringLiteral(","));
            ++i;
            continue;
        case '.':
            push(TokenKind::Dot, QStringLiteral("."));
            ++i;
            continue;
        case ';':
            push(TokenKind::Semicolon, QStringLiteral(";"));
            ++i;
            continue;
        default: break;
        }
        // Pairs are tried before single characters, or <= would split into < and =. The pair := is
        // missing here because the colon branch has already taken it.
        static const char* const twoChar[] = {"||", "<>", "!=", "^=", "~=", "<=", ">=", "=>", "**"};
        bool matched = false;
        if (i + 1 < n) {
            const QString two = sql.mid(i, 2);
            for (const char* op : twoChar) {
                if (two == QLatin1String(op)) {
                    push(TokenKind::Op, two);
                    i += 2;
                    matched = true;
                    break;
                }
            }
        }
        if (!matched) {
            // Any other character becomes an operator by itself, so unknown symbols raise no error
            // here.
            push(TokenKind::Op, QString(c));
            ++i;
        }
    }
    return out;
}

namespace {

// Fills `into` with the nodes of one level and returns the position where the caller goes on. For
// a(b,c)d the inner call starts at token 2, collects b, the comma and c, and returns 6, the
// position of d.
size_t buildLevel(const std::vector<Token>& tokens, size_t pos, Nodes& into, bool nested)
{
    while (pos < tokens.size()) {
        const Token& t = tokens[pos];
        if (t.kind == TokenKind::RParen) {
            if (!nested)
                throw DatabaseError(QStringLiteral("ORA-00933: SQL command not properly ended (unbalanced ')')"), 933);
            return pos + 1;
        }
        if (t.kind == TokenKind::LParen) {
            Node g;
            // A group keeps its opening parenthesis as its token, so isWord and isOp are false for
            // it; is() tests the group flag as well.
            g.tok = t;
            g.group = true;
            pos = buildLevel(tokens, pos + 1, g.kids, true);
            into.push_back(std::move(g));
            continue;
        }
        into.push_back(Node{t, {}, false});
        ++pos;
    }
    // Running out of tokens is the normal end at the top level, but inside a group it means the
    // closing parenthesis never came.
    if (nested)
        throw DatabaseError(QStringLiteral("ORA-00907: missing right parenthesis"), 907);
    return pos;
}

} // namespace

Nodes buildTree(const std::vector<Token>& tokens)
{
    Nodes root;
    // The returned position is not needed: the top level either uses up all tokens or throws. No
    // tokens give an empty tree.
    buildLevel(tokens, 0, root, false);
    return root;
}

} // namespace plantdb::sql
