#pragma once

#include "platform/db/Query.h"

#include <QString>

// What the label query screen asks of the database, without any window: the barcode layout of
// a code, the box look-up by its cut number, the box's history of operations, its traceability
// details and its address movements. The screen shows what these queries hold.
class TConsultasEtiqueta {
public:
    TConsultasEtiqueta();

    db::Query Q_LoteEntrada;          // the box (live and reversed rows), newest emission first
    db::Query Q_ParametoCodigoBarras; // barcode layout rows by code length and piece
    db::Query Q_Operacoes;            // the box's history, newest operation first

    // How a box look-up of a read or typed code ended.
    enum class TResultadoBusca {
        SemCodigo,      // nothing to look up
        CodigoInvalido, // the code is shorter than its layout says
        NaoLocalizada,  // no box with the cut number
        Localizada,     // Q_LoteEntrada holds the box
    };
    struct TBusca {
        TResultadoBusca resultado = TResultadoBusca::SemCodigo;
        QString numero_caixa; // the cut box number (empty unless the cut succeeded)
    };

    // True when some barcode layout describes codes of this length.
    bool ExisteLayout(int comprimento);

    // Cuts the box number out of the trimmed code by the layout of its length (with the factory
    // code when the company prints it) and opens the box. A typed code of a length without a
    // layout cuts to an empty number, which no box has.
    TBusca LocalizaCaixa(const QString& dadosEntrada, double codigoEmpresa);

    // The box by its number exactly as given (F9: no cutting).
    void AbreLoteEntrada(const QString& numeroCaixa);
    // The history of the box in Q_LoteEntrada's current row; closed when there is no box.
    void AbreOperacoes();

    // Colour code of the newest operation: 0 green, 1 red, other values grey. A box without
    // history reads as 0.
    int CorStatus();

    // The statements of the two dialogs, for their own queries.
    static QStringList SqlDetalhe();       // params ID_LOTE_ENTRADA (float), Data_Abate (date)
    static QStringList SqlEnderecamento(); // param id_lote_entrada (float)
};
