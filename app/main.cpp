#include "app/commandline.h"
#include "app/frmmain.h"
#include "app/version.h"
#include "platform/console.h"
#include "platform/decorations.h"
#include "platform/display.h"
#include "platform/qtruntime.h"
#include "platform/startup.h"
#include "platform/window.h"

#include <QApplication>
#include <cstdio>
#include <sstream>

int main(int argc, char* argv[])
{
    if (argc > 1)
        platform::useParentConsole();
    const app::CommandLine line = app::readCommandLine(argc, argv);
    if (line.request != app::Request::Play) {
        // Through stdio: the standard C++ streams would be set up at every start for these lines.
        std::ostringstream out;
        std::ostringstream err;
        const int status = app::answerCommandLine(line, out, err).value_or(0);
        std::fputs(out.str().c_str(), stdout);
        std::fputs(err.str().c_str(), stderr);
        return status;
    }
    platform::FontsAhead fonts;
    platform::DisplayWatch watch({line.platform, line.display});
    QApplication application(argc, argv);
    watch.opened();
    QGuiApplication::setDesktopFileName(QLatin1String(app::desktopId));
    platform::QtRuntime runtime;
    app::FrmMain frmMain(runtime);
    runtime.setMainWindow(&frmMain);
    platform::afterFirstPaint(frmMain, platform::returnFreedMemory);
    // The window's first size comes from the text of its menus.
    fonts.wait();
    {
        // Where the compositor draws the title bar, Qt need not load a graphics driver only to
        // ask whether it may draw one.
        const platform::CompositorDecorations decorations;
        frmMain.Main();
    }
    return QApplication::exec();
}
