/*
 * Turns a box label, read or typed, into an open box query and tells the dialog the outcome
 * through TTelaLeituraCaixa. A full label is checked by its length, cut to the box number and
 * looked up; a number typed at a station with a serial reader goes straight to the lookup. Both
 * roads meet in AbreCaixa.
 */
#include "pallet/LeituraCaixaDialogo.h"

#include "frame/Texto.h"

#include <QScopeGuard>

TLeitorSilenciado::TLeitorSilenciado(TTelaLeituraCaixa& tela)
    : tela_(tela)
{
    tela_.SilenciaLeitor();
}

TLeitorSilenciado::~TLeitorSilenciado()
{
    try {
        tela_.ReiniciaLeitor();
    } catch (...) {
        // A destructor must not throw; a reader that is gone reports itself.
    }
}

TLeituraCaixaDialogo::TLeituraCaixaDialogo(TTelaLeituraCaixa& tela, db::Query& layout, const QString& programa,
                                           db::Query& caixa)
    : tela_(tela)
    , layout_(layout, programa)
    , caixa_(caixa)
{
}

void TLeituraCaixaDialogo::Aviso(const QString& texto)
{
    TMensagemCaixa m;
    m.texto = texto;
    tela_.MostraMensagem(m);
}

bool TLeituraCaixaDialogo::TemCaixa() const
{
    return caixa_.active() && !caixa_.isEmpty();
}

void TLeituraCaixaDialogo::ComDataPacket2Packet(const QString& Str)
{
    DadosEntrada_ = Str.trimmed();
    // Runs on every way out, so DadosEntrada holds a code only while that code is being handled.
    const auto limpa = qScopeGuard([this] { DadosEntrada_.clear(); });
    if (!layout_.ExisteLayout(int(DadosEntrada_.length()))) {
        tela_.MensagemInformacao(S("Códio de Barras não parametrizado!"));
        return;
    }
    // Declared outside the `if` so that the muting lasts until the function ends, past any message
    // LocalizaCaixa shows.
    std::optional<TLeitorSilenciado> mudo;
    if (tela_.LeitorSerial())
        mudo.emplace(tela_);
    LocalizaCaixa();
}

void TLeituraCaixaDialogo::LocalizaCaixa()
{
    const std::optional<QString> cortado = layout_.CortaNumeroCaixa(DadosEntrada_, codigoEmpresa_);
    if (!cortado) {
        Aviso(S("Código de barra inválido !"));
        return;
    }
    // Kept and shown as cut; only the lookup uses the trimmed number.
    numero_caixa_ = *cortado;
    tela_.MostraNumeroCaixa(numero_caixa_);
    if (!AbreCaixa(numero_caixa_.trimmed())) {
        Aviso(S("Caixa não localizada !"));
        return;
    }
    tela_.TocaSomOk();
    tela_.SelecionaTexto();
}

bool TLeituraCaixaDialogo::AbreCaixa(const QString& numero)
{
    caixa_.close();
    caixa_.paramByName(S("numero_caixa")).setAsString(numero);
    caixa_.open();
    // Told before the result is checked, so that a box not found clears the old details.
    tela_.CaixaAberta(caixa_);
    return TemCaixa();
}

void TLeituraCaixaDialogo::Pesquisa(const QString& textoEdit)
{
    if (textoEdit.isEmpty())
        return;
    numero_caixa_ = textoEdit;
    if (!tela_.LeitorSerial()) {
        // Without a reader the operator types the whole label.
        ComDataPacket2Packet(textoEdit);
        tela_.SelecionaTexto();
        return;
    }
    // With a reader at hand, what is typed is the box number itself.
    if (!AbreCaixa(textoEdit.trimmed())) {
        Aviso(S("Caixa não localizada !"));
        return;
    }
    if (somNaDigitacao_)
        tela_.TocaSomOk();
    tela_.SelecionaTexto();
}
