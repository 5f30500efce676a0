#pragma once

// Acts on modal windows as a person would: once a modal window is the one taking input, act runs
// on it, once for each time it is displayed, for as long as this object lives. act must leave the
// window closed or hidden, or the test fails. Start it before the command that opens the window.

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace testing_support {

class OnModal {
public:
    explicit OnModal(std::function<void(QWidget&)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == m_last)
                return;
            m_last = modal;
            ++m_displays;
            m_act(*modal);
            if (modal->isVisible()) {
                ADD_FAILURE() << modal->objectName().toStdString() << " is still open";
                modal->hide();
            }
            // A hidden window may be displayed again.
            m_last = nullptr;
        });
        m_timer.start();
    }

    // How many displays act ran on.
    int displays() const { return m_displays; }

private:
    std::function<void(QWidget&)> m_act;
    QTimer m_timer;
    QPointer<QWidget> m_last;
    int m_displays = 0;
};

// The window's child of that name, failing the test when there is none.
template <typename T = QWidget> T* childNamed(const QObject& parent, const char* name)
{
    T* child = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << "no " << name;
    return child;
}

// Clicks the window's button of that name with the mouse.
inline void clickNamed(const QWidget& window, const char* name)
{
    if (auto* button = childNamed<QAbstractButton>(window, name))
        QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace testing_support
