#include "support/PrinterPeers.h"

FakePrinterPorts::FakePrinterPorts()
{
    SetPrinters(this);
}

FakePrinterPorts::~FakePrinterPorts()
{
    SetPrinters(nullptr);
}

bool FakePrinterPorts::spoolRaw(const QString& impressora, const QByteArray& dados, PrinterError::Stage* failedAt)
{
    spooled << qMakePair(impressora, dados);
    if (!spoolWorks && failedAt)
        *failedAt = failStage;
    return spoolWorks;
}

void FakePrinterPorts::writePort(const QString& porta, const QByteArray& dados)
{
    if (failing.contains(porta))
        throw PrinterError(QStringLiteral("port down"), failStage, failClose);
    written << qMakePair(porta, dados);
}
