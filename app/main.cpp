#include "app/commandline.h"
#include "app/frmmain.h"
#include "app/version.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/qtruntime.h"
#include "rules/game.h"

#include <QApplication>
#include <iostream>

int main(int argc, char* argv[])
{
    if (argc > 1)
        platform::useParentConsole();
    if (const auto status = app::answerCommandLine(argc, argv, std::cout, std::cerr))
        return *status;
    if (!platform::checkDisplay(argc, argv))
        return 1;
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QLatin1String(app::desktopId));
    platform::QtRuntime runtime;
    rules::Game game(runtime);
    app::FrmMain frmMain(runtime, game);
    runtime.setMainWindow(&frmMain);
    frmMain.Main();
    return QApplication::exec();
}
