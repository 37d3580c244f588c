// The pallet screen's roads while another station keeps the plant file's write lock: a box
// read, a close with its label and an assembly wait (with the wait cursor) and complete once the
// lock is free; past the station's bound each fails whole, with the plant's wording, and the
// station works again afterwards. A plant file replaced under the screen refuses them all.

#include "MontagemFixture.h"

#include "support/BancoOcupado.h"
#include "support/TravaEscrita.h"

#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "pallet/FechamentoPallet.h"
#include "pallet/U_Pallet.h"
#include "pallet/U_PalletMontar.h"
#include "platform/plantdb/StoredObjects.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <cstdio>

namespace {

constexpr int kPallet = 100;

class BancoOcupado : public MontagemTest {
protected:
    void SetUp() override
    {
        MontagemTest::SetUp();
        espera = std::make_unique<EsperaBancoDaEstacao>(60);
        tradutor = std::make_unique<TradutorGravado>();
        RegistraDialogosMontagemPallet();
        produto(1, 10001, 3, QStringLiteral("PICANHA"));
        linhas().barcodeLayout(1, 9);
        linhas().barcodePiece(1, QStringLiteral("NUMERO_CAIXA"), 1, 9);
        for (int caixa = 1; caixa <= 3; ++caixa)
            linhas().box({.id = caixa, .number = codigo(caixa), .product = 1, .weight = 10, .live = true});
        linhas().pallet({.id = kPallet, .type = QStringLiteral("N"), .product = 1});
        layoutPallet(4501);
        parametro(QStringLiteral("LAYOUT_PALLET_HOMOGENEO = 4501"));
        GravaMensagemRegistroEmUso(*conexao);
        UsaLayoutPallet = UsaLayoutCaixa = false;
        IdLayoutPallet = IdLayoutCaixa = 0;

        tela = CriarF_Pallet(nullptr);
        guitest::showAndActivate(tela);
        tela->ComboBox1->setCurrentText(QStringLiteral("LPT2"));
        le(QStringLiteral("P%1").arg(kPallet));
        ASSERT_EQ(tela->numero_pallet(), QString::number(kPallet));
    }
    void TearDown() override
    {
        plantdb::StoredObjects::instance().clearFailures();
        delete tela.data();
        tradutor.reset();
        espera.reset();
        MontagemTest::TearDown();
    }

    void le(const QString& codigo) { tela->ComDataPacketLeitorPacket(nullptr, codigo); }
    // The rows the roads write: pallets and where the boxes are.
    QStringList linhasGravadas()
    {
        QStringList l;
        for (const auto& r : sql(QStringLiteral("SELECT ID_PALLET, SITUACAO FROM ZEFRA_PCP.PALLET ORDER BY 1")).rows)
            l << QStringLiteral("pallet %1 %2").arg(r[0].toString(), r[1].toString());
        for (const auto& r :
             sql(QStringLiteral("SELECT ID_LOTE_ENTRADA, ID_PALLET FROM ZEFRA_PCP.LOTE_ENTRADA ORDER BY 1")).rows)
            l << QStringLiteral("caixa %1 %2").arg(r[0].toString(), r[1].toString());
        return l;
    }
    void poeNoPallet(int caixa)
    {
        sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_PALLET = %1 WHERE ID_LOTE_ENTRADA = %2")
                .arg(kPallet)
                .arg(caixa));
    }
    // The strip's message, kept before it is answered with `botao`.
    RoteiroModal::Acao mensagem(const char* botao)
    {
        return acao::Com<TF_ImpressaoEtiquetasMensagem>([this, botao](TF_ImpressaoEtiquetasMensagem* m) {
            mensagens << (m->Panel1->caption().isEmpty() ? m->Label1->text() : m->Panel1->caption());
            acao::clica(m, botao);
        });
    }
    // The assembly dialog for a pallet of product 10001, then OK; with `desiste`, when OK has
    // not closed it (a failure told meanwhile), Cancel.
    RoteiroModal::Acao monta(bool desiste = false)
    {
        return acao::Com<TF_PalletMontar>([this, desiste](TF_PalletMontar* d) {
            d->nedtProduto->setText(QStringLiteral("10001"));
            reservados << d->nedtIdPallet->Value();
            d->SpeedButton2->click();
            if (desiste && d->isVisible())
                acao::Cancela()(d);
        });
    }
    // The other station, holding the lock for 8 s; whether the screen showed its wait cursor
    // meanwhile is kept.
    std::unique_ptr<TravaEscrita> outraEstacaoPor8s()
    {
        return std::make_unique<TravaEscrita>(arquivo, TravaEscrita::Opcoes{.ms = 8000, .observa = [] {
                                                                                return EsperaBancoIndicada();
                                                                            }});
    }

    std::unique_ptr<EsperaBancoDaEstacao> espera;
    std::unique_ptr<TradutorGravado> tradutor;
    QPointer<TF_Pallet> tela;
    QStringList mensagens;
    QList<double> reservados;
};

TEST_F(BancoOcupado, UmaCaixaLidaEsperaAOutraEstacaoEEntraNoPallet)
{
    RoteiroModal roteiro;
    {
        auto outra = outraEstacaoPor8s();
        le(codigo(1));
        EXPECT_TRUE(outra->observou()) << "no wait cursor while the read waited";
    }
    EXPECT_EQ(palletDaCaixa(1).toInt(), kPallet);
    EXPECT_EQ(servicos.sounds.count("ok"), 2); // the pallet code and the box
    EXPECT_EQ(roteiro.inesperados(), 0);
    EXPECT_TRUE(tradutor->textos.isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(BancoOcupado, UmPalletEncerradoEsperaEImprimeSuaEtiquetaDepois)
{
    poeNoPallet(1);
    poeNoPallet(2);
    RoteiroModal roteiro;
    roteiro.depois(mensagem("SpeedButton1")).depois(mensagem("SpeedButton2"));
    {
        auto outra = outraEstacaoPor8s();
        ClickButton(tela->B_Encerrar);
        EXPECT_TRUE(outra->observou());
    }
    EXPECT_TRUE(roteiro.terminou());
    EXPECT_EQ(roteiro.inesperados(), 0);
    EXPECT_EQ(situacao(kPallet), QStringLiteral("C"));
    EXPECT_EQ(mensagens,
              (QStringList{QStringLiteral("Pallet já concluído! "),
                           QStringLiteral("Pallet Encerrado! Deseja Imprimir a Etiqueta?")}));
    EXPECT_EQ(trabalhosImpressora(1), QStringList{QStringLiteral("^XA^FDL4501 PALLET 100 PICANHA 2^FS^XZ")});
    EXPECT_EQ(trabalhosImpressora(0).size(), 1);
    EXPECT_TRUE(tradutor->textos.isEmpty());
}

TEST_F(BancoOcupado, UmaMontagemEsperaEOPalletNovoEntraEmTrabalho)
{
    RoteiroModal roteiro;
    roteiro.depois(monta());
    {
        auto outra = outraEstacaoPor8s();
        ClickButton(tela->B_Montar);
        EXPECT_TRUE(outra->observou());
    }
    EXPECT_TRUE(roteiro.terminou());
    EXPECT_EQ(roteiro.inesperados(), 0);
    ASSERT_EQ(reservados.size(), 1);
    EXPECT_EQ(tela->numero_pallet(), QString::number(qlonglong(reservados[0])));
    EXPECT_EQ(situacao(reservados[0]), QStringLiteral("I"));
    EXPECT_TRUE(tradutor->textos.isEmpty());
}

// Past the station's bound (2 s here) each road fails whole: the plant's wording once, nothing
// written (a drawn pallet id may be a gap, as in Oracle), and once the other station lets go the
// same action goes through.
TEST_F(BancoOcupado, PassadoOLimiteCadaAcaoFalhaInteiraEAEstacaoSegueDepois)
{
    poeNoPallet(2);
    espera = std::make_unique<EsperaBancoDaEstacao>(2);
    struct Caso {
        const char* nome;
        std::function<void(RoteiroModal&)> falha;  // the action, with what it shows
        std::function<void(RoteiroModal&)> depois; // the same action once the lock is free
        std::function<void()> confere;
    };
    const std::vector<Caso> casos = {
        {"box read",
         [&](RoteiroModal& r) {
             r.depois(tradutor->Ok());
             // The reader's packet arrives through the guard of its signal.
             Guard([&] { le(codigo(1)); });
         },
         [&](RoteiroModal&) { le(codigo(1)); }, [&] { EXPECT_EQ(palletDaCaixa(1).toInt(), kPallet); }},
        {"close",
         [&](RoteiroModal& r) {
             r.depois(tradutor->Ok());
             ClickButton(tela->B_Encerrar);
         },
         [&](RoteiroModal& r) {
             r.depois(mensagem("SpeedButton1")).depois(mensagem("SpeedButton3"));
             ClickButton(tela->B_Encerrar);
         },
         [&] { EXPECT_EQ(situacao(kPallet), QStringLiteral("C")); }},
        {"assembly",
         [&](RoteiroModal& r) {
             // The dialog stays up after the failed OK; the operator gives up.
             r.depois(monta(true)).depois(tradutor->Ok());
             ClickButton(tela->B_Montar);
         },
         [&](RoteiroModal& r) {
             r.depois(monta());
             ClickButton(tela->B_Montar);
         },
         [&] {
             ASSERT_EQ(reservados.size(), 2);
             EXPECT_EQ(tela->numero_pallet(), QString::number(qlonglong(reservados[1])));
             EXPECT_EQ(situacao(reservados[1]), QStringLiteral("I"));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        tradutor->textos.clear();
        const QStringList antes = linhasGravadas();
        {
            TravaEscrita outra(arquivo);
            RoteiroModal roteiro;
            c.falha(roteiro);
            EXPECT_TRUE(roteiro.terminou());
            EXPECT_EQ(roteiro.inesperados(), 0);
        }
        EXPECT_EQ(tradutor->textos, QStringList{kRegistroEmUso});
        EXPECT_EQ(linhasGravadas(), antes);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

        RoteiroModal roteiro;
        c.depois(roteiro);
        EXPECT_TRUE(roteiro.terminou());
        EXPECT_EQ(roteiro.inesperados(), 0);
        c.confere();
        EXPECT_EQ(tradutor->textos, QStringList{kRegistroEmUso});
    }
}

// The pallet is closed, but its label could not start: the reason, then that it was not printed
// and that F5 prints it; F5 does.
TEST_F(BancoOcupado, PalletEncerradoCujaEtiquetaNaoComecouDizQueF5Imprime)
{
    poeNoPallet(1);
    RoteiroModal roteiro;
    roteiro.depois(mensagem("SpeedButton1"))
        .depois([this](QWidget* w) {
            plantdb::StoredObjects::instance().failWith(
                QStringLiteral("ZEFRA.PKG_ZEFRA.GET_EMPRESA"),
                QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"));
            mensagem("SpeedButton2")(w);
        })
        .depois(tradutor->Ok())
        .depois(mensagem("SpeedButton1"));
    ClickButton(tela->B_Encerrar);
    EXPECT_TRUE(roteiro.terminou());
    EXPECT_EQ(roteiro.inesperados(), 0);
    EXPECT_EQ(situacao(kPallet), QStringLiteral("C"));
    EXPECT_EQ(tradutor->textos, QStringList{kRegistroEmUso});
    EXPECT_EQ(mensagens.value(2),
              QStringLiteral("A etiqueta do pallet não foi impressa!\rPressione F5 (Etiqueta) para imprimi-la."));
    EXPECT_TRUE(trabalhosImpressora(0).isEmpty());

    plantdb::StoredObjects::instance().clearFailures();
    ASSERT_TRUE(tela->B_Etiqueta->isEnabled());
    guitest::pressKey(tela, Qt::Key_F5);
    EXPECT_EQ(trabalhosImpressora(1), QStringList{QStringLiteral("^XA^FDL4501 PALLET 100 PICANHA 1^FS^XZ")});
}

// The plant file replaced by a backup under the running screen: a box read, a close and an
// assembly each fail telling which file and what to do, nothing is written and no label printed.
TEST_F(BancoOcupado, ArquivoDaPlantaTrocadoPorUmaCopiaRecusaCadaGravacao)
{
    poeNoPallet(2);
    const QString copia = dir.filePath(QStringLiteral("backup.db"));
    ASSERT_TRUE(QFile::copy(arquivo, copia));
    ASSERT_EQ(std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(arquivo).constData()), 0);
    const QStringList antes = linhasGravadas();

    RoteiroModal roteiro;
    roteiro.depois(tradutor->Ok());
    Guard([&] { le(codigo(1)); });
    roteiro.depois(tradutor->Ok());
    ClickButton(tela->B_Encerrar);
    roteiro.depois(monta(true)).depois(tradutor->Ok());
    ClickButton(tela->B_Montar);
    EXPECT_TRUE(roteiro.terminou());
    EXPECT_EQ(roteiro.inesperados(), 0);

    ASSERT_EQ(tradutor->textos.size(), 3);
    for (const QString& texto : tradutor->textos)
        EXPECT_TRUE(texto.startsWith(QStringLiteral("ORA-01116: O arquivo ") + QFileInfo(arquivo).canonicalFilePath()
                                     + QStringLiteral(" do banco da planta foi trocado")))
            << texto.toStdString();
    EXPECT_EQ(linhasGravadas(), antes);
    EXPECT_TRUE(trabalhosImpressora(0).isEmpty());
    EXPECT_EQ(servicos.sounds.count("ok"), 1); // the pallet code only
}

} // namespace
