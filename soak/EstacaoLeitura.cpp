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
// A pallet code read while the pallet is full closes it, without a label.
const QString kPalletConcluidoNaLeitura = QStringLiteral("Pallet concluido!");
// The box is on a pallet: taken by the other station of the pair (or, read again, by this one).
const QString kCaixaEmPallet = QStringLiteral("pertence ao Pallet");

} // namespace

TEstacaoLeitura::TEstacaoLeitura(TAmbienteEstacao& ambiente, int estacao, int leituras, int intervaloMs)
    : ambiente_(ambiente)
    , estacao_(estacao)
    , grupo_(TPlantaSoak::Grupo(estacao))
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
    // The two stations of a pair keep one pace: they read each box at the same moment, and the
    // plant file decides which of them takes it.
    inicio_ = diario::Agora() + int64_t(TPlantaSoak::Fase(grupo_) * intervaloMs_ * 1e6);
    pallet_ = 0;
    ProximoPallet();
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
        ProximoPallet();
        Le(TPlantaSoak::CodigoCaixa(grupo_, caixa_), false);
    } else if (ultimaAceita_ > 0 && acoes_ % 25 == 0) {
        Le(TPlantaSoak::CodigoCaixa(grupo_, ultimaAceita_), true);
    } else if (caixa_ < leituras_) {
        Le(TPlantaSoak::CodigoCaixa(grupo_, ++caixa_), false);
    }
    Agenda();
}

void TEstacaoLeitura::ProximoPallet()
{
    // The other station of the pair may have filled the next pallet already: reading its code
    // closes it, and the operator goes on to the one after.
    for (int tentativa = 0; tentativa < 4; ++tentativa) {
        ++pallet_;
        if (Le(QStringLiteral("P%1").arg(TPlantaSoak::IdPallet(grupo_, pallet_)), false) != QLatin1String("concluiu"))
            return;
    }
}

QString TEstacaoLeitura::Le(const QString& codigo, bool repetida)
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
        else if (!caixa && texto.contains(kPalletConcluidoNaLeitura))
            resultado = QStringLiteral("concluiu");
        else if (caixa && !repetida && texto.contains(kCaixaEmPallet))
            resultado = QStringLiteral("outra");
        else if (!faixa_.isEmpty())
            resultado = QStringLiteral("recusada");
        else if (ambiente_.operador.SonsOk() > sons)
            resultado = QStringLiteral("ok");
        else if (caixa)
            // Nothing said and nothing taken: the pallet is full and the other station of the
            // pair has closed it (the close action is off for a complete pallet).
            resultado = QStringLiteral("completo");
        else
            resultado = QStringLiteral("recusada");
    }
    if (caixa && resultado == QLatin1String("ok"))
        ultimaAceita_ = caixa_;
    palletCheio_ = caixa && (resultado == QLatin1String("encerrou") || resultado == QLatin1String("completo"));
    diario::Escreve({QStringLiteral("leitura"), QString::number(ini), QString::number(fim),
                     pallet.isEmpty() ? QStringLiteral("0") : pallet,
                     repetida ? QStringLiteral("repetida") : QStringLiteral("nova"), resultado, codigo},
                    texto);
    return resultado;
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
