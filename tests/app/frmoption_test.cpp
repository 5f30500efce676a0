// The options dialog inside the real main window on the offscreen platform: its layout, what each
// display loads, what OK and Cancel leave behind, and the game start around it. The scripted
// runtime gives every test a fresh program folder.

#include "gamewindow.h"
#include "platform/files.h"
#include "platform/settingsfolder.h"
#include "settings/settings.h"
#include "support/settingsfiles.h"
#include "support/tempfolder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>

namespace settings {
// Drives the one options dialog of a running main window with mouse clicks and keys, then compares
// three things: the states of its controls, the bytes of set.txt, and the game's colours, board
// and phase. A test typically writes the file, opens the dialog through a menu command or
// showModal, and passes in the actions that run while the dialog is modal and end by closing it.
// The dialog lives as long as its window, so states left by one display are still there at the
// next unless a file replaces them. The printers only make failed comparisons readable.
void PrintTo(const SettingsValues& v, std::ostream* os)
{
    *os << v.first << v.second << ' ' << v.lv1 << v.lv2 << v.lv3 << ' ' << v.learn << ' ' << v.white
        << v.black;
}
} // namespace settings

namespace {

using app::FrmOption;
using rules::countOf;
using settings::SettingsValues;
using testing_support::childNamed;
using testing_support::initialFile;
using testing_support::OnModal;
using testing_support::readBytes;
using testing_support::writeBytes;

// GameWindow's constructor has already run Main() when a test body starts, and GoogleTest builds a
// new fixture for each test. Displays within one test therefore share dlg, game and folder, while
// separate tests do not.
class Options : public testing_support::GameWindow {
protected:
    QRadioButton* option(const char* name) { return childNamed<QRadioButton>(dlg, name); }
    QCheckBox* learnBox() { return childNamed<QCheckBox>(dlg, "chkLearn"); }
    QPushButton* button(const char* name) { return childNamed<QPushButton>(dlg, name); }

    // What the dialog's controls show, in the order of the file's lines.
    SettingsValues controls()
    {
        // The file's numbers differ from Qt's enum, where PartiallyChecked is 1 and Checked is 2,
        // so a plain cast would swap the grayed and the checked state.
        const Qt::CheckState learn = learnBox()->checkState();
        return {option("optFirst")->isChecked(),
                option("optSecond")->isChecked(),
                option("optLv1")->isChecked(),
                option("optLv2")->isChecked(),
                option("optLv3")->isChecked(),
                static_cast<std::int16_t>(learn == Qt::Checked            ? 1
                                          : learn == Qt::PartiallyChecked ? 2
                                                                          : 0),
                option("optWhite")->isChecked(),
                option("optBlack")->isChecked()};
    }

    // Runs command, which displays the dialog, and act once the dialog is the modal window
    // taking input. act must close the dialog.
    void display(const std::function<void()>& command, const std::function<void()>& act)
    {
        // Has to exist before command runs, because the modal display inside command does not
        // return until act has closed the dialog.
        OnModal acting([&](QWidget& window) {
            EXPECT_EQ(&window, &dlg);
            act();
        });
        command();
        // The count is exact, so a command that displayed the dialog twice fails here as well.
        EXPECT_EQ(acting.displays(), 1) << "the dialog was not displayed";
    }
    void fromOptions(const std::function<void()>& act)
    {
        display([this] { action("setOption")->trigger(); }, act);
    }
    // When act ends with OK, the trigger returns only after the start has gone through, with the
    // computer's opening move if it moves first. Tests can therefore check the board on the next
    // line.
    void fromGameStart(const std::function<void()>& act)
    {
        display([this] { action("fileStart")->trigger(); }, act);
    }
    // The modal display as the program calls it, and its result.
    FrmOption::Result shown(const std::function<void()>& act)
    {
        // display takes a command without a result, so the value of showModal comes out through
        // this captured variable.
        FrmOption::Result result{};
        display([&] { result = dlg.showModal(); }, act);
        return result;
    }

    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // A key as a person presses it: to the focused control first.
    void pressKey(Qt::Key key) { QTest::keyClick(dlg.focusWidget(), key); }

    // Joined anew at each call, so it follows a test that changes rt.folder. It names the place
    // beside the program even when the dialog keeps its file elsewhere.
    std::string setTxt() const { return platform::pathUnder(rt.folder, "set.txt"); }
};

// Looks at the dialog before any display, so the control states checked here come from its
// construction and not from a load.
TEST_F(Options, IsLaidOutAsDesigned)
{
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("オプション"));
    EXPECT_EQ(dlg.windowType(), Qt::Dialog);
    EXPECT_EQ(dlg.parentWidget(), &frm);
    const Qt::WindowFlags flags = dlg.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    for (const Qt::WindowType absent : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                        Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        EXPECT_FALSE(flags & absent) << absent;
    // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
    EXPECT_EQ(dlg.minimumSize(), QSize(274, 282));
    EXPECT_EQ(dlg.maximumSize(), QSize(274, 282));
    EXPECT_FALSE(dlg.isVisible());

    // inside is the object name of the expected parent, and geometry is relative to that parent.
    // optLv1 at (24, 24) in Frame2, itself at (128, 16), stands at (152, 40) in the dialog.
    struct Control {
        const char* name;
        const char* inside;
        QRect geometry;
        const char* caption;
    };
    // chkLearn is meant to be wider than the dialog has room for: 16 + 297 = 313 against a width
    // of 274.
    const Control layout[] = {
        {.name = "Frame1",
         .inside = "frmOption",
         .geometry = {16, 16, 97, 105},
         .caption = "プレイヤー"},
        {.name = "optFirst", .inside = "Frame1", .geometry = {16, 24, 73, 17}, .caption = "先手"},
        {.name = "optSecond", .inside = "Frame1", .geometry = {16, 48, 73, 17}, .caption = "後手"},
        {.name = "Frame2",
         .inside = "frmOption",
         .geometry = {128, 16, 129, 105},
         .caption = "コンピュータ（相手）"},
        {.name = "optLv1", .inside = "Frame2", .geometry = {24, 24, 81, 12}, .caption = "レベル1"},
        {.name = "optLv2", .inside = "Frame2", .geometry = {24, 48, 81, 12}, .caption = "レベル2"},
        {.name = "optLv3", .inside = "Frame2", .geometry = {24, 72, 81, 12}, .caption = "レベル3"},
        {.name = "chkLearn",
         .inside = "frmOption",
         .geometry = {16, 128, 297, 17},
         .caption = "コンピュータはゲームのたびに学習する"},
        {.name = "Frame3",
         .inside = "frmOption",
         .geometry = {16, 160, 241, 73},
         .caption = "プレイヤーの石の色"},
        {.name = "optWhite", .inside = "Frame3", .geometry = {24, 24, 145, 12}, .caption = "白"},
        {.name = "optBlack", .inside = "Frame3", .geometry = {24, 48, 145, 12}, .caption = "黒"},
        {.name = "cmdOK", .inside = "frmOption", .geometry = {48, 240, 81, 25}, .caption = "OK"},
        {.name = "cmdCancel",
         .inside = "frmOption",
         .geometry = {136, 240, 81, 25},
         .caption = "キャンセル"},
    };
    for (const Control& c : layout) {
        SCOPED_TRACE(c.name);
        const QWidget* widget = childNamed(dlg, c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), QLatin1String(c.inside));
        // At the usual font size every control stands where it was designed, as large as
        // designed or as its contents need, whichever is more.
        EXPECT_EQ(widget->pos(), c.geometry.topLeft());
        // expandedTo takes the larger value of each dimension separately: a designed 81 x 12 with
        // a hint of 60 x 20 must come out as 81 x 20. Group boxes are left out, so only their
        // position is compared.
        if (!qobject_cast<const QGroupBox*>(widget)) {
            EXPECT_EQ(widget->size(), c.geometry.size().expandedTo(widget->sizeHint()));
        }
        // Rows that are not group boxes are radio buttons, a check box or push buttons, all of
        // them QAbstractButton, so one of the two casts succeeds for each row.
        const auto* box = qobject_cast<const QGroupBox*>(widget);
        const auto* abstractButton = qobject_cast<const QAbstractButton*>(widget);
        EXPECT_EQ(box ? box->title() : abstractButton->text(), QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(controls(), settings::initialSettings);
    // A default button would let QDialog turn Enter into a click while the focus is on another
    // control; the test of Esc and Enter depends on this being off.
    for (const char* name : {"cmdOK", "cmdCancel"})
        EXPECT_FALSE(button(name)->isDefault() || button(name)->autoDefault()) << name;

    // The tab order: frames take no focus, then the tab indexes from cmdOK on.
    QStringList order;
    // The focus chain is a ring, so the walk ends where it began. The test has to come after the
    // step, since the first widget is already cmdOK.
    QWidget* w = button("cmdOK");
    do {
        // A bit test, because StrongFocus contains TabFocus. A focusable widget that is no button
        // would appear under its object name and so break the comparison.
        if (w->focusPolicy() & Qt::TabFocus)
            order << (qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                        : w->objectName());
        w = w->nextInFocusChain();
    } while (w != button("cmdOK"));
    // The check box comes last in the tab order although it stands above the colour frame.
    EXPECT_EQ(order.join(QLatin1Char(' ')).toStdString(),
              "OK キャンセル 先手 後手 レベル1 レベル2 レベル3 白 黒 "
              "コンピュータはゲームのたびに学習する");
}

// Runs at every font size: make test runs it once more with 192-dpi fonts.
TEST_F(Options, ClipsNoControlAndNoText)
{
    // Starts as a null rectangle, which leaves the union with the first control unchanged.
    QRect all;
    // The search is recursive, so the option buttons inside the frames are checked as well as the
    // dialog's direct children.
    for (const QWidget* widget : dlg.findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty())
            continue; // the style's own parts
        SCOPED_TRACE(widget->objectName().toStdString());
        const QSize hint = widget->sizeHint();
        EXPECT_GE(widget->width(), hint.width());
        EXPECT_GE(widget->height(), hint.height());
        const QWidget* parent = widget->parentWidget();
        // Both rectangles are in the parent's coordinates. Direct children of the dialog are
        // covered by the union checked at the end instead.
        if (parent != &dlg) {
            EXPECT_TRUE(parent->rect().contains(widget->geometry())) << "stands out of its frame";
        }
        // Only siblings are compared, as their geometries share one origin; a frame and its own
        // buttons overlap by nature.
        for (const QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != widget && !other->objectName().isEmpty()) {
                EXPECT_FALSE(widget->geometry().intersects(other->geometry()))
                    << "overlaps " << other->objectName().toStdString();
            }
        }
        // The check box may run past the dialog's edge as designed, but not its caption.
        all |= QRect(widget->mapTo(&dlg, QPoint(0, 0)),
                     widget->objectName() == QLatin1String("chkLearn") ? hint : widget->size());
    }
    EXPECT_TRUE(dlg.rect().contains(all)) << "the dialog cuts off a control";
}

// Two displays in a row without a file: the first ends in Cancel and must leave no file, so the
// one found after the second can only come from OK.
TEST_F(Options, FirstDisplayWithNoFileShowsTheInitialStatesAndOkWritesThe63Bytes)
{
    EXPECT_EQ(
        shown([&] {
            EXPECT_EQ(controls(), settings::initialSettings);
            EXPECT_EQ(dlg.focusWidget(), button("cmdOK"));
            // Allows for rounding when a width or height is odd: an offset of (1, 1) passes, (2,
            // 1) does not.
            EXPECT_LE(
                (dlg.frameGeometry().center() - frm.frameGeometry().center()).manhattanLength(), 2)
                << "not centred on the main window";
            EXPECT_FALSE(std::filesystem::exists(setTxt()));
            click(button("cmdCancel"));
        }),
        FrmOption::Result::Cancel);
    EXPECT_FALSE(std::filesystem::exists(setTxt())) << "Cancel wrote a file";

    EXPECT_EQ(shown([&] { click(button("cmdOK")); }), FrmOption::Result::Ok);
    EXPECT_EQ(readBytes(setTxt()), initialFile);
    EXPECT_TRUE(rt.boxes.empty());
    EXPECT_EQ(game.PlayerColor, rules::White);
    EXPECT_EQ(game.ComputerColor, rules::Black);
}

// Since the dialog still holds the previous round's states, a load must also turn buttons off. A
// frame with none on, for instance, follows one whose second button was on.
TEST_F(Options, EveryCombinationOfTheControlsSurvivesLoadThenSave)
{
    int combinations = 0;
    for (int player = 0; player < 3; ++player)
        for (int level = 0; level < 4; ++level)
            for (std::int16_t learn = 0; learn <= 2; ++learn)
                for (int colour = 0; colour < 3; ++colour) {
                    // 0 is a frame with no button on, as only a file can leave it.
                    const SettingsValues states{player == 1, player == 2, level == 1,  level == 2,
                                                level == 3,  learn,       colour == 1, colour == 2};
                    writeBytes(setTxt(), settings::formatSettings(states));
                    // OK with no colour button on asks a question, and the scripted answer has to
                    // be waiting before the dialog opens.
                    if (colour == 0)
                        rt.answer(platform::vbOK); // "What color do you like ?"
                    fromOptions([&] {
                        EXPECT_EQ(controls(), states);
                        click(button("cmdOK"));
                    });
                    EXPECT_EQ(readBytes(setTxt()), settings::formatSettings(states));
                    ++combinations;
                }
    // 3 player states x 4 levels x 3 check box states x 3 colour states = 108.
    EXPECT_EQ(combinations, 108);
}

TEST_F(Options, TheLevelIsTheFirstLevelButtonOnAndThreeWhenNoneIs)
{
    const struct {
        SettingsValues file;
        rules::Level level;
    } cases[] = {
        {{true, false, true, false, false, 0, true, false}, rules::Level::One},
        {{true, false, false, true, false, 0, true, false}, rules::Level::Two},
        {{true, false, false, false, true, 0, true, false}, rules::Level::Three},
        {{true, false, false, false, false, 0, true, false}, rules::Level::Three},
    };
    for (const auto& c : cases) {
        writeBytes(setTxt(), settings::formatSettings(c.file));
        // Cancel is enough here: the load at display has set the buttons, and level() reads them
        // from the hidden dialog.
        fromOptions([&] { click(button("cmdCancel")); });
        EXPECT_EQ(dlg.level(), c.level) << settings::formatSettings(c.file);
    }
}

TEST_F(Options, CancelKeepsChangesOnlyUntilAFileReloadsThem)
{
    // No file: nothing reloads, so the next display shows what Cancel left.
    fromOptions([&] {
        click(option("optSecond"));
        click(learnBox());
        click(button("cmdCancel"));
    });
    fromOptions([&] {
        EXPECT_TRUE(option("optSecond")->isChecked());
        EXPECT_EQ(learnBox()->checkState(), Qt::Checked);
        // Puts both controls back, the check box going from checked to unchecked, so that OK
        // writes the initial settings that the last display must bring back.
        click(option("optFirst"));
        click(learnBox());
        click(button("cmdOK"));
    });

    // With a file, Cancel's changes last until the next display reads the file again.
    fromOptions([&] {
        click(option("optLv3"));
        click(option("optBlack"));
        click(button("cmdCancel"));
    });
    EXPECT_TRUE(option("optLv3")->isChecked()) << "the hidden dialog keeps the user's states";
    EXPECT_EQ(dlg.level(), rules::Level::Three) << "the computer reads the hidden dialog";
    // White was set by OK in the display before. The click on optBlack reaches the control, but
    // the game takes a colour only with OK.
    EXPECT_EQ(game.PlayerColor, rules::White) << "Cancel changed a colour";
    EXPECT_EQ(readBytes(setTxt()), initialFile);
    fromOptions([&] {
        EXPECT_EQ(controls(), settings::initialSettings);
        click(button("cmdCancel"));
    });
}

TEST_F(Options, CancelAbandonsTheStartAndOkAtTheNextStartPlays)
{
    fromGameStart([&] {
        // The modal display still processes events, so with these commands enabled a second start
        // could begin inside the first.
        EXPECT_FALSE(action("fileStart")->isEnabled());
        EXPECT_FALSE(action("setOption")->isEnabled());
        click(button("cmdCancel"));
    });
    // A default Grid is the empty board, so not even the four starting stones were set.
    EXPECT_EQ(game.Board, rules::Grid{});
    EXPECT_TRUE(action("fileStart")->isEnabled());
    EXPECT_TRUE(action("setOption")->isEnabled());
    EXPECT_EQ(frm.phase(), app::Phase::Idle);

    fromGameStart([&] { click(button("cmdOK")); });
    // Two of each is the bare starting position: the initial settings let the player move first,
    // so the computer has not played.
    EXPECT_EQ(countOf(game.Board, rules::White), 2);
    EXPECT_EQ(countOf(game.Board, rules::Black), 2);
    EXPECT_FALSE(action("fileStart")->isEnabled());
    EXPECT_FALSE(action("setOption")->isEnabled());
    EXPECT_EQ(frm.phase(), app::Phase::HumanToMove);
}

TEST_F(Options, MovingSecondAsBlackLetsTheComputerOpenAsWhite)
{
    fromGameStart([&] {
        click(option("optSecond"));
        click(option("optBlack"));
        click(button("cmdOK"));
    });
    EXPECT_EQ(game.PlayerColor, rules::Black);
    EXPECT_EQ(game.ComputerColor, rules::White);
    // White opened: its move turned one black stone.
    EXPECT_EQ(countOf(game.Board, rules::White), 4);
    // White has 2 + 1 placed + 1 turned = 4 and black 2 - 1 = 1. This holds for each legal opening
    // move, so the test does not depend on the computer's choice.
    EXPECT_EQ(countOf(game.Board, rules::Black), 1);
    EXPECT_TRUE(showsTheGame()) << "the opening move was not drawn";
    EXPECT_EQ(frm.phase(), app::Phase::HumanToMove);
    expectBoardTakesClicks();
}

// With optSecond on, a game start would make the computer open at once, so the empty board
// afterwards shows that no game began.
TEST_F(Options, OptionsCommandShowsTheDialogAndNothingElse)
{
    fromOptions([&] {
        click(option("optSecond"));
        click(option("optLv2"));
        click(button("cmdOK"));
    });
    EXPECT_EQ(game.Board, rules::Grid{});
    EXPECT_TRUE(action("fileStart")->isEnabled());
    EXPECT_TRUE(action("setOption")->isEnabled());
    EXPECT_EQ(frm.phase(), app::Phase::Idle);
    // The hidden dialog is what the game start and the computer ask.
    EXPECT_TRUE(dlg.movesSecond());
    EXPECT_EQ(dlg.level(), rules::Level::Two);
}

TEST_F(Options, EmptyFileLeavesNoButtonOnAndOkAsksForAColourButCloses)
{
    // The reverse of what the initial settings give, so that colours left alone can be told from
    // colours set to the initial ones.
    game.PlayerColor = rules::Black;
    game.ComputerColor = rules::White;
    // An empty file is not the same as none: without a file the controls keep their states, while
    // this one turns them all off.
    writeBytes(setTxt(), "");
    rt.answer(platform::vbOK);
    fromGameStart([&] {
        EXPECT_EQ(controls(), SettingsValues{});
        click(button("cmdOK"));
    });
    // Stops the test here if no box came up, as the next lines index the first one.
    ASSERT_EQ(rt.boxes.size(), 1u);
    EXPECT_EQ(rt.boxes[0].text, "What color do you like ?");
    EXPECT_EQ(rt.boxes[0].buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(game.PlayerColor, rules::Black);
    EXPECT_EQ(game.ComputerColor, rules::White);
    // With neither player button on, the player moves first. Had the computer opened as White,
    // only 1 black stone would be left.
    EXPECT_EQ(countOf(game.Board, rules::Black), 2) << "the game did not start";
    EXPECT_EQ(readBytes(setTxt()), settings::formatSettings(SettingsValues{}));
}

TEST_F(Options, ClicksTurnOneButtonOnAndGiveTheCheckBoxOnlyZeroAndOne)
{
    writeBytes(setTxt(), settings::formatSettings({.learn = 2}));
    fromOptions([&] {
        EXPECT_EQ(learnBox()->checkState(), Qt::PartiallyChecked);
        click(option("optLv2"));
        // Only the level frame changes: a click in one frame turns nothing on in the others and
        // leaves the grayed check box alone.
        EXPECT_EQ(controls(), (SettingsValues{0, 0, 0, 1, 0, 2, 0, 0}));
        click(option("optLv3"));
        // A second click on a button that is on must not turn it off.
        click(option("optLv3"));
        EXPECT_EQ(controls(), (SettingsValues{0, 0, 0, 0, 1, 2, 0, 0}));
        std::vector<Qt::CheckState> seen;
        for (int i = 0; i < 3; ++i) {
            click(learnBox());
            seen.push_back(learnBox()->checkState());
        }
        // In the file's numbers the box goes 2, 1, 0, 1: the first click leaves the grayed state,
        // and later ones switch between on and off without coming back to it.
        EXPECT_EQ(seen, (std::vector{Qt::Checked, Qt::Unchecked, Qt::Checked}));
        click(option("optWhite"));
        click(button("cmdCancel"));
    });
}

// One load to try out: file is what lies on disk at the second display, after is what the controls
// must then show and OK must write back.
struct FileCase {
    const char* name;
    SettingsValues before; // the controls when the file is read
    SettingsValues file;
    SettingsValues after;
};

// GoogleTest finds this through the argument's namespace and prints the case's name instead of its
// raw bytes.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class OptionsFiles : public Options, public ::testing::WithParamInterface<FileCase> {};

// Takes two displays: the first, ended by Cancel, only brings the controls to before; the second
// loads the file under test over them.
TEST_P(OptionsFiles, DisplayLoadsTheFileByTheFrameRule)
{
    const FileCase& c = GetParam();
    // The controls as an earlier file left them.
    writeBytes(setTxt(), settings::formatSettings(c.before));
    fromOptions([&] { click(button("cmdCancel")); });
    // Without this starting point, a control that keeps its state could not be told from one that
    // was loaded.
    ASSERT_EQ(controls(), c.before);

    writeBytes(setTxt(), settings::formatSettings(c.file));
    fromOptions([&] {
        EXPECT_EQ(controls(), c.after);
        click(button("cmdOK"));
    });
    // OK writes back just what was shown.
    EXPECT_EQ(readBytes(setTxt()), settings::formatSettings(c.after));
}

// Differs from the file of the case that uses it in player, level, check box and colour, so each
// of them shows whether it was loaded or kept.
const SettingsValues learnedBlack{false, true, false, true, false, 1, false, true};

// With several buttons of a frame set in the file, the last one stays on: true, true for the
// players gives optSecond. A 5 for the check box is no state it has, so the box stays at 1 and the
// colours after it stay black, while player and level, which come before it, are loaded. The
// lambda turns each name into a part of the test's name, so names must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, OptionsFiles,
    ::testing::Values(FileCase{.name = "LastTrueOfEachFrameWins",
                               .before = settings::initialSettings,
                               .file = {true, true, true, true, false, 1, true, true},
                               .after = {false, true, false, true, false, 1, false, true}},
                      FileCase{.name = "GrayedCheckBox",
                               .before = settings::initialSettings,
                               .file = {true, false, false, false, true, 2, true, false},
                               .after = {true, false, false, false, true, 2, true, false}},
                      FileCase{.name = "CheckBoxFiveKeepsItAndTheColours",
                               .before = learnedBlack,
                               .file = {true, false, true, false, false, 5, true, false},
                               .after = {true, false, true, false, false, 1, false, true}}),
    [](const auto& test) { return std::string(test.param.name); });

// A failed write is silent: no message box appears, the dialog closes, and the game still takes
// the colours.
TEST_F(Options, ReadOnlyFileStaysAndOkStillClosesAndSetsTheColours)
{
    writeBytes(setTxt(), initialFile);
    ASSERT_EQ(::chmod(setTxt().c_str(), 0444), 0);
    fromOptions([&] {
        click(option("optBlack"));
        click(option("optLv3"));
        click(button("cmdOK"));
    });
    EXPECT_TRUE(rt.boxes.empty());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(game.PlayerColor, rules::Black);
    EXPECT_EQ(game.ComputerColor, rules::White);
    // The old bytes remain, so the next display goes back to the initial settings and the choices
    // made here are gone from the controls.
    EXPECT_EQ(readBytes(setTxt()), initialFile);
    fromOptions([&] {
        EXPECT_EQ(controls(), settings::initialSettings);
        click(button("cmdCancel"));
    });
}

TEST_F(Options, EscDoesNothingEnterWorksOnlyOnAFocusedButtonAndCloseIsCancel)
{
    EXPECT_EQ(shown([&] {
                  pressKey(Qt::Key_Escape);
                  EXPECT_TRUE(dlg.isVisible()) << "Esc closed the dialog";
                  // Only moves the focus and does not click. The option button has no use for
                  // Enter, so the key goes on to the dialog, which must ignore it too.
                  option("optLv2")->setFocus();
                  pressKey(Qt::Key_Return);
                  pressKey(Qt::Key_Enter);
                  EXPECT_TRUE(dlg.isVisible()) << "Enter on an option button closed the dialog";
                  button("cmdCancel")->setFocus();
                  pressKey(Qt::Key_Return);
              }),
              FrmOption::Result::Cancel);

    EXPECT_EQ(shown([&] {
                  button("cmdOK")->setFocus();
                  pressKey(Qt::Key_Enter);
              }),
              FrmOption::Result::Ok);
    // The file is written by OK alone, so it confirms that the key pressed the button and did not
    // just close the window.
    EXPECT_TRUE(std::filesystem::exists(setTxt()));

    // The window system's close request, at a game start.
    fromGameStart([&] { EXPECT_TRUE(dlg.close()); });
    // No stones were set, so the close request abandoned the start just as Cancel does.
    EXPECT_EQ(game.Board, rules::Grid{});
    EXPECT_TRUE(action("fileStart")->isEnabled());
    EXPECT_TRUE(action("setOption")->isEnabled());
}

// The installed copy, told so by the marker beside it, keeps the file in the user's folder: made
// at the first OK, read back at every display, nothing written beside the program.
// The user's folder as each system names it: XDG_CONFIG_HOME, or APPDATA on Windows.
TEST_F(Options, TheInstalledCopyKeepsItsFileInTheUsersConfigurationFolder)
{
    testing_support::TempFolder temp;
    const std::string config = temp.path().string();
    // The environment belongs to the whole process and outlives this test, so the values found
    // here are kept for the two calls at the end.
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    const QByteArray appData = qgetenv("APPDATA");
    const QByteArray folder = QString::fromStdString(config).toUtf8();
    qputenv("XDG_CONFIG_HOME", folder);
    qputenv("APPDATA", folder);
    // The marker counts by being there; its content is empty. It is written after Main() has run
    // and still takes effect, so the place of the file is not fixed at program start.
    writeBytes(platform::pathUnder(rt.folder, platform::installedMarker), "");
    // The test makes only the outer folder, so the inner one has to be created by the first OK.
    const std::string userFile = platform::pathUnder(config, "mokusera/set.txt");

    fromOptions([&] { click(button("cmdOK")); });
    EXPECT_EQ(readBytes(userFile), initialFile);
    EXPECT_FALSE(std::filesystem::exists(setTxt())) << "written beside the program";
    EXPECT_TRUE(rt.boxes.empty());

    // Differs from the initial settings in player, level, check box and colour, so the controls
    // can match it only by reading the user's file.
    const SettingsValues stored{false, true, false, false, true, 1, false, true};
    writeBytes(userFile, settings::formatSettings(stored));
    fromOptions([&] {
        EXPECT_EQ(controls(), stored);
        click(button("cmdCancel"));
    });
    qputenv("XDG_CONFIG_HOME", xdg);
    qputenv("APPDATA", appData);
}

// A player's folders often have Japanese names; the C library would take such a name in the
// ANSI code page on Windows and never find the file again.
TEST_F(Options, AFolderWithAJapaneseNameKeepsAndReadsBackItsFile)
{
    // Changed before the first display. setTxt() follows it, so the test and the dialog look in
    // the same new folder.
    rt.folder = platform::pathUnder(rt.folder, "モクセラ 設定");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(rt.folder)));

    fromOptions([&] { click(button("cmdOK")); });
    EXPECT_EQ(readBytes(setTxt()), initialFile);

    // Written by the test's own helper and not by the dialog, so reading is checked separately
    // from writing.
    const SettingsValues stored{false, true, false, true, false, 2, true, false};
    writeBytes(setTxt(), settings::formatSettings(stored));
    fromOptions([&] {
        EXPECT_EQ(controls(), stored);
        click(button("cmdCancel"));
    });
}

} // namespace
