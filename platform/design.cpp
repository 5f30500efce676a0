/*
 * Multiplies control geometry by one factor, in whole pixels. grow() reads the control's current
 * geometry, so a second call scales again; it belongs before below() and rightOf(), which compare
 * grown positions.
 */
#include "platform/design.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace platform {

// With tallest 30 and pitch 24 the factor is 1.25, and scaled(10) gives 13.
Design::Design(int tallest, int pitch) : m_factor(std::max(1.0, double(tallest) / pitch)) {}

int Design::scaled(int design) const
{
    return static_cast<int>(std::lround(design * m_factor));
}

void Design::grow(QWidget& control) const
{
    const QRect design = control.geometry();
    const QSize hint = control.sizeHint();
    control.setGeometry(scaled(design.x()), scaled(design.y()),
                        std::max(scaled(design.width()), hint.width()),
                        std::max(scaled(design.height()), hint.height()));
}

void Design::below(const QWidget& above, QWidget& control, int gap)
{
    // QRect::bottom() is the last row inside, hence the 1; a control already clear stays put.
    control.move(control.x(), std::max(control.y(), above.geometry().bottom() + 1 + gap));
}

void Design::rightOf(const QWidget& left, QWidget& control, int gap)
{
    control.move(std::max(control.x(), left.geometry().right() + 1 + gap), control.y());
}

} // namespace platform
