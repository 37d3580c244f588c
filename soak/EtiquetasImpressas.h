#pragma once

// What a station's printer received, label by label: every ZPL label from "^XA" to "^XZ", with
// what its barcode names (a box number, or "P" and a pallet id), the moment its job's last byte
// arrived, and whether it came whole (a job cut off leaves its last label without "^XZ").

#include "platform/peers/TcpPrinterSink.h"

#include <QString>

#include <cstdint>
#include <vector>

struct TEtiquetaImpressa {
    QString codigo; // the box number the barcode starts with, or "P" + pallet id
    bool completa = false;
    int64_t ultimoByte = 0; // monotonic nanoseconds

    bool Pallet() const { return codigo.startsWith(QLatin1Char('P')); }
};

std::vector<TEtiquetaImpressa> EtiquetasImpressas(const std::vector<TcpPrinterSink::Job>& trabalhos);
