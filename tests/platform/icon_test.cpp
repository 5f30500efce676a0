// The program icon at device pixel ratios: the art itself at 1, square blocks at 2, and a picture
// of the device's size between them; on a window, the larger renditions after its first paint.

#include "platform/icon.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QImage art()
{
    return QImage(QStringLiteral(":/assets/mokusera.png")).convertToFormat(QImage::Format_ARGB32);
}

// Every quarter of the art's size from half to eight times.
QList<QSize> quarters(int upTo)
{
    QList<QSize> sizes;
    for (int side = 16; side <= upTo; side += 8)
        sizes.push_back(QSize(side, side));
    return sizes;
}

TEST(PixelArtIcon, FollowsTheRatio)
{
    const QImage art = ::art();
    ASSERT_EQ(art.size(), QSize(32, 32));
    const QIcon icon = platform::pixelArtIcon(art);

    EXPECT_EQ(icon.pixmap(QSize(32, 32), 1).toImage().convertToFormat(art.format()), art);
    const QImage twice = icon.pixmap(QSize(32, 32), 2).toImage().convertToFormat(art.format());
    ASSERT_EQ(twice.size(), QSize(64, 64));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(twice.pixel(x, y), art.pixel(x / 2, y / 2)) << x << ", " << y;
    const QPixmap half = icon.pixmap(QSize(32, 32), 1.5);
    EXPECT_EQ(half.size(), QSize(48, 48));
    EXPECT_DOUBLE_EQ(half.devicePixelRatio(), 1.5);

    platform::IconLabel label(icon, QSize(32, 32));
    EXPECT_EQ(label.pixmap().toImage().convertToFormat(art.format()), art);
}

TEST(PixelArtIcon, HasARenditionForEveryQuarterAndServesEverySize)
{
    const QImage art = ::art();
    const QIcon icon = platform::pixelArtIcon(art);
    EXPECT_EQ(icon.availableSizes(), quarters(256));
    const QImage eightfold =
        icon.pixmap(QSize(256, 256), 1).toImage().convertToFormat(art.format());
    ASSERT_EQ(eightfold.size(), QSize(256, 256));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(eightfold.pixel(x, y), art.pixel(x / 8, y / 8)) << x << ", " << y;
    // Each is Qt's own scaling of the next whole multiple of the art, drawn without its threads.
    for (const QSize size : quarters(256)) {
        const int multiple = (size.width() + 31) / 32;
        const QImage expected =
            QPixmap::fromImage(art.scaled(32 * multiple, 32 * multiple, Qt::IgnoreAspectRatio,
                                          Qt::FastTransformation)
                                   .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
                .toImage()
                .convertToFormat(art.format());
        EXPECT_EQ(icon.pixmap(size, 1).toImage().convertToFormat(art.format()), expected)
            << size.width();
    }
    // Between renditions, above the largest, and in the other modes.
    EXPECT_EQ(icon.pixmap(QSize(35, 35), 1).size(), QSize(35, 35));
    EXPECT_EQ(icon.pixmap(QSize(300, 300), 1).size(), QSize(256, 256));
    EXPECT_EQ(icon.actualSize(QSize(300, 200)), QSize(200, 200));
    EXPECT_EQ(icon.pixmap(QSize(32, 32), 1, QIcon::Disabled).size(), QSize(32, 32));
    EXPECT_NE(icon.pixmap(QSize(32, 32), 1, QIcon::Disabled).toImage(),
              icon.pixmap(QSize(32, 32), 1).toImage());
}

TEST(PixelArtIcon, WindowGetsTheLargerRenditionsAfterItsFirstPaint)
{
    QWidget window;
    window.resize(64, 64);
    platform::setPixelArtWindowIcon(window, art());
    EXPECT_EQ(window.windowIcon().availableSizes(), quarters(64));
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (window.windowIcon().availableSizes().size() < 31 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(window.windowIcon().availableSizes(), quarters(256));
}

} // namespace
