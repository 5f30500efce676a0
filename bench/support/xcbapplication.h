#pragma once

// The application of a benchmark that measures on a real X server (bench/run starts one).

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

// Qt's X11 platform unless QT_QPA_PLATFORM names another; null, once it has said why, where the
// platform is not X11.
inline std::unique_ptr<QApplication> xcbApplication(int& argc, char** argv, const char* program)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    auto application = std::make_unique<QApplication>(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "%s: needs the xcb platform, got %s\n", program,
                     qPrintable(QGuiApplication::platformName()));
        return nullptr;
    }
    return application;
}
