#pragma once
// Include in a test file that needs a QApplication, then use TB_GUI_TEST_MAIN()
// instead of linking gtest_main. The application object is the programs' own,
// so an uncaught error in a handler ends in the error box as in the program.
#include "Grab.h"
#include "TunbytteApplication.h"
#include "WindowPlace.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tb::test {
// Each test starts with no kept window places: a fresh file in dir.
class FreshWindowPlaces : public ::testing::EmptyTestEventListener {
public:
    explicit FreshWindowPlaces(const QTemporaryDir &dir)
        : m_dir(dir.path())
    {
        WindowPlace::setSettingsFile(m_dir + QStringLiteral("/vinduer.ini"));
    }
    void OnTestStart(const ::testing::TestInfo &) override
    {
        WindowPlace::setSettingsFile(QStringLiteral("%1/vinduer-%2.ini").arg(m_dir).arg(++m_n));
    }

private:
    QString m_dir;
    int m_n = 0;
};

// Before the application object: the offscreen platform with one screen of
// width x height (its configuration file lies in dir).
inline void offscreenScreen(const QTemporaryDir &dir, int width, int height)
{
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(QStringLiteral("{\"screens\": [{\"name\": \"skjerm\", \"x\": 0, \"y\": 0, \"width\": %1, "
                           "\"height\": %2, \"logicalDpi\": 96}]}")
                .arg(width)
                .arg(height)
                .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
}
} // namespace tb::test

#define TB_GUI_TEST_MAIN()                                                                                             \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        if (qgetenv("QT_QPA_PLATFORM").isEmpty())                                                                      \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        tb::Application app(argc, argv);                                                                               \
        /* Windows keep their places in files of the run, not the user's settings. */                                  \
        QTemporaryDir places;                                                                                          \
        ::testing::InitGoogleTest(&argc, argv);                                                                        \
        ::testing::UnitTest::GetInstance()->listeners().Append(new tb::test::FreshWindowPlaces(places));               \
        return RUN_ALL_TESTS();                                                                                        \
    }

// The same on a screen of width x height.
#define TB_GUI_TEST_MAIN_SCREEN(width, height)                                                                         \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QTemporaryDir screenDir;                                                                                       \
        tb::test::offscreenScreen(screenDir, width, height);                                                           \
        tb::Application app(argc, argv);                                                                               \
        QTemporaryDir places;                                                                                          \
        ::testing::InitGoogleTest(&argc, argv);                                                                        \
        ::testing::UnitTest::GetInstance()->listeners().Append(new tb::test::FreshWindowPlaces(places));               \
        return RUN_ALL_TESTS();                                                                                        \
    }
