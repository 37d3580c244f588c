#include "platform/ui/SoundOutput.h"

#include "platform/ui/WaveFile.h"

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPointer>
#include <QSet>
#include <QSoundEffect>
#include <QUrl>

#include <atomic>

namespace ui {

namespace {

// Says once per file and cause why a sound is the beep: a station that has no sound device, or
// a broken file, would otherwise write a line for every box read.
void tellFallBack(const QString& path, const QString& why)
{
    static QSet<QString> told;
    const QString key = path + QLatin1Char('\n') + why;
    if (told.contains(key))
        return;
    told.insert(key);
    qWarning().noquote()
        << QStringLiteral("sound \"%1\" not played (%2): the system beep sounds instead").arg(path, why);
}

class DefaultSoundOutput : public SoundOutput {
public:
    bool playWave(const QString& path) override
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            tellFallBack(path, QStringLiteral("no audio device"));
            return false;
        }
        if (const QString problem = WaveFileProblem(path); !problem.isEmpty()) {
            tellFallBack(path, QStringLiteral("not a playable wave file: %1").arg(problem));
            return false;
        }
        // One effect, replaced on every call: a new sound cuts the previous one short, as the
        // single media player of a screen did. It follows the station's default output.
        if (!effect_ || effectDevice_ != device) {
            delete effect_;
            effect_ = new QSoundEffect(device, qApp);
            effectDevice_ = device;
            QObject::connect(effect_, &QSoundEffect::statusChanged, effect_, [effect = effect_.data()] {
                // A file that passed the header check and still fails to load.
                if (effect->status() == QSoundEffect::Error) {
                    tellFallBack(effect->source().toLocalFile(), QStringLiteral("the player could not load it"));
                    Sound().beep();
                }
            });
        }
        effect_->stop();
        // Loaded anew on every call, so that a file replaced on the station is the one heard.
        effect_->setSource(QUrl());
        effect_->setSource(QUrl::fromLocalFile(path));
        effect_->play();
        return true;
    }

    void beep() override { QApplication::beep(); }

private:
    QPointer<QSoundEffect> effect_;
    QAudioDevice effectDevice_;
};

std::atomic<SoundOutput*> current{nullptr};

} // namespace

SoundOutput& Sound()
{
    static DefaultSoundOutput builtIn;
    SoundOutput* s = current.load();
    return s ? *s : builtIn;
}

void SetSoundOutput(SoundOutput* output)
{
    current.store(output);
}

} // namespace ui
