#include "platform/ui/SoundOutput.h"

#include <QApplication>

#ifdef PLANT_HAVE_MULTIMEDIA
#include <QSoundEffect>
#include <QUrl>
#endif

#include <atomic>

namespace ui {

namespace {

class DefaultSoundOutput : public SoundOutput {
public:
    bool playWave(const QString& path) override
    {
#ifdef PLANT_HAVE_MULTIMEDIA
        // One effect, replaced on every call: a new sound cuts the previous one short, as the
        // single media player of a screen did.
        static QSoundEffect* effect = nullptr;
        if (!effect)
            effect = new QSoundEffect(qApp);
        effect->stop();
        effect->setSource(QUrl::fromLocalFile(path));
        effect->play();
        return true;
#else
        Q_UNUSED(path);
        return false;
#endif
    }

    void beep() override
    {
        QApplication::beep();
    }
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
