/*
 * Exceptions of three kinds, thrown inside a Qt event handler, are checked to end as one entry in
 * a recording message service. Thrower raises during sendEvent, which delivers through the
 * tb::Application object made in main, and the test then reads the recorded caption, text and
 * icon.
 */
#include "CheckedMath.h"
#include "TestSupport.h"
#include "TunbytteApplication.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// An object whose event handler raises what it is told to.
class Thrower : public QObject {
public:
    std::function<void()> raise;
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            raise();
        return QObject::event(e);
    }
};

} // namespace

TEST(TunbytteApplication, UncaughtErrorsEndInTheErrorBox)
{
    tb::test::RecordingMessageService messages;
    Thrower t;
    struct Case {
        std::function<void()> raise;
        QString text;
    } cases[] = {
        {[] { throw std::runtime_error("Kan ikke lese filen"); }, QStringLiteral("Kan ikke lese filen")},
        {[] { throw tb::EIntOverflow(); }, QStringLiteral("Integer overflow")},
        {[] { throw 42; }, QStringLiteral("Ukjent feil")},
    };
    for (const auto &c : cases) {
        messages.clear();
        t.raise = c.raise;
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&t, &e); // must not end the program
        // Stops the test on a wrong count, since entries[0] is read next.
        ASSERT_EQ(messages.entries.size(), 1u);
        EXPECT_EQ(messages.entries[0].caption, QStringLiteral("Tunbytte"));
        EXPECT_EQ(messages.entries[0].text, c.text);
        EXPECT_EQ(messages.entries[0].icon, tb::MessageService::Icon::Error);
    }
}

int main(int argc, char **argv)
{
    // Has to come before the application object, because Qt picks its platform plugin while that
    // is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tb::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
