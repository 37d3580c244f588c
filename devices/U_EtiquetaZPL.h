#pragma once

#include "platform/db/Query.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// Label layouts of the template kind: a printer command template (ZPL) stored with the layout,
// filled once per row of the layout's statement and sent to a printer port.

// One value that a label's caller offers to the layout's statement.
struct TParametrosEtiqueta {
    QString nome; // as written in the SQL, without the colon
    QVariant valor;
    db::ParamType tipoDados = db::ParamType::Unknown;
};
using PParametrosEtiqueta = TParametrosEtiqueta*;

// The values offered for one label; owns its items.
class TParametrosEtiquetaList {
public:
    TParametrosEtiquetaList() = default;
    ~TParametrosEtiquetaList();
    TParametrosEtiquetaList(const TParametrosEtiquetaList&) = delete;
    TParametrosEtiquetaList& operator=(const TParametrosEtiquetaList&) = delete;

    // Takes ownership of the item; returns its index.
    int Add(PParametrosEtiqueta value);
    int Add(const QString& nome, const QVariant& valor, db::ParamType tipoDados);
    int Count() const { return int(items_.size()); }
    PParametrosEtiqueta Items(int index) const { return Get(index); }
    // The first item whose name matches without case; nullptr when none.
    PParametrosEtiqueta Params(const QString& nome) const { return GetParam(nome); }

private:
    PParametrosEtiqueta Get(int index) const;
    PParametrosEtiqueta GetParam(const QString& nome) const;
    std::vector<std::unique_ptr<TParametrosEtiqueta>> items_;
};

// Prints every label of layout `idLayout` to `porta`: one filled template per row of the
// layout's statement (or of `sqlFixa` when it is not blank), each row's use recorded in the
// database. An empty `resolucao` means the station's printer resolution ("1" 203 dpi,
// "2" 300 dpi, "3" 600 dpi). Returns true; every failure is an exception whose text is for the
// operator (Exception, or the database's error), and labels of earlier rows stay printed.
bool ImprimirEtiquetaZPL(TParametrosEtiquetaList& parametros, const QString& porta, const QString& sqlFixa,
                         const QString& resolucao, double idLayout);

// Sends one text to a printer port (see PrinterTransport.h): "GENERIC" in any case is a raw
// spooler job, anything else is written as UTF-8 followed by CR LF. A blank text sends nothing.
// Throws Exception "Problemas ao abrir conexão com a porta ... da impressora !".
void EnviarImpressora(const QString& texto, const QString& porta);

// Sends one text as a raw spooler job to the first printer whose name contains `impressora`
// (without case), which becomes the process's current printer; with no match, to the current
// printer. Never throws; false when no job was queued.
bool ImprimirSpoolRaw(const QString& impressora, const QString& texto);

// Fills a template from one row: for each column in order, "<<NAME>>" (present in exactly
// that case) is replaced, ignoring case, by the column's text, then "<<UNICODE NAME>>" likewise
// by the text that the column holds as hexadecimal UTF-16LE.
QString PreencheLayoutZPL(const QString& layout, const QStringList& colunas, const QStringList& textos);
