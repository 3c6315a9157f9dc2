// The cost-price form's layout table against the report's field map and the
// controls the arithmetic uses.

#include "Kostpris2018Oppsett.h"
#include "KostprisModell.h"
#include "Skjemafelter1013.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>

using namespace tb::kalk;

namespace {

// Finds a control in the layout table by its exact name, case included. Gives nullptr when the
// table has no such name, so callers test the result before using it.
const Kostpris2018Felt *felt(const QString &navn)
{
    for (const Kostpris2018Felt &f : Kostpris2018Felter())
        if (f.navn == navn)
            return &f;
    return nullptr;
}

TEST(Kostpris2018Oppsett, EveryReportFieldHasAPrintedControlOfItsName)
{
    // Missing names are collected rather than stopping at the first, so one run lists them all.
    QStringList mangler;
    for (const auto &[kontroll, skjemafelt] : Skjemafelter1013Par()) {
        const Kostpris2018Felt *f = felt(kontroll);
        if (!f) {
            mangler << kontroll;
            continue;
        }
        EXPECT_GT(f->tag, 0) << kontroll.toStdString();
        EXPECT_NE(f->type, Kontrolltype::Label) << kontroll.toStdString();
        EXPECT_NE(f->type, Kontrolltype::Button) << kontroll.toStdString();
    }
    EXPECT_TRUE(mangler.isEmpty()) << mangler.join(' ').toStdString();
    // Pins the size of the field map: adding or removing a pair means changing this number too.
    EXPECT_EQ(Skjemafelter1013Par().size(), 480);
}

TEST(Kostpris2018Oppsett, CheckBoxesFillTheTemplatesCheckFieldsAndNothingElse)
{
    // The template's source marks a text field {T:name} and a check field {X:name}.
    QFile kilde(QStringLiteral(TB_SOURCE_DIR "/tools/docgen/kilder/Rapporter/Kalk6.txt"));
    ASSERT_TRUE(kilde.open(QIODevice::ReadOnly));
    const QString tekst = QString::fromUtf8(kilde.readAll());
    QSet<QString> kryss;
    // Captures what stands between "{X:" and the next closing brace, so "{X:abc}" gives "abc". The
    // set keeps a name once even if the template repeats it.
    const QRegularExpression x(QStringLiteral("\\{X:([^}]+)\\}"));
    for (auto m = x.globalMatch(tekst); m.hasNext();)
        kryss.insert(m.next().captured(1));
    // Without this, a template whose marks no longer match the pattern would show up only as a
    // failure for each check control below.
    ASSERT_FALSE(kryss.isEmpty());
    for (const auto &[kontroll, skjemafelt] : Skjemafelter1013Par()) {
        const Kostpris2018Felt *f = felt(kontroll);
        ASSERT_NE(f, nullptr);
        const bool avkrysning = f->type == Kontrolltype::CheckBox || f->type == Kontrolltype::RadioButton;
        // Equality tests both directions: a check box or radio button mapped to a text field
        // fails, and so does a text control mapped to a check field.
        EXPECT_EQ(avkrysning, kryss.contains(skjemafelt)) << kontroll.toStdString();
    }
}

TEST(Kostpris2018Oppsett, HoldsEveryControlOfTheArithmeticWithItsKind)
{
    // The arithmetic's own list of controls is the yardstick here; the layout table may hold more
    // controls than it, but must have each of these with the same type.
    for (const auto &m : kostpris::ModellKontroller(kostpris::Variant::Kostpris)) {
        const Kostpris2018Felt *f = felt(m.navn);
        ASSERT_NE(f, nullptr) << m.navn.toStdString();
        EXPECT_EQ(f->type, m.type) << m.navn.toStdString();
    }
    // Names are unique (the register refuses a second) and lie on known pages.
    KontrollRegister r;
    ASSERT_NO_THROW(LagKostpris2018Kontroller(r));
    QSet<QString> sider;
    for (const auto &s : Kostpris2018Sider())
        sider.insert(s.navn);
    for (const Kostpris2018Felt &f : Kostpris2018Felter())
        EXPECT_TRUE(sider.contains(f.side)) << f.navn.toStdString();
    // The combo boxes carry the item lists the file stores indexes of.
    for (const auto &s : kostpris::Saldorader())
        EXPECT_EQ(r[s.comboNavn()].Items, s.items);
}

TEST(Kostpris2018Oppsett, EditableRowCaptionsAndTheirTextEdits)
{
    // Each pair is a caption label and the edit that holds the row's text. The label's name after
    // "lb" and the section letter is the row number printed in the caption.
    const char *par[][2] = {{"lbA1c", "IIIA2"}, {"lbA2g", "IIIA3"}, {"lbA3c", "IIIA4"}, {"lbA4b", "IIIA6"},
                            {"lbA4c", "IIIA7"}, {"lbA4d", "IIIA8"}, {"lbA4e", "IIIA9"}, {"lbB3", "IIIB1"},
                            {"lbB7", "IIIB2"},  {"lbB8", "IIIB3"},  {"lbC1", "IIIC1"},  {"lbC2", "IIIC2"},
                            {"lbC3", "IIIC3"}};
    for (const auto &p : par) {
        const Kostpris2018Felt *l = felt(QLatin1String(p[0]));
        const Kostpris2018Felt *e = felt(QLatin1String(p[1]));
        // Stops before either pointer is used if one of the names is missing from the table.
        ASSERT_TRUE(l && e) << p[0];
        // For "lbA1c", mid(3) drops "lbA" and leaves "1c", so the caption must start with "1c) ";
        // "lbB7" gives "7) ".
        EXPECT_TRUE(l->tekst.startsWith(QLatin1String(p[0]).mid(3) + QStringLiteral(") "))) << p[0];
        // The table's text holds the caption and the hint, parted by the first '|'. The caption
        // part must end with the pen sign; the next check takes what follows the bar.
        EXPECT_TRUE(l->tekst.section('|', 0, 0).endsWith(QStringLiteral(" (\U0001F58A)"))) << p[0];
        EXPECT_EQ(l->tekst.section('|', 1), QStringLiteral("Klikk på ledeteksten for å endre tekst"));
        EXPECT_EQ(e->type, Kontrolltype::Edit);
        EXPECT_EQ(e->tag, 1);
        // The edit starts hidden, since the user sees and clicks the caption instead.
        EXPECT_FALSE(e->synlig);
    }
}

} // namespace
