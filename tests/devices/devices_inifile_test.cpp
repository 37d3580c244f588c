/*
 * Checks reading and writing of a sectioned settings file by comparing the exact bytes on disk,
 * since a comparison of values alone would miss lost comments or changed line ends. GoogleTest
 * builds the fixture anew for each test, so a test starts with an empty temporary folder and no
 * file. A test that needs earlier content puts it there as raw bytes before it creates the
 * IniFile.
 */
#include "frame/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

const auto NomeDoCaso = [](const auto& info) { return std::string(info.param.nome); };

// The raw helpers bypass IniFile, so an error in its own reading can't hide one in its writing.
class IniFileTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("PORT.INI")); }
    void put(const QByteArray& bytes)
    {
        // Opened without text mode, so line ends are stored as given. The file is closed when f
        // goes out of scope, which gets the bytes to disk before an IniFile looks at them.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray bytes() const
    {
        QFile f(path());
        // A file that can't be opened reads as empty, so a write that created nothing shows up as
        // a mismatch.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

struct Escrita {
    const char* nome;
    std::optional<QByteArray> antes; // nullopt: no file yet
    // The section and key as the caller spells them; their case may differ from the file's.
    QString secao, chave, valor;
    QByteArray depois;
};

void PrintTo(const Escrita& e, std::ostream* os)
{
    *os << e.nome;
}

// Takes WithParamInterface because IniFileTest already derives from Test; TestWithParam would
// bring in a second Test base.
class IniWrite : public IniFileTest, public ::testing::WithParamInterface<Escrita> { };

// A write changes exactly one line, or adds one, and leaves every other byte as it was.
TEST_P(IniWrite, ChangesOnlyTheKeysLine)
{
    const Escrita& e = GetParam();
    if (e.antes)
        put(*e.antes);
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString(e.secao, e.chave, e.valor));
    EXPECT_EQ(bytes(), e.depois);
}

// A replaced line takes the caller's key spelling, Port becoming PORT, while the section header
// keeps its own. An unfinished last line is completed first: it gets "\r\n", or just "\n" if it
// already ends in "\r". The Í is expected as the single byte CD, where UTF-8 would use two.
INSTANTIATE_TEST_SUITE_P(
    IniFile, IniWrite,
    ::testing::Values(Escrita{"new_file", std::nullopt, "F_Pallet", "Port", "LPT1", "[F_Pallet]\r\nPort=LPT1\r\n"},
                      Escrita{"replace_keeps_other_sections_comments_and_line_ends",
                              QByteArray("; station ports\r\n[ComPortLeitor]\r\nPort=COM1\r\nBaudRate=9600\n\r\n"
                                         "[F_Pallet]\r\nPort=PRN\r\nodd line without equals\r\n"),
                              "comportleitor", "PORT", "COM4",
                              QByteArray("; station ports\r\n[ComPortLeitor]\r\nPORT=COM4\r\nBaudRate=9600\n\r\n"
                                         "[F_Pallet]\r\nPort=PRN\r\nodd line without equals\r\n")},
                      Escrita{"new_key_goes_after_the_sections_last_line_not_after_the_blank",
                              QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"), "A", "z", "3",
                              QByteArray("[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n")},
                      Escrita{"new_section_after_a_last_line_without_line_end", QByteArray("[PORTA] LPT1"), "F_Pallet",
                              "Port", "COM2", QByteArray("[PORTA] LPT1\r\n[F_Pallet]\r\nPort=COM2\r\n")},
                      Escrita{"new_section_after_a_last_line_cut_after_its_carriage_return", QByteArray("[A]\r\nx=1\r"),
                              "F_Pallet", "Port", "COM2", QByteArray("[A]\r\nx=1\r\n[F_Pallet]\r\nPort=COM2\r\n")},
                      Escrita{"key_into_a_bare_section_header", QByteArray("[A]"), "a", "k", "v",
                              QByteArray("[A]\r\nk=v\r\n")},
                      Escrita{"single_byte_text", std::nullopt, "S", "Parity", QStringLiteral("Ímpar"),
                              QByteArray("[S]\r\nParity=\xCDmpar\r\n")}),
    NomeDoCaso);

TEST_F(IniFileTest, ReadsTrimmedValuesWithoutCaseAndDefaultsWhenAbsent)
{
    // The first of two equal keys wins, blanks around names and values are dropped, and text after
    // a header's bracket is not part of the section name.
    put("[PORTA] LPT1\r\n[ F_Pallet ]\r\n  Port =  COM3  \r\nPort=second\r\n[Num]\r\nn=12\r\nbad=12a\r\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.readString("f_pallet", "PORT"), "COM3");
    EXPECT_EQ(ini.readString("F_Pallet", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.readString("Nope", "Port", "dflt"), "dflt");
    EXPECT_TRUE(ini.sectionExists("PORTA"));
    EXPECT_FALSE(ini.sectionExists("LPT1"));
    EXPECT_EQ(ini.readInteger("Num", "n", -1), 12);
    // "12a" is refused as a whole, not read as 12.
    EXPECT_EQ(ini.readInteger("Num", "bad", -1), -1);
    EXPECT_EQ(IniFile(dir.filePath("none.ini")).readString("A", "b", "d"), "d");
}

// Two screens holding the same file: each write starts from what is on disk.
TEST_F(IniFileTest, TwoObjectsOnOneFileKeepEachOthersKeys)
{
    // Both objects exist before the first write, so one that kept the file as it was at
    // construction would erase the other's section.
    IniFile a(path());
    IniFile b(path());
    ASSERT_TRUE(a.writeString("ComPortLeitor", "Port", "COM1"));
    ASSERT_TRUE(b.writeString("F_Pallet", "Port", "LPT1"));
    // BaudRate joins the first section, ahead of the one b added in the meantime.
    ASSERT_TRUE(a.writeInteger("ComPortLeitor", "BaudRate", 9600));
    EXPECT_EQ(bytes(), QByteArray("[ComPortLeitor]\r\nPort=COM1\r\nBaudRate=9600\r\n[F_Pallet]\r\nPort=LPT1\r\n"));
}

TEST_F(IniFileTest, WriteIntoAMissingFolderFails)
{
    IniFile ini(dir.filePath("no/such/folder/PORT.INI"));
    // The missing folders are not created; the failure is told by the return value.
    EXPECT_FALSE(ini.writeString("A", "b", "c"));
}

} // namespace
