// Raw spooler jobs through a real CUPS scheduler. The test makes its own raw queue, whose name
// holds "GENERIC", pointing at a loopback listener that stands in for the label printer, and
// compares what the printer received byte for byte. It skips when no scheduler answers or the
// queue cannot be created (creating queues needs root or lpadmin rights).

#include "support/PrinterPeers.h"

#include "devices/PrinterTransport.h"
#include "devices/U_EtiquetaZPL.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#ifdef PLANT_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace {

#ifdef PLANT_HAVE_CUPS
const char* const kQueue = "GENERIC_PLANT_TEST";

bool schedulerAnswers()
{
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 2000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

QString firstGenericDestination()
{
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QString found;
    for (int i = 0; i < n && found.isEmpty(); ++i)
        if (QString::fromUtf8(dests[i].name).toUpper().contains(QLatin1String("GENERIC")))
            found = QString::fromUtf8(dests[i].name);
    cupsFreeDests(n, dests);
    return found;
}

class RawQueue {
public:
    explicit RawQueue(quint16 port)
    {
        const std::string cmd = std::string("lpadmin -p ") + kQueue + " -E -v socket://127.0.0.1:"
            + std::to_string(port) + " -m raw -o printer-error-policy=abort-job >/dev/null 2>&1";
        ok_ = std::system(cmd.c_str()) == 0;
    }
    ~RawQueue()
    {
        if (ok_)
            std::system((std::string("lpadmin -x ") + kQueue + " >/dev/null 2>&1").c_str());
    }
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};
#endif

TEST(CupsRawJobs, LabelsReachThePrinterByteForByte)
{
#ifndef PLANT_HAVE_CUPS
    GTEST_SKIP() << "built without CUPS";
#else
    if (!schedulerAnswers())
        GTEST_SKIP() << "no CUPS scheduler answers";
    TcpPrinterSink printer;
    RawQueue queue(printer.port());
    if (!queue.ok())
        GTEST_SKIP() << "cannot create the raw queue " << kQueue << " (lpadmin)";

    const QString first = QStringLiteral("^XA^FO20,20^FDCaixa 000123 – 12,500 kg ção^FS^XZ");
    const QString second = QStringLiteral("^XA^FDsecond^FS^XZ");
    const QString third = QStringLiteral("^XA^FDthird^FS^XZ");

    // A name part selects the queue and makes it the current printer; the job is the text as
    // it is, with no line break added.
    ASSERT_TRUE(ImprimirSpoolRaw(QStringLiteral("plant_test"), first));
    EXPECT_EQ(CurrentPrinterName(), QString::fromLatin1(kQueue));
    auto jobs = printer.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0], first.toUtf8());

    // No match: the current printer stays and takes the job. From the worker's thread too.
    bool queued = false;
    std::thread worker([&] { queued = ImprimirSpoolRaw(QStringLiteral("NO SUCH PRINTER"), second); });
    worker.join();
    ASSERT_TRUE(queued);
    jobs = printer.waitForJobs(2);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1], second.toUtf8());

    // TSPRN is the current printer: the text and one CR LF.
    EnviarImpressora(third, QStringLiteral("TSPRN"));
    jobs = printer.waitForJobs(3);
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[2], third.toUtf8() + "\r\n");

    // The GENERIC port goes to the first queue whose name holds "Generic".
    if (firstGenericDestination() != QString::fromLatin1(kQueue))
        GTEST_SKIP() << "another GENERIC queue comes first on this machine";
    EnviarImpressora(first, QStringLiteral("generic"));
    jobs = printer.waitForJobs(4);
    ASSERT_EQ(jobs.size(), 4u);
    EXPECT_EQ(jobs[3], first.toUtf8());
#endif
}

} // namespace
