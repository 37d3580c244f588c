#pragma once

#include "pallet/LeituraPallet.h"
#include "platform/db/Query.h"

#include <QString>

#include <optional>

// A message of the pallet screen's box dialogs on the shared message strip.
struct TMensagemCaixa {
    QString texto;
    TTipoMensagem tipo = TTipoMensagem::Aviso;
    TLocalMensagem local = TLocalMensagem::Panel1;
    int tamanhoFonte = 0; // 0: the strip's own size
    // The pallet screen's automatic close is stopped before the message; otherwise a notice
    // starts it when the company asks for automatic messages.
    bool paraTemporizador = false;
    // The strip's montagem_pallet for this message; unset: left as the strip has it.
    std::optional<bool> montagemPallet;
};

// What reading a box label needs of a box dialog of the pallet screen.
class TTelaLeituraCaixa {
public:
    virtual ~TTelaLeituraCaixa() = default;
    // Shows a message on the strip; returns its answer (1 OK, 6 Sim, 7 Não).
    virtual int MostraMensagem(const TMensagemCaixa& mensagem) = 0;
    // The information box (the application's message box, OK only).
    virtual void MensagemInformacao(const QString& texto) = 0;
    // True when the station reads with a serial reader ("S").
    virtual bool LeitorSerial() const = 0;
    // The reader drops what it receives; afterwards its buffers are purged and it listens again.
    virtual void SilenciaLeitor() = 0;
    virtual void ReiniciaLeitor() = 0;
    virtual void TocaSomOk() = 0;
    // The label edit shows the box number; its text is selected for the next code.
    virtual void MostraNumeroCaixa(const QString& numero) = 0;
    virtual void SelecionaTexto() = 0;
    // The box query was (re)opened: the dialog shows its row, or nothing.
    virtual void CaixaAberta(db::Query& caixa) = 0;
};

// Mutes the dialog's reader for a scope; every way out purges it and lets it listen again, so
// a refusal or an error never leaves the station deaf.
class TLeitorSilenciado {
public:
    explicit TLeitorSilenciado(TTelaLeituraCaixa& tela);
    ~TLeitorSilenciado();
    TLeitorSilenciado(const TLeitorSilenciado&) = delete;
    TLeitorSilenciado& operator=(const TLeitorSilenciado&) = delete;

private:
    TTelaLeituraCaixa& tela_;
};

// Reading a box label in the pallet screen's box dialogs: a code read or typed is cut by the
// pallet screen's barcode layouts and the box looked up by its number; with a serial reader a
// number typed into the edit is the box number itself.
class TLeituraCaixaDialogo {
public:
    // `layout`: the pallet screen's layout query; `programa`: the program number of the
    // company-setting statement; `caixa`: the dialog's box query (parameter numero_caixa).
    TLeituraCaixaDialogo(TTelaLeituraCaixa& tela, db::Query& layout, const QString& programa, db::Query& caixa);

    void setCodigoEmpresa(double empresa) { codigoEmpresa_ = empresa; }
    // Whether a box found from a typed number plays the success sound too.
    void setSomNaDigitacao(bool som) { somNaDigitacao_ = som; }

    // One code from the reader (or typed without a reader).
    void ComDataPacket2Packet(const QString& Str);
    // The search button (F9, Enter) with the edit's text.
    void Pesquisa(const QString& textoEdit);

    // The box in the query, when one was found.
    bool TemCaixa() const;
    const QString& numero_caixa() const { return numero_caixa_; }
    const QString& DadosEntrada() const { return DadosEntrada_; }

private:
    void LocalizaCaixa();
    bool AbreCaixa(const QString& numero);
    void Aviso(const QString& texto);

    TTelaLeituraCaixa& tela_;
    TLayoutCodigoBarras layout_;
    db::Query& caixa_;
    QString DadosEntrada_;
    QString numero_caixa_;
    double codigoEmpresa_ = 1;
    bool somNaDigitacao_ = true;
};
