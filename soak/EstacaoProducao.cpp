#include "EstacaoProducao.h"

#include "AmbienteEstacao.h"
#include "BalancaTcp.h"
#include "Diario.h"
#include "PlantaSoak.h"

#include "frame/NumEdit.h"
#include "labelprint/ImpressaoEtiquetaTela.h"
#include "labelprint/U_ImpressaoEtiquetaQuantidade.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kEtiquetasMultiplas = 5;

// Lets the screen take in what arrived until `condicao` holds (false after `ms`).
bool Espera(const std::function<bool()>& condicao, int ms)
{
    QDeadlineTimer limite(ms);
    while (!condicao()) {
        if (limite.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A key pressed at the station: where the focus is in the window, as the keyboard sends it.
void Tecla(QWidget* janela, Qt::Key tecla)
{
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClick(foco && foco->window() == janela->window() ? foco : janela, tecla);
}

} // namespace

TEstacaoProducao::TEstacaoProducao(TAmbienteEstacao& ambiente, int estacao, int intervaloMs, bool pesoPadrao)
    : ambiente_(ambiente)
    , estacao_(estacao)
    , intervaloMs_(intervaloMs)
    , pesoPadrao_(pesoPadrao)
    , balanca_(new TBalancaTcp)
    , relogio_(new QTimer(this))
    , recolhe_(new QTimer(this))
{
    balanca_->setParent(this);
    relogio_->setSingleShot(true);
    connect(relogio_, &QTimer::timeout, this, [this] { Proxima(); });
    recolhe_->setInterval(20);
    connect(recolhe_, &QTimer::timeout, this, [this] { Recolhe(); });
    ambiente_.respostas.Registra([this](QWidget* w) { return RespondeQuantidade(w); });
}

TEstacaoProducao::~TEstacaoProducao()
{
    delete F_ImpressaoEtiquetasLogin.data();
}

void TEstacaoProducao::Abre()
{
    TPlantaSoak::GravaPortaBalanca(ambiente_.Conexao(), estacao_, balanca_->Porta());
    TF_ImpressaoEtiquetasLogin* login = CriarF_ImpressaoEtiquetasLogin(nullptr);
    login->show();
    QApplication::processEvents();
    login->AbreDireitosUsuarioEstorno();
    login->hide();
    tela_ = CriarF_ImpressaoEtiquetas(login);
    // The screen in front, as on the station's desk: its keys reach it.
    tela_->show();
    (void)QTest::qWaitForWindowExposed(tela_);
    tela_->activateWindow();
    QApplication::setActiveWindow(tela_);
    (void)QTest::qWaitForWindowActive(tela_);
    Tecla(tela_, Qt::Key_F1);
    // The product typed and Enter; a standard weight is taken as offered, with Enter again.
    tela_->Edit2->setFocus();
    QTest::keyClicks(tela_->Edit2,
                     QString::number(pesoPadrao_ ? TPlantaSoak::kProdutoPesoPadrao : TPlantaSoak::kProdutoProducao));
    Tecla(tela_, Qt::Key_Return);
    if (pesoPadrao_)
        AceitaPesoPadrao();
    // No confirmation panel, so no pause after each label (see the class).
    tela_->pnlEtiquetaExpedida = nullptr;
    // Every label job the screen starts passes here, the quantity dialog's too.
    auto imprime = tela_->Passos.ImprimeEtiqueta;
    tela_->Passos.ImprimeEtiqueta = [this, imprime](int n, const QString& caixa, bool somente) {
        const QString primeira = imprime(n, caixa, somente);
        diario::Escreve({QStringLiteral("confirmacao"), QString::number(confirmacao_), primeira, QString::number(n)});
        pendentes_.push_back({primeira, tela_->v_gera_etiqueta});
        return primeira;
    };
    Espera([this] { return balanca_->Conectada(); }, 10000);
}

void TEstacaoProducao::Inicia()
{
    inicio_ = diario::Agora() + int64_t(TPlantaSoak::Fase(estacao_) * intervaloMs_ * 1e6);
    recolhe_->start();
    Agenda();
}

void TEstacaoProducao::Para()
{
    parado_ = true;
    relogio_->stop();
    for (Trabalho& t : pendentes_)
        if (t.trabalho)
            t.trabalho->Aguardar();
    TGeraEtiquetaTesteira::AguardarTodos();
    Recolhe();
    recolhe_->stop();
}

void TEstacaoProducao::Agenda()
{
    if (parado_)
        return;
    const int64_t quando = inicio_ + int64_t(acoes_++) * intervaloMs_ * 1000000;
    relogio_->start(int(std::max<int64_t>(0, (quando - diario::Agora()) / 1000000)));
}

void TEstacaoProducao::Proxima()
{
    if (parado_)
        return;
    Pesa();
    Agenda();
}

void TEstacaoProducao::Pesa()
{
    if (!pesoPadrao_) {
        // The load goes on the scale: it moves, then settles.
        const double peso = 10 + (acoes_ % 40) * 0.25;
        balanca_->Envia(0, false);
        balanca_->Envia(peso, false);
        for (int i = 0; i < 3; ++i)
            balanca_->Envia(peso, true);
    } else if (!tela_->BitBtn3->isEnabled()) {
        // The last confirmation ended in an error before the screen offered the weight again:
        // the operator takes it again, as at the start.
        AceitaPesoPadrao();
    }
    if (!Espera([this] { return tela_->BitBtn3->isEnabled(); }, 5000)) {
        diario::Escreve({QStringLiteral("mensagem")}, QStringLiteral("(estação) a confirmação não foi liberada"));
        return;
    }
    // The shift may have ended while the operator waited: no label after the station's "fim".
    if (parado_)
        return;
    if (pesoPadrao_ && acoes_ % 5 == 0)
        tela_->CheckBox1->click();
    confirmacao_ = diario::Agora();
    Tecla(tela_, Qt::Key_F5);
}

void TEstacaoProducao::AceitaPesoPadrao()
{
    tela_->ndtPesoPadrao->setFocus();
    Tecla(tela_, Qt::Key_Return);
}

bool TEstacaoProducao::RespondeQuantidade(QWidget* janela)
{
    auto* dialogo = qobject_cast<TF_ImpressaoEtiquetaQuantidade*>(janela);
    if (!dialogo)
        return false;
    dialogo->nedQtdEtq->SetValue(kEtiquetasMultiplas);
    // The last single label is still going out: the dialog would refuse ("Processo em
    // andamento"), so the operator waits for it.
    if (const PTrabalhoEtiqueta anterior = tela_->v_gera_etiqueta)
        Espera([anterior] { return anterior->processoTerminado(); }, 600000);
    if (parado_) {
        dialogo->B_Sair->click();
        return true;
    }
    confirmacao_ = diario::Agora();
    dialogo->SpeedButton2->click();
    // The operator waits for the run's last label before leaving the dialog.
    if (const PTrabalhoEtiqueta execucao = pendentes_.empty() ? nullptr : pendentes_.back().trabalho)
        Espera([execucao] { return execucao->processoTerminado(); }, 600000);
    dialogo->B_Sair->click();
    return true;
}

void TEstacaoProducao::Recolhe()
{
    for (auto it = pendentes_.begin(); it != pendentes_.end();) {
        if (it->trabalho && !it->trabalho->processoTerminado()) {
            ++it;
            continue;
        }
        const TResultadoEtiqueta r = it->trabalho ? it->trabalho->resultado() : TResultadoEtiqueta{};
        diario::Escreve({QStringLiteral("trabalho"), it->caixa, QString::number(diario::Agora()),
                         r.falhou() || !it->trabalho ? QStringLiteral("falhou") : QStringLiteral("ok")},
                        it->trabalho ? r.texto : QStringLiteral("nenhum trabalho iniciado"));
        it = pendentes_.erase(it);
    }
}
