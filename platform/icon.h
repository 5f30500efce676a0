#pragma once

// The program icon, which is pixel art, at any device pixel ratio.

#include <QIcon>
#include <QImage>
#include <QLabel>

namespace platform {

// Renditions of art for sizes from half to eight times its own: at whole multiples every pixel
// becomes a square block; in between, the next whole multiple is brought down smoothly, so that
// an edge blurs over at most one device pixel instead of some pixels coming out twice as wide as
// others, as scaling the small picture would do.
// Each rendition is drawn when it is asked for and none is kept.
[[nodiscard]] QIcon pixelArtIcon(const QImage& art);

// Gives window pixelArtIcon(art). The renditions up to twice the art's size, which title bars
// and task bars show at the usual ratios, go with the window's first frame; the larger ones are
// added once that frame has been painted, so that drawing them does not hold it up.
void setPixelArtWindowIcon(QWidget& window, const QImage& art);

// A label that shows an icon at the label's size, drawn for the device pixel ratio it is shown
// at and drawn again when that changes.
class IconLabel : public QLabel {
public:
    IconLabel(QIcon icon, QSize size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw();

    QIcon m_icon;
    qreal m_ratio = 0;
    QSize m_size;
};

} // namespace platform
