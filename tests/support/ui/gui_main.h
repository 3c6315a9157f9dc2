#pragma once
// Include in a test file that needs a QApplication, then use TB_GUI_TEST_MAIN()
// instead of linking gtest_main. The application object is the programs' own,
// so an uncaught error in a handler ends in the error box as in the program.
#include "Grab.h"
#include "TunbytteApplication.h"
#include <gtest/gtest.h>

#define TB_GUI_TEST_MAIN()                                                                                             \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        if (qgetenv("QT_QPA_PLATFORM").isEmpty())                                                                      \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        tb::Application app(argc, argv);                                                                               \
        ::testing::InitGoogleTest(&argc, argv);                                                                        \
        return RUN_ALL_TESTS();                                                                                        \
    }
