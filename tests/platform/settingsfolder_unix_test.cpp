// Where the installed copy keeps its settings on the X11 and Wayland desktops.

#include "platform/settingsfolder.h"
#include "settingsfolderhere.h"

namespace {

TEST_F(SettingsFolderHere, WithTheMarkerTheUsersFolder)
{
    putMarker(QString::fromLatin1(platform::installedMarker));
    EXPECT_EQ(platform::settingsFolder(program()), "/config/mokusera");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform::settingsFolder(program()), "/home/player/.config/mokusera");
}

} // namespace
