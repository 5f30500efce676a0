// The options dialog inside the real main window on the offscreen platform: its layout, what each
// display loads, what OK and Cancel leave behind, and the game start around it. The scripted
// runtime gives every test a fresh program folder.

#include "app/frmmain.h"
#include "app/frmoption.h"
#include "app/settings.h"
#include "platform/files.h"
#include "rules/game.h"
#include "support/scriptedruntime.h"
#include "tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>

namespace app {
void PrintTo(const SettingsValues& v, std::ostream* os)
{
    *os << v.first << v.second << ' ' << v.lv1 << v.lv2 << v.lv3 << ' ' << v.learn << ' ' << v.white
        << v.black;
}
} // namespace app

namespace {

using app::SettingsValues;
using testing_support::readBytes;
using testing_support::writeBytes;

const std::string initialFile = "#TRUE#\r\n#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n0\r\n"
                                "#TRUE#\r\n#FALSE#\r\n";

std::string lines(const std::vector<std::string>& texts)
{
    std::string s;
    for (const auto& text : texts)
        s += text + "\r\n";
    return s;
}

int stones(const rules::Grid& board, rules::Cell colour)
{
    int n = 0;
    for (const auto v : board.cells())
        n += v == colour;
    return n;
}

class Options : public ::testing::Test {
protected:
    Options()
    {
        rt.pumpQtEvents = true;
        frm.Main();
    }

    // Opens the dialog through open(), as the program does, runs act() once it is the modal
    // window taking input, and returns when open() does. act() must leave the dialog hidden.
    void display(const std::function<void()>& open, const std::function<void()>& act)
    {
        bool acted = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (acted || QApplication::activeModalWidget() != &dlg)
                return;
            acted = true;
            act();
            if (dlg.isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                dlg.hide();
            }
        });
        poll.start();
        open();
        EXPECT_TRUE(acted) << "the dialog was not displayed";
    }
    void fromOptions(const std::function<void()>& act)
    {
        display([this] { frm.setOption->trigger(); }, act);
    }
    void fromGameStart(const std::function<void()>& act)
    {
        display([this] { frm.fileStartClick(); }, act);
    }

    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // A key as a person presses it: to the focused control first.
    void press(Qt::Key key) { QTest::keyClick(dlg.focusWidget(), key); }

    std::string setTxt() const { return platform::pathUnder(rt.folder, "set.txt"); }

    testing_support::ScriptedRuntime rt;
    rules::Game game{rt};
    app::FrmMain frm{rt, game};
    app::FrmOption& dlg = frm.frmOption();
};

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
    EXPECT_EQ(dlg.minimumSize(), QSize(274, 282));
    EXPECT_EQ(dlg.maximumSize(), QSize(274, 282));
    EXPECT_FALSE(dlg.isVisible());

    struct Control {
        QWidget* widget;
        QWidget* inside;
        QRect geometry;
        const char* caption;
    };
    const Control controls[] = {
        {dlg.Frame1, &dlg, {16, 16, 97, 105}, "プレイヤー"},
        {dlg.optFirst, dlg.Frame1, {16, 24, 73, 17}, "先手"},
        {dlg.optSecond, dlg.Frame1, {16, 48, 73, 17}, "後手"},
        {dlg.Frame2, &dlg, {128, 16, 129, 105}, "コンピュータ（相手）"},
        {dlg.optLv1, dlg.Frame2, {24, 24, 81, 12}, "レベル1"},
        {dlg.optLv2, dlg.Frame2, {24, 48, 81, 12}, "レベル2"},
        {dlg.optLv3, dlg.Frame2, {24, 72, 81, 12}, "レベル3"},
        {dlg.chkLearn, &dlg, {16, 128, 297, 17}, "コンピュータはゲームのたびに学習する"},
        {dlg.Frame3, &dlg, {16, 160, 241, 73}, "プレイヤーの石の色"},
        {dlg.optWhite, dlg.Frame3, {24, 24, 145, 12}, "白"},
        {dlg.optBlack, dlg.Frame3, {24, 48, 145, 12}, "黒"},
        {dlg.cmdOK, &dlg, {48, 240, 81, 25}, "OK"},
        {dlg.cmdCancel, &dlg, {136, 240, 81, 25}, "キャンセル"},
    };
    for (const Control& c : controls) {
        const QString caption = QString::fromUtf8(c.caption);
        EXPECT_EQ(c.widget->parentWidget(), c.inside) << caption.toStdString();
        EXPECT_EQ(c.widget->geometry(), c.geometry) << caption.toStdString();
        const auto* box = qobject_cast<QGroupBox*>(c.widget);
        const auto* button = qobject_cast<QAbstractButton*>(c.widget);
        EXPECT_EQ(box ? box->title() : button->text(), caption);
    }
    EXPECT_EQ(dlg.controlStates(), app::initialSettings);
    EXPECT_FALSE(dlg.cmdOK->isDefault() || dlg.cmdOK->autoDefault());
    EXPECT_FALSE(dlg.cmdCancel->isDefault() || dlg.cmdCancel->autoDefault());

    // The tab order: frames take no focus, then the tab indexes from cmdOK on.
    QStringList order;
    QWidget* w = dlg.cmdOK;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            order << (qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                        : w->objectName());
        w = w->nextInFocusChain();
    } while (w != dlg.cmdOK);
    EXPECT_EQ(order.join(QLatin1Char(' ')).toStdString(),
              "OK キャンセル 先手 後手 レベル1 レベル2 レベル3 白 黒 "
              "コンピュータはゲームのたびに学習する");
}

TEST_F(Options, FirstDisplayWithNoFileShowsTheInitialStatesAndOkWritesThe63Bytes)
{
    fromOptions([&] {
        EXPECT_EQ(dlg.controlStates(), app::initialSettings);
        EXPECT_EQ(dlg.focusWidget(), dlg.cmdOK);
        EXPECT_LE((dlg.frameGeometry().center() - frm.frameGeometry().center()).manhattanLength(),
                  2)
            << "not centred on the main window";
        EXPECT_FALSE(std::filesystem::exists(setTxt()));
        click(dlg.cmdCancel);
    });
    EXPECT_TRUE(dlg.OptionCancelled);
    EXPECT_FALSE(std::filesystem::exists(setTxt())) << "Cancel wrote a file";

    fromOptions([&] { click(dlg.cmdOK); });
    EXPECT_FALSE(dlg.OptionCancelled);
    EXPECT_EQ(readBytes(setTxt()), initialFile);
    EXPECT_TRUE(rt.boxes.empty());
    EXPECT_EQ(game.PlayerColor, rules::White);
    EXPECT_EQ(game.ComputerColor, rules::Black);
}

TEST_F(Options, EveryCombinationOfTheControlsSurvivesSaveThenLoad)
{
    int combinations = 0;
    for (int player = 0; player < 3; ++player)
        for (int level = 0; level < 4; ++level)
            for (std::int16_t learn = 0; learn <= 2; ++learn)
                for (int colour = 0; colour < 3; ++colour) {
                    // 0 is a frame with no button on, as only a file can leave it.
                    const SettingsValues states{player == 1, player == 2, level == 1,  level == 2,
                                                level == 3,  learn,       colour == 1, colour == 2};
                    dlg.ApplySettings(states);
                    ASSERT_EQ(dlg.controlStates(), states);
                    dlg.SaveSettings();
                    // Anything else in between, then back from the file.
                    dlg.ApplySettings({!states.first, false, !states.lv1, false, false,
                                       static_cast<std::int16_t>((learn + 1) % 3), !states.white,
                                       false});
                    ASSERT_NE(dlg.controlStates(), states);
                    dlg.LoadSettings();
                    EXPECT_EQ(dlg.controlStates(), states) << readBytes(setTxt());
                    ++combinations;
                }
    EXPECT_EQ(combinations, 108);
}

TEST_F(Options, CancelKeepsChangesOnlyUntilAFileReloadsThem)
{
    // No file: nothing reloads, so the next display shows what Cancel left.
    fromOptions([&] {
        click(dlg.optSecond);
        click(dlg.chkLearn);
        click(dlg.cmdCancel);
    });
    fromOptions([&] {
        EXPECT_TRUE(dlg.optSecond->isChecked());
        EXPECT_EQ(dlg.chkLearn->checkState(), Qt::Checked);
        EXPECT_FALSE(dlg.OptionCancelled) << "the display resets it";
        click(dlg.optFirst);
        click(dlg.chkLearn);
        click(dlg.cmdOK);
    });

    // With a file, Cancel's changes last until the next display reads the file again.
    fromOptions([&] {
        click(dlg.optLv3);
        click(dlg.optBlack);
        click(dlg.cmdCancel);
    });
    EXPECT_TRUE(dlg.optLv3->isChecked()) << "the hidden dialog keeps the user's states";
    EXPECT_EQ(game.PlayerColor, rules::White) << "Cancel changed a colour";
    EXPECT_EQ(readBytes(setTxt()), initialFile);
    fromOptions([&] {
        EXPECT_EQ(dlg.controlStates(), app::initialSettings);
        click(dlg.cmdCancel);
    });
}

TEST_F(Options, CancelAbandonsTheStartAndOkAtTheNextStartPlays)
{
    fromGameStart([&] {
        EXPECT_FALSE(frm.fileStart->isEnabled());
        EXPECT_FALSE(frm.setOption->isEnabled());
        click(dlg.cmdCancel);
    });
    EXPECT_TRUE(frm.GameStarted);
    EXPECT_EQ(game.Board, rules::Grid{});
    EXPECT_TRUE(frm.fileStart->isEnabled());
    EXPECT_TRUE(frm.setOption->isEnabled());
    EXPECT_FALSE(frm.picMain->isEnabled());

    fromGameStart([&] { click(dlg.cmdOK); });
    EXPECT_EQ(stones(game.Board, rules::White), 2);
    EXPECT_EQ(stones(game.Board, rules::Black), 2);
    EXPECT_FALSE(frm.fileStart->isEnabled());
    EXPECT_FALSE(frm.setOption->isEnabled());
    EXPECT_TRUE(frm.picMain->isEnabled());
}

TEST_F(Options, MovingSecondAsBlackLetsTheComputerOpenAsWhite)
{
    fromGameStart([&] {
        click(dlg.optSecond);
        click(dlg.optBlack);
        click(dlg.cmdOK);
    });
    EXPECT_EQ(game.PlayerColor, rules::Black);
    EXPECT_EQ(game.ComputerColor, rules::White);
    // White opened: its move turned one black stone.
    EXPECT_EQ(stones(game.Board, rules::White), 4);
    EXPECT_EQ(stones(game.Board, rules::Black), 1);
    EXPECT_EQ(frm.boardView().ShownBoard(), game.Board) << "the opening move was not drawn";
    EXPECT_FALSE(frm.Busy);
    EXPECT_TRUE(frm.picMain->isEnabled());
}

TEST_F(Options, OptionsCommandShowsTheDialogAndNothingElse)
{
    fromOptions([&] {
        click(dlg.optSecond);
        click(dlg.optLv2);
        click(dlg.cmdOK);
    });
    EXPECT_EQ(game.Board, rules::Grid{});
    EXPECT_FALSE(frm.GameStarted);
    EXPECT_TRUE(frm.fileStart->isEnabled());
    EXPECT_TRUE(frm.setOption->isEnabled());
    EXPECT_FALSE(frm.picMain->isEnabled());
    // The hidden dialog's level buttons are what the computer reads.
    ASSERT_EQ(game.levels, &dlg);
    EXPECT_FALSE(game.levels->lv1On());
    EXPECT_TRUE(game.levels->lv2On());
}

TEST_F(Options, EmptyFileLeavesNoButtonOnAndOkAsksForAColourButCloses)
{
    game.PlayerColor = rules::Black;
    game.ComputerColor = rules::White;
    writeBytes(setTxt(), "");
    rt.answer(platform::vbOK);
    fromGameStart([&] {
        EXPECT_EQ(dlg.controlStates(), SettingsValues{});
        click(dlg.cmdOK);
    });
    ASSERT_EQ(rt.boxes.size(), 1u);
    EXPECT_EQ(rt.boxes[0].text, "What color do you like ?");
    EXPECT_EQ(rt.boxes[0].buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(game.PlayerColor, rules::Black);
    EXPECT_EQ(game.ComputerColor, rules::White);
    EXPECT_FALSE(dlg.OptionCancelled);
    EXPECT_EQ(stones(game.Board, rules::Black), 2) << "the game did not start";
    EXPECT_EQ(readBytes(setTxt()), lines({"#FALSE#", "#FALSE#", "#FALSE#", "#FALSE#", "#FALSE#",
                                          "0", "#FALSE#", "#FALSE#"}));
}

TEST_F(Options, ClicksTurnOneButtonOnAndGiveTheCheckBoxOnlyZeroAndOne)
{
    writeBytes(setTxt(), lines({"#FALSE#", "#FALSE#", "#FALSE#", "#FALSE#", "#FALSE#", "2"}));
    fromOptions([&] {
        EXPECT_EQ(dlg.chkLearn->checkState(), Qt::PartiallyChecked);
        click(dlg.optLv2);
        EXPECT_EQ(dlg.controlStates(), (SettingsValues{0, 0, 0, 1, 0, 2, 0, 0}));
        click(dlg.optLv3);
        click(dlg.optLv3);
        EXPECT_EQ(dlg.controlStates(), (SettingsValues{0, 0, 0, 0, 1, 2, 0, 0}));
        std::vector<Qt::CheckState> seen;
        for (int i = 0; i < 3; ++i) {
            click(dlg.chkLearn);
            seen.push_back(dlg.chkLearn->checkState());
        }
        EXPECT_EQ(seen, (std::vector{Qt::Checked, Qt::Unchecked, Qt::Checked}));
        click(dlg.optWhite);
        click(dlg.cmdCancel);
    });
}

struct FileCase {
    const char* name;
    SettingsValues before; // the controls when the file is read
    std::vector<std::string> file;
    SettingsValues after;
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class OptionsFiles : public Options, public ::testing::WithParamInterface<FileCase> {};

TEST_P(OptionsFiles, DisplayLoadsTheFileByTheFrameRule)
{
    const FileCase& c = GetParam();
    dlg.ApplySettings(c.before);
    writeBytes(setTxt(), lines(c.file));
    fromOptions([&] {
        EXPECT_EQ(dlg.controlStates(), c.after);
        click(dlg.cmdOK);
    });
    // OK writes back just what was shown.
    EXPECT_EQ(readBytes(setTxt()), app::formatSettings(c.after));
}

const SettingsValues learnedBlack{false, true, false, true, false, 1, false, true};

INSTANTIATE_TEST_SUITE_P(
    Files, OptionsFiles,
    ::testing::Values(
        FileCase{"LastTrueOfEachFrameWins",
                 app::initialSettings,
                 {"#TRUE#", "#TRUE#", "#TRUE#", "#TRUE#", "#FALSE#", "1", "#TRUE#", "#TRUE#"},
                 {false, true, false, true, false, 1, false, true}},
        FileCase{"GrayedCheckBox",
                 app::initialSettings,
                 {"#TRUE#", "#FALSE#", "#FALSE#", "#FALSE#", "#TRUE#", "2", "#TRUE#", "#FALSE#"},
                 {true, false, false, false, true, 2, true, false}},
        FileCase{"CheckBoxFiveKeepsItAndTheColours",
                 learnedBlack,
                 {"#TRUE#", "#FALSE#", "#TRUE#", "#FALSE#", "#FALSE#", "5", "#TRUE#", "#FALSE#"},
                 {true, false, true, false, false, 1, false, true}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Options, ReadOnlyFileStaysAndOkStillClosesAndSetsTheColours)
{
    writeBytes(setTxt(), initialFile);
    ASSERT_EQ(::chmod(setTxt().c_str(), 0444), 0);
    fromOptions([&] {
        click(dlg.optBlack);
        click(dlg.optLv3);
        click(dlg.cmdOK);
    });
    EXPECT_TRUE(rt.boxes.empty());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(game.PlayerColor, rules::Black);
    EXPECT_EQ(game.ComputerColor, rules::White);
    EXPECT_EQ(readBytes(setTxt()), initialFile);
    fromOptions([&] {
        EXPECT_EQ(dlg.controlStates(), app::initialSettings);
        click(dlg.cmdCancel);
    });
}

TEST_F(Options, EscDoesNothingEnterWorksOnlyOnAFocusedButtonAndCloseIsCancel)
{
    fromOptions([&] {
        press(Qt::Key_Escape);
        EXPECT_TRUE(dlg.isVisible()) << "Esc closed the dialog";
        dlg.optLv2->setFocus();
        press(Qt::Key_Return);
        press(Qt::Key_Enter);
        EXPECT_TRUE(dlg.isVisible()) << "Enter on an option button closed the dialog";
        dlg.cmdCancel->setFocus();
        press(Qt::Key_Return);
    });
    EXPECT_TRUE(dlg.OptionCancelled);

    fromOptions([&] {
        dlg.cmdOK->setFocus();
        press(Qt::Key_Enter);
    });
    EXPECT_FALSE(dlg.OptionCancelled);
    EXPECT_TRUE(std::filesystem::exists(setTxt()));

    // The window system's close request, at a game start.
    fromGameStart([&] { EXPECT_TRUE(dlg.close()); });
    EXPECT_TRUE(dlg.OptionCancelled);
    EXPECT_EQ(game.Board, rules::Grid{});
    EXPECT_TRUE(frm.fileStart->isEnabled());
    EXPECT_TRUE(frm.setOption->isEnabled());
}

} // namespace
