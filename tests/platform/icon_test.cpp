// The program icon at device pixel ratios: the art itself at 1, square blocks at 2, and a picture
// of the device's size between them.

#include "platform/icon.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(PixelArtIcon, FollowsTheRatio)
{
    const QImage art =
        QImage(QStringLiteral(":/assets/mokusera.png")).convertToFormat(QImage::Format_ARGB32);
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

} // namespace
