/*
 * Starts a private session bus and an AT-SPI bus on it, then reads from the latter whether a
 * program's board is busy. The constructor works in stages, each waiting for the one before:
 * session bus, launcher, address, connection; a stage that fails leaves m_valid false. A program
 * has to be started with environment() to appear on these buses. boardBusy() then finds it by
 * process id and boardPath() searches its object tree; both results are kept in members, so later
 * calls need one request. The destructor disconnects before it ends the processes.
 */
#include "accessbus.h"

#include "xdriver.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QList>
#include <QUuid>
#include <chrono>
#include <filesystem>

namespace e2e {

namespace {

constexpr int busyBit = 3; // ATSPI_STATE_BUSY
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

// QtDBus wants an application object; the tests run without one.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps references to argc and argv, so they are static and outlive this
    // call.
    static int argc = 1;
    static char name[] = "e2e";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

bool waitFor(const auto& done, int timeoutMs = 30000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tried before the clock is looked at, so it runs at least once whatever the
    // timeout.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        pause(10);
    }
    return true;
}

QDBusMessage call(const QDBusConnection& bus, const QString& service, const QString& path,
                  const QString& interface, const QString& method, const QVariantList& args = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(args);
    // Blocks for at most two seconds. A failure comes back as an error message, so callers check
    // the reply before they use its arguments.
    return bus.call(message, QDBus::Block, 2000);
}

QVariant property(const QDBusConnection& bus, const QString& service, const QString& path,
                  const QString& name)
{
    const QDBusMessage reply =
        call(bus, service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("Get"), {accessibleInterface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Get wraps the value in a D-Bus variant, which is unwrapped here. The empty QVariant returned
    // on failure reads as an empty string or 0, so it matches no board.
    return qvariant_cast<QDBusVariant>(reply.arguments().front()).variant();
}

// The children of an accessible object: (service, path) pairs.
QList<QString> children(const QDBusConnection& bus, const QString& service, const QString& path)
{
    QList<QString> paths;
    const QDBusMessage reply =
        call(bus, service, path, accessibleInterface, QStringLiteral("GetChildren"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return paths;
    const auto argument = qvariant_cast<QDBusArgument>(reply.arguments().front());
    argument.beginArray();
    while (!argument.atEnd()) {
        // Each element is a structure of owner and path and has to be read in that order; only the
        // path is kept, as the search stays within one service.
        QString owner;
        QDBusObjectPath child;
        argument.beginStructure();
        argument >> owner >> child;
        argument.endStructure();
        paths.push_back(child.path());
    }
    argument.endArray();
    return paths;
}

} // namespace

AccessBus::AccessBus()
{
    ensureApplication();
    const std::string socket = m_folder.filePath(QStringLiteral("bus")).toStdString();
    // A runtime folder of its own, where the AT-SPI bus puts its socket: never shared with a bus
    // beside it. The buses' output goes to files, so that nothing they leave behind holds the
    // test's own.
    m_runtime = m_folder.filePath(QStringLiteral("run")).toStdString();
    std::filesystem::create_directory(m_runtime);
    // XDG_RUNTIME_DIR is meant to be open to its owner alone, so all other permissions are
    // removed.
    std::filesystem::permissions(m_runtime, std::filesystem::perms::owner_all);
    m_sessionAddress = QString::fromStdString("unix:path=" + socket);
    m_session = std::make_unique<testing_support::Process>(
        "dbus-daemon",
        testing_support::Process::Options{
            .args = {"--session", "--nofork", "--address=" + m_sessionAddress.toStdString()},
            .captureOutput = true});
    // The socket is there before the bus listens on it: try until a connection is made.
    QString name;
    const bool connected = waitFor([&] {
        if (!name.isEmpty())
            QDBusConnection::disconnectFromBus(name);
        // QtDBus returns the connection it already holds for a known name, so each try drops the
        // old one and takes a new name.
        name = QStringLiteral("session-") + QUuid::createUuid().toString();
        return std::filesystem::exists(socket) &&
               QDBusConnection::connectToBus(m_sessionAddress, name).isConnected();
    });
    if (!connected)
        return;
    // The name of the try that succeeded gives back that same connection.
    const QDBusConnection session = QDBusConnection::connectToBus(m_sessionAddress, name);
    m_launcher = std::make_unique<testing_support::Process>(
        "/usr/libexec/at-spi-bus-launcher",
        testing_support::Process::Options{
            .args = {"--launch-immediately"}, .env = environment(), .captureOutput = true});
    // Asked of the bus itself first: asking the launcher for its address before it has taken
    // its name would start another one.
    const bool launched = waitFor([&] {
        const QDBusReply<bool> owned =
            call(session, QStringLiteral("org.freedesktop.DBus"),
                 QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
                 QStringLiteral("NameHasOwner"), {QStringLiteral("org.a11y.Bus")});
        return owned.isValid() && owned.value();
    });
    QString address;
    waitFor([&] {
        // Without a launcher the wait ends at once, and the empty address makes the constructor
        // return below.
        if (!launched)
            return true;
        const QDBusReply<QString> reply =
            call(session, QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                 QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        if (reply.isValid())
            address = reply.value();
        return !address.isEmpty();
    });
    QDBusConnection::disconnectFromBus(name);
    if (address.isEmpty())
        return;
    // Built on the unique session name, so that two objects in one process do not share a
    // connection.
    m_bus = QDBusConnection::connectToBus(address, QStringLiteral("a11y-") + name);
    m_valid = m_bus->isConnected();
}

AccessBus::~AccessBus()
{
    if (m_bus)
        QDBusConnection::disconnectFromBus(m_bus->name());
    // The launcher ends the AT-SPI bus it started when asked to end.
    for (auto* process : {m_launcher.get(), m_session.get()})
        if (process) {
            // Each process gets up to five seconds to end before the next is told to. The launcher
            // goes first, while its session bus is still up; either pointer is null if the
            // constructor returned before starting it.
            process->terminate();
            process->waitExit(5000);
        }
}

std::vector<std::string> AccessBus::environment() const
{
    return {"DBUS_SESSION_BUS_ADDRESS=" + m_sessionAddress.toStdString(),
            "XDG_RUNTIME_DIR=" + m_runtime, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
}

QString AccessBus::boardPath(const QString& service)
{
    // The board: the object named 盤 with a child for each of its 64 cells.
    QList<QString> pending{rootPath};
    while (!pending.isEmpty()) {
        // Breadth first: the oldest path is taken and its children go to the end. ChildCount is
        // asked for only when the name matches.
        const QString path = pending.takeFirst();
        if (property(*m_bus, service, path, QStringLiteral("Name")).toString() ==
                QStringLiteral("盤") &&
            property(*m_bus, service, path, QStringLiteral("ChildCount")).toInt() == 64)
            return path;
        pending += children(*m_bus, service, path);
    }
    return {};
}

std::optional<bool> AccessBus::boardBusy(long long pid)
{
    if (!m_valid)
        return {};
    if (m_service.isEmpty()) {
        const QDBusReply<QStringList> names = call(
            *m_bus, QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
        for (const QString& name : names.value()) {
            // The list holds well-known names too; unique ones start with a colon, and each client
            // connection has one.
            if (!name.startsWith(u':'))
                continue;
            const QDBusReply<uint> owner = call(
                *m_bus, QStringLiteral("org.freedesktop.DBus"),
                QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
                QStringLiteral("GetConnectionUnixProcessID"), {name});
            if (owner.isValid() && owner.value() == pid)
                m_service = name;
        }
        // Nothing is remembered in this case, so the next call searches again; the same goes for
        // the board below.
        if (m_service.isEmpty())
            return {};
    }
    if (m_board.isEmpty())
        m_board = boardPath(m_service);
    if (m_board.isEmpty())
        return {};
    const QDBusMessage reply =
        call(*m_bus, m_service, m_board, accessibleInterface, QStringLiteral("GetState"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const auto argument = qvariant_cast<QDBusArgument>(reply.arguments().front());
    QList<uint> words;
    argument >> words;
    if (words.isEmpty())
        return {};
    // The states are a bit set in 32-bit words, and bit 3 is in the first: a word of 8 gives 8 >>
    // 3 & 1 = 1, busy, while 16 gives 0.
    return (words.front() >> busyBit & 1u) != 0;
}

} // namespace e2e
