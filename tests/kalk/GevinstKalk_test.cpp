// Kalk started on a case folder of a realistic farm: the first pass of the
// taxable-gain window writes Kalk7.txt and the property value file, each
// compared line by line with its expected file. Set TB_SKRIV_FORVENTET=1 to
// write the expected files anew (and read them through before committing).

#include "GevinstSak_fixture.h"
#include "HovedVindu.h"
#include "ScreenFit.h"
#include "Optimalisering2020.h"
#include "TestSupport.h"
#include "TextFile.h"
#include "gui_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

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

TB_GUI_TEST_MAIN()
