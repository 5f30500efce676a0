#include "app/frmver.h"

#include "app/version.h"
#include "platform/design.h"
#include "platform/icon.h"
#include "platform/window.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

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
    fitToFont();
}

void FrmVer::fitToFont()
{
    // As designed at the usual font sizes, where the name's line is at most 24 pixels tall, and
    // the window around all its parts.
    const platform::Design design(Label1->sizeHint().height(), 24);
    for (QWidget* part : std::initializer_list<QWidget*>{Image1, Label1, Label2, cmdOK})
        design.grow(*part);
    platform::Design::below(*Label1, *Label2, design.scaled(4));
    platform::Design::below(*Label2, *cmdOK, design.scaled(4));
    const int right = std::max(
        {Label1->geometry().right(), Label2->geometry().right(), cmdOK->geometry().right()});
    setFixedSize(
        std::max(design.scaled(px(3180)), right + 1 + design.scaled(8)),
        std::max(design.scaled(px(2175)), cmdOK->geometry().bottom() + 1 + design.scaled(8)));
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
