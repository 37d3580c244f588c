#pragma once

// The production station's scale on a loopback TCP port: the screen connects to it as to a
// network scale, and the station puts a load on it (or takes it off) by sending generic frames
// read at the demo station's positions: STX, a blank, S stable or M moving, a blank, the weight
// in 7 characters, ETX.

#include <QObject>
#include <QPointer>

class QTcpServer;
class QTcpSocket;

class TBalancaTcp : public QObject {
public:
    TBalancaTcp();
    quint16 Porta() const;
    bool Conectada() const { return !cliente_.isNull(); }
    // A frame of `peso` kg, stable or moving.
    void Envia(double peso, bool estavel);

private:
    QTcpServer* servidor_;
    QPointer<QTcpSocket> cliente_;
};
