#pragma once

// A station that reads boxes into pallets on the pallet screen, in read mode, its barcode reader
// fed in-process: the first pallet of its pair, then a box of the pair's line every interval. Both
// stations of a pair read the same boxes into the same pallets, so most boxes are read at both:
// the first read takes it and the other is refused as another station's. A read into a full
// pallet closes it through the screen's close action and prints the pallet's label (the operator
// answers "Sim"), or finds it closed by the other station already; the operator then reads the
// next pallet (and the one after, while they are found full) and the box again. Now and then the
// operator reads a box a second time, which must be refused. Every read goes to the journal with
// its time and what came of it.

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

class TAmbienteEstacao;
class TF_Pallet;
class QTimer;
class QWidget;

class TEstacaoLeitura : public QObject {
public:
    TEstacaoLeitura(TAmbienteEstacao& ambiente, int estacao, int leituras, int intervaloMs);
    ~TEstacaoLeitura() override;

    // The screen opened in read mode, the labels to the station's printer port.
    void Abre();
    // The shift: the first pallet now, then the boxes.
    void Inicia();
    // No further read (the one in hand ends first).
    void Para();

private:
    void Proxima();
    void Agenda();
    // The result written to the journal.
    QString Le(const QString& codigo, bool repetida);
    // The next pallet of the pair that is still open.
    void ProximoPallet();
    bool RespondeFaixa(QWidget* janela);

    TAmbienteEstacao& ambiente_;
    const int estacao_;
    const int grupo_; // the station whose pallets and boxes the pair shares
    const int leituras_;
    const int intervaloMs_;
    TF_Pallet* tela_ = nullptr;
    QTimer* relogio_ = nullptr;
    int64_t inicio_ = 0;
    int acoes_ = 0;
    int caixa_ = 0;            // the last box of the line taken to be read
    int pallet_ = 0;           // the pallet in work (its number among the station's)
    int ultimaAceita_ = 0;     // the last box the screen took
    bool palletCheio_ = false; // the last read closed the pallet: the box goes again
    bool parado_ = false;
    QStringList faixa_; // what the message strip showed during the read
};
