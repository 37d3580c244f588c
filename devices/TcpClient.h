#pragma once

#include <QString>
#include <QTcpSocket>

// The TCP client socket of a screen's scale (ssClientBalanca): host and port are kept while it
// is closed, open() starts a connection and returns at once (the connection completes later),
// and active() tells whether it is connected. A link that drops after it was up emits lost()
// and, when a loss message is set, shows it once in a warning box; socket errors never raise.
class TcpClient : public QTcpSocket {
    Q_OBJECT
public:
    explicit TcpClient(const QString& componentName = QString(), QObject* parent = nullptr);
    ~TcpClient() override;

    QString host() const { return host_; }
    void setHost(const QString& host) { host_ = host; }
    quint16 port() const { return port_; }
    void setPort(quint16 port) { port_ = port; }
    // "host:port", as the messages show it.
    QString address() const { return host_ + QLatin1Char(':') + QString::number(port_); }

    // Starts connecting; false (with errorString) only when there is nothing to connect to.
    bool open();
    // Drops the connection, or the attempt, at once.
    void closeConnection();
    bool active() const { return state() == QAbstractSocket::ConnectedState; }
    // Waits, without running other handlers, until connected or `msecs` have passed.
    bool waitActive(int msecs);

    void setLostMessage(const QString& text) { lostMessage_ = text; }

signals:
    void lost();

private:
    void onDisconnected();

    QString host_;
    quint16 port_ = 0;
    // The device's open(mode) stays out of reach: open() above is the only way in.
    using QTcpSocket::open;

    QString lostMessage_;
    bool closing_ = false;
};
