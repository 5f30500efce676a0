/*
 * Resolves the help page against the runtime's program folder and passes it to the browser,
 * falling back to a message box.
 */
#include "app/helpcommand.h"

#include "platform/browser.h"
#include "platform/files.h"

#include <string>

namespace app {

void helpHelpClick(platform::Runtime& runtime)
{
    const std::string page = platform::pathUnder(runtime.programFolder(), "help/help.htm");
    // Only a false result brings up the box, which ends with the path that was tried.
    if (!platform::openInBrowser(page))
        runtime.messageBox("ヘルプを表示するブラウザを起動できませんでした。\r\n" + page,
                           platform::MsgButtons::Ok);
}

} // namespace app
