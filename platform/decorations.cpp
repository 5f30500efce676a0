#include "platform/decorations.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QVersionNumber>
#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>
#endif

namespace platform {

namespace {

constexpr char disableVariable[] = "QT_WAYLAND_DISABLE_WINDOWDECORATION";

#if defined(Q_OS_LINUX)

// A descriptor closed at the end of the scope.
class Socket {
public:
    Socket() : m_fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~Socket()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

std::string socketPath()
{
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !*display)
        display = "wayland-0";
    if (display[0] == '/')
        return display;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime ? std::string(runtime) + "/" + display : std::string();
}

bool writeAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = send(fd, bytes, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

#endif

} // namespace

bool compositorOffers(const char* name)
{
#if defined(Q_OS_LINUX)
    // A socket handed down by a parent cannot be shared, and Qt has it.
    if (std::getenv("WAYLAND_SOCKET"))
        return false;
    const std::string path = socketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const Socket socket;
    if (socket.fd() < 0 ||
        connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;

    // The wire protocol in the host's byte order: wl_display (object 1) get_registry with the new
    // registry as object 2, then sync with a callback as object 3, which is done once the
    // registry has announced every global.
    const std::uint32_t requests[] = {1, (12u << 16) | 1, 2, 1, (12u << 16) | 0, 3};
    if (!writeAll(socket.fd(), requests, sizeof requests))
        return false;

    std::vector<char> buffer;
    const std::size_t wanted = std::strlen(name);
    for (;;) {
        // Complete messages first: object, size << 16 | opcode, arguments.
        while (buffer.size() >= 8) {
            std::uint32_t header[2];
            std::memcpy(header, buffer.data(), sizeof header);
            const std::size_t size = header[1] >> 16;
            if (size < 8 || size % 4 != 0)
                return false;
            if (buffer.size() < size)
                break;
            const std::uint32_t opcode = header[1] & 0xffff;
            if (header[0] == 3 || (header[0] == 1 && opcode == 0))
                return false; // the sync is done, or the compositor sent an error
            // wl_registry.global: name, interface as length (with its NUL) and padded bytes,
            // version.
            if (header[0] == 2 && opcode == 0 && size >= 16) {
                std::uint32_t length = 0;
                std::memcpy(&length, buffer.data() + 12, sizeof length);
                if (length == wanted + 1 && 16 + length <= size &&
                    std::memcmp(buffer.data() + 16, name, wanted) == 0)
                    return true;
            }
            buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size));
        }
        pollfd ready{socket.fd(), POLLIN, 0};
        if (poll(&ready, 1, 1000) <= 0)
            return false;
        char chunk[4096];
        const ssize_t n = recv(socket.fd(), chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        buffer.insert(buffer.end(), chunk, chunk + n);
    }
#else
    Q_UNUSED(name);
    return false;
#endif
}

CompositorDecorations::CompositorDecorations()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
        QLibraryInfo::version() >= QVersionNumber(6, 8) ||
        qEnvironmentVariableIsSet(disableVariable))
        return;
    if (!compositorOffers("zxdg_decoration_manager_v1"))
        return;
    qputenv(disableVariable, "1");
    m_active = true;
}

CompositorDecorations::~CompositorDecorations()
{
    if (m_active)
        qunsetenv(disableVariable);
}

} // namespace platform
