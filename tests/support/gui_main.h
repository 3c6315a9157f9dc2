/*
 * Supplies a main() that builds the QApplication before the tests run and falls back to Qt's
 * offscreen platform, so that no display is needed.
 */
#pragma once
// Include in a test file that needs a QApplication, then use TB_GUI_TEST_MAIN()
// instead of linking gtest_main.
#include <QApplication>
#include <gtest/gtest.h>

// The platform is set before the QApplication is constructed, because Qt reads QT_QPA_PLATFORM
// while starting up; a non-empty value in the environment wins.
#define TB_GUI_TEST_MAIN()                                                                         \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") \
                                                                         : qgetenv("QT_QPA_PLATFORM")); \
        QApplication app(argc, argv);                                                              \
        ::testing::InitGoogleTest(&argc, argv);                                                    \
        return RUN_ALL_TESTS();                                                                    \
    }
