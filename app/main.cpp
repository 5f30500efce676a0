#include "app/frmmain.h"
#include "platform/display.h"
#include "platform/qtruntime.h"
#include "rules/game.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (!platform::checkDisplay(argc, argv))
        return 1;
    QApplication application(argc, argv);
    platform::QtRuntime runtime;
    rules::Game game(runtime);
    app::FrmMain frmMain(runtime, game);
    runtime.setMainWindow(&frmMain);
    frmMain.Main();
    return QApplication::exec();
}
