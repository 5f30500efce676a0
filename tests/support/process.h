#pragma once

// A program that a test starts, on Qt's portable process classes: its arguments, working folder and
// environment given; its standard output and error either the test's own or kept in files of its
// own, which never fill up as an unread pipe would. Killed at the end if it still runs.

#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessOptions {
    std::vector<std::string> args{};
    // Entries "NAME=value" added to this process's environment, or with exactEnvironment the
    // whole environment.
    std::vector<std::string> env{};
    bool exactEnvironment = false;
    std::string folder{}; // the working folder; empty: this process's
    bool captureOutput = false;
};

class Process {
public:
    using Options = ProcessOptions;

    explicit Process(const std::string& program, const Options& options = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    long long pid() const;
    bool running();
    // Waits up to timeoutMs for it to end; its exit status (0 to 255), 128 + the signal's number
    // when a signal ended it, 127 when it could not be started, or -1 while it still runs.
    int waitExit(int timeoutMs);
    // Whether it ended by a signal instead of exiting; false while it runs.
    bool signalled();
    // Asks it to end: SIGTERM on a POSIX system.
    void terminate();

    // What it wrote so far, when captured.
    std::string out() const;
    std::string err() const;

private:
    std::unique_ptr<QProcess> m_process;
    QTemporaryDir m_outputs;
    int m_status = -1;
    bool m_signalled = false;
};

} // namespace testing_support
