#pragma once

// The plant's back office on the same database: every 10 seconds it opens a write transaction,
// changes a product the stations do not use, and holds the transaction (and so the file's write
// lock) for up to 2 seconds before it commits, as a long office update does. Each hold goes to
// the journal, so that the checks can tell what waited behind it.

#include <QObject>
#include <QRandomGenerator>

#include <memory>

namespace plantdb {
class Connection;
}
class QTimer;

class TEscritorRetaguarda : public QObject {
public:
    static constexpr int kIntervaloMs = 10000;
    static constexpr int kRetencaoMaximaMs = 2000;

    explicit TEscritorRetaguarda(const QString& arquivo);
    ~TEscritorRetaguarda() override;

    void Inicia();
    void Para();

private:
    void Retem();

    std::unique_ptr<plantdb::Connection> conexao_;
    QTimer* relogio_;
    QRandomGenerator sorte_{20240315};
};
