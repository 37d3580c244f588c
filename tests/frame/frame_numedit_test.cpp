// The numeric edit: key scripts (start text, caret or selection, decimals → text, caret,
// beeps), reading and writing Value under both number formats, the range check on leaving.

#include "frame/C_Filter5.h"
#include "frame/NumEdit.h"
#include "platform/db/Database.h"
#include "support/FakeServices.h"
#include "support/GuiTest.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Switches the module's number format for one test (the production screen does this).
struct NumberFormat {
    // The separators live in the module's session, which all tests share. They are saved here and
    // put back by the destructor, also when a failed ASSERT leaves a test early. Declare the
    // object before the edit, so that the format is in place for the edit's whole life.
    QChar oldDecimal, oldThousand;
    NumberFormat(QChar decimal, QChar thousand)
    {
        db::FormatSettings& fs = db::moduleSession().formats;
        oldDecimal = fs.decimalSeparator;
        oldThousand = fs.thousandSeparator;
        fs.decimalSeparator = decimal;
        fs.thousandSeparator = thousand;
    }
    ~NumberFormat()
    {
        db::moduleSession().formats.decimalSeparator = oldDecimal;
        db::moduleSession().formats.thousandSeparator = oldThousand;
    }
};

// Keys of a script: plain characters, '\b' backspace, '\x03' Ctrl+C, '\x16' Ctrl+V.
void typeKeys(QWidget* w, const QString& keys)
{
    // The script is sent as key events and not through setText(), so each key goes through the
    // edit's own key handling, with its refusals and beeps.
    for (QChar k : keys) {
        if (k == '\b')
            QTest::keyClick(w, Qt::Key_Backspace);
        else if (k == QChar(0x03))
            QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
        else if (k == QChar(0x16))
            QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClicks(w, QString(k));
    }
}

// One script with its start state and expected end state. The caret field counts only when
// selStart is -1; otherwise the selection decides where typing begins.
struct KeyCase {
    const char* name;
    char decimal; // the module's decimal separator
    int decimals;
    const char* start;
    int caret;
    int selStart; // -1: no selection; selLen -1: the whole text
    int selLen;
    const char* keys;
    const char* text;
    int caretAfter;
    int beeps;
};

// GoogleTest finds this function by argument-dependent lookup. Without it a failing case would be
// shown as raw bytes, and as the suite below has no name generator, its tests are only numbered.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class NumEditKeys : public ::testing::TestWithParam<KeyCase> { };

TEST_P(NumEditKeys, Script)
{
    const KeyCase& c = GetParam();
    // Created before the edit, so that every beep of the script is counted.
    FakeServices services;
    // The thousand separator is set to the other of the two characters, so the two can't coincide.
    NumberFormat format(QLatin1Char(c.decimal), c.decimal == ',' ? QLatin1Char('.') : QLatin1Char(','));
    TNumEdit edit;
    edit.SetDecimals(c.decimals);
    edit.setText(QString::fromUtf8(c.start));
    // The start text went in through setText(), so the caret or selection has to be placed after
    // it. A length of -1 is turned into the size of the text actually in the edit.
    if (c.selStart >= 0)
        edit.setSelection(c.selStart, c.selLen < 0 ? int(edit.text().size()) : c.selLen);
    else
        edit.setCursorPosition(c.caret);

    typeKeys(&edit, QString::fromUtf8(c.keys));

    EXPECT_EQ(edit.text(), QString::fromUtf8(c.text));
    EXPECT_EQ(edit.cursorPosition(), c.caretAfter);
    EXPECT_EQ(services.sounds.count("beep"), c.beeps);
}

// Some rows traced: 9 typed in "12,3|4" gives "12,394", cut to two decimals as "12,39", while at
// the very end there is no decimal to push out and the key beeps. A minus at "1|2,00" goes to the
// front and moves the caret from 1 to 2. A comma in "12|345" gives "12,345", cut to "12,34", but
// in "1234|5" only one digit follows and nothing is lost. "a " holds two refused keys, hence two
// beeps.
INSTANTIATE_TEST_SUITE_P(
    Table, NumEditKeys,
    ::testing::Values(KeyCase{"point_key_types_the_comma", ',', 2, "", 0, -1, 0, "1.5", "1,5", 3, 0},
                      KeyCase{"comma_key_types_the_point", '.', 2, "", 0, -1, 0, "1,5", "1.5", 3, 0},
                      KeyCase{"digit_pushes_last_decimal_out", ',', 2, "12,34", 4, -1, 0, "9", "12,39", 5, 0},
                      KeyCase{"digit_after_full_decimals_beeps", ',', 2, "12,34", 5, -1, 0, "9", "12,34", 5, 1},
                      KeyCase{"backspace_after_full_decimals", ',', 2, "12,34", 5, -1, 0, "\b", "12,3", 4, 0},
                      KeyCase{"backspace_inside_full_decimals", ',', 2, "12,34", 4, -1, 0, "\b", "12,4", 3, 0},
                      KeyCase{"copy_changes_nothing", ',', 2, "12,34", 4, -1, 0, "\x03", "12,34", 4, 0},
                      KeyCase{"minus_in_the_middle_negates", ',', 2, "12,00", 1, -1, 0, "-", "-12,00", 2, 0},
                      KeyCase{"minus_again_restores", ',', 2, "-12,00", 3, -1, 0, "-", "12,00", 2, 0},
                      KeyCase{"minus_twice", ',', 2, "12,00", 5, -1, 0, "--", "12,00", 5, 0},
                      KeyCase{"minus_on_zero_does_nothing", ',', 2, "0,00", 2, -1, 0, "-", "0,00", 2, 0},
                      KeyCase{"minus_replaces_whole_selection", ',', 2, "12,00", 0, 0, -1, "-", "-", 1, 0},
                      KeyCase{"nothing_before_the_sign", ',', 2, "-12,00", 0, -1, 0, "5", "-12,00", 0, 1},
                      KeyCase{"sign_itself_at_the_start", ',', 2, "-12,00", 0, -1, 0, "-", "12,00", 0, 0},
                      KeyCase{"whole_selection_over_the_sign", ',', 2, "-12,00", 0, 0, -1, "5", "5", 1, 0},
                      KeyCase{"separator_refused_without_decimals", ',', 0, "12", 2, -1, 0, ",", "12", 2, 1},
                      KeyCase{"second_separator_jumps_past_the_first", ',', 2, "12,34", 1, -1, 0, ",", "12,34", 3, 0},
                      KeyCase{"separator_cuts_to_decimals", ',', 2, "12345", 2, -1, 0, ",", "12,34", 3, 0},
                      KeyCase{"separator_near_the_end_keeps_text", ',', 2, "12345", 4, -1, 0, ",", "1234,5", 5, 0},
                      KeyCase{"separator_replaces_whole_selection", ',', 2, "12,34", 0, 0, -1, ",", ",", 1, 0},
                      KeyCase{"letters_beep", ',', 2, "12", 2, -1, 0, "a ", "12", 2, 2},
                      KeyCase{"digits_replace_whole_selection", ',', 3, "1,500", 0, 0, -1, "42", "42", 2, 0}));

struct ValueCase {
    char decimal;
    const char* text;
    double value;
};

TEST(NumEditValue, ReadsDigitsAndTheFirstSeparator)
{
    // Thousand separators are skipped, so "1.234,56" reads as 1234.56. Only the first decimal
    // separator counts: in "12,3,4" the second is ignored and the 4 becomes the next decimal,
    // 12.34. Text without digits, even a lone minus, reads as 0, and a missing part on either side
    // of the separator counts as zero.
    const ValueCase cases[] = {
        {',', "abc", 0},        {',', "", 0},     {',', "-", 0},  {',', "1.234,56", 1234.56}, {',', "-12,5", -12.5},
        {',', "12,3,4", 12.34}, {',', ",5", 0.5}, {',', "7,", 7}, {'.', "1,234.56", 1234.56}, {'.', "-0.25", -0.25},
    };
    for (const ValueCase& c : cases) {
        NumberFormat format(QLatin1Char(c.decimal), c.decimal == ',' ? QLatin1Char('.') : QLatin1Char(','));
        TNumEdit edit;
        edit.setText(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(edit.Value(), c.value) << c.text;
    }
}

TEST(NumEditValue, DesignerPlaceholderReadsAsZero)
{
    TNumEdit edit;
    edit.setObjectName("NumEdit1");
    // The text ends in a digit, so picking out digits alone would read 1. Text equal to the object
    // name must read as 0 instead.
    edit.setText("NumEdit1");
    EXPECT_EQ(edit.Value(), 0);
}

struct WriteCase {
    char decimal;
    int decimals;
    double value;
    const char* text;
    const char* shown; // while not focused, with separators
};

TEST(NumEditValue, WritesFixedTextAndShowsThousands)
{
    // Rounding comes before grouping: 999.999 becomes 1000,00 and so gains a separator. A half is
    // rounded up, 1234.5 to 1235, and -0.001 loses its sign when it rounds to zero.
    const WriteCase cases[] = {
        {',', 2, 1234.5, "1234,50", "1.234,50"},
        {'.', 2, 1234.5, "1234.50", "1,234.50"},
        {',', 3, -1234567.25, "-1234567,250", "-1.234.567,250"},
        {',', 0, 1234.5, "1235", "1.235"},
        {',', 2, -0.001, "0,00", "0,00"},
        {',', 2, 999.999, "1000,00", "1.000,00"},
    };
    for (const WriteCase& c : cases) {
        NumberFormat format(QLatin1Char(c.decimal), c.decimal == ',' ? QLatin1Char('.') : QLatin1Char(','));
        TNumEdit edit;
        edit.SetDecimals(c.decimals);
        edit.SetValue(c.value);
        // The edit's text never holds thousand separators; they appear only in DisplayText(). With
        // ShowSeparator off the two must be the same.
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.text)) << c.value;
        EXPECT_EQ(edit.DisplayText(), QString::fromUtf8(c.shown)) << c.value;
        edit.SetShowSeparator(false);
        EXPECT_EQ(edit.DisplayText(), QString::fromUtf8(c.text)) << c.value;
    }
}

TEST(NumEditValue, ChangingDecimalsRewritesTheText)
{
    NumberFormat format(',', '.');
    TNumEdit edit;
    edit.SetValue(12.5);
    edit.SetDecimals(3);
    EXPECT_EQ(edit.text(), "12,500");
    // The value is written again with the new number of decimals, so 12.5 rounds to 13 and is not
    // cut to 12.
    edit.SetDecimals(0);
    EXPECT_EQ(edit.text(), "13");
}

// ---------------------------------------------------------------------------------------------
// Focus

class RangeDialog : public TFilter5 {
public:
    RangeDialog()
    {
        auto* l = new QVBoxLayout(ClientArea());
        // Num is created before Other, and Qt's tab order follows creation. The tests rely on it:
        // Tab goes from Num to Other, Backtab the other way.
        Num = new TNumEdit(ClientArea());
        Num->setObjectName("Num");
        Other = new QLineEdit(ClientArea());
        Other->setObjectName("Other");
        l->addWidget(Num);
        l->addWidget(Other);
        // Both limits belong to the range: the tests below refuse 0 and 101 but accept 100.
        Num->MinValue = 1;
        Num->MaxValue = 100;
    }
    TNumEdit* Num;
    QLineEdit* Other;
};

TEST(NumEditFocus, OutOfRangeKeepsTheFocusAndCallsTheHandler)
{
    NumberFormat format(',', '.');
    FakeServices services;
    RangeDialog d;
    int outOfRange = 0;
    d.Num->OnOutOfRange = [&] { ++outOfRange; };
    guitest::showAndActivate(&d);
    // Setting a value outside the range is not refused here; the check comes when the focus is
    // about to leave.
    d.Num->SetValue(0);
    guitest::focus(d.Num);

    // The refused Tab must call the handler once, keep the focus and select the text, so that the
    // next key replaces the bad value.
    guitest::pressKey(&d, Qt::Key_Tab);
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(QApplication::focusWidget(), d.Num);
    EXPECT_EQ(d.Num->selectedText(), d.Num->text());

    // A valid value lets the focus go, and the counter staying at 1 shows that the handler was not
    // called again.
    d.Num->SetValue(50);
    guitest::pressKey(&d, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.Other);
    EXPECT_EQ(outOfRange, 1);
}

TEST(NumEditFocus, OutOfRangeWithoutHandlerBeepsAndBlocksOk)
{
    NumberFormat format(',', '.');
    FakeServices services;
    RangeDialog d;
    bool openAfterOk = false;
    // The callback runs while ShowModal() blocks. The first click, with 101, must beep and leave
    // the dialog open; the second, with 100, closes it, and without it ShowModal() would not
    // return.
    guitest::ModalAnswer answer([&](QWidget*) {
        d.Num->SetValue(101);
        guitest::focus(d.Num);
        d.SpeedButton2->click();
        openAfterOk = d.isVisible();
        d.Num->SetValue(100);
        d.SpeedButton2->click();
    });
    EXPECT_EQ(d.ShowModal(), mrOk);
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(services.sounds.count("beep"), 1);
}

TEST(NumEditFocus, NoRangeWhenBothLimitsAreZero)
{
    RangeDialog d;
    // Two zero limits mean no range at all. Taken as real limits they would refuse -5000 and hold
    // the focus.
    d.Num->MinValue = d.Num->MaxValue = 0;
    guitest::showAndActivate(&d);
    d.Num->SetValue(-5000);
    guitest::focus(d.Num);
    guitest::pressKey(&d, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.Other);
}

TEST(NumEditFocus, GainingFocusRewritesAndSelectsTheText)
{
    NumberFormat format(',', '.');
    RangeDialog d;
    // The range is switched off because 1234,5 lies above the dialog's maximum of 100 and would
    // interfere with the focus changes.
    d.Num->MinValue = d.Num->MaxValue = 0;
    guitest::showAndActivate(&d);
    guitest::focus(d.Other);
    // The text is set while the focus is elsewhere. Gaining the focus reads it as 1234.5 and
    // writes it back without the thousand separator and with two decimals, "1234,50".
    d.Num->setText("1.234,5");
    guitest::pressKey(&d, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), d.Num);
    EXPECT_EQ(d.Num->text(), "1234,50");
    EXPECT_EQ(d.Num->selectedText(), "1234,50");

    guitest::focus(d.Other);
    // A mouse press in a line edit normally places the caret and clears the selection, so
    // selecting on focus alone would be undone by the same click.
    QTest::mouseClick(d.Num, Qt::LeftButton, {}, QPoint(5, d.Num->height() / 2));
    EXPECT_EQ(d.Num->selectedText(), d.Num->text()) << "a click that brings the focus selects it all";
}

} // namespace
