// The named controls of the taxable-gain form: the names that Kalk7.txt,
// the report and the imports of calculations 6 and 11 rely on, their types
// and Tags, the row lists and the file written from the designed state.

#include "KalkFil.h"
#include "Optimalisering2020Kontroller.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tb::kalk;

namespace {

// Checks the control register behind the taxable-gain form without opening a window. A test that
// needs controls builds its own Register, which the constructor fills, and then looks the controls
// up by name, so changes made in one test never reach another. The row lists and field lists are
// plain functions that return names, and the tests hold them against fixed lists, fixed counts or
// the register. The last test sends a filled register out as text lines and reads other lines into
// a second one.
struct Register {
    KontrollRegister k;
    Register() { leggTilOptimalisering2020Kontroller(k); }
};

// Adjacent string literals are joined before this runs, so a literal that continues on the next
// line must end in a blank, or two row names fuse into one. Empty parts are skipped, so a doubled
// blank adds no empty name. Latin-1 is enough because the names passed in are plain ASCII.
QStringList split(const char *s)
{
    return QString::fromLatin1(s).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

TEST(Optimalisering2020Kontroller, RowListsInTheOrderTheCalculationWalksThem)
{
    // Comparing lists also compares order: a row that moves fails here even if the 35 names are
    // the same.
    EXPECT_EQ(landbruksRader(),
              split("Jord1 Jord2 Jord3 Melkekvote AnnetP1c Festeavgift EgenBolig KarBolig IkkeAvskivbar AndreBoliger1 "
                    "AndreBoliger2 AndreBoliger3 BygningIkkeIBruk VannBolig AnnetP2g VannDrift NedgravdVanningsanlegg "
                    "FasteTeknInst Driftsbygninger AnnetP4b AnnetP4c AnnetP4d AnnetP4e Skog1 Skog2 Skog3 "
                    "FestegrunnSkog SkogAnnetP3 EgenHytte1 EgenHytte2 EgenHytte3 Skoghusvar DriftsbygnSkog "
                    "SkogAnnetP7 SkogAnnetP8"));
    // These 22 rows are a subset of the 35 above in the same relative order. Left out are
    // Melkekvote, EgenBolig, the run from VannDrift to AnnetP4e, DriftsbygnSkog, SkogAnnetP7 and
    // SkogAnnetP8.
    EXPECT_EQ(oppreguleringsRader(),
              split("Jord1 Jord2 Jord3 AnnetP1c Festeavgift KarBolig IkkeAvskivbar AndreBoliger1 AndreBoliger2 "
                    "AndreBoliger3 BygningIkkeIBruk VannBolig AnnetP2g Skog1 Skog2 Skog3 FestegrunnSkog SkogAnnetP3 "
                    "EgenHytte1 EgenHytte2 EgenHytte3 Skoghusvar"));
    EXPECT_EQ(annenEiendomRader(), split("AnnenSkattepliktigEiend1 AnnenSkattepliktigEiend2 AnnenSkattepliktigEiend3"));
    // The lookup returns a pointer that is null for an unknown suffix, so this must stop the test
    // before the lines below dereference it.
    ASSERT_TRUE(gevinstRad(QStringLiteral("EgenHytte2")));
    EXPECT_EQ(gevinstRad(QStringLiteral("EgenHytte2"))->post, QStringLiteral("4) Utleiehytter mv."));
    EXPECT_EQ(gevinstRad(QStringLiteral("EgenHytte2"))->forekomst, 2);
    EXPECT_EQ(gevinstRad(QStringLiteral("Driftsbygninger"))->post, QStringLiteral("4a) Husdyrbygg (over 20 \u00e5r)"));
    EXPECT_EQ(gevinstRad(QStringLiteral("FasteTeknInst"))->kostprisHint, QStringLiteral("Saldoverdi"));
    EXPECT_EQ(gevinstRad(QStringLiteral("Skoghusvar"))->post, QStringLiteral("5) Skoghusv\u00e6re"));
    // An unknown suffix gives null, not a default row, so callers have to check the result.
    EXPECT_EQ(gevinstRad(QStringLiteral("Finnes")), nullptr);
}

TEST(Optimalisering2020Kontroller, NamesTheOtherCalculationsReadFromKalk7)
{
    Register r;
    // Kept out of the list below, whose loop demands Tag 2; edtKapBoTotalt, for one, has Tag 0.
    for (const char *n : {"edtKapBoTotalt", "edtKarTotalt"}) // not in the report
        EXPECT_EQ(r.k[QLatin1String(n)].type(), Kontrolltype::NumberEdit);
    QStringList tall = split("edtOverdragelsesomkostninger edtA9 edtSumVerdiAlmLandbruk "
                             "lbA9 lbB9 lbH9 lbI9 lbB10_Pos lbB10_Neg lbI10_Pos");
    // Builds 9 x 3 x 2 = 54 names, from lbA_SkattepliktigGevinst_Old to
    // lbG_KjIkkeAvskrKostpris_New.
    for (const char *k : {"A", "H", "I", "B", "C", "D", "E", "F", "G"})
        for (const char *s : {"_SkattepliktigGevinst", "_KjAvskrGrl", "_KjIkkeAvskrKostpris"})
            for (const char *a : {"_Old", "_New"})
                tall << QStringLiteral("lb") + QLatin1String(k) + QLatin1String(s) + QLatin1String(a);
    // Five edits for each row, named prefix plus suffix, such as edtVerdiJord1. The rows come from
    // gevinstRader(), so a row added there is required to have all five here without a change to
    // this test.
    for (const GevinstRad &rad : gevinstRader())
        for (const char *p : {"edtVerdi", "edtKostpris", "edtGevinst", "edtPakostninger", "edtAndelVederlag"})
            tall << QLatin1String(p) + rad.suffix;
    for (const QString &n : tall) {
        const Kontroll *k = r.k.find(n);
        // Ends the test at the first missing name and prints it; going on would dereference a null
        // pointer.
        ASSERT_TRUE(k) << n.toStdString();
        EXPECT_EQ(k->type(), Kontrolltype::NumberEdit) << n.toStdString();
        EXPECT_EQ(k->Tag, 2) << n.toStdString();
    }
    for (const char *n :
         {"cbSelgerTarGevinsten", "cbKjoperArveberettiget", "cbSelgerEidI10Ar", "cb75pst", "cbBotidEgenBolig",
          "cbIkkeNaringAnnenSkattepliktigEiend1", "cbIkkeNaringAnnenSkattepliktigEiend3", "cbIkkeAvskrivbarJord1",
          "cbIkkeAaseteAnnenSkattepliktigEiend2"}) {
        const Kontroll *k = r.k.find(QLatin1String(n));
        ASSERT_TRUE(k) << n;
        EXPECT_EQ(k->type(), Kontrolltype::CheckBox) << n;
    }
    ASSERT_TRUE(r.k.find(QStringLiteral("rbIkkeHaGevinst")));
    EXPECT_EQ(r.k[QStringLiteral("rbIkkeHaGevinst")].type(), Kontrolltype::RadioButton);
    // The report drops its page 3 by this box's visibility.
    EXPECT_EQ(r.k[QStringLiteral("gbSkattereformen2005NEW")].type(), Kontrolltype::GroupBox);
}

TEST(Optimalisering2020Kontroller, TagsDecimalsAndDesignedVisibility)
{
    Register r;
    // The entries below are filled by position, so the order of these members must not change.
    struct Fall {
        const char *navn;
        Kontrolltype type;
        int tag;
        bool visible;
    } fall[] = {
        {"Tunbytte", Kontrolltype::Edit, 1, true},
        {"edtOverdragelsestidspunkt", Kontrolltype::MaskEdit, 1, true},
        {"edtOverdragelsesAar", Kontrolltype::NumberEdit, 0, false},
        {"edtKjopsarJord1", Kontrolltype::NumberEdit, 1, true},
        {"edtReduksjonSkog2", Kontrolltype::NumberEdit, 0, false},
        {"btnReduksjonSkog2", Kontrolltype::Button, 0, false},
        {"btnOppreguleringKarBolig", Kontrolltype::Button, 0, false},
        {"cbIkkeAvskrivbarKarBolig", Kontrolltype::CheckBox, 0, false},
        {"cbIkkeNaringAnnenSkattepliktigEiend1", Kontrolltype::CheckBox, 0, true},
        {"edtKarDelsum", Kontrolltype::NumberEdit, 0, true},
        {"edtKapBoTotalt", Kontrolltype::NumberEdit, 0, true},
        {"lbOppsumAvkastning", Kontrolltype::NumberEdit, 1, true},
        {"lbOppsumSkatt", Kontrolltype::NumberEdit, 1, true},
        {"lbOppsum1", Kontrolltype::NumberEdit, 2, true},
        {"lb2", Kontrolltype::NumberEdit, 2, true},
        {"lbA_KarPos", Kontrolltype::NumberEdit, 2, true},
        {"lbG10_Fordeling", Kontrolltype::NumberEdit, 2, false},
        {"lbB_KjAvskrGrl_Old", Kontrolltype::NumberEdit, 2, true},
        {"lbInfoVederlag2", Kontrolltype::NumberLabel, 1, true},
        {"lbHAndel", Kontrolltype::NumberLabel, 1, false},
        {"lbTunbytte", Kontrolltype::Label, 1, true},
        {"lbOverdragelsestidspunkt", Kontrolltype::Label, 1, true},
        {"lbSkattepliktigUtenMuligheter", Kontrolltype::Label, 0, false},
        {"edtSkattetekst", Kontrolltype::Edit, 1, false},
        {"rgAntKjopere", Kontrolltype::RadioGroup, 1, true},
        {"rbSelgerTarGevinsten", Kontrolltype::RadioButton, 1, true},
        {"cbAasete", Kontrolltype::CheckBox, 1, true},
        {"cb100pst", Kontrolltype::CheckBox, 1, false},
        {"cbVisSkattereformen2005", Kontrolltype::CheckBox, 1, false},
        {"cbSkattereformen2005VisAlt", Kontrolltype::CheckBox, 0, false},
        {"PRINT_GT", Kontrolltype::Memo, 1, false},
        {"ListBox1", Kontrolltype::ListBox, 0, false},
        {"gbInderoydommen", Kontrolltype::GroupBox, 0, false},
        {"gbBereging", Kontrolltype::GroupBox, 0, false},
        {"gbSkattereformen2005OLD", Kontrolltype::GroupBox, 0, false},
        {"panHiddenInderoydommen", Kontrolltype::Panel, 0, false},
        {"btnKapKarFeil", Kontrolltype::Button, 0, false},
        {"btnLagre", Kontrolltype::Button, 0, false},
    };
    for (const Fall &f : fall) {
        const Kontroll *k = r.k.find(QLatin1String(f.navn));
        ASSERT_TRUE(k) << f.navn;
        EXPECT_EQ(k->type(), f.type) << f.navn;
        EXPECT_EQ(k->Tag, f.tag) << f.navn;
        // No layout or calculation has run on this register, so this is the visibility the
        // controls are registered with, not what the user sees once the form has worked out its
        // rows.
        EXPECT_EQ(k->Visible, f.visible) << f.navn;
    }
    EXPECT_EQ(r.k[QStringLiteral("lbInfoVederlag1")].Desimaler, 2);
    EXPECT_TRUE(r.k[QStringLiteral("lbInfoVederlag1")].VisNull);
    EXPECT_EQ(r.k[QStringLiteral("lbInfoVederlag1")].Caption(), QStringLiteral("0,00"));
    EXPECT_EQ(r.k[QStringLiteral("lbAndelF")].Desimaler, 1);
    EXPECT_EQ(r.k[QStringLiteral("lbDifferanseSkattefritt")].Desimaler, 0);
    // With a thousands separator the year 2001 would show as 2 001. Four characters are just
    // enough for a year.
    EXPECT_FALSE(r.k[QStringLiteral("edtKjopsarJord1")].VisTusenskille);
    EXPECT_EQ(r.k[QStringLiteral("edtKjopsarJord1")].MaxLength, 4);
    EXPECT_EQ(r.k[QStringLiteral("edtKostprisDriftsbygnSkog")].Hint, QStringLiteral("Saldoverdi"));
    // Every numeric edit without a named exception reports as an amount.
    const QSet<QString> ikke2{"edtOverdragelsesAar", "lbOppsumAvkastning", "lbOppsumSkatt"};
    // Goes through the whole register, so a numeric edit that is in neither the table nor the name
    // lists above is still held to Tag 2.
    for (const auto &k : r.k.all()) {
        // The prefixes match only at the start of a name: edtKarDelsum is skipped, while
        // lbA_KarPos, with Kar further in, is still checked.
        if (k->type() != Kontrolltype::NumberEdit || ikke2.contains(k->name()) ||
            k->name().startsWith(QLatin1String("edtKjopsar")) || k->name().startsWith(QLatin1String("edtReduksjon")) ||
            k->name().startsWith(QLatin1String("edtKar")) || k->name().startsWith(QLatin1String("edtKapBo")))
            continue;
        EXPECT_EQ(k->Tag, 2) << k->name().toStdString();
    }
}

TEST(Optimalisering2020Kontroller, EventListsHoldTheFormsEdits)
{
    Register r;
    const QStringList sjekk = sjekkOgBeregnFelter();
    const QStringList pak = pakostningFelter();
    EXPECT_EQ(sjekk.size(), 138);
    EXPECT_EQ(pak.size(), 38);
    // A set drops repeats, so an equal size proves that no name is listed twice. The list's own
    // count would not reveal a repeat that had replaced another name.
    EXPECT_EQ(QSet<QString>(sjekk.begin(), sjekk.end()).size(), 138);
    for (const QStringList &liste : {sjekk, pak, beregnVedForlatFelter()})
        for (const QString &n : liste) {
            const Kontroll *k = r.k.find(n);
            ASSERT_TRUE(k) << n.toStdString();
            // MaskEdit is accepted beside NumberEdit because the transfer date is a masked field.
            EXPECT_TRUE(k->type() == Kontrolltype::NumberEdit || k->type() == Kontrolltype::MaskEdit)
                << n.toStdString();
        }
    for (const QString &n : beregnVedKlikkFelter()) {
        const Kontroll *k = r.k.find(n);
        ASSERT_TRUE(k) << n.toStdString();
        EXPECT_TRUE(k->type() == Kontrolltype::CheckBox || k->type() == Kontrolltype::RadioButton ||
                    k->type() == Kontrolltype::RadioGroup)
            << n.toStdString();
    }
}

TEST(Optimalisering2020Kontroller, DesignedStateWritesAndReadsBack)
{
    Register r;
    const QStringList linjer = SkrivKomponentverdier(r.k);
    // The eight report memos stand at the top, the first memo first.
    EXPECT_EQ(linjer.value(0), QStringLiteral("PRINT_Beskrivelse=0"));
    // A memo is written as its name and its number of lines, followed by the lines themselves.
    // Empty memos therefore take one line each, which puts the eighth at index 7; text in an
    // earlier one would push it down.
    EXPECT_EQ(linjer.value(7), QStringLiteral("PRINT_GT=0"));
    EXPECT_TRUE(linjer.contains(QStringLiteral("rbSelgerTarGevinsten=True")));
    EXPECT_TRUE(linjer.contains(QStringLiteral("rbIkkeHaGevinst=False")));
    EXPECT_TRUE(linjer.contains(QStringLiteral("lbOppsumAvkastning=5")));
    EXPECT_TRUE(linjer.contains(QStringLiteral("lbOppsumSkatt=32")));
    // An empty date keeps its mask: two blanks, a dot, two blanks, a dot and four blanks. Trimming
    // the line would break the match.
    EXPECT_TRUE(linjer.contains(QStringLiteral("edtOverdragelsestidspunkt=  .  .    ")));
    EXPECT_TRUE(linjer.contains(QStringLiteral("rgAntKjopere=1")));
    // List boxes, buttons and panels hold nothing to save, so none of them may leave a line in the
    // file.
    for (const QString &l : linjer) {
        EXPECT_FALSE(l.startsWith(QLatin1String("ListBox1"))) << l.toStdString();
        EXPECT_FALSE(l.startsWith(QLatin1String("btn"))) << l.toStdString();
        EXPECT_FALSE(l.startsWith(QLatin1String("pan"))) << l.toStdString();
    }

    // A file that names only the second alternative leaves the first clear,
    // as a radio group does.
    Register b;
    // PRINT_GT=2 announces two lines of text, so the bare 1 and 2 after it belong to the memo. Its
    // name is also passed separately to KalkLinjer.
    LesKomponentverdier(b.k,
                        KalkLinjer({QStringLiteral("rbIkkeHaGevinst=True"), QStringLiteral("edtVerdiJord1=500000"),
                                     QStringLiteral("PRINT_GT=2"), QStringLiteral("1"), QStringLiteral("2")},
                                    {QStringLiteral("PRINT_GT")}));
    EXPECT_TRUE(b.k[QStringLiteral("rbIkkeHaGevinst")].Checked());
    // This button is checked in a fresh register, as the written lines above show, and the input
    // never names it. It is cleared because the other alternative was set.
    EXPECT_FALSE(b.k[QStringLiteral("rbSelgerTarGevinsten")].Checked());
    EXPECT_EQ(b.k[QStringLiteral("edtVerdiJord1")].I(), 500000);
    EXPECT_EQ(b.k[QStringLiteral("PRINT_GT")].Lines, (QStringList{"1", "2"}));
    // The same exclusion must work in the other direction and for a value set from code, not just
    // while reading a file.
    b.k[QStringLiteral("rbSelgerTarGevinsten")].SetChecked(true);
    EXPECT_FALSE(b.k[QStringLiteral("rbIkkeHaGevinst")].Checked());
}
