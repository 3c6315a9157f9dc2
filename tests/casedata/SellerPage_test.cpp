/*
 * These tests drive the seller page as a user would: a fixture helper opens it on a case folder,
 * the test sets or clicks widgets, and leave() makes the page save. The outcome is then read from
 * the case's central file, from Info.txt, from the collected messages or from the page when it is
 * shown again. Files are written and compared as Windows-1252 bytes where key order and encoding
 * matter, and as lines where one key is enough. Two tests put the page inside the main window, to
 * follow the seller's name to the register, captions and printouts.
 */
#include "CasePages_fixture.h"

#include "SentralData.h"
#include "SentralFelter.h"
#include "TunbytteOversikt.h"
#include "AktivTilstand.h"
#include "TunbytteVindu.h"
#include "SelgerSide.h"
#include "RegisterSide.h"
#include "Hovedvindu.h"
#include "ChecklistPanel.h"
#include "JournalSide.h"
#include "gui_main.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

// GoogleTest finds this overload through the argument's namespace, so a failed comparison prints
// readable text instead of a list of character codes.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

class SellerPage : public CasePagesTest {
protected:
    // The result can be null, so each test asserts it before using the page; a failed ASSERT ends
    // the test there instead of crashing the run.
    SelgerSide *openSeller() { return openPage<SelgerSide>("dxItmSelger"); }
};

} // namespace

// Covers the whole path of one existing file: load, correct old spellings, edit, save. Keys the
// page does not own, here 001 and 300, must come back byte for byte and in their old places.
TEST_F(SellerPage, LoadsEditsAndWritesItsKeysInPlace)
{
    // Old 14-character identity number, the misspelt partner status, keys of
    // other pages before and after.
    tb::test::writeBytes(sentral(), "001=M\xF8te^#\r\n101=Nordmann\r\n102=Ola\r\n103=15.03.65 10053\r\n"
                                    "104=Registert partner\r\n109=Kari Samboer\r\n120=S\xE6reie\r\n"
                                    "122=2390\r\n123=Gammelt sted\r\n300=Nordg\xE5rd,12,3,,,1/1,,,,,,,,,\r\n"
                                    "SI.Selger.EidI10Ar=True\r\n");
    SelgerSide *p = openSeller();
    ASSERT_TRUE(p);
    // The stored form has 14 characters, "15.03.65 10053"; without its two dots and the blank it
    // is the 11-digit number shown.
    EXPECT_EQ(p->SI103->text(), QStringLiteral("15036510053"));
    // The stored "Registert partner" matches no button text as it stands, so a button is checked
    // here only if the status was corrected during loading.
    EXPECT_TRUE(p->grpStatus->checkedButton());
    EXPECT_EQ(p->grpStatus->checkedButton()->text(), QStringLiteral("Registrert partner"));
    EXPECT_EQ(p->grpEktefelle->title(), QStringLiteral("Selgers partner"));
    EXPECT_EQ(p->SI123->text(), QStringLiteral("MOELV")); // looked up, not read
    EXPECT_FALSE(p->SI115->isChecked());                  // missing key with a file: unticked
    EXPECT_TRUE(p->SI119b->isChecked());
    // The box is visible because the file says SI.Selger.EidI10Ar=True; it depends on the
    // ten-years tick.
    EXPECT_TRUE(p->cbOnskerSkattefritt->isVisibleTo(p));
    // This name is not among the bytes written above; on leaving it is saved to Info.txt, not to
    // the central file.
    EXPECT_EQ(p->edtTunbytteNavn->text(), QStringLiteral("Generasjonsskifte"));

    p->SI102->setText(QStringLiteral("\u00c5se"));
    p->SI101->setText(QStringLiteral("\u00d8deg\u00e5rd"));
    p->SI110->setText(QStringLiteral("Bj\u00f8rnstad"));
    p->edtTunbytteNavn->setText(QStringLiteral("Tunbytte \u00d8deg\u00e5rd"));
    leave();

    // Keys that were in the file keep their line and get the new value: 103 loses its punctuation,
    // 104 its misspelling, and 123 becomes the looked-up place. Keys the file lacked follow after
    // the last old line, in the order 110, 115, 116, 119, 140 and then the SI key. Unticked boxes
    // are written as False, while empty text fields get no line at all.
    EXPECT_EQ(sentralBytes(), QByteArray("001=M\xF8te^#\r\n101=\xD8\x64\x65g\xE5rd\r\n102=\xC5se\r\n103=15036510053\r\n"
                                         "104=Registrert partner\r\n109=Kari Samboer\r\n120=S\xE6reie\r\n"
                                         "122=2390\r\n123=MOELV\r\n300=Nordg\xE5rd,12,3,,,1/1,,,,,,,,,\r\n"
                                         "SI.Selger.EidI10Ar=True\r\n"
                                         "110=Bj\xF8rnstad\r\n115=False\r\n116=False\r\n119=False\r\n"
                                         "140=False\r\nSI.Selger.OnskerSkattefritt=False\r\n"));
    // The seller's full name, first name before surname, and the case name go to a second file in
    // the case folder.
    const QStringList info = readFile(caseDir() + "/Info.txt");
    EXPECT_TRUE(info.contains(QStringLiteral("Navn=\u00c5se \u00d8deg\u00e5rd")));
    EXPECT_TRUE(info.contains(QStringLiteral("Tunbytte=Tunbytte \u00d8deg\u00e5rd")));
}

TEST_F(SellerPage, WithoutAFileTheDesignDefaultsAndBothNamesEmptyGiveABlankName)
{
    // The second argument says whether a file exists. With false, the three flags start as true;
    // with a file, a missing flag counts as unticked, as the test above shows for 115.
    auto o = SelgerOpplysninger::Les(tb::SentralData(), false);
    EXPECT_TRUE(o.hjemmelsinnehaver);
    EXPECT_TRUE(o.beggeSelgere);
    EXPECT_TRUE(o.fellesBolig);
    // The name is first name, one blank, surname, so two empty parts leave the blank. Code that
    // looks for a missing name must therefore not test for an empty string alone.
    EXPECT_EQ(o.Navn(), QStringLiteral(" "));
    EXPECT_TRUE(o.sivilstatus.isEmpty());
}

TEST_F(SellerPage, IdentityNumbersAreMarkedWhileTypedAndSavedAsTyped)
{
    SelgerSide *p = openSeller();
    ASSERT_TRUE(p);
    // An empty field is not marked, but an unfinished number is. For 150365100 the weighted sums
    // are 138 and 118, which leave 6 and 8 modulo 11, so the check digits are 5 and 3: ...53
    // passes and ...54 does not.
    struct C {
        const char *text;
        bool marked;
    } cases[] = {{"", false}, {"1503651", true}, {"15036510053", false}, {"15036510054", true}, {"1503651005a", true}};
    // The seller's and the spouse's fields must follow the same rule. The cases run in one go on
    // the same widget, so a mark left by one number has to disappear at the next valid one.
    for (QLineEdit *e : {p->SI103, p->SI112})
        for (const C &c : cases) {
            e->setText(QString::fromLatin1(c.text));
            EXPECT_EQ(SentralFelter::ErMerket(e), c.marked) << e->objectName().toStdString() << " " << c.text;
        }
    // A marked number does not stop the save; it reaches the file exactly as typed.
    p->SI103->setText("15036510054");
    leave();
    EXPECT_TRUE(readFile(sentral()).contains("103=15036510054"));
}

// A birth number that is none (ten digits, a wrong check digit, a letter) is
// kept as typed and marked, and leaving the field says what is wrong, once.
TEST_F(SellerPage, ABirthNumberThatIsNoneIsToldOnLeaving)
{
    SelgerSide *p = openSeller();
    ASSERT_TRUE(p);
    // The expected texts are only the beginnings of the messages. A null message means the number
    // is valid, so neither a mark nor a message may appear.
    struct C {
        const char *skrevet, *melding;
    } cases[] = {{"1503651005", "F\u00f8dselsnummeret 1503651005 har 10 siffer."},
                 {"15036510054", "F\u00f8dselsnummeret 15036510054 stemmer ikke"},
                 {"1503651005a", "\u00ab1503651005a\u00bb er ikke et f\u00f8dselsnummer"},
                 {"15036510053", nullptr}};
    // This puts the focus into SI103; the field is left when SI102 takes the focus further down.
    // Events are processed so that the focus change has taken effect before the next step.
    auto forlat = [p] {
        p->SI103->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    };
    for (const C &c : cases) {
        SCOPED_TRACE(c.skrevet);
        // Cleared for each case, so that the counts below concern this number alone.
        messages.clear();
        forlat();
        // The text is set while the field has the focus, so the next focus change is the one that
        // checks it.
        p->SI103->setText(QString::fromUtf8(c.skrevet));
        p->SI102->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(p->SI103->text(), QString::fromUtf8(c.skrevet));
        EXPECT_EQ(SentralFelter::ErMerket(p->SI103), c.melding != nullptr);
        if (c.melding) {
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_TRUE(messages.texts().first().startsWith(QString::fromUtf8(c.melding)))
                << messages.texts().first().toStdString();
        } else {
            EXPECT_TRUE(messages.texts().isEmpty());
        }
        // Passed through again unchanged: no second word.
        forlat();
        // The number has already been reported and has not changed, so the count stays at one, or
        // at zero for the valid number.
        p->SI102->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(messages.texts().size(), c.melding ? 1 : 0);
    }
}

// Setting the post code is enough to set the place; the field need not be left first.
TEST_F(SellerPage, PostalPlaceFollowsThePostCode)
{
    SelgerSide *p = openSeller();
    ASSERT_TRUE(p);
    p->SI122->setText("0150");
    EXPECT_EQ(p->SI123->text(), QStringLiteral("OSLO"));
    p->SI122->setText("9990");
    EXPECT_EQ(p->SI123->text(), QStringLiteral("B\u00c5TSFJORD"));
    // A code without a known place clears the field, so the place of the previous code cannot stay
    // beside the new one.
    p->SI122->setText("1234");
    EXPECT_EQ(p->SI123->text(), QString());
    leave();
    const QStringList lines = readFile(sentral());
    EXPECT_TRUE(lines.contains("122=1234"));
    // The unknown code itself is saved, but the empty place leaves no line. The pattern is tied to
    // the start of the line so that it tests the key, not a value.
    EXPECT_TRUE(lines.filter(QRegularExpression("^123=")).isEmpty());
}

TEST_F(SellerPage, StatusLaysOutTheSpouseGroupAndTheSpouseShareFollowsTheSigningChoice)
{
    SelgerSide *p = openSeller();
    ASSERT_TRUE(p);
    // A new case has no status, so there is no spouse group to show.
    EXPECT_FALSE(p->grpEktefelle->isVisibleTo(p));
    chooseStatus(p, "Gift");
    EXPECT_TRUE(p->grpEktefelle->isVisibleTo(p));
    EXPECT_EQ(p->grpEktefelle->title(), QStringLiteral("Selgers ektefelle"));
    EXPECT_TRUE(p->panSignering->isVisibleTo(p));
    EXPECT_FALSE(p->panDodsdato->isVisibleTo(p));
    // With SI119a chosen the spouse signs and a share can be given. Both are entered while the
    // status is Gift, because the next status hides their panels.
    p->SI119a->click();
    p->SI118->setText("1/2");
    chooseStatus(p, "Enke/enkemann");
    EXPECT_EQ(p->grpEktefelle->title(), QStringLiteral("Selgers avd\u00f8de ektefelle"));
    EXPECT_FALSE(p->panSignering->isVisibleTo(p));
    EXPECT_FALSE(p->panMedeier->isVisibleTo(p));
    EXPECT_TRUE(p->panDodsdato->isVisibleTo(p));
    p->SI114->setText("12.08.2021");
    leave();
    QStringList lines = readFile(sentral());
    // The signing choice and the share were hidden when the page was left, yet both are saved:
    // changing the status hides fields but does not clear them.
    EXPECT_TRUE(lines.contains("119=True"));
    EXPECT_TRUE(lines.contains("118=1/2"));
    EXPECT_TRUE(lines.contains("114=12.08.2021"));
    EXPECT_TRUE(lines.contains("104=Enke/enkemann"));

    // Shown again on the same case, the page has to fill its fields from what was just saved.
    p = show<SelgerSide>("dxItmSelger");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->SI114->text(), QStringLiteral("12.08.2021"));
    chooseStatus(p, "Gift");
    // The opposite signing choice does remove data: 119 becomes False and the line for the share,
    // 118, disappears from the file.
    p->SI119b->click();
    leave();
    lines = readFile(sentral());
    EXPECT_TRUE(lines.contains("119=False"));
    EXPECT_TRUE(lines.filter(QRegularExpression("^118=")).isEmpty());
}

// A widow or widower states whether the estate is undivided; no other status
// shows the choice, and a stored choice is kept whatever the status.
TEST_F(SellerPage, AWidowedSellerStatesTheUndividedEstate)
{
    SelgerSide *p = openSeller();
    ASSERT_TRUE(p);
    for (const char *s : {"Ugift", "Gift", "Registrert partner"}) {
        chooseStatus(p, s);
        EXPECT_FALSE(p->SI120->isVisibleTo(p)) << s;
    }
    chooseStatus(p, "Enke/enkemann");
    EXPECT_TRUE(p->SI120->isVisibleTo(p));
    EXPECT_TRUE(p->panDodsdato->isAncestorOf(p->SI120));
    // The position in the list is fixed as well as the text, so adding or reordering choices
    // before this one fails here.
    EXPECT_EQ(p->SI120->findText(QStringLiteral("Uskiftebo")), 2);
    p->SI120->setCurrentText(QStringLiteral("Uskiftebo"));
    leave();
    EXPECT_TRUE(readFile(sentral()).contains("120=Uskiftebo"));

    p = show<SelgerSide>("dxItmSelger");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->SI120->currentText(), QStringLiteral("Uskiftebo"));
    // The choice is hidden again under Gift, but the saved value has to survive another save.
    chooseStatus(p, "Gift");
    leave();
    EXPECT_TRUE(readFile(sentral()).contains("120=Uskiftebo"));
}

TEST_F(SellerPage, ASaveThatFailsKeepsThePageAndWhatWasTyped)
{
    SelgerSide *p = openSeller();
    ASSERT_TRUE(p);
    p->SI101->setText(QStringLiteral("L\u00f8vlien"));
    blockSentral();
    // With the file blocked the save fails, so leaving is refused: the page remains current, a
    // message names the file and the typed surname is still in its field. Once the file is
    // unblocked the same step succeeds without retyping.
    leave();
    EXPECT_EQ(window->CurrForm(), p);
    EXPECT_TRUE(messages.lastText().contains("Sentral.txt")) << messages.lastText().toStdString();
    EXPECT_EQ(p->SI101->text(), QStringLiteral("L\u00f8vlien"));
    unblockSentral();
    leave();
    EXPECT_NE(window->CurrForm(), p);
    EXPECT_TRUE(readFile(sentral()).contains(QStringLiteral("101=L\u00f8vlien")));
}

TEST_F(SellerPage, TabOrderFollowsTheScreen)
{
    SelgerSide *p = openSeller();
    ASSERT_TRUE(p);
    // Gift shows the spouse group, so its fields can take part in the Tab order too.
    chooseStatus(p, "Gift");
    // The fields in the order Tab visits them.
    const QList<QWidget *> felter = p->Felter();
    // Felter() states the intended order and tabChain() the actual one; a field inserted in one
    // but not in the other makes the lists differ.
    EXPECT_EQ(tabChain(felter), felter);
    screenshot(p, "page-seller-empty");
    // Within a column each field lies below the one before it.
    auto top = [p](QWidget *w) { return w->mapTo(p, QPoint()).y(); };
    // Positions are mapped to the page because the fields may have different parents. Each field
    // in the list is compared with SI101, not with its neighbour.
    for (QWidget *w : QList<QWidget *>{p->SI102, p->SI103, p->SI127, p->SI124, p->SI115, p->SI117})
        EXPECT_LT(top(p->SI101), top(w));
    EXPECT_LT(top(p->SI112), top(p->SI118));
    EXPECT_LT(top(p->SI118), top(p->SI119a));
    EXPECT_LT(top(p->SI140), top(p->SI121));
}

TEST_F(SellerPage, TheRegisterShowsTheSellersNameOnReturn)
{
    writeCase(2, QStringLiteral("Kari Berg"));
    RegistrerTunbytteOversikt();
    auto container = std::make_unique<Hovedvindu>();
    // The register is read before a case is made active and its window opened, since the row
    // checked at the end comes from this list.
    DM_TunbytteOversikt->HentTunbytteOversikt();
    TunbytteOversikt::ByttAktivtTunbytte(1);
    container->VisForm(vxformsTunbytteDetaljer);
    auto *w = qobject_cast<TunbytteVindu *>(container->CurrentForm());
    ASSERT_TRUE(w);
    w->Knapp("dxItmSelger")->click();
    auto *p = qobject_cast<SelgerSide *>(w->CurrForm());
    ASSERT_TRUE(p);
    p->SI102->setText(QStringLiteral("Åse Marie"));
    p->SI101->setText(QStringLiteral("Ødegård"));
    p->edtTunbytteNavn->setText(QStringLiteral("Overdragelse på Ødegård"));
    w->btnTilbake->click();
    QApplication::processEvents();
    // processEvents() does not deliver deferred deletions requested at this same loop level, so
    // they are sent explicitly before the container's state is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(container->CurrentFormKind(), vxformsTunbytteOversikt);
    // Current() refers to the row found here, so the lookup has to succeed before the names are
    // compared.
    ASSERT_TRUE(DM_TunbytteOversikt->LocateKatalog(caseDir()));
    EXPECT_EQ(DM_TunbytteOversikt->Current().SelgersNavn, QStringLiteral("Åse Marie Ødegård"));
    EXPECT_EQ(DM_TunbytteOversikt->Current().TunbytteNavn, QStringLiteral("Overdragelse på Ødegård"));
    // The container goes first, while its page is still registered. The registration is static and
    // would outlive this test, so an empty one then replaces it.
    container.reset();
    Hovedvindu::RegisterPage(vxformsTunbytteOversikt, {});
}

// A new case has no name; once the seller's name is typed and saved, the
// window's caption (and the container's), the register's row and the print
// headers of the journal, checklist and note pad name it, without the case
// being closed and opened again.
TEST_F(SellerPage, ANewCaseIsNamedAsSoonAsTheSellerIsSaved)
{
    writeCase(1, QString());
    RegistrerTunbytteOversikt();
    auto container = std::make_unique<Hovedvindu>();
    DM_TunbytteOversikt->HentTunbytteOversikt();
    TunbytteOversikt::ByttAktivtTunbytte(1);
    container->VisForm(vxformsTunbytteDetaljer);
    container->show();
    QApplication::setActiveWindow(container.get()); // focus moves deliver their events
    auto *w = qobject_cast<TunbytteVindu *>(container->CurrentForm());
    ASSERT_TRUE(w);
    const QString uten = QStringLiteral("Tunbytte  |  Tunbytte  |  <Navn ikke registrert>");
    EXPECT_EQ(w->windowTitle(), uten);
    EXPECT_EQ(container->windowTitle(), uten);
    w->Knapp("dxItmSelger")->click();
    auto *p = qobject_cast<SelgerSide *>(w->CurrForm());
    ASSERT_TRUE(p);
    EXPECT_EQ(w->windowTitle(), uten); // both names empty: a single blank
    p->SI102->setText(QStringLiteral("Per"));
    p->SI101->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Typed while the surname has the focus; the caption changes when the focus moves on to SI121,
    // before anything is saved.
    p->SI101->setText(QStringLiteral("Haugen"));
    p->SI121->setFocus(Qt::TabFocusReason); // leaving the surname names the case
    QApplication::processEvents();
    const QString med = QStringLiteral("Tunbytte  |  Tunbytte  |  <Per Haugen>");
    EXPECT_EQ(w->windowTitle(), med);
    p->edtTunbytteNavn->setText(QStringLiteral("Haugen nordre"));
    // Going to the journal leaves the seller page and so saves it. That is why the register's row
    // is checked after this click and not before.
    w->Knapp("dxItmJournal")->click();
    EXPECT_EQ(w->windowTitle(), med);
    EXPECT_EQ(container->windowTitle(), med);
    EXPECT_EQ(DM_TunbytteOversikt->Current().SelgersNavn, QStringLiteral("Per Haugen"));
    EXPECT_EQ(DM_TunbytteOversikt->Current().TunbytteNavn, QStringLiteral("Haugen nordre"));
    auto *j = qobject_cast<JournalSide *>(w->CurrForm());
    ASSERT_TRUE(j);
    EXPECT_TRUE(j->Utskrift().texts().contains(QStringLiteral("  Utskrift av journal for Per Haugen")));
    // The printouts take the name from the right-hand panel, which was built before the seller had
    // one, so this shows that the panel was updated.
    const auto sjekk =
        Sjekkliste::SjekklisteUtskrift(w->panHoyre->SelgersNavn(), w->panHoyre->Punkter(), w->panHoyre->Avkrysset(),
                                       QStringLiteral("Datautskrift fra Tunbytte"));
    EXPECT_TRUE(sjekk.texts().filter(QStringLiteral("for Per Haugen")).size() == 1)
        << sjekk.texts().join('|').toStdString();
    const auto husk =
        Sjekkliste::HuskUtskrift(w->panHoyre->SelgersNavn(), {}, QStringLiteral("Datautskrift fra Tunbytte"));
    EXPECT_TRUE(husk.texts().filter(QStringLiteral("for Per Haugen")).size() == 1);
    container.reset();
    Hovedvindu::RegisterPage(vxformsTunbytteOversikt, {});
}

TEST_F(SellerPage, Screenshot)
{
    // The letters d and e are written as \x64 and \x65 because a hex escape takes in every hex
    // digit that follows; "\xD8de" would be read as one oversized character. The file fills both
    // the seller's and the spouse's fields, so the picture shows the page in its fullest form.
    tb::test::writeBytes(sentral(),
                         "101=\xD8\x64\x65g\xE5rd\r\n102=\xC5se Marie\r\n103=15036510053\r\n104=Gift\r\n"
                         "110=\xD8\x64\x65g\xE5rd\r\n111=Bj\xF8rn\r\n112=02079010025\r\n115=True\r\n116=True\r\n"
                         "117=1/2\r\n118=1/2\r\n119=True\r\n121=S\xF8ndre Fj\xE6restrand 14\r\n122=6863\r\n"
                         "124=917 23 456\r\n127=ase.odegard@epost.no\r\n140=True\r\nSI.Selger.EidI10Ar=True\r\n"
                         "SI.SelgerEF.Epost=bjorn.odegard@epost.no\r\nSI.SelgerEF.TlfMob=948 11 220\r\n");
    SelgerSide *p = openSeller();
    ASSERT_TRUE(p);
    const QString png = screenshot(p, "page-seller");
    EXPECT_TRUE(QFileInfo(png).isFile());
}

TEST_F(SellerPage, TickingTheTenYearsBoxMovesNoOtherField)
{
    SelgerSide *p = openSeller();
    ASSERT_TRUE(p);
    // Widget positions mean something only once the layout has run, so this comes before the first
    // measurement.
    layOut();
    const QList<QWidget *> felter = {p->SI101, p->SI102, p->SI103, p->SI127, p->SI124, p->SI115, p->SI117,
                                     p->SI104, p->SI121, p->SI122};
    const bool var = p->cbEidI10Ar->isChecked();
    const QList<QRect> foer = placesOf(felter);
    // Two clicks cover both showing and hiding the dependent box, whichever state the page starts
    // in, and bring the tick back to its first value. Both rounds are compared with the places
    // measured before the first click.
    for (int gang = 0; gang < 2; ++gang) {
        p->cbEidI10Ar->click();
        EXPECT_EQ(placesOf(felter), foer) << "after click " << gang + 1;
        EXPECT_EQ(p->cbOnskerSkattefritt->isVisibleTo(p), p->cbEidI10Ar->isChecked());
    }
    EXPECT_EQ(p->cbEidI10Ar->isChecked(), var);
}

TB_GUI_TEST_MAIN()
