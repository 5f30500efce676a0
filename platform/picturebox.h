#pragma once

#include "platform/blit.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <memory>
#include <vector>

class QPainter;

namespace platform {

// A picture that a box starts from and returns to at every clear(). It may be described rather
// than stored: then it costs no image until something is drawn into it, and the box paints it
// from its description meanwhile.
class Picture {
public:
    virtual ~Picture() = default;
    // Its size in pixels, and how many of them make one logical pixel.
    [[nodiscard]] virtual QSize size() const = 0;
    [[nodiscard]] virtual qreal devicePixelRatio() const = 0;
    // The picture as a Format_RGB32 image of that size and ratio, made anew at every call.
    [[nodiscard]] virtual QImage image() const = 0;
    // Paints the very pixels of image(), one to each unit of the painter, from its origin.
    virtual void paint(QPainter& painter) const = 0;
};

// A stored image as a picture.
[[nodiscard]] std::shared_ptr<const Picture> storedPicture(QImage image);

// How a picture box's image is drawn at a device pixel ratio that is not whole, where scaling the
// logical image would give lines and shapes of uneven widths.
class Rendition {
public:
    virtual ~Rendition() = default;
    // The picture drawn at ratio for its devicePixelRatio, or null where the logical picture
    // scaled by the window system serves (whole ratios).
    [[nodiscard]] virtual std::shared_ptr<const Picture> picture(qreal ratio) const = 0;
    // Where a logical coordinate of the picture lies on the picture drawn at ratio; monotonic,
    // the same mapping across and down.
    [[nodiscard]] virtual int place(int logical, qreal ratio) const = 0;
};

// A picture box with a persistent off-screen image. Drawing goes into image() and reaches the
// screen only at refresh(); the window system repaints from the image as far as it has been drawn.
// A frame can be laid over the image on the screen; it is painted at every repaint and never
// becomes part of the image.
//
// The image is the picture until something is drawn into it, and the box holds it only from then
// on: it is made from the picture at the first blit into it or from it, or at the first call of
// image(), and let go at clear(). Until then the box paints the picture itself, which for a
// described picture means a few fills in place of an image, wherever each picture pixel covers
// whole device pixels: the logical picture at a whole ratio, a rendition's picture at its own.
// Elsewhere it makes the image and draws that, as it always does once there is one.
//
// With a rendition, the box also keeps its image at the device pixel ratio it is shown at: every
// blit through bitBlt() or stretchBlt() is done on both, the device one with the rendition's
// places, and it is that one the screen shows. When the ratio changes (the window moved to another
// screen), the device image is drawn anew from the rendition's picture and the blits since the
// last clear(). The device image too is made only once something is drawn or it is asked for.
//
// A box with a rendition can also show its picture smaller or larger than its own size (where the
// board is drawn smaller to fit the screen): the rendition then draws at every ratio, its pictures
// of one device pixel per pixel, and mouse positions and shown rectangles go through its places, so
// that a position always falls in the picture pixel drawn under it.
class PictureBox : public QWidget {
    Q_OBJECT

public:
    PictureBox(QImage picture, QWidget* parent = nullptr);
    PictureBox(std::shared_ptr<const Picture> picture,
               std::shared_ptr<const Rendition> rendition = nullptr, QWidget* parent = nullptr);

    // The persistent image, to draw into. Format_RGB32, the size of the picture.
    QImage& image();
    const QImage& image() const;
    const Picture& picture() const { return *m_picture; }

    // The image at ratio, or null where the logical image serves (no rendition, or a whole
    // ratio). Drawn when first asked for, then kept in step with image().
    const QImage* deviceImage(qreal ratio) const;

    // Blits from src into the image, in logical pixels, as platform::BitBlt and StretchBlt do.
    // src must live until the next clear().
    void bitBlt(int x, int y, int w, int h, const PictureBox& src, int sx, int sy, Rop rop);
    void stretchBlt(int x, int y, int w, int h, const PictureBox& src, int sx, int sy, int sw,
                    int sh, Rop rop);

    // The image becomes the picture again.
    void clear();

    // Shows the picture at size logical pixels, its own size or another that the rendition draws
    // at; the device image is drawn anew. Needs a rendition.
    void setShownSize(const QSize& size);
    // The rendition draws otherwise now: the device image is drawn anew from it when next shown.
    void redrawDevice();
    // Where a rectangle of the picture is on the box, in the box's logical pixels, and which pixel
    // of the picture lies under a point of the box (outside the picture: below 0 or at its size or
    // beyond). At the picture's own size these are the identity.
    QRect shownRect(const QRect& pictureRect) const;
    QPoint pictureAt(QPointF position) const;

    // Shows the image on the screen now.
    void refresh();

    // Lays a frame over the image on the screen: rect is its outer edge, width its thickness
    // inwards. It stays until clearFrame() or the next setFrame().
    void setFrame(const QRect& rect, int width, QColor color);
    void clearFrame();
    // The frame's outer edge, or a null rectangle when there is none.
    QRect frame() const { return m_frame; }

signals:
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y in pixels.
    void mouseDown(int button, int shift, float x, float y);
    // key: a Qt::Key; shift as for mouseDown; autoRepeat for the repeats of a key held down.
    // Every key pressed while the box has the focus ends here. The box is never disabled, so it
    // keeps the keyboard focus and a screen reader stays on it: its owner drops what it does not
    // take.
    void keyDown(int key, int shift, bool autoRepeat);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Blit {
        int x, y, w, h;
        const PictureBox* src;
        int sx, sy, sw, sh;
        Rop rop;
    };
    void blitDevice(const Blit& blit) const;
    // The rendition's picture at ratio in m_devicePicture, and no device image unless it is the
    // one for ratio.
    void deviceAt(qreal ratio) const;
    QRect placed(const QRect& logical, qreal ratio) const;
    void updateFrame();
    bool shownAtOwnSize() const { return !m_rendition || size() == m_picture->size(); }
    // pictureAt() for the pointer of a mouse event at position, from its device pixel where the
    // window system tells it.
    QPoint pictureAtPointer(QPointF position) const;
    // The device pixel, counted from the box's first, under a logical position on the box.
    int devicePixel(qreal position, qreal origin, qreal ratio) const;
    // The picture pixel drawn on a device pixel of the box.
    QPoint pictureAtDevice(QPoint device, qreal ratio) const;
    // The picture coordinate whose device pixels hold device (monotonic inverse of place).
    int pictureCoordinate(int device, int size, qreal ratio) const;

    std::shared_ptr<const Picture> m_picture;
    // Null until drawn into or asked for.
    mutable QImage m_image;
    std::shared_ptr<const Rendition> m_rendition;
    // The blits since the last clear; the picture at m_deviceRatio, null where that ratio needs
    // none, and the image drawn from it and them, null until drawn into or asked for.
    std::vector<Blit> m_blits;
    mutable qreal m_deviceRatio = 0;
    mutable std::shared_ptr<const Picture> m_devicePicture;
    mutable QImage m_device;
    QRect m_frame;
    int m_frameWidth = 0;
    QColor m_frameColor;
};

} // namespace platform
