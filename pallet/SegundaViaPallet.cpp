/*
 * Issues a second copy of a box label from the pallet screen. A password dialog must first prove a
 * user with the right to do so; then the port reader is closed, the copy runs and the reader is
 * started again. The copy borrows hidden login and production forms: it loads the box into their
 * queries, checks the copy limit, picks the layouts and hands over a finished label record. Those
 * forms are reached through global pointers, which scope guards empty again.
 */
#include "pallet/SegundaViaPallet.h"

#include "frame/Texto.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "frame/U_VerificaSenha.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/ImpressaoEtiquetaTela.h"
#include "labelprint/ProdutoCaixa.h"
#include "labelprint/SegundaViaEtiquetaTela.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasDetalhe.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "pallet/U_Pallet.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace {

// A notice of the strip: `local` Label1 or Panel1 (the other emptied), OK only.
void Aviso(TF_Pallet& tela, const QString& texto, TLocalMensagem local, bool silencia)
{
    TMensagemPallet m;
    m.texto = texto;
    m.local = local;
    m.silencia = silencia;
    tela.MostraMensagem(m);
}

// From the dialog on, with the forms of the production subsystem created hidden and released in
// reverse order on every way out.
void CopiaDaCaixa(TF_Pallet& tela)
{
    TF_ImpressaoEtiquetasLogin* login = CriarF_ImpressaoEtiquetasLogin(&tela);
    // Guards run in reverse order of declaration, so the dialog goes first, then the production
    // form, then this one. Clearing the pointer as well leaves no trace of the form for the next
    // copy.
    const auto liberaLogin = qScopeGuard([] {
        delete F_ImpressaoEtiquetasLogin.data();
        F_ImpressaoEtiquetasLogin.clear();
    });
    TF_ImpressaoEtiquetas* producao = CriarF_ImpressaoEtiquetas(&tela);
    const auto liberaProducao = qScopeGuard([] {
        delete F_ImpressaoEtiquetas.data();
        F_ImpressaoEtiquetas.clear();
    });
    // These flags put the production form in second-copy mode and are set before anything is
    // loaded into it.
    producao->producao = false;
    producao->segunda_via = true;
    producao->reimpressao = false;
    producao->reprocessa = false;
    producao->ultima_etiqueta = false;
    producao->Estorno = false;

    TF_ImpressaoEtiquetasDetalhe* dialogo = CriarF_ImpressaoEtiquetasDetalhe(&tela);
    const auto liberaDialogo = qScopeGuard([] {
        delete F_ImpressaoEtiquetasDetalhe.data();
        F_ImpressaoEtiquetasDetalhe.clear();
    });
    if (dialogo->ShowModal() != mrOk)
        return;
    // A confirmed dialog with a blank number ends quietly, just like a cancelled one.
    const QString numero = dialogo->Edit1->text().trimmed();
    if (numero.isEmpty())
        return;
    producao->numero_caixa = numero;

    const QVariant idCaixa = CampoValor(dialogo->Q_Etiqueta, "ID_LOTE_ENTRADA");
    // The login context stands on the box's own line.
    login->AbreLinha(CampoValor(dialogo->Q_Etiqueta, "Id_Linha_Producao"));

    // A reference to the query inside the production form, not a copy: what AbreProdutoCaixa loads
    // here is what the form's own second-copy code sees. It is valid only while that form lives.
    db::Query& produto = producao->Comportamento<TSegundaViaEtiquetaTela>()->SegundaVia.Q_Produto;
    const bool achou = AbreProdutoCaixa(produto, numero, idCaixa);
    if (achou)
        producao->idioma_padrao = produto.fieldByName(QStringLiteral("id_idioma")).asFloat();
    producao->AbreParametros(GetEmpresaAtual().toDouble());
    // The product fields can be read only when a row was found. The notice for an unknown box
    // follows after the parameters have been opened.
    if (achou) {
        producao->Origem = produto.fieldByName(QStringLiteral("origem")).asString();
        producao->ReabreDetalhesProduto(produto.fieldByName(QStringLiteral("id_tabela_pcp")).asFloat(),
                                        produto.fieldByName(QStringLiteral("id_item_tabela_pcp")).asFloat(),
                                        produto.fieldByName(QStringLiteral("codigo_produto")).asString());
    }
    if (!achou) {
        Aviso(tela, S("Número de Etiqueta inexistente!"), TLocalMensagem::Panel1, true);
        return;
    }

    const TLimiteSegundaVia limite
        = TSegundaViaEtiqueta::LimiteSegundaVia(produto, numero,
                                                CampoValor(tela.Q_Parametros, "quantidade_segunda_via"));
    // Notice and refusal are separate flags. A notice alone is shown and the copy goes on; a
    // refusal ends it, with or without a text.
    if (limite.aviso) {
        // The strip keeps this size for the pallet screen's later notices.
        TamanhoLegendaFaixa(&tela, 15);
        Aviso(tela, limite.texto, TLocalMensagem::Panel1, false);
    }
    if (limite.recusa)
        return;

    login->ComboBox1->setCurrentText(tela.ComboBox1->currentText());
    producao->layout_padrao = true;
    producao->Operacao = QStringLiteral("PR");
    auto* impressao = producao->Comportamento<TImpressaoEtiquetaTela>();
    const TLayoutsCopia layouts = TSegundaViaEtiqueta::LayoutsCopia(
        produto, true, producao->layout_impressao,
        [impressao] { return impressao ? impressao->Impressao.buscaLayoutImpressaoSecundario() : 0.0; },
        producao->idioma);
    // Without a primary layout there is nothing to print on, so the copy stops before any label is
    // created.
    if (layouts.primario == 0) {
        Aviso(tela, S("Atenção Layout de Impressão de Etiquetas não Informado no Produto ") + dialogo->Label4->text(),
              TLocalMensagem::Label1, false);
        return;
    }
    const QString codigoProduto = produto.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
    // An empty Edit3 is passed as null so that it stays distinct from a typed 0.
    const TEtiqueta e
        = TSegundaViaEtiqueta::EtiquetaCopia(produto.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).value(),
                                             dialogo->Edit3->text().trimmed().isEmpty()
                                                 ? QVariant()
                                                 : QVariant(dialogo->Edit3->text().trimmed().toDouble()),
                                             NomeEstacao(),
                                             impressao && impressao->Impressao.ImprimirEtiqueta(codigoProduto), numero,
                                             tela.ComboBox1->currentText().trimmed(), layouts);
    // The last step, so every earlier return leaves the production form without a label from this
    // run.
    producao->v_gera_etiqueta = TGeraEtiquetaTesteira::CriarEtq(e);
}

} // namespace

void SegundaViaPallet(TF_Pallet& tela)
{
    CriarF_VerificaSenha();
    const auto liberaSenha = qScopeGuard([] {
        delete F_VerificaSenha.data();
        F_VerificaSenha.clear();
    });
    F_VerificaSenha->ShowModal();
    // Closing the password dialog without connecting ends here silently, before the reader has
    // been touched.
    if (!F_VerificaSenha->Conectou)
        return;
    if (!TSegundaViaEtiqueta::PermiteSegundaVia(F_VerificaSenha->Usuario->text().trimmed())) {
        Aviso(tela,
              S("Usuário sem permissão para emitir segunda via de etiqueta!\rVerifique as permissões no cadastro de "
                "funcionário!"),
              TLocalMensagem::Label1, false);
        return;
    }
    tela.FechaLeituraPorta();
    // Once closed, the reader listens again on every way out; an error of the copy goes on to
    // the error translator after it.
    std::exception_ptr erro;
    // The error is held back, not handled: the reader has to be started again before it may leave
    // this function.
    try {
        CopiaDaCaixa(tela);
    } catch (...) {
        erro = std::current_exception();
    }
    try {
        tela.IniciaLeituraPorta();
    } catch (...) {
        // If both the copy and the restart fail, the copy's error wins, being the one the
        // operator's action caused. A restart error alone is passed on.
        if (!erro)
            throw;
    }
    if (erro)
        std::rethrow_exception(erro);
}

void RegistraDialogoSegundaVia()
{
    // Registers the dialog as a handler, so the pallet screen can open it by its TSatelitePallet
    // value. This must run before the screen asks for it.
    RegistraSatelitePallet(TSatelitePallet::SegundaVia, [](TF_Pallet& tela) { SegundaViaPallet(tela); });
}
