/*
 * Wraps the default SQLite VFS once per process and makes writes fail on demand. `abre` opens the
 * real file and gives SQLite a table whose calls go on to it, while `escreve` first asks
 * `estaCheio`, which matches the file's name against `sufixo` and looks at the flag that `enche`
 * and `esvazia` set. Name and flag are shared by the whole process under `mutexSufixo`, so the
 * latest object decides which files are hit.
 */
#include "support/DiscoCheio.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <string>

namespace {

std::mutex mutexSufixo;
std::string sufixo; // a part of the names of the files that fill up
bool cheioAgora = false;
sqlite3_vfs* real = nullptr;
sqlite3_vfs cheio;
sqlite3_io_methods metodos;

// A file of the wrapping file system: the real file, then whether its writes fail.
struct Arquivo {
    sqlite3_file base;
    // Allocated apart by `abre` and freed by `fecha`, so szOsFile covers only this structure.
    sqlite3_file* real;
    std::string nome;
};

sqlite3_file* realDe(sqlite3_file* f)
{
    return reinterpret_cast<Arquivo*>(f)->real;
}

bool estaCheio(sqlite3_file* f)
{
    const std::string& nome = reinterpret_cast<Arquivo*>(f)->nome;
    std::lock_guard<std::mutex> lock(mutexSufixo);
    // The text may stand anywhere in the name: "planta.db" also catches "planta.db-wal" and
    // "planta.db-journal".
    return cheioAgora && nome.find(sufixo) != std::string::npos;
}

int fecha(sqlite3_file* f)
{
    sqlite3_file* r = realDe(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    sqlite3_free(r);
    // SQLite frees the memory of `f` but knows nothing of the string in it, which is destroyed by
    // hand.
    reinterpret_cast<Arquivo*>(f)->nome.~basic_string();
    return rc;
}

int escreve(sqlite3_file* f, const void* dados, int n, sqlite3_int64 posicao)
{
    // Refused before the real call, so no part of the write reaches the file.
    if (estaCheio(f))
        return SQLITE_FULL;
    return realDe(f)->pMethods->xWrite(realDe(f), dados, n, posicao);
}

int trunca(sqlite3_file* f, sqlite3_int64 n)
{
    // Passes through even while the disk is full, as shortening a file needs no new space.
    return realDe(f)->pMethods->xTruncate(realDe(f), n);
}

int abre(sqlite3_vfs*, sqlite3_filename nome, sqlite3_file* f, int flags, int* saida)
{
    auto* a = reinterpret_cast<Arquivo*>(f);
    // Stays null until the open has succeeded. SQLite then doesn't call `fecha` after a failure,
    // when `nome` was never constructed.
    a->base.pMethods = nullptr;
    a->real = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
    if (!a->real)
        return SQLITE_NOMEM;
    // Zeroed so that the pMethods test after a failed open can tell whether the real open set it.
    std::memset(a->real, 0, size_t(real->szOsFile));
    const int rc = real->xOpen(real, nome, a->real, flags, saida);
    if (rc != SQLITE_OK) {
        if (a->real->pMethods)
            a->real->pMethods->xClose(a->real);
        sqlite3_free(a->real);
        return rc;
    }
    new (&a->nome) std::string(nome ? nome : "");
    // The methods of the real file, but writes that can meet a full disk.
    static std::once_flag uma;
    std::call_once(uma, [&] {
        metodos = *a->real->pMethods;
        metodos.xClose = fecha;
        metodos.xWrite = escreve;
        metodos.xTruncate = trunca;
// A method copied as it is would receive the wrapper in place of the real file, so each one is
// replaced by a call that swaps the pointer first.
#define REPASSA(campo, ...)                                                                                            \
    metodos.campo = [](sqlite3_file* x, auto... args) { return realDe(x)->pMethods->campo(realDe(x), args...); }
        REPASSA(xRead);
        REPASSA(xSync);
        REPASSA(xFileSize);
        REPASSA(xLock);
        REPASSA(xUnlock);
        REPASSA(xCheckReservedLock);
        REPASSA(xFileControl);
        REPASSA(xSectorSize);
        REPASSA(xDeviceCharacteristics);
        REPASSA(xShmMap);
        REPASSA(xShmLock);
        REPASSA(xShmBarrier);
        REPASSA(xShmUnmap);
        REPASSA(xFetch);
        REPASSA(xUnfetch);
#undef REPASSA
    });
    a->base.pMethods = &metodos;
    return SQLITE_OK;
}

} // namespace

DiscoCheio::DiscoCheio(const QByteArray& arquivos)
{
    static std::once_flag registra;
    std::call_once(registra, [] {
        real = sqlite3_vfs_find(nullptr);
        // The copy keeps the real VFS's other calls, such as delete and access; only the open
        // differs.
        cheio = *real;
        cheio.zName = "plant-disco-cheio";
        cheio.szOsFile = int(sizeof(Arquivo));
        cheio.xOpen = abre;
        sqlite3_vfs_register(&cheio, 1);
    });
    std::lock_guard<std::mutex> lock(mutexSufixo);
    sufixo = arquivos.toStdString();
    cheioAgora = false;
}

DiscoCheio::~DiscoCheio()
{
    // The wrapper stays registered, as files may still be open through it; with the flag down it
    // only passes calls on.
    esvazia();
}

void DiscoCheio::enche()
{
    std::lock_guard<std::mutex> lock(mutexSufixo);
    cheioAgora = true;
}

void DiscoCheio::esvazia()
{
    std::lock_guard<std::mutex> lock(mutexSufixo);
    cheioAgora = false;
}
