/*
 * Runs a test against a fresh temporary folder that plays the program's folder, with three
 * environment variables set to known values. The constructor saves the old values and the
 * destructor puts them back, since the environment is shared by the whole process. A test starts
 * without a marker and adds one through putMarker.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

// The rule over the real environment and a real marker file.
class SettingsFolderHere : public ::testing::Test {
protected:
    // The initializers read the old values before the body overwrites them.
    SettingsFolderHere()
        : m_xdg(qgetenv("XDG_CONFIG_HOME")), m_home(qgetenv("HOME")), m_appData(qgetenv("APPDATA"))
    {
        EXPECT_TRUE(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", "/config");
        qputenv("HOME", "/home/player");
        qputenv("APPDATA", "C:\\Users\\player\\AppData\\Roaming");
    }
    ~SettingsFolderHere() override
    {
        qputenv("XDG_CONFIG_HOME", m_xdg);
        qputenv("HOME", m_home);
        qputenv("APPDATA", m_appData);
    }

    std::string program() const { return QDir::toNativeSeparators(m_dir.path()).toStdString(); }
    void putMarker(const QString& name)
    {
        QFile marker(m_dir.filePath(name));
        // Opening for writing creates the file, which stays empty. A failed assertion leaves only
        // putMarker, not the test that called it.
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }

    QTemporaryDir m_dir;
    QByteArray m_xdg;
    QByteArray m_home;
    QByteArray m_appData;
};
