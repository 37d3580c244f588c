#pragma once

// The plant of a screen benchmark: a database file of its own with the plant's schema, adopted
// as "Data_Base" for the database user ZEFRA of company 1, the station "ESTACAO07" in a private
// folder, the message and sound fakes, and the rows the program puts in.

#include "PastaExecucao.h"
#include "platform/db/Query.h"
#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Schema.h"
#include "platform/plantdb/Session.h"
#include "support/FakeServices.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

struct PlantaEstacao {
    explicit PlantaEstacao(const std::function<void(plantdb::Connection&)>& povoa)
    {
        QFile::setPermissions(pasta.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PLANTFLOOR_STATION_FILE", QFile::encodeName(pasta.filePath(QStringLiteral("station.ini"))));
        qputenv("ClientName", "ESTACAO07");
        plantdb::ConnectOptions o;
        o.path = pasta.filePath(QStringLiteral("plant.db"));
        o.create = true;
        conexao = plantdb::Connection::open(o);
        plantdb::createSchema(*conexao);
        conexao->session().setUser(QStringLiteral("ZEFRA"));
        conexao->session().setCompany(1);
        base = std::make_unique<db::Database>(db::moduleSession(), QStringLiteral("Data_Base"));
        base->adoptHandle(conexao.get());
        povoa(*conexao);
    }

    QTemporaryDir pasta;
    PastaExecucao execucao;
    std::unique_ptr<plantdb::Connection> conexao;
    std::unique_ptr<db::Database> base;
    FakeServices servicos;
};
