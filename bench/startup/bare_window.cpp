// The yardstick for start-up: a bare Qt window with a menu bar and a 512×512 client in one
// colour, and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.menuBar()->addMenu(QStringLiteral("ファイル(&F)"))->addAction(QStringLiteral("終了"));
    auto* client = new QWidget(&window);
    client->setFixedSize(512, 512);
    client->setAutoFillBackground(true);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, QColor(38, 84, 255));
    client->setPalette(palette);
    window.setCentralWidget(client);
    window.show();
    return QApplication::exec();
}
