#pragma once

#include <QString>

#include <vector>

namespace plantdb::plsql {

enum class TokenKind {
    Identifier,       // text upper-cased
    QuotedIdentifier, // text as written, without the quotes
    Number,           // text as written
    String,           // text is the literal's value ('' unescaped)
    Bind,             // text is the name without the colon, upper-cased
    Symbol,           // operators and punctuation: ":=", "..", "||", "(", ";", ...
    End
};

struct Token {
    TokenKind kind = TokenKind::End;
    QString text;
    int start = 0; // offsets into the source: [start, end)
    int end = 0;
    int line = 1; // 1-based, for error texts
    int column = 1;

    bool is(TokenKind k, const char* t) const { return kind == k && text == QLatin1String(t); }
    bool isWord(const char* w) const { return is(TokenKind::Identifier, w); }
    bool isSymbol(const char* s) const { return is(TokenKind::Symbol, s); }
};

// Splits PL/SQL or SQL text into tokens. Comments and blanks are skipped, but every token keeps
// its place in the source so that SQL statements can be cut out of a block with their comments.
// The last token is always End. An unterminated literal or comment raises a DatabaseError.
std::vector<Token> tokenize(const QString& source);

} // namespace plantdb::plsql
