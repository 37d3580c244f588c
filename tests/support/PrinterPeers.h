#pragma once

// Peers that stand in for label printers: the loopback TCP listener that records each job (a
// network printer's raw port, or the far end of a CUPS socket queue), and a fake transport that
// records what would be printed.

#include "devices/PrinterTransport.h"
#include "platform/peers/TcpPrinterSink.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Records every text that would go to a printer; a port listed in `failing` fails.
class FakePrinterPorts : public PrinterPorts {
public:
    FakePrinterPorts();
    ~FakePrinterPorts() override;

    bool spoolRaw(const QString& impressora, const QByteArray& dados, PrinterError::Stage* failedAt) override;
    void writePort(const QString& porta, const QByteArray& dados) override;

    bool spoolWorks = true;
    QStringList failing;
    PrinterError::Stage failStage = PrinterError::Open; // where a failing port or spool job fails
    bool failClose = false;                             // a failed write's close fails too
    QList<QPair<QString, QByteArray>> spooled;
    QList<QPair<QString, QByteArray>> written;
};
