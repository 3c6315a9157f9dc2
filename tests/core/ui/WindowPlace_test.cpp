// A main window's kept size and place: restored where the screen holds it,
// fitted to the screen where it does not, kept apart per window name.

#include "ScreenFit.h"
#include "WindowPlace.h"
#include "gui_main.h"

#include <QMainWindow>
#include <QScreen>
#include <QSettings>

namespace {

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

TEST(WindowPlace, NothingKeptLeavesTheWindowAlone)
{
    QMainWindow w;
    w.resize(300, 200);
    EXPECT_FALSE(tb::WindowPlace::restore(&w, QStringLiteral("Register")));
    EXPECT_EQ(w.size(), QSize(300, 200));
}

TEST(WindowPlace, AKeptPlaceComesBackPerName)
{
    const QRect a = available();
    {
        QMainWindow w;
        w.show();
        w.resize(a.width() / 2, a.height() / 2);
        w.move(a.topLeft() + QPoint(20, 10));
        tb::WindowPlace::save(&w, QStringLiteral("Register"));
        w.resize(a.width() / 3, a.height() / 3);
        tb::WindowPlace::save(&w, QStringLiteral("Tunbytte"));
    }
    QMainWindow w;
    w.show();
    ASSERT_TRUE(tb::WindowPlace::restore(&w, QStringLiteral("Register")));
    EXPECT_EQ(w.size(), QSize(a.width() / 2, a.height() / 2));
    EXPECT_EQ(w.pos(), a.topLeft() + QPoint(20, 10));
    ASSERT_TRUE(tb::WindowPlace::restore(&w, QStringLiteral("Tunbytte")));
    EXPECT_EQ(w.size(), QSize(a.width() / 3, a.height() / 3));
}

// A place kept on a larger screen, or partly off this one, is fitted to the
// screen: the whole window within its available area, its minimum lowered.
TEST(WindowPlace, APlaceTheScreenCannotHoldIsFittedToIt)
{
    const QRect a = available();
    const struct {
        const char *navn;
        QRect sted;
    } tilfeller[] = {
        {"larger than the screen", QRect(a.topLeft(), a.size() * 2)},
        {"partly off the screen", QRect(a.right() - 100, a.bottom() - 80, 400, 300)},
        {"above and left of it", QRect(a.left() - 500, a.top() - 400, 400, 300)},
    };
    for (const auto &c : tilfeller) {
        SCOPED_TRACE(c.navn);
        {
            QMainWindow w;
            w.show();
            w.resize(c.sted.size());
            w.move(c.sted.topLeft());
            tb::WindowPlace::save(&w, QStringLiteral("Kalk"));
        }
        QMainWindow w;
        w.setMinimumSize(a.width() + 50, 100);
        w.show();
        ASSERT_TRUE(tb::WindowPlace::restore(&w, QStringLiteral("Kalk")));
        EXPECT_TRUE(a.contains(w.frameGeometry())) << w.frameGeometry().x() << "," << w.frameGeometry().y() << " "
                                                   << w.frameGeometry().width() << "x" << w.frameGeometry().height();
        EXPECT_LE(w.minimumWidth(), w.width());
    }
}

// A maximised window keeps the place it goes back to, and opens maximised.
TEST(WindowPlace, AMaximisedWindowOpensMaximised)
{
    {
        QMainWindow w;
        w.show();
        w.resize(400, 300);
        w.move(available().topLeft() + QPoint(30, 30));
        tb::WindowPlace::save(&w, QStringLiteral("Register"));
        w.showMaximized();
        tb::WindowPlace::save(&w, QStringLiteral("Register"));
    }
    QMainWindow w;
    ASSERT_TRUE(tb::WindowPlace::restore(&w, QStringLiteral("Register")));
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    w.showNormal();
    EXPECT_EQ(w.size(), QSize(400, 300));
}

} // namespace

TB_GUI_TEST_MAIN()
