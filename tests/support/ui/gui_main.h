#pragma once
// Include in a test file that needs a QApplication, then use TB_GUI_TEST_MAIN()
// instead of linking gtest_main. The application object is the programs' own,
// so an uncaught error in a handler ends in the error box as in the program.
#include "Grab.h"
#include "TunbytteApplication.h"
#include "WindowPlace.h"
#include <QFile>
#include <QSize>
#include <QStringList>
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

// The screen the screen tests run on: TB_SCREEN ("1024x768" when not set).
inline QString screenTag()
{
    const QByteArray s = qgetenv("TB_SCREEN");
    return s.isEmpty() ? QStringLiteral("1024x768") : QString::fromLatin1(s);
}

// Before the application object: the offscreen platform with one screen of
// width x height (its configuration file lies in dir). False when the file
// cannot be written.
inline bool offscreenScreen(const QTemporaryDir &dir, int width, int height)
{
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QStringLiteral("{\"screens\": [{\"name\": \"skjerm\", \"x\": 0, \"y\": 0, \"width\": %1, "
                           "\"height\": %2, \"logicalDpi\": 96}]}")
                .arg(width)
                .arg(height)
                .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    return true;
}

// The whole test program under the programs' application object, each test
// with fresh window places; on a screen of the given size when it is valid,
// else on the platform the environment names (offscreen when none).
inline int runGuiTests(int &argc, char **argv, QSize screen = {})
{
    QTemporaryDir screenDir;
    if (screen.isValid()) {
        if (!offscreenScreen(screenDir, screen.width(), screen.height()))
            return 2;
    } else if (qgetenv("QT_QPA_PLATFORM").isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    tb::Application app(argc, argv);
    // Windows keep their places in files of the run, not the user's settings.
    QTemporaryDir places;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshWindowPlaces(places));
    return RUN_ALL_TESTS();
}

// The size screenTag() names.
inline QSize taggedScreen()
{
    const QStringList size = screenTag().split(QLatin1Char('x'));
    return {size.value(0).toInt(), size.value(1).toInt()};
}
} // namespace tb::test

#define TB_GUI_TEST_MAIN()                                                                                             \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        return tb::test::runGuiTests(argc, argv);                                                                      \
    }

// The same on a screen of width x height.
#define TB_GUI_TEST_MAIN_SCREEN(width, height)                                                                         \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        return tb::test::runGuiTests(argc, argv, QSize(width, height));                                                \
    }

// The same on the screen TB_SCREEN names.
#define TB_GUI_TEST_MAIN_TAGGED_SCREEN()                                                                               \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        return tb::test::runGuiTests(argc, argv, tb::test::taggedScreen());                                            \
    }
