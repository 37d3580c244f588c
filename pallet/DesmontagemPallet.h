#pragma once

#include "pallet/LeituraPallet.h"
#include "platform/db/Query.h"

#include <QString>

namespace SqlDesmontagemPallet {
// The pallet when it has neither an address nor a closing date (parameter id_pallet).
QStringList Pallet();
// Its boxes with their product and the totals (parameter ID_PALLET).
QStringList PalletItem();
QStringList BuscaPallet();
QStringList EnderecoPallet();
// The pallet package's block that empties the pallet and commits.
QStringList Desmontar();
} // namespace SqlDesmontagemPallet

// What the dismantling decisions need of their dialog.
class TTelaDesmontagemPallet {
public:
    virtual ~TTelaDesmontagemPallet() = default;
    // A message on the shared strip; returns its answer (1 OK, 6 Sim, 7 Não).
    virtual int MostraMensagem(const TMensagemPallet& mensagem) = 0;
    // While a code is handled the reader drops what it receives; afterwards its buffers are
    // purged and it listens again.
    virtual void SilenciaLeitor() = 0;
    virtual void ReiniciaLeitor() = 0;
    virtual void MostraPallet(const db::Query& pallet, const db::Query& caixas) = 0;
    virtual void HabilitaConfirma(bool habilita) = 0;
    virtual void FechaDialogo() = 0;
};

// Dismantling one pallet: the operator reads or types "P" and the pallet's id; a pallet that is
// neither addressed nor closed is shown with its boxes, and the confirmation empties it through
// the pallet package (asking first when it was addressed in the meantime).
class TDesmontagemPallet {
public:
    explicit TDesmontagemPallet(TTelaDesmontagemPallet& tela);

    db::Query Q_Pallet;
    db::Query Q_Pallet_Item;

    const QString& DadosEntrada() const { return DadosEntrada_; }
    const QString& numero_pallet() const { return numero_pallet_; }

    // One code read or typed.
    void ComDataPacketLeitorPacket(const QString& Str);
    // "<F5> &Confirma".
    void Confirma();

    static QString TextoCodigoInvalido();

private:
    void CarregaPallet();
    void Aviso(const QString& texto);

    TTelaDesmontagemPallet& tela_;
    QString DadosEntrada_;
    QString numero_pallet_;
};
