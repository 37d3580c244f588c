/*
 * Starts one thread per station, waits until each is ready or has failed, takes the write lock and
 * only then sets `largou`. The stations wake and run into the lock, and their busy observers raise
 * `esperando`; once that reaches n, or after 10 seconds, the lock is let go and the threads are
 * joined. `mutex` guards `prontas` and `largou`, while `erros` has one slot per thread and is read
 * after the joins.
 */
#include "support/CorridaEstacoes.h"

#include "frame/EventGuard.h"
#include "platform/db/Database.h"
#include "platform/plantdb/Connection.h"
#include "support/TravaEscrita.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

bool CorridaEstacoes::Corre(const QString& arquivo, const std::vector<Estacao>& estacoes)
{
    const int n = int(estacoes.size());
    std::mutex mutex;
    std::condition_variable cv;
    int prontas = 0;
    bool largou = false;
    std::atomic<int> esperando{0};
    std::vector<QString> erros(estacoes.size());
    std::vector<std::thread> threads;

    for (int i = 0; i < n; ++i) {
        threads.emplace_back([&, i] {
            bool contou = false;
            try {
                plantdb::ConnectOptions o;
                o.path = arquivo;
                std::unique_ptr<plantdb::Connection> conexao = plantdb::Connection::open(o);
                conexao->setBusyTimeout(30000);
                bool esperou = false;
                // The observer may be told of a wait more than once, so `esperou` lets a station
                // add only 1 to `esperando`.
                conexao->setBusyObserver(&esperou, [&esperando, &esperou](bool espera) {
                    if (espera && !esperou) {
                        esperou = true;
                        ++esperando;
                    }
                });
                db::Session::ThreadBinding vinculo(db::moduleSession(), QStringLiteral("Data_Base"), *conexao);
                estacoes[size_t(i)]([&] {
                    std::unique_lock<std::mutex> trava(mutex);
                    ++prontas;
                    contou = true;
                    cv.notify_all();
                    cv.wait(trava, [&] { return largou; });
                });
                conexao->clearBusyObserver(&esperou);
            } catch (...) {
                erros[size_t(i)] = ExceptionText(std::current_exception());
            }
            if (!contou) {
                // A station that failed before the start must not hold the others back.
                std::lock_guard<std::mutex> trava(mutex);
                ++prontas;
                cv.notify_all();
            }
        });
    }

    {
        std::unique_lock<std::mutex> trava(mutex);
        cv.wait(trava, [&] { return prontas == n; });
    }
    bool todasEsperaram = false;
    {
        // Taken before `largou` is set, so that no station waiting at the start can write ahead of
        // it; the end of this block lets it go.
        TravaEscrita outra(arquivo);
        {
            std::lock_guard<std::mutex> trava(mutex);
            largou = true;
            cv.notify_all();
        }
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // A station that threw before it met the lock never counts here, so the loop runs to its
        // limit: with n = 3 and one such station, 2 == 3 gives false.
        while (esperando.load() < n && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        todasEsperaram = esperando.load() == n;
    }
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(erros[size_t(i)].isEmpty()) << "station " << i << ": " << erros[size_t(i)].toStdString();
    return todasEsperaram;
}
