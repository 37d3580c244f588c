/*
 * Prints labels from a stored layout: ImprimirEtiquetaZPL loads the layout's template and SQL,
 * binds the caller's named parameters, and sends one filled template per result row to a printer
 * port or the spooler. The layout, statement and parameters are checked before the first label
 * goes out, and failures leave as exceptions whose text names the layout, parameter or port
 * concerned. PreencheLayoutZPL does the substitution and EnviarImpressora the delivery. Numbers
 * and dates are read and written with the thread's format settings, so the same text can convert
 * differently under other separators.
 */
#include "devices/U_EtiquetaZPL.h"

#include "devices/PrinterTransport.h"
#include "frame/EventGuard.h"
#include "frame/U_ZEFRA.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>

#include <cmath>

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

// On a label worker's thread, the separators its job started with.
const db::FormatSettings& formats()
{
    return db::moduleSession().threadFormats();
}

QString numero(double id)
{
    return formats().formatFloat(id);
}

// The value as the old variant-to-text conversion wrote it, for messages.
QString textoDoValor(const QVariant& v)
{
    if (v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: return formats().formatFloat(v.toDouble());
    case QMetaType::QDateTime: return formats().formatDateTime(v.toDateTime());
    case QMetaType::QDate: return v.toDate().toString(formats().shortDateFormat);
    default: return v.toString();
    }
}

// Goes by the stored type, not the content: the text "12" is no number here and has to be parsed
// with the thread's separators, while a Bool counts and converts to 0 or 1.
bool isNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

// Converts the caller's value to the declared type, as assigning it to a typed parameter
// did; false when it does not convert (a text that is no number for a float, ...).
bool converte(const QVariant& valor, db::ParamType tipo, QVariant& out)
{
    // A null converts to every type and stays null, so an unset value is bound as null and never
    // as 0 or an empty text.
    if (valor.isNull()) {
        out = QVariant();
        return true;
    }
    const int id = valor.metaType().id();
    switch (tipo) {
    case db::ParamType::Float:
    case db::ParamType::Integer: {
        double d = 0;
        bool ok = true;
        if (isNumber(valor))
            d = valor.toDouble();
        else if (id == QMetaType::QDateTime || id == QMetaType::QDate)
            d = db::toDayNumber(valor.toDateTime());
        else
            d = formats().parseFloat(valor.toString().trimmed(), &ok);
        // Besides text that does not parse, infinities and NaN are refused here, before the
        // rounding and the integer cast below.
        if (!ok || !std::isfinite(d))
            return false;
        if (tipo == db::ParamType::Float) {
            out = d;
        } else {
            // A qlonglong ends near 9.223e18 and casting a larger double to it is undefined, so
            // the limit sits just below that.
            if (std::fabs(d) > 9.2e18)
                return false;
            // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
            out = qlonglong(std::nearbyint(d)); // round half to even, as the old conversion
        }
        return true;
    }
    case db::ParamType::Text: out = textoDoValor(valor); return true;
    case db::ParamType::Date: {
        QDateTime t;
        if (id == QMetaType::QDateTime || id == QMetaType::QDate)
            t = valor.toDateTime();
        else if (isNumber(valor))
            t = db::fromDayNumber(valor.toDouble());
        else {
            const QString s = valor.toString().trimmed();
            // Text is tried as date with time first, then as a date alone, which gets midnight. If
            // both fail, t stays invalid and the check below refuses the value.
            t = QDateTime::fromString(s, formats().shortDateFormat + QLatin1Char(' ') + formats().longTimeFormat);
            if (!t.isValid())
                t = QDateTime(QDate::fromString(s, formats().shortDateFormat), QTime(0, 0));
        }
        if (!t.isValid())
            return false;
        out = t;
        return true;
    }
    // Text is accepted for a blob and stored as its UTF-8 bytes; numbers and dates are refused
    // rather than turned into text.
    case db::ParamType::Blob:
        if (id != QMetaType::QByteArray && id != QMetaType::QString)
            return false;
        out = valor.toByteArray();
        return true;
    case db::ParamType::Unknown: out = valor; return true;
    }
    return false;
}

// Looks up the printer resolution code of this company and station. A missing row and a blank
// value both give "1", which ImprimirEtiquetaZPL maps to the 203 dpi template.
QString resolucaoDaEstacao()
{
    db::Query q(kDataBase);
    q.setSql(QStringList{QStringLiteral(" select B.RESOLUCAO_IMPRESSORA_ZEBRA "),
                         QStringLiteral("   from zefra_pcp.parametro_balanca b "),
                         QStringLiteral("  where b.codigo_empresa = :codigo_empresa "),
                         QStringLiteral("    and b.estacao = :estacao ")});
    q.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(GetEmpresaAtual().toLongLong());
    q.paramByName(QStringLiteral("estacao")).setAsString(NomeEstacao());
    q.open();
    // A station row whose resolution was never filled in prints at the default resolution;
    // taken as it stands, its empty text would select no template and print nothing at all.
    const QString r = q.isEmpty() ? QString() : q.field(0).asString().trimmed();
    return r.isEmpty() ? QStringLiteral("1") : r;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TParametrosEtiquetaList

TParametrosEtiquetaList::~TParametrosEtiquetaList() = default;

// Takes ownership of the pointer, so the caller must not delete it. The result is the new item's
// zero-based index: 0 for the first one added.
int TParametrosEtiquetaList::Add(PParametrosEtiqueta value)
{
    items_.emplace_back(value);
    return int(items_.size()) - 1;
}

int TParametrosEtiquetaList::Add(const QString& nome, const QVariant& valor, db::ParamType tipoDados)
{
    return Add(new TParametrosEtiqueta{nome, valor, tipoDados});
}

// The pointer returned is still owned by the list; an index outside 0 to Count() - 1 gives null
// instead of failing.
PParametrosEtiqueta TParametrosEtiquetaList::Get(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[size_t(index)].get();
}

// Ignores case, because the name in a layout's SQL may be written differently from the caller's.
// With duplicate names the one added first wins; an unknown name gives null.
PParametrosEtiqueta TParametrosEtiquetaList::GetParam(const QString& nome) const
{
    const QString wanted = nome.toUpper();
    for (const auto& item : items_)
        if (item->nome.toUpper() == wanted)
            return item.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------

QString PreencheLayoutZPL(const QString& layout, const QStringList& colunas, const QStringList& textos)
{
    // Works on a copy, column by column, pairing names and texts by position.
    QString texto = layout;
    for (int i = 0; i < colunas.size(); ++i) {
        const QString& nome = colunas[i];
        // A column without a text counts as empty, so its marker is removed from the label instead
        // of being printed.
        const QString valor = i < textos.size() ? textos[i] : QString();
        const QString marca = QStringLiteral("<<") + nome + QStringLiteral(">>");
        // The marker must occur once in the column's exact case before anything is replaced; then
        // its other spellings are filled too. For column NOME, a layout with <<NOME>> and <<nome>>
        // gets both filled, and one with only <<nome>> is left as it is.
        if (texto.contains(marca, Qt::CaseSensitive))
            texto.replace(marca, valor, Qt::CaseInsensitive);
        // This second form carries its value encoded, so it goes through HexParaTexto first. The
        // plain replacement above does not touch it, as "<<NOME>>" is not part of "<<UNICODE
        // NOME>>".
        const QString marcaUnicode = QStringLiteral("<<UNICODE ") + nome + QStringLiteral(">>");
        if (texto.contains(marcaUnicode, Qt::CaseSensitive))
            texto.replace(marcaUnicode, HexParaTexto(valor.toLatin1()), Qt::CaseInsensitive);
    }
    return texto;
}

bool ImprimirEtiquetaZPL(TParametrosEtiquetaList& parametros, const QString& porta, const QString& sqlFixa,
                         const QString& resolucao, double idLayout)
{
    const QString id = numero(idLayout);
    // A resolution given by the caller wins; the station's setting is queried only when it is
    // empty.
    const QString res = resolucao.isEmpty() ? resolucaoDaEstacao() : resolucao;

    QString sqlLayout;
    QString layout;
    {
        db::Query q(kDataBase);
        q.setSql(
            QStringList{QStringLiteral(
                            "SELECT L.SQL, L.LAYOUT_ETIQUETA, L.LAYOUT_ETIQUETA_300dpi, L.LAYOUT_ETIQUETA_600dpi "),
                        QStringLiteral("  FROM ZEFRA_VEN.LAYOUT_EXP L "),
                        QStringLiteral(" WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT_EXP "),
                        QStringLiteral("   AND L.NOVO_LAYOUT = 1 ")});
        q.paramByName(QStringLiteral("ID_LAYOUT_EXP")).setAsFloat(idLayout);
        q.open();
        if (q.isEmpty())
            throw Exception(QStringLiteral("Layout Etiqueta (") + id
                            + QStringLiteral(") não localizado. Por favor verifique."));
        sqlLayout = q.fieldByName(QStringLiteral("SQL")).asString();
        // The layout's own SQL must be filled in even when sqlFixa is going to replace it below.
        if (sqlLayout.trimmed().isEmpty())
            throw Exception(QStringLiteral("O campo Comando SQL do Layout Etiqueta (") + id
                            + QStringLiteral(") está vazio. Por favor verifique."));
        struct Coluna {
            const char* resolucao;
            const char* campo;
            const char* dpi;
        };
        static const Coluna colunas[] = {{"1", "LAYOUT_ETIQUETA", "203 dpi"},
                                         {"2", "LAYOUT_ETIQUETA_300dpi", "300 dpi"},
                                         {"3", "LAYOUT_ETIQUETA_600dpi", "600 dpi"}};
        // Only the template of the chosen resolution is read and must not be blank: "2" takes
        // LAYOUT_ETIQUETA_300dpi, whatever the other two columns hold.
        for (const Coluna& c : colunas) {
            if (res != QLatin1String(c.resolucao))
                continue;
            layout = q.fieldByName(QLatin1String(c.campo)).asString();
            if (layout.trimmed().isEmpty())
                throw Exception(QStringLiteral("O campo Código ZPL ") + QLatin1String(c.dpi)
                                + QStringLiteral(" do Layout Etiqueta (") + id
                                + QStringLiteral(") está vazio. Por favor verifique."));
        }
    }

    db::Query q(kDataBase);
    // A fixed statement from the caller replaces the layout's; its result columns are then the
    // ones that must match the template's markers.
    q.setSql(sqlFixa.trimmed().isEmpty() ? sqlLayout : sqlFixa);

    // Every parameter must be offered before any is bound, so that nothing prints for a
    // layout whose statement asks for a value this caller does not have.
    for (const db::Param& p : q.params())
        if (!parametros.Params(p.name()))
            throw Exception(QStringLiteral("Parâmetro (") + p.name()
                            + QStringLiteral(") informado no SQL do Layout de Etiqueta (") + id
                            + QStringLiteral(") não previsto na Rotina de Impressão"));
    for (db::Param& p : q.params()) {
        // The loop above has found an item for every parameter, so the lookup can be dereferenced.
        const TParametrosEtiqueta& item = *parametros.Params(p.name());
        QVariant valor;
        if (!converte(item.valor, item.tipoDados, valor))
            throw Exception(QStringLiteral("Atenção Problemas no parâmetro ") + p.name() + QStringLiteral(" com valor ")
                            + textoDoValor(item.valor) + QStringLiteral(" e tipo de dados ")
                            + QString::number(int(item.tipoDados)));
        // The type is set along with the value because a null carries none of its own.
        p.setDataType(item.tipoDados);
        p.setValue(valor);
    }

    q.open();
    const QStringList colunas = q.fieldNames();
    QStringList textos;
    // Each row is one label, sent before the next is read. If sending the third row fails, the
    // exception ends the run with two labels already out; a result without rows prints nothing and
    // still returns true.
    for (q.first(); !q.eof(); q.next()) {
        // Emptied for each row so that the texts keep the same positions as colunas.
        textos.clear();
        for (int i = 0; i < q.fieldCount(); ++i)
            textos << q.field(i).asString();
        EnviarImpressora(PreencheLayoutZPL(layout, colunas, textos), porta);
        // The label is at the printer: a failure to record the layout's use (a database busy
        // past the station's wait) must not report it as failed, or the operator prints it twice.
        try {
            RegistraUsoLayoutExp(kDataBase, idLayout);
        } catch (const std::exception&) {
            qWarning().noquote() << "label layout" << id
                                 << "printed, but its use was not recorded:" << ExceptionText(std::current_exception());
        }
    }
    return true;
}

void EnviarImpressora(const QString& texto, const QString& porta)
{
    // Blank text is skipped quietly, so no empty job or lone line break reaches the printer.
    if (texto.trimmed().isEmpty())
        return;
    try {
        // The port name GENERIC, in any case, selects the spooler; any other name is written to as
        // a port, with a closing line break that the spooled text does not get.
        if (porta.compare(QLatin1String("GENERIC"), Qt::CaseInsensitive) == 0) {
            // The spooler call reports failure by returning false; throwing here keeps that from
            // passing for a sent label.
            if (!ImprimirSpoolRaw(QStringLiteral("Generic"), texto))
                throw PrinterError(QStringLiteral("no spooler job"));
        } else {
            Printers().writePort(porta, texto.toUtf8() + QByteArrayLiteral("\r\n"));
        }
    } catch (const std::exception&) {
        // The operator reads the printer's message; the log keeps the transport's own reason.
        qWarning().noquote() << "label not sent to the printer port" << porta << ":"
                             << ExceptionText(std::current_exception());
        throw Exception(QStringLiteral("Problemas ao abrir conexão com a porta ") + porta
                        + QStringLiteral(" da impressora !"));
    }
}

// Turns any exception of the transport into false, so callers have a single failure result to test
// and must not ignore it.
bool ImprimirSpoolRaw(const QString& impressora, const QString& texto)
{
    try {
        return Printers().spoolRaw(impressora, texto.toUtf8());
    } catch (...) {
        return false;
    }
}
