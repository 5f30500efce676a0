#pragma once

// The command line, answered before any window system is opened, so that --help and --version
// work with no display at all. Qt's own options are left in place for QApplication to take;
// anything else is refused.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class Request {
    Play,    // no options, or only Qt's: start the game
    Help,    // -h, --help
    Version, // -v, --version
    Refuse,  // an unknown option, a stray argument, or a Qt option without its value
};

struct CommandLine {
    Request request = Request::Play;
    std::string error; // why an argument was refused, naming it
    // The values of Qt's -platform and -display options, the last of each; empty where not given.
    std::string platform;
    std::string display;
    bool operator==(const CommandLine&) const = default;
};

// Reads the arguments after the program's name, in order: the first -h, -v or refused argument
// decides. A Qt option that takes a value takes the next argument with it.
[[nodiscard]] CommandLine readCommandLine(const std::vector<std::string_view>& arguments);
// The same for main's arguments, the program's name first.
[[nodiscard]] CommandLine readCommandLine(int argc, const char* const argv[]);

[[nodiscard]] std::string helpText();
// "mokusera <version>", then the copyright and the licence.
[[nodiscard]] std::string versionText();

// Answers the command line: prints the help or the version on out, or why an argument was
// refused on err. Returns the exit status when the program ends here, nothing when the game
// starts.
[[nodiscard]] std::optional<int> answerCommandLine(const CommandLine& line, std::ostream& out,
                                                   std::ostream& err);

} // namespace app
