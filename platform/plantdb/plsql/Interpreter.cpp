/*
 * Runs an anonymous PL/SQL block against the engine. runBlock parses the text, lets Checker walk
 * the tree for undeclared names and bad targets, and then has Runtime execute it under a
 * savepoint. In Runtime, statements return a Flow that steers the enclosing lists and loops,
 * expressions yield a QVariant whose null state stands for NULL, and errors travel as C++
 * exceptions to the handlers in execBlock. SQL goes to the engine with variables turned into
 * binds. The steps share the scope chain, the binds, the stack of errors being handled and the
 * last row count.
 */
#include "platform/plantdb/plsql/Interpreter.h"

#include "platform/plantdb/Engine.h"
#include "platform/plantdb/Session.h"
#include "platform/plantdb/StoredObjects.h"
#include "platform/plantdb/plsql/Errors.h"
#include "platform/plantdb/plsql/Lexer.h"
#include "platform/plantdb/plsql/Parser.h"
#include "platform/plantdb/plsql/Values.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <map>
#include <optional>

namespace plantdb::plsql {

namespace {

// What a finished statement asks of the code around it. Anything but Normal makes execList stop
// and hand the value up. Exit and Continue travel to the loop that loopLabel_ names, or to the
// innermost one when it is empty; Return passes through loops and nested blocks until run drops
// it.
enum class Flow { Normal, Exit, Continue, Return };

// `fields` keeps the column order, `values` finds a value by name. Rows are stored by position
// through `fields`, and names taken from a result are upper-cased in both, so the two must be
// filled with the same spelling.
struct Record {
    QStringList fields;
    QHash<QString, QVariant> values;
};

// Holds either a scalar in `value` or a record in `record`; isRecord decides which one is read.
// `constant` is also set for loop indexes and cursor parameters, which is what makes assign refuse
// them.
struct Variable {
    TypeSpec type;
    bool constant = false;
    bool notNull = false;
    bool isRecord = false;
    QVariant value;
    Record record;
};

// Opening reads the whole result into `rows`, and a fetch only moves `next`, which therefore
// doubles as %ROWCOUNT. `found` stays empty between OPEN and the first fetch, so %FOUND and
// %NOTFOUND are NULL in that time.
struct Cursor {
    // Points into the parsed Program, which must outlive the cursor. It stays null for the unnamed
    // cursor of a FOR loop over a query, so such a cursor goes straight to runQuery and must not
    // reach openCursor, which dereferences this.
    const Decl* decl = nullptr;
    bool open = false;
    std::vector<ResultColumn> columns;
    std::vector<std::vector<QVariant>> rows;
    size_t next = 0;
    std::optional<bool> found;
};

struct ExceptionDef {
    QString id;
    int code = 0; // from PRAGMA EXCEPTION_INIT, positive
};

// One level of names; `parent` is null for the outermost block. The maps must keep their elements
// in place while others are added, as std::map does, because the runtime holds pointers and
// references to variables and cursors while it runs further statements.
struct Scope {
    Scope* parent = nullptr;
    std::map<QString, Variable> vars;
    std::map<QString, Cursor> cursors;
    std::map<QString, ExceptionDef> exceptions;
};

// The exceptions that PL/SQL names without declaring them.
const QHash<QString, int>& predefinedExceptions()
{
    static const QHash<QString, int> m
        = {{QStringLiteral("NO_DATA_FOUND"), 1403},     {QStringLiteral("TOO_MANY_ROWS"), 1422},
           {QStringLiteral("DUP_VAL_ON_INDEX"), 1},     {QStringLiteral("ZERO_DIVIDE"), 1476},
           {QStringLiteral("VALUE_ERROR"), 6502},       {QStringLiteral("INVALID_NUMBER"), 1722},
           {QStringLiteral("INVALID_CURSOR"), 1001},    {QStringLiteral("CURSOR_ALREADY_OPEN"), 6511},
           {QStringLiteral("LOGIN_DENIED"), 1017},      {QStringLiteral("NOT_LOGGED_ON"), 1012},
           {QStringLiteral("TIMEOUT_ON_RESOURCE"), 51}, {QStringLiteral("PROGRAM_ERROR"), 6501},
           {QStringLiteral("STORAGE_ERROR"), 6500},     {QStringLiteral("ROWTYPE_MISMATCH"), 6504},
           {QStringLiteral("CASE_NOT_FOUND"), 6592},    {QStringLiteral("SYS_INVALID_ROWID"), 1410}};
    return m;
}

// Gives the usual message for the codes listed here. Any other code gets its number and an empty
// message, so 6504 becomes "ORA-06504: ".
DatabaseError predefinedError(int code)
{
    switch (code) {
    case 1403: return oraError(1403, QStringLiteral("no data found"));
    case 1422: return oraError(1422, QStringLiteral("exact fetch returns more than requested number of rows"));
    case 1: return oraError(1, QStringLiteral("unique constraint violated"));
    case 1476: return oraError(1476, QStringLiteral("divisor is equal to zero"));
    case 6502: return oraError(6502, QStringLiteral("PL/SQL: numeric or value error"));
    case 1722: return oraError(1722, QStringLiteral("invalid number"));
    case 1001: return oraError(1001, QStringLiteral("invalid cursor"));
    case 6511: return oraError(6511, QStringLiteral("PL/SQL: cursor already open"));
    default: return oraError(code, QString());
    }
}

// Prefers the stored number and reads the text only when that number is 0, so an error that names
// its code just in the message still finds its handler: code 0 with "ORA-01422: ..." gives 1422.
int codeOf(const DatabaseError& e)
{
    return e.code() != 0 ? e.code() : errorCodeOf(e.text());
}

// Words of SQL after which a name is not an alias, and which are never PL/SQL variables.
const QSet<QString>& sqlKeywords()
{
    // sqlWithBinds uses this set in two ways: a word in it is not replaced by a variable of that
    // name, and a name that follows an identifier outside the set is taken for an alias. Adding a
    // word therefore changes both rules.
    static const QSet<QString> k = [] {
        QSet<QString> s;
        for (const char* w :
             {"SELECT",  "FROM",    "WHERE",  "AND",       "OR",        "NOT",    "IN",     "IS",     "NULL",
              "LIKE",    "BETWEEN", "EXISTS", "SET",       "VALUES",    "INTO",   "BY",     "ORDER",  "GROUP",
              "HAVING",  "ON",      "JOIN",   "INNER",     "LEFT",      "RIGHT",  "FULL",   "OUTER",  "CROSS",
              "UNION",   "ALL",     "MINUS",  "INTERSECT", "DISTINCT",  "AS",     "CASE",   "WHEN",   "THEN",
              "ELSE",    "END",     "ASC",    "DESC",      "UPDATE",    "DELETE", "INSERT", "MERGE",  "USING",
              "MATCHED", "WITH",    "PRIOR",  "CONNECT",   "START",     "ESCAPE", "NULLS",  "FIRST",  "LAST",
              "ANY",     "SOME",    "FOR",    "OF",        "NOWAIT",    "WAIT",   "SKIP",   "LOCKED", "TABLE",
              "DEFAULT", "LOCK",    "MODE",   "SHARE",     "EXCLUSIVE", "ROW",    "UNIQUE", "ROWNUM", "LEVEL",
              "SYSDATE", "USER"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return k;
}

// An untyped null QVariant and a boolean both come out as Unknown. addBind and callFunction test
// for booleans before they ask here, so that in those places Unknown means NULL or an unlisted
// type.
BindType bindTypeOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int: return BindType::Integer;
    case QMetaType::Double: return BindType::Float;
    case QMetaType::QString: return BindType::Text;
    case QMetaType::QDateTime:
    case QMetaType::QDate: return BindType::Date;
    case QMetaType::QByteArray: return BindType::Blob;
    default: return BindType::Unknown;
    }
}

// Whole and floating columns both become Number; a column type not listed becomes Any.
TypeSpec typeOfColumn(ColumnType t)
{
    TypeSpec s;
    switch (t) {
    case ColumnType::Integer:
    case ColumnType::Float: s.base = TypeSpec::Base::Number; break;
    case ColumnType::Text: s.base = TypeSpec::Base::Text; break;
    case ColumnType::Date: s.base = TypeSpec::Base::Date; break;
    case ColumnType::Blob: s.base = TypeSpec::Base::Blob; break;
    default: s.base = TypeSpec::Base::Any; break;
    }
    return s;
}

// Gives each block its own savepoint name, also when EXECUTE IMMEDIATE runs a block inside a block
// or when blocks run on several threads, since the increment is atomic.
std::atomic<int> savepointCounter{0};

// The package variable that a name chain means, if any: "schema.package.variable", or
// "package.variable" in the schema of the session's user.
std::optional<PackageVariable> findPackageVariable(const QStringList& chain, const Session& session)
{
    // Three parts are the full name already; two parts need the session's user as schema. A single
    // part matches nothing, so a plain name can't reach a package variable.
    if (chain.size() == 3)
        return StoredObjects::instance().variable(chain.join(QLatin1Char('.')));
    if (chain.size() == 2 && !session.user().isEmpty())
        return StoredObjects::instance().variable(session.user() + QLatin1Char('.') + chain.join(QLatin1Char('.')));
    return std::nullopt;
}

// A stored routine by its full name, or by a name within the schema of the session's user.
const StoredObject* findRoutine(const QStringList& chain, const Session& session)
{
    // The name as written is tried first and the user's schema second. For the user APP,
    // "CALC.ADD" is looked up as it stands and then as "APP.CALC.ADD"; a name of three parts gets
    // no second try.
    const QString name = chain.join(QLatin1Char('.'));
    if (const StoredObject* o = StoredObjects::instance().find(name))
        return o;
    if (chain.size() < 3 && !session.user().isEmpty())
        return StoredObjects::instance().find(session.user() + QLatin1Char('.') + name);
    return nullptr;
}

// The comparison is case-sensitive, so the name must come in upper case. Whatever follows
// "DBMS_OUTPUT." is accepted.
bool isBuiltinProcedure(const QString& name)
{
    return name == QLatin1String("RAISE_APPLICATION_ERROR") || name.startsWith(QLatin1String("DBMS_OUTPUT."));
}

// Looks the whole block over before anything runs, as the database compiles a block before it
// executes it: an unknown procedure, exception, cursor or assignment target anywhere fails the
// block with nothing done, even when the faulty statement would never be reached.
class Checker {
public:
    Checker(const Program& p, const Session& s)
        : prog_(p)
        , session_(s)
    {
    }

    void check() { block(prog_.root); }

private:
    // How a declared name may be used. Constant also covers the index of a numeric FOR loop, and
    // ConstantRecord is the row variable of a FOR loop over a cursor or query.
    enum class Kind { Variable, Constant, Record, ConstantRecord, Cursor, Exception };

    // `token` must be a valid index into the program's tokens; it supplies the line and column
    // that the error text names.
    [[noreturn]] void fail(int token, const QString& message) const
    {
        const Token& t = prog_.tokens[size_t(token)];
        throw compileError(t.line, t.column, message);
    }
    [[noreturn]] void undeclared(int token, const QString& name) const
    {
        fail(token, QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
    }

    // scopes_ keeps the innermost scope at its end, so the search runs backwards and an inner
    // declaration hides an outer one of the same name, whatever kind either of them is.
    std::optional<Kind> lookup(const QString& name) const
    {
        for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
            const auto f = it->constFind(name);
            if (f != it->constEnd())
                return *f;
        }
        return std::nullopt;
    }

    void block(const Block& b)
    {
        // Names are entered in source order, and the scope stays until the handlers are done,
        // since these may use the block's own variables and exceptions.
        scopes_.emplace_back();
        for (const Decl& d : b.decls) {
            switch (d.kind) {
            case Decl::Kind::Variable:
                scopes_.back().insert(d.name,
                                      d.type.base == TypeSpec::Base::RowType ? Kind::Record
                                          : d.constant                       ? Kind::Constant
                                                                             : Kind::Variable);
                break;
            case Decl::Kind::Cursor: scopes_.back().insert(d.name, Kind::Cursor); break;
            case Decl::Kind::Exception: scopes_.back().insert(d.name, Kind::Exception); break;
            case Decl::Kind::ExceptionInit:
                if (scopes_.back().value(d.name, Kind::Variable) != Kind::Exception)
                    undeclared(d.token, d.name);
                break;
            }
        }
        list(b.body);
        for (const Handler& h : b.handlers) {
            for (const QStringList& n : h.names)
                exceptionName(h.token, n);
            list(h.body);
        }
        scopes_.pop_back();
    }

    void list(const StmtList& l)
    {
        for (const StmtPtr& s : l)
            stmt(*s);
    }

    void exceptionName(int token, const QStringList& n) const
    {
        const QString name = n.join(QLatin1Char('.'));
        // lookup gives an empty optional for an unknown name, which does not equal
        // Kind::Exception, so that case falls through to the error.
        if (name == QLatin1String("OTHERS") || predefinedExceptions().contains(name) || lookup(name) == Kind::Exception)
            return;
        undeclared(token, name);
    }

    void target(const Target& t) const
    {
        // Binds are not declared in the block, so there is nothing to look up; assign even creates
        // an entry for one that was not passed in.
        if (t.bind)
            return;
        // Three shapes fit: a plain name for a scalar, record.field for a field, and a plain name
        // for a whole %ROWTYPE record. A declared name used in another shape, such as two parts on
        // a scalar, is still tried as a package variable before it counts as undeclared.
        if (const auto k = lookup(t.name.first())) {
            const bool scalar = t.name.size() == 1 && (*k == Kind::Variable || *k == Kind::Constant);
            const bool field = t.name.size() == 2 && (*k == Kind::Record || *k == Kind::ConstantRecord);
            const bool whole = t.name.size() == 1 && *k == Kind::Record;
            if (*k == Kind::Constant || *k == Kind::ConstantRecord)
                fail(t.token,
                     QStringLiteral("PLS-00363: expression '%1' cannot be used as an assignment target")
                         .arg(t.name.join(QLatin1Char('.'))));
            if (scalar || field || whole)
                return;
        }
        if (findPackageVariable(t.name, session_))
            return;
        undeclared(t.token, t.name.join(QLatin1Char('.')));
    }

    void cursor(int token, const QString& name) const
    {
        if (lookup(name) != Kind::Cursor)
            undeclared(token, name);
    }

    // Checks only the names of targets, procedures, exceptions and cursors. Conditions, other
    // expressions and the SQL text itself are not looked at, so an unknown name in them shows up
    // when the statement runs.
    void stmt(const Stmt& s)
    {
        switch (s.kind) {
        case Stmt::Kind::Block: block(*s.block); break;
        case Stmt::Kind::Assign: target(s.target); break;
        case Stmt::Kind::Sql:
            for (const Target& t : s.sql.into)
                target(t);
            break;
        case Stmt::Kind::If:
        case Stmt::Kind::Case:
            for (const auto& b : s.branches)
                list(b.second);
            list(s.elseBody);
            break;
        case Stmt::Kind::Loop:
            scopes_.emplace_back();
            // The cursor is looked up before the index is entered, so a loop whose index has the
            // cursor's own name still finds the cursor. The index is known only inside this loop.
            if (s.loopKind == Stmt::LoopKind::ForCursor)
                cursor(s.token, s.name.first());
            if (!s.index.isEmpty())
                scopes_.back().insert(s.index,
                                      s.loopKind == Stmt::LoopKind::ForRange ? Kind::Constant : Kind::ConstantRecord);
            list(s.body);
            scopes_.pop_back();
            break;
        case Stmt::Kind::Call: {
            const QString name = s.name.join(QLatin1Char('.'));
            // A stored function passes here too; callProcedure is where a routine that is not a
            // procedure is refused.
            if (!isBuiltinProcedure(name) && !findRoutine(s.name, session_))
                undeclared(s.token, name);
            break;
        }
        case Stmt::Kind::Raise:
            if (!s.name.isEmpty())
                exceptionName(s.token, s.name);
            break;
        case Stmt::Kind::Open:
        case Stmt::Kind::Close: cursor(s.token, s.name.first()); break;
        case Stmt::Kind::Fetch:
            cursor(s.token, s.name.first());
            for (const Target& t : s.into)
                target(t);
            break;
        case Stmt::Kind::ExecuteImmediate:
            for (const Target& t : s.into)
                target(t);
            break;
        default: break;
        }
    }

    const Program& prog_;
    const Session& session_;
    std::vector<QHash<QString, Kind>> scopes_;
};

// Executes one Program that has passed Checker. It keeps references to the connection, session,
// engine and program, so these must outlive it. Names are looked up again here, since Checker does
// not see those inside expressions.
class Runtime {
public:
    Runtime(Connection& connection, const Program& program, const std::vector<BindValue>& binds)
        : conn_(connection)
        , session_(connection.session())
        , engine_(connection.engine())
        , prog_(program)
    {
        for (const BindValue& b : binds) {
            BindValue copy = b;
            // Empty text counts as NULL in this dialect, so an empty bind is stored as a null
            // QVariant; the type it was given stays.
            if (isText(copy.value) && copy.value.toString().isEmpty())
                copy.value = QVariant();
            // Keys are upper-cased. Two binds whose names differ only in case fall together, and
            // the later one wins.
            binds_.insert(b.name.toUpper(), copy);
        }
    }

    // Runs the block; a failure undoes what the block did since it began (or since its last COMMIT).
    void run()
    {
        savepoint_ = QStringLiteral("PLSQL_BLOCK_%1").arg(++savepointCounter);
        engine_.savepoint(savepoint_);
        try {
            execBlock(prog_.root);
        } catch (...) {
            try {
                engine_.rollbackToSavepoint(savepoint_);
                engine_.releaseSavepoint(savepoint_);
            } catch (const DatabaseError&) {
                // The failure itself is what the caller must see.
            }
            // Rethrows the original exception object, even though the inner catch may have dealt
            // with another one, so a UserException keeps its type and id for the caller.
            throw;
        }
        // Releasing keeps the block's changes as part of the surrounding transaction; nothing is
        // committed here.
        engine_.releaseSavepoint(savepoint_);
    }

private:
    // ---------- places in the text ----------

    const Token& tok(int i) const { return prog_.tokens[size_t(i)]; }

    [[noreturn]] void failAt(int token, const QString& message) const
    {
        throw compileError(tok(token).line, tok(token).column, message);
    }

    [[noreturn]] void undeclared(int token, const QString& name) const
    {
        failAt(token, QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
    }

    void positionalOnly(int token, const QStringList& argNames, const QString& routine) const
    {
        // Stored routines and SQL functions receive a plain list of values, so a name given to an
        // argument would have nowhere to go.
        if (!argNames.isEmpty())
            failAt(token, QStringLiteral("PLS-00999: named arguments are not supported in calls of '%1'").arg(routine));
    }

    // Evaluates from left to right, which counts when the arguments are calls with side effects.
    std::vector<QVariant> evalAll(const std::vector<ExprPtr>& list)
    {
        std::vector<QVariant> values;
        values.reserve(list.size());
        for (const ExprPtr& e : list)
            values.push_back(eval(*e));
        return values;
    }

    // ---------- scopes ----------

    // The innermost declaration of a name among one kind of the scopes' members.
    template <typename T>
    T* findInScopes(std::map<QString, T> Scope::*member, const QString& name) const
    {
        // Follows the parent links outwards from the current scope, so the nearest declaration
        // wins. The result is null for an unknown name, and callers either report that or go on to
        // try the name as something else.
        for (Scope* s = scope_; s; s = s->parent) {
            auto it = (s->*member).find(name);
            if (it != (s->*member).end())
                return &it->second;
        }
        return nullptr;
    }

    Variable* findVariable(const QString& name) const { return findInScopes(&Scope::vars, name); }
    Cursor* findCursor(const QString& name) const { return findInScopes(&Scope::cursors, name); }
    const ExceptionDef* findException(const QString& name) const { return findInScopes(&Scope::exceptions, name); }

    // Opens a scope for as long as the guard lives and restores the previous one on every way out,
    // exceptions included. Inner scopes keep the address of this one, so guards must end in
    // reverse order of creation, as local variables do.
    struct ScopeGuard {
        Runtime& rt;
        Scope scope;
        explicit ScopeGuard(Runtime& r)
            : rt(r)
        {
            // The old scope has to be saved before scope_ is overwritten, or the outer names would
            // be lost.
            scope.parent = r.scope_;
            r.scope_ = &scope;
        }
        ~ScopeGuard() { rt.scope_ = scope.parent; }
    };

    std::optional<PackageVariable> packageVariable(const QStringList& chain) const
    {
        return findPackageVariable(chain, session_);
    }

    const StoredObject* storedRoutine(const QStringList& chain) const { return findRoutine(chain, session_); }

    // ---------- declarations ----------

    TypeSpec resolveType(const TypeSpec& t, int token, bool* isRecord, Record* record)
    {
        *isRecord = false;
        // Anchored types are settled when the declaration runs. A column's type and a table's
        // fields come from a query with WHERE 1 = 0, which returns the column descriptions but no
        // rows.
        switch (t.base) {
        case TypeSpec::Base::VariableType: {
            const Variable* v = findVariable(t.anchor.first());
            if (!v)
                undeclared(token, t.anchor.first());
            *isRecord = v->isRecord;
            *record = v->record;
            return v->type;
        }
        case TypeSpec::Base::ColumnType: {
            // The last part of the anchor is the column, the rest names the table: HR.EMP.SAL%TYPE
            // asks for "SELECT SAL FROM HR.EMP WHERE 1 = 0".
            QStringList table = t.anchor;
            const QString column = table.takeLast();
            const ResultSet r
                = engine_.run(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(column, table.join(QLatin1Char('.'))),
                              {});
            return typeOfColumn(r.columns.empty() ? ColumnType::Unknown : r.columns.front().type);
        }
        case TypeSpec::Base::RowType: {
            *isRecord = true;
            // A single name is tried as a cursor before it is taken for a table. The empty field
            // list left here is the sign for assignRow to take the names from the first row it
            // gets.
            if (t.anchor.size() == 1 && findCursor(t.anchor.first()))
                return t; // fields come with the first FETCH
            const ResultSet r
                = engine_.run(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t.anchor.join(QLatin1Char('.'))), {});
            for (const ResultColumn& c : r.columns) {
                // Each field starts out as NULL, so reading it before anything was fetched gives
                // NULL and not the error for an undeclared component.
                record->fields << c.name.toUpper();
                record->values.insert(c.name.toUpper(), QVariant());
            }
            return t;
        }
        default: return t;
        }
    }

    void declare(const std::vector<Decl>& decls)
    {
        // Declarations run in source order, so an initial value can use what was declared above
        // it.
        for (const Decl& d : decls) {
            switch (d.kind) {
            case Decl::Kind::Variable: {
                Variable v;
                v.type = resolveType(d.type, d.token, &v.isRecord, &v.record);
                v.constant = d.constant;
                v.notNull = d.notNull;
                if (d.init) {
                    if (v.isRecord)
                        failAt(d.token, wrongTypeMessage());
                    v.value = coerce(v.type, eval(*d.init));
                    // The test looks at the coerced value, since that is the one stored.
                    if (v.notNull && v.value.isNull())
                        throw oraError(6502, QStringLiteral("PL/SQL: numeric or value error"));
                }
                // The variable enters the scope only after its initial value has been worked out
                // and accepted, so an initial value that mentions the same name reads an outer
                // variable.
                scope_->vars[d.name] = std::move(v);
                break;
            }
            // Creates a closed cursor and remembers its declaration; the query does not run before
            // OPEN or a FOR loop.
            case Decl::Kind::Cursor: scope_->cursors[d.name].decl = &d; break;
            case Decl::Kind::Exception:
                // The token position tells same-named exceptions apart: LATE declared at token 3
                // and again at token 40 gives the ids "LATE@3" and "LATE@40".
                scope_->exceptions[d.name] = ExceptionDef{QStringLiteral("%1@%2").arg(d.name).arg(d.token), 0};
                break;
            case Decl::Kind::ExceptionInit: {
                auto it = scope_->exceptions.find(d.name);
                if (it == scope_->exceptions.end())
                    undeclared(d.token, d.name);
                it->second.code = std::abs(d.errorCode);
                break;
            }
            }
        }
    }

    // ---------- blocks and statements ----------

    Flow execBlock(const Block& b)
    {
        // The guard spans the handlers as well, so they still see the variables of the block that
        // failed.
        ScopeGuard guard(*this);
        declare(b.decls); // a failure here is not for this block's handlers
        try {
            return execList(b.body);
        } catch (const DatabaseError& e) {
            for (const Handler& h : b.handlers) {
                if (!handles(h, e))
                    continue;
                // While a handler runs, its error is on top of this stack, where a bare RAISE,
                // SQLCODE and SQLERRM look for it. Pop removes it on every way out, so once a
                // nested handler ends, the outer error is the current one again.
                handling_.push_back(std::current_exception());
                struct Pop {
                    std::vector<std::exception_ptr>& v;
                    ~Pop() { v.pop_back(); }
                } pop{handling_};
                // An error raised in the handler leaves this block at once and is not offered to
                // its other handlers. Nothing is rolled back here either: what the body changed
                // before it failed is still in place when the handler starts.
                return execList(h.body);
            }
            // No handler fits, so the same exception object goes on to the enclosing block.
            throw;
        }
    }

    bool handles(const Handler& h, const DatabaseError& e) const
    {
        // Null when the error came from the database or from RAISE_APPLICATION_ERROR and not from
        // raising a declared exception.
        const auto* user = dynamic_cast<const UserException*>(&e);
        for (const QStringList& n : h.names) {
            const QString name = n.join(QLatin1Char('.'));
            if (name == QLatin1String("OTHERS"))
                return true;
            if (const ExceptionDef* def = findException(name)) {
                if (user && user->id() == def->id)
                    return true;
                if (def->code != 0 && codeOf(e) == def->code)
                    return true;
                continue;
            }
            const auto p = predefinedExceptions().constFind(name);
            if (p == predefinedExceptions().constEnd())
                undeclared(h.token, name);
            if (!user && (codeOf(e) == *p || (*p == 1403 && codeOf(e) == 100)))
                return true;
        }
        return false;
    }

    Flow execList(const StmtList& list)
    {
        for (const StmtPtr& s : list) {
            const Flow f = exec(*s);
            if (f != Flow::Normal)
                return f;
        }
        return Flow::Normal;
    }

    Flow exec(const Stmt& s)
    {
        switch (s.kind) {
        case Stmt::Kind::Block: {
            const Flow f = execBlock(*s.block);
            return f;
        }
        case Stmt::Kind::Assign: assign(s.target, eval(*s.value)); return Flow::Normal;
        case Stmt::Kind::Sql: execSql(s.sql, s.token); return Flow::Normal;
        case Stmt::Kind::If:
            for (const auto& [cond, body] : s.branches)
                if (isTrue(eval(*cond), cond->token))
                    return execList(body);
            // No branch was true, and a NULL condition counts as not true; without ELSE the
            // statement then does nothing.
            return s.hasElse ? execList(s.elseBody) : Flow::Normal;
        case Stmt::Kind::Case: {
            // The selector is evaluated once, however many WHEN branches follow.
            const QVariant selector = s.value ? eval(*s.value) : QVariant();
            for (const auto& [when, body] : s.branches) {
                const QVariant w = eval(*when);
                // compare returns an optional. An empty one, for a comparison that can't be
                // decided, does not equal 0, so the branch is not taken.
                if (s.value ? compare(selector, w) == std::optional<int>(0) : isTrue(w, when->token))
                    return execList(body);
            }
            // Unlike IF, a CASE statement in which nothing matches and no ELSE is given is an
            // error, which a CASE_NOT_FOUND handler catches by the number 6592.
            if (!s.hasElse)
                throw oraError(6592, QStringLiteral("CASE not found while executing CASE statement"));
            return execList(s.elseBody);
        }
        case Stmt::Kind::Loop: return execLoop(s);
        case Stmt::Kind::Exit:
        case Stmt::Kind::Continue:
            if (s.value && !isTrue(eval(*s.value), s.value->token))
                return Flow::Normal;
            // Left here for execLoop, which compares it with each loop's label on the way out. An
            // empty label means the innermost loop.
            loopLabel_ = s.label;
            return s.kind == Stmt::Kind::Exit ? Flow::Exit : Flow::Continue;
        case Stmt::Kind::Call: callProcedure(s); return Flow::Normal;
        // raise does not return, so control never falls into the next case.
        case Stmt::Kind::Raise: raise(s);
        case Stmt::Kind::Null: return Flow::Normal;
        case Stmt::Kind::Commit:
            engine_.commitAll();
            // Savepoints end with their transaction. The block sets its own again, so that a later
            // failure rolls back to this point and run finds a savepoint to release.
            engine_.savepoint(savepoint_);
            return Flow::Normal;
        case Stmt::Kind::Rollback:
            if (!s.name.isEmpty()) {
                engine_.rollbackToSavepoint(s.name.first());
            } else {
                engine_.run(QStringLiteral("ROLLBACK"), {});
                // A full rollback discards savepoints as well, so the block's own is set again
                // here for the same reason as after COMMIT.
                engine_.savepoint(savepoint_);
            }
            return Flow::Normal;
        case Stmt::Kind::Savepoint: engine_.savepoint(s.name.first()); return Flow::Normal;
        case Stmt::Kind::Open: openCursor(cursorNamed(s.name.first(), s.token), s.args, s.token); return Flow::Normal;
        case Stmt::Kind::Fetch: {
            Cursor& c = cursorNamed(s.name.first(), s.token);
            if (!c.open)
                throw predefinedError(1001);
            // A fetch past the last row is no error. The targets keep their values and only
            // `found` turns false, which is how %NOTFOUND ends a loop.
            if (c.next < c.rows.size()) {
                assignRow(s.into, c.columns, c.rows[c.next], s.token);
                // Moves on only after the row was assigned; if assignRow throws, the row is not
                // counted.
                ++c.next;
                c.found = true;
            } else {
                c.found = false;
            }
            return Flow::Normal;
        }
        case Stmt::Kind::Close: {
            Cursor& c = cursorNamed(s.name.first(), s.token);
            if (!c.open)
                throw predefinedError(1001);
            // The declaration stays in place, so the same cursor can be opened again.
            c.open = false;
            c.rows.clear();
            return Flow::Normal;
        }
        case Stmt::Kind::Return: return Flow::Return;
        case Stmt::Kind::ExecuteImmediate: executeImmediate(s); return Flow::Normal;
        }
        return Flow::Normal;
    }

    Flow execLoop(const Stmt& s)
    {
        // What a loop does with a flow that leaves its body: EXIT and CONTINUE without a label, or
        // with this loop's label, stop here.
        auto mine = [&](Flow f) {
            // False for Return and for a label that names another loop; such a flow is passed up
            // unchanged.
            return (f == Flow::Exit || f == Flow::Continue) && (loopLabel_.isEmpty() || loopLabel_ == s.label);
        };
        // Runs the body once. An empty result means that this loop carries on or ends as *stop
        // says. A value belongs to an outer loop or is a Return, and execLoop must hand it on as
        // it is.
        auto body = [&](bool* stop) -> std::optional<Flow> {
            const Flow f = execList(s.body);
            if (f == Flow::Normal)
                return std::nullopt;
            if (mine(f)) {
                loopLabel_.clear();
                *stop = f == Flow::Exit;
                return std::nullopt;
            }
            return f;
        };

        bool stop = false;
        switch (s.loopKind) {
        case Stmt::LoopKind::Basic:
        case Stmt::LoopKind::While:
            while (!stop) {
                if (s.loopKind == Stmt::LoopKind::While && !isTrue(eval(*s.value), s.value->token))
                    break;
                if (auto f = body(&stop))
                    return *f;
            }
            return Flow::Normal;
        case Stmt::LoopKind::ForRange: {
            // Both bounds are evaluated once, before the index exists, so the body can't change
            // the number of passes, and a bound that uses the index's name means an outer
            // variable.
            const QVariant lo = eval(*s.low), hi = eval(*s.high);
            if (lo.isNull() || hi.isNull())
                throw oraError(6502, QStringLiteral("PL/SQL: numeric or value error"));
            // Bounds are rounded to whole numbers with halves away from zero: 1 .. 2.5 runs 1, 2,
            // 3.
            const qlonglong a = std::llround(toDouble(lo)), b = std::llround(toDouble(hi));
            ScopeGuard guard(*this);
            Variable& index = scope_->vars[s.index];
            index.type.base = TypeSpec::Base::Integer;
            index.constant = true;
            // The lower bound comes first in the source for both directions: REVERSE 1 .. 3 gives
            // 3, 2, 1. When the low bound is above the high one, as in 5 .. 1, neither direction
            // runs a single pass.
            for (qlonglong i = s.reverse ? b : a; s.reverse ? i >= a : i <= b; i += s.reverse ? -1 : 1) {
                index.value = i;
                if (auto f = body(&stop))
                    return *f;
                if (stop)
                    break;
            }
            return Flow::Normal;
        }
        case Stmt::LoopKind::ForCursor:
        case Stmt::LoopKind::ForQuery: {
            Cursor implicit;
            // A loop over a declared cursor works on that cursor itself, so the body can ask for
            // its attributes; a loop over a query uses the local one, which has no name to ask by.
            Cursor* c = &implicit;
            if (s.loopKind == Stmt::LoopKind::ForCursor) {
                c = &cursorNamed(s.name.first(), s.token);
                openCursor(*c, s.args, s.token);
            } else {
                runQuery(implicit, s.sql, s.token);
            }
            // Closes the cursor on every way out, exceptions and Return included. It is created
            // only after the opening has succeeded: if the cursor was already open, openCursor
            // throws first and the cursor stays open as it was.
            struct Closer {
                Cursor* c;
                ~Closer()
                {
                    c->open = false;
                    c->rows.clear();
                }
            } closer{c};
            ScopeGuard guard(*this);
            Variable& rec = scope_->vars[s.index];
            rec.isRecord = true;
            rec.constant = true;
            for (const ResultColumn& col : c->columns)
                rec.record.fields << col.name.toUpper();
            while (c->next < c->rows.size() && !stop) {
                // `next` moves before the body runs, so %ROWCOUNT inside the loop already counts
                // the current row.
                const auto& row = c->rows[c->next++];
                c->found = true;
                // Column i of the row goes to field i. If two columns share a name, the later
                // one's value stays.
                for (int i = 0; i < rec.record.fields.size(); ++i)
                    rec.record.values.insert(rec.record.fields[i], row[size_t(i)]);
                if (auto f = body(&stop))
                    return *f;
            }
            return Flow::Normal;
        }
        }
        return Flow::Normal;
    }

    [[noreturn]] void raise(const Stmt& s)
    {
        // Without a name the error of the innermost running handler is thrown again as the same
        // object, with its type, text and code.
        if (s.name.isEmpty()) {
            if (handling_.empty())
                failAt(s.token,
                       QStringLiteral(
                           "PLS-00367: a RAISE statement with no exception name must be inside an exception handler"));
            std::rethrow_exception(handling_.back());
        }
        const QString name = s.name.join(QLatin1Char('.'));
        // The declaration's id travels with the exception, so a handler is matched by declaration
        // and not by name. A number from 20000 to 20999 has no message of its own, other numbers
        // borrow the text of predefinedError, and without a number the code is 6510 and `mapped`
        // is false.
        if (const ExceptionDef* def = findException(name)) {
            if (def->code >= 20000 && def->code <= 20999)
                throw UserException(QStringLiteral("ORA-%1: ").arg(def->code), def->code, def->id, true);
            if (def->code != 0)
                throw UserException(predefinedError(def->code).text(), def->code, def->id, true);
            throw UserException(QStringLiteral("ORA-06510: PL/SQL: unhandled user-defined exception"), 6510, def->id,
                                false);
        }
        const auto p = predefinedExceptions().constFind(name);
        if (p == predefinedExceptions().constEnd())
            undeclared(s.token, name);
        throw predefinedError(*p);
    }

    // ---------- SQL ----------

    // The statement text with the block's variables made into binds, and the binds it needs.
    std::pair<QString, std::vector<BindValue>> sqlWithBinds(int first, int last, int skipFirst, int skipLast)
    {
        // Walks the tokens from `first` up to but not including `last` and copies the source
        // between replacements, so spacing survives; `pos` marks how far it has copied. The INTO
        // clause, from skipFirst to before skipLast, is cut out. With variables V_NAME and V_ID,
        // "SELECT name INTO v_name FROM emp WHERE id = v_id" becomes "SELECT name  FROM emp WHERE
        // id = :PLSQL_V1" if it is the block's first replacement.
        QString out;
        std::vector<BindValue> binds;
        QSet<QString> bound;
        int pos = tok(first).start;
        auto copyUpTo = [&](int offset) {
            out += prog_.source.mid(pos, offset - pos);
            pos = offset;
        };
        auto addBind = [&](const QString& name, const QVariant& value, BindType type) {
            // A bind that the statement uses twice is passed once; the generated names don't
            // repeat.
            if (bound.contains(name))
                return;
            bound.insert(name);
            if (isBoolean(value))
                throw oraError(6550, wrongTypeMessage());
            // A bind's own type wins; only Unknown is replaced by a type read from the value.
            binds.push_back(BindValue{name, type == BindType::Unknown ? bindTypeOf(value) : type, value});
        };

        // Where a name is a column of the statement and never a variable: the targets of UPDATE ...
        // SET and the column list of INSERT INTO.
        const QString verb = tok(first).text;
        int depth = 0;
        bool inSet = false;
        // -1 means the column list has not been met, a positive number is the depth of the list
        // being read, and -2 means it is over, so that later parentheses are not mistaken for it.
        int insertColumnsDepth = -1;
        bool sawInsertTable = false;

        for (int k = first; k < last;) {
            if (k == skipFirst) {
                copyUpTo(tok(k).start);
                // Keeps the words on both sides of the cut apart.
                out += QLatin1Char(' ');
                k = skipLast;
                pos = tok(k).start;
                continue;
            }
            const Token& t = tok(k);
            if (t.isSymbol("(")) {
                ++depth;
                // The column list follows the table name (or its alias) directly; VALUES ( does not.
                const Token& before = tok(k - 1);
                if (verb == QLatin1String("INSERT") && sawInsertTable && insertColumnsDepth == -1 && depth == 1
                    && ((before.kind == TokenKind::Identifier && !sqlKeywords().contains(before.text))
                        || before.kind == TokenKind::QuotedIdentifier))
                    insertColumnsDepth = depth;
            } else if (t.isSymbol(")")) {
                if (depth == insertColumnsDepth)
                    insertColumnsDepth = -2; // the list is over
                --depth;
            }
            // Only words outside parentheses switch these flags, so the WHERE of a subquery inside
            // SET does not end the SET part.
            if (depth == 0 && t.kind == TokenKind::Identifier) {
                if (verb == QLatin1String("UPDATE") && t.text == QLatin1String("SET"))
                    inSet = true;
                else if (t.text == QLatin1String("WHERE"))
                    inSet = false;
                if (verb == QLatin1String("INSERT") && t.text == QLatin1String("INTO"))
                    sawInsertTable = true;
            }
            if (t.kind == TokenKind::Bind) {
                const auto it = binds_.constFind(t.text);
                if (it == binds_.constEnd())
                    throw oraError(1008, QStringLiteral("not all variables bound"));
                // The bind stays in the text as written and only its value is added, so nothing is
                // copied or replaced here.
                addBind(t.text, it->value, it->type);
                ++k;
                continue;
            }
            // A name after a dot belongs to the chain before it and one after a percent sign is an
            // attribute, so neither can start a name of its own.
            const bool nameStart = (t.kind == TokenKind::Identifier || t.kind == TokenKind::QuotedIdentifier)
                && !(k > first && (tok(k - 1).isSymbol(".") || tok(k - 1).isSymbol("%")));
            if (!nameStart) {
                ++k;
                continue;
            }
            QStringList chain{t.text};
            // Ends up one past the last token of the chain; the tests below look at that token to
            // see what follows the name.
            int j = k + 1;
            while (j + 1 < last && tok(j).isSymbol(".")
                   && (tok(j + 1).kind == TokenKind::Identifier || tok(j + 1).kind == TokenKind::QuotedIdentifier)) {
                chain << tok(j + 1).text;
                j += 2;
            }
            const bool call = j < last && tok(j).isSymbol("(");
            const bool keyword = chain.size() == 1 && t.kind == TokenKind::Identifier && sqlKeywords().contains(t.text);
            const Token* prev = k > first ? &tok(k - 1) : nullptr;
            // A name directly after another name, a number, a string or a closing parenthesis is
            // an alias: in "FROM emp e" the word e follows emp. After a keyword, a comma or an
            // operator it can still be a variable.
            const bool alias = prev
                && ((prev->kind == TokenKind::Identifier && !sqlKeywords().contains(prev->text))
                    || prev->kind == TokenKind::QuotedIdentifier || prev->kind == TokenKind::Number
                    || prev->kind == TokenKind::String || prev->isSymbol(")"));
            // In "SET sal = sal + 1" the first sal follows SET and stands before "=", so it stays
            // a column; the second follows "=" and may be a variable.
            const bool setTarget = inSet && depth == 0 && j < last && tok(j).isSymbol("=") && prev
                && (prev->isWord("SET") || prev->isSymbol(","));
            // With a variable ID, "INSERT INTO emp (id) VALUES (id)" keeps the first id as a
            // column, while the second becomes a bind.
            const bool insertColumn = insertColumnsDepth > 0 && depth == insertColumnsDepth;
            if (call || keyword || alias || setTarget || insertColumn) {
                k = j;
                continue;
            }
            std::optional<QVariant> value;
            if (chain.size() == 1) {
                if (const Variable* v = findVariable(chain.first()); v && !v->isRecord)
                    value = v->value;
            } else if (chain.size() == 2) {
                // A field that the record lacks fails at once. If the first part is not a record,
                // as with a table alias and its column, the name is tried as a package variable
                // and otherwise stays in the text for the engine.
                if (const Variable* v = findVariable(chain.first()); v && v->isRecord)
                    value = recordField(*v, chain[1], k);
            }
            if (!value && chain.size() >= 2) {
                if (const auto pv = packageVariable(chain))
                    value = session_.packageVariable(pv->name);
            }
            // Whether something was found counts, not what it holds: a variable that is NULL is
            // still replaced by a bind.
            if (value) {
                // The counter runs on through the whole block, and each place where a variable is
                // used gets its own bind.
                const QString bindName = QStringLiteral("PLSQL_V%1").arg(++bindCounter_);
                copyUpTo(t.start);
                out += QLatin1Char(':') + bindName;
                pos = tok(j - 1).end;
                addBind(bindName, *value, BindType::Unknown);
            }
            k = j;
        }
        copyUpTo(tok(last - 1).end);
        return {out, binds};
    }

    ResultSet runSql(const SqlText& sql)
    {
        auto [text, binds] = sqlWithBinds(sql.first, sql.last, sql.intoFirst, sql.intoLast);
        return engine_.run(text, binds);
    }

    void execSql(const SqlText& sql, int token)
    {
        // A statement that starts with SELECT or WITH is a query and must have INTO; the rest are
        // judged by the number of rows they affected, and 0 is no error for them.
        const bool query = tok(sql.first).isWord("SELECT") || tok(sql.first).isWord("WITH");
        if (query && sql.into.empty())
            failAt(token, QStringLiteral("PLS-00428: an INTO clause is expected in this SELECT statement"));
        const ResultSet r = runSql(sql);
        if (!query) {
            sqlRowcount_ = r.rowsAffected;
            return;
        }
        // SELECT INTO needs exactly one row. The row count is set before each throw, so a handler
        // reads SQL%ROWCOUNT as 0 after no row and as 1 after too many.
        if (r.rows.empty()) {
            sqlRowcount_ = 0;
            throw predefinedError(1403);
        }
        if (r.rows.size() > 1) {
            sqlRowcount_ = 1;
            throw predefinedError(1422);
        }
        sqlRowcount_ = 1;
        assignRow(sql.into, r.columns, r.rows.front(), token);
    }

    void runQuery(Cursor& c, const SqlText& sql, int token)
    {
        // Tested before anything is touched, so a cursor that is already open keeps its rows and
        // its position.
        if (c.open)
            throw predefinedError(6511);
        if (!sql.into.empty())
            failAt(token, QStringLiteral("PLS-00999: INTO is not allowed in a cursor"));
        // The query runs to its end here, and later fetches read from this copy. The cursor is
        // changed only after the engine has returned, so a failing query leaves it closed.
        ResultSet r = runSql(sql);
        c.columns = std::move(r.columns);
        c.rows = std::move(r.rows);
        c.next = 0;
        c.found.reset();
        c.open = true;
    }

    Cursor& cursorNamed(const QString& name, int token)
    {
        Cursor* c = findCursor(name);
        if (!c)
            undeclared(token, name);
        return *c;
    }

    void openCursor(Cursor& c, const std::vector<ExprPtr>& args, int token)
    {
        const Decl& d = *c.decl;
        std::vector<QVariant> values = evalAll(args);
        // Missing arguments at the end take their defaults, up to the first parameter that has
        // none; the count below then catches what is still missing or too much. For parameters
        // (low, high DEFAULT 5), the single argument 1 gives the values 1 and 5.
        for (size_t i = values.size(); i < d.params.size() && d.params[i].init; ++i)
            values.push_back(eval(*d.params[i].init));
        if (values.size() != d.params.size())
            failAt(token, QStringLiteral("PLS-00306: wrong number or types of arguments in call to '%1'").arg(d.name));
        // The parameters live only while the query runs, which is enough because runQuery reads
        // the complete result. The arguments were evaluated before this scope opened, so they mean
        // the caller's names.
        ScopeGuard guard(*this);
        for (size_t i = 0; i < d.params.size(); ++i) {
            Variable& p = scope_->vars[d.params[i].name];
            bool rec = false;
            Record unused;
            p.type = resolveType(d.params[i].type, d.token, &rec, &unused);
            p.value = coerce(p.type, values[i]);
            p.constant = true;
        }
        runQuery(c, d.query, token);
    }

    void assignRow(const std::vector<Target>& into, const std::vector<ResultColumn>& columns,
                   const std::vector<QVariant>& row, int token)
    {
        // One plain name that stands for a record takes the whole row; in the other cases each
        // target takes one column.
        if (into.size() == 1 && !into.front().bind && into.front().name.size() == 1) {
            if (Variable* v = findVariable(into.front().name.first()); v && v->isRecord) {
                // A record declared after a cursor gets its field names from the first row. From
                // then on only the number of columns has to agree, and values go in by position,
                // not by name.
                if (v->record.fields.isEmpty())
                    for (const ResultColumn& c : columns)
                        v->record.fields << c.name.toUpper();
                if (v->record.fields.size() != int(columns.size()))
                    throw oraError(6504,
                                   QStringLiteral(
                                       "PL/SQL: Return types of Result Set variables or query do not match"));
                for (int i = 0; i < v->record.fields.size(); ++i)
                    v->record.values.insert(v->record.fields[i], row[size_t(i)]);
                return;
            }
        }
        // The messages look from the side of the targets: two targets for three columns is too
        // many values, four targets is not enough.
        if (into.size() != columns.size())
            failAt(token,
                   into.size() < columns.size() ? QStringLiteral("PL/SQL: ORA-00913: too many values")
                                                : QStringLiteral("PL/SQL: ORA-00947: not enough values"));
        // Targets are filled one after the other; when one fails, those before it keep their new
        // values.
        for (size_t i = 0; i < into.size(); ++i)
            assign(into[i], row[i]);
    }

    void executeImmediate(const Stmt& s)
    {
        const QVariant text = toText(eval(*s.value));
        if (text.isNull())
            throw oraError(900, QStringLiteral("invalid SQL statement"));
        std::vector<BindValue> binds;
        // Placeholders of dynamic SQL bind by position, whatever their names.
        const std::vector<Token> toks = tokenize(text.toString());
        QStringList names;
        // A name that appears several times is listed once and takes one argument, so ":A + :B +
        // :A" needs two.
        for (const Token& t : toks)
            if (t.kind == TokenKind::Bind && !names.contains(t.text))
                names << t.text;
        if (names.size() != int(s.args.size()))
            throw oraError(1008, QStringLiteral("not all variables bound"));
        for (int i = 0; i < names.size(); ++i) {
            const QVariant v = eval(*s.args[size_t(i)]);
            binds.push_back(BindValue{names[i], bindTypeOf(v), v});
        }
        const QString sql = text.toString().trimmed();
        // A block in the text gets a Runtime of its own. It sees the binds built above but none of
        // this block's variables, and when it fails it rolls back to its own savepoint before the
        // error arrives here.
        if (isAnonymousBlock(sql)) {
            runBlock(conn_, sql, binds);
            return;
        }
        const ResultSet r = engine_.run(sql, binds);
        // INTO follows the rule of SELECT INTO: exactly one row, else 1403 or 1422.
        if (!s.into.empty()) {
            if (r.rows.empty())
                throw predefinedError(1403);
            if (r.rows.size() > 1)
                throw predefinedError(1422);
            assignRow(s.into, r.columns, r.rows.front(), s.token);
        }
        // Set last, so an error in the INTO part leaves SQL%ROWCOUNT as it was.
        sqlRowcount_ = r.isQuery() ? qint64(r.rows.size()) : r.rowsAffected;
    }

    // ---------- assignment ----------

    QVariant recordField(const Variable& v, const QString& field, int token) const
    {
        const auto it = v.record.values.constFind(field);
        if (it == v.record.values.constEnd())
            failAt(token, QStringLiteral("PLS-00302: component '%1' must be declared").arg(field));
        return *it;
    }

    void assign(const Target& t, const QVariant& value)
    {
        if (t.bind) {
            BindValue& b = binds_[t.name.first()];
            b.name = t.name.first();
            b.value = value;
            // A bind keeps the type it came with; only an Unknown one takes the type of the new
            // value.
            if (b.type == BindType::Unknown)
                b.type = bindTypeOf(value);
            return;
        }
        if (Variable* v = findVariable(t.name.first())) {
            if (v->constant)
                failAt(t.token,
                       QStringLiteral("PLS-00363: expression '%1' cannot be used as an assignment target")
                           .arg(t.name.join(QLatin1Char('.'))));
            if (t.name.size() == 1 && !v->isRecord) {
                // The value is stored only after the conversion and the NOT NULL test have passed,
                // so a refused assignment leaves the old value in place.
                const QVariant c = coerce(v->type, value);
                if (v->notNull && c.isNull())
                    throw oraError(6502, QStringLiteral("PL/SQL: numeric or value error"));
                v->value = c;
                return;
            }
            if (t.name.size() == 2 && v->isRecord) {
                // Called only for its check: without it, the insert below would add a field that
                // the record never had.
                recordField(*v, t.name[1], t.token);
                // Fields carry no type here, so the value goes in without conversion; only empty
                // text is turned into NULL.
                v->record.values.insert(t.name[1], isText(value) && value.toString().isEmpty() ? QVariant() : value);
                return;
            }
        }
        if (const auto pv = packageVariable(t.name)) {
            // The value is kept in the session and not in this object, so it outlives the block.
            // The variable's type comes as text and is parsed for the conversion.
            session_.setPackageVariable(pv->name, coerce(parseType(pv->type), value));
            return;
        }
        undeclared(t.token, t.name.join(QLatin1Char('.')));
    }

    // ---------- calls ----------

    void callProcedure(const Stmt& s)
    {
        const QString name = s.name.join(QLatin1Char('.'));
        if (name == QLatin1String("RAISE_APPLICATION_ERROR")) {
            raiseApplicationError(s);
        }
        if (isBuiltinProcedure(name))
            return; // DBMS_OUTPUT: no one reads the output buffer
        const StoredObject* o = storedRoutine(s.name);
        if (!o)
            undeclared(s.token, name);
        if (o->kind != RoutineKind::Procedure)
            failAt(s.token, QStringLiteral("PLS-00221: '%1' is not a procedure or is undefined").arg(name));
        positionalOnly(s.token, s.argNames, name);
        std::vector<QVariant> args = evalAll(s.args);
        // The routine writes its OUT values into `args`, so a copy is needed to see afterwards
        // which of them changed.
        const std::vector<QVariant> before = args;
        CallContext ctx{conn_, session_};
        o->body(ctx, args);
        // OUT arguments: whatever the routine changed goes back into the variables passed.
        for (size_t i = 0; i < s.args.size() && i < args.size(); ++i) {
            const Expr& a = *s.args[i];
            // The type is compared as well, because QVariant can call values of different number
            // types equal, such as 1 and 1.0. An unchanged argument needs no assignment, which
            // also lets constants be passed for plain inputs.
            if (args[i] == before[i] && args[i].typeId() == before[i].typeId())
                continue;
            // Only a bind or a name can take a value back; a change to an argument that was a
            // literal or a longer expression is dropped.
            if (a.kind == Expr::Kind::Bind)
                assign(Target{true, a.name, a.token}, args[i]);
            else if (a.kind == Expr::Kind::Name)
                assign(Target{false, a.name, a.token}, args[i]);
        }
    }

    [[noreturn]] void raiseApplicationError(const Stmt& s)
    {
        if (s.args.size() < 2 || s.args.size() > 3)
            failAt(s.token,
                   QStringLiteral(
                       "PLS-00306: wrong number or types of arguments in call to 'RAISE_APPLICATION_ERROR'"));
        const QVariant num = toNumber(eval(*s.args[0]));
        // NULL becomes 0, which the range test below refuses.
        const int code = num.isNull() ? 0 : int(std::llround(num.toDouble()));
        if (code > -20000 || code < -20999)
            throw oraError(21000,
                           QStringLiteral("error number argument to raise_application_error of %1 is out of range")
                               .arg(code));
        // The text and the code use the positive form: -20001 with 'Tank empty' gives "ORA-20001:
        // Tank empty" and the code 20001.
        QString text = QStringLiteral("ORA-%1: %2").arg(-code).arg(toText(eval(*s.args[1])).toString());
        // With TRUE as third argument, the text of the error being handled is added on a new line.
        // Outside a handler there is nothing to add.
        if (s.args.size() == 3 && isTrue(eval(*s.args[2]), s.args[2]->token) && !handling_.empty()) {
            try {
                std::rethrow_exception(handling_.back());
            } catch (const DatabaseError& previous) {
                text += QLatin1Char('\n') + previous.text();
            }
        }
        throw DatabaseError(text, -code);
    }

    QVariant callFunction(const Expr& e)
    {
        const QString name = e.name.join(QLatin1Char('.'));
        if (e.name.size() == 1 && (name == QLatin1String("SQLCODE") || name == QLatin1String("SQLERRM"))
            && e.args.empty())
            return errorInfo(name == QLatin1String("SQLCODE"));
        // Stored routines come before the built-in conversions and the functions of SQL, so a
        // stored function hides one of these with the same name.
        if (const StoredObject* o = storedRoutine(e.name)) {
            if (o->kind != RoutineKind::Function)
                failAt(e.token, QStringLiteral("PLS-00222: no function with name '%1' exists in this scope").arg(name));
            positionalOnly(e.token, e.argNames, name);
            std::vector<QVariant> args = evalAll(e.args);
            CallContext ctx{conn_, session_};
            return o->body(ctx, args);
        }
        positionalOnly(e.token, e.argNames, name);
        // Raw values have no text form in SQL here, so the block converts them itself.
        if (name == QLatin1String("HEXTORAW") && e.args.size() == 1) {
            const QVariant hex = toText(eval(*e.args[0]));
            if (hex.isNull())
                return {};
            static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]*$"));
            // fromHex skips characters that are not hex digits and raises no error, so bad input
            // has to be stopped before it.
            if (!hexDigits.match(hex.toString()).hasMatch())
                throw oraError(1465, QStringLiteral("invalid hex number"));
            return QByteArray::fromHex(hex.toString().toLatin1());
        }
        if (name == QLatin1String("RAWTOHEX") && e.args.size() == 1)
            return toText(eval(*e.args[0]));
        // Everything else is a function of SQL (NVL, TO_CHAR, SUBSTR, ...): the engine computes it,
        // so that a block and a query give the same answer.
        QStringList placeholders;
        std::vector<BindValue> binds;
        for (size_t i = 0; i < e.args.size(); ++i) {
            const QVariant v = eval(*e.args[i]);
            // SQL takes no booleans, so they are refused here before the engine sees the call.
            if (isBoolean(v))
                throw oraError(
                    6550, QStringLiteral("PLS-00306: wrong number or types of arguments in call to '%1'").arg(name));
            // The arguments are computed by the block and reach the engine as binds: NVL(v_rate,
            // 0) is sent as "SELECT NVL(:PLSQL_A1, :PLSQL_A2) FROM DUAL".
            const QString b = QStringLiteral("PLSQL_A%1").arg(i + 1);
            placeholders << QLatin1Char(':') + b;
            binds.push_back(BindValue{b, bindTypeOf(v), v});
        }
        return scalarFromSql(QStringLiteral("%1(%2)").arg(name, placeholders.join(QStringLiteral(", "))), binds);
    }

    QVariant scalarFromSql(const QString& expression, const std::vector<BindValue>& binds)
    {
        const ResultSet r = engine_.run(QStringLiteral("SELECT %1 FROM DUAL").arg(expression), binds);
        if (r.rows.empty() || r.rows.front().empty())
            return {};
        const QVariant v = r.rows.front().front();
        // Empty text from the engine becomes NULL, as it does for binds and record fields.
        return isText(v) && v.toString().isEmpty() ? QVariant() : v;
    }

    QVariant errorInfo(bool wantCode) const
    {
        // Outside a handler there is no current error, and the code is 0.
        if (handling_.empty())
            return wantCode ? QVariant(qlonglong(0))
                            : QVariant(QStringLiteral("ORA-0000: normal, successful completion"));
        // An exception_ptr can only be looked into by throwing it again. UserException has to be
        // caught first, since it derives from DatabaseError and would otherwise be taken by the
        // second catch.
        try {
            std::rethrow_exception(handling_.back());
        } catch (const UserException& u) {
            // A declared exception without a number reports the code 1 and a fixed text.
            if (!u.mapped())
                return wantCode ? QVariant(qlonglong(1)) : QVariant(QStringLiteral("User-Defined Exception"));
            return wantCode ? QVariant(qlonglong(-u.code())) : QVariant(u.text());
        } catch (const DatabaseError& e) {
            const int code = codeOf(e);
            if (wantCode)
                return qlonglong(code == 1403 ? 100 : -code);
            return e.text();
        }
        return {};
    }

    // ---------- expressions ----------

    bool isTrue(const QVariant& v, int token) const
    {
        // For IF, WHILE and EXIT WHEN an unknown condition is the same as a false one.
        if (v.isNull())
            return false;
        if (!isBoolean(v))
            failAt(token, wrongTypeMessage());
        return v.toBool();
    }

    QVariant truth(const QVariant& v, int token) const
    {
        // Unlike isTrue, this keeps NULL apart from FALSE, which AND, OR and NOT need for their
        // three-valued results.
        if (v.isNull())
            return {};
        if (!isBoolean(v))
            failAt(token, wrongTypeMessage());
        return v;
    }

    QVariant resolveName(const Expr& e)
    {
        const QStringList& n = e.name;
        // The order of the tests decides what a name means: a variable hides SQLCODE and SQLERRM,
        // these hide package variables, then come stored routines, and what is left goes to the
        // engine.
        if (const Variable* v = findVariable(n.first())) {
            if (n.size() == 1 && !v->isRecord)
                return v->value;
            if (n.size() == 2 && v->isRecord)
                return recordField(*v, n[1], e.token);
            // A whole record is no value that an expression can use.
            if (n.size() == 1)
                failAt(e.token, wrongTypeMessage());
        }
        if (n.size() == 1 && (n.first() == QLatin1String("SQLCODE") || n.first() == QLatin1String("SQLERRM")))
            return errorInfo(n.first() == QLatin1String("SQLCODE"));
        if (const auto pv = packageVariable(n))
            return session_.packageVariable(pv->name);
        // A function may be called without parentheses; if the name is a procedure, callFunction
        // reports it.
        if (storedRoutine(n))
            return callFunction(e);
        if (n.size() == 1 && findCursor(n.first()))
            failAt(e.token, wrongTypeMessage());
        // SYSDATE, USER, a sequence's NEXTVAL: the SQL engine knows them.
        return scalarFromSql(n.join(QLatin1Char('.')), {});
    }

    QVariant attribute(const Expr& e)
    {
        const QString& a = e.op;
        // Describes the last SQL statement of the block. %ISOPEN is false at all times, and the
        // others are NULL until a statement has set the row count.
        if (e.name.size() == 1 && e.name.first() == QLatin1String("SQL")) {
            if (a == QLatin1String("ISOPEN"))
                return false;
            if (!sqlRowcount_)
                return {};
            if (a == QLatin1String("ROWCOUNT"))
                return qlonglong(*sqlRowcount_);
            return a == QLatin1String("FOUND") ? *sqlRowcount_ > 0 : *sqlRowcount_ == 0;
        }
        const Cursor* c = findCursor(e.name.first());
        if (!c || e.name.size() != 1)
            undeclared(e.token, e.name.join(QLatin1Char('.')));
        if (a == QLatin1String("ISOPEN"))
            return c->open;
        // %ISOPEN is the only attribute a closed cursor answers, which is why it is handled above
        // this test.
        if (!c->open)
            throw predefinedError(1001);
        if (a == QLatin1String("ROWCOUNT"))
            return qlonglong(c->next);
        if (!c->found)
            return {};
        return a == QLatin1String("FOUND") ? *c->found : !*c->found;
    }

    QVariant eval(const Expr& e)
    {
        switch (e.kind) {
        case Expr::Kind::Literal: return e.value;
        case Expr::Kind::Bind: {
            const auto it = binds_.constFind(e.name.first());
            if (it == binds_.constEnd())
                throw oraError(1008, QStringLiteral("not all variables bound"));
            return it->value;
        }
        case Expr::Kind::Name: return resolveName(e);
        case Expr::Kind::Attribute: return attribute(e);
        case Expr::Kind::Call: return callFunction(e);
        case Expr::Kind::Unary: {
            const QVariant v = eval(*e.args[0]);
            if (e.op == QLatin1String("NOT")) {
                const QVariant t = truth(v, e.args[0]->token);
                // NOT NULL is NULL, not TRUE.
                return t.isNull() ? QVariant() : QVariant(!t.toBool());
            }
            return e.op == QLatin1String("-") ? negate(v) : toNumber(v);
        }
        case Expr::Kind::Binary: return binary(e);
        case Expr::Kind::IsNull: {
            const QVariant v = eval(*e.args[0]);
            // Empty text passes as NULL here too. The answer itself is TRUE or FALSE, never NULL.
            const bool null = v.isNull() || (isText(v) && v.toString().isEmpty());
            return e.negated ? !null : null;
        }
        case Expr::Kind::Like: {
            const QVariant text = toText(eval(*e.args[0])), pattern = toText(eval(*e.args[1]));
            QChar escape;
            if (e.args.size() > 2) {
                const QVariant esc = toText(eval(*e.args[2]));
                if (esc.isNull())
                    return {};
                if (esc.toString().size() != 1)
                    throw oraError(1425, QStringLiteral("escape character must be character string of length 1"));
                escape = esc.toString().at(0);
            }
            if (text.isNull() || pattern.isNull())
                return {};
            // Comparing with `negated` turns the result round for NOT LIKE: a match gives true !=
            // true, which is false.
            return like(text.toString(), pattern.toString(), escape) != e.negated;
        }
        case Expr::Kind::Between: {
            const QVariant v = eval(*e.args[0]);
            const auto lo = compare(v, eval(*e.args[1]));
            const auto hi = compare(v, eval(*e.args[2]));
            // A failed bound settles the test even when the other is undecided: if the value is
            // below the low bound, the result is FALSE whatever the high bound is, and NOT BETWEEN
            // is TRUE. If the low bound holds and the high one is undecided, both forms are NULL.
            const QVariant r
                = threeValuedAnd(lo ? QVariant(*lo >= 0) : QVariant(), hi ? QVariant(*hi <= 0) : QVariant());
            return e.negated && !r.isNull() ? QVariant(!r.toBool()) : r;
        }
        case Expr::Kind::InList: {
            const QVariant v = eval(*e.args[0]);
            // A match ends the search, and later elements are not evaluated. Without a match, one
            // undecided comparison makes the result NULL for both IN and NOT IN, since that
            // element might have been equal.
            bool unknown = false;
            for (size_t i = 1; i < e.args.size(); ++i) {
                const auto c = compare(v, eval(*e.args[i]));
                if (!c)
                    unknown = true;
                else if (*c == 0)
                    return !e.negated;
            }
            if (unknown)
                return {};
            return e.negated;
        }
        case Expr::Kind::Case: {
            size_t i = 0;
            QVariant operand;
            if (e.simpleCase)
                operand = eval(*e.args[i++]);
            // The arguments are stored flat: the operand of a simple CASE, then pairs of WHEN and
            // THEN, then ELSE. A simple CASE with two pairs and ELSE has 6 of them, so pairsEnd is
            // 5 and the pairs start at 1 and 3. Only the chosen result is evaluated.
            const size_t pairsEnd = e.args.size() - (e.hasElse ? 1 : 0);
            for (; i < pairsEnd; i += 2) {
                const QVariant w = eval(*e.args[i]);
                const bool hit
                    = e.simpleCase ? compare(operand, w) == std::optional<int>(0) : isTrue(w, e.args[i]->token);
                if (hit)
                    return eval(*e.args[i + 1]);
            }
            // Without ELSE the expression is NULL, whereas the CASE statement raises an error.
            return e.hasElse ? eval(*e.args.back()) : QVariant();
        }
        }
        return {};
    }

    static QVariant threeValuedAnd(const QVariant& a, const QVariant& b)
    {
        // One FALSE decides the result even when the other side is NULL, so it must be tested
        // before the NULL case.
        if ((!a.isNull() && !a.toBool()) || (!b.isNull() && !b.toBool()))
            return false;
        if (a.isNull() || b.isNull())
            return {};
        return true;
    }

    QVariant binary(const Expr& e)
    {
        const QString& op = e.op;
        if (op == QLatin1String("AND") || op == QLatin1String("OR")) {
            const bool isAnd = op == QLatin1String("AND");
            const QVariant l = truth(eval(*e.args[0]), e.args[0]->token);
            // The deciding value is FALSE for AND and TRUE for OR, in both cases the opposite of
            // isAnd, so one comparison serves both operators.
            if (!l.isNull() && l.toBool() != isAnd)
                return l; // FALSE AND x, TRUE OR x: the right side is not evaluated
            const QVariant r = truth(eval(*e.args[1]), e.args[1]->token);
            if (!r.isNull() && r.toBool() != isAnd)
                return r;
            if (l.isNull() || r.isNull())
                return {};
            // Both sides are known and neither decided the result, so they are TRUE AND TRUE or
            // FALSE OR FALSE, and the answer equals isAnd.
            return isAnd;
        }
        const QVariant l = eval(*e.args[0]);
        const QVariant r = eval(*e.args[1]);
        if (op == QLatin1String("||"))
            return concat(l, r);
        if (op == QLatin1String("+") || op == QLatin1String("-") || op == QLatin1String("*") || op == QLatin1String("/")
            || op == QLatin1String("**"))
            return arithmetic(op, l, r);
        const auto c = compare(l, r);
        // An undecided comparison is NULL, which a condition then treats as not true.
        if (!c)
            return {};
        if (op == QLatin1String("="))
            return *c == 0;
        if (op == QLatin1String("<>"))
            return *c != 0;
        if (op == QLatin1String("<"))
            return *c < 0;
        if (op == QLatin1String(">"))
            return *c > 0;
        if (op == QLatin1String("<="))
            return *c <= 0;
        // The last operator, ">=", is not tested for; a new operator has to be handled above this
        // line or it will act as ">=".
        return *c >= 0;
    }

    Connection& conn_;
    Session& session_;
    Engine& engine_;
    const Program& prog_;
    QHash<QString, BindValue> binds_;
    // The innermost open scope, null before the block starts. It points at scopes that live inside
    // guards on the call stack and owns none of them.
    Scope* scope_ = nullptr;
    // Empty until the first SQL statement has run, which is different from 0 rows.
    std::optional<qint64> sqlRowcount_;
    // The errors whose handlers are running now, the innermost last.
    std::vector<std::exception_ptr> handling_;
    QString loopLabel_;
    QString savepoint_;
    int bindCounter_ = 0;
};

} // namespace

bool isAnonymousBlock(const QString& sql)
{
    // Only the first word matters; tokenizing a whole statement for that would be wasteful.
    int i = 0;
    const int n = sql.size();
    while (i < n) {
        if (sql.at(i).isSpace()) {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            // Stops at the line break, which the next turn of the outer loop skips as a blank.
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            // A comment that is never closed leaves no first word to judge, so the text is not a
            // block.
            if (end < 0)
                return false;
            i = end + 2;
        } else {
            break;
        }
    }
    if (sql.mid(i, 2) == QLatin1String("<<"))
        return true;
    int j = i;
    while (j < n && sql.at(j).isLetter())
        ++j;
    const QString word = sql.mid(i, j - i).toUpper();
    return word == QLatin1String("BEGIN") || word == QLatin1String("DECLARE");
}

ResultSet runBlock(Connection& connection, const QString& sql, const std::vector<BindValue>& binds)
{
    // Checker and Runtime keep only references into the program, so this pointer has to hold it
    // until both are done.
    const std::shared_ptr<const Program> program = parseProgram(sql);
    Checker(*program, connection.session()).check();
    Runtime(connection, *program, binds).run();
    ResultSet result;
    // A fixed 1 for a block that ran to its end, not a count of the rows its statements changed.
    result.rowsAffected = 1;
    return result;
}

} // namespace plantdb::plsql
