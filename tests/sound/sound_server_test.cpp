// The station's sounds against a real sound server: a PulseAudio daemon of the test's own whose
// only output is a null sink, whose monitor the test records. The configured wave is heard on
// the sink; a station without a sound server and a file that is no playable wave sound the
// system beep instead, and the log says why.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kRate = 44100;

void putLe16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

void putLe32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

// Half a second of a loud 440 Hz tone, mono 16-bit PCM.
QByteArray toneWave()
{
    QByteArray samples;
    for (int i = 0; i < kRate / 2; ++i)
        putLe16(samples, quint16(qint16(std::lround(26000 * std::sin(2 * M_PI * 440 * i / kRate)))));
    QByteArray w("RIFF");
    putLe32(w, quint32(36 + samples.size()));
    w += "WAVEfmt ";
    putLe32(w, 16);
    putLe16(w, 1); // integer PCM
    putLe16(w, 1);
    putLe32(w, kRate);
    putLe32(w, kRate * 2);
    putLe16(w, 2);
    putLe16(w, 16);
    w += "data";
    putLe32(w, quint32(samples.size()));
    return w + samples;
}

// The loudest sample of 16-bit little-endian mono audio.
int peak(const QByteArray& audio)
{
    int loudest = 0;
    for (qsizetype i = 0; i + 1 < audio.size(); i += 2)
        loudest = std::max(loudest, std::abs(int(qFromLittleEndian<qint16>(audio.constData() + i))));
    return loudest;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// A sound server of the test's own, reached only through its socket, whose one output discards
// what it is given; its monitor is what the station would have sounded.
class SoundServer {
public:
    explicit SoundServer(const QString& folder)
        : folder_(folder)
    {
        QDir(folder).mkpath(QStringLiteral("home"));
        QDir(folder).mkpath(QStringLiteral("run"));
        // A client that finds no server starts none of its own.
        writeFile(clientConfig(), "autospawn = no\n");
        daemon_.setProcessEnvironment(environment());
        daemon_.setProcessChannelMode(QProcess::MergedChannels);
        daemon_.setStandardOutputFile(log());
        daemon_.start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"), QStringLiteral("-n"),
                       QStringLiteral("--use-pid-file=no"), QStringLiteral("--realtime=no"),
                       QStringLiteral("--high-priority=no"), QStringLiteral("--log-target=stderr"),
                       QStringLiteral("--load=module-null-sink sink_name=station"),
                       QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket()});
        daemon_.waitForStarted(10000);
    }
    ~SoundServer()
    {
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000))
            daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // True once the server answers; else its log says why not.
    bool ready(QString* log)
    {
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired() && daemon_.state() == QProcess::Running) {
            if (pactl({QStringLiteral("info")}).first == 0)
                return true;
            QThread::msleep(100);
        }
        daemon_.waitForFinished(1000);
        QFile f(this->log());
        if (f.open(QIODevice::ReadOnly))
            *log = QString::fromLocal8Bit(f.readAll());
        return false;
    }

    QString socket() const { return folder_ + QStringLiteral("/native"); }
    QString clientConfig() const { return folder_ + QStringLiteral("/client.conf"); }
    QString log() const { return folder_ + QStringLiteral("/server.log"); }

    // What a client of this server is given: the server's socket and nothing of the user's.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), folder_ + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_ + QStringLiteral("/run"));
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket());
        env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), clientConfig());
        env.remove(QStringLiteral("PULSE_SINK"));
        return env;
    }

    std::pair<int, QString> pactl(const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral("pactl"), args);
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished();
            return {-1, QString()};
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
    }

private:
    QString folder_;
    QProcess daemon_;
};

// Records the null sink's monitor while it lives: what the station sounded.
class MonitorRecording {
public:
    MonitorRecording(const SoundServer& server, const QString& file)
        : server_(server)
        , file_(file)
    {
        rec_.setProcessEnvironment(server.environment());
        rec_.setStandardOutputFile(file);
        rec_.start(QStringLiteral("parec"),
                   {QStringLiteral("--device=station.monitor"), QStringLiteral("--raw"),
                    QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                    QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--latency-msec=20")});
        rec_.waitForStarted(10000);
    }
    ~MonitorRecording()
    {
        rec_.kill();
        rec_.waitForFinished(5000);
    }
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // True once the server counts the recording among its clients' streams.
    bool started()
    {
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && rec_.state() != QProcess::NotRunning) {
            if (!server_.pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")})
                     .second.trimmed()
                     .isEmpty())
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // What the monitor has recorded so far.
    QByteArray heard() const
    {
        QFile f(file_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QByteArray stop()
    {
        rec_.terminate();
        rec_.waitForFinished(5000);
        QFile f(file_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    const SoundServer& server_;
    QString file_;
    QProcess rec_;
};

// The station program, playing one of its sounds with the station's settings and server until
// the test has seen what it waits for (or has waited long enough), then closing.
struct Played {
    int exitCode = -1;
    QString output; // one "beep" line per system beep
    QString log;
};

Played play(const char* which, const QProcessEnvironment& env, const std::function<bool(const QString&)>& seen)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/sound_probe"), {QString::fromLatin1(which)});
    Played r;
    if (!p.waitForStarted(10000))
        return r;
    // Generous: the station may be a loaded build machine.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && p.state() == QProcess::Running) {
        p.waitForReadyRead(100);
        r.output += QString::fromLocal8Bit(p.readAllStandardOutput());
        if (seen(r.output))
            break;
    }
    // Time enough for a second beep or a late sound that would be a fault.
    QThread::msleep(500);
    p.closeWriteChannel();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output += QString::fromLocal8Bit(p.readAllStandardOutput());
    r.log = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

class StationSounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"pulseaudio", "pactl", "parec"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << "no sound server to test against: " << tool
                             << " is not installed (Debian: pulseaudio, pulseaudio-utils)";
        ASSERT_TRUE(dir_.isValid());
        station_ = dir_.filePath(QStringLiteral("station.ini"));
        tone_ = dir_.filePath(QStringLiteral("Ok.wav"));
        ASSERT_TRUE(writeFile(tone_, toneWave()));
    }

    void configure(const QString& key, const QString& file)
    {
        QSettings s(station_, QSettings::IniFormat);
        s.setValue(key, file);
    }

    QProcessEnvironment stationOf(const SoundServer& server) const
    {
        QProcessEnvironment env = server.environment();
        env.insert(QStringLiteral("PLANTFLOOR_STATION_FILE"), station_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    QTemporaryDir dir_;
    QString station_;
    QString tone_;
};

TEST_F(StationSounds, TheConfiguredWavesAreHeardOnTheSoundServer)
{
    SoundServer server(dir_.filePath(QStringLiteral("pulse")));
    QString serverLog;
    ASSERT_TRUE(server.ready(&serverLog)) << serverLog.toStdString();
    configure(QStringLiteral("sounds/ok"), tone_);
    const QString error = dir_.filePath(QStringLiteral("Erro.wav"));
    ASSERT_TRUE(QFile::copy(tone_, error));
    configure(QStringLiteral("sounds/error"), error);

    for (const char* which : {"ok", "error"}) {
        SCOPED_TRACE(which);
        MonitorRecording monitor(server, dir_.filePath(QString::fromLatin1(which) + QStringLiteral(".raw")));
        ASSERT_TRUE(monitor.started());
        const Played station
            = play(which, stationOf(server), [&](const QString&) { return peak(monitor.heard()) > 10000; });
        const QByteArray heard = monitor.stop();
        EXPECT_EQ(station.exitCode, 0) << station.log.toStdString();
        EXPECT_EQ(station.output, QString());
        EXPECT_FALSE(station.log.contains(QLatin1String("not played"))) << station.log.toStdString();
        EXPECT_GT(peak(heard), 10000) << "the tone never reached the sink";
    }
}

// Each road to the beep: no server to play through, and files that are no playable wave (a
// name pointing at text, a wave cut short in its header, a wave of compressed samples). Each
// sounds the beep once and says why in one line; the sink stays silent.
TEST_F(StationSounds, NoSoundServerOrNoPlayableWaveSoundsTheBeepAndSaysWhy)
{
    QByteArray compressed = toneWave();
    compressed[20] = 0x55; // the format's coding: compressed samples
    const struct Case {
        const char* name;
        bool server;
        QByteArray file;
        const char* why;
    } cases[] = {
        {"no_sound_server", false, toneWave(), "no audio device"},
        {"text_file", true, "not a wave at all\n", "not a playable wave file: not a RIFF/WAVE file"},
        {"header_cut_short", true, toneWave().left(30), "not a playable wave file: truncated format chunk"},
        {"compressed_samples", true, compressed, "not a playable wave file: samples coded as 85"},
    };
    SoundServer server(dir_.filePath(QStringLiteral("pulse")));
    QString serverLog;
    ASSERT_TRUE(server.ready(&serverLog)) << serverLog.toStdString();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir_.filePath(QString::fromLatin1(c.name) + QStringLiteral(".wav"));
        ASSERT_TRUE(writeFile(file, c.file));
        configure(QStringLiteral("sounds/error"), file);
        QProcessEnvironment env = stationOf(server);
        if (!c.server)
            env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + dir_.filePath(QStringLiteral("none")));

        MonitorRecording monitor(server, dir_.filePath(QString::fromLatin1(c.name) + QStringLiteral(".raw")));
        ASSERT_TRUE(monitor.started());
        const Played station
            = play("error", env, [](const QString& output) { return output.contains(QLatin1String("beep")); });
        const QByteArray heard = monitor.stop();
        EXPECT_EQ(station.exitCode, 0) << station.log.toStdString();
        EXPECT_EQ(station.output, QStringLiteral("beep\n"));
        const QStringList said = station.log.split(QLatin1Char('\n')).filter(QStringLiteral("not played"));
        ASSERT_EQ(said.size(), 1) << station.log.toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral("sound \"%1\" not played (%2").arg(file, QLatin1String(c.why))))
            << said[0].toStdString();
        EXPECT_LT(peak(heard), 100);
    }
}

} // namespace
