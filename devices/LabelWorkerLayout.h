#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

// The text-layout side of label printing: a select expression per field row of an old-style
// layout, the lines of the print file from the label query's columns, and the print file's
// encoding and name.

// One field row of an old-style layout with its register's order and kind.
struct TCampoLayoutTexto {
    QString tipo;               // "V" column value, "U" column holding hexadecimal UTF-16, else fixed text
    QString formato;            // TO_CHAR format
    QVariant tamanho;           // width
    QString conteudo;           // the column name, or the fixed text
    QVariant ordemRegistro;     // the register's order: the alias X + this
    int fixo = 0;               // 1 = fixed-width register
    int eliminaEspacoVazio = 0; // 1 = trim instead of padding
};

// How a column of the layout query is formatted.
enum class TTipoColunaLayout { Numero, DataHora, Texto, Outro };

// The select expression of one field (empty: the field is left out); `unicode` is set for a "U"
// field. Column types come from `tipoColuna`, which raises when the layout query has no such
// column. Raises when the width or the register's order is not a whole number, since both reach
// the statement text.
QString GerarSQLLayoutTexto(const TCampoLayoutTexto& campo,
                            const std::function<TTipoColunaLayout(const QString&)>& tipoColuna, bool* unicode);

// A text as an SQL string literal.
QString LiteralSql(const QString& texto);

// The lines of the print file for the label query's rows: a new line starts where a column's
// key (its name up to the first "_") changes, each line trimmed of blanks; the pending line and
// key carry over from one row to the next.
QStringList LinhasArquivoTexto(const QStringList& nomesColunas, const std::vector<QStringList>& linhas);

// The old run-time library's trim: every character up to the blank, at both ends.
QString TrimEspacos(const QString& texto);

// Windows-1252, the code page of the print files and of the ports; characters it lacks become "?".
QByteArray TextoParaCp1252(const QString& texto);
QString Cp1252ParaTexto(const QByteArray& bytes);

// The folder of the print files (created, owner only) and the name part that a box number gives:
// only letters, digits, "-" and "_" reach the file name.
QString PastaArquivosImpressao();
QString NomeSeguroArquivo(const QString& numeroCaixa);
