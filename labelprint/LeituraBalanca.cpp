/*
 * Turns the text a scale sends, as a frame or as the first line of a file, into a weight on the
 * screen, and decides when that weight may be confirmed. A reader cuts out the payload, parses the
 * number and shows gross and net; recent readings are then compared, and equal ones light the
 * confirmation. Nova_Pesagem ties the paths together: it is set when the scale is unloaded and
 * cleared when a weighing is taken automatically, so a load left resting is not taken twice.
 * Counters, readings and tare live in the shared state, so frames must be handled one at a time
 * and in order.
 */
#include "labelprint/LeituraBalanca.h"

#include "devices/RotinasTexto.h"
#include "devices/U_RotinaBalanca.h"
#include "frame/Texto.h"
#include "labelprint/RegrasImpressaoEtiquetas.h"
#include "platform/db/Database.h"

#include <cmath>
#include <exception>

namespace {

// ASCII control characters that frame a LIDER message when the station has no parameters of its
// own.
const QString kStx = QString(QChar(2));
const QString kEtx = QString(QChar(3));
// LIBRATEK frames carry their payload in exactly this many characters, the weight at 19.
constexpr int TamanhoPayloadLibraTek = 25;
// Positions count from 1, so seven characters from 19 run to 25 and the weight ends exactly where
// the payload does.
constexpr int InicioPesoLibraTek = 19;
constexpr int TamanhoPesoLibraTek = 7;
// TOLEDO's weight field follows its status mark by one character.
constexpr int TamanhoPesoToledo = 6;
// A net weight at or below this is no box when the lot checks weights.
constexpr double LiquidoMinimo = 1;

// 1-based position of `marca` in `s`; 0 when absent. An empty mark is no mark and is never
// found (indexOf("") would answer 0, a match at the start).
int Pos(const QString& marca, const QString& s)
{
    if (marca.isEmpty())
        return 0;
    // indexOf counts from 0 and answers -1 when nothing is found, so adding 1 gives both the
    // 1-based position and the 0 for absent.
    return int(s.indexOf(marca)) + 1;
}

// Whole grams, kept in a double: a frame can carry any number of digits, and an integer
// would overflow on them.
double Gramas(double peso)
{
    // Rounding makes exact comparison possible: 1.005 * 1000 comes out slightly under 1005 in a
    // double, and rounds to 1005.
    return std::round(peso * 1000);
}

} // namespace

TLeituraBalanca::TLeituraBalanca(TTelaLeituraBalanca& tela, TEstadoImpressaoEtiquetas& estado,
                                 const db::FormatSettings& formatos)
    : tela_(tela)
    , e_(estado)
    , formatos_(formatos)
{
}

QString TLeituraBalanca::TextoErroGenerica()
{
    return S("Erro na Rotina de Pesagem Genérica. Erro:");
}

// On failure `valor` is left untouched, so a caller must test the result or rely on the value it
// set beforehand.
bool TLeituraBalanca::Numero(const QString& texto, double& valor) const
{
    bool ok = false;
    const double v = formatos_.parseFloat(texto.trimmed(), &ok);
    if (ok)
        valor = v;
    return ok;
}

// Frames carry the weight as digits without a decimal point. With 2 decimals the divisor is 100
// and 001234 becomes 12.34; with 3 it is 1000. The clamp keeps a bad parameter from producing a
// fraction or a huge divisor.
double TLeituraBalanca::DivisorModelo() const
{
    if (!e_.parametrizado)
        return 100;
    return std::pow(10.0, std::clamp(e_.parametroPeriferico.NumeroDecimais, 0, 9));
}

// Works on the absolute value and adds the sign last, so that zero padding counts digits only:
// with `lider`, -7.5 becomes 7.500, then 007.500, then -007.500.
QString TLeituraBalanca::Formata(double peso, bool lider) const
{
    QString texto = QString::number(std::abs(peso), 'f', 3);
    if (lider) {
        // The padding looks for the point that QString::number writes, so it has to come before
        // the point is replaced by the configured separator.
        const qsizetype ponto = texto.indexOf(QLatin1Char('.'));
        if (ponto < 3)
            texto.prepend(QString(3 - ponto, QLatin1Char('0')));
    }
    texto.replace(QLatin1Char('.'), formatos_.decimalSeparator);
    // "-0.000" is what a tiny negative rounds to; the labels show it unsigned.
    if (peso < 0 && Gramas(peso) != 0)
        texto.prepend(QLatin1Char('-'));
    return texto;
}

// The net is stored for recording as well as shown, and this happens for unstable readings too.
// With plastic packaging the gross is rebuilt from the net: a reading of 10.0 with p_tara 0.5 and
// taraAgregada 0.3 shows 9.8 gross and 9.5 net.
void TLeituraBalanca::Exibe(double peso, bool lider)
{
    const double liquido = peso - e_.p_tara;
    const double bruto = e_.vUtilizaEmbalagemPlastica == 1 ? peso - e_.p_tara + e_.taraAgregada : peso;
    e_.Peso_Gravar = liquido;
    tela_.MostraPeso(Formata(bruto, lider), Formata(liquido, lider));
}

void TLeituraBalanca::Apaga()
{
    tela_.Confirmacao(false);
}

void TLeituraBalanca::Acende()
{
    // A negative tare would label a net above the gross.
    if (e_.taraNegativa) {
        Apaga();
        return;
    }
    tela_.Confirmacao(true);
    if (tela_.PesagemAutomatica()) {
        // Cleared before the weighing is handled, so a frame that arrives during or after that
        // work finds this load already taken. Without automatic weighing the flag stays set and
        // the operator confirms.
        e_.Nova_Pesagem = false;
        tela_.TrataPesagemConcluida();
    }
}

void TLeituraBalanca::RearmaDescarregada(double peso)
{
    // The limit counts only when weights are validated, and strictly: with a limit of 5, a reading
    // of 4.9 rearms and 5.0 does not.
    if (!e_.Nova_Pesagem && (peso == 0 || (tela_.LimitePeso() > peso && e_.validaPesoMinimoMaximo)))
        e_.Nova_Pesagem = true;
}

void TLeituraBalanca::ReiniciaDescarregada(double peso)
{
    // The same unloaded test as in RearmaDescarregada, turned around; here the stored readings are
    // reset as well, for the models that compare two of them.
    if (peso != 0 && !(tela_.LimitePeso() > peso && e_.validaPesoMinimoMaximo))
        return;
    e_.Nova_Pesagem = true;
    e_.contador2 = 0;
    e_.nPeso1 = 1;
    e_.nPeso2 = 2;
    e_.nPeso3 = 3;
}

bool TLeituraBalanca::LiquidoRecusado(double peso) const
{
    // With a tare of 1.5, a gross of 2.5 leaves exactly 1 and is refused.
    return e_.validaPesoMinimoMaximo && peso - e_.p_tara <= LiquidoMinimo;
}

void TLeituraBalanca::DecideDuasLeituras(double peso)
{
    if (peso <= 0)
        return;
    // The counter runs 1, 2, 1, 2, so readings fill the two slots in turn and the comparison is
    // between the latest two.
    e_.contador2 = e_.contador2 % 2 + 1;
    (e_.contador2 == 1 ? e_.nPeso1 : e_.nPeso2) = peso;
    if (e_.Nova_Pesagem && !LiquidoRecusado(peso) && e_.nPeso1 > 0 && e_.nPeso1 == e_.nPeso2)
        Acende();
    else
        Apaga();
}

// After switching on, a load already on the scale must not be taken as a new box. Readings above
// the limit are turned into 0 until one at or below it arrives: with a limit of 5, 12.3 gives 0,
// then 0.4 ends the phase, and the next 12.3 passes.
void TLeituraBalanca::Aquecimento(double& peso, double limite)
{
    if (e_.ligou != 1)
        return;
    if (limite >= peso)
        e_.ligou = 0;
    else
        peso = 0;
}

void TLeituraBalanca::GuardaLeitura(double peso, double limite, int& contador, int quantas)
{
    // Pointers into the shared state let one loop serve three or four slots; `quantas` must not
    // exceed 4.
    double* leituras[] = {&e_.nPeso1, &e_.nPeso2, &e_.nPeso3, &e_.npeso4};
    if (limite > peso && e_.validaPesoMinimoMaximo) {
        // Below the product's limit: different values, so that new equal readings are needed.
        Apaga();
        contador = 0;
        for (int i = 0; i < quantas; ++i)
            *leituras[i] = i + 1;
        return;
    }
    // With four slots the counter goes from 4 back to 1, overwriting the oldest reading.
    contador = contador % quantas + 1;
    *leituras[contador - 1] = peso;
}

bool TLeituraBalanca::SemDescricaoProduto()
{
    // A lone dash counts as no product. The readings are zeroed so that none from before a product
    // was chosen can form a steady pair.
    const QString descricao = tela_.DescricaoProduto().trimmed();
    if (!descricao.isEmpty() && descricao != QLatin1String("-"))
        return false;
    e_.nPeso1 = 0;
    e_.nPeso2 = 0;
    e_.nPeso3 = 0;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Generic frames

void TLeituraBalanca::LeituraGenerica(const QString& vString)
{
    if (!e_.pesagemAtiva || !e_.objBalanca)
        return;
    // A failure while parsing is shown on the screen and ends this reading; it does not reach the
    // caller.
    try {
        TBalanca& balanca = *e_.objBalanca;
        balanca.processarString(vString);
        const double bruto = balanca.Peso();
        const double liquido = bruto - e_.p_tara;
        Exibe(bruto);
        if (balanca.PesoEstavel()) {
            if (bruto <= 0) {
                // An empty scale at rest is unloaded as well as a moving one.
                if (bruto == 0)
                    e_.Nova_Pesagem = true;
                return;
            }
            // A stable gross is not enough when weights are validated: the net must be positive
            // too. The load must also be new, or the confirmation goes dark.
            if (e_.Nova_Pesagem && (liquido > 0 || !e_.validaPesoMinimoMaximo))
                Acende();
            else
                Apaga();
            return;
        }
        Apaga();
        // A moving scale rearms at or below the limit, whether or not weights are validated. The
        // product is checked before the limit is asked for.
        if (!e_.Nova_Pesagem && (bruto == 0 || !tela_.ProdutoAberto() || tela_.LimitePeso() >= bruto))
            e_.Nova_Pesagem = true;
    } catch (const std::exception& erro) {
        tela_.MostraErro(TextoErroGenerica() + QString::fromUtf8(erro.what()));
    }
}

// ---------------------------------------------------------------------------------------------
// Model frames

bool TLeituraBalanca::LeituraModelo(const QString& modelo, const QString& vString)
{
    // Spaces and case in the model name do not matter. False means the model has no reader here; a
    // frame that a known reader ignores still gives true.
    const QString nome = modelo.trimmed().toUpper();
    if (nome == QLatin1String("LIDER"))
        LeituraLider(vString);
    else if (nome == QLatin1String("TOLEDO"))
        LeituraToledo(vString);
    else if (nome == QLatin1String("LIBRATEK"))
        LeituraLibraTek(vString);
    else if (nome == QLatin1String("DIGITRON"))
        LeituraDigitron(vString);
    else
        return false;
    return true;
}

QString TLeituraBalanca::PayloadLider(const QString& frame, const QString& inicio, const QString& fim)
{
    return RetornaValor(inicio, fim, frame);
}

QString TLeituraBalanca::PayloadToledo(const QString& frame, const QString& inicio, const QString& fim)
{
    // The character right after the start one is skipped.
    const int a = Pos(inicio, frame);
    const int b = Pos(fim, frame);
    // With the start at 1 and the end at 10, this copies positions 3 to 9.
    return b > a ? Copia(frame, a + 2, b - 1 - (a + 2) + 1) : QString();
}

QString TLeituraBalanca::PayloadLibraTek(const QString& frame, const QString& inicio, const QString& fim)
{
    const int a = Pos(inicio, frame);
    const int b = Pos(fim, frame);
    // The length fits a start mark at position 1: with the end at 27, it copies the 25 characters
    // from 2 to 26.
    return b > a ? Copia(frame, a + 1, b - 2) : QString();
}

QString TLeituraBalanca::PayloadDigitron(const QString& frame, const QString& inicio, const QString& fim)
{
    // The start character is the payload's position 1.
    const int a = Pos(inicio, frame);
    const int b = Pos(fim, frame);
    // With the start at 1 and the end at 10, positions 1 to 9 are kept, start mark included.
    return b > a ? Copia(frame, a, b - 1) : QString();
}

void TLeituraBalanca::LeituraLider(const QString& vString)
{
    if (!e_.pesagemAtiva)
        return;
    const TParametrizacaoPeriferico& p = e_.parametroPeriferico;
    e_.Linha = vString;
    const QString payload = e_.parametrizado
        ? PayloadLider(vString, MarcaQuadro(p.CaracterInicio), MarcaQuadro(p.CaracterFim))
        : PayloadLider(vString, kStx, kEtx);
    const QString instavel = e_.parametrizado ? p.CaracterOsc : QStringLiteral("I");
    const QString status = payload.right(1);
    double peso = 0;
    // The last character is the status and the rest is the weight, which is used without a
    // divisor. A frame that does not parse leaves the screen as it was.
    if (payload.isEmpty() || !Numero(payload.chopped(1), peso)) {
        e_.Linha.clear();
        return;
    }
    Exibe(peso, true);
    RearmaDescarregada(peso);

    // With no instability mark configured, every reading counts as stable.
    if (tela_.ProdutoAberto() && (instavel.isEmpty() || status != instavel)) {
        const double limite = tela_.LimitePeso();
        // The display was updated before this, so the operator sees the real load even while it is
        // counted as 0 here.
        Aquecimento(peso, limite);
        GuardaLeitura(peso, limite, e_.contador1, 4);
        if (e_.Nova_Pesagem && e_.nPeso1 > 0 && e_.nPeso1 == e_.nPeso2 && e_.nPeso2 == e_.nPeso3
            && e_.nPeso3 == e_.npeso4)
            Acende();
        else
            Apaga();
    } else {
        Apaga();
    }
    e_.Linha.clear();
}

void TLeituraBalanca::LeituraToledo(const QString& vString)
{
    if (!e_.pesagemAtiva || SemDescricaoProduto())
        return;
    const TParametrizacaoPeriferico& p = e_.parametroPeriferico;
    e_.Linha = PayloadToledo(vString, MarcaQuadro(p.CaracterInicio), MarcaQuadro(p.CaracterFim));
    // A reference to Linha and not a copy, so Linha may be cleared only after the last use of the
    // payload.
    const QString& payload = e_.Linha;

    if (const int instavel = Pos(p.CaracterOsc, payload); instavel > 0) {
        Apaga();
        double valor = 0;
        // The mark, one skipped character, then six digits: a mark at 1 puts the weight at 3 to 8.
        // Unstable weights are shown but not compared.
        if (Numero(Copia(payload, instavel + 2, TamanhoPesoToledo), valor)) {
            const double peso = valor / DivisorModelo();
            Exibe(peso);
            RearmaDescarregada(peso);
        }
    }

    const int estavel = Pos(p.CaracterEstab, payload);
    if (!payload.isEmpty() && estavel > 0) {
        const QString campo = Copia(payload, estavel + 2, TamanhoPesoToledo);
        double valor = 0;
        if (Numero(campo, valor)) {
            const double peso = valor / DivisorModelo();
            ReiniciaDescarregada(peso);
            // A field cut short still parses, as 0012 in place of 001234 would, so only a full one
            // is shown and compared.
            if (campo.size() == TamanhoPesoToledo) {
                Exibe(peso);
                DecideDuasLeituras(peso);
            }
        }
    }
    e_.Linha.clear();
}

void TLeituraBalanca::LeituraLibraTek(const QString& vString)
{
    if (!e_.pesagemAtiva || SemDescricaoProduto())
        return;
    const TParametrizacaoPeriferico& p = e_.parametroPeriferico;
    e_.Linha = PayloadLibraTek(vString, MarcaQuadro(p.CaracterInicio), MarcaQuadro(p.CaracterFim));
    const QString& payload = e_.Linha;

    if (payload.size() == TamanhoPayloadLibraTek && Pos(p.CaracterEstab, payload) > 0) {
        const QString campo = Copia(payload, InicioPesoLibraTek, TamanhoPesoLibraTek);
        double valor = 0;
        if (Numero(campo, valor)) {
            // Without the station's parameters the weight's scale is unknown: nothing to take.
            const double peso = e_.parametrizado ? valor : 0;
            ReiniciaDescarregada(peso);
            Exibe(peso);
            // DecideDuasLeituras leaves the confirmation alone for such weights, so it is turned
            // off here.
            if (peso <= 0)
                Apaga();
            else
                DecideDuasLeituras(peso);
        }
    }
    e_.Linha.clear();
}

void TLeituraBalanca::LeituraDigitron(const QString& vString)
{
    if (!e_.pesagemAtiva || SemDescricaoProduto())
        return;
    const TParametrizacaoPeriferico& p = e_.parametroPeriferico;
    e_.Linha = PayloadDigitron(vString, MarcaQuadro(p.CaracterInicio), MarcaQuadro(p.CaracterFim));
    const QString& payload = e_.Linha;
    if (payload.isEmpty())
        return;

    const QString status = Copia(payload, p.PosicoesInicioEstab, 1);
    const QString bruto = Copia(payload, p.PosicoesInicioPeso, p.TamanhoString);
    const QString digitos = SomenteNumeros(bruto);
    // The status is read where the scale writes it: a stable mark elsewhere in the payload (a
    // digit of the weight) says nothing about this reading.
    const bool estavel = !p.CaracterEstab.isEmpty() && status == p.CaracterEstab;
    double valor = 0;
    const bool numero = !digitos.isEmpty() && Numero(digitos, valor);
    const double peso = valor / DivisorModelo();

    if (!estavel) {
        Apaga();
        if (numero) {
            Exibe(peso);
            RearmaDescarregada(peso);
        }
    } else if (numero) {
        ReiniciaDescarregada(peso);
        // The raw field is measured, not its digits, because a separator inside it would make the
        // digits shorter than the configured size.
        if (bruto.size() == p.TamanhoString) {
            Exibe(peso);
            DecideDuasLeituras(peso);
        }
    }
    e_.Linha.clear();
}

// ---------------------------------------------------------------------------------------------
// File scale

void TLeituraBalanca::Liga()
{
    // Arms the warm-up that Aquecimento ends; the three starting readings differ from one another,
    // so they do not look steady among themselves.
    e_.ligou = 1;
    e_.contador = 0;
    e_.nPeso1 = 1;
    e_.nPeso2 = 2;
    e_.nPeso3 = 3;
    Apaga();
}

bool TLeituraBalanca::LeituraArquivo(const QString& primeiraLinha, const QString& modelo, bool tendal)
{
    const QString nome = modelo.trimmed().toUpper();
    double valor = 0;
    if (nome == QLatin1String("TOLEDO")) {
        // Characters 4 to 9 hold the weight: 001234 gives 123.4 with `tendal` and 12.34 without.
        if (!Numero(Copia(primeiraLinha, 4, 6), valor))
            return false;
        e_.nPeso = valor / (tendal ? 10 : 100);
    } else if (nome == QLatin1String("LIDER") || nome == QLatin1String("DIGITRON")) {
        if (!Numero(Copia(primeiraLinha, 1, 8), valor))
            return false;
        e_.nPeso = valor;
    }
    if (!tela_.ProdutoAberto())
        return true;

    const double limite = tela_.LimitePeso();
    // The stored weight itself is passed by reference, so during warm-up the screen shows 0 as
    // well, unlike with LIDER frames.
    Aquecimento(e_.nPeso, limite);
    GuardaLeitura(e_.nPeso, limite, e_.contador, 3);

    // The tare is refreshed before the net is computed from it.
    if (!e_.verifica_tara)
        tela_.AtualizaTara();
    const double liquido = e_.nPeso - e_.p_tara;
    e_.Peso_Gravar = liquido;
    tela_.MostraPeso(Formata(e_.nPeso), Formata(liquido));

    // The load is unloaded: the next steady reading is a new box.
    if (e_.nPeso <= 0 || e_.nPeso <= limite)
        e_.Nova_Pesagem = true;

    // Steady: the first and the third of the last three readings equal, or 100 g apart.
    const double diferenca = std::fabs(Gramas(e_.nPeso1) - Gramas(e_.nPeso3));
    // 12.300 and 12.400 are 100 apart and steady; 12.300 and 12.350 are not. Whole grams make the
    // exact comparison dependable.
    const bool estavel = diferenca == 0 || diferenca == 100;
    if (estavel && e_.nPeso > 0 && !e_.taraNegativa) {
        tela_.Confirmacao(true);
        // A resting load is taken once.
        if (e_.Nova_Pesagem) {
            e_.Nova_Pesagem = false;
            tela_.TrataPesagemConcluida();
        }
    } else {
        Apaga();
    }
    return true;
}
