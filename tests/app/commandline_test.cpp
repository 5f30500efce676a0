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

struct LineCase {
    const char* name;
    std::vector<std::string_view> arguments;
    app::CommandLine expected;
};

const LineCase lineCases[] = {
    {"Nothing", {}, {Request::Play, {}}},
    {"Help", {"--help"}, {Request::Help, {}}},
    {"ShortHelp", {"-h"}, {Request::Help, {}}},
    {"Version", {"--version"}, {Request::Version, {}}},
    {"ShortVersion", {"-v"}, {Request::Version, {}}},
    // Qt's options, with one dash or two, their values apart or glued where Qt takes that.
    {"QtOptions",
     {"-platform", "xcb", "--display", ":1", "-style=Fusion", "-reverse", "--qwindowtitle", "-h"},
     {Request::Play, {}}},
    {"QtOptionsBeforeVersion", {"-style", "Fusion", "-v"}, {Request::Version, {}}},
    {"FirstAnswerWins", {"--version", "--help", "--bogus"}, {Request::Version, {}}},
    {"UnknownBeforeHelp", {"--bogus", "--help"}, {Request::Refuse, "unknown option '--bogus'"}},
    {"UnknownShort", {"-x"}, {Request::Refuse, "unknown option '-x'"}},
    {"ClusteredShorts", {"-hv"}, {Request::Refuse, "unknown option '-hv'"}},
    {"SingleDashHelpIsNotQts", {"-help"}, {Request::Refuse, "unknown option '-help'"}},
    {"GlueOnlyWhereQtTakesIt",
     {"-platform=offscreen"},
     {Request::Refuse, "unknown option '-platform=offscreen'"}},
    {"ValueMissing", {"-style"}, {Request::Refuse, "no value after '-style'"}},
    {"StrayArgument", {"game.txt"}, {Request::Refuse, "unexpected argument 'game.txt'"}},
    {"LoneDash", {"-"}, {Request::Refuse, "unexpected argument '-'"}},
    {"DoubleDash", {"--"}, {Request::Refuse, "unknown option '--'"}},
    {"EmptyArgument", {""}, {Request::Refuse, "unexpected argument ''"}},
};

class CommandLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLines, AreReadInOrder)
{
    const app::CommandLine line = app::readCommandLine(GetParam().arguments);
    EXPECT_EQ(line.request, GetParam().expected.request);
    EXPECT_EQ(line.error, GetParam().expected.error);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLines, ::testing::ValuesIn(lineCases),
                         [](const auto& test) { return std::string(test.param.name); });

struct Answer {
    std::optional<int> status;
    std::string out;
    std::string err;
};

Answer answer(std::vector<const char*> argv)
{
    argv.insert(argv.begin(), "/usr/games/mokusera");
    std::ostringstream out, err;
    const auto status =
        app::answerCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    return {status, out.str(), err.str()};
}

TEST(CommandLineAnswers, HelpAndVersionGoToStandardOutputAndEndWell)
{
    for (const char* option : {"--help", "-h", "--version", "-v"}) {
        const Answer a = answer({option});
        EXPECT_EQ(a.status, 0) << option;
        EXPECT_FALSE(a.out.empty()) << option;
        EXPECT_EQ(a.err, "") << option;
    }
    EXPECT_NE(answer({"-h"}).out.find("--version"), std::string::npos) << "help names the options";
}

TEST(CommandLineAnswers, VersionNamesTheProgramItsVersionAndLicence)
{
    const std::string out = answer({"--version"}).out;
    EXPECT_EQ(out.substr(0, out.find('\n')), "mokusera " MOKUSERA_VERSION);
    EXPECT_NE(out.find("Copyright (c) 2026 the モクセラ developers"), std::string::npos);
    EXPECT_NE(out.find("MIT License"), std::string::npos);
}

TEST(CommandLineAnswers, RefusalGoesToStandardErrorWithAHint)
{
    const Answer a = answer({"--bogus"});
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.out, "");
    EXPECT_EQ(a.err, "mokusera: unknown option '--bogus'\n"
                     "Try 'mokusera --help' for more information.\n");
}

TEST(CommandLineAnswers, TheGameStartsSilentlyWithQtsOptions)
{
    const Answer a = answer({"-platform", "offscreen", "-style=Fusion"});
    EXPECT_EQ(a.status, std::nullopt);
    EXPECT_EQ(a.out + a.err, "");
}

} // namespace
