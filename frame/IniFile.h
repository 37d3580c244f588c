#pragma once

#include <QString>

// A small INI file reader and writer that keeps the station's old files byte for byte: every
// call works on the file as it is on disk at that moment (so two objects, or two screens, on
// the same file never overwrite each other's keys), a write changes only the one line of its
// key and leaves every other section, comment and unknown line as it was, and new lines end
// in CR LF. Section and key names match without case; values are read trimmed. Text is
// single-byte (Latin-1), as the old files were.
//
//     IniFile ini(folder + "PORT.INI");
//     QString port = ini.readString("F_Pallet", "Port", "PRN");
//     ini.writeString("F_Pallet", "Port", "LPT1");
class IniFile {
public:
    explicit IniFile(const QString& fileName);

    const QString& fileName() const { return fileName_; }

    // The value of the first matching key in the first matching section, or the default when
    // the file, section or key is absent.
    QString readString(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    // The default also when the value is not a whole number.
    int readInteger(const QString& section, const QString& key, int defaultValue = 0) const;

    // Sets one key and writes the file at once (replacing it whole, never half-written);
    // creates the section or the file when missing. False when the file cannot be written.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);

    bool sectionExists(const QString& section) const;

private:
    QString fileName_;
};
