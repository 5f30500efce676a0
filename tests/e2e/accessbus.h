#pragma once

// A private session bus with an AT-SPI bus on it, as a desktop starts them, for end-to-end tests
// that must see what the screen does not show: whether the board takes a move, which the board
// tells through its accessible `busy` state. Qt's bridge sends no event when that state changes,
// so it is read when asked.

#include "support/process.h"

#include <QDBusConnection>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class AccessBus {
public:
    // Starts both buses; valid() tells whether that worked.
    AccessBus();
    ~AccessBus();
    AccessBus(const AccessBus&) = delete;
    AccessBus& operator=(const AccessBus&) = delete;

    bool valid() const { return m_valid; }
    // The environment that puts a program on these buses with its accessibility on.
    std::vector<std::string> environment() const;

    // Whether the board of the program with this process id takes no move; nothing while the
    // program shows no board on the bus (yet).
    std::optional<bool> boardBusy(long long pid);

private:
    QString boardPath(const QString& service);

    QTemporaryDir m_folder; // the session bus's socket
    std::unique_ptr<testing_support::Process> m_session;
    std::unique_ptr<testing_support::Process> m_launcher;
    std::string m_runtime; // XDG_RUNTIME_DIR of the buses and the program
    QString m_sessionAddress;
    std::optional<QDBusConnection> m_bus;
    QString m_service; // the program's name on the AT-SPI bus, once found
    QString m_board;   // the board's object path there
    bool m_valid = false;
};

} // namespace e2e
