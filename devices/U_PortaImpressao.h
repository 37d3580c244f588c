#pragma once

#include "frame/C_Form5.h"

#include <QString>

#include <optional>

class QComboBox;
class QGroupBox;
class QToolButton;

// The station's label printer port for graphics uploads: the first line of the file PORT.INI in
// the station folder (setting station/folder, default the process's current folder), written
// "[PORTA] " + the port name without a line break. The same file holds the serial sections of
// the pallet dialogs after that line; choosing a port keeps them.

// The file's path.
QString ArquivoPortaImpressao();

// The port of the file's first line: from its 8th character, trimmed. No value when the file
// does not exist. Throws Exception when it exists but cannot be read.
std::optional<QString> LePortaImpressao(const QString& arquivo = ArquivoPortaImpressao());

// Makes "[PORTA] " + porta the file's first line: it replaces a port line that is there, or
// goes in front of the file's other lines. Throws Exception when it cannot be written.
void GravaPortaImpressao(const QString& porta, const QString& arquivo = ArquivoPortaImpressao());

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
