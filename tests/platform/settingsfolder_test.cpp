// Where set.txt lives: beside a program that runs from its own folder, in the user's
// configuration folder for the installed copy.

#include "platform/files.h"
#include "platform/settingsfolder.h"
#include "settingsfolderhere.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

// One row of the table below. The marker's presence is given as a plain bool, so these cases need
// no file on disk. An expected value of "" means that no folder can be named.
struct FolderCase {
    const char* name;
    bool installed;
    const char* xdgConfigHome; // "" when unset
    const char* home;
    const char* expected;
};

// The installed rows pin down how paths are joined. In DotXdgIsIgnored "./cfg" does not start at
// the root, so HOME is used, and "/home/u/" loses its slash before "/.config/mokusera" follows. A
// bare "/" has to give "/mokusera", with one slash and not two.
const FolderCase folderCases[] = {
    // A copy that is not installed ignores the environment, wherever its folder is.
    {"PortableKeepsItsFolder", false, "/xdg", "/home/u", "/opt/game"},
    {"PortableUnderUsrToo", false, "", "", "/usr/lib/games/mokusera"},
    {"InstalledUsesXdgConfigHome", true, "/xdg", "/home/u", "/xdg/mokusera"},
    {"TrailingSlashesDropped", true, "/xdg//", "/home/u", "/xdg/mokusera"},
    {"XdgAtTheRoot", true, "/", "/home/u", "/mokusera"},
    {"UnsetXdgFallsBackToHome", true, "", "/home/u", "/home/u/.config/mokusera"},
    {"RelativeXdgIsIgnored", true, "cfg", "/home/u", "/home/u/.config/mokusera"},
    {"DotXdgIsIgnored", true, "./cfg", "/home/u/", "/home/u/.config/mokusera"},
    {"HomeAtTheRoot", true, "", "/", "/.config/mokusera"},
    {"RelativeHomeGivesNoFolder", true, "cfg", "home", ""},
    {"NothingSetGivesNoFolder", true, "", "", ""},
};

class SettingsFolderRule : public ::testing::TestWithParam<FolderCase> {};

TEST_P(SettingsFolderRule, FollowsTheMarkerAndTheEnvironment)
{
    const FolderCase& c = GetParam();
    // A portable case passes its expected folder in as the program's, so the rule has to hand it
    // back unchanged. An installed case passes a folder that none of the installed rows expects,
    // so returning the program's folder by mistake would fail.
    const std::string program = c.installed ? "/usr/lib/games/mokusera" : c.expected;
    EXPECT_EQ(platform::settingsFolderFor(program, c.installed, c.xdgConfigHome, c.home),
              c.expected);
}

// The row's name becomes part of the test's name, so names must differ within a table and keep to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsFolderRule, ::testing::ValuesIn(folderCases),
                         [](const auto& test) { return std::string(test.param.name); });

struct AppDataCase {
    const char* name;
    bool installed;
    const char* appData; // "" when unset
    const char* expected;
};

// "e:\\" must keep exactly one separator before "mokusera", and the two backslashes that open a
// network share must survive. "C:AppData" has a drive but no separator after it, which Windows
// reads relative to that drive's current folder, so it counts as relative and gives "".
const AppDataCase appDataCases[] = {
    {"PortableKeepsItsFolder", false, "C:\\Users\\u\\AppData\\Roaming", "D:\\Games\\mokusera"},
    {"InstalledUsesAppData", true, "C:\\Users\\u\\AppData\\Roaming",
     "C:\\Users\\u\\AppData\\Roaming\\mokusera"},
    {"TrailingSeparatorsDropped", true, "C:\\Users\\u\\AppData\\Roaming\\\\",
     "C:\\Users\\u\\AppData\\Roaming\\mokusera"},
    {"AppDataAtTheDrivesRoot", true, "e:\\", "e:\\mokusera"},
    {"NetworkShare", true, "\\\\server\\home\\u", "\\\\server\\home\\u\\mokusera"},
    {"RelativeAppDataGivesNoFolder", true, "AppData\\Roaming", ""},
    {"DriveRelativeGivesNoFolder", true, "C:AppData", ""},
    {"UnixPathGivesNoFolder", true, "/home/u", ""},
    {"NothingSetGivesNoFolder", true, "", ""},
};

class AppDataFolderRule : public ::testing::TestWithParam<AppDataCase> {};

TEST_P(AppDataFolderRule, FollowsTheMarkerAndAppData)
{
    const AppDataCase& c = GetParam();
    const std::string program = c.installed ? "C:\\Program Files\\mokusera" : c.expected;
    EXPECT_EQ(platform::appDataFolderFor(program, c.installed, c.appData), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AppDataFolderRule, ::testing::ValuesIn(appDataCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A player's folders often have Japanese names: what is kept in one is read back from it.
TEST(SettingsFolderName, AJapaneseFolderIsMadeWrittenAndReadBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Neither of the two nested folders exists yet, so makeSettingsFolder has to create the parent
    // as well. toStdString gives UTF-8, the encoding in which the platform functions receive the
    // path here.
    const std::string folder =
        QDir::toNativeSeparators(dir.filePath(QStringLiteral("ユーザー/設定"))).toStdString();
    ASSERT_TRUE(platform::makeSettingsFolder(folder));
    const std::string path = platform::pathUnder(folder, "set.txt");
    ASSERT_TRUE(platform::replaceFile(path, "#TRUE#\r\n#FALSE#\r\n"));
    EXPECT_TRUE(platform::fileExists(path));
    // The text is 17 bytes, so a limit of 100 returns all of it, with each \r\n intact. The limit
    // of 4 below cuts it to the first four bytes.
    EXPECT_EQ(platform::readFileStart(path, 100), "#TRUE#\r\n#FALSE#\r\n");
    EXPECT_EQ(platform::readFileStart(path, 4), "#TRU");
}

TEST_F(SettingsFolderHere, WithoutTheMarkerTheProgramFolder)
{
    // The fixture has set the environment variables, yet without a marker they must have no
    // effect.
    EXPECT_EQ(platform::settingsFolder(program()), program());
}

TEST_F(SettingsFolderHere, OnlyAFileOfTheMarkersNameCounts)
{
    // Three near misses: a file with another name, a file with a dot before the marker's name, and
    // a folder with exactly that name. The copy must still count as portable.
    putMarker(QStringLiteral("installed"));
    putMarker(QStringLiteral(".") + QString::fromLatin1(platform::installedMarker));
    QDir(m_dir.path()).mkdir(QString::fromLatin1(platform::installedMarker));
    EXPECT_EQ(platform::settingsFolder(program()), program());
}

} // namespace
