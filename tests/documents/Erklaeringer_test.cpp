// What the documents declare for the parties: each seller's and pledger's
// marital status and shared home, the undivided estate, the concession
// grounds, an heir's consent, and the deed's price and duty basis; what the
// case does not hold left to be filled in by hand.
#include "Erklaeringer.h"

#include "ProgramDataTest.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Person = Erklaeringer::Person;

// Acts as the case behind the declarations. A test hands over "key=value" lines, lag loads them
// into verdier and builds the object, and tekst fetches the text of one code. The lookup passed
// along reads verdier at the moment it is called, so an object from lag must not outlive the
// fixture, and a later lag changes what an earlier object looks up.
class ErklaeringerTest : public tb::test::ProgramDataTest {
protected:
    void SetUp() override
    {
        ProgramDataTest::SetUp();
        QDir().mkpath(prog + "/TABELLER");
        // The heir test depends on this table: its record holds the postcode 2640 without a place,
        // and the expected address reads "2640 VINSTRA".
        QFile::copy(QStringLiteral(TB_SOURCE_DIR "/programdir/TABELLER/Post.txt"), prog + "/TABELLER/Post.txt");
    }
    // Builds the parties the way the tests expect them: Per Haugen is the first seller and Lars
    // Haugen the first buyer, whatever the lines say. arving is the comma-separated record of one
    // heir; left empty, the object speaks for no particular heir.
    Erklaeringer lag(const QStringList &linjer, bool nynorsk = false, const QString &arving = QString())
    {
        // Each call starts from an empty case, so values from an earlier table row cannot leak
        // into the next.
        verdier.clear();
        // The split is at the first equals sign, so "104=Gift" gives key 104 and value Gift, and a
        // value may itself contain the sign. When a key comes twice, the later line wins.
        for (const QString &l : linjer)
            verdier.insert(l.section(QLatin1Char('='), 0, 0), l.section(QLatin1Char('='), 1));
        QList<Person> selgere{{"Per Haugen", "01015612345"}};
        const QString s = verdier.value("104");
        // A missing 119 counts as the spouse selling too; just the text "False" keeps her out. Her
        // name and number are fixed here, so lines giving 110 to 112 must agree with them for the
        // texts to match.
        if ((s == "Gift" || s == "Registrert partner") && verdier.value("119") != "False")
            selgere.append(Person{"Randi Haugen", "02025854321"});
        QList<Person> kjopere{{"Lars Haugen", "03038511223"}};
        // The co-buyer needs an explicit "True", unlike the co-seller above. The name is put
        // together first name first: 211=Ingrid and 210=Lie give "Ingrid Lie".
        if (verdier.value("216") == "True")
            kjopere.append(Person{verdier.value("211") + " " + verdier.value("210"), verdier.value("212")});
        // QMap::value returns an empty string for an unknown key, so a key left out and a key
        // without a value look the same to the declarations.
        return Erklaeringer([this](const QString &k) { return verdier.value(k); }, nynorsk, selgere, kjopere, arving);
    }
    // The marker "<ingen>" keeps two outcomes apart: a code that is not handled at all yields the
    // marker, while a handled code with nothing to declare yields an empty string. Tests that
    // expect QString() rely on this.
    QString tekst(const QStringList &linjer, const char *kode, bool nynorsk = false)
    {
        return lag(linjer, nynorsk).Tekst(QLatin1String(kode)).value_or(QStringLiteral("<ingen>"));
    }
    QMap<QString, QString> verdier;
};

// For ESEL, 119 decides whether the spouse is an issuer as well, and 140 whether the home is
// shared. The partner row leaves out 140 and still expects a shared home, so a missing value reads
// as yes there. It also lacks 112, and the birth number phrase then drops out instead of leaving
// dots.
TEST_F(ErklaeringerTest, EachSellerDeclaresMaritalStatusAndSharedHome)
{
    const QStringList gift = {"104=Gift", "110=Haugen", "111=Randi", "112=02025854321"};
    const struct {
        QStringList linjer;
        const char *ventet;
    } tilfeller[] = {
        {{"104=Ugift"}, "Per Haugen er ikke gift og er ikke registrert partner."},
        // A widower, by his birth number.
        {{"104=Enke/enkemann"}, "Per Haugen er enkemann og er ikke gift eller registrert partner."},
        {gift + QStringList{"119=True", "140=True"},
         "Per Haugen: gift med Randi Haugen, som også er utsteder.\r"
         "Randi Haugen: gift med Per Haugen, som også er utsteder.\r"
         "Eiendommen er ektefellenes felles bolig, og begge skriver under som utstedere."},
        {gift + QStringList{"119=True", "140=False"},
         "Per Haugen: gift med Randi Haugen, som også er utsteder.\r"
         "Randi Haugen: gift med Per Haugen, som også er utsteder.\rEiendommen er ikke ektefellenes felles bolig."},
        {gift + QStringList{"119=False", "140=True"},
         "Per Haugen: gift med Randi Haugen, fødselsnummer 02025854321, som ikke er utsteder.\r"
         "Eiendommen er ektefellenes felles bolig, og ektefellen samtykker i overdragelsen nedenfor "
         "(ekteskapsloven § 32)."},
        {gift + QStringList{"119=False", "140=False"},
         "Per Haugen: gift med Randi Haugen, fødselsnummer 02025854321, som ikke er utsteder.\r"
         "Eiendommen er ikke ektefellenes felles bolig."},
        {{"104=Registert partner", "119=False", "111=Randi", "110=Haugen"},
         "Per Haugen: registrert partner med Randi Haugen, som ikke er utsteder.\r"
         "Eiendommen er partnernes felles bolig, og partneren samtykker i overdragelsen nedenfor (ekteskapsloven § "
         "32)."},
        // A married seller whose spouse the page lacks.
        {{"104=Gift", "119=False", "140=True"},
         "Per Haugen: gift med .............................., som ikke er utsteder.\r"
         "Eiendommen er ektefellenes felles bolig, og ektefellen samtykker i overdragelsen nedenfor (ekteskapsloven "
         "§ 32)."},
    };
    for (const auto &t : tilfeller)
        EXPECT_EQ(tekst(t.linjer, "ESEL"), QString::fromUtf8(t.ventet)) << t.linjer.join(' ').toStdString();

    // No status, or one that does not settle it: lines to fill in by hand.
    for (const char *s : {"", "Separert", "Søsken"}) {
        // The empty status becomes "104=", which the lookup returns as an empty string, just as if
        // the key were absent.
        const QString t = tekst({QStringLiteral("104=") + QString::fromUtf8(s)}, "ESEL");
        EXPECT_TRUE(t.startsWith("Per Haugen: sivilstand ......")) << t.toStdString();
        EXPECT_TRUE(t.contains("Navn og fødselsnummer: ....")) << t.toStdString();
    }
    // A widow by her birth number, and a number that does not say.
    for (const auto &[fnr, ventet] :
         {std::pair{"14024210015", "enke"}, {"", "enke/enkemann"}, {"1402421001", "enke/enkemann"}}) {
        // Built directly because lag fixes the first seller's birth number. The ninth digit of a
        // Norwegian birth number is even for women and odd for men: 14024210015 has 0 there and
        // gives "enke", while Per's 01015612345 has 3 and gives "enkemann". The empty number and
        // the ten-digit one must fall back to the neutral form.
        const Erklaeringer e([](const QString &k) { return k == "104" ? QStringLiteral("Enke/enkemann") : QString(); },
                             false, {{"Astrid Haugen", QString::fromLatin1(fnr)}}, {});
        EXPECT_EQ(e.Tekst("ESEL").value(),
                  QStringLiteral("Astrid Haugen er %1 og er ikke gift eller registrert partner.")
                      .arg(QString::fromLatin1(ventet)));
    }
    EXPECT_EQ(tekst(gift + QStringList{"119=True", "140=True"}, "ESEL", true),
              QStringLiteral("Per Haugen: gift med Randi Haugen, som også er utferdar.\r"
                             "Randi Haugen: gift med Per Haugen, som også er utferdar.\r"
                             "Eigedomen er den felles bustaden til ektefellane, og begge skriv under som utferdarar."));
}

TEST_F(ErklaeringerTest, EachPledgerDeclaresWhatTheCaseKnowsAndLeavesTheRestToFillIn)
{
    const QStringList ektefelle = {"210=Lie", "211=Ingrid", "212=04048744556"};
    // Alone and unmarried.
    EXPECT_EQ(tekst({"204=Ugift"}, "EPAN"), "Lars Haugen er ikke gift og er ikke registrert partner.");
    // The spouse becomes co-owner and pledges too.
    EXPECT_EQ(tekst(ektefelle + QStringList{"204=Gift", "216=True"}, "EPAN"),
              "Lars Haugen: gift med Ingrid Lie, som også er pantsetter.\r"
              "Ingrid Lie: gift med Lars Haugen, som også er pantsetter.\r"
              "Begge ektefellene skriver under som pantsettere.");
    // The spouse does not own: named, with a line to consent on.
    const QString ikkeEier = tekst(ektefelle + QStringList{"204=Gift", "216=False"}, "EPAN");
    EXPECT_TRUE(ikkeEier.startsWith("Lars Haugen: gift med Ingrid Lie, fødselsnummer 04048744556, som ikke er "
                                    "pantsetter.\rEiendommen er / er ikke ektefellenes felles bolig (stryk det som "
                                    "ikke gjelder). Er den felles bolig, samtykker ektefellen i pantsettingen"))
        << ikkeEier.toStdString();
    // The signature line has to close the text, with the consenting spouse's name and number
    // beneath it and nothing after.
    EXPECT_TRUE(ikkeEier.endsWith("\r\r...........................................\r"
                                  "Ingrid Lie, fødselsnummer 04048744556"))
        << ikkeEier.toStdString();

    // A married buyer with a sibling as co-buyer: the buyer's spouse is not
    // on the buyer page, and the sibling's status is not in the case.
    const QString sosken = tekst(
        {"204=Søsken", "SI.Kjoper.Sivilstatus=Gift", "216=True", "210=Haugen", "211=Ola", "212=06069233445"}, "EPAN");
    // Carriage returns separate the paragraphs, so each list entry is one line of the document.
    const QStringList l = sosken.split('\r');
    // An assertion that stops the test, since the indexing below needs the lines to be there.
    ASSERT_GE(l.size(), 6) << sosken.toStdString();
    // 204 holds the relation between the buyers here, so the marriage is read from
    // SI.Kjoper.Sivilstatus. Keys 210 to 212 describe the sibling and must not be printed as the
    // spouse, hence the dots.
    EXPECT_EQ(l[0], QStringLiteral("Lars Haugen: gift med .............................., som ikke er pantsetter."));
    EXPECT_TRUE(l.last().startsWith("Navn og fødselsnummer: ...")) << sosken.toStdString();
    EXPECT_TRUE(sosken.contains("Ola Haugen: sivilstand ....")) << sosken.toStdString();
    // Guards against the buyer's own status being carried over to the sibling.
    EXPECT_FALSE(sosken.contains("Ola Haugen: gift")) << sosken.toStdString();

    // A cohabiting pair whose statuses the case does not hold.
    const QString samboer = tekst({"204=Samboer", "216=True", "210=Berg", "211=Mari"}, "EPAN");
    EXPECT_TRUE(samboer.startsWith("Lars Haugen: sivilstand ....")) << samboer.toStdString();
    EXPECT_TRUE(samboer.contains("\r\rMari Berg: sivilstand ....")) << samboer.toStdString();
    // One line to fill in for each of the two pledgers.
    EXPECT_EQ(samboer.count("Navn og fødselsnummer"), 2);

    EXPECT_EQ(tekst({"204=Søsken", "SI.Kjoper.Sivilstatus=Ugift"}, "EPAN", true),
              "Lars Haugen er ikkje gift og er ikkje registrert partnar.");
}

// 204 wins when it is itself a marital status, so Ugift there beats a stored Gift. When it names a
// relation such as Søsken or Samboer, SI.Kjoper.Sivilstatus is used instead, and a relation found
// there as well gives an empty result. The spelling "Registert partner" comes back corrected.
TEST_F(ErklaeringerTest, TheBuyersOwnStatusIsReadThroughOneRoutine)
{
    const struct {
        QStringList linjer;
        const char *ventet;
    } tilfeller[] = {
        {{"204=Gift"}, "Gift"},
        {{"204=Registert partner"}, "Registrert partner"},
        {{"204=Ugift", "SI.Kjoper.Sivilstatus=Gift"}, "Ugift"},
        {{"204=Søsken", "SI.Kjoper.Sivilstatus=Gift"}, "Gift"},
        {{"204=Samboer", "SI.Kjoper.Sivilstatus=Enke/enkemann"}, "Enke/enkemann"},
        {{"204=Samboer"}, ""},
        {{"204=Søsken", "SI.Kjoper.Sivilstatus=Søsken"}, ""},
        {{}, ""},
    };
    for (const auto &t : tilfeller) {
        // Called just to load verdier; the returned object is dropped, as the routine below is
        // static and takes the lookup itself.
        lag(t.linjer);
        EXPECT_EQ(Erklaeringer::KjoperSivilstatus([this](const QString &k) { return verdier.value(k); }),
                  QString::fromUtf8(t.ventet))
            << t.linjer.join(' ').toStdString();
    }
}

TEST_F(ErklaeringerTest, AWidowInUndividedEstateDisposesAsItsHolder)
{
    const QStringList enke = {"104=Enke/enkemann",   "110=Haugen",    "111=Randi",        "112=02025854321",
                              "114=12. august 2019", "120=Uskiftebo", "121=Haugsvegen 4", "122=2640",
                              "123=VINSTRA"};
    // Both conditions are needed, widowhood in 104 and Uskiftebo in 120. The loop further down
    // gives each without the other and expects false.
    EXPECT_TRUE(lag(enke).Uskifte());
    EXPECT_EQ(tekst(enke, "USKB"),
              "Per Haugen sitter i uskiftet bo etter sin avdøde ektefelle Randi Haugen, fødselsnummer 02025854321, død "
              "12. august 2019, og overdrar eiendommen som eier av uskifteboet (arveloven kapittel 5). Uskifteattesten "
              "fra tingretten legges ved når skjøtet sendes til tinglysing.");
    // Sold below value: the heirs consent.
    EXPECT_TRUE(tekst(enke + QStringList{"528=492500"}, "USKB")
                    .endsWith(" Overdragelsen er delvis en gave, og arvingene etter avdøde samtykker i den i egne "
                              "erklæringer."));
    EXPECT_EQ(tekst(enke, "AVDO"), "Randi Haugen, fødselsnummer 02025854321, død 12. august 2019");
    EXPECT_EQ(tekst(enke, "HJEM"), "Per Haugen, fødselsnummer 01015612345, gjenlevende ektefelle i uskiftet bo\r"
                                   "Haugsvegen 4, 2640 VINSTRA");
    EXPECT_TRUE(tekst(enke, "HGRN").contains("Uskifteattest fra tingretten legges ved"));
    EXPECT_TRUE(tekst(enke, "HGRN").contains("fritatt for dokumentavgift"));
    EXPECT_EQ(tekst(enke, "UHJE"), "\r...........................................\rPer Haugen (gjenlevende ektefelle)");
    EXPECT_TRUE(tekst(enke, "USKB", true)
                    .startsWith("Per Haugen sit i uskifta bu etter den avdøde ektefellen sin, "
                                "Randi Haugen"));

    // A widow who has divided the estate, or a seller who never married:
    // nothing about an undivided estate; the declaration of title transfer
    // is left to be filled in for the heirs.
    for (const QStringList &l : {QStringList{"104=Enke/enkemann", "120=Felleseie"}, QStringList{"104=Ugift"},
                                 QStringList{"104=Gift", "120=Uskiftebo"}}) {
        SCOPED_TRACE(l.join(' ').toStdString());
        EXPECT_FALSE(lag(l).Uskifte());
        // Empty but still handled: the marker from tekst would fail this comparison.
        EXPECT_EQ(tekst(l, "USKB"), QString());
        EXPECT_TRUE(tekst(l, "HJEM").startsWith("......")) << tekst(l, "HJEM").toStdString();
        EXPECT_TRUE(tekst(l, "HGRN").startsWith("Arvingene har overtatt boet ved privat skifte."));
        EXPECT_EQ(tekst(l, "UHJE").count("(arving)"), 2);
    }
    // A seller who is not widowed gets one blank line with a hint of what to write. The widower
    // below, whose spouse's details are missing, gets the usual sentence with dots in the gaps.
    EXPECT_EQ(tekst({"104=Ugift"}, "AVDO"), "...........................................\r"
                                            "(navn, fødselsnummer og dødsdato)");
    EXPECT_EQ(tekst({"104=Enke/enkemann"}, "AVDO"), ".............................., død ...............");
}

TEST_F(ErklaeringerTest, ConcessionGroundsHeirsConsentPriceAndDutyBasis)
{
    // The grounds ticked from the heir by law and the odel right (which
    // reads as given when the case does not say).
    const QString grunn = tekst({"SI.Kjoper.Arveberettiget=True", "351=False"}, "KGRN");
    // U+2612 is the ticked box and U+2610 the empty one. With 351=False the odel box stays empty,
    // while the case without any lines further down expects it ticked.
    EXPECT_TRUE(grunn.startsWith("\u2612 Erververen er eierens ektefelle eller i nær slekt")) << grunn.toStdString();
    EXPECT_TRUE(grunn.contains("\r\u2610 Erververen har odelsrett")) << grunn.toStdString();
    EXPECT_TRUE(grunn.endsWith("\rLars Haugen, slektskap til overdrageren: .............................."))
        << grunn.toStdString();
    // Who takes over as åsete heir is a descendant with odel right.
    EXPECT_TRUE(tekst({"352=True"}, "KGRN").startsWith("\u2612 Erververen er eierens ektefelle"));
    const QString odel = tekst({}, "KGRN");
    EXPECT_TRUE(odel.startsWith("\u2610 ") && odel.contains("\r\u2612 Erververen har odelsrett")) << odel.toStdString();

    // The heir of a per-person copy, with the address the record holds.
    const Erklaeringer e = lag({}, false, "Haugen,Kari,Lia 3,2640,,,Datter,,1,False,False,True");
    // The record stores the surname first, yet the name prints as "Kari Haugen", followed by the
    // relation in brackets. Its missing birth number becomes dots.
    EXPECT_EQ(e.Tekst("ARVG").value(), "Kari Haugen (Datter)\rLia 3, 2640 VINSTRA\rFødselsnummer: "
                                       "..............................");
    EXPECT_TRUE(tekst({}, "ARVG").startsWith("......"));

    EXPECT_EQ(tekst({"507=4780000", "527=4287500", "528=492500"}, "GAVE"),
              "Vederlaget etter kjøpekontrakten, kr 4\u00a0287\u00a0500, er kr 492\u00a0500 lavere enn verdien av det "
              "som overdras, kr 4\u00a0780\u00a0000. Overdragelsen er derfor delvis en gave.");
    EXPECT_EQ(tekst({"528=0"}, "GAVE"), QString());

    // 527 goes before 530, which serves when 527 is absent. A 527 of 0 is an entered amount and
    // prints as "kr 0"; with neither key the amount is left as dots.
    EXPECT_EQ(tekst({"527=4287500", "530=4300000"}, "VEDL"), "kr 4\u00a0287\u00a0500");
    EXPECT_EQ(tekst({"530=4300000"}, "VEDL"), "kr 4\u00a0300\u00a0000");
    EXPECT_EQ(tekst({"527=0"}, "VEDL"), "kr 0");
    EXPECT_EQ(tekst({}, "VEDL"), "kr ...............");
    EXPECT_EQ(tekst({"562=2407000"}, "DAVG"), "kr 2\u00a0407\u00a0000");
    EXPECT_EQ(tekst({}, "DAVG"), "kr ...............");
    // A code the class does not handle returns no value at all, which a caller can tell from an
    // empty text.
    EXPECT_FALSE(lag({}).Tekst("PSEL").has_value());
}

} // namespace
