#pragma once

#include "platform/plantdb/plsql/Lexer.h"

#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// The parsed form of an anonymous block. Nodes refer to the token list of their Program by index
// (for error places and for cutting embedded SQL out of the source).
namespace plantdb::plsql {

struct Expr;
struct Stmt;
struct Block;
using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;
using StmtList = std::vector<StmtPtr>;

struct Expr {
    enum class Kind {
        Literal,   // value (null QVariant = NULL; bool for TRUE/FALSE)
        Name,      // name: a dotted chain, resolved when run (variable, record field, package
                   // variable, stored function, or a value the SQL engine knows: SYSDATE, USER)
        Bind,      // name[0]
        Attribute, // name: cursor (or "SQL"); op: FOUND, NOTFOUND, ROWCOUNT, ISOPEN
        Call,      // name(args), argNames parallel to args (empty = positional)
        Unary,     // op: "-", "+", "NOT"; args[0]
        Binary,    // op: "+", "-", "*", "/", "**", "||", "=", "<>", "<", ">", "<=", ">=", "AND", "OR"
        IsNull,    // args[0] IS [NOT] NULL
        Like,      // args[0] [NOT] LIKE args[1] [ESCAPE args[2]]
        Between,   // args[0] [NOT] BETWEEN args[1] AND args[2]
        InList,    // args[0] [NOT] IN (args[1..])
        Case       // simple: args[0] = operand; then WHEN/THEN pairs; else last when hasElse
    };
    Kind kind = Kind::Literal;
    int token = 0;
    QVariant value;
    QStringList name;
    QString op;
    std::vector<ExprPtr> args;
    QStringList argNames;
    bool negated = false;
    bool simpleCase = false;
    bool hasElse = false;
};

struct TypeSpec {
    enum class Base { Any, Number, Integer, Text, Date, Boolean, Blob, ColumnType, VariableType, RowType };
    Base base = Base::Any;
    int length = -1;    // text: the maximum length
    int precision = -1; // number
    int scale = -1;
    QStringList anchor; // %TYPE and %ROWTYPE: the table.column, variable, table or cursor named
};

// Something that can receive a value: a variable, a record field, a package variable or a bind.
struct Target {
    bool bind = false;
    QStringList name;
    int token = 0;
};

// A SQL statement inside the block: the tokens [first, last) of the Program, with the INTO part of
// a SELECT ... INTO cut out as [intoFirst, intoLast).
struct SqlText {
    int first = 0;
    int last = 0;
    int intoFirst = -1;
    int intoLast = -1;
    std::vector<Target> into;
};

struct Decl {
    enum class Kind { Variable, Cursor, Exception, ExceptionInit };
    Kind kind = Kind::Variable;
    int token = 0;
    QString name;
    TypeSpec type;
    bool constant = false;
    bool notNull = false;
    ExprPtr init;
    // Cursor parameters, with their defaults.
    struct Param {
        QString name;
        TypeSpec type;
        ExprPtr init;
    };
    std::vector<Param> params;
    SqlText query;
    int errorCode = 0; // ExceptionInit
};

struct Handler {
    std::vector<QStringList> names; // {"OTHERS"}, {"NO_DATA_FOUND"}, or a declared exception
    int token = 0;
    StmtList body;
};

struct Block {
    QString label;
    std::vector<Decl> decls;
    StmtList body;
    std::vector<Handler> handlers;
};

struct Stmt {
    enum class Kind {
        Block,
        Assign,
        Sql,
        If,
        Case,
        Loop,
        Exit,
        Continue,
        Call,
        Raise,
        Null,
        Commit,
        Rollback,
        Savepoint,
        Open,
        Fetch,
        Close,
        Return,
        ExecuteImmediate
    };
    enum class LoopKind { Basic, While, ForRange, ForCursor, ForQuery };

    Kind kind = Kind::Null;
    int token = 0;
    QString label;

    std::unique_ptr<plsql::Block> block;

    Target target; // Assign
    ExprPtr value; // Assign; While condition; Exit/Continue WHEN; ExecuteImmediate text;
                   // Case selector (null for a searched CASE)

    SqlText sql; // Sql; ForQuery

    std::vector<std::pair<ExprPtr, StmtList>> branches; // If: IF and ELSIF; Case: WHEN
    StmtList elseBody;
    bool hasElse = false;

    LoopKind loopKind = LoopKind::Basic;
    QString index; // ForRange, ForCursor, ForQuery
    ExprPtr low, high;
    bool reverse = false;
    StmtList body; // loops

    QStringList name;          // Call; Raise (empty = re-raise); Open/Fetch/Close cursor; Rollback/Savepoint savepoint
    std::vector<ExprPtr> args; // Call; Open and ForCursor cursor arguments; ExecuteImmediate USING
    QStringList argNames;
    std::vector<Target> into; // Fetch; ExecuteImmediate
};

struct Program {
    QString source;
    std::vector<Token> tokens;
    Block root;
};

} // namespace plantdb::plsql
