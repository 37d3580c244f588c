/*
 * Takes the plant file's write lock at a fixed interval for a random time, on a connection of its
 * own, so that the stations have to wait behind it.
 */
#include "EscritorRetaguarda.h"

#include "Diario.h"

#include "platform/plantdb/Connection.h"

#include <QThread>
#include <QTimer>

TEscritorRetaguarda::TEscritorRetaguarda(const QString& arquivo)
    : relogio_(new QTimer(this))
{
    plantdb::ConnectOptions o;
    o.path = arquivo;
    conexao_ = plantdb::Connection::open(o);
    // The office waits for the stations as long as it takes.
    conexao_->setBusyTimeout(600000);
    relogio_->setInterval(kIntervaloMs);
    connect(relogio_, &QTimer::timeout, this, [this] { Retem(); });
}

TEscritorRetaguarda::~TEscritorRetaguarda() = default;

void TEscritorRetaguarda::Inicia()
{
    relogio_->start();
}

void TEscritorRetaguarda::Para()
{
    relogio_->stop();
}

void TEscritorRetaguarda::Retem()
{
    // The bound is exclusive, hence the + 1: 0 to 2000 ms. The fixed seed repeats the same
    // sequence of holds in each run.
    const int ms = int(sorte_.bounded(kRetencaoMaximaMs + 1));
    conexao_->beginTransaction();
    // Taken once the transaction is open, so time spent in beginTransaction is not journalled as
    // holding.
    const int64_t ini = diario::Agora();
    conexao_->execute(
        QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET PESO_BRUTO = PESO_BRUTO WHERE SEQUENCIAL_PRODUTO = 3"));
    QThread::msleep(ms);
    conexao_->commit();
    diario::Escreve({QStringLiteral("retencao"), QString::number(ini), QString::number(diario::Agora())});
}
