/*
 * Starts a child process in the constructor and records how it ended once, in waitExit. The stored
 * status is -1 until the end is known; running, signalled and the destructor all go through
 * waitExit, so whichever call first sees the end keeps the result for the later ones. Captured
 * output goes to two files in a temporary folder, which out and err read afresh at each call.
 */
#include "support/process.h"

#include <QFile>

namespace testing_support {

namespace {

std::string contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

} // namespace

Process::Process(const std::string& program, const Options& options)
    : m_process(std::make_unique<QProcess>())
{
    QStringList args;
    for (const std::string& arg : options.args)
        args.push_back(QString::fromStdString(arg));
    QProcessEnvironment env =
        options.exactEnvironment ? QProcessEnvironment() : QProcessEnvironment::systemEnvironment();
    for (const std::string& entry : options.env) {
        // Splits at the first '=', so "A=b=c" sets A to "b=c"; an entry without one sets the whole
        // entry as a name with an empty value.
        const auto equals = entry.find('=');
        env.insert(QString::fromStdString(entry.substr(0, equals)),
                   equals == std::string::npos ? QString()
                                               : QString::fromStdString(entry.substr(equals + 1)));
    }
    m_process->setProcessEnvironment(env);
    if (!options.folder.empty())
        m_process->setWorkingDirectory(QString::fromStdString(options.folder));
    m_process->setInputChannelMode(QProcess::ForwardedInputChannel);
    if (options.captureOutput) {
        m_process->setStandardOutputFile(m_outputs.filePath("out"));
        m_process->setStandardErrorFile(m_outputs.filePath("err"));
    } else {
        m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    }
    m_process->start(QString::fromStdString(program), args);
    // With the status already set, later waitExit calls return 127 without asking QProcess.
    if (!m_process->waitForStarted())
        m_status = 127;
}

Process::~Process()
{
    if (running()) {
        m_process->kill();
        waitExit(5000);
    }
}

long long Process::pid() const
{
    return m_process->processId();
}

bool Process::running()
{
    return waitExit(0) == -1;
}

int Process::waitExit(int timeoutMs)
{
    if (m_status != -1)
        return m_status;
    // The state is checked first because waitForFinished also returns false for a process that has
    // already ended, which would read as still running.
    if (m_process->state() != QProcess::NotRunning && !m_process->waitForFinished(timeoutMs))
        return -1;
    // On a crash, QProcess gives the signal's number as the exit code.
    m_signalled = m_process->exitStatus() == QProcess::CrashExit;
    // A child ended by signal 9 gives 128 + 9 = 137.
    m_status = m_signalled ? 128 + m_process->exitCode() : m_process->exitCode();
    return m_status;
}

bool Process::signalled()
{
    waitExit(0);
    return m_signalled;
}

void Process::terminate()
{
    m_process->terminate();
}

std::string Process::out() const
{
    return contents(m_outputs.filePath("out"));
}

std::string Process::err() const
{
    return contents(m_outputs.filePath("err"));
}

} // namespace testing_support
