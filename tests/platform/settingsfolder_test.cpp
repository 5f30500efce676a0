// Where set.txt lives: beside a program that runs from its own folder, in the user's
// configuration folder for the installed copy.

#include "platform/files.h"
#include "platform/settingsfolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

struct FolderCase {
    const char* name;
    bool installed;
    const char* xdgConfigHome; // "" when unset
    const char* home;
    const char* expected;
};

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
    const std::string program = c.installed ? "/usr/lib/games/mokusera" : c.expected;
    EXPECT_EQ(platform::settingsFolderFor(program, c.installed, c.xdgConfigHome, c.home),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFolderRule, ::testing::ValuesIn(folderCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The rule over the real environment and a real marker file.
class SettingsFolderHere : public ::testing::Test {
protected:
    SettingsFolderHere() : m_xdg(qgetenv("XDG_CONFIG_HOME")), m_home(qgetenv("HOME"))
    {
        EXPECT_TRUE(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", "/config");
        qputenv("HOME", "/home/player");
    }
    ~SettingsFolderHere() override
    {
        qputenv("XDG_CONFIG_HOME", m_xdg);
        qputenv("HOME", m_home);
    }

    std::string program() const { return QDir::toNativeSeparators(m_dir.path()).toStdString(); }
    void putMarker(const QString& name)
    {
        QFile marker(m_dir.filePath(name));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }

    QTemporaryDir m_dir;
    QByteArray m_xdg;
    QByteArray m_home;
};

TEST_F(SettingsFolderHere, WithoutTheMarkerTheProgramFolder)
{
    EXPECT_EQ(platform::settingsFolder(program()), program());
}

TEST_F(SettingsFolderHere, WithTheMarkerTheUsersFolder)
{
    putMarker(QString::fromLatin1(platform::installedMarker));
    EXPECT_EQ(platform::settingsFolder(program()), "/config/mokusera");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform::settingsFolder(program()), "/home/player/.config/mokusera");
}

TEST_F(SettingsFolderHere, OnlyAFileOfTheMarkersNameCounts)
{
    putMarker(QStringLiteral("installed"));
    putMarker(QStringLiteral(".") + QString::fromLatin1(platform::installedMarker));
    QDir(m_dir.path()).mkdir(QString::fromLatin1(platform::installedMarker));
    EXPECT_EQ(platform::settingsFolder(program()), program());
}

} // namespace
