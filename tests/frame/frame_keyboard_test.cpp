// The forms' keyboard and focus rules: Enter and Esc on screens and dialogs, the order in
// which a key reaches menus, the form and the control, exit handlers on every kind of focus
// move and before OK/Cancel, and F3 lookups.

#include "frame/C_Filter5.h"
#include "frame/C_Form5.h"
#include "frame/C_Login.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "platform/ui/DataGrid.h"
#include "support/FakeServices.h"
#include "support/GuiTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using guitest::focus;
using guitest::pressKey;

// The same set of controls on a screen and on a dialog.
struct Controls {
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    ui::DataGrid* Grid1 = nullptr;
    QTreeWidget* Tree1 = nullptr;
    QPushButton* Button1 = nullptr;
    int buttonClicks = 0;
    int gridActivations = 0;

    // The controls are created in the order Edit1, Edit2, Memo1, Grid1, Tree1, Button1. Qt's
    // default tab chain follows creation order, and the expected focus in the Enter and Tab cases
    // rests on it, so a control inserted in the middle changes those tables.
    void build(QWidget* area)
    {
        auto* layout = new QVBoxLayout(area);
        Edit1 = new QLineEdit(area);
        Edit1->setObjectName("Edit1");
        Edit2 = new QLineEdit(area);
        Edit2->setObjectName("Edit2");
        Memo1 = new QPlainTextEdit(area);
        Memo1->setObjectName("Memo1");
        Grid1 = new ui::DataGrid(area);
        Grid1->setObjectName("Grid1");
        // Three columns let a case step from column 0 to 1 and also wrap from the last one, 2,
        // back to 0.
        Grid1->Model()->setResult({{"A", plantdb::ColumnType::Text},
                                   {"B", plantdb::ColumnType::Text},
                                   {"C", plantdb::ColumnType::Text}},
                                  {{"a1", "b1", "c1"}, {"a2", "b2", "c2"}});
        Grid1->SetCurrentRow(0);
        Tree1 = new QTreeWidget(area);
        Tree1->setObjectName("Tree1");
        new QTreeWidgetItem(Tree1, QStringList{"x"});
        Button1 = new QPushButton("Button1", area);
        Button1->setObjectName("Button1");
        for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Memo1, Grid1, Tree1, Button1})
            layout->addWidget(w);
        // The lambdas hold a pointer to this struct, so it must stay at the address where build
        // ran. The forms keep it as a plain member and are not copied.
        QObject::connect(Button1, &QPushButton::clicked, [this] { ++buttonClicks; });
        // Item views emit activated when they handle Enter themselves, so this count shows that
        // the key got to the grid even when the form moved the column as well.
        QObject::connect(Grid1, &QAbstractItemView::activated, [this] { ++gridActivations; });
    }
};

// A screen that counts the calls of its Sair handler. With keepOpen set the count is all that
// happens; otherwise the call goes on to the base handler, which closes the screen.
class Screen : public TF_Single_Form5 {
public:
    Screen()
    {
        ui.build(ClientArea());
        resize(400, 500);
    }
    void B_SairClick() override
    {
        ++sairClicks;
        if (!keepOpen)
            TF_Single_Form5::B_SairClick();
    }
    Controls ui;
    int sairClicks = 0;
    bool keepOpen = false;
};

class Dialog : public TFilter5 {
public:
    Dialog()
    {
        ui.build(ClientArea());
        resize(400, 500);
    }
    Controls ui;
};

// Records what reaches the application's exception handler.
struct RecordedErrors {
    QStringList texts;
    RecordedErrors()
    {
        // The handler captures this object, so the recorder must outlive whatever may still report
        // an error. The tests declare it before the form, which is then destroyed first. The
        // destructor installs an empty handler instead of restoring an earlier one, so recorders
        // should not be nested.
        SetApplicationExceptionHandler([this](const std::exception_ptr& e) { texts << ExceptionText(e); });
    }
    ~RecordedErrors() { SetApplicationExceptionHandler({}); }
};

// The search goes through all descendants and gives null when none has the name, so a misspelt
// name in a table shows up as a null widget at the caller.
QWidget* byName(QWidget* root, const char* name)
{
    return root->findChild<QWidget*>(QString::fromLatin1(name));
}

QString focusName()
{
    QWidget* f = QApplication::focusWidget();
    return f ? OwnerControl(f)->objectName() : QStringLiteral("<none>");
}

// ---------------------------------------------------------------------------------------------
// Enter

struct EnterCase {
    const char* start;
    // -1 leaves the grid's selected column alone, for cases that start on another control.
    int startColumn; // for the grid
    const char* focusAfter;
    int columnAfter;     // -1: not checked
    bool reachesControl; // the control saw the Enter (memo line break, grid activation)
};

// Googletest finds this overload through the argument's namespace and shows a case as, for
// example, Grid1@2. Without it a failure would print the struct as raw bytes.
void PrintTo(const EnterCase& c, std::ostream* os)
{
    *os << c.start << "@" << c.startColumn;
}

// Works for a form class that can be built without arguments and has a Controls member called ui,
// so one body serves both the screen and the dialog table.
template <typename Form>
void runEnterCase(const EnterCase& c)
{
    FakeServices services;
    Form form;
    guitest::showAndActivate(&form);
    QWidget* start = byName(&form, c.start);
    if (c.startColumn >= 0)
        form.ui.Grid1->SetSelectedColumn(c.startColumn);
    focus(start);
    // Stops here if the focus did not settle on the starting control, since the move measured
    // below would then start from the wrong place.
    ASSERT_EQ(focusName(), QString::fromLatin1(c.start));

    pressKey(&form, Qt::Key_Return);

    EXPECT_EQ(focusName(), QString::fromLatin1(c.focusAfter));
    if (c.columnAfter >= 0) {
        EXPECT_EQ(form.ui.Grid1->SelectedColumn(), c.columnAfter);
    }
    EXPECT_EQ(form.ui.buttonClicks, 0) << "Enter never presses a button";
    // The memo starts empty, so a line break in it can come only from the Enter. Just the memo and
    // the grid are probed: for the edits, the button and the tree, false does not tell whether the
    // control saw the key.
    const bool reached = form.ui.Memo1->toPlainText().contains('\n') || form.ui.gridActivations > 0;
    EXPECT_EQ(reached, c.reachesControl);
    EXPECT_TRUE(form.isVisible());
}

class EnterOnScreen : public ::testing::TestWithParam<EnterCase> { };
TEST_P(EnterOnScreen, MovesFocusOrColumn)
{
    runEnterCase<Screen>(GetParam());
}
// Button1 is last in the chain, so Enter on it wraps to Edit1. On a screen the memo and the tree
// keep the focus, and the memo takes the line break. The grid moves its column, 0 to 1 and 2 to 0,
// and is activated too.
INSTANTIATE_TEST_SUITE_P(
    Table, EnterOnScreen,
    ::testing::Values(EnterCase{"Edit1", -1, "Edit2", -1, false}, EnterCase{"Button1", -1, "Edit1", -1, false},
                      EnterCase{"Memo1", -1, "Memo1", -1, true}, EnterCase{"Grid1", 0, "Grid1", 1, true},
                      EnterCase{"Grid1", 2, "Grid1", 0, true}, EnterCase{"Tree1", -1, "Tree1", -1, false}));

class EnterOnDialog : public ::testing::TestWithParam<EnterCase> { };
TEST_P(EnterOnDialog, MovesFocusOrColumn)
{
    runEnterCase<Dialog>(GetParam());
}
// The dialog differs from the screen in two rows: the memo gives the focus to Grid1 without taking
// a line break, and the tree gives it to Button1.
INSTANTIATE_TEST_SUITE_P(Table, EnterOnDialog,
                         ::testing::Values(EnterCase{"Edit1", -1, "Edit2", -1, false},
                                           EnterCase{"Button1", -1, "Edit1", -1, false},
                                           EnterCase{"Memo1", -1, "Grid1", -1, false},
                                           EnterCase{"Grid1", 2, "Grid1", 0, true},
                                           EnterCase{"Tree1", -1, "Button1", -1, false}));

// A plain TEST can share this name with the fixture above because the parameterised suite is
// registered as Table/EnterOnDialog.
TEST(EnterOnDialog, GridColumnSkipsHiddenColumns)
{
    Dialog d;
    guitest::showAndActivate(&d);
    // With column 1 hidden, the first Enter goes from 0 straight to 2 and the second wraps to 0.
    d.ui.Grid1->setColumnHidden(1, true);
    d.ui.Grid1->SetSelectedColumn(0);
    focus(d.ui.Grid1);
    pressKey(&d, Qt::Key_Return);
    EXPECT_EQ(d.ui.Grid1->SelectedColumn(), 2);
    pressKey(&d, Qt::Key_Enter); // the keypad's Enter is the same key
    EXPECT_EQ(d.ui.Grid1->SelectedColumn(), 0);
}

// ---------------------------------------------------------------------------------------------
// Esc

TEST(EscOnScreen, DoesWhatTheScreensOwnSairHandlerDoes)
{
    Screen s;
    // Without this the first Esc would close the screen and the other two would have nothing to
    // act on.
    s.keepOpen = true;
    guitest::showAndActivate(&s);
    for (const char* where : {"Edit1", "Grid1", "Memo1"}) {
        focus(byName(&s, where));
        pressKey(&s, Qt::Key_Escape);
    }
    EXPECT_EQ(s.sairClicks, 3);
    // The button goes through the same handler as Esc, so the count rises from 3 to 4.
    s.B_Sair->click();
    EXPECT_EQ(s.sairClicks, 4);
    EXPECT_TRUE(s.isVisible());
}

TEST(EscOnScreen, ClosesAScreenThatKeepsTheBaseHandler)
{
    Screen s;
    guitest::showAndActivate(&s);
    focus(s.ui.Edit1);
    pressKey(&s, Qt::Key_Escape);
    EXPECT_EQ(s.sairClicks, 1);
    EXPECT_FALSE(s.isVisible());
}

TEST(EscOnScreen, EndsAModalScreenWithCancel)
{
    Screen s;
    // The answer has to be set up before ShowModal, which blocks until the screen ends. Its
    // callback runs while the screen is open, and answered() confirms afterwards that it did run.
    guitest::ModalAnswer answer([&](QWidget*) { pressKey(&s, Qt::Key_Escape); });
    EXPECT_EQ(s.ShowModal(), mrCancel);
    EXPECT_TRUE(answer.answered());
}

TEST(EscOnDialog, DoesNothingUnlessTheDialogBindsIt)
{
    Dialog d;
    bool stillOpen = false;
    guitest::ModalAnswer answer([&](QWidget*) {
        focus(d.ui.Edit1);
        pressKey(&d, Qt::Key_Escape);
        stillOpen = d.isVisible();
        // Esc leaves the dialog open, so the test must end it itself. The mrCancel returned by
        // ShowModal therefore comes from this click, and stillOpen is what proves that Esc did
        // nothing.
        d.SpeedButton1->click();
    });
    EXPECT_EQ(d.ShowModal(), mrCancel);
    EXPECT_TRUE(stillOpen);
}

// ---------------------------------------------------------------------------------------------
// OK and Cancel run the focused control's exit handler first

struct ButtonCase {
    const char* button; // SpeedButton2 (OK) or SpeedButton1 (Cancel)
    int result;
};

class OkCancel : public ::testing::TestWithParam<ButtonCase> { };

TEST_P(OkCancel, RefusingExitHandlerKeepsTheDialogOpen)
{
    FakeServices services;
    RecordedErrors errors;
    Dialog d;
    QStringList exits;
    // The text in the edit picks the outcome of the exit: "abort" ends it silently, "fail" throws
    // an error with a message, and anything else lets it pass. The text is logged first, so
    // refused exits are counted as well.
    SetExitHandler(d.ui.Edit1, [&] {
        exits << d.ui.Edit1->text();
        if (d.ui.Edit1->text() == "abort")
            Abort();
        if (d.ui.Edit1->text() == "fail")
            throw Exception("valor inválido");
    });
    auto* button = d.findChild<QToolButton*>(GetParam().button);
    QList<bool> openAfter;
    guitest::ModalAnswer answer([&](QWidget*) {
        focus(d.ui.Edit1);
        for (const char* text : {"abort", "fail", "ok"}) {
            d.ui.Edit1->setText(text);
            button->click();
            // Lets whatever the click queued run before the dialog's visibility is read.
            QCoreApplication::processEvents();
            openAfter << d.isVisible();
        }
    });
    // Two refusals come first, so ShowModal returns only after the third click. This holds for
    // Cancel too: a refusing exit handler keeps the dialog open whichever button is pressed.
    EXPECT_EQ(d.ShowModal(), GetParam().result);
    EXPECT_EQ(openAfter, (QList<bool>{true, true, false}));
    // One entry for each click: the handler runs again after a refusal, and once more on the click
    // that closes the dialog.
    EXPECT_EQ(exits, (QStringList{"abort", "fail", "ok"}));
    EXPECT_EQ(errors.texts, QStringList{"valor inválido"}) << "the silent abort shows nothing";
}

INSTANTIATE_TEST_SUITE_P(Buttons, OkCancel,
                         ::testing::Values(ButtonCase{"SpeedButton2", mrOk}, ButtonCase{"SpeedButton1", mrCancel}));

// Since the buttons take no focus, clicking one moves none away from the edit. The exit handler
// therefore cannot depend on a focus change there, and the button has to run it, as the test above
// checks.
TEST(OkCancel, ButtonsNeverTakeTheFocus)
{
    Dialog d;
    EXPECT_EQ(d.SpeedButton2->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(d.SpeedButton1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(d.SpeedButton2->text(), "&OK");
    EXPECT_EQ(d.SpeedButton1->text(), "&Cancela");
    EXPECT_EQ(d.windowTitle(), "Filter5");
}

// ---------------------------------------------------------------------------------------------
// Exit handlers on focus moves

enum class Move { Tab, Enter, Click, Code };

struct MoveCase {
    const char* form; // "screen" or "dialog"
    Move move;
    const char* failure; // "abort", "error" or "none"
    const char* focusAfter;
    // Counts what got to the application's exception handler. A silent abort leaves it at 0
    // although the move was refused.
    int errorsShown;
    int buttonClicks;
};

// Move is printed as its number, so the first row of the table shows as screen/0/none.
void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.form << "/" << int(c.move) << "/" << c.failure;
}

class ExitOnMove : public ::testing::TestWithParam<MoveCase> { };

TEST_P(ExitOnMove, RefusalKeepsTheFocus)
{
    const MoveCase& c = GetParam();
    FakeServices services;
    RecordedErrors errors;
    // The form is held through its base class while ui points at the Controls inside it. That
    // pointer stays valid when the unique_ptr is moved, because the form itself does not change
    // address.
    std::unique_ptr<TFormBase> form;
    Controls* ui;
    if (QString(c.form) == "screen") {
        auto s = std::make_unique<Screen>();
        ui = &s->ui;
        form = std::move(s);
    } else {
        auto d = std::make_unique<Dialog>();
        ui = &d->ui;
        form = std::move(d);
    }
    int runs = 0;
    // The run is counted before the handler fails, so refused exits are included in runs.
    SetExitHandler(ui->Edit1, [&] {
        ++runs;
        if (QString(c.failure) == "abort")
            Abort();
        if (QString(c.failure) == "error")
            throw Exception("campo inválido");
    });
    guitest::showAndActivate(form.get());
    focus(ui->Edit1);

    switch (c.move) {
    case Move::Tab: pressKey(form.get(), Qt::Key_Tab); break;
    case Move::Enter: pressKey(form.get(), Qt::Key_Return); break;
    case Move::Click: QTest::mouseClick(ui->Button1, Qt::LeftButton); break;
    // Moves the focus from code, with no key or mouse event involved; the exit handler must still
    // be able to refuse it.
    case Move::Code: ui->Edit2->setFocus(); break;
    }
    // Lets pending events finish, so the focus read below is the settled one.
    QCoreApplication::processEvents();

    // After a refusal the focus is on Edit1 again, and getting it back there must not run the
    // handler a second time.
    EXPECT_EQ(runs, 1) << "one exit, one run";
    EXPECT_EQ(focusName(), QString(c.focusAfter));
    EXPECT_EQ(errors.texts.size(), c.errorsShown);
    EXPECT_EQ(ui->buttonClicks, c.buttonClicks);
}

// These 12 rows are a selection from the 24 combinations of form, move and failure. In each
// refused row the focus ends on Edit1 and Button1 counts no click.
INSTANTIATE_TEST_SUITE_P(Table, ExitOnMove,
                         ::testing::Values(MoveCase{"screen", Move::Tab, "none", "Edit2", 0, 0},
                                           MoveCase{"screen", Move::Tab, "abort", "Edit1", 0, 0},
                                           MoveCase{"screen", Move::Tab, "error", "Edit1", 1, 0},
                                           MoveCase{"screen", Move::Enter, "abort", "Edit1", 0, 0},
                                           MoveCase{"screen", Move::Enter, "error", "Edit1", 1, 0},
                                           // a dialog's Enter swallows the error of the move
                                           MoveCase{"dialog", Move::Enter, "error", "Edit1", 0, 0},
                                           MoveCase{"dialog", Move::Enter, "none", "Edit2", 0, 0},
                                           // a refused click does not click
                                           MoveCase{"dialog", Move::Click, "none", "Button1", 0, 1},
                                           MoveCase{"dialog", Move::Click, "abort", "Edit1", 0, 0},
                                           MoveCase{"screen", Move::Click, "error", "Edit1", 1, 0},
                                           MoveCase{"dialog", Move::Code, "abort", "Edit1", 0, 0},
                                           MoveCase{"dialog", Move::Code, "none", "Edit2", 0, 0}));

TEST(ExitOnMove, ContainerExitRunsWhenTheFocusLeavesIt)
{
    Dialog d;
    auto* box = new QWidget(d.ClientArea());
    auto* inner1 = new QLineEdit(box);
    inner1->setObjectName("inner1");
    auto* inner2 = new QLineEdit(box);
    inner2->setObjectName("inner2");
    auto* lay = new QVBoxLayout(box);
    lay->addWidget(inner1);
    lay->addWidget(inner2);
    d.ClientArea()->layout()->addWidget(box);
    QStringList log;
    // The handler sits on a plain container that does not hold the focus itself; it is meant to
    // run when the focus goes to a control outside the box.
    SetExitHandler(box, [&] { log << "box"; });
    SetExitHandler(inner2, [&] { log << "inner2"; });
    guitest::showAndActivate(&d);
    focus(inner1);
    inner2->setFocus();
    EXPECT_TRUE(log.isEmpty()) << "moving inside the box leaves nothing";
    // Edit1 is outside the box, so this one move leaves both the inner edit and its container, and
    // the handlers run from the inside out.
    d.ui.Edit1->setFocus();
    EXPECT_EQ(log, (QStringList{"inner2", "box"}));
}

TEST(EnterOnMove, RunsWhenTheFocusComesFromAControlNotBackToTheWindow)
{
    Dialog d;
    int entradas = 0;
    SetEnterHandler(d.ui.Edit2, [&] { ++entradas; });
    guitest::showAndActivate(&d);
    const struct {
        Qt::FocusReason razao;
        int entradas;
    } casos[] = {
        {Qt::TabFocusReason, 1},      {Qt::BacktabFocusReason, 1},
        {Qt::MouseFocusReason, 1},    {Qt::OtherFocusReason, 1},
        {Qt::ShortcutFocusReason, 1}, {Qt::ActiveWindowFocusReason, 0}, // back from a dialog or another window
        {Qt::PopupFocusReason, 0},                                      // back from a menu or a drop-down
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.razao));
        // Each case needs a real move into Edit2, because setFocus on a widget that already has
        // the focus changes nothing. The counter is reset after this step so that only the move
        // under test is counted.
        focus(d.ui.Edit1);
        entradas = 0;
        // The window stays the same throughout; the reason passed here is all that tells a move
        // between controls from a return to the window.
        d.ui.Edit2->setFocus(c.razao);
        EXPECT_EQ(entradas, c.entradas);
    }
}

// ---------------------------------------------------------------------------------------------
// Order of a key: menu short-cut, then the form's preview, then the control

class Ordered : public TFilter5 {
public:
    // Fills one log from the menu, the form and the control, so the order of its entries is the
    // order in which a key passed through them. The handlers on Edit1 only record and leave the
    // key unchanged.
    Ordered()
    {
        ui.build(ClientArea());
        menu = new QMenu(this);
        AddMenuItem(menu, "F5item", "F5", QKeySequence(Qt::Key_F5), [this] { log << "menu F5"; });
        disabled = AddMenuItem(menu, "F6item", "F6", QKeySequence(Qt::Key_F6), [this] { log << "menu F6"; });
        // The item keeps its short-cut but cannot act, which is how the F6 case shows the key
        // going on to the form and the control.
        disabled->setEnabled(false);
        SetPopupMenu(this, menu);
        SetKeyDownHandler(ui.Edit1,
                          [this](int& key, Qt::KeyboardModifiers) { log << QString("control down %1").arg(key); });
        SetKeyPressHandler(ui.Edit1, [this](QChar& c) { log << QString("control press ") + c; });
    }
    void FormKeyDown(int& key, Qt::KeyboardModifiers) override
    {
        log << QString("form down %1").arg(key);
        // Setting the key to 0 consumes it. The control's key-down handler is skipped and no
        // character is typed, yet the press handlers still run: the log goes on with "form press
        // b" and "control press b" while the edit stays empty.
        if (key == Qt::Key_B)
            key = 0;
        if (key == Qt::Key_F9)
            throw Exception("falha no atalho");
    }
    void FormKeyPress(QChar& c) override
    {
        log << QString("form press ") + c;
        // The character comes by reference, so the change carries on: typing c logs "form press
        // c", then "control press C", and the edit holds "C".
        if (c == 'c')
            c = 'C';
        TFilter5::FormKeyPress(c);
    }
    Controls ui;
    QMenu* menu;
    QAction* disabled;
    QStringList log;
};

struct OrderCase {
    Qt::Key key;
    QStringList log;
    const char* editText;
};

class KeyOrder : public ::testing::TestWithParam<OrderCase> { };

TEST_P(KeyOrder, MenuThenFormThenControl)
{
    // Gives the exception of the F9 case a place to go. Its text is checked in the next test.
    RecordedErrors errors;
    Ordered d;
    guitest::showAndActivate(&d);
    focus(d.ui.Edit1);
    pressKey(&d, GetParam().key);
    EXPECT_EQ(d.log, GetParam().log);
    EXPECT_EQ(d.ui.Edit1->text(), GetParam().editText);
}

// The log writes a key as a decimal number, so Key_A gives "form down 65". These constants build
// the expected entries the same way.
const QString A = QString::number(Qt::Key_A);
const QString B = QString::number(Qt::Key_B);
const QString C = QString::number(Qt::Key_C);
const QString F6 = QString::number(Qt::Key_F6);
const QString F9 = QString::number(Qt::Key_F9);

// F5 stops at the menu, so neither the form nor the control logs it. A goes the whole way: key
// down in the form and the control, then key press in both, and only then the letter in the edit.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyOrder,
    ::testing::Values(
        OrderCase{Qt::Key_F5, {"menu F5"}, ""},
        // a disabled item's short-cut passes the key on
        OrderCase{Qt::Key_F6, {"form down " + F6, "control down " + F6}, ""},
        OrderCase{Qt::Key_A, {"form down " + A, "control down " + A, "form press a", "control press a"}, "a"},
        // consumed by the form's key down: the control never types it
        OrderCase{Qt::Key_B, {"form down " + B, "form press b", "control press b"}, ""},
        // the form's key press changes the character the control gets
        OrderCase{Qt::Key_C, {"form down " + C, "control down " + C, "form press c", "control press C"}, "C"},
        // a failing handler consumes the key
        OrderCase{Qt::Key_F9, {"form down " + F9}, ""}));

TEST(KeyOrder, FailingPreviewGoesToTheExceptionHandler)
{
    RecordedErrors errors;
    Ordered d;
    guitest::showAndActivate(&d);
    focus(d.ui.Edit1);
    pressKey(&d, Qt::Key_F9);
    EXPECT_EQ(errors.texts, QStringList{"falha no atalho"});
}

TEST(KeyOrder, FormWithoutKeyPreviewLeavesEnterToTheControl)
{
    Dialog d;
    // Moving on with Enter is the work of the form's key preview. With the preview off, the line
    // edit gets the key and the focus stays where it is.
    d.SetKeyPreview(false);
    guitest::showAndActivate(&d);
    focus(d.ui.Edit1);
    pressKey(&d, Qt::Key_Return);
    EXPECT_EQ(focusName(), "Edit1");
}

// ---------------------------------------------------------------------------------------------
// F3 lookups

TEST(Lookup, ChosenValueGoesIntoTheFieldAndItsExitHandlerRuns)
{
    Dialog d;
    // The lookup handler reads this variable by reference, so the test can change what the next F3
    // returns.
    QVariant answer = QStringLiteral("123");
    QStringList exits;
    SetExitHandler(d.ui.Edit1, [&] { exits << d.ui.Edit1->text(); });
    SetLookupHandler(d.ui.Edit1, [&] { return answer; });
    guitest::showAndActivate(&d);
    focus(d.ui.Edit1);

    pressKey(&d, Qt::Key_F3);
    EXPECT_EQ(d.ui.Edit1->text(), "123");
    // The handler logged "123", so the chosen value is in the edit before the exit handler runs.
    // It runs although the focus does not leave the field.
    EXPECT_EQ(exits, QStringList{"123"});
    EXPECT_EQ(focusName(), "Edit1");

    answer = QVariant(); // cancelled search
    // A text other than the earlier "123", so an overwrite by the cancelled lookup would be
    // noticed. The exit log must not grow either.
    d.ui.Edit1->setText("9");
    pressKey(&d, Qt::Key_F3);
    EXPECT_EQ(d.ui.Edit1->text(), "9");
    EXPECT_EQ(exits, QStringList{"123"});
}

// ---------------------------------------------------------------------------------------------
// Choices made in code

// The old controls ran their click handler when checked in code: a check box on every change of
// state, a radio button when it became checked. Each step records which handlers ran.
TEST(CheckButton, RunsTheClickHandlersAsTheOldControlsDid)
{
    QWidget janela;
    // Radio buttons with the same parent exclude each other by default, so checking B turns A off
    // without a click of its own on A.
    auto* a = new QRadioButton(QStringLiteral("A"), &janela);
    auto* b = new QRadioButton(QStringLiteral("B"), &janela);
    auto* caixa = new QCheckBox(QStringLiteral("C"), &janela);
    QStringList cliques;
    // Connected to clicked and not to toggled, so the list records handlers that ran and not mere
    // changes of state. An entry is the button's text with + for checked or - for unchecked, such
    // as "C-".
    for (QAbstractButton* botao : std::initializer_list<QAbstractButton*>{a, b, caixa})
        QObject::connect(botao, &QAbstractButton::clicked, [&cliques, botao] {
            cliques << botao->text() + (botao->isChecked() ? QStringLiteral("+") : QStringLiteral("-"));
        });
    const struct {
        const char* caso;
        QAbstractButton* botao;
        bool marcado;
        QStringList cliques;
    } passos[] = {
        {"a radio button checked", a, true, {QStringLiteral("A+")}},
        {"checked again: unchanged", a, true, {}},
        {"the other radio button checked", b, true, {QStringLiteral("B+")}},
        {"the checked radio button of the group cannot be turned off", b, false, {}},
        {"a radio button turned off runs nothing", a, false, {}},
        {"a check box ticked", caixa, true, {QStringLiteral("C+")}},
        {"ticked again: unchanged", caixa, true, {}},
        {"a check box unticked", caixa, false, {QStringLiteral("C-")}},
    };
    // The steps build on each other: each one starts from the state the previous one left, so
    // their order matters. Only the list of clicks is cleared in between.
    for (const auto& p : passos) {
        SCOPED_TRACE(p.caso);
        cliques.clear();
        CheckButton(p.botao, p.marcado);
        EXPECT_EQ(cliques, p.cliques);
    }
    // B is still checked although a later step asked to turn it off.
    EXPECT_TRUE(b->isChecked());
    EXPECT_FALSE(a->isChecked());

    // A disabled control still runs its handler, as the old ones did.
    caixa->setEnabled(false);
    cliques.clear();
    CheckButton(caixa, true);
    EXPECT_EQ(cliques, QStringList{QStringLiteral("C+")});
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The login base's password edit

namespace {

TEST(LoginBase, PasswordIsLowerCaseAndShownAsStars)
{
    TCF_Login login;
    guitest::showAndActivate(&login);
    guitest::focus(login.Edit2);
    guitest::typeText(&login, "SeNhA");
    EXPECT_EQ(login.Edit2->text(), "senha");
    // Text set from code is lowered as well, so the rule is not tied to typing alone.
    login.Edit2->setText("OUTRA");
    EXPECT_EQ(login.Edit2->text(), "outra");
    EXPECT_EQ(login.Edit2->echoMode(), QLineEdit::Password);
    // Qt takes the masking character from the style, not from a property of the line edit, so the
    // hint is asked for with this edit as the widget.
    EXPECT_EQ(login.Edit2->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, login.Edit2), '*');
    guitest::focus(login.Edit1);
    guitest::pressKey(&login, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), login.Edit2) << "Enter moves from the user to the password";
}

} // namespace

namespace {

// An accelerator acts wherever the focus is, and an Alt key that none takes types nothing, in a
// line edit as in an editable combo box: a field keeps the code it holds.
TEST(AltKeys, AnAcceleratorActsFromAnyFieldAndAnUnboundAltKeyTypesNothing)
{
    TF_Single_Form5 form;
    QWidget* area = form.ClientArea();
    auto* layout = new QVBoxLayout(area);
    auto* produto = new QLineEdit(area);
    auto* porta = new QComboBox(area);
    porta->setEditable(true);
    // The & before the M makes Alt+M the accelerator of this box. Nothing in the form built here
    // claims Alt+Q, which serves as the unbound key.
    auto* multiplas = new QCheckBox(QString::fromUtf8("&Múltiplas Etiquetas"), area);
    layout->addWidget(produto);
    layout->addWidget(porta);
    layout->addWidget(multiplas);
    guitest::showAndActivate(&form);

    const struct {
        const char* caso;
        QWidget* campo;
        Qt::Key tecla;
        bool marca;
    } casos[] = {
        {"Alt+M in the product field", produto, Qt::Key_M, true},
        {"Alt+M in the port box", porta, Qt::Key_M, true},
        {"Alt+Q in the product field", produto, Qt::Key_Q, false},
        {"Alt+Q in the port box", porta, Qt::Key_Q, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // An accelerator toggles the box, so without this reset the second Alt+M case would untick
        // what the first had ticked. The two fields are refilled for the same reason: each case
        // starts from known contents.
        multiplas->setChecked(false);
        produto->setText(QStringLiteral("10001"));
        porta->setEditText(QStringLiteral("LPT1"));
        focus(c.campo);
        // The key goes to the widget that really has the focus, as typing would, and not directly
        // to the field named in the case.
        QTest::keyClick(QApplication::focusWidget(), c.tecla, Qt::AltModifier);
        QTest::qWait(200); // an accelerator clicks as a short animation
        EXPECT_EQ(multiplas->isChecked(), c.marca);
        // Both fields are checked in each case, so a letter typed into either of them, such as a
        // stray q or m, fails the test.
        EXPECT_EQ(produto->text(), QStringLiteral("10001"));
        EXPECT_EQ(porta->currentText(), QStringLiteral("LPT1"));
    }
}

} // namespace
