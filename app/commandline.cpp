/*
 * Sorts the program's arguments into a request to play, to show help or the version, or to refuse,
 * and then answers that request. Reading stops at the first argument that settles the matter; if
 * none does, the result keeps its default request and carries the platform and display values
 * found on the way. The answering step prints what is needed and returns an exit status, or no
 * value when the program should go on.
 */
#include "app/commandline.h"

#include "app/version.h"

#include <algorithm>
#include <array>

namespace app {

namespace {

// Qt's options as QGuiApplication, QApplication and the xcb platform take them, without their
// leading dash: Qt reads "--name" the same as "-name". Names that Qt also reads glued to their
// value ("-style=Fusion") are in gluedOptions.
constexpr std::array<std::string_view, 17> optionsWithValue{
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowtitle",       "qwindowicon",   "session",
    "style",           "stylesheet",         "display",       "name",
    "visual",          "geometry",           "title",         "icon",
    "qmljsdebugger"};
// These take no value, so the reader does not skip the argument after them.
constexpr std::array<std::string_view, 5> switches{"reverse", "widgetcount", "testability",
                                                   "nograb", "dograb"};
// style, stylesheet and qmljsdebugger are also in optionsWithValue, so both "-style Fusion" and
// "-style=Fusion" are accepted.
constexpr std::array<std::string_view, 3> gluedOptions{"style", "stylesheet", "qmljsdebugger"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Starts from a fresh CommandLine, so a platform or display read before the deciding argument is
// not carried along.
CommandLine decided(Request request, std::string error = {})
{
    CommandLine line;
    line.request = request;
    line.error = std::move(error);
    return line;
}

} // namespace

CommandLine readCommandLine(const std::vector<std::string_view>& arguments)
{
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Order matters: "--help" after an unknown option is never reached, and right after
        // "-platform" it is taken as that option's value.
        if (argument == "-h" || argument == "--help")
            return decided(Request::Help);
        if (argument == "-v" || argument == "--version")
            return decided(Request::Version);
        const auto refuse = [argument](std::string_view why) {
            return decided(Request::Refuse, std::string(why) + " '" + std::string(argument) + "'");
        };
        // The size test comes first, so an empty argument is refused before its first character is
        // read, and a lone "-" before argument[1] is.
        if (argument.size() < 2 || argument[0] != '-')
            return refuse("unexpected argument");
        // "-name" and "--name" both become "name". A bare "--" becomes an empty name, which is in
        // no list and so ends as an unknown option.
        const std::string_view name = argument.substr(argument[1] == '-' ? 2 : 1);
        if (among(switches, name))
            continue;
        // For "-style=Fusion" the part before the sign is "style", which is listed;
        // "-platform=xcb" is refused. What follows the sign is not looked at.
        if (const auto glue = name.find('='); glue != std::string_view::npos) {
            if (!among(gluedOptions, name.substr(0, glue)))
                return refuse("unknown option");
            continue;
        }
        if (!among(optionsWithValue, name))
            return refuse("unknown option");
        if (i + 1 >= arguments.size())
            return refuse("no value after");
        // Steps onto the value so that the next round does not judge it as an option; it may
        // therefore begin with a dash. Only two values are kept, and a repeated option overwrites
        // the earlier one.
        ++i;
        if (name == "platform")
            line.platform = arguments[i];
        else if (name == "display")
            line.display = arguments[i];
    }
    return line;
}

CommandLine readCommandLine(int argc, const char* const argv[])
{
    // Starts at 1 to leave out the program's name. The views point into argv and copy no text.
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return readCommandLine(arguments);
}

std::string helpText()
{
    return "Usage: mokusera [OPTION]...\n"
           "Play Reversi against the computer in a window: モクセラ, a board game for one.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  -v, --version  show the version and exit\n"
           "\n"
           "Qt's options for the window system, such as -platform NAME, -display DISPLAY\n"
           "or -style STYLE, are passed on to Qt.\n"
           "\n"
           "The game keeps its options in set.txt beside the program; once installed, in\n"
           "$XDG_CONFIG_HOME/mokusera/, or ~/.config/mokusera/ when that is not set.\n";
}

std::string versionText()
{
    return std::string("mokusera ") + programVersion +
           "\n"
           "Copyright (c) 2026 the モクセラ developers\n"
           "This is free software under the MIT License: you may use, copy, change and\n"
           "share it. There is NO WARRANTY, to the extent permitted by law.\n";
}

std::optional<int> answerCommandLine(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    // Help and version go to out with status 0. A refusal leaves the switch and goes to err with
    // status 1, which keeps the error apart from regular output.
    switch (line.request) {
    case Request::Play:
        return std::nullopt;
    case Request::Help:
        out << helpText() << std::flush;
        return 0;
    case Request::Version:
        out << versionText() << std::flush;
        return 0;
    case Request::Refuse:
        break;
    }
    err << "mokusera: " << line.error << "\n"
        << "Try 'mokusera --help' for more information.\n"
        << std::flush;
    return 1;
}

} // namespace app
