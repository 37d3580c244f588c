#include "devices/TcpClient.h"

#include "devices/Advertencia.h"

TcpClient::TcpClient(const QString& componentName, QObject* parent)
    : QTcpSocket(parent)
{
    setObjectName(componentName);
    connect(this, &QAbstractSocket::disconnected, this, &TcpClient::onDisconnected);
}

TcpClient::~TcpClient()
{
    // The base destructor closes the socket, and its signal must not reach this half-destroyed
    // object.
    disconnect(this, &QAbstractSocket::disconnected, this, &TcpClient::onDisconnected);
}

bool TcpClient::open()
{
    closeConnection();
    if (host_.trimmed().isEmpty() || port_ == 0) {
        setErrorString(QStringLiteral("Host or port not set"));
        return false;
    }
    connectToHost(host_.trimmed(), port_);
    return true;
}

void TcpClient::closeConnection()
{
    closing_ = true;
    abort();
    closing_ = false;
}

bool TcpClient::waitActive(int msecs)
{
    if (active())
        return true;
    if (state() == QAbstractSocket::UnconnectedState)
        return false;
    return waitForConnected(msecs);
}

void TcpClient::onDisconnected()
{
    // Only a link that was up and dropped by the other side or the network; our own close is
    // no loss.
    if (closing_)
        return;
    emit lost();
    if (!lostMessage_.isEmpty())
        MostrarAdvertenciaAdiada(this, lostMessage_);
}
