#include "EstacaoLeitura.h"

#include "AmbienteEstacao.h"
#include "Diario.h"
#include "PlantaSoak.h"

#include "frame/EventGuard.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "pallet/U_Pallet.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kPerguntaEtiqueta = QStringLiteral("Deseja Imprimir a Etiqueta?");
const QString kPalletConcluido = QStringLiteral("Pallet já concluído!");

} // namespace

TEstacaoLeitura::TEstacaoLeitura(TAmbienteEstacao& ambiente, int estacao, int leituras, int intervaloMs)
    : ambiente_(ambiente)
    , estacao_(estacao)
    , leituras_(leituras)
    , intervaloMs_(intervaloMs)
    , relogio_(new QTimer(this))
{
    relogio_->setSingleShot(true);
    connect(relogio_, &QTimer::timeout, this, [this] { Proxima(); });
    ambiente_.respostas.Registra([this](QWidget* w) { return RespondeFaixa(w); });
}

TEstacaoLeitura::~TEstacaoLeitura()
{
    delete F_Pallet.data();
}

void TEstacaoLeitura::Abre()
{
    tela_ = CriarF_Pallet(nullptr);
    tela_->show();
    QApplication::processEvents();
    tela_->ComboBox1->setCurrentText(QStringLiteral("LPT1"));
    tela_->B_Ler->click();
}

void TEstacaoLeitura::Inicia()
{
    inicio_ = diario::Agora() + int64_t(TPlantaSoak::Fase(estacao_) * intervaloMs_ * 1e6);
    pallet_ = 1;
    Le(QStringLiteral("P%1").arg(TPlantaSoak::IdPallet(estacao_, pallet_)), false);
    Agenda();
}

void TEstacaoLeitura::Para()
{
    parado_ = true;
    relogio_->stop();
}

void TEstacaoLeitura::Agenda()
{
    if (parado_)
        return;
    // The line's pace, whatever the last read cost: a late read is made at once.
    const int64_t quando = inicio_ + int64_t(++acoes_) * intervaloMs_ * 1000000;
    relogio_->start(int(std::max<int64_t>(0, (quando - diario::Agora()) / 1000000)));
}

void TEstacaoLeitura::Proxima()
{
    if (parado_)
        return;
    if (palletCheio_) {
        // The full pallet was closed: the next one, and the box that did not fit.
        palletCheio_ = false;
        ++pallet_;
        Le(QStringLiteral("P%1").arg(TPlantaSoak::IdPallet(estacao_, pallet_)), false);
        Le(TPlantaSoak::CodigoCaixa(estacao_, caixa_), false);
    } else if (ultimaAceita_ > 0 && acoes_ % 25 == 0) {
        Le(TPlantaSoak::CodigoCaixa(estacao_, ultimaAceita_), true);
    } else if (caixa_ < leituras_) {
        Le(TPlantaSoak::CodigoCaixa(estacao_, ++caixa_), false);
    }
    Agenda();
}

void TEstacaoLeitura::Le(const QString& codigo, bool repetida)
{
    faixa_.clear();
    const QString pallet = tela_->numero_pallet();
    const int sons = ambiente_.operador.SonsOk();
    QString resultado;
    QString texto;
    const int64_t ini = diario::Agora();
    try {
        tela_->ComDataPacketLeitorPacket(nullptr, codigo);
    } catch (...) {
        texto = ExceptionText(std::current_exception());
        resultado = TAmbienteEstacao::BancoOcupado(texto) ? QStringLiteral("ocupado") : QStringLiteral("erro");
    }
    const int64_t fim = diario::Agora();
    const bool caixa = !codigo.startsWith(QLatin1Char('P'));
    if (resultado.isEmpty()) {
        texto = faixa_.join(QStringLiteral(" | "));
        if (caixa && texto.contains(kPalletConcluido))
            resultado = QStringLiteral("encerrou");
        else if (!faixa_.isEmpty())
            resultado = QStringLiteral("recusada");
        else if (ambiente_.operador.SonsOk() > sons)
            resultado = QStringLiteral("ok");
        else
            resultado = QStringLiteral("recusada");
    }
    if (caixa && resultado == QLatin1String("ok"))
        ultimaAceita_ = caixa_;
    palletCheio_ = caixa && resultado == QLatin1String("encerrou");
    diario::Escreve({QStringLiteral("leitura"), QString::number(ini), QString::number(fim),
                     pallet.isEmpty() ? QStringLiteral("0") : pallet,
                     repetida ? QStringLiteral("repetida") : QStringLiteral("nova"), resultado, codigo},
                    texto);
}

bool TEstacaoLeitura::RespondeFaixa(QWidget* janela)
{
    auto* faixa = qobject_cast<TF_ImpressaoEtiquetasMensagem*>(janela);
    if (!faixa)
        return false;
    const QString texto = (faixa->Panel1->caption() + QLatin1Char(' ') + faixa->Label1->text()).simplified();
    faixa_ << texto;
    if (faixa->SpeedButton1->isHidden())
        // A question: the closed pallet's label is wanted; another pallet is not opened for a
        // box read again.
        (texto.contains(kPerguntaEtiqueta) ? faixa->SpeedButton2 : faixa->SpeedButton3)->click();
    else
        faixa->SpeedButton1->click();
    return true;
}
