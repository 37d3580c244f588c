#pragma once

#include "labelprint/EstadoImpressaoEtiquetas.h"
#include "platform/db/Query.h"

#include <QString>

// What the lot dialog hands back: OK or not, the number typed, the lot it named (found for the
// company, the screen's origin and operation, and the database user) and whether the order
// item takes it for good.
struct TLoteInformado {
    bool confirmado = false;
    QString numero;
    double idParametroLote = 0;
    bool definitivo = false;
};

// What the production-lot road needs of the production-exit screen.
class TTelaLoteProducao {
public:
    virtual ~TTelaLoteProducao() = default;
    virtual db::Query& Linha() = 0; // the login's current line
    virtual db::Query& OrdemProducao() = 0;
    virtual db::Query& DetalhesProduto() = 0;
    virtual db::Query& BuscaLote() = 0;     // Q_BuscaLote, its text set by the road
    virtual db::Query& ParametroLote() = 0; // Q_ParametroLote
    virtual QString TextoProduto() = 0;
    virtual QString NumeroLote() = 0; // Label22
    virtual void SetNumeroLote(const QString& numero) = 0;
    virtual void SetDescricaoLote(const QString& descricao) = 0; // Label16
    // Label22 and Label16 red and the lot button's font red for a lot the user fixed; blue and
    // navy for the order's.
    virtual void PintaLote(bool fixadoPeloUsuario) = 0;
    virtual bool BotaoLoteHabilitado() = 0;
    virtual void SetLegendaBotaoLote(const QString& legenda) = 0;
    virtual void ConfiguraPesoPadrao() = 0; // the standard-weight modes for the new lot
    // The reading screens' message strip, OK only: the text in its panel, or in its label
    // under an empty panel.
    virtual void Aviso(const QString& texto, int tamanhoFonte) = 0;
    virtual void AvisoRotulo(const QString& texto) = 0;
    // The release login: the user who proved his password on a connection of his own, empty
    // when nobody did.
    virtual QString LoginLiberacao() = 0;
    // The lot dialog.
    virtual TLoteInformado InformaLote() = 0;
    // The scale's buffers cleared when its port is connected.
    virtual void LimpaBufferBalanca() = 0;
    virtual bool UsaArquivoBalanca() = 0; // the login context reads the scale from a file
    virtual void FocaProduto() = 0;
};

// The production lot of the boxes: the order item's lot, or the one the database user may use
// for the screen's origin and operation, or one an authorised user fixes for the boxes that
// follow (or writes into the order item for good).
class TLoteProducao {
public:
    TLoteProducao(TTelaLoteProducao& tela, TEstadoTela& tela_estado, TEstadoLote& lote);

    db::Query Q_Funcionario;
    db::Query Q_ValidaLote;

    void BuscaLote();
    void CarregaParametroLote();
    void B_LoteClick();

    // True when the user's employee row allows changing the lot.
    static bool UsuarioPodeAlterarLote(const QString& usuario);

    static QString TextoLoteNaoCadastrado();
    static QString TextoLoteInvalido();
    static QString TextoSemPermissao(const QString& usuario);
    static QString TextoLoteInexistente();
    static QString TextoDefinitivoSemOrdem();
    static QString LegendaLote();
    static QString LegendaVoltarLote();

private:
    void AlteraLote();
    void GravaLoteDefinitivo();

    TTelaLoteProducao& tela_;
    TEstadoTela& e_;
    TEstadoLote& l_;
};
