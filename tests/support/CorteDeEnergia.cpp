/*
 * Registers a SQLite VFS in front of the system's default one and keeps a second, in-memory record
 * of each file in the chosen folder. Every open goes through `abrir`, which pairs the system's
 * file with a shared Conteudo; writes and truncations reach the real file first and are then
 * queued, and a sync folds the queue into the durable bytes. `cortar` writes out only those
 * durable bytes. The state is one per process, under one mutex, and a second layer is refused
 * while the first is the default.
 */
#include "support/CorteDeEnergia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace plantdb::test {

namespace {

// One file as the disk holds it: what the last sync made certain, and what was written since.
struct Conteudo {
    struct Escrita {
        qint64 posicao = 0;
        QByteArray dados;
        bool truncar = false; // a truncation to `posicao`
    };
    QByteArray duravel;
    // In the order the calls were made; replaying them in another order would give a different
    // file.
    std::vector<Escrita> pendentes;

    // Replays the queue onto `duravel`. With 4 durable bytes and a pending write of 2 bytes at
    // position 6, `fim` is 8: the file grows to 8, bytes 4 and 5 become zero as in a file with a
    // hole, and the data lands in 6 and 7.
    void sincronizar()
    {
        for (const Escrita& e : pendentes) {
            if (e.truncar) {
                duravel.resize(e.posicao);
                continue;
            }
            const qint64 fim = e.posicao + e.dados.size();
            if (duravel.size() < fim)
                duravel.resize(fim, '\0');
            std::memcpy(duravel.data() + e.posicao, e.dados.constData(), size_t(e.dados.size()));
        }
        pendentes.clear();
    }
};

// `mutex` guards the map and also the inside of every Conteudo, since connections on different
// threads can share one.
struct Estado {
    std::mutex mutex;
    sqlite3_vfs* sistema = nullptr;
    std::string pasta; // canonical, ending in '/'
    // Keyed by the full name SQLite opens. Handles of the same file share one Conteudo, so a sync
    // through one handle makes the writes of the others certain too.
    std::map<std::string, std::shared_ptr<Conteudo>> arquivos;
};

Estado& estado()
{
    static Estado e;
    return e;
}

// What SQLite allocates for each open file (szOsFile bytes): this, then the system's own file.
struct Arquivo {
    // Must stay the first member: SQLite hands back a sqlite3_file*, which the methods cast to
    // Arquivo*.
    sqlite3_file base;
    sqlite3_file* sistema;
    std::shared_ptr<Conteudo> conteudo; // empty for a file outside the folder
};

sqlite3_file* doSistema(sqlite3_file* f)
{
    return reinterpret_cast<Arquivo*>(f)->sistema;
}

int fechar(sqlite3_file* f)
{
    auto* a = reinterpret_cast<Arquivo*>(f);
    const int rc = a->sistema->pMethods->xClose(a->sistema);
    // SQLite owns the memory, so only the destructor runs here, to release the share in
    // `conteudo`.
    a->~Arquivo();
    return rc;
}

// Reads the real file, so running connections see writes that are not yet synced; the durable
// bytes serve `cortar` alone.
int ler(sqlite3_file* f, void* dados, int n, sqlite3_int64 posicao)
{
    return doSistema(f)->pMethods->xRead(doSistema(f), dados, n, posicao);
}

int escrever(sqlite3_file* f, const void* dados, int n, sqlite3_int64 posicao)
{
    auto* a = reinterpret_cast<Arquivo*>(f);
    const int rc = a->sistema->pMethods->xWrite(a->sistema, dados, n, posicao);
    // Only what the system accepted is recorded, and a file outside the folder has no `conteudo`
    // to record in.
    if (rc == SQLITE_OK && a->conteudo) {
        std::lock_guard<std::mutex> trava(estado().mutex);
        a->conteudo->pendentes.push_back({posicao, QByteArray(static_cast<const char*>(dados), n), false});
    }
    return rc;
}

int truncar(sqlite3_file* f, sqlite3_int64 tamanho)
{
    auto* a = reinterpret_cast<Arquivo*>(f);
    const int rc = a->sistema->pMethods->xTruncate(a->sistema, tamanho);
    if (rc == SQLITE_OK && a->conteudo) {
        std::lock_guard<std::mutex> trava(estado().mutex);
        // Queued among the writes, because a write made after the truncation may lengthen the file
        // again.
        a->conteudo->pendentes.push_back({tamanho, QByteArray(), true});
    }
    return rc;
}

int sincronizar(sqlite3_file* f, int flags)
{
    auto* a = reinterpret_cast<Arquivo*>(f);
    const int rc = a->sistema->pMethods->xSync(a->sistema, flags);
    // After a failed sync the queue stays as it is, so those writes still count as lost until a
    // later sync succeeds.
    if (rc == SQLITE_OK && a->conteudo) {
        std::lock_guard<std::mutex> trava(estado().mutex);
        a->conteudo->sincronizar();
    }
    return rc;
}

int tamanho(sqlite3_file* f, sqlite3_int64* t)
{
    return doSistema(f)->pMethods->xFileSize(doSistema(f), t);
}
int travar(sqlite3_file* f, int nivel)
{
    return doSistema(f)->pMethods->xLock(doSistema(f), nivel);
}
int destravar(sqlite3_file* f, int nivel)
{
    return doSistema(f)->pMethods->xUnlock(doSistema(f), nivel);
}
int reservado(sqlite3_file* f, int* r)
{
    return doSistema(f)->pMethods->xCheckReservedLock(doSistema(f), r);
}
int controle(sqlite3_file* f, int op, void* arg)
{
    return doSistema(f)->pMethods->xFileControl(doSistema(f), op, arg);
}
int setor(sqlite3_file* f)
{
    return doSistema(f)->pMethods->xSectorSize(doSistema(f));
}
int caracteristicas(sqlite3_file* f)
{
    return doSistema(f)->pMethods->xDeviceCharacteristics(doSistema(f));
}
int shmMap(sqlite3_file* f, int regiao, int tamanhoRegiao, int estender, void volatile** p)
{
    return doSistema(f)->pMethods->xShmMap(doSistema(f), regiao, tamanhoRegiao, estender, p);
}
int shmLock(sqlite3_file* f, int posicao, int n, int flags)
{
    return doSistema(f)->pMethods->xShmLock(doSistema(f), posicao, n, flags);
}
void shmBarrier(sqlite3_file* f)
{
    doSistema(f)->pMethods->xShmBarrier(doSistema(f));
}
int shmUnmap(sqlite3_file* f, int apagar)
{
    return doSistema(f)->pMethods->xShmUnmap(doSistema(f), apagar);
}

// Version 2: no memory-mapped reads, so that every read goes through the file as written.
const sqlite3_io_methods kMetodos = {
    2,     fechar,          ler,    escrever, truncar,    sincronizar, tamanho, travar,  destravar, reservado, controle,
    setor, caracteristicas, shmMap, shmLock,  shmBarrier, shmUnmap,    nullptr, nullptr,
};

// The content the disk held before this layer first saw the file counts as certain.
int conteudoAtual(sqlite3_file* f, QByteArray* conteudo)
{
    sqlite3_int64 t = 0;
    int rc = f->pMethods->xFileSize(f, &t);
    // An empty file needs no read, and `conteudo` stays empty.
    if (rc != SQLITE_OK || t <= 0)
        return rc;
    conteudo->resize(qsizetype(t));
    return f->pMethods->xRead(f, conteudo->data(), int(t), 0);
}

bool naPasta(const char* nome)
{
    // True when the name begins with the folder's path. The closing '/' matters: with "/tmp/a/",
    // the file "/tmp/ab/x" stays out. SQLite passes a null name for a temporary file, which is
    // never in the folder.
    return nome && std::string(nome).rfind(estado().pasta, 0) == 0;
}

int abrir(sqlite3_vfs* vfs, sqlite3_filename nome, sqlite3_file* f, int flags, int* flagsSaida)
{
    sqlite3_vfs* sistema = static_cast<sqlite3_vfs*>(vfs->pAppData);
    // SQLite gives raw memory of szOsFile bytes, so the shared_ptr inside must be constructed
    // before it is used.
    auto* a = new (f) Arquivo{};
    // The system's file lives in the same block, right behind this one; the constructor below
    // sizes szOsFile for both.
    a->sistema = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(Arquivo));
    const int rc = sistema->xOpen(sistema, nome, a->sistema, flags, flagsSaida);
    if (rc != SQLITE_OK) {
        // By SQLite's contract a failed open that still set pMethods has to be closed.
        if (a->sistema->pMethods)
            a->sistema->pMethods->xClose(a->sistema);
        a->~Arquivo();
        // With null methods SQLite doesn't call xClose, which would otherwise reach the destroyed
        // object.
        f->pMethods = nullptr;
        return rc;
    }
    int lido = SQLITE_OK;
    if (naPasta(nome)) {
        std::lock_guard<std::mutex> trava(estado().mutex);
        std::shared_ptr<Conteudo>& c = estado().arquivos[nome];
        // Only the first open takes the real file's bytes as durable. Reading them again at a
        // later open would count writes not yet synced as certain.
        if (!c) {
            c = std::make_shared<Conteudo>();
            lido = conteudoAtual(a->sistema, &c->duravel);
        }
        a->conteudo = c;
    }
    a->base.pMethods = &kMetodos;
    return lido; // a file it could not read is closed by SQLite, through the layer
}

// A file removed is gone at once, also after a cut (its handles still open keep their own).
int apagar(sqlite3_vfs* vfs, const char* nome, int sincronizarPasta)
{
    sqlite3_vfs* sistema = static_cast<sqlite3_vfs*>(vfs->pAppData);
    const int rc = sistema->xDelete(sistema, nome, sincronizarPasta);
    if (naPasta(nome)) {
        std::lock_guard<std::mutex> trava(estado().mutex);
        // A file created again under this name gets a new Conteudo at its next open.
        estado().arquivos.erase(nome);
    }
    return rc;
}

sqlite3_vfs* sistemaDe(sqlite3_vfs* vfs)
{
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

int acesso(sqlite3_vfs* v, const char* n, int flags, int* r)
{
    return sistemaDe(v)->xAccess(sistemaDe(v), n, flags, r);
}
int caminhoCompleto(sqlite3_vfs* v, const char* n, int t, char* saida)
{
    return sistemaDe(v)->xFullPathname(sistemaDe(v), n, t, saida);
}
void* dlAbrir(sqlite3_vfs* v, const char* n)
{
    return sistemaDe(v)->xDlOpen(sistemaDe(v), n);
}
void dlErro(sqlite3_vfs* v, int n, char* saida)
{
    sistemaDe(v)->xDlError(sistemaDe(v), n, saida);
}
void (*dlSimbolo(sqlite3_vfs* v, void* h, const char* n))(void)
{
    return sistemaDe(v)->xDlSym(sistemaDe(v), h, n);
}
void dlFechar(sqlite3_vfs* v, void* h)
{
    sistemaDe(v)->xDlClose(sistemaDe(v), h);
}
int aleatorio(sqlite3_vfs* v, int n, char* saida)
{
    return sistemaDe(v)->xRandomness(sistemaDe(v), n, saida);
}
int dormir(sqlite3_vfs* v, int us)
{
    return sistemaDe(v)->xSleep(sistemaDe(v), us);
}
int agora(sqlite3_vfs* v, double* t)
{
    return sistemaDe(v)->xCurrentTime(sistemaDe(v), t);
}
int ultimoErro(sqlite3_vfs* v, int n, char* saida)
{
    return sistemaDe(v)->xGetLastError(sistemaDe(v), n, saida);
}
int agora64(sqlite3_vfs* v, sqlite3_int64* t)
{
    return sistemaDe(v)->xCurrentTimeInt64(sistemaDe(v), t);
}

sqlite3_vfs& camada()
{
    // Static, because SQLite keeps the pointer it is given and does not copy the structure.
    static sqlite3_vfs v{};
    return v;
}

} // namespace

CorteDeEnergia::CorteDeEnergia(const QString& pasta)
{
    Estado& e = estado();
    sqlite3_vfs* sistema = sqlite3_vfs_find(nullptr);
    // Wrapping the layer in itself would make each call forward to itself without end.
    if (!sistema || sistema == &camada())
        throw std::runtime_error("power cut layer: already installed");
    {
        std::lock_guard<std::mutex> trava(e.mutex);
        e.sistema = sistema;
        // The folder must exist already: canonicalPath is empty for one that doesn't, and the lone
        // '/' would then match every absolute path.
        e.pasta = QDir(pasta).canonicalPath().toStdString() + '/';
        e.arquivos.clear();
    }
    sqlite3_vfs& v = camada();
    v = sqlite3_vfs{};
    // Version 2 is the one that adds xCurrentTimeInt64; the system-call methods of version 3 are
    // not offered.
    v.iVersion = 2;
    // Room for an Arquivo and, behind it, the system's own file, as `abrir` lays them out.
    v.szOsFile = int(sizeof(Arquivo)) + sistema->szOsFile;
    v.mxPathname = sistema->mxPathname;
    v.zName = "corte_de_energia";
    v.pAppData = sistema;
    v.xOpen = abrir;
    v.xDelete = apagar;
    v.xAccess = acesso;
    v.xFullPathname = caminhoCompleto;
    v.xDlOpen = dlAbrir;
    v.xDlError = dlErro;
    v.xDlSym = dlSimbolo;
    v.xDlClose = dlFechar;
    v.xRandomness = aleatorio;
    v.xSleep = dormir;
    v.xCurrentTime = agora;
    v.xGetLastError = ultimoErro;
    v.xCurrentTimeInt64 = agora64;
    // The 1 makes the layer the default, so that connections which name no VFS open through it.
    if (sqlite3_vfs_register(&v, 1) != SQLITE_OK)
        throw std::runtime_error("power cut layer: cannot register");
}

CorteDeEnergia::~CorteDeEnergia()
{
    // Files still open through the layer keep working: its methods and their content stay.
    sqlite3_vfs_unregister(&camada());
    // Makes the system's VFS the default again for the connections opened from here on.
    sqlite3_vfs_register(estado().sistema, 1);
}

void CorteDeEnergia::cortar(const QString& destino) const
{
    // Copied under the lock and written after it, so that running connections aren't held up by
    // the disk and all files show the same instant. A file created but never synced comes out
    // empty.
    std::map<std::string, QByteArray> imagens;
    {
        std::lock_guard<std::mutex> trava(estado().mutex);
        for (const auto& [nome, conteudo] : estado().arquivos)
            imagens[nome] = conteudo->duravel;
    }
    QDir().mkpath(destino);
    for (const auto& [nome, bytes] : imagens) {
        QFile f(QDir(destino).filePath(QFileInfo(QString::fromStdString(nome)).fileName()));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            throw std::runtime_error("power cut layer: cannot write the disk's image");
    }
}

} // namespace plantdb::test
