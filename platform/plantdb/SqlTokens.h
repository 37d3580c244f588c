#pragma once

#include <QString>

#include <vector>

namespace plantdb::sql {

enum class TokenKind {
    Word,   // unquoted identifier or keyword; `upper` holds it in upper case
    Quoted, // "identifier"; `text` without the quotes
    String, // 'literal'; `text` unescaped, without the quotes
    Number,
    Bind, // :name or :1; `text` is the name without the colon
    Op,   // operators and punctuation other than the ones below
    LParen,
    RParen,
    Comma,
    Dot,
    Semicolon,
};

struct Token {
    TokenKind kind;
    QString text;
    QString upper;
};

// Splits a statement in the Oracle dialect into tokens. Comments and blanks are dropped:
// nothing after translation depends on them. Raises DatabaseError on an unterminated literal.
std::vector<Token> tokenize(const QString& sql);

// A token, or a parenthesised group of nodes (the parentheses are not kept as children).
struct Node {
    Token tok;
    std::vector<Node> kids;
    bool group = false;

    bool isWord() const { return tok.kind == TokenKind::Word; }
    bool isWord(const char* upperWord) const
    {
        return tok.kind == TokenKind::Word && tok.upper == QLatin1String(upperWord);
    }
    bool isOp(const char* op) const { return tok.kind == TokenKind::Op && tok.text == QLatin1String(op); }
    bool is(TokenKind k) const { return !group && tok.kind == k; }
    // "(+)", Oracle's outer-join mark.
    bool isOuterMark() const { return group && kids.size() == 1 && kids[0].isOp("+"); }
};
using Nodes = std::vector<Node>;

// Nests the tokens by parentheses. Raises DatabaseError when they do not balance.
Nodes buildTree(const std::vector<Token>& tokens);

} // namespace plantdb::sql
