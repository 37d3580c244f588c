#pragma once

#include <QString>

// The Linux device of a port name as the plant's records write it ("COM3", "\\.\COM12",
// "LPT1") or of a device path ("/dev/ttyUSB0", taken as it is). The station setting
// "ports/<NAME>" (StationSettings, name in upper case) maps a name to any device, such as a
// USB serial adapter's stable /dev/serial/by-id/... link; without one, COMn is /dev/ttyS{n-1}
// and LPTn /dev/lp{n-1}. Empty for a name that maps to nothing.
QString CaminhoDispositivoPorta(const QString& nomePorta);

// The name without the Windows device prefix "\\.\", trimmed and in upper case: "COM12".
QString NomePortaNormalizado(const QString& nomePorta);
