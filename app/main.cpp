#include "app/commandline.h"
#include "app/frmmain.h"
#include "app/version.h"
#include "platform/display.h"
#include "platform/qtruntime.h"
#include "rules/game.h"

#include <QApplication>
#include <iostream>

int main(int argc, char* argv[])
{
    const app::CommandLine line = app::readCommandLine(argc, argv);
    if (const auto status = app::answerCommandLine(line, std::cout, std::cerr))
        return *status;
    platform::DisplayWatch watch({line.platform, line.display});
    QApplication application(argc, argv);
    watch.opened();
    QGuiApplication::setDesktopFileName(QLatin1String(app::desktopId));
    platform::QtRuntime runtime;
    rules::Game game(runtime);
    app::FrmMain frmMain(runtime, game);
    runtime.setMainWindow(&frmMain);
    frmMain.Main();
    return QApplication::exec();
}
