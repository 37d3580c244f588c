#pragma once

// What a station's printer received, label by label: every ZPL label from "^XA" to "^XZ", with
// what its barcode names (a box number, or "P" and a pallet id), the moment its job's last byte
// arrived, whether it came whole (a job cut off leaves its last label without "^XZ"), and what a
// pallet label says of its boxes and their weight.

#include "platform/peers/TcpPrinterSink.h"

#include <QString>

#include <cstdint>
#include <vector>

struct TEtiquetaImpressa {
    QString codigo; // the box number the barcode starts with, or "P" + pallet id
    bool completa = false;
    int64_t ultimoByte = 0; // monotonic nanoseconds
    // What a pallet label says of its boxes ("Caixas: 12   Peso: 216,000 kg"); -1 when it
    // says nothing of them.
    int caixas = -1;
    double peso = -1;

    bool Pallet() const { return codigo.startsWith(QLatin1Char('P')); }
};

std::vector<TEtiquetaImpressa> EtiquetasImpressas(const std::vector<TcpPrinterSink::Job>& trabalhos);
