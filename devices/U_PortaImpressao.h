#pragma once

#include "devices/Rotinas.h"
#include "frame/C_Form5.h"

#include <QString>

#include <optional>

class QComboBox;
class QGroupBox;
class QToolButton;

// The station's label printer port for graphics uploads: the first line of the station's port
// file (ArquivoPortasEstacao), written "[PORTA] " + the port name without a line break. The
// same file holds the serial sections of the readers and scales after that line; choosing a
// port keeps them.

// The port of the file's first line: from its 8th character, trimmed. No value when the file
// does not exist, or when its first line is not a port line: the file is also the readers' and
// scales', whose sections may come first before a port was ever chosen. Throws Exception when it
// exists but cannot be read.
std::optional<QString> LePortaImpressao(const QString& arquivo = ArquivoPortasEstacao());

// Makes "[PORTA] " + porta the file's first line: it replaces a port line that is there, or
// goes in front of the file's other lines. Throws Exception when it cannot be written.
void GravaPortaImpressao(const QString& porta, const QString& arquivo = ArquivoPortasEstacao());

// The dialog in which a station chooses that port.
class TF_PortaImpressao : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_PortaImpressao(QWidget* parent = nullptr);

    QToolButton* b_OK = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QComboBox* ComboBox1 = nullptr; // the eleven port names; a typed name is taken too

    void b_OKClick();

protected:
    void FormShow() override;
};

extern TF_PortaImpressao* F_PortaImpressao;
