#include "devices/U_RotinaBalanca.h"

#include "devices/RotinasTexto.h"
#include "frame/Texto.h"

#include <cmath>

namespace {

constexpr int LimiteBufferSerial = 200;
constexpr int TamanhoQuadroPadrao = 25;

// The frame without its carriage returns and line feeds.
QString Limpo(const QString& frame)
{
    QString t = frame;
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t;
}

void RemovePrimeiro(QString& s, QChar c)
{
    const qsizetype i = s.indexOf(c);
    if (i >= 0)
        s.remove(i, 1);
}

// A weight or sequence field after its first comma and first point were removed: numeric when,
// with one more point and every blank removed, nothing but its digits is left. Stray letters
// and signs (a negative weight) fail.
bool CampoValido(const QString& campo)
{
    QString teste = campo;
    RemovePrimeiro(teste, QLatin1Char('.'));
    teste.remove(QLatin1Char(' '));
    return teste == SomenteNumeros(campo);
}

// The field as it goes to the conversion: first comma, then first point removed.
QString CampoSemSeparadores(const QString& campo)
{
    QString t = campo;
    RemovePrimeiro(t, QLatin1Char(','));
    RemovePrimeiro(t, QLatin1Char('.'));
    return t;
}

} // namespace

TBalanca::TBalanca(const db::FormatSettings& formatosModulo)
    : formatos(formatosModulo)
{
}

QString TBalanca::LeCaracterEstabilizacao(const QString& frame) const
{
    return Copia(Limpo(frame), PosicaoCaracterEstabilizacao, 1);
}

double TBalanca::FatorCasasDecimais() const
{
    return std::pow(10.0, CasasDecimaisPeso);
}

std::optional<double> TBalanca::LePesoPosicional(const QString& frame) const
{
    const QString campo = CampoSemSeparadores(Copia(Limpo(frame), PosicaoInicioPeso, TamanhoPeso));
    if (!CampoValido(campo))
        return std::nullopt;
    bool ok = false;
    const double valor = formatos.parseFloat(campo, &ok);
    if (!ok)
        return std::nullopt;
    return valor / FatorCasasDecimais();
}

double TBalanca::LeSequenciaPesagem(const QString& frame)
{
    const QString limpo = Limpo(frame);
    const QString resto = Copia(limpo, PosicaoInicioIndicadorPesagem, int(limpo.size()));
    // The number ends at the first blank, and the weight field follows it.
    TamanhoIndicadorPesagem = short(resto.indexOf(QLatin1Char(' ')) + 1);
    PosicaoInicioPeso = short(PosicaoInicioIndicadorPesagem + TamanhoIndicadorPesagem);
    const QString campo = CampoSemSeparadores(Copia(limpo, PosicaoInicioIndicadorPesagem, TamanhoIndicadorPesagem));
    if (!CampoValido(campo))
        return vSeqPesagemAnterior;
    bool ok = false;
    const double valor = formatos.parseFloat(campo, &ok);
    return ok ? valor : vSeqPesagemAnterior;
}

std::optional<double> TBalanca::LePesoProtocolo2(const QString& frame)
{
    QString t = Limpo(frame);
    RemovePrimeiro(t, QLatin1Char('['));
    RemovePrimeiro(t, QLatin1Char(']'));
    t.replace(QLatin1Char('.'), formatos.decimalSeparator);

    const QChar primeiro = t.isEmpty() ? QChar() : t.at(0);
    bool estavel = primeiro == QLatin1Char('-') || (primeiro >= QLatin1Char('0') && primeiro <= QLatin1Char('9'));
    if (primeiro == QLatin1Char('U'))
        t.remove(0, 1);

    bool ok = false;
    const double valor = formatos.parseFloat(t, &ok);
    if (!ok)
        return std::nullopt;

    QuantidadeVezesPesoVerificado = valor == FPesoAnterior ? QuantidadeVezesPesoVerificado + 1 : 0;
    if (UtilizaEstabilizacaoBalanca == 0
        && (QuantidadeVezesPesoVerificado < QuantidadeVerificacoesPeso || QuantidadeVerificacoesPeso == 0))
        estavel = false;
    FPesoEstavel = estavel;
    FPesoAnterior = FPeso;
    return valor;
}

// One pair of brackets, one point and one leading "U" at most.
bool TBalanca::FormaProtocolo2Valida(const QString& frame) const
{
    QString c = frame;
    RemovePrimeiro(c, QLatin1Char('['));
    RemovePrimeiro(c, QLatin1Char(']'));
    if (c.contains(QLatin1Char('[')) || c.contains(QLatin1Char(']')))
        return false;
    RemovePrimeiro(c, QLatin1Char('.'));
    if (c.contains(QLatin1Char('.')))
        return false;
    const qsizetype u = c.indexOf(QLatin1Char('U'));
    if (u >= 1)
        return false;
    RemovePrimeiro(c, QLatin1Char('U'));
    return !c.contains(QLatin1Char('U'));
}

// A frame that cannot be read leaves the last reading (weight and stability) as it was and
// counts for nothing: it neither confirms a weight nor brings back the one before a new
// weighing started.
void TBalanca::processarString(const QString& stringBalanca)
{
    StringProcessada = false;
    QString frame = stringBalanca;

    if (TamanhoBuffer >= 1 && frame.size() > TamanhoBuffer) {
        frame.truncate(TamanhoBuffer);
    } else if (TamanhoBuffer > 0 && frame.size() < TamanhoBuffer) {
        return;
    }

    if (FormaEnvioPeso == 1) {
        const double seq = LeSequenciaPesagem(frame);
        if (seq != vSeqPesagemAnterior) {
            // A new weighing starts with a stable zero; its later frames carry its weight.
            FPesoAnterior = FPeso;
            FPesoEstavel = true;
            FPeso = 0;
            QuantidadeVezesPesoVerificado = 0;
            StringProcessada = true;
            vSeqPesagemAnterior = seq;
            return;
        }
    }

    if (ProtocoloCapturaPeso == 2) {
        if (!FormaProtocolo2Valida(frame))
            return;
        const std::optional<double> peso = LePesoProtocolo2(frame);
        if (!peso)
            return;
        FPeso = *peso;
        // The same weight in three consecutive frames before it is reported.
        QuantidadeChecagemPeso = FPeso == FPesoAnteriorChecagem ? QuantidadeChecagemPeso + 1 : 0;
        FPesoAnteriorChecagem = FPeso;
        if (QuantidadeChecagemPeso >= 2) {
            StringProcessada = true;
        } else {
            FPeso = FPesoAnterior;
            FPesoEstavelAnterior = FPesoEstavel;
        }
        return;
    }

    const std::optional<double> peso = LePesoPosicional(frame);
    if (!peso)
        return;
    FPeso = *peso;
    QuantidadeVezesPesoVerificado = FPeso == FPesoAnterior ? QuantidadeVezesPesoVerificado + 1 : 0;

    bool estavel;
    if (FormaEnvioPeso == 1)
        estavel = true;
    else if (UtilizaEstabilizacaoBalanca == 1 && LeCaracterEstabilizacao(frame) == CaracterPesoEstavel)
        estavel = true;
    else
        estavel = UtilizaEstabilizacaoBalanca == 0 && QuantidadeVezesPesoVerificado >= QuantidadeVerificacoesPeso;
    if (QuantidadeVerificacoesPeso == 0 && UtilizaEstabilizacaoBalanca == 0)
        estavel = false;
    if (UtilizaProtocoloPrt1)
        estavel = true;
    FPesoEstavel = estavel;

    FPesoAnterior = FPeso;
    FPesoEstavelAnterior = FPesoEstavel;
    StringProcessada = true;
}

void TBalanca::geraStringLeitura(const QString& str, QString& frame)
{
    const int n = TamanhoBuffer > 0 ? TamanhoBuffer : TamanhoQuadroPadrao;
    FStringSerial += str;
    if (FStringSerial.size() < n)
        return;

    const QChar marca{char16_t(CaracterInicioString)};
    // A control character that starts frames never stands inside one: met there, it starts the
    // next frame, and the text before it is a frame cut short (a link lost mid-frame, the scale
    // switched off). The two are never glued into one reading.
    const bool marcaDeControle = CaracterInicioString > 0 && CaracterInicioString < 32;
    for (;;) {
        const qsizetype inicio = FStringSerial.indexOf(marca);
        if (inicio < 0) {
            frame.clear();
            break;
        }
        const QString candidato = FStringSerial.mid(inicio + 1, n);
        if (candidato.size() < n) {
            // Incomplete: wait for the rest with the start character at the front.
            FStringSerial.remove(0, inicio);
            frame.clear();
            break;
        }
        const qsizetype seguinte = marcaDeControle ? candidato.indexOf(marca) : -1;
        if (seguinte >= 0) {
            FStringSerial.remove(0, inicio + 1 + seguinte);
            continue;
        }
        frame = candidato;
        FStringSerial.remove(0, inicio + 1 + n);
        break;
    }
    if (FStringSerial.size() > LimiteBufferSerial)
        FStringSerial = FStringSerial.right(LimiteBufferSerial);
}
