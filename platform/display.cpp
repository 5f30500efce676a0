/*
 * Carries Qt's messages through its start-up by way of one shared pointer, watching, which
 * DisplayWatch fills and holdOrFail uses whenever Qt reports something. Ordinary messages queue
 * there until opened() replays them in order. A fatal one ends the process inside the handler,
 * with a line that cannotOpenLine builds from the environment and the names platformsTried lists.
 */
#include "platform/display.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace {

std::string variable(const char* name)
{
    // An unset variable and an empty one come out alike.
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The platforms Qt tries in turn, as it chooses them on a desktop of this system.
std::vector<std::string> platformsTried(const DisplayRequest& request)
{
    std::string names = request.platform;
    if (names.empty())
        names = variable("QT_QPA_PLATFORM");
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (names.empty()) {
        const bool wayland =
            !variable("WAYLAND_DISPLAY").empty() || variable("XDG_SESSION_TYPE") == "wayland";
        names = wayland ? "wayland;xcb" : "xcb";
    }
#endif
    std::vector<std::string> platforms;
    // For "wayland;xcb" the passes start at 0 and 8, and 12 ends the loop. An empty string gets
    // one pass, whose empty name is dropped.
    for (std::size_t start = 0; start <= names.size();) {
        const std::size_t end = std::min(names.find(';', start), names.size());
        // Qt reads options after a colon: "xcb:option".
        std::string name = names.substr(start, end - start);
        name = name.substr(0, name.find(':'));
        if (!name.empty())
            platforms.push_back(std::move(name));
        start = end + 1;
    }
    return platforms;
}

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Collects messages and reports failure for the watch under way.
struct Watching {
    DisplayRequest request;
    QtMessageHandler previous = nullptr;
    struct Held {
        QtMsgType type;
        std::string file, function, category;
        int line;
        QString text;
    };
    std::vector<Held> held;
};
std::unique_ptr<Watching> watching;

void holdOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        // The context's pointers may not outlive this call, so their text is copied; a null one
        // becomes empty, since std::string cannot be built from null.
        watching->held.push_back({type, context.file ? context.file : "",
                                  context.function ? context.function : "",
                                  context.category ? context.category : "", context.line, text});
        return;
    }
    // Qt would abort with advice to reinstall; the player needs to know which display it was.
    std::string line = cannotOpenLine(watching->request);
    if (!text.contains(QLatin1String("platform plugin")))
        line = "mokusera: " + text.section(QLatin1Char('\n'), 0, 0).toStdString() + "\n";
    std::fputs(line.c_str(), stderr);
    // _Exit flushes no streams, so all of them are flushed here.
    std::fflush(nullptr);
    // Qt's start-up is half done and must not be unwound: leave from here.
    std::_Exit(1);
}

} // namespace

std::string cannotOpenLine(const DisplayRequest& request)
{
    std::vector<std::string> displays;
    for (const std::string& platform : platformsTried(request)) {
        std::string display;
        // A prefix test, so "wayland-egl" counts too.
        if (platform.rfind("wayland", 0) == 0) {
            std::string name = variable("WAYLAND_DISPLAY");
            display = "the Wayland display " + quoted(name.empty() ? "wayland-0" : name);
        } else if (platform == "xcb") {
            const std::string name =
                request.display.empty() ? variable("DISPLAY") : request.display;
            display = name.empty() ? "an X display (DISPLAY is not set)"
                                   : "the X display " + quoted(name);
        } else {
            display = "the window system " + quoted(platform);
        }
        // Two platforms can lead to the same display, as "wayland;wayland-egl" does; it is named
        // once.
        if (std::find(displays.begin(), displays.end(), display) == displays.end())
            displays.push_back(std::move(display));
    }
    std::string line = "mokusera: cannot open ";
    for (std::size_t i = 0; i < displays.size(); ++i)
        line += (i > 0 ? " or " : "") + displays[i];
    // Nothing is left to name when the list holds only separators, such as ";".
    if (displays.empty())
        line += "the window system";
    return line + "\n";
}

DisplayWatch::DisplayWatch(DisplayRequest request)
{
    // Filled before the handler goes in, because holdOrFail dereferences it without a check.
    watching = std::make_unique<Watching>(Watching{std::move(request), nullptr, {}});
    watching->previous = qInstallMessageHandler(holdOrFail);
}

DisplayWatch::~DisplayWatch()
{
    opened();
}

void DisplayWatch::opened()
{
    if (!watching)
        return;
    // Emptying watching makes a second call, such as the destructor's after an explicit opened(),
    // return at once.
    const std::unique_ptr<Watching> done = std::move(watching);
    // Restored before the replay: otherwise each message would come back to holdOrFail, with
    // watching now null.
    qInstallMessageHandler(done->previous);
    for (const Watching::Held& m : done->held) {
        const QMessageLogContext context(m.file.c_str(), m.line, m.function.c_str(),
                                         m.category.c_str());
        qt_message_output(m.type, context, m.text);
    }
}

} // namespace platform
