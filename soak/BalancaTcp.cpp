#include "BalancaTcp.h"

#include <QTcpServer>
#include <QTcpSocket>

TBalancaTcp::TBalancaTcp()
    : servidor_(new QTcpServer(this))
{
    servidor_->listen(QHostAddress::LocalHost, 0);
    connect(servidor_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = servidor_->nextPendingConnection())
            cliente_ = s;
    });
}

quint16 TBalancaTcp::Porta() const
{
    return servidor_->serverPort();
}

void TBalancaTcp::Envia(double peso, bool estavel)
{
    if (!cliente_)
        return;
    // The network reader takes the frame after STX: a blank keeps the status and the weight at
    // the station's positions (2 and 4), where the serial reader, which keeps STX, finds them.
    const QByteArray quadro = QByteArray("\x02 ") + (estavel ? "S " : "M ")
        + QByteArray::number(peso, 'f', 2).rightJustified(7, '0') + QByteArray("\x03");
    cliente_->write(quadro);
    cliente_->flush();
}
