#pragma once

#include "platform/ui/QueryTableModel.h"

#include <QString>

#include <functional>

// The GRF graphics that label layouts need in the printer's memory, grouped in packages. A
// screen writes the ids of its layouts into the id list of key 99 and opens the package dialog;
// this class holds what that dialog and its send dialog work on: the packages (ticked when a
// layout of the list uses them), the layouts of the list, and the files of the packages chosen
// with their send status. Ticks and status texts live in these rows only; nothing is written
// back to the tables they come from.
class TPacotesGrf {
public:
    TPacotesGrf();

    // Column SELECIONADO (1 ticked), ID_PACOTE_GRF, DESCRICAO and the package's other columns.
    ui::QueryTableModel Pacotes;
    // ID_LAYOUT_EXP, DESCRICAO of the layouts of the list.
    ui::QueryTableModel Layouts;
    // SELECIONADO, ID_ARQUIVOS_GRF, NOME_ARQUIVO, STATUS, DESCRICAO_PACOTE.
    ui::QueryTableModel Arquivos;

    // Reads the packages and the layouts again and ticks exactly the packages linked to any
    // layout of the list: a package linked to several layouts, or a link to a package that no
    // longer exists, ticks nothing else or less.
    void Abre();
    int QuantidadePacotes() const { return Pacotes.rowCount(); }

    // Every package ticked (1) or cleared (0); every tick turned over.
    void MarcaTodos(int valor);
    void InverteSelecao();

    // Leaving the dialog: the list of layouts is emptied.
    void Sair();

    // "&Arquivos": empties the list of chosen packages (key 1), reads the station's port, writes
    // the ticked packages into key 1 and reads their files. Refuses with its message and the
    // silent abort when the station has chosen no port (before key 1 is written) or when the
    // ticked packages hold no file. Returns the port.
    QString PreparaArquivos();
};

// Sends the ticked files of a file list to a printer port, one after the other, each in its own
// error scope: a file that reached the printer loses its tick and is logged in the database; a
// file that failed keeps it (so that the next send tries it again) unless only its log failed.
class TEnvioGrf {
public:
    // `linha` receives the log lines of the send as they happen.
    TEnvioGrf(ui::QueryTableModel& arquivos, std::function<void(const QString&)> linha);

    // Refuses with its message and the silent abort when no file is ticked. Shows the summary
    // and returns the number of files that failed.
    int Envia(const QString& porta);

private:
    void EnviaArquivo(int linha, const QString& porta);
    void RegistraEnvio(int linha, const QString& porta);

    ui::QueryTableModel& arquivos_;
    std::function<void(const QString&)> linha_;
};
