#pragma once

// Another station writing on the same plant file: a connection of its own, on a thread of its
// own, that holds the file's write lock from construction until it is released, until its time
// is up, or until the object goes (then it commits, having written nothing).

#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class TravaEscrita {
public:
    struct Opcoes {
        int ms = -1; // how long it holds the lock; < 0 until released
        // Asked every few milliseconds while the lock is held (from the holding thread); whether
        // it ever answered true is kept (for example: the station showed its wait cursor).
        std::function<bool()> observa = {};
        bool liberaAoObservar = false; // let go as soon as `observa` answered true
    };

    // Returns once the lock is held.
    explicit TravaEscrita(const QString& arquivo)
        : TravaEscrita(arquivo, Opcoes{})
    {
    }
    TravaEscrita(const QString& arquivo, Opcoes opcoes);
    ~TravaEscrita();
    TravaEscrita(const TravaEscrita&) = delete;
    TravaEscrita& operator=(const TravaEscrita&) = delete;

    void libera();
    // Waits until the lock is free again.
    void aguardaLiberar();
    bool observou() const;

private:
    void segura(const QString& arquivo);

    Opcoes opcoes_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool segurando_ = false;
    bool liberar_ = false;
    bool liberada_ = false;
    bool observou_ = false;
    QString erro_;
    std::thread thread_;
};
