/*
 * Prints the labels of a closed pallet and prepares the layout lists for the GRF dialog. Each
 * print request settles on a layout id, checks in the database that the layout is active, then
 * builds the label and hands it to the label generator; a null job means no label was started. The
 * homogeneous layout comes from the company's parameters, reopened on each request, while the
 * pallet and box layouts come from ids set on the object beforehand. The registration functions at
 * the end connect the pallet screen to its dialogs.
 */
#include "pallet/FechamentoPallet.h"

#include "devices/EtiquetaAvulsa.h"
#include "devices/U_ImpressaoEtiquetaInternaGRF.h"
#include "frame/EventGuard.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "pallet/ConsultasPallet.h"
#include "pallet/U_Pallet.h"
#include "pallet/U_PalletMontar.h"
#include "pallet/U_PalletPesquisa.h"

namespace {

// Parameter columns written to both GRF lists, so a name added here reaches both and must exist in
// the layout query.
const char* const kLayoutsPallet[] = {"LAYOUT_PALLET_MISTO", "LAYOUT_PALLET_HOMOGENEO", "LAYOUT_PALLET_PESO"};

// Holds the one registered dialog opener; it starts out default-constructed, so callers test it
// before calling.
TAbreDialogoGrf& dialogoGrf()
{
    static TAbreDialogoGrf abre;
    return abre;
}

void ErroBox(const QString& texto)
{
    Messages().messageBox(nullptr, texto, QStringLiteral("Erro"), MsgIcon::Error, MsgOk);
}

// A layout id of a query as a float: null counts as 0.
double Layout(db::Query& q, const char* coluna)
{
    // An empty query also gives 0, so a company without a parameter row doesn't fail here.
    return q.isEmpty() ? 0 : q.fieldByName(QLatin1String(coluna)).asFloat();
}

} // namespace

TFechamentoPallet::TFechamentoPallet(TConsultasPallet& consultas, QWidget* tela)
    : q_(consultas)
    , tela_(tela)
{
}

PTrabalhoEtiqueta TFechamentoPallet::Inicia(TEtiqueta etiqueta)
{
    // The label was passed by value, so attaching the screen leaves the caller's copy unchanged.
    if (tela_)
        etiqueta.tela = std::make_shared<TTelaEtiqueta>(tela_);
    return TGeraEtiquetaTesteira::CriarEtq(etiqueta);
}

void TFechamentoPallet::AbreLayout()
{
    q_.AbreLayout(GetEmpresaAtual().toDouble());
}

TEtiqueta TFechamentoPallet::EtiquetaPallet(double idLayout, double idPallet, const QString& porta)
{
    return EtiquetaAvulsaPallet(idLayout, idPallet, porta, GetEmpresaAtual());
}

TEtiqueta TFechamentoPallet::EtiquetaCaixa(double idLayout, const QString& numeroCaixa, const QString& porta)
{
    return EtiquetaAvulsa(idLayout, numeroCaixa, porta, GetEmpresaAtual());
}

// A layout id with no row is refused just like one whose ATIVO is 0, with the same message. The
// box is shown here, so callers only need to stop.
bool TFechamentoPallet::LayoutAtivo(double idLayout)
{
    db::Query arquivos;
    arquivos.setSql(QStringList{
        QStringLiteral("SELECT /*PRG# 6312*/ L.ID_LAYOUT_EXP, L.DESCRICAO, L.PREFIXO, L.EXTENSAO, L.TIPO, L.ATIVO"),
        QStringLiteral("  FROM ZEFRA_VEN.LAYOUT_EXP L"),
        QStringLiteral(" WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT"),
    });
    arquivos.paramByName(QStringLiteral("ID_LAYOUT")).setAsFloat(idLayout);
    arquivos.open();
    if (!arquivos.isEmpty() && arquivos.fieldByName(QStringLiteral("ATIVO")).asInteger() != 0)
        return true;
    ErroBox(S("O Layout (") + db::moduleSession().formats.formatFloat(idLayout)
            + S(") encontra-se inativo! Por favor, verifique! "));
    return false;
}

PTrabalhoEtiqueta TFechamentoPallet::ImprimeEtiquetaPalletHomogeneo(double idPallet, const QString& porta)
{
    AbreLayout();
    db::Query& layout = q_.Q_Layout;
    // This must be tested before Layout(), which turns a null into 0; the operator would otherwise
    // be told that layout 0 is inactive.
    if (layout.isEmpty() || layout.fieldByName(QStringLiteral("LAYOUT_PALLET_HOMOGENEO")).isNull()) {
        ErroBox(S("Atenção! Layout de Pallet Homogêneo não informado nos Parâmetros de Produção na aba \"Etiqueta\". "
                  "Por favor, verifique!"));
        return nullptr;
    }
    const double id = Layout(layout, "LAYOUT_PALLET_HOMOGENEO");
    if (!LayoutAtivo(id))
        return nullptr;
    return Inicia(EtiquetaPallet(id, idPallet, porta));
}

// Takes the id from IdLayoutPallet, so it needs no parameter query, but the id must be set before
// the call.
PTrabalhoEtiqueta TFechamentoPallet::ImprimeEtiquetaPalletLayout(double idPallet, const QString& porta)
{
    if (!LayoutAtivo(IdLayoutPallet))
        return nullptr;
    return Inicia(EtiquetaPallet(IdLayoutPallet, idPallet, porta));
}

PTrabalhoEtiqueta TFechamentoPallet::ImprimeEtiquetaCaixaLayout(const QString& numeroCaixa, const QString& porta)
{
    if (!LayoutAtivo(IdLayoutCaixa))
        return nullptr;
    return Inicia(EtiquetaCaixa(IdLayoutCaixa, numeroCaixa, porta));
}

void TFechamentoPallet::ImprimeEtiquetasPallet(double idPallet, const QString& porta)
{
    // A pallet assembled with a chosen layout gets two labels: the chosen one and the
    // homogeneous one.
    if (UsaLayoutPallet && !ImprimeEtiquetaPalletLayout(idPallet, porta))
        Abort();
    // By now the chosen layout's job, if used, has already been created; a refusal here stops the
    // operation but doesn't withdraw that job.
    if (!ImprimeEtiquetaPalletHomogeneo(idPallet, porta))
        Abort();
}

// Rebuilds two lists from a single opening of the parameters. Each is cleared before it is filled,
// so ids from an earlier pallet don't linger. Missing values are written as 0: without a parameter
// row, each list first receives three zeros.
void TFechamentoPallet::GravaLayoutsGrf()
{
    AbreLayout();
    ApagaClausulaIn(ChaveLayoutsGrf);
    for (const char* coluna : kLayoutsPallet)
        GravaClausulaIn(ChaveLayoutsGrf, QVariant(Layout(q_.Q_Layout, coluna)));

    // Before the items are read, the list of the company's pallet layouts is refilled, as
    // before the screen's GRF query.
    ApagaClausulaIn(ChaveLayoutsPallet);
    for (const char* coluna : kLayoutsPallet)
        GravaClausulaIn(ChaveLayoutsPallet, QVariant(Layout(q_.Q_Layout, coluna)));

    db::Query etiquetas;
    // The item's own layout wins over the material's: with a null item layout and material layout
    // 12, NVL yields 12. The (+) joins keep items that lack a material or parameter row; their
    // null columns become 0 in the loop below.
    etiquetas.setSql(QStringList{
        QStringLiteral(
            "SELECT I.ID_ITEM_TABELA_PCP, I.ID_TABELA_PCP, NVL(I.ID_LAYOUT_EXP, M.ID_LAYOUT_EXP) ID_LAYOUT_EXP,"),
        QStringLiteral("       I.ID_LAYOUT_EXP_SECUNDARIO, I.ID_LAYOUT_EXP_REPROCESSO, I.ID_LAYOUT_ETIQUETA_PALLET,"),
        QStringLiteral("       PM.LAYOUT_PALLET_HOMOGENEO, I.SEQUENCIAL_PRODUTO, I.CODIGO_EMPRESA"),
        QStringLiteral("  FROM ZEFRA_PCP.TABELA_PCP T, ZEFRA_PCP.ITEM_TABELA_PCP I, ZEFRA_VEN.PRODUTO P,"),
        QStringLiteral("       ZEFRA_MAT.MATERIAL M, ZEFRA_PCP.PARAMETROS PM, ZEFRA_PCP.LOTE_ENTRADA LE"),
        QStringLiteral(" WHERE I.ID_TABELA_PCP = T.ID_TABELA_PCP"),
        QStringLiteral("   AND P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"),
        QStringLiteral("   AND M.CODIGO_MATERIAL (+) = P.CODIGO_MATERIAL"),
        QStringLiteral("   AND PM.CODIGO_EMPRESA (+) = T.CODIGO_EMPRESA"),
        QStringLiteral("   AND T.ID_TABELA_PCP = LE.ID_TABELA_PCP"),
        QStringLiteral("   AND LE.ID_PALLET IN (SELECT NUMERO FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = 0)"),
    });
    etiquetas.open();
    // Repeated ids are written again; the list is read through an IN condition.
    for (etiquetas.first(); !etiquetas.eof(); etiquetas.next())
        for (const char* coluna : {"ID_LAYOUT_EXP", "ID_LAYOUT_EXP_SECUNDARIO", "ID_LAYOUT_EXP_REPROCESSO",
                                   "ID_LAYOUT_ETIQUETA_PALLET", "LAYOUT_PALLET_HOMOGENEO"})
            GravaClausulaIn(ChaveLayoutsGrf, QVariant(Layout(etiquetas, coluna)));
    etiquetas.close();
}

// A later registration replaces the earlier one.
void RegistraDialogoGrf(TAbreDialogoGrf abre)
{
    dialogoGrf() = std::move(abre);
}

void RegistraDialogosMontagemPallet()
{
    RegistraMontagemPallet([](TF_Pallet& tela) { AbreMontagemPallet(tela); });
    RegistraPesquisaPallet([](TF_Pallet&) { return PesquisaPallet(); });
    RegistraDialogoGrf(AbreImpressaoEtiquetaInternaGRF);
    // The lists are written before the dialog opens, so it can find the current layouts. The
    // opener is looked up when the action runs, not now, so a replacement registered later takes
    // effect.
    RegistraSatelitePallet(TSatelitePallet::CarregarGRF, [](TF_Pallet& tela) {
        TFechamentoPallet(tela.Consultas).GravaLayoutsGrf();
        if (dialogoGrf())
            dialogoGrf()(&tela);
    });
}
