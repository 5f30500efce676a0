#include "app/frmver.h"

#include "app/version.h"
#include "platform/icon.h"
#include "platform/window.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace app {

namespace {

// The window was designed in twips, at 15 twips to the pixel.
constexpr int px(int twips)
{
    return (twips + 7) / 15;
}

QLabel* labelAt(const char* name, const QString& text, int xTwips, int yTwips, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->move(px(xTwips), px(yTwips));
    label->adjustSize();
    return label;
}

} // namespace

FrmVer::FrmVer(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmVer"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(px(3180), px(2175));

    Image1 = new platform::IconLabel(
        platform::pixelArtIcon(QImage(QStringLiteral(":/assets/mokusera.png"))),
        QSize(px(480), px(480)), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(px(465), px(360), px(480), px(480));

    Label1 = labelAt("Label1", QStringLiteral("モクセラ ver ") + QLatin1String(programVersion),
                     1305, 480, this);
    Label2 = labelAt("Label2", QStringLiteral("ひとり用リバーシ"), 1305, 840, this);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(px(983), px(1320), px(1215), px(375));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void FrmVer::showEvent(QShowEvent* event)
{
    // Centred on the screen rather than over the parent; only now that the window exists may its
    // frame be known.
    platform::centreOnScreen(*this);
    QDialog::showEvent(event);
}

void showVersion(QWidget* parent)
{
    // A new window at every opening, gone with this scope when OK has closed it.
    FrmVer frmVer(parent);
    frmVer.exec();
}

} // namespace app
