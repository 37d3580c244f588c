/*
 * A second thread opens its own connection, begins a transaction and holds it until released,
 * timed out or satisfied by its observer. The flags shared with the callers are guarded by one
 * mutex, and each change of state wakes the waiters. The destructor asks for the release and
 * joins, so the thread never outlives the object.
 */
#include "support/TravaEscrita.h"

#include "platform/plantdb/Connection.h"

#include <gtest/gtest.h>

#include <chrono>

TravaEscrita::TravaEscrita(const QString& arquivo, Opcoes opcoes)
    : opcoes_(std::move(opcoes))
{
    thread_ = std::thread([this, arquivo] { segura(arquivo); });
    std::unique_lock<std::mutex> trava(mutex_);
    // `liberada_` also ends the wait, because opening may have failed or a very short hold may
    // already be over.
    cv_.wait(trava, [this] { return segurando_ || liberada_; });
    EXPECT_TRUE(erro_.isEmpty()) << "the other station could not take the lock: " << erro_.toStdString();
}

TravaEscrita::~TravaEscrita()
{
    libera();
    thread_.join();
}

void TravaEscrita::segura(const QString& arquivo)
{
    using Relogio = std::chrono::steady_clock;
    std::unique_ptr<plantdb::Connection> conexao;
    try {
        plantdb::ConnectOptions o;
        o.path = arquivo;
        conexao = plantdb::Connection::open(o);
        conexao->setBusyTimeout(60000);
        conexao->beginTransaction();
    } catch (const plantdb::DatabaseError& e) {
        std::lock_guard<std::mutex> trava(mutex_);
        erro_ = e.text();
        liberada_ = true;
        cv_.notify_all();
        return;
    }
    const auto limite = Relogio::now() + std::chrono::milliseconds(opcoes_.ms);
    std::unique_lock<std::mutex> trava(mutex_);
    segurando_ = true;
    cv_.notify_all();
    while (!liberar_ && (opcoes_.ms < 0 || Relogio::now() < limite)) {
        if (opcoes_.observa) {
            // The mutex is let go while the observer runs, so the observer may call observou() or
            // libera() without a deadlock.
            trava.unlock();
            const bool viu = opcoes_.observa();
            trava.lock();
            if (viu) {
                observou_ = true;
                if (opcoes_.liberaAoObservar)
                    break;
            }
        }
        cv_.wait_for(trava, std::chrono::milliseconds(10));
    }
    // The commit runs without the mutex, and `liberada_` is set only once the connection is gone,
    // so aguardaLiberar() cannot return while the transaction is open.
    trava.unlock();
    conexao->commit();
    conexao.reset();
    trava.lock();
    segurando_ = false;
    liberada_ = true;
    cv_.notify_all();
}

void TravaEscrita::libera()
{
    std::lock_guard<std::mutex> trava(mutex_);
    liberar_ = true;
    cv_.notify_all();
}

void TravaEscrita::aguardaLiberar()
{
    std::unique_lock<std::mutex> trava(mutex_);
    cv_.wait(trava, [this] { return liberada_; });
}

bool TravaEscrita::observou() const
{
    std::lock_guard<std::mutex> trava(mutex_);
    return observou_;
}
