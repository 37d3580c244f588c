/*
 * Decides from a wave file's headers whether it can be played, returning an empty string when it
 * can and the reason when it cannot. After the 12-byte RIFF header it walks the chunks in file
 * order: the format chunk must come first and name a coding that playableCoding accepts, other
 * chunks are skipped, and the walk ends at the sound data, whose samples are not examined.
 */
#include "platform/ui/WaveFile.h"

#include <QFile>
#include <QtEndian>

namespace ui {

namespace {

constexpr quint16 kIntegerPcm = 1;
constexpr quint16 kFloatPcm = 3;
constexpr quint16 kExtensible = 0xFFFE;

bool playableCoding(quint16 coding, quint16 bits)
{
    if (coding == kIntegerPcm)
        return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (coding == kFloatPcm)
        return bits == 32;
    return false;
}

} // namespace

QString WaveFileProblem(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable: %1").arg(f.errorString());
    const QByteArray riff = f.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return QStringLiteral("not a RIFF/WAVE file");

    bool haveFormat = false;
    for (;;) {
        const QByteArray header = f.read(8);
        // The file ended before a data chunk; the reason depends on whether a format was seen on
        // the way.
        if (header.size() < 8)
            return haveFormat ? QStringLiteral("no sound data") : QStringLiteral("no format chunk");
        const QByteArray id = header.left(4);
        const quint32 size = qFromLittleEndian<quint32>(header.constData() + 4);
        if (id == "fmt ") {
            // The fields read below lie within the first 26 bytes, so a huge declared size does
            // not lead to a huge read.
            const QByteArray fmt = f.read(qMin<quint32>(size, 40));
            if (fmt.size() < 16)
                return QStringLiteral("truncated format chunk");
            quint16 coding = qFromLittleEndian<quint16>(fmt.constData());
            const quint16 channels = qFromLittleEndian<quint16>(fmt.constData() + 2);
            const quint32 rate = qFromLittleEndian<quint32>(fmt.constData() + 4);
            const quint16 bits = qFromLittleEndian<quint16>(fmt.constData() + 14);
            // The extensible header names the coding in the first two bytes of its sub-format.
            if (coding == kExtensible && fmt.size() >= 26)
                coding = qFromLittleEndian<quint16>(fmt.constData() + 24);
            if (!playableCoding(coding, bits))
                return QStringLiteral("samples coded as %1 with %2 bits, not PCM").arg(coding).arg(bits);
            if (channels == 0 || rate == 0)
                return QStringLiteral("no channels or no sample rate");
            haveFormat = true;
            // Goes back to the chunk's start and then past its declared size, whatever part was
            // read. Chunks are padded to an even length, so one of 17 bytes takes up 18.
            if (!f.seek(f.pos() - fmt.size() + size + (size & 1)))
                return QStringLiteral("truncated format chunk");
        } else if (id == "data") {
            if (!haveFormat)
                return QStringLiteral("sound data before its format");
            if (size == 0 || f.atEnd())
                return QStringLiteral("no sound data");
            return QString();
        } else if (!f.seek(f.pos() + qint64(size) + (size & 1))) {
            return QStringLiteral("truncated chunk");
        }
    }
}

} // namespace ui
