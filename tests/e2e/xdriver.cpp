#include "xdriver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace e2e {

namespace {

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// While it lives, errors are ignored: a window of the program may close between being listed
// and being asked about, and that must not end the test.
class IgnoreErrors {
public:
    explicit IgnoreErrors(Display* display) : m_display(display)
    {
        XSync(m_display, False);
        m_previous = XSetErrorHandler(ignoreErrors);
    }
    ~IgnoreErrors()
    {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    IgnoreErrors(const IgnoreErrors&) = delete;
    IgnoreErrors& operator=(const IgnoreErrors&) = delete;

private:
    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*) = nullptr;
};

// The window's parent, or 0 for a top-level window (the root's child) and on an error.
Window parentOf(Display* display, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return parent == root ? 0 : parent;
}

} // namespace

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

XSession::XSession() : m_display(XOpenDisplay(nullptr)) {}

XSession::~XSession()
{
    if (m_display)
        XCloseDisplay(m_display);
}

std::string XSession::titleOf(Window window)
{
    const Atom netName = XInternAtom(m_display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(m_display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(m_display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

namespace {

// Top-level windows without a window manager are the root's children; with one, they may sit
// one level down inside its frames.
void collect(Display* display, Window window, int depth, std::vector<Window>& out)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable) {
            out.push_back(children[i]);
            if (depth < 1)
                collect(display, children[i], depth + 1, out);
        }
    }
    if (children)
        XFree(children);
}

} // namespace

std::vector<Window> XSession::findWindows(const std::string& title)
{
    const IgnoreErrors guard(m_display);
    std::vector<Window> windows;
    collect(m_display, DefaultRootWindow(m_display), 0, windows);
    std::vector<Window> found;
    for (const Window window : windows)
        if (titleOf(window) == title)
            found.push_back(window);
    return found;
}

Window XSession::findWindow(const std::string& title)
{
    const auto found = findWindows(title);
    return found.empty() ? 0 : found.front();
}

bool XSession::isMapped(Window window)
{
    const IgnoreErrors guard(m_display);
    XWindowAttributes attributes{};
    const Status ok = XGetWindowAttributes(m_display, window, &attributes);
    return ok && attributes.map_state == IsViewable;
}

bool XSession::waitUntilGone(Window window, int timeoutMs)
{
    for (int waited = 0;; waited += 10) {
        if (!isMapped(window))
            return true;
        if (waited >= timeoutMs)
            return false;
        pause(10);
    }
}

bool XSession::waitForFocus(Window window, int timeoutMs)
{
    for (int waited = 0;; waited += 10) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(m_display, &focus, &revert);
        // Some programs (Wine's) give the focus to a window inside their top-level one.
        const IgnoreErrors ignore(m_display);
        for (int depth = 0; focus > PointerRoot && depth < 8; ++depth) {
            if (focus == window)
                return true;
            focus = parentOf(m_display, focus);
        }
        if (waited >= timeoutMs)
            return false;
        pause(10);
    }
}

Window XSession::waitForWindow(const std::string& title, int timeoutMs)
{
    for (int waited = 0;; waited += 10) {
        if (const Window window = findWindow(title))
            return window;
        if (waited >= timeoutMs)
            return 0;
        pause(10);
    }
}

bool XSession::waitForNoWindow(const std::string& title, int timeoutMs)
{
    for (int waited = 0;; waited += 10) {
        if (!findWindow(title))
            return true;
        if (waited >= timeoutMs)
            return false;
        pause(10);
    }
}

Rect XSession::geometry(Window window)
{
    const IgnoreErrors guard(m_display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_display, window, &attributes);
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

void XSession::moveTo(int x, int y)
{
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), x, y, CurrentTime);
    XSync(m_display, False);
}

void XSession::click(int x, int y, int button)
{
    moveTo(x, y);
    pause(20);
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), True, CurrentTime);
    XSync(m_display, False);
    pause(20);
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), False, CurrentTime);
    XSync(m_display, False);
}

void XSession::key(const std::string& keysym, const std::vector<std::string>& modifiers)
{
    const auto code = [this](const std::string& name) {
        return XKeysymToKeycode(m_display, XStringToKeysym(name.c_str()));
    };
    for (const auto& modifier : modifiers)
        XTestFakeKeyEvent(m_display, code(modifier), True, CurrentTime);
    XTestFakeKeyEvent(m_display, code(keysym), True, CurrentTime);
    XSync(m_display, False);
    pause(10);
    // A window that closes on the press (a dialog's OK, a menu's item) takes the focus with it,
    // and until the window manager hands it on, a key that comes up reaches no window. A program
    // that keeps its own key state (Wine) then holds the key down for good and takes its next
    // press for a repeat. So the key comes up only once a program's window has the focus; the
    // server is held meanwhile, so that the focus cannot move between the look and the release.
    for (int waited = 0;; waited += 10) {
        XGrabServer(m_display);
        if (focusOnClient() || waited >= 3000)
            break;
        XUngrabServer(m_display);
        XSync(m_display, False);
        pause(10);
    }
    XTestFakeKeyEvent(m_display, code(keysym), False, CurrentTime);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        XTestFakeKeyEvent(m_display, code(*it), False, CurrentTime);
    XSync(m_display, False);
    XUngrabServer(m_display);
    XSync(m_display, False);
}

bool XSession::hasProperty(Window window, const char* name)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(m_display, window, XInternAtom(m_display, name, False), 0, 1, False,
                       AnyPropertyType, &type, &format, &count, &after, &data);
    if (data)
        XFree(data);
    return type != None;
}

bool XSession::focusOnClient()
{
    const IgnoreErrors ignore(m_display);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    if (focus <= PointerRoot || focus == DefaultRootWindow(m_display) || !isMapped(focus))
        return false;
    if (!hasProperty(DefaultRootWindow(m_display), "_NET_SUPPORTING_WM_CHECK"))
        return true; // no window manager, no frames
    // The program's window or one inside it, which the window manager marks with WM_STATE.
    for (int depth = 0; focus && depth < 8; ++depth) {
        if (hasProperty(focus, "WM_STATE"))
            return true;
        focus = parentOf(m_display, focus);
    }
    return false;
}

void XSession::requestClose(Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XSync(m_display, False);
}

std::vector<std::uint32_t> XSession::grab(const Rect& rect)
{
    std::vector<std::uint32_t> pixels;
    // A window that is being placed may reach past the screen for a moment; such a grab gives no
    // picture instead of ending the test program.
    const IgnoreErrors ignore(m_display);
    XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), rect.x, rect.y,
                              static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.reserve(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height));
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xffffffu);
    XDestroyImage(image);
    return pixels;
}

std::uint32_t XSession::pixel(int x, int y)
{
    const auto pixels = grab({x, y, 1, 1});
    return pixels.empty() ? 0xdeadbeefu : pixels.front();
}

} // namespace e2e
