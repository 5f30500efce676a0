// The settings file on its own: the exact bytes written, what the reader makes of any bytes, how
// file values land on the controls, and writes that fail without losing the old file.

#include "platform/settingsfolder.h"
#include "settings/settings.h"
#include "support/settingsfiles.h"
#include "support/tempfolder.h"

#include <QString>
#include <QtGlobal>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using settings::SettingsValues;
using testing_support::initialFile;
using testing_support::lines;
using testing_support::readBytes;
using testing_support::TempFolder;
using testing_support::writeBytes;

using namespace std::string_literals;

// The parameters stand in the order of the file's eight lines. Going through a function also lets
// the cases below write 0 for false, which would be a harder read inside a braced SettingsValues.
SettingsValues values(bool first, bool second, bool lv1, bool lv2, bool lv3, std::int16_t learn,
                      bool white, bool black)
{
    return {first, second, lv1, lv2, lv3, learn, white, black};
}

// Gives a short text so that a failed comparison can be read: second, lv3, learn 2 and black come
// out as "01 001 2 01". The groups follow the frames of buttons, with the number between them.
std::string describe(const SettingsValues& v)
{
    return std::to_string(v.first) + std::to_string(v.second) + " " + std::to_string(v.lv1) +
           std::to_string(v.lv2) + std::to_string(v.lv3) + " " + std::to_string(v.learn) + " " +
           std::to_string(v.white) + std::to_string(v.black);
}

TEST(SettingsFormat, InitialStatesGiveTheExact63Bytes)
{
    EXPECT_EQ(settings::formatSettings(settings::initialSettings), initialFile);
    EXPECT_EQ(initialFile.size(), 63u);
    // Every line ends in CR LF, the last one too. Four false lines of 9 bytes, three true lines of
    // 8 and the number line of 3 make 63.
    EXPECT_EQ(settings::formatSettings(values(false, true, false, false, true, 2, false, true)),
              "#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n#TRUE#\r\n2\r\n#FALSE#\r\n#TRUE#\r\n");
}

// All 128 mixes of the seven switches are tried with seven numbers, 896 in all. That includes two
// buttons on in one frame and numbers the check box refuses, because the format stores what it is
// given and leaves such rules to applyToControls.
TEST(SettingsFormat, EveryValueSurvivesFormatThenParse)
{
    for (int bits = 0; bits < 128; ++bits) {
        for (const std::int16_t learn :
             std::initializer_list<std::int16_t>{0, 1, 2, -1, 5, -32768, 32767}) {
            // Bits 0 to 4 are the five switches before the number, and bits 5 and 6 the two after
            // it. For example, 66 is 64 + 2, so bits 6 and 1 are set and only black and second are
            // on.
            const auto bit = [bits](int n) { return ((bits >> n) & 1) != 0; };
            const SettingsValues v =
                values(bit(0), bit(1), bit(2), bit(3), bit(4), learn, bit(5), bit(6));
            EXPECT_EQ(settings::parseSettings(settings::formatSettings(v)), v) << describe(v);
        }
    }
}

// Raw bytes and what the reader should make of them. The bytes are a std::string because some
// cases contain NUL, which would end a C string early.
struct ReadCase {
    const char* name;
    std::string bytes;
    SettingsValues expected;
};

// Shows the case by name in a failure, which matters here because some cases hold a megabyte or
// unprintable bytes.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsReader : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsReader, ReadsTheValuesItCanAndCountsTheRestAsFalseOrZero)
{
    // Both sides are compared as text, so a mismatch prints the switches and the number instead of
    // a block of bytes.
    EXPECT_EQ(describe(settings::parseSettings(GetParam().bytes)), describe(GetParam().expected));
}

const std::string yes = "#TRUE#";
const std::string no = "#FALSE#";
// Empty braces set every switch to false and the number to 0, which is also what the reader gives
// for a file it can make nothing of.
const SettingsValues none{};
const SettingsValues allOn = values(true, true, true, true, true, 2, true, true);

// A value belongs to its line number, so a line that cannot be read counts as false or 0 and the
// lines after it keep their places. CR, LF and CR LF each end a line. Only the exact word between
// # signs is true, with spaces or tabs allowed around it. A line may be 64 bytes long: 58 spaces
// and the 6 bytes of the true mark are read, while 59 spaces make 65 and are not. The number must
// fit in 16 bits, so 32767 would be read but 32768 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Bytes, SettingsReader,
    ::testing::Values(
        ReadCase{"EmptyFile", "", none},
        ReadCase{"ShortFile", yes + "\r\n" + yes + "\r\n", values(true, true, 0, 0, 0, 0, 0, 0)},
        ReadCase{"NoLineEndAfterTheLastValue", lines({yes, yes, yes, yes, yes, "2", yes}) + yes,
                 allOn},
        ReadCase{"LfOnly", lines({yes, yes, yes, yes, yes, "2", yes, yes}, "\n"), allOn},
        ReadCase{"CrOnly", lines({yes, yes, yes, yes, yes, "2", yes, yes}, "\r"), allOn},
        ReadCase{"NoLineEndsAtAll", yes + yes + yes, none},
        ReadCase{"CrCrLfIsALineEndAndAnEmptyLine", yes + "\r\r\n" + yes,
                 values(true, false, true, 0, 0, 0, 0, 0)},
        ReadCase{"ByteOrderMarkAtTheStart", "\xEF\xBB\xBF" + initialFile,
                 settings::initialSettings},
        ReadCase{"ByteOrderMarkLaterIsNoValue", yes + "\r\n\xEF\xBB\xBF" + yes + "\r\n" + yes,
                 values(true, false, true, 0, 0, 0, 0, 0)},
        ReadCase{"SpacesAndTabsAround",
                 lines({" #TRUE#", "#TRUE#\t", " \t#FALSE# ", no, no, "  2  ", yes, no}),
                 values(true, true, false, false, false, 2, true, false)},
        ReadCase{"OtherFormsOfTrueAreFalseAndReadingGoesOn",
                 lines({"#true#", "True", "-1", "1", "# TRUE #", "1", "TRUE", yes}),
                 values(0, 0, 0, 0, 0, 1, false, true)},
        ReadCase{"SeveralValuesOnOneLineAreNone",
                 lines({"#TRUE#,#FALSE#", "#TRUE# #TRUE#", yes, no, no, "1 2", yes, no}),
                 values(false, false, true, false, false, 0, true, false)},
        ReadCase{"SignsAndLeadingZeros", lines({yes, no, yes, no, no, "+0002"}),
                 values(true, false, true, false, false, 2, 0, 0)},
        ReadCase{"NegativeNumber", lines({no, no, no, no, no, "-7", yes}),
                 values(0, 0, 0, 0, 0, -7, true, false)},
        ReadCase{"SixteenBitBounds", lines({no, no, no, no, no, "-32768"}),
                 values(0, 0, 0, 0, 0, -32768, 0, 0)},
        ReadCase{"OverflowIsNoValue", lines({yes, no, yes, no, no, "32768", yes, no}),
                 values(true, false, true, false, false, 0, true, false)},
        ReadCase{"HugeNumberIsNoValue",
                 lines({yes, no, yes, no, no, "-99999999999999999999999", yes}),
                 values(true, false, true, false, false, 0, true, false)},
        ReadCase{"NumberWithTextIsNoValue", lines({no, no, no, no, no, "2x", yes}),
                 values(0, 0, 0, 0, 0, 0, true, false)},
        ReadCase{"LoneSignIsNoValue", lines({no, no, no, no, no, "-", yes}),
                 values(0, 0, 0, 0, 0, 0, true, false)},
        ReadCase{"WrongTypePerLine", lines({"0", no, no, no, no, yes, "2", yes}),
                 values(0, 0, 0, 0, 0, 0, false, true)},
        ReadCase{"NulBytes", lines({yes + "\0"s, "\0"s, yes, no, no, "2\0"s, yes, no}),
                 values(false, false, true, false, false, 0, true, false)},
        ReadCase{"BinaryGarbage", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe"s, none},
        ReadCase{"LinesAfterTheEighthAreNeverRead", initialFile + "garbage\r\n" + yes + "\r\n",
                 settings::initialSettings},
        ReadCase{"LineOfTheLongestLength", lines({std::string(58, ' ') + yes, yes}),
                 values(true, true, 0, 0, 0, 0, 0, 0)},
        ReadCase{"LongerLineIsNoValueAndReadingGoesOn", lines({std::string(59, ' ') + yes, yes}),
                 values(false, true, 0, 0, 0, 0, 0, 0)},
        // A first line past the reading limit: the file counts as ending inside it.
        ReadCase{"MegabyteLine", std::string(1 << 20, 'x') + "\r\n" + initialFile, none},
        // Line 8 ends exactly at the reading limit of 531 bytes...
        ReadCase{"LastLineEndsAtTheLimit",
                 std::string(511, 'x') + lines({"", "", "", "", "", "", ""}) + yes,
                 values(0, 0, 0, 0, 0, 0, 0, true)},
        // ...but when the file goes on past it, the limit cuts that line and it holds nothing.
        ReadCase{"LastLineCutByTheLimit",
                 std::string(511, 'x') + lines({"", "", "", "", "", "", ""}) + yes + "\r\n", none}),
    [](const auto& test) { return std::string(test.param.name); });

// The state of the controls before, the values from the file and the state after. The state before
// matters because a refused value leaves some controls as they were.
struct ApplyCase {
    const char* name;
    SettingsValues controls;
    SettingsValues file;
    SettingsValues expected;
};

void PrintTo(const ApplyCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsApply : public ::testing::TestWithParam<ApplyCase> {};

// Three groups act as frames in which one button at most stays on: first and second, the three
// levels, and white and black. Values are applied in file order, so when several in a frame are
// true, the last one remains.
TEST_P(SettingsApply, FileValuesLandOnTheControlsByTheFrameRule)
{
    const ApplyCase& c = GetParam();
    EXPECT_EQ(describe(settings::applyToControls(c.controls, c.file)), describe(c.expected));
}

// Differs from the files used with it in the number and in the last frame, so a control that kept
// its value can be told from one that was set.
const SettingsValues learnedBlack = values(false, true, false, true, false, 1, false, true);

// The number is accepted as 0, 1 or 2, while 5 and -1 are refused. In CheckBoxFiveIsRefused, first
// and lv1 from the file are already on when the 5 is reached, so the check box stays at 1 and the
// last frame stays on black, although the file asks for white.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsApply,
    ::testing::Values(
        ApplyCase{"InitialFile", learnedBlack, settings::initialSettings,
                  settings::initialSettings},
        ApplyCase{"NothingOnLeavesEveryFrameEmpty", settings::initialSettings, none, none},
        ApplyCase{"TheLastTrueButtonOfAFrameWins", none,
                  values(true, true, true, false, true, 0, true, true),
                  values(false, true, false, false, true, 0, false, true)},
        ApplyCase{"FirstTwoLevels", none, values(0, 0, true, true, false, 0, 0, 0),
                  values(0, 0, false, true, false, 0, 0, 0)},
        ApplyCase{"GrayedCheckBox", none, values(0, 0, 0, 0, 0, 2, 0, 0),
                  values(0, 0, 0, 0, 0, 2, 0, 0)},
        // A refused check-box value stops there: the first five are set, the rest keep theirs.
        ApplyCase{"CheckBoxFiveIsRefused", learnedBlack,
                  values(true, false, true, false, false, 5, true, false),
                  values(true, false, true, false, false, 1, false, true)},
        ApplyCase{"NegativeCheckBoxIsRefused", learnedBlack,
                  values(false, false, false, false, true, -1, true, false),
                  values(false, false, false, false, true, 1, false, true)}),
    [](const auto& test) { return std::string(test.param.name); });

// Linux counts in rchar the bytes this process has got from read calls, cached or not. The result
// is -1 where the counter cannot be read.
long bytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = -1;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

TEST(SettingsFile, ReadsAtMostTheLimitWhateverTheFileSize)
{
    TempFolder folder;
    // A sparse file of 4 GiB that begins like a real one.
    const std::string huge = folder.file("huge.txt");
    writeBytes(huge, "#FALSE#\r\n#TRUE#\r\n");
    // Growing a file with truncate leaves a hole that reads as zero bytes and takes up almost no
    // disk space. The LL is needed because 4 << 30 does not fit in an int.
    ASSERT_EQ(::truncate(huge.c_str(), 4LL << 30), 0);
    // Eight megabytes on one line, then a whole file.
    const std::string longLine = folder.file("long.txt");
    writeBytes(longLine, std::string(8 << 20, '#') + "\r\n" + initialFile);

    // Without the counter both measurements would be -1, the difference 0, and the limits below
    // would pass without testing anything.
    ASSERT_GE(bytesReadSoFar(), 0) << "no /proc/self/io to count reads";
    long before = bytesReadSoFar();
    EXPECT_EQ(settings::readSettingsFile(huge), values(false, true, 0, 0, 0, 0, 0, 0));
    // The one extra byte allows the reader to find out whether the file goes on past the limit.
    // The other 512 leave room for the measuring itself, since the first look at the counter is
    // only added to it after its value has been produced.
    EXPECT_LE(bytesReadSoFar() - before, static_cast<long>(settings::kMaxFileBytes + 1 + 512));

    before = bytesReadSoFar();
    // A complete file follows the long line, but it lies beyond the limit and must not be reached.
    EXPECT_EQ(settings::readSettingsFile(longLine), none);
    EXPECT_LE(bytesReadSoFar() - before, static_cast<long>(settings::kMaxFileBytes + 1 + 512));
}

// The two fail at different points: a missing file cannot be opened, while Linux lets a folder be
// opened for reading and fails the read.
TEST(SettingsFile, UnreadableFilesGiveAllFalse)
{
    TempFolder folder;
    EXPECT_EQ(settings::readSettingsFile(folder.file("missing.txt")), none);
    EXPECT_EQ(settings::readSettingsFile(folder.path().string()), none) << "a folder";
}

TEST(SettingsFile, WriteReplacesTheWholeFileAndKeepsItsMode)
{
    TempFolder folder;
    const std::string path = folder.file("set.txt");
    ASSERT_TRUE(settings::writeSettingsFile(path, settings::initialSettings));
    EXPECT_EQ(readBytes(path), initialFile);

    // Far longer than the 63 bytes of a settings file, so a write that did not cut off the old
    // contents would leave a tail of z behind.
    writeBytes(path, std::string(5000, 'z'));
    // Group may read and others may not, which is unlikely to be what a newly created file gets by
    // default, so the mode found later must have been carried over.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const SettingsValues later = values(false, true, false, false, true, 2, false, true);
    ASSERT_TRUE(settings::writeSettingsFile(path, later));
    EXPECT_EQ(readBytes(path), settings::formatSettings(later));
    struct stat info = {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // st_mode also holds the file type; the mask leaves only the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // Counts the entries of the folder. More than one would mean that a temporary file from the
    // write was left there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
        << "nothing left beside set.txt";
}

TEST(SettingsFile, ReadOnlyFileStaysExactlyAsItWas)
{
    TempFolder folder;
    const std::string path = folder.file("set.txt");
    const std::string old = "#FALSE#\r\n#TRUE#\r\n";
    writeBytes(path, old);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    struct stat before = {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    // Also when run by an administrator, whom the system would let write. The player is not
    // told, but the log is.
    static std::vector<std::string> warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            // Other categories and levels are ignored, so an unrelated Qt message cannot upset the
            // count below.
            if (type == QtWarningMsg && context.category == std::string_view("mokusera.settings"))
                warnings.push_back(text.toStdString());
        });
    EXPECT_FALSE(settings::writeSettingsFile(path, settings::initialSettings));
    // The handler belongs to the whole process, so it is put back before the assertions, one of
    // which could leave the test early.
    qInstallMessageHandler(previous);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];

    struct stat after = {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(readBytes(path), old);
    // Replacing a file by renaming a new one over it needs only a writable folder and ignores the
    // file's own mode. The inode number would give that away even if the bytes were the same.
    EXPECT_EQ(after.st_ino, before.st_ino) << "replaced behind its back";
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// Runs writeSettingsFile in a child process whose files may not grow past limit bytes, so the
// write stops part way as on a full disk; returns what the call returned.
bool writeWithSizeLimit(const std::string& path, const SettingsValues& v, rlim_t limit)
{
    // The limit applies to a whole process, and an ordinary process cannot raise the hard limit
    // again once it is lowered. A child keeps it away from the other tests.
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN); // the write fails with an error instead of killing us
        // The child leaves through _exit, which skips exit handlers and does not flush output
        // buffers copied from the parent. It must never return into the test, or the remaining
        // tests would run twice. The result of the write travels back as the exit code, with 0 for
        // success.
        const rlimit cap{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &cap);
        ::_exit(settings::writeSettingsFile(path, v) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit code, so that counts as a test failure and is not
    // taken for a write that failed properly.
    EXPECT_TRUE(WIFEXITED(status));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SettingsFile, WriteThatStopsPartWayLeavesTheOldFileWhole)
{
    TempFolder folder;
    const std::string path = folder.file("set.txt");
    const SettingsValues old = values(false, true, false, true, false, 1, false, true);
    ASSERT_TRUE(settings::writeSettingsFile(path, old));

    // The text is 63 bytes long, so a limit of 20 stops it inside the third line.
    EXPECT_FALSE(writeWithSizeLimit(path, settings::initialSettings, 20));
    EXPECT_EQ(readBytes(path), settings::formatSettings(old));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
        << "the half-written file was left behind";

    // With no old file, no file at all rather than a part of one.
    const std::string fresh = folder.file("fresh.txt");
    EXPECT_FALSE(writeWithSizeLimit(fresh, settings::initialSettings, 20));
    EXPECT_FALSE(std::filesystem::exists(fresh));

    // The same child with room enough writes, so the limit is what failed it.
    EXPECT_TRUE(writeWithSizeLimit(path, settings::initialSettings, 4096));
    EXPECT_EQ(readBytes(path), initialFile);
}

// The warnings logged in the settings' category while it lives.
class SettingsWarnings {
public:
    // The handler is swapped first and remembered for the destructor; then what an earlier object
    // collected is dropped, because the list is shared.
    SettingsWarnings() : m_previous(qInstallMessageHandler(&record)) { logged().clear(); }
    // Runs even when an assertion leaves the test early, so a later test never logs through this
    // handler.
    ~SettingsWarnings() { qInstallMessageHandler(m_previous); }
    // A copy would put the old handler back a second time, possibly while another object's handler
    // was in use.
    SettingsWarnings(const SettingsWarnings&) = delete;
    SettingsWarnings& operator=(const SettingsWarnings&) = delete;

    // Shared by all objects of the class, because the handler is a plain function without an
    // object to store into. Only one should therefore live at a time.
    static std::vector<std::string>& logged()
    {
        static std::vector<std::string> lines;
        return lines;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtWarningMsg && context.category == std::string_view("mokusera.settings"))
            logged().push_back(text.toStdString());
    }
    QtMessageHandler m_previous;
};

TEST(SettingsFile, TheFirstWriteMakesTheMissingFoldersForTheUserAlone)
{
    TempFolder folder;
    // Neither of the two folders in this path exists yet, so the write has to create both.
    const std::string path = folder.file("config/mokusera/set.txt");
    SettingsWarnings warnings;
    ASSERT_TRUE(settings::writeSettingsFile(path, settings::initialSettings));
    EXPECT_EQ(readBytes(path), initialFile);
    EXPECT_TRUE(warnings.logged().empty());
    for (const char* made : {"config", "config/mokusera"}) {
        struct stat info = {};
        ASSERT_EQ(::stat(folder.file(made).c_str(), &info), 0) << made;
        // Each folder is checked by itself, because creating nested folders in one call can give
        // the outer one a different mode from the inner one.
        EXPECT_EQ(info.st_mode & 07777, 0700u) << made;
    }
}

TEST(SettingsFile, AFolderThatCannotBeMadeIsLoggedOnceAndNothingIsWritten)
{
    TempFolder folder;
    // A plain file takes the name the outer folder needs, so creating the folders fails whatever
    // rights the user running the test has.
    writeBytes(folder.file("config"), "a file where the folder should be");
    const std::string path = folder.file("config/mokusera/set.txt");
    SettingsWarnings warnings;
    EXPECT_FALSE(settings::writeSettingsFile(path, settings::initialSettings));
    ASSERT_EQ(warnings.logged().size(), 1u);
    // The warning has to contain the folder's path, so that whoever reads the log can see where
    // the trouble is.
    EXPECT_NE(warnings.logged()[0].find(folder.file("config/mokusera")), std::string::npos)
        << warnings.logged()[0];
    // The file in the way belongs to somebody else as far as the settings are concerned, so it
    // must not be removed to make room.
    EXPECT_EQ(readBytes(folder.file("config")), "a file where the folder should be");
}

TEST(SettingsFile, NowhereToKeepTheFileIsLoggedOnce)
{
    SettingsWarnings warnings;
    EXPECT_FALSE(settings::writeSettingsFile("", settings::initialSettings));
    EXPECT_EQ(warnings.logged().size(), 1u);
}

// The path follows the marker beside the program; the rule itself is tested in the platform's
// tests.
TEST(SettingsFile, PathIsBesideTheProgramUnlessTheCopyIsInstalled)
{
    TempFolder program;
    // Environment variables belong to the whole process, so the value is kept here to be put back
    // at the end.
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/config");
    // Without the marker the variable has no effect, although it is set.
    EXPECT_EQ(settings::settingsFilePath(program.path().string()), program.file("set.txt"));
    writeBytes(program.file(platform::installedMarker), "");
    // The path is only worked out, not opened, so the folder it names need not exist.
    EXPECT_EQ(settings::settingsFilePath(program.path().string()), "/config/mokusera/set.txt");
    qputenv("XDG_CONFIG_HOME", xdg);
}

} // namespace
