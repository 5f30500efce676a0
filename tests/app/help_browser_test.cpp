// The help command on a real window system, where Qt hands a page to the desktop through
// xdg-open. A recording xdg-open first on PATH stands in for the browser.

#include "gamewindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <string>

namespace {

using platform::MsgButtons;
using platform::vbOK;
using rules::White;

class HelpCommand : public testing_support::GameWindow {
protected:
    // Qt looks the launcher up once and keeps it, so the stand-in lives as long as the program.
    static const QTemporaryDir& stubDir()
    {
        static const QTemporaryDir dir;
        return dir;
    }
    static QString stubPath() { return stubDir().filePath(QStringLiteral("bin/xdg-open")); }
    static QString logPath() { return stubDir().filePath(QStringLiteral("calls")); }

    static void SetUpTestSuite()
    {
        ASSERT_TRUE(stubDir().isValid());
        QDir(stubDir().path()).mkpath(QStringLiteral("bin"));
        // One line per run, written at once: the number of arguments, then each after a tab.
        QFile stub(stubPath());
        ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
        stub.write("#!/bin/sh\n"
                   "line=\"$#\"\n"
                   "for a in \"$@\"; do line=\"$line\t$a\"; done\n"
                   "printf '%s\\n' \"$line\" >> '" +
                   logPath().toUtf8() + "'\n");
    }

    HelpCommand()
    {
        EXPECT_TRUE(m_dir.isValid());
        QFile::remove(logPath());
        QFile::setPermissions(stubPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_path = qgetenv("PATH");
        qputenv("PATH", stubDir().filePath(QStringLiteral("bin")).toUtf8());
        for (const char* name : {"BROWSER", "DEFAULT_BROWSER"})
            qunsetenv(name);
    }
    ~HelpCommand() override { qputenv("PATH", m_path); }

    // Neither the launcher Qt may have kept nor any other on PATH can be started.
    void withoutBrowser()
    {
        QFile::setPermissions(stubPath(), QFile::ReadOwner | QFile::WriteOwner);
        qputenv("PATH", m_dir.path().toUtf8());
    }

    QString makeFolder(const QString& name, bool withPage)
    {
        const QString folder = m_dir.filePath(name);
        QDir().mkpath(folder + QStringLiteral("/help"));
        if (withPage) {
            QFile page(folder + QStringLiteral("/help/help.htm"));
            EXPECT_TRUE(page.open(QIODevice::WriteOnly));
        }
        return folder;
    }

    // Every run of the stand-in so far, each as its argument count and its arguments; waits for
    // at least `count` runs, then a little longer so that a surplus one shows as well.
    QList<QStringList> runs(qsizetype count)
    {
        QElapsedTimer waited;
        waited.start();
        QList<QStringList> result;
        while (true) {
            result.clear();
            QFile log(logPath());
            if (log.open(QIODevice::ReadOnly))
                for (const QByteArray& line : log.readAll().split('\n'))
                    if (!line.isEmpty())
                        result << QString::fromUtf8(line).split(QLatin1Char('\t'));
            if ((result.size() >= count && waited.elapsed() > 300) || waited.elapsed() > 10000)
                return result;
            QTest::qWait(20);
        }
    }

    static QString urlOf(const QString& folder)
    {
        return QString::fromLatin1(
            QUrl::fromLocalFile(folder + QStringLiteral("/help/help.htm")).toEncoded());
    }

    QTemporaryDir m_dir;
    QByteArray m_path;
};

TEST_F(HelpCommand, HandsTheBrowserOneFileUrlPerUse)
{
    struct Folder {
        QString name;
        bool withPage;
    };
    const Folder folders[] = {
        {QStringLiteral("prog"), true},
        {QStringLiteral("Program Files/モクセラ 日本語"), true},
        // Shell syntax in the path must reach the browser as text; the page is missing here.
        {QStringLiteral("a 'b' \"c\"; $(touch ran) `touch ran` & | > ran"), false},
    };
    QStringList expected;
    for (const Folder& f : folders) {
        rt.folder = makeFolder(f.name, f.withPage).toStdString();
        action("helpHelp")->trigger();
        action("helpHelp")->trigger();
        expected << urlOf(QString::fromStdString(rt.folder))
                 << urlOf(QString::fromStdString(rt.folder));
    }

    // Each use starts a launcher of its own, so their lines may come in any order.
    const QList<QStringList> seen = runs(expected.size());
    QStringList urls;
    for (const QStringList& run : seen) {
        EXPECT_EQ(run.size(), 2) << run.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.value(0), QStringLiteral("1"));
        urls << run.value(1);
        const QString file = QUrl(run.value(1)).toLocalFile();
        EXPECT_TRUE(file.startsWith(m_dir.path()) && file.endsWith(QStringLiteral("/help.htm")));
    }
    urls.sort();
    QStringList wanted = expected;
    wanted.sort();
    EXPECT_EQ(urls, wanted);
    EXPECT_TRUE(QUrl(expected[2]).toLocalFile().contains(QStringLiteral("モクセラ 日本語")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("ran")));
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("ran"))));
    EXPECT_TRUE(rt.boxes.empty());
}

// F1 opens the page as the menu item does: in the window before a game, and on the board in one.
TEST_F(HelpCommand, F1OpensThePageFromTheWindowAndFromTheBoard)
{
    rt.folder = makeFolder(QStringLiteral("prog"), true).toStdString();
    frm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    QTest::keyClick(&frm, Qt::Key_F1);
    startGame();
    picMain->setFocus();
    ASSERT_TRUE(picMain->hasFocus());
    QTest::keyClick(picMain, Qt::Key_F1);

    const QStringList page = {QStringLiteral("1"), urlOf(QString::fromStdString(rt.folder))};
    EXPECT_EQ(runs(2), QList<QStringList>({page, page}));
    EXPECT_TRUE(rt.boxes.empty());
    EXPECT_EQ(stones(), 4) << "F1 played nothing";
}

TEST_F(HelpCommand, InTheMiddleOfAMovesAnimationTheMoveGoesOn)
{
    rt.folder = makeFolder(QStringLiteral("prog"), true).toStdString();
    startGame();
    atFirstYieldWhile(app::Phase::Drawing, [&] { action("helpHelp")->trigger(); });
    leftClick(5, 3);
    rt.onYield = nullptr;

    ASSERT_TRUE(ranAtYield);
    EXPECT_EQ(runs(1), QList<QStringList>(
                           {{QStringLiteral("1"), urlOf(QString::fromStdString(rt.folder))}}));
    EXPECT_EQ(game.Board(5, 3), White);
    EXPECT_EQ(stones(), 6) << "the computer did not answer";
    EXPECT_TRUE(rt.boxes.empty());
    expectMoveFinished();
}

TEST_F(HelpCommand, WithoutABrowserTheUserIsToldAndTheGameGoesOn)
{
    rt.folder = makeFolder(QStringLiteral("プログラム フォルダ"), true).toStdString();
    withoutBrowser();
    startGame();
    rt.answer(vbOK);
    atFirstYieldWhile(app::Phase::Drawing, [&] { action("helpHelp")->trigger(); });
    leftClick(5, 3);
    rt.onYield = nullptr;

    ASSERT_TRUE(ranAtYield);
    ASSERT_EQ(rt.boxes.size(), 1u);
    EXPECT_EQ(rt.boxes[0].text, "ヘルプを表示するブラウザを起動できませんでした。\r\n" + rt.folder +
                                    "/help/help.htm");
    EXPECT_EQ(rt.boxes[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(stones(), 6) << "the move or the computer's answer was lost";
    expectMoveFinished();

    // The next move is taken as usual.
    int legal = 0;
    for (int x = 1; x <= 8 && legal == 0; ++x)
        for (int y = 1; y <= 8 && legal == 0; ++y)
            if (game.CanPut(x, y, game.PlayerColor))
                legal = x * 10 + y;
    ASSERT_NE(legal, 0);
    leftClick(legal / 10, legal % 10);
    EXPECT_EQ(game.Board(legal / 10, legal % 10), game.PlayerColor);
    EXPECT_EQ(stones(), 8);
    EXPECT_TRUE(runs(0).isEmpty()) << "a browser was started after all";
}

} // namespace

// On the window system that DISPLAY names, not the offscreen one of the other tests.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
