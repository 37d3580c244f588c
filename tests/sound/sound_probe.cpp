// Plays the station's success sound (`ok`) or error sound (`error`) as a screen does, with the
// station settings of PLANTFLOOR_STATION_FILE, writes a line "beep" on its output for every
// system beep in its place, and ends when its input is closed.

#include "frame/Services.h"
#include "platform/ui/SoundOutput.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

namespace {

class BeepWitness : public ui::SoundOutput {
public:
    explicit BeepWitness(ui::SoundOutput& device)
        : device_(device)
    {
    }
    bool playWave(const QString& path) override { return device_.playWave(path); }
    void beep() override
    {
        std::puts("beep");
        std::fflush(stdout);
        device_.beep();
    }

private:
    ui::SoundOutput& device_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 || (args[1] != QLatin1String("ok") && args[1] != QLatin1String("error"))) {
        std::fprintf(stderr, "usage: sound_probe ok|error\n");
        return 2;
    }
    BeepWitness witness(ui::Sound());
    ui::SetSoundOutput(&witness);
    QTimer::singleShot(0, [&] {
        if (args[1] == QLatin1String("ok"))
            Sounds().playOk();
        else
            Sounds().playError();
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0)
            app.quit();
    });
    const int rc = app.exec();
    ui::SetSoundOutput(nullptr);
    return rc;
}
