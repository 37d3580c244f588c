#pragma once

#include "platform/db/Database.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace db {

using ParamType = plantdb::BindType;
using FieldType = plantdb::ColumnType;

// One named parameter of a query, as parsed from its text.
class PLANTDB_API Param {
public:
    explicit Param(const QString& name)
        : name_(name)
    {
    }
    const QString& name() const { return name_; }
    ParamType dataType() const { return type_; }
    void setDataType(ParamType t) { type_ = t; }
    const QVariant& value() const { return value_; }
    bool isNull() const { return value_.isNull(); }
    // True once a value (NULL included) was given: a statement that uses a parameter never
    // given one fails with ORA-01008 instead of reading NULL.
    bool isBound() const { return bound_; }

    void setAsInteger(qlonglong v);
    void setAsFloat(double v);
    void setAsString(const QString& v);
    void setAsDateTime(const QDateTime& v);
    void setAsBlob(const QByteArray& v);
    // Keeps the declared type; a null QVariant is NULL.
    void setValue(const QVariant& v);
    // Sets NULL.
    void clear();

private:
    QString name_;
    ParamType type_ = ParamType::Unknown;
    QVariant value_;
    bool bound_ = false;
};

// One column of the current row.
class PLANTDB_API Field {
public:
    Field(const QString& name, FieldType type, const FormatSettings& formats)
        : name_(name)
        , type_(type)
        , formats_(&formats)
    {
    }
    const QString& fieldName() const { return name_; }
    FieldType dataType() const { return type_; }
    const QVariant& value() const { return *value_; }
    bool isNull() const { return !value_ || value_->isNull(); }

    // The old components' conversions: Null reads as "", 0 or an invalid date.
    QString asString() const;
    double asFloat() const;
    qlonglong asInteger() const;
    QDateTime asDateTime() const;
    QByteArray asBlob() const;
    bool asBoolean() const;

private:
    friend class Query;
    QString name_;
    FieldType type_;
    const FormatSettings* formats_;
    const QVariant* value_ = nullptr;
};

// A query in the role of the old query component: SQL text as a list of lines that callers
// edit, parameters parsed from the text (":name"; "::" is an escaped colon), bound by name
// without case, and a result fetched whole on open.
class PLANTDB_API Query {
public:
    explicit Query(const QString& databaseName = QStringLiteral("Data_Base"))
        : Query(moduleSession(), databaseName)
    {
    }
    Query(Session& session, const QString& databaseName);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    const QString& databaseName() const { return databaseName_; }
    void setDatabaseName(const QString& name);

    // The SQL text. Changing it closes the query and parses the parameters again; values of
    // parameters that keep their name are kept.
    const QStringList& sql() const { return sql_; }
    void setSql(const QStringList& lines);
    void setSql(const QString& text);
    void addSql(const QString& line);
    void clearSql();
    QString sqlText() const { return sql_.join(QLatin1Char('\n')); }

    std::vector<Param>& params() { return params_; }
    int paramCount() const { return int(params_.size()); }
    Param* findParam(const QString& name);
    // Raises DatabaseError "Parameter 'name' not found" when absent.
    Param& paramByName(const QString& name);

    void open();   // runs a query and fetches every row
    int execSql(); // runs any statement; returns the rows affected
    void close();
    bool active() const { return active_; }

    // Navigation over the fetched rows.
    bool isEmpty() const { return rows_.empty(); }
    int recordCount() const { return int(rows_.size()); }
    int recNo() const { return row_; } // 0-based
    bool eof() const { return rows_.empty() || eof_; }
    bool bof() const { return bof_; }
    void first();
    void last();
    void next();
    void prior();
    bool moveTo(int row);

    int fieldCount() const { return int(fields_.size()); }
    Field& field(int i);
    Field* findField(const QString& name);
    // Raises DatabaseError "Field 'name' not found" when absent.
    Field& fieldByName(const QString& name);
    QStringList fieldNames() const;

    // The whole result, for grids.
    const std::vector<plantdb::ResultColumn>& columns() const { return columns_; }
    const std::vector<std::vector<QVariant>>& rows() const { return rows_; }

    int rowsAffected() const { return rowsAffected_; }

private:
    friend class Database;
    std::vector<plantdb::BindValue> binds() const;
    void reparse();
    void bindCurrentRow();
    void run(bool wantRows);

    Session& session_;
    QString databaseName_;
    Database* attached_ = nullptr;
    QStringList sql_;
    QString preparedText_; // text sent to the database ("::" unescaped)
    std::vector<Param> params_;
    bool active_ = false;
    std::vector<plantdb::ResultColumn> columns_;
    std::vector<std::vector<QVariant>> rows_;
    std::vector<Field> fields_;
    int row_ = 0;
    bool eof_ = true;
    bool bof_ = true;
    int rowsAffected_ = 0;
    static const QVariant nullValue_;
};

// Parses the parameters of a statement text: names in order of first appearance, and the text
// to send with "::" turned into ":". Literals and comments hold no parameters.
struct PLANTDB_API ParsedSql {
    QStringList paramNames;
    QString text;
};
PLANTDB_API ParsedSql parseParams(const QString& sql);

} // namespace db
