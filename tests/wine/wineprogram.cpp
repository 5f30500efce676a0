// The Windows build under Wine as the program of the end-to-end tests: the portable folder from
// its zip, started by a batch file that takes DISPLAY out of the environment, so that the
// program sees what it would see on Windows while Wine itself still draws on the X server.

#include "wineprogram.h"

#include "gameprogram.h"

#include <QCoreApplication>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace e2e {

std::string windowsPath(const std::filesystem::path& path)
{
    std::string result = "Z:" + path.string();
    for (char& c : result)
        if (c == '/')
            c = '\\';
    return result;
}

int shell(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void endWindowsPrograms()
{
    shell("wineserver -k 2>/dev/null; wineserver -w");
}

void installProgram(const std::filesystem::path& folder)
{
    const std::filesystem::path unpacked = folder / "unpacked";
    ASSERT_EQ(shell("unzip -q '" MOKUSERA_WINDOWS_ZIP "' -d '" + unpacked.string() + "'"), 0);
    for (const auto& top : std::filesystem::directory_iterator(unpacked))
        for (const auto& entry : std::filesystem::directory_iterator(top.path()))
            std::filesystem::rename(entry.path(), folder / entry.path().filename());
    std::filesystem::remove_all(unpacked);
}

std::unique_ptr<testing_support::Process> startWindowsProgram(const std::filesystem::path& exe,
                                                              const std::vector<std::string>& args,
                                                              const std::vector<std::string>& env)
{
    // What an earlier test left running is ended first, so no window of it is found.
    endWindowsPrograms();
    // A batch file beside the test's own files names the program, whose path may hold spaces.
    static int count = 0;
    const std::filesystem::path batch =
        std::filesystem::temp_directory_path() /
        ("mokusera-start-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
         std::to_string(++count) + ".bat");
    std::string line = "\"" + windowsPath(exe) + "\"";
    for (const std::string& arg : args)
        line += " " + arg;
    std::ofstream(batch, std::ios::binary) << "@echo off\r\nset DISPLAY=\r\n"
                                           << line << "\r\nexit /b %errorlevel%\r\n";
    // Wine hands Qt's variables to Windows programs only with WINE before their names.
    std::vector<std::string> wineEnv;
    for (const std::string& entry : env)
        wineEnv.push_back(entry.starts_with("QT_") ? "WINE" + entry : entry);
    return std::make_unique<testing_support::Process>(
        "/usr/bin/wine", testing_support::Process::Options{
                             .args = {"cmd", "/c", windowsPath(batch)}, .env = wineEnv});
}

std::unique_ptr<testing_support::Process> startProgram(const std::filesystem::path& folder,
                                                       const std::vector<std::string>& env)
{
    return startWindowsProgram(folder / "mokusera.exe", {}, env);
}

bool boardStateReadable()
{
    return false;
}

} // namespace e2e
