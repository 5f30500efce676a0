#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

namespace platform {

// A picture box with a persistent off-screen image. Drawing goes into image() and reaches the
// screen only at refresh(); the window system repaints from the image as far as it has been drawn.
// A frame can be laid over the image on the screen; it is painted at every repaint and never
// becomes part of the image.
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

    // Lays a frame over the image on the screen: rect is its outer edge, width its thickness
    // inwards. It stays until clearFrame() or the next setFrame().
    void setFrame(const QRect& rect, int width, QColor color);
    void clearFrame();
    // The frame's outer edge, or a null rectangle when there is none.
    QRect frame() const { return m_frame; }

    // Whether mouse buttons and keys reach mouseDown and keyDown; while not, they are dropped.
    // Unlike disabling the widget, this keeps the keyboard focus where it is, so a screen reader
    // stays on the board. Starts on.
    void setInputEnabled(bool enabled);
    bool inputEnabled() const { return m_inputEnabled; }

signals:
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y in pixels.
    void mouseDown(int button, int shift, float x, float y);
    // key: a Qt::Key; shift as for mouseDown; autoRepeat for the repeats of a key held down.
    // Every key pressed while the box has the focus and takes input ends here.
    void keyDown(int key, int shift, bool autoRepeat);
    // Input was shut out or let in again.
    void inputEnabledChanged(bool enabled);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_picture;
    QImage m_image;
    QRect m_frame;
    int m_frameWidth = 0;
    QColor m_frameColor;
    bool m_inputEnabled = true;
};

} // namespace platform
