// What the program makes of its command line before any window opens.

#include "app/commandline.h"

#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using app::Request;

// Builds an expected result. The defaults leave the texts empty, so a case names only what it
// needs; one that expects a platform or display must pass "" for the error first, as QtOptions
// does.
app::CommandLine line(Request request, std::string error = {}, std::string platform = {},
                      std::string display = {})
{
    app::CommandLine l;
    l.request = request;
    l.error = std::move(error);
    l.platform = std::move(platform);
    l.display = std::move(display);
    return l;
}

// The arguments leave out the program's own name. The views point into string literals, which live
// for the whole run.
struct LineCase {
    const char* name;
    std::vector<std::string_view> arguments;
    app::CommandLine expected;
};

// Reading goes left to right and stops at the first answer or refusal, so --bogus after --version
// is not reported. In QtOptions the closing -h is taken as the value of --qwindowtitle, so the
// result is Play and not Help.
const LineCase lineCases[] = {
    {"Nothing", {}, line(Request::Play)},
    {"Help", {"--help"}, line(Request::Help)},
    {"ShortHelp", {"-h"}, line(Request::Help)},
    {"Version", {"--version"}, line(Request::Version)},
    {"ShortVersion", {"-v"}, line(Request::Version)},
    // Qt's options, with one dash or two, their values apart or glued where Qt takes that; the
    // window system's are kept, the last of each.
    {"QtOptions",
     {"-platform", "wayland", "-platform", "xcb", "--display", ":1", "-style=Fusion", "-reverse",
      "--qwindowtitle", "-h"},
     line(Request::Play, "", "xcb", ":1")},
    {"QtOptionsBeforeVersion", {"-style", "Fusion", "-v"}, line(Request::Version)},
    {"FirstAnswerWins", {"--version", "--help", "--bogus"}, line(Request::Version)},
    {"UnknownBeforeHelp", {"--bogus", "--help"}, line(Request::Refuse, "unknown option '--bogus'")},
    {"UnknownShort", {"-x"}, line(Request::Refuse, "unknown option '-x'")},
    {"ClusteredShorts", {"-hv"}, line(Request::Refuse, "unknown option '-hv'")},
    {"SingleDashHelpIsNotQts", {"-help"}, line(Request::Refuse, "unknown option '-help'")},
    {"GlueOnlyWhereQtTakesIt",
     {"-platform=offscreen"},
     line(Request::Refuse, "unknown option '-platform=offscreen'")},
    {"ValueMissing", {"-style"}, line(Request::Refuse, "no value after '-style'")},
    {"StrayArgument", {"game.txt"}, line(Request::Refuse, "unexpected argument 'game.txt'")},
    {"LoneDash", {"-"}, line(Request::Refuse, "unexpected argument '-'")},
    {"DoubleDash", {"--"}, line(Request::Refuse, "unknown option '--'")},
    {"EmptyArgument", {""}, line(Request::Refuse, "unexpected argument ''")},
};

class CommandLines : public ::testing::TestWithParam<LineCase> {};

// Compares the whole result, so a leftover error, platform or display fails a case even when the
// request is right.
TEST_P(CommandLines, AreReadInOrder)
{
    const app::CommandLine line = app::readCommandLine(GetParam().arguments);
    EXPECT_EQ(line, GetParam().expected);
}

// The case name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLines, ::testing::ValuesIn(lineCases),
                         [](const auto& test) { return std::string(test.param.name); });

// An empty status means the command line ended nothing and the game is to start; a number is the
// exit status.
struct Answer {
    std::optional<int> status;
    std::string out;
    std::string err;
};

// Runs reading and answering together, with string streams in place of the standard ones. The
// program path goes in front because argv[0] is not an option. No null pointer closes the array,
// so the reader has to go by the count.
Answer answer(std::vector<const char*> argv)
{
    argv.insert(argv.begin(), "/usr/games/mokusera");
    std::ostringstream out, err;
    const auto status = app::answerCommandLine(
        app::readCommandLine(static_cast<int>(argv.size()), argv.data()), out, err);
    return {status, out.str(), err.str()};
}

TEST(CommandLineAnswers, HelpAndVersionGoToStandardOutputAndEndWell)
{
    for (const char* option : {"--help", "-h", "--version", "-v"}) {
        const Answer a = answer({option});
        // An empty optional is unequal to 0, so this also fails if the option were to let the game
        // start.
        EXPECT_EQ(a.status, 0) << option;
        EXPECT_FALSE(a.out.empty()) << option;
        EXPECT_EQ(a.err, "") << option;
    }
    EXPECT_NE(answer({"-h"}).out.find("--version"), std::string::npos) << "help names the options";
}

TEST(CommandLineAnswers, VersionNamesTheProgramItsVersionAndLicence)
{
    const std::string out = answer({"--version"}).out;
    // The macro is a string literal joined to the name at compile time. Without a newline, find
    // gives npos and the whole output is compared.
    EXPECT_EQ(out.substr(0, out.find('\n')), "mokusera " MOKUSERA_VERSION);
    EXPECT_NE(out.find("Copyright (c) 2026 the モクセラ developers"), std::string::npos);
    EXPECT_NE(out.find("MIT License"), std::string::npos);
}

TEST(CommandLineAnswers, RefusalGoesToStandardErrorWithAHint)
{
    const Answer a = answer({"--bogus"});
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.out, "");
    // Compared in full, so the wording, both line ends and the order of the two lines are fixed.
    EXPECT_EQ(a.err, "mokusera: unknown option '--bogus'\n"
                     "Try 'mokusera --help' for more information.\n");
}

TEST(CommandLineAnswers, TheGameStartsSilentlyWithQtsOptions)
{
    const Answer a = answer({"-platform", "offscreen", "-style=Fusion"});
    EXPECT_EQ(a.status, std::nullopt);
    // The joined text is empty only if both streams are.
    EXPECT_EQ(a.out + a.err, "");
}

} // namespace
