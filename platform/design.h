#pragma once

// Windows laid out at fixed places, as designed at the usual font size, that grow with a larger
// font: the whole design is scaled by one factor, every control is at least as large as its
// contents, and what a grown part would cover moves on just clear of it.

class QWidget;

namespace platform {

class Design {
public:
    // The factor that lets a row of the design, pitch pixels apart, hold a control tallest
    // pixels tall: 1 at the usual font sizes, never less.
    Design(int tallest, int pitch);

    [[nodiscard]] double factor() const { return m_factor; }
    // A design length at this factor.
    [[nodiscard]] int scaled(int design) const;
    // Scales the control's design geometry and grows it to at least its size hint.
    void grow(QWidget& control) const;
    // Moves control down, or to the right, until it stands gap pixels clear of the other.
    static void below(const QWidget& above, QWidget& control, int gap);
    static void rightOf(const QWidget& left, QWidget& control, int gap);

private:
    double m_factor;
};

} // namespace platform
