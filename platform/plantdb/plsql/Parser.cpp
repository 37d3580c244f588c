/*
 * Turns PL/SQL block text into a tree of statements and expressions, and keeps finished trees for
 * reuse under their exact source text. The text is first split into tokens; a recursive-descent
 * parser then walks them with one index that moves forward and is not set back. Statement methods
 * call the expression methods, which call one another from OR, the loosest operator, down to
 * single operands. Embedded SQL is not analysed but recorded as a range of token indexes, with the
 * place of its INTO clause noted. Errors leave as exceptions carrying the line and column of the
 * offending token, so a failed parse yields no partial tree.
 */
#include "platform/plantdb/plsql/Parser.h"

#include "platform/plantdb/plsql/Errors.h"

#include <QCache>
#include <QMutex>
#include <QSet>

namespace plantdb::plsql {

namespace {

// Words that end a statement list or cannot begin an operand.
const QSet<QString>& reservedWords()
{
    // Both identifier() and parsePrimary() refuse these words when unquoted, so IF a AND THEN
    // fails at THEN instead of taking it for a variable. SELECT and CASE are absent, so the
    // callers that care test for them before reading a name.
    static const QSet<QString> words
        = {QStringLiteral("AND"),     QStringLiteral("OR"),        QStringLiteral("NOT"),   QStringLiteral("THEN"),
           QStringLiteral("ELSE"),    QStringLiteral("ELSIF"),     QStringLiteral("END"),   QStringLiteral("LOOP"),
           QStringLiteral("WHEN"),    QStringLiteral("IS"),        QStringLiteral("IN"),    QStringLiteral("LIKE"),
           QStringLiteral("BETWEEN"), QStringLiteral("FROM"),      QStringLiteral("INTO"),  QStringLiteral("BEGIN"),
           QStringLiteral("DECLARE"), QStringLiteral("EXCEPTION"), QStringLiteral("USING"), QStringLiteral("ESCAPE")};
    return words;
}

// Rebuilds a token for error texts, putting back the quotes or colon that the lexer removed. Bind
// names and unquoted identifiers therefore show in upper case.
QString describe(const Token& t)
{
    switch (t.kind) {
    case TokenKind::End: return QStringLiteral("end-of-file");
    case TokenKind::String: return QLatin1Char('\'') + t.text + QLatin1Char('\'');
    case TokenKind::Bind: return QLatin1Char(':') + t.text;
    default: return t.text;
    }
}

// Each parse method starts at the current token and leaves i_ on the first token it did not use.
// Nodes store token indexes rather than text positions, so they are meaningful only together with
// the Program that holds the tokens.
class Parser {
public:
    // The parser keeps references to the program and its tokens, so the Program must outlive it
    // and the token vector must not change while parsing runs. That also keeps the Token
    // references held across next() valid.
    explicit Parser(Program& p)
        : prog_(p)
        , toks_(p.tokens)
    {
    }

    // Accepts one optionally labelled anonymous block and nothing after it: any further token,
    // even a second block, is an error.
    void parseTop()
    {
        QString label = parseLabel();
        if (!peek().isWord("DECLARE") && !peek().isWord("BEGIN"))
            fail("BEGIN DECLARE");
        prog_.root = parseBlock(label);
        if (peek().kind != TokenKind::End)
            fail("end-of-file");
    }

    // Requires the type to use up the whole text, so trailing words such as NOT NULL are refused
    // here although parseDecl() accepts them after a type.
    TypeSpec parseTypeOnly()
    {
        TypeSpec t = parseType();
        if (peek().kind != TokenKind::End)
            fail("end-of-file");
        return t;
    }

private:
    // Looks k tokens ahead, clamped to the last token. As that one is End, looking ahead near the
    // end of the text yields End instead of reading outside the vector; this needs a non-empty
    // token list.
    const Token& peek(int k = 0) const
    {
        const size_t j = std::min(toks_.size() - 1, size_t(i_ + k));
        return toks_[j];
    }
    // End is returned but not stepped over, so repeated calls at the end of the text stay there.
    const Token& next()
    {
        const Token& t = peek();
        if (t.kind != TokenKind::End)
            ++i_;
        return t;
    }
    // Consumes the word on a match and otherwise leaves the position alone, so optional words can
    // be tried one after another. A quoted identifier does not match, even with the same letters.
    bool acceptWord(const char* w)
    {
        if (peek().isWord(w)) {
            ++i_;
            return true;
        }
        return false;
    }
    bool acceptSymbol(const char* s)
    {
        if (peek().isSymbol(s)) {
            ++i_;
            return true;
        }
        return false;
    }
    void expectWord(const char* w)
    {
        if (!acceptWord(w))
            fail(w);
    }
    void expectSymbol(const char* s)
    {
        if (!acceptSymbol(s))
            fail(s);
    }
    // Reports the current, still unread token, so call it before moving past the offender. It does
    // not return, which lets callers omit a return value after it.
    [[noreturn]] void fail(const QString& expecting) const
    {
        const Token& t = peek();
        // The two-argument arg() fills both places in one pass, so a source literal containing %2
        // is shown as it stands and not taken for a placeholder.
        throw compileError(t.line, t.column,
                           QStringLiteral(
                               "PLS-00103: Encountered the symbol \"%1\" when expecting one of the following:\n\n   %2")
                               .arg(describe(t), expecting));
    }
    // Takes the token explicitly because the caller may already have moved past the one to be
    // blamed.
    [[noreturn]] void unsupported(const Token& t, const QString& what) const
    {
        throw compileError(t.line, t.column, QStringLiteral("PLS-00999: %1 is not supported here").arg(what));
    }

    // Quoted names skip the reserved-word test, so "END" in double quotes can name a variable
    // while a bare END cannot.
    QString identifier()
    {
        const Token& t = peek();
        if (t.kind == TokenKind::QuotedIdentifier) {
            ++i_;
            return t.text;
        }
        if (t.kind != TokenKind::Identifier || reservedWords().contains(t.text))
            fail(QStringLiteral("an identifier"));
        ++i_;
        return t.text;
    }

    // Reads a dotted name into its parts: hr.emp.id gives HR, EMP, ID. A dot not followed by a
    // name is left unread for the caller to accept or refuse.
    QStringList nameChain()
    {
        QStringList parts{identifier()};
        while (peek().isSymbol(".")
               && (peek(1).kind == TokenKind::Identifier || peek(1).kind == TokenKind::QuotedIdentifier)) {
            ++i_;
            parts << identifier();
        }
        return parts;
    }

    // An empty result means that no label was present; a << that is not completed by a name and >>
    // is an error.
    QString parseLabel()
    {
        if (!acceptSymbol("<<"))
            return {};
        QString l = identifier();
        expectSymbol(">>");
        return l;
    }

    // ---- blocks and declarations ----

    Block parseBlock(const QString& label)
    {
        Block b;
        b.label = label;
        if (acceptWord("DECLARE")) {
            while (!peek().isWord("BEGIN")) {
                // Checked here so that a missing BEGIN is reported as such; parseDecl() would
                // complain about a missing identifier instead.
                if (peek().kind == TokenKind::End)
                    fail("BEGIN");
                b.decls.push_back(parseDecl());
            }
        }
        expectWord("BEGIN");
        // Stops at EXCEPTION as well as END, because atListEnd() counts both as the end of a list.
        b.body = parseStatements();
        if (acceptWord("EXCEPTION")) {
            if (!peek().isWord("WHEN"))
                fail("WHEN");
            while (acceptWord("WHEN")) {
                Handler h;
                // WHEN has already been consumed, so this is the index of the first exception
                // name.
                h.token = i_;
                // One handler can serve several exceptions joined by OR, each possibly dotted.
                // OTHERS gets no special treatment here and is stored like any other name;
                // handlers keep their source order.
                h.names.push_back(nameChain());
                while (acceptWord("OR"))
                    h.names.push_back(nameChain());
                expectWord("THEN");
                h.body = parseStatements();
                b.handlers.push_back(std::move(h));
            }
        }
        expectWord("END");
        // A name after END is read and dropped; it is not compared with the block's label.
        if (peek().kind == TokenKind::Identifier && !peek().isSymbol(";"))
            identifier();
        expectSymbol(";");
        return b;
    }

    Decl parseDecl()
    {
        Decl d;
        d.token = i_;
        if (acceptWord("CURSOR")) {
            d.kind = Decl::Kind::Cursor;
            d.name = identifier();
            if (acceptSymbol("(")) {
                do {
                    Decl::Param p;
                    p.name = identifier();
                    // The mode word is optional and leaves no trace in the parameter.
                    acceptWord("IN");
                    p.type = parseType();
                    if (acceptSymbol(":=") || acceptWord("DEFAULT"))
                        p.init = parseExpr();
                    d.params.push_back(std::move(p));
                } while (acceptSymbol(","));
                expectSymbol(")");
            }
            expectWord("IS");
            // The query is kept as a token range that excludes the semicolon, which the next step
            // consumes.
            d.query = parseSql(true, ";");
            expectSymbol(";");
            return d;
        }
        if (acceptWord("PRAGMA")) {
            const Token& w = peek();
            if (!acceptWord("EXCEPTION_INIT"))
                unsupported(w, QStringLiteral("PRAGMA ") + w.text);
            d.kind = Decl::Kind::ExceptionInit;
            expectSymbol("(");
            d.name = identifier();
            expectSymbol(",");
            // The lexer's number is read after a separate minus sign, so -20001 arrives as two
            // tokens and is joined here: 20001 * -1.
            const bool negative = acceptSymbol("-");
            if (peek().kind != TokenKind::Number)
                fail(QStringLiteral("a number"));
            d.errorCode = next().text.toInt() * (negative ? -1 : 1);
            expectSymbol(")");
            expectSymbol(";");
            return d;
        }
        for (const char* w : {"TYPE", "SUBTYPE", "PROCEDURE", "FUNCTION"})
            if (peek().isWord(w))
                unsupported(peek(), QString::fromLatin1(w) + QStringLiteral(" declaration"));
        d.name = identifier();
        if (acceptWord("EXCEPTION")) {
            d.kind = Decl::Kind::Exception;
            expectSymbol(";");
            return d;
        }
        d.kind = Decl::Kind::Variable;
        d.constant = acceptWord("CONSTANT");
        d.type = parseType();
        if (acceptWord("NOT")) {
            expectWord("NULL");
            d.notNull = true;
        }
        // A constant or NOT NULL variable must have a starting value, so its absence is an error
        // here; an ordinary variable may go without one and keeps an empty init.
        if (acceptSymbol(":=") || acceptWord("DEFAULT"))
            d.init = parseExpr();
        else if (d.constant || d.notNull)
            fail(":=");
        expectSymbol(";");
        return d;
    }

    int intArg()
    {
        if (peek().kind != TokenKind::Number)
            fail(QStringLiteral("a number"));
        return next().text.toInt();
    }

    // Reads a data type and reduces the many SQL names to a few base kinds. A name chain is read
    // first because anchored types such as emp.salary%TYPE can only be told from built-in names
    // once the % is seen.
    TypeSpec parseType()
    {
        TypeSpec t;
        // Kept so that an unknown type is reported where its name begins, not at the token after
        // it.
        const Token& first = peek();
        QStringList chain = nameChain();
        if (acceptSymbol("%")) {
            // One part, as in v%TYPE, refers to a variable; two or more, as in emp.salary%TYPE,
            // refer to a column. The anchor is stored unresolved, so no lookup happens while
            // parsing.
            if (acceptWord("TYPE"))
                t.base = chain.size() == 1 ? TypeSpec::Base::VariableType : TypeSpec::Base::ColumnType;
            else if (acceptWord("ROWTYPE"))
                t.base = TypeSpec::Base::RowType;
            else
                fail("TYPE ROWTYPE");
            t.anchor = chain;
            return t;
        }
        // A dotted name without % cannot be one of the built-in types below.
        if (chain.size() != 1)
            throw compileError(first.line, first.column,
                               QStringLiteral("PLS-00201: identifier '%1' must be declared")
                                   .arg(chain.join(QLatin1Char('.'))));
        const QString n = chain.first();
        static const QSet<QString> numbers
            = {QStringLiteral("NUMBER"),        QStringLiteral("NUMERIC"),      QStringLiteral("DECIMAL"),
               QStringLiteral("DEC"),           QStringLiteral("FLOAT"),        QStringLiteral("REAL"),
               QStringLiteral("BINARY_DOUBLE"), QStringLiteral("BINARY_FLOAT"), QStringLiteral("DOUBLE")};
        static const QSet<QString> integers = {QStringLiteral("INTEGER"),        QStringLiteral("INT"),
                                               QStringLiteral("SMALLINT"),       QStringLiteral("PLS_INTEGER"),
                                               QStringLiteral("BINARY_INTEGER"), QStringLiteral("NATURAL"),
                                               QStringLiteral("NATURALN"),       QStringLiteral("POSITIVE"),
                                               QStringLiteral("POSITIVEN"),      QStringLiteral("SIGNTYPE"),
                                               QStringLiteral("SIMPLE_INTEGER")};
        static const QSet<QString> texts
            = {QStringLiteral("VARCHAR2"),  QStringLiteral("VARCHAR"),  QStringLiteral("CHAR"), QStringLiteral("NCHAR"),
               QStringLiteral("NVARCHAR2"), QStringLiteral("STRING"),   QStringLiteral("LONG"), QStringLiteral("CLOB"),
               QStringLiteral("NCLOB"),     QStringLiteral("CHARACTER")};
        if (numbers.contains(n)) {
            t.base = TypeSpec::Base::Number;
            if (n == QLatin1String("DOUBLE"))
                expectWord("PRECISION");
            if (acceptSymbol("(")) {
                // NUMBER(*,2) gives precision 38 and scale 2, NUMBER(8,2) gives 8 and 2.
                if (acceptSymbol("*"))
                    t.precision = 38;
                else
                    t.precision = intArg();
                if (acceptSymbol(",")) {
                    const bool neg = acceptSymbol("-");
                    t.scale = intArg() * (neg ? -1 : 1);
                }
                expectSymbol(")");
                // An argument of FLOAT is checked for form but then discarded by setting both
                // fields to -1.
                if (n == QLatin1String("FLOAT"))
                    t.precision = t.scale = -1;
                else if (t.scale < 0)
                    t.scale = 0;
            }
        } else if (integers.contains(n)) {
            // No size is read for these names, so a parenthesis after INTEGER stays unread and the
            // caller rejects it.
            t.base = TypeSpec::Base::Integer;
        } else if (texts.contains(n)) {
            t.base = TypeSpec::Base::Text;
            // LONG is listed among the text types, so LONG RAW has to be picked out here before a
            // length is looked for.
            if (n == QLatin1String("LONG") && acceptWord("RAW")) {
                t.base = TypeSpec::Base::Blob;
                return t;
            }
            acceptWord("VARYING");
            if (acceptSymbol("(")) {
                t.length = intArg();
                // The length unit is accepted but not recorded, so VARCHAR2(10 BYTE) and
                // VARCHAR2(10 CHAR) give the same type.
                if (!acceptWord("BYTE"))
                    acceptWord("CHAR");
                expectSymbol(")");
            } else if (n == QLatin1String("CHAR") || n == QLatin1String("NCHAR") || n == QLatin1String("CHARACTER")) {
                // CHAR without a length holds one character; the varying types keep the default
                // length of TypeSpec.
                t.length = 1;
            }
        } else if (n == QLatin1String("DATE") || n == QLatin1String("TIMESTAMP")) {
            // TIMESTAMP shares the Date kind. Its fraction digits and time zone words are checked
            // for form, and no trace of them is kept.
            t.base = TypeSpec::Base::Date;
            if (n == QLatin1String("TIMESTAMP")) {
                if (acceptSymbol("(")) {
                    intArg();
                    expectSymbol(")");
                }
                if (acceptWord("WITH")) {
                    acceptWord("LOCAL");
                    expectWord("TIME");
                    expectWord("ZONE");
                }
            }
        } else if (n == QLatin1String("BOOLEAN")) {
            t.base = TypeSpec::Base::Boolean;
        } else if (n == QLatin1String("BLOB") || n == QLatin1String("RAW")) {
            t.base = TypeSpec::Base::Blob;
            if (acceptSymbol("(")) {
                intArg();
                expectSymbol(")");
            }
        } else {
            throw compileError(first.line, first.column,
                               QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(n));
        }
        return t;
    }

    // ---- statements ----

    bool atListEnd() const
    {
        const Token& t = peek();
        if (t.kind == TokenKind::End)
            return true;
        if (t.kind != TokenKind::Identifier)
            return false;
        return t.text == QLatin1String("END") || t.text == QLatin1String("ELSIF") || t.text == QLatin1String("ELSE")
            || t.text == QLatin1String("EXCEPTION") || t.text == QLatin1String("WHEN");
    }

    // Rejects an empty list, so bodies, branches and handlers in a finished tree hold at least one
    // statement; an empty branch must be written as NULL;.
    StmtList parseStatements()
    {
        StmtList list;
        while (!atListEnd())
            list.push_back(parseStatement());
        if (list.empty())
            fail(QStringLiteral(
                "begin case declare exit for goto if loop null raise return select update while with <an identifier> <a bind variable>"));
        return list;
    }

    StmtPtr make(Stmt::Kind k, int token)
    {
        auto s = std::make_unique<Stmt>();
        s->kind = k;
        s->token = token;
        return s;
    }

    // Chooses the statement by its first word and falls back to an assignment or call when no
    // keyword fits. Each path consumes the closing semicolon, directly or in the method it calls,
    // so parseStatements() can go straight on to the next statement.
    StmtPtr parseStatement()
    {
        const QString label = parseLabel();
        // Taken after the label, so the statement's token is its first real word.
        const int start = i_;
        const Token& t = peek();
        if (t.kind == TokenKind::Bind) {
            auto s = make(Stmt::Kind::Assign, start);
            s->target = parseTarget();
            expectSymbol(":=");
            s->value = parseExpr();
            expectSymbol(";");
            return s;
        }
        if (t.kind != TokenKind::Identifier && t.kind != TokenKind::QuotedIdentifier)
            fail(QStringLiteral("begin declare if loop null raise select <an identifier>"));
        // Left empty for a quoted identifier, so a quoted "IF" reaches the name handling at the
        // end instead of the keyword tests.
        const QString w = t.kind == TokenKind::Identifier ? t.text : QString();

        if (w == QLatin1String("DECLARE") || w == QLatin1String("BEGIN")) {
            auto s = make(Stmt::Kind::Block, start);
            s->block = std::make_unique<Block>(parseBlock(label));
            return s;
        }
        if (w == QLatin1String("IF"))
            return parseIf();
        if (w == QLatin1String("LOOP") || w == QLatin1String("WHILE") || w == QLatin1String("FOR")) {
            auto s = parseLoop();
            // Only blocks, loops and CASE statements keep their label; before other statements it
            // is read and dropped.
            s->label = label;
            return s;
        }
        if (w == QLatin1String("EXIT") || w == QLatin1String("CONTINUE")) {
            next();
            auto s = make(w == QLatin1String("EXIT") ? Stmt::Kind::Exit : Stmt::Kind::Continue, start);
            // A name here is the loop to leave or continue; without one the label stays empty.
            // WHEN must be excluded because it is also an Identifier token.
            if (peek().kind == TokenKind::Identifier && !peek().isWord("WHEN"))
                s->label = identifier();
            if (acceptWord("WHEN"))
                s->value = parseExpr();
            expectSymbol(";");
            return s;
        }
        if (w == QLatin1String("NULL")) {
            next();
            expectSymbol(";");
            return make(Stmt::Kind::Null, start);
        }
        if (w == QLatin1String("RAISE")) {
            next();
            auto s = make(Stmt::Kind::Raise, start);
            // A bare RAISE leaves the name empty, which tells it from raising a named exception.
            if (!peek().isSymbol(";"))
                s->name = nameChain();
            expectSymbol(";");
            return s;
        }
        if (w == QLatin1String("RETURN")) {
            next();
            // A value after RETURN is refused, since anonymous blocks are what this parser
            // accepts.
            expectSymbol(";");
            return make(Stmt::Kind::Return, start);
        }
        if (w == QLatin1String("COMMIT")) {
            next();
            acceptWord("WORK");
            if (acceptWord("COMMENT")) {
                if (peek().kind != TokenKind::String)
                    fail(QStringLiteral("a string literal"));
                // The comment text is checked for its kind and then dropped.
                next();
            }
            expectSymbol(";");
            return make(Stmt::Kind::Commit, start);
        }
        if (w == QLatin1String("ROLLBACK")) {
            next();
            auto s = make(Stmt::Kind::Rollback, start);
            acceptWord("WORK");
            // An empty name means a full rollback; otherwise it holds the savepoint to go back to.
            if (acceptWord("TO")) {
                acceptWord("SAVEPOINT");
                s->name = QStringList{identifier()};
            }
            expectSymbol(";");
            return s;
        }
        if (w == QLatin1String("SAVEPOINT")) {
            next();
            auto s = make(Stmt::Kind::Savepoint, start);
            s->name = QStringList{identifier()};
            expectSymbol(";");
            return s;
        }
        if (w == QLatin1String("OPEN")) {
            next();
            auto s = make(Stmt::Kind::Open, start);
            s->name = QStringList{identifier()};
            if (peek().isWord("FOR"))
                unsupported(peek(), QStringLiteral("OPEN ... FOR"));
            if (acceptSymbol("("))
                parseArgs(s->args, s->argNames);
            expectSymbol(";");
            return s;
        }
        if (w == QLatin1String("FETCH")) {
            next();
            auto s = make(Stmt::Kind::Fetch, start);
            s->name = QStringList{identifier()};
            if (peek().isWord("BULK"))
                unsupported(peek(), QStringLiteral("BULK COLLECT"));
            expectWord("INTO");
            s->into = parseTargets();
            expectSymbol(";");
            return s;
        }
        if (w == QLatin1String("CLOSE")) {
            next();
            auto s = make(Stmt::Kind::Close, start);
            s->name = QStringList{identifier()};
            expectSymbol(";");
            return s;
        }
        // The second word is needed for the match, so a procedure that is merely called EXECUTE
        // can still be invoked.
        if (w == QLatin1String("EXECUTE") && peek(1).isWord("IMMEDIATE")) {
            next();
            next();
            auto s = make(Stmt::Kind::ExecuteImmediate, start);
            s->value = parseExpr();
            if (acceptWord("INTO"))
                s->into = parseTargets();
            if (acceptWord("USING")) {
                do {
                    // IN is the default mode and may be left out, so it is simply skipped; IN OUT
                    // is refused.
                    if (acceptWord("IN") && peek().isWord("OUT"))
                        unsupported(peek(), QStringLiteral("OUT binds of EXECUTE IMMEDIATE"));
                    s->args.push_back(parseExpr());
                } while (acceptSymbol(","));
            }
            expectSymbol(";");
            return s;
        }
        static const QSet<QString> sqlVerbs
            = {QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
               QStringLiteral("MERGE"),  QStringLiteral("LOCK"),   QStringLiteral("WITH")};
        if (sqlVerbs.contains(w)) {
            auto s = make(Stmt::Kind::Sql, start);
            // Only SELECT and WITH may have their INTO noted. In INSERT INTO t the word belongs to
            // the SQL itself and must stay in the text.
            s->sql = parseSql(w == QLatin1String("SELECT") || w == QLatin1String("WITH"), ";");
            expectSymbol(";");
            return s;
        }
        if (w == QLatin1String("CASE")) {
            auto s = parseCaseStatement();
            s->label = label;
            return s;
        }
        for (const char* u : {"GOTO", "FORALL", "PIPE"})
            if (w == QLatin1String(u))
                unsupported(t, QString::fromLatin1(u));

        // A name: assignment or procedure call.
        const QStringList chain = nameChain();
        if (acceptSymbol(":=")) {
            auto s = make(Stmt::Kind::Assign, start);
            s->target.name = chain;
            s->target.token = start;
            s->value = parseExpr();
            expectSymbol(";");
            return s;
        }
        // A call without parentheses is valid and has empty argument lists, so p; and p(); give
        // the same shape.
        auto s = make(Stmt::Kind::Call, start);
        s->name = chain;
        if (acceptSymbol("("))
            parseArgs(s->args, s->argNames);
        // The common slip x = 1; gets a message asking for := alone, while other stray tokens get
        // the wider list.
        if (!peek().isSymbol(";"))
            fail(peek().isSymbol("=") ? QStringLiteral(":=") : QStringLiteral(":= . ( ;"));
        next();
        return s;
    }

    // IF and each ELSIF go through the same loop, giving one condition and body pair per branch in
    // source order. ELSE is kept apart, so a pair without a condition does not arise.
    StmtPtr parseIf()
    {
        auto s = make(Stmt::Kind::If, i_);
        expectWord("IF");
        do {
            ExprPtr cond = parseExpr();
            expectWord("THEN");
            s->branches.emplace_back(std::move(cond), parseStatements());
        } while (acceptWord("ELSIF"));
        if (acceptWord("ELSE")) {
            s->hasElse = true;
            s->elseBody = parseStatements();
        }
        expectWord("END");
        expectWord("IF");
        expectSymbol(";");
        return s;
    }

    StmtPtr parseCaseStatement()
    {
        auto s = make(Stmt::Kind::Case, i_);
        expectWord("CASE");
        // A selector is stored in value for CASE x WHEN 1; value stays null for CASE WHEN x = 1,
        // where the branches hold conditions.
        if (!peek().isWord("WHEN"))
            s->value = parseExpr();
        if (!peek().isWord("WHEN"))
            fail("WHEN");
        while (acceptWord("WHEN")) {
            ExprPtr w = parseExpr();
            expectWord("THEN");
            s->branches.emplace_back(std::move(w), parseStatements());
        }
        if (acceptWord("ELSE")) {
            s->hasElse = true;
            s->elseBody = parseStatements();
        }
        expectWord("END");
        // The statement closes with END CASE, whereas the expression form read by parseCase()
        // closes with END alone.
        expectWord("CASE");
        if (peek().kind == TokenKind::Identifier)
            identifier();
        expectSymbol(";");
        return s;
    }

    // Handles plain, WHILE and FOR loops, which share the body and END LOOP. A plain LOOP enters
    // neither branch and keeps the default loopKind.
    StmtPtr parseLoop()
    {
        auto s = make(Stmt::Kind::Loop, i_);
        if (acceptWord("WHILE")) {
            s->loopKind = Stmt::LoopKind::While;
            s->value = parseExpr();
        } else if (acceptWord("FOR")) {
            s->index = identifier();
            expectWord("IN");
            s->reverse = acceptWord("REVERSE");
            // The second token is needed because a parenthesis can also open a computed bound, as
            // in (a + 1)..10.
            if (peek().isSymbol("(") && (peek(1).isWord("SELECT") || peek(1).isWord("WITH"))) {
                // The opening parenthesis is consumed before the scan, so the matching one is met
                // at depth 0 and ends the query.
                next();
                s->loopKind = Stmt::LoopKind::ForQuery;
                s->sql = parseSql(true, ")");
                expectSymbol(")");
            } else {
                // Reads one operand before knowing the loop form: 1 followed by .. is a range, a
                // plain name c is a cursor, and c(5) is a cursor with arguments. Other expressions
                // without .. are errors.
                ExprPtr e = parseAdditive();
                if (acceptSymbol("..")) {
                    s->loopKind = Stmt::LoopKind::ForRange;
                    s->low = std::move(e);
                    s->high = parseAdditive();
                } else if (e->kind == Expr::Kind::Name && e->name.size() == 1) {
                    s->loopKind = Stmt::LoopKind::ForCursor;
                    s->name = e->name;
                } else if (e->kind == Expr::Kind::Call && e->name.size() == 1) {
                    s->loopKind = Stmt::LoopKind::ForCursor;
                    s->name = e->name;
                    // Arguments are moved out of the temporary expression, whose node is dropped
                    // afterwards.
                    s->args = std::move(e->args);
                    s->argNames = e->argNames;
                } else {
                    fail("..");
                }
            }
        }
        expectWord("LOOP");
        s->body = parseStatements();
        expectWord("END");
        expectWord("LOOP");
        if (peek().kind == TokenKind::Identifier)
            identifier();
        expectSymbol(";");
        return s;
    }

    Target parseTarget()
    {
        Target t;
        t.token = i_;
        if (peek().kind == TokenKind::Bind) {
            t.bind = true;
            t.name = QStringList{next().text};
        } else {
            t.name = nameChain();
        }
        return t;
    }

    std::vector<Target> parseTargets()
    {
        std::vector<Target> list;
        do
            list.push_back(parseTarget());
        while (acceptSymbol(","));
        return list;
    }

    // Expects the opening parenthesis to be consumed already and reads through the closing one.
    // Names run parallel to args, with an empty entry for a positional argument: f(1, b => 2)
    // gives "", B. If none is named, the list is cleared, so an empty list means purely
    // positional.
    void parseArgs(std::vector<ExprPtr>& args, QStringList& names)
    {
        if (acceptSymbol(")"))
            return;
        bool named = false;
        do {
            QString n;
            if ((peek().kind == TokenKind::Identifier || peek().kind == TokenKind::QuotedIdentifier)
                && peek(1).isSymbol("=>")) {
                n = identifier();
                next();
                named = true;
            } else if (named) {
                // Once an argument is named, those after it must be named too.
                fail(QStringLiteral("a named argument"));
            }
            names << n;
            args.push_back(parseExpr());
        } while (acceptSymbol(","));
        expectSymbol(")");
        if (!named)
            names.clear();
    }

    // Scans a SQL statement up to `terminator` at nesting depth 0 (left unread). For a query, the
    // first INTO at depth 0 and its targets are noted, to be cut out when the statement runs.
    SqlText parseSql(bool query, const char* terminator)
    {
        // With SELECT as token 0 in SELECT a INTO :x FROM t; the result is first 0, intoFirst 2,
        // intoLast 4 and last 6. Both ranges exclude their end, so FROM is kept and the semicolon
        // is left for the caller.
        SqlText s;
        s.first = i_;
        int depth = 0;
        for (;;) {
            const Token& t = peek();
            if (t.kind == TokenKind::End)
                fail(QString::fromLatin1(terminator));
            // Tested before the depth changes, so a closing parenthesis used as terminator is not
            // counted as nesting.
            if (depth == 0 && t.isSymbol(terminator))
                break;
            // Reached when a semicolon comes inside parentheses or where a closing parenthesis was
            // wanted. Stopping here keeps an unclosed parenthesis from swallowing the statements
            // that follow.
            if (t.isSymbol(";"))
                fail(QString::fromLatin1(terminator));
            if (t.isSymbol("("))
                ++depth;
            else if (t.isSymbol(")"))
                --depth;
            // Words inside parentheses belong to subqueries or argument lists and are passed over
            // unexamined.
            if (depth == 0 && t.kind == TokenKind::Identifier) {
                if (t.text == QLatin1String("BULK") || t.text == QLatin1String("RETURNING")
                    || t.text == QLatin1String("RETURN"))
                    unsupported(t, t.text + QStringLiteral(" in a SQL statement"));
                if (query && t.text == QLatin1String("INTO") && s.intoFirst < 0) {
                    s.intoFirst = i_;
                    next();
                    s.into = parseTargets();
                    s.intoLast = i_;
                    // parseTargets() already stands on the first token after the targets; falling
                    // through would skip that token unexamined, even a terminator.
                    continue;
                }
            }
            next();
        }
        s.last = i_;
        // Catches statements with no text at all, such as a cursor declared as IS followed
        // directly by a semicolon.
        if (s.last == s.first)
            fail(QStringLiteral("a SQL statement"));
        return s;
    }

    // ---- expressions ----

    ExprPtr node(Expr::Kind k, int token)
    {
        auto e = std::make_unique<Expr>();
        e->kind = k;
        e->token = token;
        return e;
    }

    // Takes ownership of both operands and stores them as left, then right. The token is the
    // operator's, not that of the first operand.
    ExprPtr binary(const QString& op, ExprPtr l, ExprPtr r, int token)
    {
        auto e = node(Expr::Kind::Binary, token);
        e->op = op;
        e->args.push_back(std::move(l));
        e->args.push_back(std::move(r));
        return e;
    }

public:
    ExprPtr parseExpr() { return parseOr(); }

private:
    // operand (op operand)*, grouped from the left; `isOp` tells this level's operators.
    template <typename IsOp>
    ExprPtr leftChain(ExprPtr (Parser::*operand)(), IsOp isOp)
    {
        ExprPtr l = (this->*operand)();
        while (isOp(peek())) {
            const int t = i_;
            const QString op = next().text;
            l = binary(op, std::move(l), (this->*operand)(), t);
        }
        return l;
    }

    ExprPtr parseOr()
    {
        return leftChain(&Parser::parseAnd, [](const Token& t) { return t.isWord("OR"); });
    }

    ExprPtr parseAnd()
    {
        return leftChain(&Parser::parseNot, [](const Token& t) { return t.isWord("AND"); });
    }

    // Binds looser than comparisons, so NOT a = b means NOT (a = b). The call to itself allows NOT
    // NOT a.
    ExprPtr parseNot()
    {
        if (peek().isWord("NOT")) {
            auto e = node(Expr::Kind::Unary, i_);
            next();
            e->op = QStringLiteral("NOT");
            e->args.push_back(parseNot());
            return e;
        }
        return parseComparison();
    }

    // Takes at most one comparison, so in a = b = c the second = stays unread and is rejected
    // further up.
    ExprPtr parseComparison()
    {
        ExprPtr l = parseAdditive();
        // Recorded before a possible NOT is consumed, so a negated LIKE, BETWEEN or IN points at
        // NOT.
        const int t = i_;
        if (acceptWord("IS")) {
            auto e = node(Expr::Kind::IsNull, t);
            e->negated = acceptWord("NOT");
            expectWord("NULL");
            e->args.push_back(std::move(l));
            return e;
        }
        // NOT is taken only when one of the three words follows; otherwise it stays unread.
        const bool negated
            = peek().isWord("NOT") && (peek(1).isWord("LIKE") || peek(1).isWord("BETWEEN") || peek(1).isWord("IN"));
        if (negated)
            next();
        if (acceptWord("LIKE")) {
            // Arguments are the value, the pattern and, if ESCAPE is given, the escape expression;
            // their count tells whether it was.
            auto e = node(Expr::Kind::Like, t);
            e->negated = negated;
            e->args.push_back(std::move(l));
            e->args.push_back(parseAdditive());
            if (acceptWord("ESCAPE"))
                e->args.push_back(parseAdditive());
            return e;
        }
        if (acceptWord("BETWEEN")) {
            auto e = node(Expr::Kind::Between, t);
            e->negated = negated;
            e->args.push_back(std::move(l));
            // The bounds are read below the level of AND, so the AND between them is left for
            // expectWord(). With parseExpr() the lower bound would swallow it as a logical
            // operator.
            e->args.push_back(parseAdditive());
            expectWord("AND");
            e->args.push_back(parseAdditive());
            return e;
        }
        if (acceptWord("IN")) {
            auto e = node(Expr::Kind::InList, t);
            e->negated = negated;
            // The first argument is the tested value and the rest are the list, which must have at
            // least one entry.
            e->args.push_back(std::move(l));
            expectSymbol("(");
            do
                e->args.push_back(parseExpr());
            while (acceptSymbol(","));
            expectSymbol(")");
            return e;
        }
        static const QSet<QString> ops = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("!="),
                                          QStringLiteral("~="), QStringLiteral("^="), QStringLiteral("<"),
                                          QStringLiteral(">"),  QStringLiteral("<="), QStringLiteral(">=")};
        if (peek().kind == TokenKind::Symbol && ops.contains(peek().text)) {
            QString op = next().text;
            // The four spellings of inequality are reduced to one, so users of the tree need to
            // know only <>.
            if (op == QLatin1String("!=") || op == QLatin1String("~=") || op == QLatin1String("^="))
                op = QStringLiteral("<>");
            return binary(op, std::move(l), parseAdditive(), t);
        }
        return l;
    }

    // Concatenation shares the level of plus and minus, so a || b + c groups as (a || b) + c.
    ExprPtr parseAdditive()
    {
        return leftChain(&Parser::parseMultiplicative,
                         [](const Token& t) { return t.isSymbol("+") || t.isSymbol("-") || t.isSymbol("||"); });
    }

    ExprPtr parseMultiplicative()
    {
        return leftChain(&Parser::parseUnary, [](const Token& t) { return t.isSymbol("*") || t.isSymbol("/"); });
    }

    // The sign applies to the whole power, so -2 ** 2 is -(2 ** 2). The exponent goes back through
    // this method, which allows 2 ** -1 and groups 2 ** 3 ** 2 as 2 ** (3 ** 2).
    ExprPtr parseUnary()
    {
        if (peek().isSymbol("-") || peek().isSymbol("+")) {
            auto e = node(Expr::Kind::Unary, i_);
            e->op = next().text;
            e->args.push_back(parseUnary());
            return e;
        }
        ExprPtr base = parsePrimary();
        if (peek().isSymbol("**")) {
            const int t = i_;
            next();
            return binary(QStringLiteral("**"), std::move(base), parseUnary(), t);
        }
        return base;
    }

    // Reads a literal, bind, parenthesised expression, CASE or name. Parentheses leave no node of
    // their own; the shape of the tree keeps the grouping.
    ExprPtr parsePrimary()
    {
        const Token& t = peek();
        const int at = i_;
        switch (t.kind) {
        case TokenKind::Number: {
            next();
            auto e = node(Expr::Kind::Literal, at);
            bool ok = false;
            // Whole numbers that fit 64 bits stay exact. Others, such as 1.5 or
            // 9223372036854775808, become doubles, which may lose digits.
            const qlonglong n = t.text.toLongLong(&ok);
            if (ok)
                e->value = n;
            else
                e->value = t.text.toDouble();
            return e;
        }
        case TokenKind::String: {
            next();
            auto e = node(Expr::Kind::Literal, at);
            if (!t.text.isEmpty()) // '' is NULL
                e->value = t.text;
            return e;
        }
        case TokenKind::Bind: {
            next();
            auto e = node(Expr::Kind::Bind, at);
            e->name = QStringList{t.text};
            return e;
        }
        case TokenKind::Symbol:
            if (acceptSymbol("(")) {
                ExprPtr e = parseExpr();
                expectSymbol(")");
                return e;
            }
            fail(QStringLiteral(
                "( - + case mod new not null <an identifier> <a bind variable> <a number> <a string literal>"));
        case TokenKind::End: fail(QStringLiteral("an expression"));
        case TokenKind::Identifier:
            if (t.text == QLatin1String("NULL")) {
                next();
                // The value stays unset, which is how NULL is represented; an empty string literal
                // gives the same.
                return node(Expr::Kind::Literal, at);
            }
            if (t.text == QLatin1String("TRUE") || t.text == QLatin1String("FALSE")) {
                next();
                auto e = node(Expr::Kind::Literal, at);
                e->value = t.text == QLatin1String("TRUE");
                return e;
            }
            if (t.text == QLatin1String("CASE"))
                return parseCase();
            if (reservedWords().contains(t.text))
                fail(QStringLiteral("an expression"));
            break;
        case TokenKind::QuotedIdentifier: break;
        }
        // A name chain, maybe with an attribute or arguments.
        QStringList chain;
        if (t.isWord("SQL") && peek(1).isSymbol("%")) {
            next();
            chain << QStringLiteral("SQL");
        } else {
            chain = nameChain();
        }
        if (acceptSymbol("%")) {
            auto e = node(Expr::Kind::Attribute, at);
            e->name = chain;
            // A token of another kind gives an empty word, which fails the test below just as an
            // unknown attribute does.
            const QString attr = peek().kind == TokenKind::Identifier ? next().text : QString();
            if (attr != QLatin1String("FOUND") && attr != QLatin1String("NOTFOUND") && attr != QLatin1String("ROWCOUNT")
                && attr != QLatin1String("ISOPEN"))
                fail(QStringLiteral("FOUND NOTFOUND ROWCOUNT ISOPEN"));
            e->op = attr;
            return e;
        }
        // Parentheses are what separates Call from Name. A function used without them comes out as
        // a Name, since names are not looked up during parsing.
        if (acceptSymbol("(")) {
            auto e = node(Expr::Kind::Call, at);
            e->name = chain;
            parseArgs(e->args, e->argNames);
            return e;
        }
        auto e = node(Expr::Kind::Name, at);
        e->name = chain;
        return e;
    }

    // Packs all parts into args: the selector if simpleCase is set, then WHEN and THEN pairs, then
    // the ELSE value if hasElse is set. CASE x WHEN 1 THEN 'a' ELSE 'b' END gives x, 1, 'a', 'b',
    // so readers need both flags to find the pairs.
    ExprPtr parseCase()
    {
        auto e = node(Expr::Kind::Case, i_);
        expectWord("CASE");
        if (!peek().isWord("WHEN")) {
            e->simpleCase = true;
            e->args.push_back(parseExpr());
        }
        if (!peek().isWord("WHEN"))
            fail("WHEN");
        while (acceptWord("WHEN")) {
            e->args.push_back(parseExpr());
            expectWord("THEN");
            e->args.push_back(parseExpr());
        }
        if (acceptWord("ELSE")) {
            e->hasElse = true;
            e->args.push_back(parseExpr());
        }
        expectWord("END");
        return e;
    }

    Program& prog_;
    const std::vector<Token>& toks_;
    // Index of the next unread token. It stops at End, since next() does not pass it and the
    // accept methods advance only on a match.
    int i_ = 0;
};

// Holds up to 200 programs, each counting as one whatever its size; QCache drops the least
// recently used when full. The mutex must be held for lookups as well, because they change the
// order of use.
struct Cache {
    QMutex mutex;
    QCache<QString, std::shared_ptr<const Program>> programs{200};
};

Cache& cache()
{
    // Created on first use, which C++ makes safe when several threads arrive together.
    static Cache c;
    return c;
}

} // namespace

// Returns the shared program for a source text, parsing it on a miss. The key is the exact text,
// so a change in blanks or case makes a separate entry. The result is const because several
// callers may hold the same tree.
std::shared_ptr<const Program> parseProgram(const QString& source)
{
    Cache& c = cache();
    {
        QMutexLocker lock(&c.mutex);
        // The shared pointer is copied while the lock is held, since another thread's insert could
        // delete the cache's own copy once it is released.
        if (auto* hit = c.programs.object(source))
            return *hit;
    }
    // Parsing runs without the lock, so a long block does not hold up other threads. Two threads
    // may parse the same text at once; the later insert replaces the earlier, and both results
    // remain usable.
    auto prog = std::make_shared<Program>();
    prog->source = source;
    prog->tokens = tokenize(source);
    // Throws on a syntax error before anything is inserted, so failures are not cached and the
    // same bad text is parsed again next time.
    Parser(*prog).parseTop();
    std::shared_ptr<const Program> result = prog;
    QMutexLocker lock(&c.mutex);
    // QCache owns this heap-allocated pointer and deletes it on eviction. That releases just the
    // cache's share, so a program still in use elsewhere lives on.
    c.programs.insert(source, new std::shared_ptr<const Program>(result));
    return result;
}

// Parses a lone type such as NUMBER(8,2) outside any block, without using the cache. The temporary
// Program ends with the call, so the result must not depend on its tokens; an anchor is held as
// strings.
TypeSpec parseType(const QString& text)
{
    Program p;
    p.source = text;
    p.tokens = tokenize(text);
    return Parser(p).parseTypeOnly();
}

} // namespace plantdb::plsql
