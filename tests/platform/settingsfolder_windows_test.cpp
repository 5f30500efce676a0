// Where the installed copy keeps its settings on Windows.

#include "platform/settingsfolder.h"
#include "settingsfolderhere.h"

namespace {

TEST_F(SettingsFolderHere, WithTheMarkerTheUsersApplicationData)
{
    putMarker(QString::fromLatin1(platform::installedMarker));
    EXPECT_EQ(platform::settingsFolder(program()), "C:\\Users\\player\\AppData\\Roaming\\mokusera");
    qunsetenv("APPDATA");
    EXPECT_EQ(platform::settingsFolder(program()), "");
}

} // namespace
