#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

namespace platform {

// A picture box with a persistent off-screen image. Drawing goes into image() and reaches the
// screen only at refresh(); the window system repaints from the image as far as it has been drawn.
class PictureBox : public QWidget {
    Q_OBJECT

public:
    PictureBox(QImage picture, QWidget* parent = nullptr);

    // The persistent image, to draw into. Format_RGB32, the size of the picture.
    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }
    const QImage& picture() const { return m_picture; }

    // The image becomes the picture again.
    void clear();

    // Shows the image on the screen now.
    void refresh();

signals:
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y in pixels.
    void mouseDown(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    QImage m_image;
};

} // namespace platform
