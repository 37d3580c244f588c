/*
 * Turns plain values into decisions for the weighing screen without touching a widget: the
 * controls' states come back as a record that the caller applies. Habilita_Desabilita_Botoes fills
 * that record and takes its pieces and reversal parts from PecasHabilitadas and BotoesEstorno. The
 * number routines convert by the format handed to them, and the two separator routines change that
 * format in place, so later conversions with the same object follow the new separators.
 */
#include "labelprint/RegrasImpressaoEtiquetas.h"

#include "frame/Texto.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRegras, "plant.labelprint.regras", QtInfoMsg)

std::optional<TOrigemLinha> OrigemDaLinha(const QString& v_origem)
{
    // "D" is the one type whose screen code differs from its letter: it becomes "P", while "E",
    // "M", "I" and "T" keep theirs. The two codes are therefore not interchangeable in
    // comparisons.
    if (v_origem == QLatin1String("D"))
        return TOrigemLinha{QStringLiteral("P"), S("Desossa")};
    if (v_origem == QLatin1String("E"))
        return TOrigemLinha{QStringLiteral("E"), S("Embutidos")};
    if (v_origem == QLatin1String("M"))
        return TOrigemLinha{QStringLiteral("M"), S("Miúdos")};
    if (v_origem == QLatin1String("I"))
        return TOrigemLinha{QStringLiteral("I"), S("Industrializados")};
    if (v_origem == QLatin1String("T"))
        return TOrigemLinha{QStringLiteral("T"), S("Tendal")};
    return std::nullopt;
}

TBotoesEstorno BotoesEstorno(const QString& tipo)
{
    if (tipo == QLatin1String("T"))
        return {true, true};
    if (tipo == QLatin1String("U"))
        return {false, true};
    return {false, false};
}

bool PecasHabilitadas(bool informarQtdePecas, bool produtoExigeLeituraEtiqueta)
{
    return informarQtdePecas && !produtoExigeLeituraEtiqueta;
}

TControlesEntrada Habilita_Desabilita_Botoes(bool situacao, const TEntradaHabilitacao& e)
{
    // With situacao true, LedConfirma, B_Producao and edtEtiqueta are never assigned and stay
    // empty, so the screen keeps those three as they stand.
    TControlesEntrada c;
    c.TavrelDateTimeEdit1 = e.dataMarcada;
    if (situacao) {
        c.Edit2 = true;
        c.SpeedButton1 = true;
        c.TavrelSpinEdit1 = PecasHabilitadas(e.informarQtdePecas, e.produtoExigeLeituraEtiqueta);
        c.corSpinEdit = c.TavrelSpinEdit1 ? TCorControle::Branco : TCorControle::BtnFace;
        c.BitBtn3 = true;
        c.B_Lote = true;
        c.estorno = BotoesEstorno(e.tipoPermissaoEstorno);
        c.corEdit2 = e.identificaCodigoBarras ? TCorControle::BtnFace : TCorControle::Branco;
        c.B_UltimaEtiqueta = true;
        c.AbortaProcesso = false;
        return c;
    }
    c.limpaEntrada = true;
    c.Edit2 = false;
    c.SpeedButton1 = false;
    c.TavrelSpinEdit1 = false;
    // With replicar 0, line "M" switches the confirmation off. On line "D", or with replicar 2,
    // both optionals stay empty and the confirmation keeps its state.
    if (e.replicar == 0 && e.v_origem != QLatin1String("D") && e.v_origem != QLatin1String("E")) {
        c.BitBtn3 = false;
        c.LedConfirma = false;
    }
    c.B_Lote = false;
    c.estorno = {false, false};
    c.corEdit2 = TCorControle::BtnFace;
    c.corSpinEdit = TCorControle::BtnFace;
    c.B_Producao = true;
    c.B_UltimaEtiqueta = false;
    c.edtEtiqueta = true;
    c.AbortaProcesso = true;
    return c;
}

bool TestaReal(const QString& Linha, const db::FormatSettings& formatos)
{
    bool ok = false;
    formatos.parseFloat(Linha, &ok);
    return ok;
}

// Consumes the text from the left and keeps the latest pair found. With "[" and "]", "[1]x[22]"
// first gives "1" and leaves "x[22]", then gives "22" and leaves nothing, so "22" is returned.
QString RetornaValor(const QString& cIni, const QString& cFim, const QString& sS)
{
    QString s = sS;
    QString resultado;
    if (cIni.isEmpty() || cFim.isEmpty())
        return resultado;
    for (;;) {
        // 1-based positions, 0 when absent, as the routine was written.
        const int b = int(s.indexOf(cIni.at(0))) + 1;
        const int a = int(s.indexOf(cFim.at(0))) + 1;
        if (a > 0 && b > 0 && a > b) {
            resultado = s.mid(b, a - b - 1);
            s.remove(0, a);
        } else if (a > 0 && a <= b) {
            // A closing mark ahead of the opening one is cut off so that the search can go on
            // behind it. Equal marks end up here on every turn (a == b), so they give an empty
            // result. Each turn removes at least one character, which ends the loop.
            s.remove(0, a);
        } else {
            return resultado;
        }
    }
}

int EscolheValor(bool flag, int a, int b)
{
    return flag ? a : b;
}

void AjustaSeparadoresNumericos(db::FormatSettings& formatos)
{
    formatos.decimalSeparator = QLatin1Char('.');
    formatos.thousandSeparator = QLatin1Char(',');
}

void RestauraSeparadoresNumericos(db::FormatSettings& formatos)
{
    formatos.decimalSeparator = QLatin1Char(',');
    formatos.thousandSeparator = QLatin1Char('.');
}

double TipoMovimentoProducao(const QString& producao, double codigoEmpresa, const db::FormatSettings& formatos)
{
    bool numero = false;
    const double tipo = formatos.parseFloat(producao, &numero);
    if (numero)
        return tipo;
    // Every box would go to the stock with movement type 0: whoever looks into the station's
    // log must find why.
    qCWarning(lcRegras).noquote() << "the production parameter PRODUCAO of company" << qlonglong(codigoEmpresa) << "is"
                                  << ("'" + producao + "',") << "not a movement type number: boxes get movement type 0";
    return 0;
}
