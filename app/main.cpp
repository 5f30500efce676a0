#include "app/commandline.h"
#include "app/frmmain.h"
#include "app/version.h"
#include "platform/console.h"
#include "platform/decorations.h"
#include "platform/display.h"
#include "platform/qtruntime.h"

#include <QApplication>
#include <iostream>

int main(int argc, char* argv[])
{
    if (argc > 1)
        platform::useParentConsole();
    const app::CommandLine line = app::readCommandLine(argc, argv);
    if (const auto status = app::answerCommandLine(line, std::cout, std::cerr))
        return *status;
    platform::DisplayWatch watch({line.platform, line.display});
    QApplication application(argc, argv);
    watch.opened();
    QGuiApplication::setDesktopFileName(QLatin1String(app::desktopId));
    platform::QtRuntime runtime;
    app::FrmMain frmMain(runtime);
    runtime.setMainWindow(&frmMain);
    {
        // Where the compositor draws the title bar, Qt need not load a graphics driver only to
        // ask whether it may draw one.
        const platform::CompositorDecorations decorations;
        frmMain.Main();
    }
    return QApplication::exec();
}
