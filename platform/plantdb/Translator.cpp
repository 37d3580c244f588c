/*
 * Turns one Oracle SQL statement into SQLite text plus the facts needed to run it: its kind, bind
 * names, result columns, ROWNUM counters and object names. The text is tokenised, nested into a
 * tree of groups, then walked as index ranges [b, e) over node lists. run() picks the statement
 * method; queries go through query() and core(), and these and the DML methods send their
 * expressions through expr(). Scopes linked from inner to outer blocks type columns as dates or
 * numbers, which decides the plantdb_ conversions written. FROM sources must be registered before
 * the select list is translated. Refused constructs raise a DatabaseError with an ORA number.
 */
#include "platform/plantdb/Translator.h"

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/SqlTokens.h"

#include <QScopeGuard>

#include <atomic>
#include <cmath>
#include <functional>

namespace plantdb::sql {

// The test is case-sensitive, so the name must arrive in upper case, as unquoted name parts do.
// ZEFRA and ZEFRA_PCP qualify; ZEFRAX does not, because the prefix includes the underscore.
bool isSchemaName(const QString& u)
{
    return u == QLatin1String("ZEFRA") || u.startsWith(QLatin1String("ZEFRA_"));
}

// ZEFRA_PCP and T_A give zefra_pcp__t_a: the schema becomes part of the table name, and lowering
// both halves makes every spelling meet in one name. objectName() builds the names of created
// objects here, so a new separator would no longer match tables that already exist.
QString sqliteTableName(const QString& schema, const QString& name)
{
    return schema.toLower() + QLatin1String("__") + name.toLower();
}

namespace {

// Being noreturn, this can end a function that has to return a value, as in tableRef() and
// objectName(). The ORA number stands both in the text and as the separate code, and the two have
// to agree.
[[noreturn]] void unsupported(const QString& what)
{
    throw DatabaseError(QStringLiteral(
                            "ORA-03001: unimplemented feature: %1 is not supported by the plant database stand-in")
                            .arg(what),
                        3001);
}

// For text that cannot be read as a statement at all, whereas unsupported() is for constructs that
// are recognised and declined by name.
[[noreturn]] void syntax(const QString& what)
{
    throw DatabaseError(QStringLiteral("ORA-00900: invalid SQL statement: %1").arg(what), 900);
}

// Shared by all translations in the process, and atomic so that two threads do not draw the same
// counter. It starts at 1 because slot 0 means "no counter" in RownumPlan and in the two slot
// fields of Translator.
std::atomic<int> g_nextSlot{1};

// Words that are never column aliases nor function names.
bool isKeyword(const QString& u)
{
    // Entries are upper case, as is the word tested. Adding a word changes three things: it can no
    // longer be an unquoted alias in FROM or in the select list, and before a parenthesis it is
    // written as a plain word instead of a function call. In `T LEFT JOIN U`, LEFT has to be here
    // or it would become the alias of T.
    static const QSet<QString> k = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"),      QStringLiteral("WHERE"),   QStringLiteral("AND"),
        QStringLiteral("OR"),     QStringLiteral("NOT"),       QStringLiteral("IN"),      QStringLiteral("IS"),
        QStringLiteral("LIKE"),   QStringLiteral("BETWEEN"),   QStringLiteral("EXISTS"),  QStringLiteral("CASE"),
        QStringLiteral("WHEN"),   QStringLiteral("THEN"),      QStringLiteral("ELSE"),    QStringLiteral("END"),
        QStringLiteral("AS"),     QStringLiteral("ON"),        QStringLiteral("JOIN"),    QStringLiteral("UNION"),
        QStringLiteral("MINUS"),  QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"),  QStringLiteral("ORDER"),
        QStringLiteral("GROUP"),  QStringLiteral("BY"),        QStringLiteral("HAVING"),  QStringLiteral("DISTINCT"),
        QStringLiteral("ALL"),    QStringLiteral("ANY"),       QStringLiteral("SOME"),    QStringLiteral("VALUES"),
        QStringLiteral("SET"),    QStringLiteral("INTO"),      QStringLiteral("NULL"),    QStringLiteral("ESCAPE"),
        QStringLiteral("ASC"),    QStringLiteral("DESC"),      QStringLiteral("USING"),   QStringLiteral("PRIOR"),
        QStringLiteral("WITH"),   QStringLiteral("UNIQUE"),    QStringLiteral("OVER"),    QStringLiteral("PARTITION"),
        QStringLiteral("NULLS"),  QStringLiteral("FIRST"),     QStringLiteral("LAST"),    QStringLiteral("SYSDATE"),
        QStringLiteral("USER"),   QStringLiteral("ROWNUM"),    QStringLiteral("LEVEL"),   QStringLiteral("FOR"),
        QStringLiteral("LEFT"),   QStringLiteral("RIGHT"),     QStringLiteral("INNER"),   QStringLiteral("OUTER"),
        QStringLiteral("FULL"),   QStringLiteral("CROSS"),     QStringLiteral("NATURAL"),
    };
    return k.contains(u);
}

// Words after which an alias cannot follow (the item is not complete yet).
bool isOperatorKeyword(const QString& u)
{
    // In an item that ends in `LIKE B`, the B is still an operand, so selectList() must not cut it
    // off as an alias. AS is in the set too, and selectList() exempts it, because an alias does
    // follow it.
    static const QSet<QString> k = {
        QStringLiteral("AND"),   QStringLiteral("OR"),     QStringLiteral("NOT"),     QStringLiteral("IS"),
        QStringLiteral("IN"),    QStringLiteral("LIKE"),   QStringLiteral("BETWEEN"), QStringLiteral("WHEN"),
        QStringLiteral("THEN"),  QStringLiteral("ELSE"),   QStringLiteral("CASE"),    QStringLiteral("DISTINCT"),
        QStringLiteral("PRIOR"), QStringLiteral("SELECT"), QStringLiteral("AS"),      QStringLiteral("ESCAPE"),
    };
    return k.contains(u);
}

// Runs on the source nodes, before exprNoConcat() rewrites the inequality spellings as <>, so each
// spelling has to be listed. LIKE, IN and BETWEEN are words, not operators, and are dealt with
// elsewhere.
bool isComparison(const Node& n)
{
    if (n.group || n.tok.kind != TokenKind::Op)
        return false;
    const QString& t = n.tok.text;
    return t == QLatin1String("=") || t == QLatin1String("<>") || t == QLatin1String("!=") || t == QLatin1String("^=")
        || t == QLatin1String("~=") || t == QLatin1String("<") || t == QLatin1String(">") || t == QLatin1String("<=")
        || t == QLatin1String(">=");
}

// Keywords are Word tokens as well and pass this test; a caller that needs a real name has to
// check isKeyword() on top.
bool isNameToken(const Node& n)
{
    return !n.group && (n.tok.kind == TokenKind::Word || n.tok.kind == TokenKind::Quoted);
}

// Looks through leading parentheses, so `((SELECT 1 FROM T))` counts as a query. An empty list
// does not, which keeps the `()` of a call without arguments an argument list.
bool startsQuery(const Nodes& v)
{
    if (v.empty())
        return false;
    if (v[0].isWord("SELECT") || v[0].isWord("WITH"))
        return true;
    return v[0].group && startsQuery(v[0].kids);
}

// Scans for ROWNUM, (+) marks and aliases stop at such a group, because what it holds belongs to a
// block of its own.
bool isSubquery(const Node& n)
{
    return n.group && startsQuery(n.kids);
}

// Doubles inner quotes, so a"b becomes "a""b" and cannot end the identifier early.
QString quoteIdent(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Doubles inner apostrophes, so it's becomes 'it''s'. Also used for names passed as arguments to
// the plantdb_ functions.
QString quoteString(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// Appends a piece of SQL with a blank where one is needed.
void app(QString& out, const QString& piece)
{
    if (piece.isEmpty())
        return;
    if (!out.isEmpty()) {
        const QChar last = out.back();
        const QChar first = piece.front();
        // No blank goes after an opening parenthesis, a dot or an existing blank, nor before a
        // closing parenthesis, comma or dot. Every other pair gets one: the two signs of `a - -1`
        // must stay apart, since `--` would start an SQL comment.
        const bool noSpace = last == QLatin1Char('(') || last == QLatin1Char('.') || first == QLatin1Char(')')
            || first == QLatin1Char(',') || first == QLatin1Char('.') || last == QLatin1Char(' ');
        if (!noSpace)
            out += QLatin1Char(' ');
    }
    out += piece;
}

// Ranges [b, e) of `v` split at top-level commas.
std::vector<std::pair<int, int>> splitCommas(const Nodes& v, int b, int e)
{
    std::vector<std::pair<int, int>> parts;
    int s = b;
    for (int i = b; i < e; ++i) {
        // Only commas of this node list are seen; those inside parentheses sit in the kids of a
        // group. `a, f(b, c)` therefore gives two parts, [0, 1) and [2, 4).
        if (v[i].is(TokenKind::Comma)) {
            parts.emplace_back(s, i);
            s = i + 1;
        }
    }
    // An empty range yields no parts, so `f()` has zero arguments, not one empty one. A trailing
    // comma does yield an empty last part, which callers test for with b >= e where it matters.
    if (e > b)
        parts.emplace_back(s, e);
    return parts;
}

// CASE ... END nesting over a flat run of nodes (a CASE is no group of its own).
class CaseNesting {
public:
    // Steps over one node: true when it stands outside every CASE (CASE and END excluded).
    bool outside(const Node& n)
    {
        // The object carries state, so feed it each node once and in order. Over `CASE WHEN a THEN
        // b END || c` it answers true for `||` and `c` only.
        if (n.isWord("CASE"))
            ++depth_;
        else if (n.isWord("END") && depth_ > 0)
            --depth_;
        else
            return depth_ == 0;
        return false;
    }

private:
    int depth_ = 0;
};

// Ranges split at top-level AND, keeping BETWEEN x AND y together.
std::vector<std::pair<int, int>> splitAnd(const Nodes& v, int b, int e)
{
    std::vector<std::pair<int, int>> parts;
    int s = b;
    // Each BETWEEN owes one AND. In `a BETWEEN 1 AND 5 AND b = 2` the first AND pays that debt and
    // the second splits, giving [0, 5) and [6, 9).
    int betweens = 0;
    CaseNesting nesting;
    for (int i = b; i < e; ++i) {
        const bool outside = nesting.outside(v[i]);
        if (v[i].isWord("BETWEEN"))
            ++betweens;
        else if (v[i].isWord("AND") && outside) {
            if (betweens > 0) {
                --betweens;
                continue;
            }
            parts.emplace_back(s, i);
            s = i + 1;
        }
    }
    // Unlike splitCommas(), a last range is added even when it is empty, so the result always has
    // at least one entry.
    parts.emplace_back(s, e);
    return parts;
}

// With `intoGroups` the search enters parentheses but not sub-queries: a ROWNUM inside a sub-query
// is numbered by that sub-query, not by the block being examined.
bool containsWord(const Nodes& v, int b, int e, const char* word, bool intoGroups)
{
    for (int i = b; i < e; ++i) {
        if (v[i].isWord(word))
            return true;
        if (intoGroups && v[i].group && !isSubquery(v[i])
            && containsWord(v[i].kids, 0, int(v[i].kids.size()), word, true))
            return true;
    }
    return false;
}

// Tells core() whether the FROM list has to be rebuilt by outerJoinFrom(). Marks inside plain
// parentheses count; those of a sub-query are left to its own block.
bool containsOuterMark(const Nodes& v, int b, int e)
{
    for (int i = b; i < e; ++i) {
        if (v[i].isOuterMark())
            return true;
        if (v[i].group && !isSubquery(v[i]) && containsOuterMark(v[i].kids, 0, int(v[i].kids.size())))
            return true;
    }
    return false;
}

// One entry of a FROM list. Columns are known in one of two ways: through the catalog by `table`
// when isTable is set, otherwise through `cols`, the shape of the sub-query or WITH query. Code
// that looks up columns has to handle both.
struct Source {
    QString alias;                // upper
    QString table;                // SQLite table when a table or view
    std::vector<ColumnInfo> cols; // subquery shape otherwise
    bool isTable = false;
    QString rowRef; // SQL naming one value of each of its rows, empty when none
};

// The names visible to one query block. `parent` is not owned: it points to a scope on the stack
// of the call that translates the enclosing block, so a Scope must not outlive that call. The
// order of `sources` is the FROM order, which expandStar() turns into column order.
struct Scope {
    Scope* parent = nullptr;
    std::vector<Source> sources;
};

// Tells exprNoConcat() where an expression stands. It matters for ROWNUM alone, which can be
// written as a row position in a select list and is refused elsewhere when no counter is active.
enum class Clause { Other, SelectList, Where };

// The state of one statement's translation. Bind numbers and WITH names accumulate over the whole
// statement, so one object must not be used for two. The catalog and the Translation are held by
// reference and have to outlive it.
class Translator {
public:
    Translator(Catalog& catalog, Translation& tr)
        : cat_(catalog)
        , tr_(tr)
    {
    }

    void run(const QString& sql);

private:
    // ---- expressions
    QString expr(const Nodes& v, int b, int e, Scope& sc, Clause cl);
    QString exprNoConcat(const Nodes& v, int b, int e, Scope& sc, Clause cl);
    QString caseExpr(const Nodes& v, int b, int e, Scope& sc, Clause cl);
    QString literal(const Nodes& v, int i, int b, int e, Scope& sc, int& betweenDate);
    QString groupText(const Node& g, Scope& sc, Clause cl);
    QString functionCall(const QStringList& parts, const Node& args, Scope& sc, Clause cl);
    QString bind(const Node& n);
    int primaryEnd(const Nodes& v, int p, int e) const;
    int primaryStart(const Nodes& v, int b, int last) const;
    int termEnd(const Nodes& v, int p, int e) const;
    int termStart(const Nodes& v, int b, int last) const;
    bool isDate(const Nodes& v, int b, int e, Scope& sc);
    bool primaryIsDate(const Nodes& v, int b, int e, Scope& sc);
    bool isNumber(const Nodes& v, int b, int e, Scope& sc);
    bool primaryIsNumber(const Nodes& v, int b, int e, Scope& sc);
    std::optional<ColumnInfo> column(Scope& sc, const QString& qual, const QString& col);
    std::optional<ColumnInfo> namedColumn(const QStringList& parts, Scope& sc);
    struct Primary;
    Primary primary(const Nodes& v, int b, int e) const;
    std::vector<ColumnInfo> subqueryShape(const Node& n, Scope& sc);
    QString asText(const Nodes& v, int b, int e, Scope& sc, const QString& translated);
    QString sequenceCall(const QStringList& parts);

    // ---- queries
    struct Clauses {
        int from = -1, where = -1, groupBy = -1, having = -1, order = -1, forUpdate = -1;
        int end = 0;                // where the block's clauses end (before FOR UPDATE)
        int endOf(int start) const; // where the clause starting at `start` ends
    };
    struct RownumPlan {
        QString limit;                              // LIMIT taken from the ROWNUM conditions
        bool counter = false;                       // ROWNUM counted by plantdb_rownum_accept
        int slot = 0;                               // the counter, 0 when none
        std::vector<std::pair<int, int>> conjuncts; // the WHERE's AND-ed conditions
        std::vector<bool> kept;                     // those that stay in the WHERE
    };
    struct FromPiece {
        QString text;
        int onBegin = -1, onEnd = -1; // an ON condition's nodes, translated once the sources are known
    };
    struct FromItem {
        std::vector<FromPiece> pieces;
        QString text;        // the item translated
        QString alias;       // upper: its first source's
        bool joined = false; // written with JOIN
    };
    struct SelectList {
        QStringList texts;
        std::vector<ColumnInfo> cols;
        bool shapeKnown = true;
    };
    QString query(const Nodes& v, int b, int e, Scope* parent, std::vector<ColumnInfo>* shape, bool* limited);
    QString core(const Nodes& v, int b, int e, Scope& sc, std::vector<ColumnInfo>* shape, bool compound, bool* limited);
    Clauses clauses(const Nodes& v, int b, int e) const;
    RownumPlan planRownum(const Nodes& v, const Clauses& c, int listStart, int listEnd, bool limitActsLate, Scope& sc);
    QString rownumLimit(const Nodes& v, int cb, int ce, Scope& sc);
    std::vector<FromItem> fromItems(const Nodes& v, const Clauses& c, Scope& sc, bool counted);
    Source fromSource(const Nodes& v, int& k, int ie, Scope& sc, bool counted, FromItem& item);
    QString unaliasedName(const Nodes& v, int ib, int ie) const;
    SelectList selectList(const Nodes& v, int listStart, int listEnd, Scope& sc);
    void outerJoinAliases(const Nodes& n, int s, int t, Scope& sc, QSet<QString>& found, bool marks);
    QString outerJoinFrom(const Nodes& v, const std::vector<FromItem>& items, RownumPlan& plan, Scope& sc);
    QString orderBy(const Nodes& v, int b, int e, Scope& sc);
    QString tableRef(const QStringList& parts, QString* bareName);
    void expandStar(Scope& sc, const QString& qual, std::vector<ColumnInfo>& out);

    // ---- statements
    void insert(const Nodes& v);
    void update(const Nodes& v);
    void remove(const Nodes& v);
    void create(const Nodes& v);
    void drop(const Nodes& v);
    void alter(const Nodes& v);
    QString columnValue(const QString& value, const QString& table, const TableColumns* tc, const QString& column,
                        bool dateValue);
    void noteTextBind(const Nodes& v, int b, int e, const TableColumns* tc, const QString& column);
    QString columnDefinitions(const Nodes& defs, bool sessionTable);
    QString columnDefinition(const Nodes& v, int b, int e, bool sessionTable);
    QStringList nameParts(const Nodes& v, int& i) const;
    QString objectName(const QStringList& parts);

    Catalog& cat_;
    Translation& tr_;
    // Maps a bind's upper-case name to its place in tr_.params, counted from 1 as SQLite numbers
    // parameters. A name used twice keeps one number.
    QHash<QString, int> paramIndex_;
    // WITH names in upper case with the shape of their queries. tableRef() looks here before it
    // asks the catalog, so a WITH name hides a table of the same name.
    QHash<QString, std::vector<ColumnInfo>> ctes_;
    int whereRownumSlot_ = 0; // ROWNUM counter of the WHERE being written, 0 when none
    int listRownumSlot_ = 0;  // the same counter, read by the select list being written
    int unnamedSources_ = 0;  // aliases given to unnamed sources that the counter must name
    // Depth of blocks that may run more than once in one execution (sub-queries inside
    // expressions, view bodies): a ROWNUM counter there would not start again, so they keep
    // a LIMIT wherever one serves.
    int rerunDepth_ = 0;
};

// ---------------------------------------------------------------- scanning

int Translator::primaryEnd(const Nodes& v, int p, int e) const
{
    // An empty range gives back its own start, which lets a caller notice that nothing was
    // consumed.
    if (p >= e)
        return p;
    // A sign belongs to the primary, so `-x` is one primary of two nodes. primary() reports such a
    // one as Signed.
    if (v[p].isOp("-") || v[p].isOp("+"))
        ++p;
    if (p >= e)
        return p;
    // Counts nested CASEs to find the matching END. Without one, the rest of the range is taken,
    // and caseExpr() then raises the syntax error.
    if (v[p].isWord("CASE")) {
        int depth = 0;
        for (int i = p; i < e; ++i) {
            if (v[i].isWord("CASE"))
                ++depth;
            else if (v[i].isWord("END") && --depth == 0)
                return i + 1;
        }
        return e;
    }
    if (isNameToken(v[p])) {
        // Takes a dotted chain, then an argument list, then a (+) mark, each if present. `T.C(+)`
        // is four nodes and ends after the mark; the mark is itself a group, so it has to be told
        // from an argument list first.
        int i = p + 1;
        while (i + 1 < e && v[i].is(TokenKind::Dot) && (isNameToken(v[i + 1]) || v[i + 1].isOp("*")))
            i += 2;
        if (i < e && v[i].group && !v[i].isOuterMark())
            ++i;
        if (i < e && v[i].isOuterMark())
            ++i;
        return i;
    }
    return p + 1;
}

int Translator::primaryStart(const Nodes& v, int b, int last) const
{
    // The counterpart of primaryEnd(): finds where the primary ending at node `last` begins. It
    // does not step back over a sign, since a minus found there may be a binary one. Callers check
    // the result by running primaryEnd() from it.
    int i = last;
    if (i < b)
        return b;
    if (v[i].isOuterMark() && i > b)
        --i;
    if (v[i].isWord("END")) {
        // Walks back from END to its own CASE, with nested pairs counted in reverse.
        int depth = 0;
        for (int k = i; k >= b; --k) {
            if (v[k].isWord("END"))
                ++depth;
            else if (v[k].isWord("CASE") && --depth == 0)
                return k;
        }
        return b;
    }
    if (v[i].group) {
        // A name before the group makes it a call, unless the name is a keyword: in `x IN (1, 2)`
        // the list stands alone and IN is no function.
        if (i - 1 >= b && isNameToken(v[i - 1]) && !(v[i - 1].isWord() && isKeyword(v[i - 1].tok.upper)))
            --i;
        else
            return i;
    }
    if (isNameToken(v[i])) {
        while (i - 2 >= b && v[i - 1].is(TokenKind::Dot) && isNameToken(v[i - 2]))
            i -= 2;
    }
    return i;
}

int Translator::termEnd(const Nodes& v, int p, int e) const
{
    // A term is a run of primaries joined by * and /. They bind tighter than ||, + and -, so in `a
    // || b * 2` the second operand is the whole `b * 2`.
    int i = primaryEnd(v, p, e);
    while (i < e && (v[i].isOp("*") || v[i].isOp("/")))
        i = primaryEnd(v, i + 1, e);
    return i;
}

int Translator::termStart(const Nodes& v, int b, int last) const
{
    // Mirrors termEnd() leftwards: after each primary it looks for a * or / with something before
    // it and goes on from there.
    int s = primaryStart(v, b, last);
    while (s - 2 >= b && (v[s - 1].isOp("*") || v[s - 1].isOp("/")))
        s = primaryStart(v, b, s - 2);
    return s;
}

// ---------------------------------------------------------------- typing

// A column as the sources in scope type it: a table's from its declared type, a sub-query's
// from its select list. None when no source has it.
std::optional<ColumnInfo> Translator::column(Scope& sc, const QString& qual, const QString& col)
{
    // Searches the innermost block first, then the enclosing ones, so a correlated sub-query can
    // type a column of an outer block. Unqualified names are tried in each source in turn.
    for (Scope* s = &sc; s; s = s->parent) {
        for (const Source& src : s->sources) {
            if (!qual.isEmpty() && src.alias != qual)
                continue;
            if (src.isTable) {
                // A table the catalog does not know gives no answer here, and the search goes on
                // as if it lacked the column.
                if (const TableColumns* tc = cat_.columns(src.table)) {
                    if (tc->names.contains(col))
                        return ColumnInfo{col, tc->dates.contains(col),
                                          tc->rules.value(col).kind == ColumnRule::Kind::Number};
                }
            } else {
                for (const ColumnInfo& c : src.cols) {
                    if (c.name.compare(col, Qt::CaseInsensitive) == 0)
                        return c;
                }
            }
            // A qualifier names one source. When that source lacks the column the search ends,
            // because an inner alias hides the same alias further out.
            if (!qual.isEmpty())
                return std::nullopt;
        }
    }
    return std::nullopt;
}

bool Translator::isDate(const Nodes& v, int b, int e, Scope& sc)
{
    if (b >= e)
        return false;
    // Terms joined by binary + and -: date + number and date - number are dates,
    // date - date is a number.
    bool result = false;
    bool first = true;
    QString pendingOp;
    int i = b;
    while (i < e) {
        const int te = termEnd(v, i, e);
        if (te <= i)
            return false;
        // A product or quotient is never typed as a date: the term has to be a single primary.
        // Traced: `SYSDATE + 1` stays a date, `1 + SYSDATE` becomes one at the second term, and
        // `SYSDATE - SYSDATE` turns false because the subtracted term is a date.
        const bool termDate = primaryEnd(v, i, e) == te && primaryIsDate(v, i, te, sc);
        if (first)
            result = termDate;
        else if (pendingOp == QLatin1String("+"))
            result = result || termDate;
        else
            result = result && !termDate;
        first = false;
        i = te;
        if (i < e) {
            // Any other operator, such as a comparison or ||, means the range as a whole is no
            // date.
            if (!(v[i].isOp("+") || v[i].isOp("-")))
                return false;
            pendingOp = v[i].tok.text;
            ++i;
        }
    }
    return result;
}

// What a primary is, for typing it: a CASE (its first THEN branch), a sub-query, a parenthesised
// expression, a call (its name and arguments) or a name (its parts).
struct Translator::Primary {
    enum class Kind { Other, Signed, Case, Subquery, Group, Call, Name } kind = Kind::Other;
    int branchBegin = 0, branchEnd = 0; // Case: the first THEN branch
    const Node* node = nullptr;         // Subquery, Group: the group; Call: its arguments
    QStringList parts;                  // Call, Name: upper case unless quoted
};

Translator::Primary Translator::primary(const Nodes& v, int b, int e) const
{
    // Reads only the primary that starts at `b` and ignores what follows it. Callers must first
    // make sure that the range is exactly one primary, usually by comparing primaryEnd() with the
    // range's end.
    Primary p;
    if (b >= e)
        return p;
    const Node& n = v[b];
    if (n.isOp("-") || n.isOp("+")) {
        p.kind = Primary::Kind::Signed;
    } else if (n.isWord("CASE")) {
        // A CASE is typed by its first branch alone. When no THEN is found the kind stays Other,
        // which counts as neither date nor number.
        for (int i = b + 1; i < e; ++i) {
            if (v[i].isWord("THEN")) {
                int k = i + 1;
                while (k < e && !v[k].isWord("WHEN") && !v[k].isWord("ELSE") && !v[k].isWord("END"))
                    ++k;
                p.kind = Primary::Kind::Case;
                p.branchBegin = i + 1;
                p.branchEnd = k;
                break;
            }
        }
    } else if (n.group) {
        p.kind = isSubquery(n) ? Primary::Kind::Subquery : Primary::Kind::Group;
        p.node = &n;
    } else if (isNameToken(n)) {
        int i = b;
        // Quoted names keep their case and the others go to upper case, the form in which catalog
        // columns and aliases are looked up.
        p.parts << (n.is(TokenKind::Word) ? n.tok.upper : n.tok.text);
        ++i;
        while (i + 1 < e && v[i].is(TokenKind::Dot) && isNameToken(v[i + 1])) {
            p.parts << (v[i + 1].is(TokenKind::Word) ? v[i + 1].tok.upper : v[i + 1].tok.text);
            i += 2;
        }
        p.kind = Primary::Kind::Name;
        if (i < e && v[i].group && !v[i].isOuterMark()) {
            p.kind = Primary::Kind::Call;
            p.node = &v[i];
        }
    }
    return p;
}

std::vector<ColumnInfo> Translator::subqueryShape(const Node& n, Scope& sc)
{
    std::vector<ColumnInfo> shape;
    // Translates the sub-query only to learn its columns. The text, binds and ROWNUM slots go into
    // a scratch Translation and are dropped, so that asking for a type does not number a bind or
    // register a counter in the real one. The WITH names are copied because the sub-query may
    // select from them.
    Translation scratch;
    Translator inner(cat_, scratch);
    inner.ctes_ = ctes_;
    inner.query(n.kids, 0, int(n.kids.size()), &sc, &shape, nullptr);
    return shape;
}

std::optional<ColumnInfo> Translator::namedColumn(const QStringList& parts, Scope& sc)
{
    if (parts.size() == 1)
        return column(sc, QString(), parts[0]);
    if (parts.size() == 2)
        return column(sc, parts[0], parts[1]);
    // For SCHEMA.TABLE.COLUMN the table name serves as the qualifier and the schema is not
    // compared, since an unaliased source is registered under its bare table name.
    if (parts.size() == 3)
        return column(sc, parts[1], parts[2]);
    return std::nullopt;
}

bool Translator::primaryIsDate(const Nodes& v, int b, int e, Scope& sc)
{
    const Primary p = primary(v, b, e);
    switch (p.kind) {
    case Primary::Kind::Other:
    case Primary::Kind::Signed: return false;
    case Primary::Kind::Case: return isDate(v, p.branchBegin, p.branchEnd, sc);
    case Primary::Kind::Subquery: {
        // As a value, a sub-query has one column, so its first column gives the type. An empty
        // shape means the columns are unknown and counts as no date.
        const std::vector<ColumnInfo> shape = subqueryShape(*p.node, sc);
        return !shape.empty() && shape[0].isDate;
    }
    case Primary::Kind::Group: return isDate(p.node->kids, 0, int(p.node->kids.size()), sc);
    case Primary::Kind::Call: {
        // A qualified call is stored code, whose result type is not known here.
        if (p.parts.size() != 1)
            return false;
        const QString& f = p.parts[0];
        const Nodes& a = p.node->kids;
        auto args = splitCommas(a, 0, int(a.size()));
        auto argDate = [&](size_t k) { return k < args.size() && isDate(a, args[k].first, args[k].second, sc); };
        if (f == QLatin1String("TO_DATE") || f == QLatin1String("ADD_MONTHS") || f == QLatin1String("LAST_DAY")
            || f == QLatin1String("NEXT_DAY") || f == QLatin1String("TO_TIMESTAMP"))
            return true;
        // TRUNC and ROUND serve both dates and numbers, so their first argument decides.
        if (f == QLatin1String("TRUNC") || f == QLatin1String("ROUND"))
            return argDate(0);
        // One date among the first two arguments is enough: in NVL(:p, D) the bind has no type,
        // but the column D has.
        if (f == QLatin1String("NVL") || f == QLatin1String("COALESCE") || f == QLatin1String("GREATEST")
            || f == QLatin1String("LEAST") || f == QLatin1String("MAX") || f == QLatin1String("MIN"))
            return argDate(0) || argDate(1);
        if (f == QLatin1String("NVL2"))
            return argDate(1) || argDate(2);
        if (f == QLatin1String("DECODE")) {
            // DECODE(x, s1, r1, s2, r2, d) has its results at 2 and 4. An even count of arguments
            // means that the last one is the default: six here, so argument 5 is tested too.
            for (size_t k = 2; k < args.size(); k += 2)
                if (argDate(k))
                    return true;
            return args.size() % 2 == 0 && argDate(args.size() - 1);
        }
        if (f == QLatin1String("CAST"))
            return !a.empty() && a.back().isWord("DATE");
        return false;
    }
    case Primary::Kind::Name: {
        const QString& w = p.parts[0];
        // Only the bare, unquoted words are the clock; quoted or qualified, the same spelling is
        // an ordinary column name.
        if (p.parts.size() == 1 && v[b].is(TokenKind::Word)
            && (w == QLatin1String("SYSDATE") || w == QLatin1String("CURRENT_DATE")
                || w == QLatin1String("SYSTIMESTAMP")))
            return true;
        const std::optional<ColumnInfo> c = namedColumn(p.parts, sc);
        return c && c->isDate;
    }
    }
    return false;
}

// A number, as Oracle types the expression: a sign or arithmetic that does not give a date, or
// a primary of a numeric type. Text compared with a number is read as a number (literal()).
bool Translator::isNumber(const Nodes& v, int b, int e, Scope& sc)
{
    if (b >= e)
        return false;
    CaseNesting nesting;
    for (int i = b; i < e; ++i) {
        // One arithmetic operator outside a CASE settles it: the result is a number unless
        // isDate() finds date arithmetic. `D + 1` is therefore no number, while `D - D` is one.
        if (nesting.outside(v[i]) && (v[i].isOp("+") || v[i].isOp("-") || v[i].isOp("*") || v[i].isOp("/")))
            return !isDate(v, b, e, sc);
    }
    return primaryEnd(v, b, e) == e && primaryIsNumber(v, b, e, sc);
}

bool Translator::primaryIsNumber(const Nodes& v, int b, int e, Scope& sc)
{
    // Number tokens are tested first because primary() has no kind for them and would report
    // Other.
    if (b < e && v[b].is(TokenKind::Number))
        return true;
    const Primary p = primary(v, b, e);
    switch (p.kind) {
    case Primary::Kind::Other: return false;
    case Primary::Kind::Signed: return true;
    case Primary::Kind::Case: return isNumber(v, p.branchBegin, p.branchEnd, sc);
    case Primary::Kind::Subquery: {
        const std::vector<ColumnInfo> shape = subqueryShape(*p.node, sc);
        return !shape.empty() && shape[0].isNumber;
    }
    case Primary::Kind::Group: return isNumber(p.node->kids, 0, int(p.node->kids.size()), sc);
    case Primary::Kind::Call: {
        if (p.parts.size() != 1)
            return false;
        // Functions whose result is a number whatever they are given. Those whose type follows an
        // argument are handled one by one below.
        static const QSet<QString> numeric = {
            QStringLiteral("COUNT"),   QStringLiteral("SUM"),
            QStringLiteral("AVG"),     QStringLiteral("TO_NUMBER"),
            QStringLiteral("LENGTH"),  QStringLiteral("INSTR"),
            QStringLiteral("MOD"),     QStringLiteral("ABS"),
            QStringLiteral("SIGN"),    QStringLiteral("FLOOR"),
            QStringLiteral("CEIL"),    QStringLiteral("SQRT"),
            QStringLiteral("POWER"),   QStringLiteral("ASCII"),
            QStringLiteral("EXTRACT"), QStringLiteral("MONTHS_BETWEEN"),
        };
        const QString& f = p.parts[0];
        if (numeric.contains(f))
            return true;
        const Nodes& a = p.node->kids;
        auto args = splitCommas(a, 0, int(a.size()));
        auto argNumber = [&](size_t k) { return k < args.size() && isNumber(a, args[k].first, args[k].second, sc); };
        auto argNull = [&](size_t k) {
            // Only a bare NULL passes the question on to the second argument. An untyped first
            // argument, such as a bind, leaves the call untyped.
            return k < args.size() && args[k].second - args[k].first == 1 && a[args[k].first].isWord("NULL");
        };
        if (f == QLatin1String("ROUND") || f == QLatin1String("TRUNC"))
            return !args.empty() && !isDate(a, args[0].first, args[0].second, sc);
        // NVL and its kind take the type of their first argument, as Oracle's do.
        if (f == QLatin1String("NVL") || f == QLatin1String("COALESCE"))
            return argNumber(0) || (argNull(0) && argNumber(1));
        if (f == QLatin1String("GREATEST") || f == QLatin1String("LEAST") || f == QLatin1String("MAX")
            || f == QLatin1String("MIN"))
            return argNumber(0);
        if (f == QLatin1String("NVL2"))
            return argNumber(1);
        // The type of DECODE is that of its first result, the third argument.
        if (f == QLatin1String("DECODE"))
            return argNumber(2);
        if (f == QLatin1String("CAST")) {
            const QString type = a.empty() ? QString() : a.back().tok.upper;
            return type == QLatin1String("NUMBER") || type == QLatin1String("INTEGER") || type == QLatin1String("INT");
        }
        return false;
    }
    case Primary::Kind::Name: {
        const QString& last = p.parts.last();
        // NEXTVAL and CURRVAL count after any qualifier, but ROWNUM only when it stands alone,
        // since T.ROWNUM would be a column. All of them have to be unquoted words.
        if (v[b].is(TokenKind::Word)
            && (last == QLatin1String("NEXTVAL") || last == QLatin1String("CURRVAL")
                || (p.parts.size() == 1 && last == QLatin1String("ROWNUM"))))
            return true;
        const std::optional<ColumnInfo> c = namedColumn(p.parts, sc);
        return c && c->isNumber;
    }
    }
    return false;
}

// A date where Oracle wants text (a character function's argument, ||, LIKE) is converted in the
// session's date format, as Oracle converts it; anything else is as translated.
QString Translator::asText(const Nodes& v, int b, int e, Scope& sc, const QString& translated)
{
    return isDate(v, b, e, sc) ? QStringLiteral("plantdb_to_char_date(") + translated + QLatin1Char(')') : translated;
}

// ---------------------------------------------------------------- expressions

QString Translator::bind(const Node& n)
{
    const QString name = n.tok.upper;
    auto it = paramIndex_.constFind(name);
    int idx;
    // Numbers go out in the order in which binds are translated: `:a + :b + :a` becomes `?1 + ?2 +
    // ?1`. That is not always text order, as a ROWNUM limit is translated before the select list
    // but written last; explicit numbers keep both in step.
    if (it == paramIndex_.constEnd()) {
        tr_.params << name;
        idx = int(tr_.params.size());
        paramIndex_.insert(name, idx);
    } else {
        idx = it.value();
    }
    return QLatin1Char('?') + QString::number(idx);
}

QString Translator::sequenceCall(const QStringList& parts)
{
    // ZEFRA.SEQ_A.NEXTVAL becomes plantdb_nextval('ZEFRA.SEQ_A'). The dotted name has the same
    // form that create() stores for a sequence.
    const bool next = parts.last() == QLatin1String("NEXTVAL");
    const QString name = QStringList(parts.mid(0, parts.size() - 1)).join(QLatin1Char('.'));
    return (next ? QStringLiteral("plantdb_nextval(") : QStringLiteral("plantdb_currval(")) + quoteString(name)
        + QLatin1Char(')');
}

QString Translator::groupText(const Node& g, Scope& sc, Clause cl)
{
    // The (+) mark leaves no text: app() skips the empty piece. The join it stands for has been
    // built by outerJoinFrom().
    if (g.isOuterMark())
        return QString();
    if (isSubquery(g)) {
        Scope* parent = &sc;
        // A sub-query inside an expression may run once per outer row, so the depth is raised
        // while it is translated. The guard lowers it again even when the translation throws.
        ++rerunDepth_;
        const auto done = qScopeGuard([this] { --rerunDepth_; });
        return QLatin1Char('(') + query(g.kids, 0, int(g.kids.size()), parent, nullptr, nullptr) + QLatin1Char(')');
    }
    return QLatin1Char('(') + expr(g.kids, 0, int(g.kids.size()), sc, cl) + QLatin1Char(')');
}

// A function call. SCHEMA.PACKAGE.FUNCTION(...) is stored code, run through plantdb_call. Oracle's
// own functions that SQLite lacks or treats otherwise are the engine's SQL functions of the same
// name (OracleFunctions.h); the forms whose syntax differs are rewritten here: NVL is COALESCE,
// TO_CHAR of a date takes the date form, CAST to DATE reads a date, EXTRACT(f FROM x) and
// TRIM([LEADING|TRAILING|BOTH] c FROM x) become calls with plain arguments.
QString Translator::functionCall(const QStringList& parts, const Node& args, Scope& sc, Clause cl)
{
    const Nodes& a = args.kids;
    const int n = int(a.size());
    // Any dotted name before an argument list is taken as stored code: ZEFRA.PKG_X.Y(1) becomes
    // plantdb_call('ZEFRA.PKG_X.Y', 1). The flag tells the caller of translate() that running this
    // text will enter such code.
    if (parts.size() >= 2) {
        tr_.storedCalls = true;
        QString out = QStringLiteral("plantdb_call(") + quoteString(parts.join(QLatin1Char('.')));
        for (auto [b, e] : splitCommas(a, 0, n)) {
            if (b >= e)
                continue;
            out += QStringLiteral(", ") + expr(a, b, e, sc, cl);
        }
        return out + QLatin1Char(')');
    }
    const QString f = parts[0];
    // `text`: the arguments are text, so a date among them is converted as Oracle converts it.
    auto argList = [&](const QString& name, bool text = false) {
        QString out = name + QLatin1Char('(');
        bool firstArg = true;
        for (auto [b, e] : splitCommas(a, 0, n)) {
            if (!firstArg)
                out += QStringLiteral(", ");
            firstArg = false;
            out += text ? asText(a, b, e, sc, expr(a, b, e, sc, cl)) : expr(a, b, e, sc, cl);
        }
        return out + QLatin1Char(')');
    };
    if (f == QLatin1String("NVL"))
        return argList(QStringLiteral("coalesce"));
    if (f == QLatin1String("TO_CHAR")) {
        auto parts2 = splitCommas(a, 0, n);
        // Picks the date form by the static type of the first argument. A bind has no type here,
        // so TO_CHAR(:p) goes to the general to_char.
        if (!parts2.empty() && isDate(a, parts2[0].first, parts2[0].second, sc))
            return argList(QStringLiteral("plantdb_to_char_date"));
        return argList(QStringLiteral("to_char"));
    }
    if (f == QLatin1String("CAST")) {
        // CAST(x AS type): dates are day numbers already; other types map to SQLite's.
        int as = -1;
        // The last AS at this level separates the value from the type; an AS inside parentheses is
        // in a group and is not seen.
        for (int i = 0; i < n; ++i)
            if (a[i].isWord("AS"))
                as = i;
        if (as < 0)
            syntax(QStringLiteral("CAST without AS"));
        // Only the part before AS is an expression. The type after it is read as a word and must
        // not be translated.
        const QString x = expr(a, 0, as, sc, cl);
        const QString type = as + 1 < n ? a[as + 1].tok.upper : QString();
        if (type == QLatin1String("DATE"))
            return QStringLiteral("plantdb_date_in(") + x + QLatin1Char(')');
        if (type.contains(QLatin1String("CHAR")))
            return QStringLiteral("CAST(") + x + QStringLiteral(" AS TEXT)");
        if (type == QLatin1String("INTEGER") || type == QLatin1String("INT"))
            return QStringLiteral("CAST(") + x + QStringLiteral(" AS INTEGER)");
        return QStringLiteral("CAST(") + x + QStringLiteral(" AS NUMERIC)");
    }
    if (f == QLatin1String("EXTRACT")) {
        // EXTRACT(YEAR FROM D) becomes plantdb_extract('YEAR', D): the field is a bare word in
        // Oracle and has to be passed as a string.
        if (n < 3 || !a[1].isWord("FROM"))
            syntax(QStringLiteral("EXTRACT"));
        return QStringLiteral("plantdb_extract(") + quoteString(a[0].tok.upper) + QStringLiteral(", ")
            + expr(a, 2, n, sc, cl) + QLatin1Char(')');
    }
    if (f == QLatin1String("TRIM")) {
        int from = -1;
        for (int i = 0; i < n; ++i)
            if (a[i].isWord("FROM"))
                from = i;
        // Only the form with FROM is rewritten; a plain TRIM(x) falls through to the character
        // functions. TRIM(LEADING '0' FROM x) has s = 1 and from = 2 and gives ltrim(x, '0').
        if (from >= 0) {
            int s = 0;
            QString fn = QStringLiteral("trim");
            if (a[0].isWord("LEADING")) {
                fn = QStringLiteral("ltrim");
                s = 1;
            } else if (a[0].isWord("TRAILING")) {
                fn = QStringLiteral("rtrim");
                s = 1;
            } else if (a[0].isWord("BOTH")) {
                s = 1;
            }
            const QString x = expr(a, from + 1, n, sc, cl);
            // TRIM(BOTH FROM x) names no character, so the second argument is left out and blanks
            // are trimmed.
            if (s == from)
                return fn + QLatin1Char('(') + x + QLatin1Char(')');
            return fn + QLatin1Char('(') + x + QStringLiteral(", ") + expr(a, s, from, sc, cl) + QLatin1Char(')');
        }
    }
    // Functions whose arguments are text: a date passed to one of them is first printed by
    // asText(), as the dates here are day numbers and UPPER or SUBSTR would otherwise work on the
    // digits.
    static const QSet<QString> character = {
        QStringLiteral("UPPER"),     QStringLiteral("LOWER"),  QStringLiteral("INITCAP"), QStringLiteral("LENGTH"),
        QStringLiteral("SUBSTR"),    QStringLiteral("INSTR"),  QStringLiteral("LPAD"),    QStringLiteral("RPAD"),
        QStringLiteral("TRIM"),      QStringLiteral("LTRIM"),  QStringLiteral("RTRIM"),   QStringLiteral("REPLACE"),
        QStringLiteral("TRANSLATE"), QStringLiteral("CONCAT"), QStringLiteral("ASCII"),
    };
    if (character.contains(f) && n > 0)
        return argList(f.toLower(), true);
    // All other functions keep their name in lower case, and the argument group is translated as
    // it stands, which also carries forms such as COUNT(*) and COUNT(DISTINCT x).
    return f.toLower() + groupText(args, sc, cl);
}

QString Translator::expr(const Nodes& v, int b, int e, Scope& sc, Clause cl)
{
    // Oracle's || skips NULLs and prints numbers its own way: every chain becomes one call.
    // A CASE is one operand: the || inside its branches belong to them.
    std::vector<int> bars;
    CaseNesting nesting;
    // Collects the || at this level only. Those inside parentheses are found when the group is
    // translated, through the nested call to expr().
    for (int i = b; i < e; ++i)
        if (nesting.outside(v[i]) && v[i].isOp("||"))
            bars.push_back(i);
    if (bars.empty())
        return exprNoConcat(v, b, e, sc, cl);
    struct Chain {
        int start, end;
        std::vector<std::pair<int, int>> operands;
    };
    std::vector<Chain> chains;
    for (int p : bars) {
        // The operands are whole terms on either side of the bar, so `a * 2 || b` concatenates the
        // product.
        const int ls = termStart(v, b, p - 1);
        const int re = termEnd(v, p + 1, e);
        // A bar that starts where the last chain ended extends it: `a || b || c` has bars at 1 and
        // 3, the first chain ends at 3, and one plantdb_concat(a, b, c) results. A bar elsewhere
        // opens a new chain.
        if (!chains.empty() && chains.back().end == p) {
            chains.back().operands.emplace_back(p + 1, re);
            chains.back().end = re;
        } else {
            chains.push_back(Chain{ls, re, {{ls, p}, {p + 1, re}}});
        }
    }
    QString out;
    int i = b;
    for (const Chain& c : chains) {
        // The text between chains, such as `x =` in `x = a || b`, is translated separately and
        // keeps its place.
        if (c.start > i)
            app(out, exprNoConcat(v, i, c.start, sc, cl));
        QString call = QStringLiteral("plantdb_concat(");
        for (size_t k = 0; k < c.operands.size(); ++k) {
            if (k)
                call += QStringLiteral(", ");
            const auto [ob, oe] = c.operands[k];
            // Catches `a ||` at the end of a range, where the right operand comes out empty.
            if (ob >= oe)
                syntax(QStringLiteral("missing operand of ||"));
            call += asText(v, ob, oe, sc, exprNoConcat(v, ob, oe, sc, cl));
        }
        app(out, call + QLatin1Char(')'));
        i = c.end;
    }
    if (i < e)
        app(out, exprNoConcat(v, i, e, sc, cl));
    return out;
}

// A string literal or a bind at node `i`. Oracle has no empty text: '' is NULL. Compared with a
// date (either side of a comparison, or the bounds of a BETWEEN whose left side is a date;
// `betweenDate` counts the bounds still to come), text is read as a date; compared with a
// number, as the number it reads as (a computed number has no column type that SQLite would
// convert by), so that it compares as with a NUMBER column.
QString Translator::literal(const Nodes& v, int i, int b, int e, Scope& sc, int& betweenDate)
{
    const Node& n = v[i];
    const bool empty = n.tok.kind == TokenKind::String && n.tok.text.isEmpty();
    // A bind is registered even where its text ends up inside a conversion, because the conversion
    // wraps the ?N and does not replace it.
    const QString text = n.tok.kind == TokenKind::Bind ? bind(n)
        : empty                                        ? QStringLiteral("NULL")
                                                       : quoteString(n.tok.text);
    bool date = false;
    bool number = false;
    int os = -1, oe = -1; // the other side of the comparison
    // The bounds of a date BETWEEN are not next to a comparison operator, so they are recognised
    // by the count the caller keeps, which each literal or bind lowers by one.
    if (betweenDate > 0) {
        date = true;
        --betweenDate;
    } else if (i - 2 >= b && isComparison(v[i - 1])) {
        const int s = primaryStart(v, b, i - 2);
        // Accepts the left side only if a primary starting at `s` really ends at the operator;
        // otherwise the literal keeps its plain form.
        if (primaryEnd(v, s, i - 1) == i - 1) {
            os = s;
            oe = i - 1;
        }
    } else if (i + 2 < e && isComparison(v[i + 1])) {
        // The mirrored form, as in `'5' < COUNT(*)`, takes the primary to the right of the
        // operator.
        os = i + 2;
        oe = primaryEnd(v, i + 2, e);
    }
    if (os >= 0) {
        date = primaryIsDate(v, os, oe, sc);
        // With a date column D, `D >= :p` gives plantdb_date_in(?1) for the bind. `COUNT(*) > '5'`
        // gives plantdb_compare_number('5').
        number = !date && primaryIsNumber(v, os, oe, sc);
    }
    // NULL is returned bare, before any conversion is put around it.
    if (empty)
        return text;
    if (date)
        return QStringLiteral("plantdb_date_in(") + text + QLatin1Char(')');
    return number ? QStringLiteral("plantdb_compare_number(") + text + QLatin1Char(')') : text;
}

// CASE [x] WHEN a THEN b ... [ELSE c] END: each part is an expression of its own.
QString Translator::caseExpr(const Nodes& v, int b, int e, Scope& sc, Clause cl)
{
    QString out = QStringLiteral("CASE");
    int depth = 0;
    int partStart = b + 1;
    // Translates what has gathered since the last keyword. Nothing is written for an empty part,
    // which is the usual case between CASE and the first WHEN; in `CASE x WHEN ...` that part is
    // x.
    auto flush = [&](int end) {
        if (end > partStart)
            app(out, expr(v, partStart, end, sc, cl));
    };
    for (int i = b + 1; i < e; ++i) {
        if (v[i].isWord("CASE")) {
            ++depth;
        } else if (v[i].isWord("END")) {
            // The END of a nested CASE only lowers the depth; the one met at depth 0 closes this
            // CASE. The nested text stays in the current part and is translated with it by expr().
            if (depth-- > 0)
                continue;
            flush(i);
            app(out, QStringLiteral("END"));
            return out;
        } else if (depth == 0 && (v[i].isWord("WHEN") || v[i].isWord("THEN") || v[i].isWord("ELSE"))) {
            flush(i);
            app(out, v[i].tok.upper);
            partStart = i + 1;
        }
    }
    syntax(QStringLiteral("CASE without END"));
}

// An expression without a top-level ||: tokens in order, with literals (literal()), CASE
// (caseExpr()), function calls (functionCall()), sequences (seq.NEXTVAL/CURRVAL), pseudo-columns
// (SYSDATE, USER, ROWNUM) and schema-qualified names translated, exact division and Oracle's
// inequality spellings.
QString Translator::exprNoConcat(const Nodes& v, int b, int e, Scope& sc, Clause cl)
{
    // LIKE compares text: a date or a number on its left is first written as Oracle writes it.
    CaseNesting nesting;
    for (int i = b; i < e; ++i) {
        if (!nesting.outside(v[i]) || !v[i].isWord("LIKE") || i == b)
            continue;
        const int last = v[i - 1].isWord("NOT") ? i - 2 : i - 1;
        // Finds the primary to the left of LIKE, or of NOT LIKE, and leaves the text alone unless
        // that primary reaches exactly up to the operator.
        const int s = primaryStart(v, b, last);
        // `last < b` also ends the recursion: once the left side has been split off, the rest
        // begins with LIKE or NOT LIKE and has nothing before it to convert.
        if (last < b || primaryEnd(v, s, last + 1) != last + 1)
            continue;
        const bool date = primaryIsDate(v, s, last + 1, sc);
        if (!date && !primaryIsNumber(v, s, last + 1, sc))
            continue;
        // The range is handled in three parts: what precedes the left side, the left side inside
        // its conversion, and the rest from NOT or LIKE on. For a date column D, `D LIKE '%1'`
        // becomes plantdb_to_char_date(D) LIKE '%1'.
        QString out = exprNoConcat(v, b, s, sc, cl);
        app(out,
            (date ? QStringLiteral("plantdb_to_char_date(") : QStringLiteral("to_char("))
                + exprNoConcat(v, s, last + 1, sc, cl) + QLatin1Char(')'));
        app(out, exprNoConcat(v, last + 1, e, sc, cl));
        return out;
    }
    QString out;
    int betweenDate = 0; // binds of a BETWEEN whose left side is a date
    for (int i = b; i < e;) {
        const Node& n = v[i];
        if (n.group) {
            app(out, groupText(n, sc, cl));
            ++i;
            continue;
        }
        switch (n.tok.kind) {
        case TokenKind::String:
        case TokenKind::Bind:
            app(out, literal(v, i, b, e, sc, betweenDate));
            ++i;
            continue;
        case TokenKind::Number:
            app(out, n.tok.text);
            ++i;
            continue;
        case TokenKind::Op: {
            // SQLite divides two integers as integers: 5 / 2 would be 2. Written as 5 * 1.0 / 2,
            // which is evaluated from the left, it gives 2.5.
            const QString& t = n.tok.text;
            if (t == QLatin1String("/"))
                app(out, QStringLiteral("* 1.0 /")); // Oracle divides exactly
            else if (t == QLatin1String("!=") || t == QLatin1String("^=") || t == QLatin1String("~="))
                app(out, QStringLiteral("<>"));
            else if (t == QLatin1String(":=") || t == QLatin1String("=>"))
                syntax(QStringLiteral("'%1' outside a PL/SQL block").arg(t));
            else
                app(out, t);
            ++i;
            continue;
        }
        case TokenKind::Comma:
            out += QLatin1Char(',');
            ++i;
            continue;
        case TokenKind::Dot:
            out += QLatin1Char('.');
            ++i;
            continue;
        case TokenKind::Semicolon: syntax(QStringLiteral("';' inside a statement"));
        case TokenKind::LParen:
        case TokenKind::RParen: ++i; continue;
        case TokenKind::Word:
        case TokenKind::Quoted: break;
        }
        if (n.isWord("CASE")) {
            // The CASE is handed over whole, END included, so that its keywords are not read here
            // as names.
            const int end = primaryEnd(v, i, e);
            app(out, caseExpr(v, i, end, sc, cl));
            i = end;
            continue;
        }
        // Names: dotted chains, function calls, pseudo-columns.
        QStringList parts;
        QList<bool> quoted;
        int j = i;
        // The parts are in upper case unless quoted, and `quoted` remembers which ones, since a
        // quoted word must not turn into a pseudo-column, a schema or a sequence.
        parts << (n.is(TokenKind::Word) ? n.tok.upper : n.tok.text);
        quoted << n.is(TokenKind::Quoted);
        ++j;
        bool star = false;
        while (j + 1 < e && v[j].is(TokenKind::Dot) && (isNameToken(v[j + 1]) || v[j + 1].isOp("*"))) {
            // `x.*` ends the chain. The star is noted in a flag, not as a part, so `parts` holds
            // the qualifier alone.
            if (v[j + 1].isOp("*")) {
                star = true;
                j += 2;
                break;
            }
            parts << (v[j + 1].is(TokenKind::Word) ? v[j + 1].tok.upper : v[j + 1].tok.text);
            quoted << v[j + 1].is(TokenKind::Quoted);
            j += 2;
        }
        // An argument list follows directly; a (+) mark is a group too but makes no call.
        const bool call = j < e && v[j].group && !v[j].isOuterMark();
        const QString& last = parts.last();
        // Single unquoted words without arguments: pseudo-columns, operators such as AND, and
        // plain column names all pass here, the last two as they were written.
        if (n.is(TokenKind::Word) && parts.size() == 1 && !call && !star) {
            const QString& w = parts[0];
            if (w == QLatin1String("SYSDATE") || w == QLatin1String("CURRENT_DATE")
                || w == QLatin1String("SYSTIMESTAMP")) {
                app(out, QStringLiteral("plantdb_sysdate()"));
            } else if (w == QLatin1String("USER")) {
                app(out, QStringLiteral("plantdb_user()"));
            } else if (w == QLatin1String("ROWNUM")) {
                // In a WHERE that counts, the number the row would take; in the select list, the
                // number it took (the counter's), or its position when nothing counts.
                if (whereRownumSlot_)
                    app(out, QStringLiteral("plantdb_rownum(%1)").arg(whereRownumSlot_));
                else if (cl == Clause::SelectList && listRownumSlot_)
                    app(out, QStringLiteral("plantdb_rownum_value(%1)").arg(listRownumSlot_));
                else if (cl == Clause::SelectList)
                    app(out, QStringLiteral("row_number() OVER ()"));
                else
                    unsupported(QStringLiteral("ROWNUM in this position"));
            } else if (w == QLatin1String("LEVEL") || w == QLatin1String("PRIOR")) {
                unsupported(QStringLiteral("hierarchical queries (%1)").arg(w));
            } else if (w == QLatin1String("BETWEEN")) {
                const int s = primaryStart(v, b, i - 1);
                if (i - 1 >= b && primaryIsDate(v, s, i, sc))
                    betweenDate = 2;
                app(out, w);
            } else {
                app(out, quoted[0] ? quoteIdent(n.tok.text) : n.tok.text);
            }
            i = j;
            continue;
        }
        // Tested before the schema names below: ZEFRA.SEQ_A.NEXTVAL starts with a schema and would
        // otherwise be taken for a packaged function.
        if (!star && parts.size() >= 2 && !quoted.last()
            && (last == QLatin1String("NEXTVAL") || last == QLatin1String("CURRVAL"))) {
            app(out, sequenceCall(parts));
            i = j;
            continue;
        }
        if (call && !star) {
            // Only the word is written and the index stays on the group, which the next turn of
            // the loop translates as a list or a sub-query.
            if (parts.size() == 1 && isKeyword(parts[0]) && n.is(TokenKind::Word)) {
                app(out, n.tok.text); // IN (...), EXISTS (...), OVER (...) and the like
                i = j;
                continue;
            }
            app(out, functionCall(parts, v[j], sc, cl));
            i = j + 1;
            continue;
        }
        // A name led by a schema is a table's column, a table, or stored code called without
        // parentheses. The catalog decides: whatever is not a known table is treated as stored
        // code.
        if (!star && parts.size() >= 2 && isSchemaName(parts[0]) && !quoted[0]) {
            const QString table = sqliteTableName(parts[0], parts[1]);
            const bool isTable = cat_.columns(table) != nullptr;
            // ZEFRA.T_A.C becomes t_a.C, because fromSource() gives an unaliased table its bare
            // name as alias, and SQLite would not know the schema.
            if (parts.size() == 3 && isTable) {
                app(out, parts[1].toLower() + QLatin1Char('.') + parts[2]);
            } else if (!isTable) {
                // A packaged function called without parentheses.
                tr_.storedCalls = true;
                app(out,
                    QStringLiteral("plantdb_call(") + quoteString(parts.join(QLatin1Char('.'))) + QLatin1Char(')'));
            } else {
                app(out, table);
            }
            i = j;
            continue;
        }
        QString name;
        // Whatever is left is written part by part, with quotes only where the source had them, so
        // SQLite matches the others without regard to case.
        for (int k = 0; k < parts.size(); ++k) {
            if (k)
                name += QLatin1Char('.');
            name += quoted[k] ? quoteIdent(parts[k]) : parts[k];
        }
        if (star)
            name += QStringLiteral(".*");
        app(out, name);
        i = j;
    }
    return out;
}

// ---------------------------------------------------------------- queries

QString Translator::tableRef(const QStringList& parts, QString* bareName)
{
    // `bareName` receives the unqualified name, under which columns may be qualified when the
    // source has no alias. A name with a schema skips the WITH names, as those have none.
    if (parts.size() == 2) {
        if (bareName)
            *bareName = parts[1];
        return cat_.resolveTable(parts[0], parts[1]);
    }
    if (parts.size() == 1) {
        if (bareName)
            *bareName = parts[0];
        if (ctes_.contains(parts[0]))
            return parts[0].toLower();
        return cat_.resolveTable(QString(), parts[0]);
    }
    unsupported(QStringLiteral("table name %1").arg(parts.join(QLatin1Char('.'))));
}

void Translator::expandStar(Scope& sc, const QString& qual, std::vector<ColumnInfo>& out)
{
    // Adds columns in source order and, within a table, in catalog order. insert() matches query
    // columns to targets by position, so this order has to agree with what `*` yields when the
    // statement runs.
    for (const Source& src : sc.sources) {
        if (!qual.isEmpty() && src.alias != qual)
            continue;
        if (src.isTable) {
            if (const TableColumns* tc = cat_.columns(src.table)) {
                for (const QString& c : tc->names)
                    out.push_back(
                        ColumnInfo{c, tc->dates.contains(c), tc->rules.value(c).kind == ColumnRule::Kind::Number});
            }
        } else {
            out.insert(out.end(), src.cols.begin(), src.cols.end());
        }
    }
}

// `limited` tells whether the query written ends with a LIMIT of its own.
QString Translator::query(const Nodes& v, int b, int e, Scope* parent, std::vector<ColumnInfo>* shape, bool* limited)
{
    QString out;
    int i = b;
    if (i < e && v[i].isWord("WITH")) {
        ++i;
        QStringList parts;
        while (i < e) {
            if (!isNameToken(v[i]))
                syntax(QStringLiteral("WITH"));
            const QString name = v[i].tok.upper;
            ++i;
            if (i < e && v[i].group && !isSubquery(v[i]))
                ++i; // column list
            if (i < e && v[i].isWord("AS"))
                ++i;
            if (i >= e || !isSubquery(v[i]))
                syntax(QStringLiteral("WITH"));
            std::vector<ColumnInfo> cteShape;
            // Each WITH query sees the enclosing block's scope but not its siblings' columns. Its
            // name is entered only after its text is translated, so later queries of the list can
            // select from it.
            Scope empty;
            empty.parent = parent;
            const QString q = query(v[i].kids, 0, int(v[i].kids.size()), &empty, &cteShape, nullptr);
            ctes_.insert(name, cteShape);
            parts << name.toLower() + QStringLiteral(" AS (") + q + QLatin1Char(')');
            ++i;
            if (i < e && v[i].is(TokenKind::Comma))
                ++i;
            else
                break;
        }
        out = QStringLiteral("WITH ") + parts.join(QStringLiteral(", ")) + QLatin1Char(' ');
    }
    // Split into the cores of a compound query.
    struct Part {
        int b, e;
        QString op;
    };
    // Splits at UNION, MINUS and INTERSECT of this level; `op` is the operator before a part and
    // is empty for the first. MINUS is written as EXCEPT, its name in SQLite.
    std::vector<Part> cores;
    int s = i;
    QString op;
    for (int k = i; k < e; ++k) {
        QString thisOp;
        int skip = 1;
        if (v[k].isWord("UNION")) {
            thisOp = QStringLiteral("UNION");
            if (k + 1 < e && v[k + 1].isWord("ALL")) {
                thisOp = QStringLiteral("UNION ALL");
                skip = 2;
            }
        } else if (v[k].isWord("MINUS") || v[k].isWord("EXCEPT")) {
            thisOp = QStringLiteral("EXCEPT");
        } else if (v[k].isWord("INTERSECT")) {
            thisOp = QStringLiteral("INTERSECT");
        }
        if (!thisOp.isEmpty()) {
            cores.push_back(Part{s, k, op});
            op = thisOp;
            s = k + skip;
            // Steps over the ALL of UNION ALL so that the next part starts at its SELECT.
            k += skip - 1;
        }
    }
    cores.push_back(Part{s, e, op});
    const bool compound = cores.size() > 1;
    // The ORDER BY of the last core orders the whole compound.
    int orderPos = -1;
    if (compound) {
        const Part& last = cores.back();
        // In OVER (ORDER BY ...) the words lie inside a group, so they cannot be mistaken for the
        // sort of the compound here.
        for (int k = last.b; k + 1 < last.e; ++k) {
            if (v[k].isWord("ORDER") && v[k + 1].isWord("BY"))
                orderPos = k;
        }
        if (orderPos >= 0)
            cores.back().e = orderPos;
    }
    for (size_t c = 0; c < cores.size(); ++c) {
        const Part& p = cores[c];
        if (c)
            out += QLatin1Char(' ') + p.op + QLatin1Char(' ');
        Scope sc;
        sc.parent = parent;
        // A compound takes its column names and types from its first member.
        std::vector<ColumnInfo>* coreShape = c == 0 ? shape : nullptr;
        // A member that is only a parenthesised query. SQLite accepts no parentheses around a
        // member of a compound, so there it becomes SELECT * FROM (...); alone, the parentheses
        // are dropped.
        if (p.e - p.b == 1 && isSubquery(v[p.b])) {
            const Node& g = v[p.b];
            const QString inner = query(g.kids, 0, int(g.kids.size()), parent, coreShape, compound ? nullptr : limited);
            out += compound ? QStringLiteral("SELECT * FROM (") + inner + QLatin1Char(')') : inner;
            continue;
        }
        if (p.b >= p.e || !v[p.b].isWord("SELECT"))
            syntax(QStringLiteral("a query must start with SELECT"));
        out += core(v, p.b, p.e, sc, coreShape, compound, compound ? nullptr : limited);
    }
    if (orderPos >= 0) {
        // The sort of a compound refers to its result columns, not to the sources of a member, so
        // its scope starts without sources.
        Scope sc;
        sc.parent = parent;
        out += QStringLiteral(" ORDER BY ") + orderBy(v, orderPos + 2, e, sc);
    }
    return out;
}

QString Translator::orderBy(const Nodes& v, int b, int e, Scope& sc)
{
    QStringList items;
    for (auto [ib, ie] : splitCommas(v, b, e)) {
        int x = ie;
        QString nulls;
        // Reads the item from its end: first NULLS FIRST or LAST, then ASC or DESC; what remains
        // is the expression. SQLite by default sorts NULLs first going up, so a NULLS clause is
        // always written.
        if (x - 2 >= ib && v[x - 2].isWord("NULLS")) {
            nulls = QStringLiteral(" NULLS ") + v[x - 1].tok.upper;
            x -= 2;
        }
        QString dir;
        if (x - 1 >= ib && (v[x - 1].isWord("ASC") || v[x - 1].isWord("DESC"))) {
            dir = v[x - 1].tok.upper;
            --x;
        }
        // Oracle puts NULLs last going up and first going down.
        if (nulls.isEmpty())
            nulls = dir == QLatin1String("DESC") ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST");
        items << expr(v, ib, x, sc, Clause::Other) + (dir.isEmpty() ? QString() : QLatin1Char(' ') + dir) + nulls;
    }
    return items.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------- query blocks

// Clause positions of one query block (SELECT ... [FROM] [WHERE] [GROUP BY] [HAVING] [ORDER BY]
// [FOR UPDATE]) by node index, -1 when absent. Oracle's hierarchical and pivoting clauses have
// no counterpart here and are refused by name.
Translator::Clauses Translator::clauses(const Nodes& v, int b, int e) const
{
    // Only this level is scanned: the FROM inside EXTRACT(... FROM ...) or a sub-query lies in a
    // group. For FROM and WHERE the first one found counts.
    Clauses c;
    for (int i = b + 1; i < e; ++i) {
        const Node& n = v[i];
        if (!n.isWord())
            continue;
        const QString& u = n.tok.upper;
        const bool by = i + 1 < e && v[i + 1].isWord("BY");
        if (u == QLatin1String("FROM") && c.from < 0)
            c.from = i;
        else if (u == QLatin1String("WHERE") && c.where < 0)
            c.where = i;
        else if (u == QLatin1String("GROUP") && by)
            c.groupBy = i;
        else if (u == QLatin1String("HAVING"))
            c.having = i;
        else if (u == QLatin1String("ORDER") && by)
            c.order = i;
        else if ((u == QLatin1String("CONNECT") && by)
                 || (u == QLatin1String("START") && i + 1 < e && v[i + 1].isWord("WITH")))
            unsupported(QStringLiteral("CONNECT BY"));
        else if (u == QLatin1String("FOR") && i + 1 < e && v[i + 1].isWord("UPDATE"))
            c.forUpdate = i;
        else if (u == QLatin1String("PIVOT") || u == QLatin1String("MODEL"))
            unsupported(u);
    }
    // FOR UPDATE is cut off and not translated, as SQLite has no row locks.
    c.end = c.forUpdate >= 0 ? c.forUpdate : e;
    return c;
}

int Translator::Clauses::endOf(int start) const
{
    // Takes the nearest clause that begins after `start`, or the end of the block, so no clause
    // needs to know which ones follow it. Called with the block's start it gives the end of the
    // select list.
    int best = end;
    for (int p : {from, where, groupBy, having, order})
        if (p > start && p < best)
            best = p;
    return best;
}

// ROWNUM in a WHERE. Oracle numbers the rows a WHERE accepts, in the order it accepts them, and
// only then groups, folds duplicates and sorts: `ROWNUM <= n`, `ROWNUM < n` and `ROWNUM = 1` on
// a plain block keep its first rows and become a LIMIT; any other use (ROWNUM = 2, ROWNUM beside
// an OR, a block whose LIMIT would act after its aggregates, DISTINCT or ORDER BY: `limitActsLate`)
// counts the accepted rows with a counter (plantdb_rownum_accept) that the conditions read, and
// then no condition turns into a LIMIT. A sorted block that may run more than once keeps its
// LIMIT (after the sort): its counter would not start again for each run.
Translator::RownumPlan Translator::planRownum(const Nodes& v, const Clauses& c, int listStart, int listEnd,
                                              bool limitActsLate, Scope& sc)
{
    RownumPlan plan;
    // Parentheses are searched as well, so `(ROWNUM <= 5)` is noticed. Without a ROWNUM the plan
    // stays empty and core() translates the WHERE in one piece.
    if (c.where < 0 || !containsWord(v, c.where + 1, c.endOf(c.where), "ROWNUM", true))
        return plan;
    plan.conjuncts = splitAnd(v, c.where + 1, c.endOf(c.where));
    plan.kept.assign(plan.conjuncts.size(), true);
    // An aggregate in the select list makes the LIMIT act too late, too: SELECT COUNT(*) ... WHERE
    // ROWNUM <= 5 must count at most five rows, while a LIMIT would only trim the single result
    // row.
    for (int k = listStart; k < listEnd && !limitActsLate; ++k) {
        if (v[k].isWord() && k + 1 < listEnd && v[k + 1].group
            && (v[k].isWord("COUNT") || v[k].isWord("SUM") || v[k].isWord("MAX") || v[k].isWord("MIN")
                || v[k].isWord("AVG")))
            limitActsLate = true;
    }
    for (size_t i = 0; i < plan.conjuncts.size(); ++i) {
        const auto [cb, ce] = plan.conjuncts[i];
        if (!containsWord(v, cb, ce, "ROWNUM", true))
            continue;
        const QString limit = limitActsLate ? QString() : rownumLimit(v, cb, ce, sc);
        // One condition that cannot be a LIMIT is enough to require the counter, and an empty
        // limit also stands for "would act too late".
        if (limit.isEmpty()) {
            plan.counter = true;
        } else {
            plan.limit = limit;
            plan.kept[i] = false;
        }
    }
    // With a counter, every condition goes back into the WHERE. In `ROWNUM <= 5 AND MOD(ROWNUM, 2)
    // = 1` the second condition needs the count, and a LIMIT 5 beside it would count the rows that
    // are left, not the rows as numbered.
    if (plan.counter) {
        plan.limit.clear();
        std::fill(plan.kept.begin(), plan.kept.end(), true);
        plan.slot = g_nextSlot++;
        tr_.rownumSlots.push_back(plan.slot);
    }
    return plan;
}

// The LIMIT that one condition on ROWNUM stands for (`ROWNUM <= x`, `x >= ROWNUM`, `ROWNUM < x`,
// `ROWNUM = 1`), empty when it is no such limit.
QString Translator::rownumLimit(const Nodes& v, int cb, int ce, Scope& sc)
{
    // The shortest form has three nodes: ROWNUM, the operator and a bound. A condition inside
    // parentheses is one node and so is left to the counter.
    if (ce - cb < 3)
        return QString();
    int opPos = -1;
    bool flipped = false;
    if (v[cb].isWord("ROWNUM") && isComparison(v[cb + 1])) {
        opPos = cb + 1;
    } else if (v[ce - 1].isWord("ROWNUM") && isComparison(v[ce - 2])) {
        opPos = ce - 2;
        flipped = true;
    } else {
        return QString();
    }
    QString op = v[opPos].tok.text;
    // Turns the operator round so that the rest reads `ROWNUM op x`: `5 >= ROWNUM` becomes <=, `5
    // > ROWNUM` becomes <. A lower bound on ROWNUM is no limit.
    if (flipped) {
        if (op == QLatin1String(">="))
            op = QStringLiteral("<=");
        else if (op == QLatin1String(">"))
            op = QStringLiteral("<");
        else if (op != QLatin1String("="))
            return QString();
    }
    const int xb = flipped ? cb : opPos + 1;
    const int xe = flipped ? opPos : ce;
    // A bound that itself depends on ROWNUM changes from row to row and cannot be a LIMIT.
    if (xb >= xe || containsWord(v, xb, xe, "ROWNUM", true))
        return QString();
    const bool literal = xe - xb == 1 && v[xb].is(TokenKind::Number);
    const double lit = literal ? v[xb].tok.text.toDouble() : 0;
    const QString x = expr(v, xb, xe, sc, Clause::Other);
    // A literal bound is rounded down: ROWNUM <= 2.5 accepts rows 1 and 2 and gives LIMIT 2.
    if (op == QLatin1String("<="))
        return literal ? QString::number(qint64(std::floor(lit)))
                       : QStringLiteral("CAST((") + x + QStringLiteral(") AS INTEGER)");
    // For a literal, ROWNUM < 2.5 gives ceil(2.5) - 1 = 2 and ROWNUM < 3 gives 2 as well. ROWNUM <
    // 0 would give -1, which SQLite reads as no limit at all, hence the floor of 0.
    if (op == QLatin1String("<"))
        return literal ? QString::number(qMax<qint64>(0, qint64(std::ceil(lit)) - 1))
                       : QStringLiteral("CAST((") + x + QStringLiteral(") AS INTEGER) - 1");
    // ROWNUM = 1 keeps one row. Any other literal gives LIMIT 0: the first candidate would be
    // number 1, is refused, and so no row ever reaches the number asked for.
    if (op == QLatin1String("=") && literal)
        return lit == 1 ? QStringLiteral("1") : QStringLiteral("0");
    return QString();
}

// The FROM list: comma-separated items, each a chain `ref [alias] { [INNER|LEFT|RIGHT|FULL|CROSS]
// [OUTER] JOIN ref [alias] [ON cond | USING (cols)] }`. A reference is a table (schema names and
// synonyms resolved), a WITH name or a sub-query. Every source is registered in the scope before
// any ON condition is translated, as Oracle lets a condition name any source of its item.
std::vector<Translator::FromItem> Translator::fromItems(const Nodes& v, const Clauses& c, Scope& sc, bool counted)
{
    std::vector<FromItem> items;
    auto isJoinWord = [](const Node& n) {
        return n.isWord("JOIN") || n.isWord("INNER") || n.isWord("LEFT") || n.isWord("RIGHT") || n.isWord("FULL")
            || n.isWord("CROSS") || n.isWord("NATURAL");
    };
    for (auto [ib, ie] : splitCommas(v, c.from + 1, c.endOf(c.from))) {
        FromItem item;
        int k = ib;
        while (k < ie) {
            const Node& n = v[k];
            // Join words are copied as pieces and mark the item as joined, which outerJoinFrom()
            // later refuses beside a (+) mark.
            if (isJoinWord(n) || n.isWord("OUTER")) {
                item.joined = true;
                item.pieces.push_back(FromPiece{n.tok.upper});
                ++k;
                continue;
            }
            // The condition runs to the next join word of the item. Only its node range is stored,
            // because it may name a source that has not been read yet.
            if (n.isWord("ON")) {
                int oe = k + 1;
                while (oe < ie && !isJoinWord(v[oe]))
                    ++oe;
                item.pieces.push_back(FromPiece{QString(), k + 1, oe});
                k = oe;
                continue;
            }
            if (n.isWord("USING")) {
                item.pieces.push_back(FromPiece{QStringLiteral("USING")});
                ++k;
                if (k < ie && v[k].group) {
                    item.pieces.push_back(FromPiece{groupText(v[k], sc, Clause::Other)});
                    ++k;
                }
                continue;
            }
            // Moves `k` past the reference and its alias and appends the text to the item. The
            // first source's alias names the whole item for the (+) joins.
            const Source src = fromSource(v, k, ie, sc, counted, item);
            if (item.alias.isEmpty())
                item.alias = src.alias;
            sc.sources.push_back(src);
        }
        items.push_back(std::move(item));
    }
    // Second pass: all sources of the block are now in the scope, so columns in the ON conditions
    // can be typed, which the date conversions of literals depend on.
    for (FromItem& item : items) {
        for (const FromPiece& p : item.pieces) {
            if (p.onBegin < 0)
                app(item.text, p.text);
            else
                item.text += QStringLiteral(" ON ") + expr(v, p.onBegin, p.onEnd, sc, Clause::Other);
        }
    }
    return items;
}

// One reference of a FROM chain with its alias, from node `k` on (moved past it). An unaliased
// table keeps its bare name as the name columns may be qualified with.
//
// In a block whose WHERE counts rows (`counted`), SQLite must not flatten a subquery, a view or
// a WITH name into the block nor push the counting condition down into it: the counter would
// then count rows that the source's own conditions or joins refuse afterwards. A LIMIT keeps
// such a source whole (and in the order it was sorted in), and `rowRef` lets the counter name
// every source, so that SQLite counts only complete rows of the block.
Source Translator::fromSource(const Nodes& v, int& k, int ie, Scope& sc, bool counted, FromItem& item)
{
    const Node& n = v[k];
    Source src;
    QString refText;
    QString bare;
    bool derived = false; // a source of rows with no rowid of its own
    QString firstColumn;
    if (n.group) {
        if (!isSubquery(n))
            syntax(QStringLiteral("FROM item"));
        bool limited = false;
        // The sub-query gets the parent scope, not this block's: its siblings in the FROM list are
        // not visible to it. `limited` tells whether it already ends with a LIMIT, as a second one
        // would be a syntax error.
        refText = QLatin1Char('(') + query(n.kids, 0, int(n.kids.size()), sc.parent, &src.cols, &limited);
        // LIMIT -1 restricts nothing in SQLite and only serves to keep the sub-query whole.
        if (counted && !limited)
            refText += QStringLiteral(" LIMIT -1");
        refText += QLatin1Char(')');
        derived = true;
        ++k;
    } else {
        const QStringList parts = nameParts(v, k);
        src.table = tableRef(parts, &bare);
        // A name written with a schema is a table even when a WITH query has the same bare name.
        src.isTable = !ctes_.contains(bare) || parts.size() > 1;
        if (!src.isTable)
            src.cols = ctes_.value(bare);
        refText = src.table;
        // Views count as derived: they have no rowid to name, so their first column has to serve
        // for rowRef.
        const TableColumns* tc = src.isTable ? cat_.columns(src.table) : nullptr;
        if (tc && tc->view && !tc->names.isEmpty())
            firstColumn = tc->names.front();
        derived = !src.isTable || (tc && tc->view);
        if (counted && derived)
            refText = QStringLiteral("(SELECT * FROM ") + src.table + QStringLiteral(" LIMIT -1)");
    }
    if (!src.cols.empty())
        firstColumn = src.cols.front().name;
    QString alias;
    // An alias is a quoted name, a word that is no keyword, or anything after AS. The keyword test
    // stops at LEFT, JOIN, ON and the like, which belong to the chain.
    if (k < ie && v[k].is(TokenKind::Quoted)) {
        alias = v[k].tok.text;
        ++k;
    } else if (k < ie && v[k].isWord() && !isKeyword(v[k].tok.upper)) {
        alias = v[k].tok.upper;
        ++k;
    } else if (k < ie && v[k].isWord("AS") && k + 1 < ie) {
        alias = v[k + 1].tok.upper;
        k += 2;
    }
    // The SQLite name zefra__t_a differs from the bare T_A, so the bare name is written as alias
    // and T_A.C still resolves. A WITH name is already its own bare name and needs none.
    if (alias.isEmpty() && !bare.isEmpty() && bare.toLower() != src.table)
        alias = bare; // columns may still be qualified by the bare table name
    src.alias = alias.isEmpty() ? bare : alias;
    QString written = alias.toLower();
    // The wrapped or unnamed source needs a name so that the counter can refer to it. Numbers keep
    // several unnamed sub-queries of a statement apart.
    if (written.isEmpty() && counted && derived)
        written = n.group ? QStringLiteral("plantdb_from%1").arg(++unnamedSources_) : src.table;
    if (!written.isEmpty())
        refText += QStringLiteral(" AS ") + written;
    if (counted) {
        // A real table is named by its rowid, which it has without a look at its columns.
        const QString qualifier = written.isEmpty() ? src.table : written;
        if (!derived)
            src.rowRef = qualifier + QStringLiteral(".rowid");
        else if (!firstColumn.isEmpty())
            src.rowRef = qualifier + QLatin1Char('.') + quoteIdent(firstColumn);
    }
    item.pieces.push_back(FromPiece{refText});
    return src;
}

// The name Oracle gives a select item without an alias: a plain column keeps its own name;
// any other expression is named by its text, upper case and without blanks, string literals
// upper-cased inside their quotes.
QString Translator::unaliasedName(const Nodes& v, int ib, int ie) const
{
    const int pe = primaryEnd(v, ib, ie);
    // A call, a CASE or a marked column is no plain column. For T.C the last node, C, gives the
    // name.
    const bool plainColumn = pe == ie && isNameToken(v[ib]) && !v[ib].isWord("CASE") && !(pe > ib && v[pe - 1].group);
    if (plainColumn) {
        const Node& col = v[ie - 1];
        return col.is(TokenKind::Quoted) ? col.tok.text : col.tok.upper;
    }
    QString name;
    // Rebuilds the text without blanks: `count( * )` is named COUNT(*) and `a + 1` is named A+1.
    // Tokens without an upper-case form, such as operators, are taken as they are.
    std::function<void(const Nodes&, int, int)> text = [&](const Nodes& n, int s, int t) {
        for (int m = s; m < t; ++m) {
            if (n[m].group) {
                name += QLatin1Char('(');
                text(n[m].kids, 0, int(n[m].kids.size()));
                name += QLatin1Char(')');
            } else if (n[m].tok.kind == TokenKind::String) {
                name += QLatin1Char('\'') + n[m].tok.text.toUpper() + QLatin1Char('\'');
            } else if (n[m].tok.kind == TokenKind::Bind) {
                name += QLatin1Char(':') + n[m].tok.upper;
            } else {
                name += n[m].tok.upper.isEmpty() ? n[m].tok.text : n[m].tok.upper;
            }
        }
    };
    text(v, ib, ie);
    return name;
}

// The select list with the names Oracle's clients see: `AS alias`, a trailing alias word, a
// quoted alias kept as written, else the unaliased name; `*` and `x.*` expand to the sources'
// columns, which tells the block's shape (names and which columns hold dates).
Translator::SelectList Translator::selectList(const Nodes& v, int listStart, int listEnd, Scope& sc)
{
    SelectList out;
    for (auto [ib, ie] : splitCommas(v, listStart, listEnd)) {
        if (ib >= ie)
            syntax(QStringLiteral("empty select item"));
        if (ie - ib == 1 && v[ib].isOp("*")) {
            out.texts << QStringLiteral("*");
            expandStar(sc, QString(), out.cols);
            continue;
        }
        if (ie - ib >= 3 && v[ie - 1].isOp("*") && v[ie - 2].is(TokenKind::Dot)) {
            const QString qual = v[ie - 3].tok.upper;
            out.texts << expr(v, ib, ie, sc, Clause::SelectList);
            bool found = false;
            // When no source of the block has that alias, its columns cannot be listed and every
            // later position would be off, so the whole shape is reported as unknown.
            for (const Source& s : sc.sources)
                found = found || s.alias == qual;
            if (!found)
                out.shapeKnown = false;
            expandStar(sc, qual, out.cols);
            continue;
        }
        int xe = ie;
        QString alias;
        const Node& last = v[ie - 1];
        // In `T.C` the last word is the column and not an alias, hence the test for a dot before
        // it. `A B` is column A with alias B; in `A + B` the operator before B rules the alias
        // out.
        if (ie - ib >= 2 && !v[ie - 2].is(TokenKind::Dot)) {
            const Node& prev = v[ie - 2];
            if (last.is(TokenKind::Quoted)) {
                alias = last.tok.text;
                xe = prev.isWord("AS") ? ie - 2 : ie - 1;
            } else if (last.isWord() && !isKeyword(last.tok.upper)
                       && !(prev.isWord() && isOperatorKeyword(prev.tok.upper) && !prev.isWord("AS"))
                       && !prev.is(TokenKind::Op) && !prev.is(TokenKind::Comma)) {
                alias = last.tok.upper;
                xe = prev.isWord("AS") ? ie - 2 : ie - 1;
            }
        }
        if (alias.isEmpty())
            alias = unaliasedName(v, ib, ie);
        // Typed and translated without the alias. The alias is always written, and quoted, so
        // SQLite reports the name an Oracle client expects and not its own wording of the
        // expression.
        out.cols.push_back(ColumnInfo{alias, isDate(v, ib, xe, sc), isNumber(v, ib, xe, sc)});
        out.texts << expr(v, ib, xe, sc, Clause::SelectList) + QStringLiteral(" AS ") + quoteIdent(alias);
    }
    return out;
}

// The sources of the (+) conditions of a WHERE: the aliases whose columns carry the mark
// (`marks`), or the other aliases a condition names; unqualified columns are found in the
// sources that have them.
void Translator::outerJoinAliases(const Nodes& n, int s, int t, Scope& sc, QSet<QString>& found, bool marks)
{
    for (int m = s; m < t; ++m) {
        // Parentheses are searched in the same way, but not sub-queries, whose marks belong to
        // them.
        if (n[m].group && !isSubquery(n[m])) {
            outerJoinAliases(n[m].kids, 0, int(n[m].kids.size()), sc, found, marks);
            continue;
        }
        if (!isNameToken(n[m]))
            continue;
        // A column reference: [qual .] col, perhaps followed by (+).
        int k = m;
        QString qual;
        QString col = n[m].tok.upper;
        if (k + 2 < t && n[k + 1].is(TokenKind::Dot) && isNameToken(n[k + 2])) {
            qual = n[k].tok.upper;
            col = n[k + 2].tok.upper;
            k += 2;
        }
        const bool marked = k + 1 < t && n[k + 1].isOuterMark();
        // One walk serves both questions: with `marks` it keeps the marked columns, without it the
        // unmarked ones.
        if (marks == marked) {
            // A marked column without a qualifier is looked up by name in the sources, and the
            // first source that has it is taken.
            if (qual.isEmpty() && marks) {
                for (const Source& src : sc.sources) {
                    const TableColumns* tc = src.isTable ? cat_.columns(src.table) : nullptr;
                    bool has = tc && tc->names.contains(col);
                    for (const ColumnInfo& ci : src.cols)
                        has = has || ci.name.compare(col, Qt::CaseInsensitive) == 0;
                    if (has) {
                        qual = src.alias;
                        break;
                    }
                }
            }
            if (!qual.isEmpty())
                found.insert(qual);
        }
        // Skips the qualifier, dot and column just read, so that the C of T.C is not examined
        // again as a column of its own.
        m = k;
    }
}

// Oracle's (+) outer joins as LEFT JOINs. Each WHERE condition with a marked column becomes an
// ON condition of the marked (optional) source, which joins LEFT after the sources its
// conditions name; those conditions leave the WHERE (`kept` cleared). Marks and JOIN syntax in
// one block are refused, as Oracle refuses them.
QString Translator::outerJoinFrom(const Nodes& v, const std::vector<FromItem>& items, RownumPlan& plan, Scope& sc)
{
    for (const FromItem& it : items)
        if (it.joined)
            unsupported(QStringLiteral("(+) together with JOIN"));
    // Several conditions may mark the same source; all of them belong to its one ON clause.
    QHash<QString, QList<int>> onConds; // outer alias -> conjunct indexes
    for (size_t c = 0; c < plan.conjuncts.size(); ++c) {
        QSet<QString> marked;
        outerJoinAliases(v, plan.conjuncts[c].first, plan.conjuncts[c].second, sc, marked, true);
        if (marked.isEmpty())
            continue;
        onConds[*marked.begin()].append(int(c));
        plan.kept[c] = false;
    }
    QSet<QString> placed;
    QStringList inner;
    std::vector<const FromItem*> pending;
    // Sources without a mark are inner ones and keep their comma list; the marked ones wait to be
    // joined after them.
    for (const FromItem& it : items) {
        if (onConds.contains(it.alias)) {
            pending.push_back(&it);
        } else {
            inner << it.text;
            placed.insert(it.alias);
        }
    }
    if (inner.isEmpty() && !pending.empty()) {
        inner << pending.front()->text;
        placed.insert(pending.front()->alias);
        pending.erase(pending.begin());
    }
    QString from = inner.join(QStringLiteral(", "));
    // Example: with A.ID = B.ID(+) and B.K = C.K(+), only A is placed at first. B names A and is
    // ready, C has to wait for B, and the result is A LEFT JOIN B LEFT JOIN C.
    while (!pending.empty()) {
        size_t pick = 0;
        for (size_t p = 0; p < pending.size(); ++p) {
            QSet<QString> refs;
            for (int c : onConds.value(pending[p]->alias))
                outerJoinAliases(v, plan.conjuncts[c].first, plan.conjuncts[c].second, sc, refs, false);
            refs.remove(pending[p]->alias);
            bool ready = true;
            for (const QString& r : refs) {
                bool known = false;
                // Only names that are in this FROM list can hold a source back; an alias of an
                // enclosing block is already available.
                for (const FromItem& it : items)
                    known = known || it.alias == r;
                if (known && !placed.contains(r))
                    ready = false;
            }
            // When none is ready, because the sources wait for each other, `pick` stays 0 and the
            // first is taken, so each turn places one and the loop ends.
            if (ready) {
                pick = p;
                break;
            }
        }
        const FromItem* it = pending[pick];
        QStringList conds;
        // The (+) marks vanish here, as groupText() gives no text for them.
        for (int c : onConds.value(it->alias))
            conds << QLatin1Char('(') + expr(v, plan.conjuncts[c].first, plan.conjuncts[c].second, sc, Clause::Other)
                    + QLatin1Char(')');
        from += QStringLiteral(" LEFT JOIN ") + it->text + QStringLiteral(" ON ") + conds.join(QStringLiteral(" AND "));
        placed.insert(it->alias);
        pending.erase(pending.begin() + long(pick));
    }
    return from;
}

// One SELECT block, its passes in the order their translations depend on one another: clause
// positions, the ROWNUM plan, the FROM sources (registered before any expression refers to
// them), the select list, (+) joins, then WHERE, GROUP BY, HAVING, ORDER BY and the LIMIT.
QString Translator::core(const Nodes& v, int b, int e, Scope& sc, std::vector<ColumnInfo>* shape, bool compound,
                         bool* limited)
{
    // ROWNUM inside this block refers to this block's counter only.
    const int outerWhereSlot = whereRownumSlot_, outerListSlot = listRownumSlot_;
    // Cleared so that a ROWNUM in a nested block does not read the enclosing block's counter, and
    // restored on every way out, a thrown error included.
    whereRownumSlot_ = listRownumSlot_ = 0;
    const auto restore = qScopeGuard([&] {
        whereRownumSlot_ = outerWhereSlot;
        listRownumSlot_ = outerListSlot;
    });

    const Clauses c = clauses(v, b, e);
    int listStart = b + 1;
    QString head = QStringLiteral("SELECT");
    if (listStart < e && (v[listStart].isWord("DISTINCT") || v[listStart].isWord("UNIQUE"))) {
        head += QStringLiteral(" DISTINCT");
        ++listStart;
    } else if (listStart < e && v[listStart].isWord("ALL")) {
        ++listStart;
    }
    // The list ends at the first clause after SELECT, or at the end of the block when it has no
    // FROM.
    const int listEnd = c.endOf(b);
    const bool distinct = head.contains(QLatin1String("DISTINCT"));
    // Oracle numbers rows before it sorts them, so a sorted block that runs once uses the counter.
    // One that may run again keeps its LIMIT, as its counter would not restart.
    const bool sortedOnce = c.order >= 0 && rerunDepth_ == 0;
    // Has to come before the FROM list, because whether the block counts decides how its sources
    // are written.
    RownumPlan plan = planRownum(v, c, listStart, listEnd, c.groupBy >= 0 || distinct || sortedOnce, sc);
    std::vector<FromItem> items;
    if (c.from >= 0)
        items = fromItems(v, c, sc, plan.counter);

    // The slot is set only while the list is translated: ROWNUM there reads the number a row was
    // given, while in the WHERE it reads the number the row would take.
    listRownumSlot_ = plan.slot;
    const SelectList list = selectList(v, listStart, listEnd, sc);
    listRownumSlot_ = 0;
    // An empty shape means "columns unknown" to the callers, which then type nothing from it.
    if (shape)
        *shape = list.shapeKnown ? list.cols : std::vector<ColumnInfo>();

    QString out = head + QLatin1Char(' ') + list.texts.join(QStringLiteral(", "));
    if (c.from >= 0) {
        QString from;
        if (c.where >= 0 && containsOuterMark(v, c.where + 1, c.endOf(c.where))) {
            // The plan is empty when the WHERE has no ROWNUM, so the split into conditions is made
            // here for the joins. An existing plan is used as it is, since its `kept` flags
            // already record what became a LIMIT.
            if (plan.conjuncts.empty()) {
                plan.conjuncts = splitAnd(v, c.where + 1, c.endOf(c.where));
                plan.kept.assign(plan.conjuncts.size(), true);
            }
            from = outerJoinFrom(v, items, plan, sc);
        } else {
            QStringList texts;
            for (const FromItem& it : items)
                texts << it.text;
            from = texts.join(QStringLiteral(", "));
        }
        out += QStringLiteral(" FROM ") + from;
    }
    if (c.where >= 0) {
        QStringList conditions;
        whereRownumSlot_ = plan.slot;
        // Either the WHERE goes out in one piece, or each condition still kept goes out in
        // parentheses, which protect an OR inside it from the joining ANDs.
        if (plan.conjuncts.empty()) {
            conditions << expr(v, c.where + 1, c.endOf(c.where), sc, Clause::Where);
        } else {
            for (size_t k = 0; k < plan.conjuncts.size(); ++k)
                if (plan.kept[k])
                    conditions << QLatin1Char('(')
                            + expr(v, plan.conjuncts[k].first, plan.conjuncts[k].second, sc, Clause::Where)
                            + QLatin1Char(')');
        }
        whereRownumSlot_ = 0;
        // The conditions become an argument of the counting function: plantdb_rownum_accept(7, (a)
        // AND (b), t.rowid) for slot 7. They read the next number through plantdb_rownum(7).
        if (plan.counter) {
            // Naming every source makes SQLite count a row only once all of them have joined.
            QStringList sources;
            for (const Source& src : sc.sources)
                if (!src.rowRef.isEmpty())
                    sources << src.rowRef;
            out += QStringLiteral(" WHERE plantdb_rownum_accept(") + QString::number(plan.slot) + QStringLiteral(", ")
                + conditions.join(QStringLiteral(" AND "));
            if (!sources.isEmpty())
                out += QStringLiteral(", ") + sources.join(QStringLiteral(", "));
            out += QLatin1Char(')');
        } else if (!conditions.isEmpty())
            out += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
    // The clauses skip their two keywords with + 2. None of them has a ROWNUM slot set, so a
    // ROWNUM here is refused.
    if (c.groupBy >= 0)
        out += QStringLiteral(" GROUP BY ") + expr(v, c.groupBy + 2, c.endOf(c.groupBy + 1), sc, Clause::Other);
    if (c.having >= 0)
        out += QStringLiteral(" HAVING ") + expr(v, c.having + 1, c.endOf(c.having), sc, Clause::Other);
    if (c.order >= 0) {
        out += QStringLiteral(" ORDER BY ") + orderBy(v, c.order + 2, c.endOf(c.order + 1), sc);
    }
    // Reached only when the plan has no counter, since planRownum() clears the limit otherwise.
    if (!plan.limit.isEmpty()) {
        out += QStringLiteral(" LIMIT ") + plan.limit;
        // SQLite takes a LIMIT only at the end of a compound query: a member keeps its own inside.
        if (compound)
            out = QStringLiteral("SELECT * FROM (") + out + QLatin1Char(')');
        else if (limited)
            *limited = true;
    }
    return out;
}

// ---------------------------------------------------------------- statements

QStringList Translator::nameParts(const Nodes& v, int& i) const
{
    // Moves `i` past the name. Parts are upper case unless quoted, and the chain stops at the
    // first node that is no dot followed by a name.
    QStringList parts;
    if (i >= int(v.size()) || !isNameToken(v[i]))
        syntax(QStringLiteral("a name was expected"));
    parts << (v[i].is(TokenKind::Word) ? v[i].tok.upper : v[i].tok.text);
    ++i;
    while (i + 1 < int(v.size()) && v[i].is(TokenKind::Dot) && isNameToken(v[i + 1])) {
        parts << (v[i + 1].is(TokenKind::Word) ? v[i + 1].tok.upper : v[i + 1].tok.text);
        i += 2;
    }
    return parts;
}

QString Translator::objectName(const QStringList& parts)
{
    // Names an object being created, dropped or altered, directly and without asking the catalog,
    // unlike tableRef(), which resolves a name to an existing table.
    if (parts.size() == 2)
        return sqliteTableName(parts[0], parts[1]);
    if (parts.size() == 1)
        return parts[0].toLower();
    unsupported(QStringLiteral("object name %1").arg(parts.join(QLatin1Char('.'))));
}

void Translator::insert(const Nodes& v)
{
    const int n = int(v.size());
    int i = 1;
    if (i < n && v[i].isWord("ALL"))
        unsupported(QStringLiteral("INSERT ALL"));
    if (i >= n || !v[i].isWord("INTO"))
        syntax(QStringLiteral("INSERT without INTO"));
    ++i;
    QString bare;
    const QStringList parts = nameParts(v, i);
    const QString table = tableRef(parts, &bare);
    Scope sc;
    sc.sources.push_back(Source{bare, table, {}, true, {}});
    // An alias may follow the table. VALUES, SELECT and WITH are excluded because they begin the
    // rows.
    if (i < n && v[i].isWord() && !v[i].isWord("VALUES") && !v[i].isWord("SELECT") && !v[i].isWord("WITH"))
        ++i; // alias
    QStringList cols;
    if (i < n && v[i].group && !isSubquery(v[i])) {
        const Nodes& c = v[i].kids;
        for (auto [b, e] : splitCommas(c, 0, int(c.size()))) {
            if (e - b < 1)
                syntax(QStringLiteral("column list"));
            const Node& last = c[e - 1];
            // The last node of an entry is the column, so a qualified T.C in the list also works;
            // SQLite takes bare names only.
            cols << (last.is(TokenKind::Quoted) ? last.tok.text : last.tok.upper);
        }
        ++i;
    }
    QString out = QStringLiteral("INSERT INTO ") + table;
    if (!cols.isEmpty()) {
        QStringList q;
        for (const QString& c : cols)
            q << quoteIdent(c);
        out += QStringLiteral(" (") + q.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    if (i < n && v[i].isWord("VALUES")) {
        ++i;
        if (i >= n || !v[i].group)
            syntax(QStringLiteral("VALUES"));
        const TableColumns* tc = cat_.columns(table);
        // Without a column list the values go to the table's columns in catalog order, and the
        // rules are looked up under those names.
        const QStringList targets = cols.isEmpty() && tc ? tc->names : cols;
        const Nodes& x = v[i].kids;
        QStringList vals;
        int k = 0;
        for (auto [b, e] : splitCommas(x, 0, int(x.size()))) {
            QString t = expr(x, b, e, sc, Clause::Other);
            const QString target = k < targets.size() ? targets[k] : QString();
            // A bind or string that stands alone is not next to a comparison, so literal() could
            // not see that it is a date; the target column tells it here. The empty string is left
            // out because it has already become NULL.
            const bool literal
                = e - b == 1 && (x[b].is(TokenKind::Bind) || (x[b].is(TokenKind::String) && !x[b].tok.text.isEmpty()));
            if (literal && tc && tc->dates.contains(target))
                t = QStringLiteral("plantdb_date_in(") + t + QLatin1Char(')');
            // Has to follow expr(), which gives the bind the number that is recorded.
            noteTextBind(x, b, e, tc, target);
            vals << columnValue(t, table, tc, target, isDate(x, b, e, sc));
            ++k;
        }
        out += QStringLiteral(" VALUES (") + vals.join(QStringLiteral(", ")) + QLatin1Char(')');
        ++i;
    } else if (i < n && (v[i].isWord("SELECT") || v[i].isWord("WITH") || isSubquery(v[i]))) {
        std::vector<ColumnInfo> shape;
        QString rows;
        if (isSubquery(v[i]) && i + 1 == n)
            rows = query(v[i].kids, 0, int(v[i].kids.size()), &sc, &shape, nullptr);
        else
            rows = query(v, i, n, nullptr, &shape, nullptr);
        const TableColumns* tc = cat_.columns(table);
        const QStringList targets = cols.isEmpty() && tc ? tc->names : cols;
        bool held = false;
        // The rows are wrapped only if some target column has a rule; otherwise the query is
        // appended unchanged.
        for (const QString& t : targets)
            held = held || (tc && tc->rules.contains(t));
        if (held) {
            // The query's rows, named by position, pass through their columns' rules.
            QStringList names, values;
            for (int k = 0; k < targets.size(); ++k) {
                const QString name = QStringLiteral("c%1").arg(k + 1);
                names << name;
                values << columnValue(name, table, tc, targets[k], k < int(shape.size()) && shape[size_t(k)].isDate);
            }
            // Column A with a rule gives: WITH plantdb_rows(c1) AS (query) INSERT INTO t ("A")
            // SELECT <rule applied to c1> FROM plantdb_rows. Naming the rows by position avoids
            // taking the query's own select list apart.
            out = QStringLiteral("WITH plantdb_rows(") + names.join(QStringLiteral(", ")) + QStringLiteral(") AS (")
                + rows + QStringLiteral(") ") + out + QStringLiteral(" SELECT ") + values.join(QStringLiteral(", "))
                + QStringLiteral(" FROM plantdb_rows");
        } else {
            out += QLatin1Char(' ') + rows;
        }
        i = n;
    } else {
        syntax(QStringLiteral("INSERT needs VALUES or a query"));
    }
    // Whatever follows the rows, such as a RETURNING clause, is refused, not silently dropped.
    if (i < n)
        unsupported(QStringLiteral("INSERT ... %1").arg(v[i].tok.upper));
    tr_.kind = StatementKind::Dml;
    tr_.sql = out;
}

void Translator::update(const Nodes& v)
{
    const int n = int(v.size());
    int i = 1;
    QString bare;
    const QStringList parts = nameParts(v, i);
    const QString table = tableRef(parts, &bare);
    QString alias = bare;
    // A word before SET is the alias; without one the bare table name is used, so columns may be
    // qualified either way.
    if (i < n && v[i].isWord() && !v[i].isWord("SET")) {
        alias = v[i].tok.upper;
        ++i;
    }
    if (i >= n || !v[i].isWord("SET"))
        syntax(QStringLiteral("UPDATE without SET"));
    ++i;
    Scope sc;
    sc.sources.push_back(Source{alias, table, {}, true, {}});
    int where = -1;
    // The first WHERE at this level is the statement's own; those of sub-queries in the SET list
    // are inside groups.
    for (int k = i; k < n; ++k)
        if (v[k].isWord("WHERE")) {
            where = k;
            break;
        }
    const int setEnd = where >= 0 ? where : n;
    const TableColumns* tc = cat_.columns(table);
    QStringList sets;
    for (auto [b, e] : splitCommas(v, i, setEnd)) {
        int eq = -1;
        // The first `=` splits target from value; any later one belongs to the value.
        for (int k = b; k < e; ++k)
            if (v[k].isOp("=")) {
                eq = k;
                break;
            }
        if (eq < 0)
            syntax(QStringLiteral("SET without '='"));
        QString lhs;
        QString col;
        // The form `(A, B) = (SELECT ...)`: the names are quoted one by one, and `col` stays empty
        // because there is no single target column.
        if (v[b].group) {
            QStringList names;
            for (auto [cb, ce] : splitCommas(v[b].kids, 0, int(v[b].kids.size())))
                names << quoteIdent(v[b].kids[ce - 1].is(TokenKind::Quoted) ? v[b].kids[ce - 1].tok.text
                                                                            : v[b].kids[ce - 1].tok.upper);
            lhs = QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')');
        } else {
            const Node& c = v[eq - 1]; // SQLite takes bare column names only
            col = c.is(TokenKind::Quoted) ? c.tok.text : c.tok.upper;
            lhs = quoteIdent(col);
        }
        QString rhs = expr(v, eq + 1, e, sc, Clause::Other);
        // One node after the `=` that is a bind or a non-empty string. As in insert(), the target
        // column decides whether it is read as a date.
        const bool literal = e - eq == 2
            && (v[eq + 1].is(TokenKind::Bind) || (v[eq + 1].is(TokenKind::String) && !v[eq + 1].tok.text.isEmpty()));
        if (literal && tc && tc->dates.contains(col))
            rhs = QStringLiteral("plantdb_date_in(") + rhs + QLatin1Char(')');
        if (!col.isEmpty()) {
            noteTextBind(v, eq + 1, e, tc, col);
            rhs = columnValue(rhs, table, tc, col, isDate(v, eq + 1, e, sc));
        }
        sets << lhs + QStringLiteral(" = ") + rhs;
    }
    QString out = QStringLiteral("UPDATE ") + table + QStringLiteral(" AS ") + alias.toLower() + QStringLiteral(" SET ")
        + sets.join(QStringLiteral(", "));
    // No counter is planned for an UPDATE or DELETE, so ROWNUM in the WHERE ends in unsupported().
    if (where >= 0)
        out += QStringLiteral(" WHERE ") + expr(v, where + 1, n, sc, Clause::Where);
    tr_.kind = StatementKind::Dml;
    tr_.sql = out;
}

void Translator::remove(const Nodes& v)
{
    const int n = int(v.size());
    int i = 1;
    if (i < n && v[i].isWord("FROM"))
        ++i; // Oracle lets FROM out: "DELETE t WHERE ..."
    QString bare;
    const QStringList parts = nameParts(v, i);
    const QString table = tableRef(parts, &bare);
    QString alias = bare;
    if (i < n && v[i].isWord() && !v[i].isWord("WHERE")) {
        alias = v[i].tok.upper;
        ++i;
    }
    Scope sc;
    sc.sources.push_back(Source{alias, table, {}, true, {}});
    QString out = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" AS ") + alias.toLower();
    // After the table and its alias only a WHERE may follow; anything else is reported with the
    // word found.
    if (i < n) {
        if (!v[i].isWord("WHERE"))
            syntax(QStringLiteral("DELETE ... %1").arg(v[i].tok.text));
        out += QStringLiteral(" WHERE ") + expr(v, i + 1, n, sc, Clause::Where);
    }
    tr_.kind = StatementKind::Dml;
    tr_.sql = out;
}

// A value written to a NUMBER or text column goes through its column's rule (see ColumnTypes.h);
// a date written to a text column is first printed in the session's date form.
QString Translator::columnValue(const QString& value, const QString& table, const TableColumns* tc,
                                const QString& column, bool dateValue)
{
    // A column without a rule, or a table the catalog does not know, takes the value as it is.
    if (!tc)
        return value;
    const auto it = tc->rules.constFind(column);
    if (it == tc->rules.constEnd())
        return value;
    const ColumnRule& rule = it.value();
    // The table and column travel along as a string, as the last argument of the rule's function.
    const QString where = quoteString(table + QLatin1Char('.') + column);
    // Built by concatenation: the value's own text may hold "%1".
    if (rule.kind == ColumnRule::Kind::Number) {
        // The number of arguments tells the two forms apart: `rounds` unset passes value and
        // place, otherwise precision and scale stand between them, as in plantdb_number_in(x, 10,
        // 2, 't.C').
        if (!rule.rounds)
            return QStringLiteral("plantdb_number_in(") + value + QStringLiteral(", ") + where + QLatin1Char(')');
        return QStringLiteral("plantdb_number_in(") + value + QStringLiteral(", ") + QString::number(rule.precision)
            + QStringLiteral(", ") + QString::number(rule.scale) + QStringLiteral(", ") + where + QLatin1Char(')');
    }
    const QString text = dateValue ? QStringLiteral("plantdb_to_char_date(") + value + QLatin1Char(')') : value;
    return QStringLiteral("plantdb_text_in(") + text + QStringLiteral(", ") + QString::number(rule.length)
        + QStringLiteral(", ") + where + QLatin1Char(')');
}

// A bind written as it is to a text column: a date bound there is written as text.
void Translator::noteTextBind(const Nodes& v, int b, int e, const TableColumns* tc, const QString& column)
{
    // Only a bind that stands alone is noted: inside a larger expression it is an operand, and the
    // expression is what gets stored.
    if (e - b != 1 || !v[b].is(TokenKind::Bind) || !tc)
        return;
    const auto it = tc->rules.constFind(column);
    if (it != tc->rules.constEnd() && it->kind == ColumnRule::Kind::Text)
        tr_.textParams << paramIndex_.value(v[b].tok.upper);
}

QString Translator::columnDefinition(const Nodes& v, int b, int e, bool sessionTable)
{
    Scope sc;
    const Node& first = v[b];
    // An entry that opens with one of these words is a constraint on the table and has no name and
    // type to read first.
    const bool constraint = first.isWord("CONSTRAINT") || first.isWord("PRIMARY") || first.isWord("UNIQUE")
        || first.isWord("FOREIGN") || first.isWord("CHECK");
    QString out;
    int i = b;
    if (!constraint) {
        out = quoteIdent(first.is(TokenKind::Quoted) ? first.tok.text : first.tok.upper);
        ++i;
        // The type: words and an optional size, without BYTE/CHAR qualifiers.
        QString type;
        while (i < e && v[i].isWord() && !v[i].isWord("DEFAULT") && !v[i].isWord("NOT") && !v[i].isWord("NULL")
               && !v[i].isWord("CONSTRAINT") && !v[i].isWord("PRIMARY") && !v[i].isWord("UNIQUE")
               && !v[i].isWord("CHECK") && !v[i].isWord("REFERENCES")) {
            app(type, v[i].tok.upper);
            ++i;
            if (i < e && v[i].group) {
                // Keeps the numbers of the size and drops the words: VARCHAR2(30 CHAR) becomes
                // VARCHAR2(30), and NUMBER(10, 2) becomes NUMBER(10,2).
                QStringList nums;
                for (const Node& k : v[i].kids)
                    if (k.is(TokenKind::Number))
                        nums << k.tok.text;
                type += QLatin1Char('(') + nums.join(QLatin1Char(',')) + QLatin1Char(')');
                ++i;
            }
        }
        app(out, type);
    }
    while (i < e) {
        const Node& n = v[i];
        if (n.isWord("DEFAULT")) {
            int d = i + 1;
            while (d < e
                   && !(v[d].isWord("NOT") || v[d].isWord("NULL") || v[d].isWord("CONSTRAINT") || v[d].isWord("PRIMARY")
                        || v[d].isWord("UNIQUE") || v[d].isWord("CHECK") || v[d].isWord("REFERENCES")))
                ++d;
            // SQLite takes a plain number after DEFAULT but wants any expression in parentheses,
            // so DEFAULT SYSDATE becomes DEFAULT (plantdb_sysdate()).
            if (d == i + 2 && (v[i + 1].is(TokenKind::Number) || v[i + 1].isWord("NULL")))
                app(out, QStringLiteral("DEFAULT ") + v[i + 1].tok.text);
            else
                app(out, QStringLiteral("DEFAULT (") + expr(v, i + 1, d, sc, Clause::Other) + QLatin1Char(')'));
            i = d;
            continue;
        }
        if (n.isWord("REFERENCES")) {
            int k = i + 1;
            const QStringList parts = nameParts(v, k);
            QString ref = QStringLiteral("REFERENCES ") + tableRef(parts, nullptr);
            if (k < e && v[k].group) {
                ref += groupText(v[k], sc, Clause::Other);
                ++k;
            }
            // The actions after the reference are read here in any case, so that they are dropped
            // together with it for a session table.
            while (k < e
                   && (v[k].isWord("ON") || v[k].isWord("DELETE") || v[k].isWord("CASCADE") || v[k].isWord("SET")
                       || v[k].isWord("NULL"))) {
                app(ref, v[k].tok.upper);
                ++k;
            }
            // A session table is a SQLite temporary table, and a foreign key there cannot point to
            // a table outside the temporary schema.
            if (!sessionTable)
                app(out, ref);
            i = k;
            continue;
        }
        // Gives up the whole entry, including a CONSTRAINT name already written to `out`;
        // columnDefinitions() leaves empty entries out.
        if (n.isWord("FOREIGN") && sessionTable)
            return QString();
        // Oracle's constraint states have no SQLite form and are skipped.
        if (n.isWord("ENABLE") || n.isWord("DISABLE") || n.isWord("VALIDATE") || n.isWord("NOVALIDATE")) {
            ++i;
            continue;
        }
        // USING INDEX and all that follows it in the entry describes Oracle storage and is
        // dropped.
        if (n.isWord("USING") && i + 1 < e && v[i + 1].isWord("INDEX")) {
            i = e;
            continue;
        }
        if (n.group) {
            app(out, groupText(n, sc, Clause::Other));
            ++i;
            continue;
        }
        // The remaining words, such as NOT NULL, PRIMARY KEY or CHECK, pass in upper case; their
        // parenthesised parts were translated just above.
        app(out,
            n.is(TokenKind::Quoted)       ? quoteIdent(n.tok.text)
                : n.is(TokenKind::String) ? quoteString(n.tok.text)
                : n.tok.upper.isEmpty()   ? n.tok.text
                                          : n.tok.upper);
        ++i;
    }
    return out;
}

QString Translator::columnDefinitions(const Nodes& defs, bool sessionTable)
{
    QStringList parts;
    for (auto [b, e] : splitCommas(defs, 0, int(defs.size()))) {
        if (b >= e)
            continue;
        const QString d = columnDefinition(defs, b, e, sessionTable);
        if (!d.isEmpty())
            parts << d;
    }
    return QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void Translator::create(const Nodes& v)
{
    const int n = int(v.size());
    int i = 1;
    bool orReplace = false;
    if (i + 1 < n && v[i].isWord("OR") && v[i + 1].isWord("REPLACE")) {
        orReplace = true;
        i += 2;
    }
    bool global = false;
    if (i + 1 < n && v[i].isWord("GLOBAL") && v[i + 1].isWord("TEMPORARY")) {
        global = true;
        i += 2;
    }
    bool unique = false;
    // Modifiers between CREATE and the object's kind. UNIQUE is remembered for an index; the
    // others have no effect on the text written.
    while (i < n
           && (v[i].isWord("UNIQUE") || v[i].isWord("BITMAP") || v[i].isWord("FORCE") || v[i].isWord("NOFORCE")
               || v[i].isWord("PUBLIC"))) {
        unique = unique || v[i].isWord("UNIQUE");
        ++i;
    }
    if (i >= n)
        syntax(QStringLiteral("CREATE"));
    const QString what = v[i].tok.upper;
    ++i;
    if (what == QLatin1String("TABLE")) {
        const QString name = objectName(nameParts(v, i));
        if (i < n && v[i].isWord("AS")) {
            if (global)
                unsupported(QStringLiteral("CREATE GLOBAL TEMPORARY TABLE ... AS"));
            tr_.kind = StatementKind::Ddl;
            tr_.sql = QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" AS ")
                + query(v, i + 1, n, nullptr, nullptr, nullptr);
            return;
        }
        if (i >= n || !v[i].group)
            syntax(QStringLiteral("CREATE TABLE needs its columns"));
        const QString defs = columnDefinitions(v[i].kids, global);
        ++i;
        if (global) {
            // Rows are meant to last for the session, so the variant that empties the table at
            // each commit is refused.
            for (int k = i; k + 1 < n; ++k)
                if (v[k].isWord("COMMIT") && v[k + 1].isWord("DELETE"))
                    unsupported(QStringLiteral("ON COMMIT DELETE ROWS"));
            // A kind of its own, with the table's name: the statement creates a temporary table,
            // which in SQLite exists for one connection only. IF NOT EXISTS lets the same text run
            // again.
            tr_.kind = StatementKind::CreateSessionTable;
            tr_.objectName = name;
            tr_.sql = QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + name + QLatin1Char(' ') + defs;
            return;
        }
        tr_.kind = StatementKind::Ddl;
        tr_.sql = QStringLiteral("CREATE TABLE ") + name + QLatin1Char(' ') + defs;
        return;
    }
    if (what == QLatin1String("VIEW")) {
        const QString name = objectName(nameParts(v, i));
        QStringList colNames;
        if (i < n && v[i].group) {
            for (const Node& k : v[i].kids)
                if (isNameToken(k))
                    colNames << (k.is(TokenKind::Quoted) ? k.tok.text : k.tok.upper);
            ++i;
        }
        if (i >= n || !v[i].isWord("AS"))
            syntax(QStringLiteral("CREATE VIEW needs AS"));
        ++i;
        int e = n;
        // Cuts off WITH READ ONLY and WITH CHECK OPTION, which would otherwise be read as part of
        // the query.
        for (int k = i; k + 1 < n; ++k)
            if (v[k].isWord("WITH") && (v[k + 1].isWord("READ") || v[k + 1].isWord("CHECK")))
                e = k;
        std::vector<ColumnInfo> shape;
        // A view's body may run many times within one statement, so it is translated as a block
        // that reruns and keeps a LIMIT where one serves.
        ++rerunDepth_;
        const QString q = query(v, i, e, nullptr, &shape, nullptr);
        --rerunDepth_; // a refused body ends the whole translation
        QStringList quoted;
        for (const QString& c : colNames)
            quoted << quoteIdent(c);
        tr_.kind = StatementKind::CreateView;
        tr_.objectName = name;
        // SQLite has no CREATE OR REPLACE VIEW, so the removal of an older view is handed over as
        // a separate statement.
        if (orReplace)
            tr_.extraSql << QStringLiteral("DROP VIEW IF EXISTS ") + name;
        tr_.sql = QStringLiteral("CREATE VIEW ") + name
            + (colNames.isEmpty() ? QString() : QLatin1Char('(') + quoted.join(QStringLiteral(", ")) + QLatin1Char(')'))
            + QStringLiteral(" AS ") + q;
        // SQLite does not type the columns of a view as dates, so their names are passed on: from
        // the view's own column list by position, or else from the query.
        for (size_t k = 0; k < shape.size(); ++k) {
            if (!shape[k].isDate)
                continue;
            tr_.viewDates << (int(k) < colNames.size() ? colNames[int(k)] : shape[k].name.toUpper());
        }
        return;
    }
    if (what == QLatin1String("SEQUENCE")) {
        tr_.kind = StatementKind::CreateSequence;
        tr_.objectName = nameParts(v, i).join(QLatin1Char('.'));
        for (; i < n; ++i) {
            // Reads an optionally signed number at node `k`: for INCREMENT BY -1 the minus and the
            // 1 are two nodes. The loop later passes over them, as they match none of its words.
            auto number = [&](int k) {
                int sign = 1;
                if (k < n && v[k].isOp("-")) {
                    sign = -1;
                    ++k;
                }
                if (k >= n || !v[k].is(TokenKind::Number))
                    syntax(QStringLiteral("CREATE SEQUENCE"));
                return sign * v[k].tok.text.toDouble();
            };
            if (v[i].isWord("START") && i + 2 < n && v[i + 1].isWord("WITH"))
                tr_.startWith = number(i + 2);
            else if (v[i].isWord("INCREMENT") && i + 2 < n && v[i + 1].isWord("BY"))
                tr_.incrementBy = number(i + 2);
            else if (v[i].isWord("CACHE") && i + 1 < n)
                tr_.cacheSize = qint64(number(i + 1));
            else if (v[i].isWord("NOCACHE"))
                tr_.cacheSize = 1;
        }
        // Checked after all options are read, because they may come in any order.
        if (tr_.cacheSize < 1)
            syntax(QStringLiteral("CACHE below 1"));
        if (tr_.incrementBy == 0)
            syntax(QStringLiteral("INCREMENT BY 0"));
        return;
    }
    if (what == QLatin1String("INDEX")) {
        const QString name = objectName(nameParts(v, i));
        if (i >= n || !v[i].isWord("ON"))
            syntax(QStringLiteral("CREATE INDEX needs ON"));
        ++i;
        const QString table = tableRef(nameParts(v, i), nullptr);
        if (i >= n || !v[i].group)
            syntax(QStringLiteral("CREATE INDEX needs its columns"));
        Scope sc;
        // objectName is the table here, not the index. IF NOT EXISTS makes the statement
        // repeatable.
        tr_.kind = StatementKind::CreateIndex;
        tr_.objectName = table;
        tr_.sql = QStringLiteral("CREATE ") + (unique ? QStringLiteral("UNIQUE ") : QString())
            + QStringLiteral("INDEX IF NOT EXISTS ") + name + QStringLiteral(" ON ") + table
            + groupText(v[i], sc, Clause::Other);
        return;
    }
    // Accepted without effect, so that Oracle set-up scripts can run through.
    if (what == QLatin1String("SYNONYM") || what == QLatin1String("USER") || what == QLatin1String("ROLE")) {
        tr_.kind = StatementKind::Ignored;
        return;
    }
    unsupported(QStringLiteral("CREATE %1 (stored code lives in the library)").arg(what));
}

void Translator::drop(const Nodes& v)
{
    const int n = int(v.size());
    int i = 1;
    if (i >= n)
        syntax(QStringLiteral("DROP"));
    const QString what = v[i].tok.upper;
    ++i;
    // The name stays dotted and upper case, as create() and sequenceCall() write it; a sequence
    // has no SQLite object name.
    if (what == QLatin1String("SEQUENCE")) {
        tr_.kind = StatementKind::DropSequence;
        tr_.objectName = nameParts(v, i).join(QLatin1Char('.'));
        return;
    }
    if (what == QLatin1String("SYNONYM") || what == QLatin1String("PUBLIC")) {
        tr_.kind = StatementKind::Ignored;
        return;
    }
    const QString name = objectName(nameParts(v, i));
    // Only the name is read; trailing options such as CASCADE CONSTRAINTS are not carried over. A
    // table has its own kind and passes its name on, while views and indexes are plain DDL.
    if (what == QLatin1String("TABLE")) {
        tr_.kind = StatementKind::DropTable;
        tr_.objectName = name;
        tr_.sql = QStringLiteral("DROP TABLE ") + name;
        return;
    }
    if (what == QLatin1String("VIEW") || what == QLatin1String("INDEX")) {
        tr_.kind = StatementKind::Ddl;
        tr_.sql = QStringLiteral("DROP ") + what + QLatin1Char(' ') + name;
        return;
    }
    unsupported(QStringLiteral("DROP %1").arg(what));
}

void Translator::alter(const Nodes& v)
{
    const int n = int(v.size());
    // Session and system settings have no counterpart and are accepted without effect.
    if (n >= 2 && (v[1].isWord("SESSION") || v[1].isWord("SYSTEM"))) {
        tr_.kind = StatementKind::Ignored;
        return;
    }
    if (n < 4 || !v[1].isWord("TABLE"))
        unsupported(QStringLiteral("this ALTER statement"));
    int i = 2;
    const QString table = objectName(nameParts(v, i));
    if (i >= n || !v[i].isWord("ADD"))
        unsupported(QStringLiteral("ALTER TABLE other than ADD"));
    ++i;
    QStringList defs;
    // Both `ADD (a NUMBER, b DATE)` and `ADD a NUMBER` are read; the second form is one definition
    // that runs to the end of the statement.
    if (i < n && v[i].group) {
        const Nodes& d = v[i].kids;
        for (auto [b, e] : splitCommas(d, 0, int(d.size())))
            defs << columnDefinition(d, b, e, false);
    } else {
        if (i < n && (v[i].isWord("CONSTRAINT") || v[i].isWord("PRIMARY") || v[i].isWord("FOREIGN")))
            unsupported(QStringLiteral("ALTER TABLE ... ADD CONSTRAINT"));
        defs << columnDefinition(v, i, n, false);
    }
    tr_.kind = StatementKind::Ddl;
    // SQLite adds one column per ALTER TABLE, so the first goes into the main statement and each
    // further one into extraSql.
    tr_.sql = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + defs.takeFirst();
    for (const QString& d : defs)
        tr_.extraSql << QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + d;
}

void Translator::run(const QString& sql)
{
    Nodes v = buildTree(tokenize(sql));
    // Closing semicolons are allowed; one that remains inside is reported below as a second
    // statement.
    while (!v.empty() && v.back().is(TokenKind::Semicolon))
        v.pop_back();
    if (v.empty())
        syntax(QStringLiteral("empty statement"));
    if (v[0].isWord("CREATE")) {
        // Runs before the semicolon check, because the body of a trigger or procedure is full of
        // semicolons and would be reported as several statements. Looking at the first few words
        // is enough to pass OR REPLACE and similar modifiers.
        for (size_t k = 1; k < v.size() && k < 6; ++k) {
            for (const char* code : {"TRIGGER", "PROCEDURE", "FUNCTION", "PACKAGE", "TYPE"})
                if (v[k].isWord(code))
                    unsupported(
                        QStringLiteral("CREATE %1 (stored code lives in the library)").arg(QLatin1String(code)));
        }
    }
    for (const Node& n : v)
        if (n.is(TokenKind::Semicolon))
            syntax(QStringLiteral("more than one statement"));
    const Node& first = v[0];
    if (first.isWord("SELECT") || first.isWord("WITH") || isSubquery(first)) {
        std::vector<ColumnInfo> shape;
        tr_.kind = StatementKind::Query;
        tr_.sql = query(v, 0, int(v.size()), nullptr, &shape, nullptr);
        // With an unknown shape tr_.columns is left untouched.
        if (!shape.empty())
            tr_.columns = shape;
        return;
    }
    const QString w = first.tok.upper;
    if (w == QLatin1String("INSERT"))
        return insert(v);
    if (w == QLatin1String("UPDATE"))
        return update(v);
    if (w == QLatin1String("DELETE"))
        return remove(v);
    if (w == QLatin1String("CREATE"))
        return create(v);
    if (w == QLatin1String("DROP"))
        return drop(v);
    if (w == QLatin1String("ALTER"))
        return alter(v);
    // SQLite has no TRUNCATE, so it becomes a DELETE without a condition and counts as DML.
    if (w == QLatin1String("TRUNCATE")) {
        int i = 1;
        if (i < int(v.size()) && v[i].isWord("TABLE"))
            ++i;
        tr_.kind = StatementKind::Dml;
        tr_.sql = QStringLiteral("DELETE FROM ") + tableRef(nameParts(v, i), nullptr);
        return;
    }
    if (w == QLatin1String("COMMIT")) {
        tr_.kind = StatementKind::Commit;
        return;
    }
    if (w == QLatin1String("ROLLBACK")) {
        int i = 1;
        if (i < int(v.size()) && v[i].isWord("WORK"))
            ++i;
        // ROLLBACK TO x and ROLLBACK TO SAVEPOINT x both name a savepoint; without TO the whole
        // transaction is rolled back. The word WORK is optional.
        if (i < int(v.size()) && v[i].isWord("TO")) {
            ++i;
            if (i < int(v.size()) && v[i].isWord("SAVEPOINT"))
                ++i;
            tr_.kind = StatementKind::RollbackToSavepoint;
            tr_.objectName = nameParts(v, i).join(QLatin1Char('.'));
            return;
        }
        tr_.kind = StatementKind::Rollback;
        return;
    }
    if (w == QLatin1String("SAVEPOINT")) {
        int i = 1;
        tr_.kind = StatementKind::Savepoint;
        tr_.objectName = nameParts(v, i).join(QLatin1Char('.'));
        return;
    }
    if (w == QLatin1String("SET") && v.size() >= 3 && v[1].isWord("ROLE")) {
        tr_.kind = StatementKind::SetRole;
        tr_.objectName = v[2].tok.upper;
        // Looks for IDENTIFIED BY and takes the node after it. The bound keeps all three nodes
        // inside the statement.
        for (size_t k = 3; k + 2 < v.size() + 0; ++k) {
            if (v[k].isWord("IDENTIFIED") && v[k + 1].isWord("BY")) {
                const Node& p = v[k + 2];
                tr_.rolePassword = p.tok.text;
            }
        }
        return;
    }
    // Statements on rights, comments, statistics and locks are accepted and do nothing.
    if (w == QLatin1String("SET") || w == QLatin1String("GRANT") || w == QLatin1String("REVOKE")
        || w == QLatin1String("COMMENT") || w == QLatin1String("ANALYZE") || w == QLatin1String("LOCK")) {
        tr_.kind = StatementKind::Ignored;
        return;
    }
    if (w == QLatin1String("MERGE"))
        unsupported(QStringLiteral("MERGE"));
    if (w == QLatin1String("BEGIN") || w == QLatin1String("DECLARE"))
        unsupported(QStringLiteral("an anonymous block in this position"));
    syntax(QStringLiteral("unknown statement %1").arg(first.tok.text));
}

} // namespace

Translation translate(const QString& oracleSql, Catalog& catalog)
{
    // Errors leave run() as exceptions, so a Translation is returned only when the whole statement
    // went through.
    Translation tr;
    Translator t(catalog, tr);
    t.run(oracleSql);
    return tr;
}

} // namespace plantdb::sql
