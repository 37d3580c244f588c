#pragma once

#include "labelprint/LeituraBalanca.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "platform/db/Query.h"

#include <QDeadlineTimer>
#include <QString>

#include <deque>

class QObject;
class QTimer;
class SerialPort;

// The scale side of the production-exit screen: the station's scales and the choice among
// them, connecting the chosen one (serial port, TCP socket), its frames and the scale file read
// by timer, the status light and the weighing switch. The weighing decisions themselves are
// TLeituraBalanca's, which this class lets reach the screen's controls.
class TBalancaTela : public TComportamentoTela, public TTelaLeituraBalanca {
public:
    explicit TBalancaTela(TF_ImpressaoEtiquetas& tela);
    ~TBalancaTela() override;

    TLeituraBalanca Leitura;
    // The station's connection points, one row per distinct port (TCP rows share the empty one).
    db::Query Q_ListaBalanca;

    void MontaListaBalancas();
    void ConfiguraSelecaoBalanca();
    void ConfiguraObjBalanca();
    void ConectarBalanca();
    QObject* BalancaDaLista(int indice) const;
    void DescartaNulosBalanca();

    void cmbBalancaClick();
    void ComDataPacketBalancaPacket(const QString& pacote);
    void ssClientBalancaRead();
    void Timer1Timer();
    void Timer2Timer();
    void Liga();
    void Desliga();
    // Asks an on-demand scale for a weight: its command character, when its port is open.
    void SolicitaPesagemBalanca();

    // Frames waiting for the station's TempoEspera before they are read.
    int QuadrosAguardando() const { return int(fila_.size()); }

    // TTelaLeituraBalanca
    bool ProdutoAberto() override;
    double LimitePeso() override;
    QString DescricaoProduto() override;
    bool PesagemAutomatica() override;
    void MostraPeso(const QString& bruto, const QString& liquido) override;
    void Confirmacao(bool acesa) override;
    void TrataPesagemConcluida() override;
    void AtualizaTara() override;
    void MostraErro(const QString& texto) override;

private:
    struct Quadro {
        QString texto;
        bool confirma; // an on-demand scale's answer: confirm after reading it
        QDeadlineTimer quando;
    };
    double Empresa() const;
    QString ModeloAtual() const;
    // "Peso Padrão" ticked, or the station reads its scale from a file.
    bool IgnoraBalanca() const;
    void Recebe(const QString& quadro, bool confirma);
    void Le(const QString& quadro, bool confirma);
    void LeAguardando();
    // The serial device of the station's list for a scale row's port.
    SerialPort* PortaDaLista(const QString& porta, int indice) const;

    TF_ImpressaoEtiquetas& t_;
    QTimer* espera_;
    std::deque<Quadro> fila_;
    bool listaMontada_ = false;
};
