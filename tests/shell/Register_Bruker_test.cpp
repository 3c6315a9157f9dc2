// "Mine innstillinger": password and personal choices of the active user.

#include "Register_fixture.h"

#include "MineInnstillingerVindu.h"
#include "gui_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <sodium.h>

using namespace registertest;

// The window works on the attributes of the active user in memory, so the tests set them before it
// is built and read them back after it closes. attr() cannot tell a missing key from an empty
// value.
class Bruker : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        AktivBruker->HentBrukerAttributter();
    }
    QString attr(const QString &key) const { return AktivBruker->BrukerAttributter.value(key); }
    void setAttr(const QString &key, const QString &v) { AktivBruker->BrukerAttributter.setValue(key, v); }
};

// One round through the window: the four stored values, what the controls must show for them, and
// the four values written when it closes.
struct ValgCase {
    const char *direkteExit, *visHjelper, *maalform, *bokmaal; // nullptr: missing
    bool exit, veiviser, spor, bokmaalValgt;
    const char *skrevetExit, *skrevetHjelper, *skrevetMaal, *skrevetBokmaal;
};

TEST_F(Bruker, ChoicesAreShownFromTheAttributesAndWrittenOnClose)
{
    const ValgCase cases[] = {
        {nullptr, nullptr, nullptr, nullptr, false, true, false, true, "False", "True", "False", "True"},
        {"true", "FALSE", "TRUE", "false", false, false, true, false, "False", "False", "True", "False"},
        {"True", "ja", "nei", "Bokm\u00e5l", true, true, false, true, "True", "True", "False", "True"},
    };
    const auto set = [this](const char *key, const char *v) {
        setAttr(QString::fromUtf8(key), v ? QString::fromUtf8(v) : QString());
    };
    for (const ValgCase &c : cases) {
        set("DirekteExit", c.direkteExit);
        set("VisHjelper", c.visHjelper);
        set("M\u00e5lform", c.maalform);
        set("Bokm\u00e5l", c.bokmaal);
        MineInnstillingerVindu f;
        EXPECT_EQ(f.pcSider->currentIndex(), 0);
        EXPECT_EQ(f.lblBrukernavn->text(), QStringLiteral("kari"));
        EXPECT_EQ(f.lblNavn->text(), QStringLiteral("Kari R\u00e5dgiver"));
        EXPECT_EQ(f.cbDirekteExit->isChecked(), c.exit);
        EXPECT_EQ(f.cbVeiviser->isChecked(), c.veiviser);
        EXPECT_EQ(f.cbMaalForm->isChecked(), c.spor);
        EXPECT_EQ(f.rbBokmaal->isChecked(), c.bokmaalValgt);
        EXPECT_EQ(f.rbNynorsk->isChecked(), !c.bokmaalValgt);
        f.show();
        QTest::keyClick(&f, Qt::Key_Escape); // closes, keeping the choices
        EXPECT_FALSE(f.isVisible());
        // Whatever spelling was read, "True" or "False" is written back, so "FALSE" becomes
        // "False".
        EXPECT_EQ(attr(QStringLiteral("DirekteExit")), QLatin1String(c.skrevetExit));
        EXPECT_EQ(attr(QStringLiteral("VisHjelper")), QLatin1String(c.skrevetHjelper));
        EXPECT_EQ(attr(QStringLiteral("M\u00e5lform")), QLatin1String(c.skrevetMaal));
        EXPECT_EQ(attr(QStringLiteral("Bokm\u00e5l")), QLatin1String(c.skrevetBokmaal));
        // Without a new password the stored hash must stay as it was.
        EXPECT_EQ(attr(QStringLiteral("Passord")), QStringLiteral("$argon2id$v=19$gammel"));
    }
}

TEST_F(Bruker, PasswordChange)
{
    MineInnstillingerVindu f;
    f.show();
    EXPECT_FALSE(f.gbPassord->isVisible());
    f.btnForandrePassord->click();
    EXPECT_TRUE(f.gbPassord->isVisible());
    EXPECT_EQ(f.NewPass1->echoMode(), QLineEdit::Password);

    // Two different entries: the message, both emptied, the group stays.
    QTest::keyClicks(f.NewPass1, QStringLiteral("hemmelig1"));
    QTest::keyClicks(f.NewPass2, QStringLiteral("hemmelig2"));
    f.btnLagre->click();
    EXPECT_EQ(messages.texts(QStringLiteral("show")), QStringList{"De nye passordene er ikke identiske"});
    EXPECT_EQ(messages.entries.back().caption, QStringLiteral("Tunbytte"));
    // Later keystrokes are added to what a field holds, so the second attempt below relies on both
    // being empty.
    EXPECT_TRUE(f.NewPass1->text().isEmpty());
    EXPECT_TRUE(f.NewPass2->text().isEmpty());
    EXPECT_TRUE(f.gbPassord->isVisible());
    EXPECT_FALSE(f.HarNyttPassord());

    // Equal entries: the group closes; the hash is stored when the window closes.
    QTest::keyClicks(f.NewPass1, QStringLiteral("Gr\u00f8nn hage"));
    QTest::keyClicks(f.NewPass2, QStringLiteral("Gr\u00f8nn hage"));
    QTest::keyClick(f.NewPass2, Qt::Key_Return); // "Lagre" is the default button now
    EXPECT_FALSE(f.gbPassord->isVisible());
    EXPECT_TRUE(f.isVisible());
    // Saving only keeps the new password in the window; the attribute still has the old hash until
    // the window closes.
    EXPECT_EQ(attr(QStringLiteral("Passord")), QStringLiteral("$argon2id$v=19$gammel"));
    tb::test::grabToPng(&f, QStringLiteral("register-mineinnstillinger"));
    f.btnLukk->click();
    const QString stored = attr(QStringLiteral("Passord"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("hage")));
    // sodium_init gives 0 the first time, 1 when the library is already set up and -1 on failure,
    // so both 0 and 1 are fine.
    ASSERT_GE(sodium_init(), 0);
    const QByteArray pw = QStringLiteral("Gr\u00f8nn hage").toUtf8();
    // Each hash has its own random salt, so it cannot be compared with a fixed text; the library
    // verifies it and returns 0 on a match.
    EXPECT_EQ(crypto_pwhash_str_verify(stored.toLatin1().constData(), pw.constData(), pw.size()), 0);
}

TEST_F(Bruker, CancelHidesTheGroupAndAnEmptyNewPasswordRemovesTheKey)
{
    {
        MineInnstillingerVindu f;
        f.show();
        f.btnForandrePassord->click();
        QTest::keyClicks(f.NewPass1, QStringLiteral("abc"));
        // Cancelling drops what was typed, so closing the window afterwards must not touch the
        // stored password.
        f.btnAvbryt->click();
        EXPECT_FALSE(f.gbPassord->isVisible());
        EXPECT_TRUE(f.NewPass1->text().isEmpty());
        f.close();
        EXPECT_EQ(attr(QStringLiteral("Passord")), QStringLiteral("$argon2id$v=19$gammel"));
    }
    // VisModal blocks until the window closes, so the steps are queued first and run inside its
    // event loop. The click on btnLukk at the end lets the call return.
    QTimer::singleShot(0, [] {
        auto *f = qobject_cast<MineInnstillingerVindu *>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Tunbytte  |  Mine innstillinger"));
        f->btnForandrePassord->click();
        f->btnLagre->click(); // both empty and equal
        f->btnLukk->click();
    });
    MineInnstillingerVindu::VisModal();
    // Two empty entries are equal and count as a new password, and an empty one is stored by
    // removing the key. contains() is used because value() would look the same for an empty entry
    // left behind.
    EXPECT_FALSE(AktivBruker->BrukerAttributter.contains(QStringLiteral("Passord")));
}

TB_GUI_TEST_MAIN()
