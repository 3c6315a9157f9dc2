// Kalk started on a case folder of a realistic farm: the first pass of the
// taxable-gain window writes Kalk7.txt and the property value file, each
// compared line by line with its expected file. Set TB_SKRIV_FORVENTET=1 to
// write the expected files anew (and read them through before committing).

#include "GevinstSak_fixture.h"
#include "HovedVindu.h"
#include "UnwritableFolder.h"
#include "FilLaas.h"
#include "ScreenFit.h"
#include "Optimalisering2020.h"
#include "TestSupport.h"
#include "TextFile.h"
#include "gui_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <optional>

using namespace tb::kalk;

namespace {

QString fixtur(const QString &navn)
{
    return QStringLiteral(TB_SOURCE_DIR "/tests/kalk/fixtures/gevinst/") + navn;
}

void sammenlign(const QString &skrevet, const QString &forventet)
{
    const QStringList linjer = tb::TextFile::readLines(skrevet);
    ASSERT_FALSE(linjer.isEmpty()) << skrevet.toStdString();
    if (qEnvironmentVariableIsSet("TB_SKRIV_FORVENTET"))
        ASSERT_TRUE(tb::TextFile::writeLines(fixtur(forventet), linjer));
    const QStringList f = tb::TextFile::readLines(fixtur(forventet));
    ASSERT_EQ(linjer.size(), f.size()) << forventet.toStdString();
    for (int i = 0; i < f.size(); ++i)
        EXPECT_EQ(linjer[i], f[i]) << forventet.toStdString() << " line " << i + 1;
}

struct Tilfelle {
    const char *navn; // eldre: owned ten years or more; kortere: eight years
};

class GevinstKalk : public GevinstSakTest, public ::testing::WithParamInterface<Tilfelle> {
protected:
    void SetUp() override
    {
        const QString navn = QLatin1String(GetParam().navn);
        ASSERT_NO_FATAL_FAILURE(lagSak(QStringLiteral("gevinst/Kalk7_%1_inn.txt").arg(navn),
                                       QStringLiteral("gevinst/SentralVerdierEiendom_%1.csv").arg(navn)));
    }
};

} // namespace

TEST_P(GevinstKalk, FirstPassWritesBothFilesAsExpected)
{
    vindu = std::make_unique<HovedVindu>(prog, data);
    vindu->show();
    ASSERT_TRUE(vindu->TilpassMeny({QStringLiteral("<Fil>") + kalk7() + QStringLiteral("<Navn>Ola Haugen")}));
    auto *f = qobject_cast<Optimalisering2020 *>(vindu->AktivForm);
    ASSERT_NE(f, nullptr);
    QApplication::processEvents();
    // The window as the user gets it: inside the screen, the form scrolling.
    EXPECT_TRUE(tb::availableScreenArea(vindu.get()).contains(vindu->frameGeometry()));
    tb::test::grabToPng(vindu.get(), QStringLiteral("kalk7_vindu_") + QLatin1String(GetParam().navn));

    const QString navn = QLatin1String(GetParam().navn);
    sammenlign(kalk7(), QStringLiteral("Kalk7_%1_vindu_forventet.txt").arg(navn));
    sammenlign(csv(), QStringLiteral("SentralVerdierEiendom_%1_forventet.csv").arg(navn));

    // The objects stand for the static rows one to one: the same gains.
    const KontrollRegister &k = f->kontroller;
    for (const QString &l : tb::TextFile::readLines(csv())) {
        const tb::Verdier2020 v = tb::VerdierEiendom::fraLinje(l);
        const char *rad = v.ID == 1   ? "Jord1"
                          : v.ID == 3 ? "EgenBolig"
                          : v.ID == 5 ? "Driftsbygninger"
                          : v.ID == 8 ? "EgenHytte1"
                          : v.ID == 9 ? "AnnenSkattepliktigEiend1"
                                      : nullptr;
        if (rad)
            EXPECT_EQ(v.GEVINST, k[QStringLiteral("edtGevinst") + QLatin1String(rad)].I()) << rad;
    }
    EXPECT_TRUE(messages.entries.empty());
}

INSTANTIATE_TEST_SUITE_P(Gaarder, GevinstKalk, ::testing::Values(Tilfelle{"eldre"}, Tilfelle{"kortere"}),
                         [](const auto &info) { return std::string(info.param.navn); });

// The disk fills up (only the small lock still fits), or the calculation's
// folder turns read-only, while the calculation is open: each thing the user
// does is told once why the calculation was not saved, closing asks whether
// to close without saving, and the file on disk stays whole.
class GevinstUtenPlass : public GevinstSakTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(lagSak(QStringLiteral("gevinst/Kalk7_eldre_inn.txt"),
                                       QStringLiteral("gevinst/SentralVerdierEiendom_eldre.csv")));
    }
};

TEST_F(GevinstUtenPlass, OneMessageForEachActionAndTheWindowCloses)
{
    using Art = tb::test::UnwritableFolder::Art;
    using Answer = tb::MessageService::Answer;
    const QString kalkyler = sak + QStringLiteral("/Kalkyler");
    for (const Art art : {Art::Full, Art::ReadOnly}) {
        const bool full = art == Art::Full;
        SCOPED_TRACE(full ? "full disk" : "skrivebeskyttet mappe");
        QFile::remove(kalk7());
        ASSERT_NO_FATAL_FAILURE(kopier(QStringLiteral("gevinst/Kalk7_eldre_inn.txt"), kalk7()));
        QByteArray foer = tb::test::readBytes(kalk7());
        const QString aarsak =
            full ? QStringLiteral(": disken er full.") : QStringLiteral(": mappen er skrivebeskyttet.");
        const QString melding = QStringLiteral("Kalkylen ble ikke lagret.\r\nKan ikke skrive filen \"") + kalk7() +
                                QLatin1Char('"') + aarsak;
        messages.clear();
        std::optional<tb::test::UnwritableFolder> u;
        if (full)
            u.emplace(kalkyler, art, 200); // the lock fits, the calculation does not
        vindu = std::make_unique<HovedVindu>(prog, data);
        vindu->show();
        ASSERT_TRUE(vindu->TilpassMeny({QStringLiteral("<Fil>") + kalk7() + QStringLiteral("<Navn>Ola Haugen")}));
        ASSERT_NE(vindu->AktivForm, nullptr);
        if (!full) {
            foer = tb::test::readBytes(kalk7()); // as the first pass wrote it
            u.emplace(kalkyler, art);
            if (!u->holds())
                GTEST_SKIP() << "the folder stays writable here";
        }
        // The start and what follows until the user presses a key or clicks
        // is one action: its saves (the calculation and the property
        // values, each more than once) give one message.
        QApplication::processEvents();
        EXPECT_EQ(messages.texts(QStringLiteral("show")).size(), full ? 1 : 0)
            << messages.texts().join(" | ").toStdString();
        const auto brukeren = [this] {
            QTest::keyClick(vindu.get(), Qt::Key_Shift);
            QApplication::processEvents();
        };

        // A change: one message, however often it saves.
        brukeren();
        messages.clear();
        vindu->AktivForm->Beregn();
        vindu->AktivForm->Beregn();
        ASSERT_EQ(messages.texts(QStringLiteral("show")).size(), 1) << messages.texts().join(" | ").toStdString();
        EXPECT_TRUE(messages.texts(QStringLiteral("show"))[0].startsWith(melding))
            << messages.texts(QStringLiteral("show"))[0].toStdString();

        // "Lukk": asked whether to close unsaved; No keeps the window.
        brukeren();
        messages.clear();
        messages.answers = {Answer::No};
        vindu->actionExit->trigger();
        ASSERT_EQ(messages.texts(QStringLiteral("ask")).size(), 1);
        EXPECT_TRUE(messages.texts(QStringLiteral("ask"))[0].startsWith(melding));
        EXPECT_TRUE(messages.texts(QStringLiteral("ask"))[0].endsWith(
            QStringLiteral("Vil du lukke kalkylen uten \u00e5 lagre? Det som er endret siden, g\u00e5r da tapt.")));
        EXPECT_TRUE(messages.texts(QStringLiteral("show")).isEmpty());
        EXPECT_TRUE(vindu->isVisible());

        // The close box: asked again; Yes closes.
        brukeren();
        messages.clear();
        messages.answers = {Answer::Yes};
        EXPECT_TRUE(vindu->close());
        EXPECT_EQ(messages.texts(QStringLiteral("ask")).size(), 1);
        EXPECT_TRUE(messages.texts(QStringLiteral("show")).isEmpty());
        u.reset();
        vindu.reset();

        EXPECT_EQ(tb::test::readBytes(kalk7()), foer);
        QFile::remove(tb::FilLaas::laasFil(kalk7())); // a read-only folder keeps it
        EXPECT_EQ(QDir(kalkyler).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Kalk7.txt")});
    }
}

TB_GUI_TEST_MAIN()
