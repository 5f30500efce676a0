// A leak of the game's own, made where the suppressed system libraries sit on the stack: in a
// slot that GLib's event loop runs. LeakSanitizer must still report it.

#include <QApplication>
#include <QTimer>

namespace {

int* kept = nullptr;

[[gnu::noinline]] void mokusera_deliberate_leak()
{
    kept = new int[100];
    kept = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTimer::singleShot(0, [] {
        mokusera_deliberate_leak();
        QApplication::quit();
    });
    return QApplication::exec();
}
