#pragma once

// The production-exit screen's rules as plain functions: the line-type table, the reversal
// right, the entry controls' states, and the small text and number routines of the weighing
// code. Tests drive them without a window.

#include "platform/db/Database.h"

#include <QString>

#include <optional>

// A line type (the login's v_origem) → the screen's origin code and its caption.
struct TOrigemLinha {
    QString Origem;
    QString Label15;
};
// Nothing for a type outside the table (the screen leaves both as they were).
std::optional<TOrigemLinha> OrigemDaLinha(const QString& v_origem);

// The reversal buttons by the user's reversal right: "T" both, "U" the last label only,
// anything else neither.
struct TBotoesEstorno {
    bool B_Estorno = false;
    bool b_EstornaUltimaEtiqueta = false;
};
TBotoesEstorno BotoesEstorno(const QString& tipoPermissaoEstorno);

// Colours the entry controls take.
enum class TCorControle { BtnFace, Window, Branco };

// What the entry controls look at.
struct TEntradaHabilitacao {
    bool dataMarcada = false;                 // Checkbox_Data ticked
    bool informarQtdePecas = false;           // Q_Linha.informar_qtde_pecas = 1
    bool produtoExigeLeituraEtiqueta = false; // vProdutoExigeLeituraEtiqueta
    bool identificaCodigoBarras = false;      // LinhaIdentificaProdutoCodigoBarras
    QString tipoPermissaoEstorno;
    int replicar = 0;
    QString v_origem; // the login's line type
};

// The entry controls' states after Habilita_Desabilita_Botoes; an empty optional leaves a
// control as it is.
struct TControlesEntrada {
    bool limpaEntrada = false; // Edit2, TavrelSpinEdit1 and Label5 emptied
    bool TavrelDateTimeEdit1 = false;
    bool Edit2 = false;
    TCorControle corEdit2 = TCorControle::BtnFace;
    bool SpeedButton1 = false;
    bool TavrelSpinEdit1 = false;
    TCorControle corSpinEdit = TCorControle::BtnFace;
    std::optional<bool> BitBtn3;
    std::optional<bool> LedConfirma;
    bool B_Lote = false;
    TBotoesEstorno estorno;
    std::optional<bool> B_Producao;
    bool B_UltimaEtiqueta = false;
    std::optional<bool> edtEtiqueta; // enabled with clWindow when set
    bool AbortaProcesso = false;
};
TControlesEntrada Habilita_Desabilita_Botoes(bool situacao, const TEntradaHabilitacao& e);

// The pieces edit: enabled (and coloured) only when the line asks for a piece count and the
// product does not need internal labels read.
bool PecasHabilitadas(bool informarQtdePecas, bool produtoExigeLeituraEtiqueta);

// The stock movement type of production: the company's parameter PRODUCAO read as a number.
// A code that is no number gives 0 and says so in the log, naming the parameter and the company.
double TipoMovimentoProducao(const QString& producao, double codigoEmpresa, const db::FormatSettings& formatos);

// True when `Linha` converts to a number under `formatos`.
bool TestaReal(const QString& Linha, const db::FormatSettings& formatos);
// The text between the last complete pair of the one-character marks cIni and cFim in sS.
QString RetornaValor(const QString& cIni, const QString& cFim, const QString& sS);
int EscolheValor(bool flag, int a, int b);
// The library's number format while a production screen exists ("." decimal, "," thousands),
// and the one it goes back to when a screen is destroyed.
void AjustaSeparadoresNumericos(db::FormatSettings& formatos);
void RestauraSeparadoresNumericos(db::FormatSettings& formatos);
