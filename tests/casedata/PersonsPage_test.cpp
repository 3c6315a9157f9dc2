/*
 * Tests the page for the persons involved in a case, and the documents that follow from their
 * waivers. A person is a row under key 400 and up in the central file; a ticked waiver box adds an
 * entry such as DOK22_3 to DokAndre.txt and to the document menu, where 3 is the person's number.
 * The tests write these files, work the page through its fields and buttons, leave it to make it
 * save, and read the files back. Deletion gets the closest look, since it must take the person's
 * row, entries and files together or leave them all.
 */
#include "CasePages_fixture.h"

#include "FileError.h"
#include "FilLaas.h"
#include "FileSystem.h"
#include "TunbytteOversikt.h"
#include "AktivTilstand.h"
#include "NavBar.h"
#include "TunbytteVindu.h"
#include "PersonerSide.h"
#include "gui_main.h"
#include "Laasformer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTemporaryDir>

// Must stand in the global namespace, where QString lives: googletest finds PrintTo by
// argument-dependent lookup and would not see it inside the unnamed namespace below.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

class PersonsPage : public CasePagesTest {
protected:
    PersonerSide *openPersons()
    {
        openWindow();
        return show<PersonerSide>("dxItmInvolvertePersoner");
    }
    // Gives the menu in the form used by DokAndre.txt, "DOK22_3=caption", so that a test can look
    // for the same string in both places.
    QStringList menu() const
    {
        QStringList out;
        for (const NavBarItem *i : window->GruppeDokumenter()->Items())
            out << i->objectName() + '=' + i->Caption();
        return out;
    }
    // Reads the file anew at each call, so it shows what is saved on disk and not what the page
    // holds in memory.
    QStringList dokAndre() const { return readFile(caseDir() + "/DokAndre.txt"); }
};

} // namespace

TEST_F(PersonsPage, RowsNotEditedAreWrittenByteForByte)
{
    // The central file is Latin-1 with CRLF line ends, hence \xF8 for "ø", and "^#" stands for a
    // line break inside a field. Key 402 is missing, so the list ends after 401 and holds two
    // rows.
    tb::test::writeBytes(sentral(), "001=Notat^#\r\n400=Berg,Kari,,,,,,,1,False,False,\r\n"
                                    "401=Lie,Per,Storgata 1,0150,,,,Ringes^#f\xF8r m\xF8te^#,2,TRUE,False\r\n"
                                    "403=Gammel,Rad\r\n");
    PersonerSide *p = openPersons();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->lstPersoner->count(), 2);
    EXPECT_EQ(p->edtFornavn->text(), QStringLiteral("Kari"));
    p->VelgRad(1);
    EXPECT_EQ(p->memMerknad->toPlainText(), QStringLiteral("Ringes\nf\u00f8r m\u00f8te"));
    // The row has 0150 but no place name; the page looks the name up, and the lookup alone must
    // not make the row count as edited.
    EXPECT_EQ(p->edtPoststed->text(), QStringLiteral("OSLO"));
    leave();
    // "403" lies beyond the gap and stays; the rows are written again at
    // the end, each as it was.
    EXPECT_EQ(sentralBytes(), QByteArray("001=Notat^#\r\n403=Gammel,Rad\r\n400=Berg,Kari,,,,,,,1,False,False,\r\n"
                                         "401=Lie,Per,Storgata 1,0150,,,,Ringes^#f\xF8r m\xF8te^#,2,TRUE,False\r\n"));
}

TEST_F(PersonsPage, NewPersonsAreNumberedAndEditedRowsKeepTheirSeparators)
{
    PersonerSide *p = openPersons();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->lblMelding->isVisibleTo(p));
    EXPECT_FALSE(p->btnSlett->isEnabled());
    p->btnLeggTil->click();
    p->btnLeggTil->click();
    // The ninth field is the person's number, given when the row is added; the waiver flags follow
    // it.
    EXPECT_EQ(p->Personer().Rader(),
              QStringList({",,,,,,,,1,False,False,False,False,", ",,,,,,,,2,False,False,False,False,"}));
    p->VelgRad(0);
    p->edtEtternavn->setText(QStringLiteral("S\u00e6ther, d.y."));
    p->memMerknad->setPlainText(QStringLiteral("Bor i S\u00e6tre; har gitt samtykke"));
    leave();
    // A typed comma is stored as "^." and a semicolon as "^:", since a bare comma would split the
    // field. The edited row 400 is built anew with the short tail "False,False", while the
    // untouched row 401 keeps the longer tail it was added with.
    EXPECT_EQ(sentralBytes(),
              QByteArray("400=S\xE6ther^. d.y.,,,,,,,Bor i S\xE6tre^: har gitt samtykke^#,1,False,False\r\n"
                         "401=,,,,,,,,2,False,False,False,False,\r\n"));
    p = show<PersonerSide>("dxItmInvolvertePersoner");
    EXPECT_EQ(p->edtEtternavn->text(), QStringLiteral("S\u00e6ther, d.y."));
    EXPECT_EQ(p->memMerknad->toPlainText(), QStringLiteral("Bor i S\u00e6tre; har gitt samtykke"));
    // Deleting person 1 and adding another gives 3.
    messages.answers.push_back(tb::MessageService::Answer::Yes);
    // Uses up the Yes queued above; the deletion asks before it does anything.
    p->btnSlett->click();
    p->btnLeggTil->click();
    // The number follows the highest in use, 2, and not the count of rows, which is 1 after the
    // deletion. The freed number 1 is not taken while 2 is in use.
    EXPECT_EQ(tb::PersonRecord::fromRecord(p->Personer().Rader().last()).personNr, QStringLiteral("3"));
}

TEST_F(PersonsPage, WaiverBoxesKeepDokAndreAndTheMenuWithTheirDoneMarks)
{
    writeFile(caseDir() + "/DokNavn.txt", {"DOK12=Brev til skattefogden"});
    tb::test::writeBytes(sentral(), "400=Berg,Kari,,,,,,,1,False,False\r\n401=Lie,Per,,,,,,,3,False,False\r\n");
    PersonerSide *p = openPersons();
    ASSERT_TRUE(p);
    // The done mark is set both on the menu item and in the case's own record, since the menu is
    // changed several times below and the mark must survive each change.
    window->SettKnappAttributter("DOK12", 1);
    AktivtTunbytte->DokFerdig.setValue("DOK12", "True");

    p->VelgRad(1);
    p->cbFrafallOdelsrett->click();
    // The entry takes the person's number 3, not the row index 1, so it stays right when rows
    // move.
    EXPECT_EQ(dokAndre(), QStringList({"DOK22_3=Frafall av odelsrett - Per Lie"}));
    EXPECT_TRUE(menu().contains("DOK22_3=Frafall av odelsrett - Per Lie"));
    EXPECT_EQ(window->Knapp("DOK12")->Tag(), 1);

    // A new first name renames the entry on leaving the field.
    p->edtFornavn->setFocus();
    p->edtFornavn->setText("Per Olav");
    p->edtEtternavn->setFocus();
    EXPECT_EQ(dokAndre(), QStringList({"DOK22_3=Frafall av odelsrett - Per Olav Lie"}));

    p->VelgRad(0);
    p->cbFrafallOdelslosningsrett->click();
    // Entries stand in order of document number: DOK11 goes in before DOK22, and DOK45 further
    // down goes in after it.
    EXPECT_EQ(dokAndre(), QStringList({"DOK11_1=Frafall av odelsl\u00f8sningsrett - Kari Berg",
                                       "DOK22_3=Frafall av odelsrett - Per Olav Lie"}));
    // The second click clears the box, which takes the entry out of both the file and the menu and
    // leaves the other person's entry alone.
    p->cbFrafallOdelslosningsrett->click();
    EXPECT_EQ(dokAndre(), QStringList({"DOK22_3=Frafall av odelsrett - Per Olav Lie"}));
    EXPECT_FALSE(menu().join(' ').contains("DOK11_1"));
    EXPECT_EQ(window->Knapp("DOK12")->Tag(), 1);
    // An heir's consent to a gift from undivided estate is a copy of its own.
    p->cbSamtykkeUskifte->click();
    EXPECT_EQ(dokAndre(), QStringList({"DOK22_3=Frafall av odelsrett - Per Olav Lie",
                                       "DOK45_1=Erkl\u00e6ring om uskifte - Kari Berg"}));
    EXPECT_TRUE(menu().contains("DOK45_1=Erkl\u00e6ring om uskifte - Kari Berg"));
    leave();
    // The flags after the number are the two waivers and then the consent. The waiver was ticked
    // and cleared, so it is False again, and the consent is added as a third flag.
    EXPECT_TRUE(readFile(sentral()).contains("400=Berg,Kari,,,,,,,1,False,False,True"));
    EXPECT_TRUE(readFile(sentral()).contains("401=Lie,Per Olav,,,,,,,3,True,False"));
    EXPECT_TRUE(readFile(caseDir() + "/DokFerdig.txt").contains("DOK12=True"));
}

TEST_F(PersonsPage, APersonWithoutNumberGetsOneBeforeAnyEntry)
{
    // Siv Dal has number 0 with a waiver already ticked. The highest number is 2, so she gets 3,
    // and her entry becomes DOK22_3 and not DOK22_0.
    tb::test::writeBytes(sentral(), "400=Berg,Kari,,,,,,,2,False,False\r\n401=Dal,Siv,,,,,,,0,True,False\r\n");
    PersonerSide *p = openPersons();
    ASSERT_TRUE(p);
    p->VelgRad(1);
    EXPECT_EQ(p->edtPersonNr->text(), QStringLiteral("3"));
    EXPECT_EQ(dokAndre(), QStringList({"DOK22_3=Frafall av odelsrett - Siv Dal"}));
    for (const QString &l : dokAndre())
        EXPECT_FALSE(l.contains("_0=")) << l.toStdString();
}

TEST(PersonFiles, MatchTheNumberFollowedByANonDigit)
{
    // The number is read right after the underscore that follows the document number, and some
    // non-digit must come after it. So DOK22_12.doc belongs to 12 and not to 1, DOK22_1 with
    // nothing behind it matches nobody, and neither the 3 in DOK3_1 nor the 12 in _v12 counts as a
    // person.
    struct C {
        const char *name;
        int nr;
        bool match;
    } cases[] = {{"DOK22_1.doc", 1, true},   {"DOK22_1_v2.doc", 1, true},  {"DOK22_1.pdf", 1, true},
                 {"DOK22_12.doc", 1, false}, {"DOK22_12.doc", 12, true},   {"DOK22_1.doc", 12, false},
                 {"DOK22_1", 1, false},      {"DOK11_3_v12.doc", 3, true}, {"DOK3_1_v1.doc", 3, false},
                 {"DOK11_21.doc", 1, false}};
    for (const C &c : cases)
        EXPECT_EQ(AndrePersoner::ErPersonensFil(QString::fromLatin1(c.name), c.nr), c.match) << c.name << " " << c.nr;
}

// Without a case folder (the case went away) the list names no file: nothing
// in the folder the program runs in is read, deleted or written.
TEST(PersonFiles, WithoutACaseFolderNothingWhereTheProgramRunsIsTouched)
{
    QTemporaryDir arbeid;
    const QString foer = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(arbeid.path()));
    // Bait: with an empty case folder, a relative path would land on these very files in the
    // current folder.
    tb::test::writeBytes(arbeid.path() + "/Dokumenter/DOK22_1.doc", "x");
    tb::test::writeBytes(arbeid.path() + "/DokAndre.txt", "DOK22_1=Frafall av odelsrett - Kari Berg\r\n");
    AndrePersoner a;
    a.Les(QString());
    EXPECT_TRUE(a.DokMeny().lines().isEmpty());
    EXPECT_TRUE(a.PersonensFiler(1).isEmpty());
    a.SlettFiler(1);
    // Reading and deleting quietly do nothing without a folder, but saving must throw, or the
    // caller would believe the menu was stored.
    EXPECT_THROW(a.SkrivDokMeny(), tb::EFileError);
    EXPECT_TRUE(QFileInfo(arbeid.path() + "/Dokumenter/DOK22_1.doc").isFile());
    EXPECT_EQ(tb::test::readBytes(arbeid.path() + "/DokAndre.txt"), "DOK22_1=Frafall av odelsrett - Kari Berg\r\n");
    // The current folder belongs to the whole process, so it is put back before the temporary
    // folder is removed and other tests run.
    QDir::setCurrent(foer);
}

TEST_F(PersonsPage, DeletingAPersonDeletesItsFilesAndEntriesButNotThoseOfPerson12)
{
    const QString dok = caseDir() + "/Dokumenter";
    // Four files are person 1's, one of them in a subfolder; one belongs to person 12, and
    // DOK4.doc to no person at all.
    for (const char *f :
         {"DOK22_1.doc", "DOK22_1_v2.doc", "DOK22_1.pdf", "DOK22_12.doc", "Gamle/DOK11_1.doc", "DOK4.doc"})
        tb::test::writeBytes(dok + '/' + QString::fromLatin1(f), "x");
    writeFile(caseDir() + "/DokAndre.txt",
              {"DOK22_1=Frafall av odelsrett - Kari Berg", "DOK22_12=Frafall av odelsrett - Ola Lie",
               "DOK45_1=Erkl\u00e6ring om uskifte - Kari Berg"});
    tb::test::writeBytes(sentral(), "400=Berg,Kari,,,,,,,1,True,False,True\r\n401=Lie,Ola,,,,,,,12,True,False\r\n");
    PersonerSide *p = openPersons();
    ASSERT_TRUE(p);
    messages.answers.push_back(tb::MessageService::Answer::Yes);
    p->btnSlett->click();
    EXPECT_EQ(messages.texts("ask"), QStringList({"Vil du slette denne personen og alle dokumenter som er knyttet "
                                                  "til denne personen?"}));
    EXPECT_EQ(tb::fs::list(dok, "*"), QStringList({"DOK22_12.doc", "DOK4.doc"}));
    EXPECT_FALSE(QFileInfo(dok + "/Gamle").exists()); // left empty, removed
    EXPECT_EQ(dokAndre(), QStringList({"DOK22_12=Frafall av odelsrett - Ola Lie"}));
    EXPECT_FALSE(menu().join(' ').contains("DOK22_1="));
    EXPECT_TRUE(menu().join(' ').contains("DOK22_12="));
    // With the first row gone the page shows the next person, not the fields of the deleted one.
    EXPECT_EQ(p->edtFornavn->text(), QStringLiteral("Ola"));
    leave();
    // The row moves up from key 401 to 400, but the person's number stays 12, so the file and
    // entry names still fit.
    EXPECT_EQ(readFile(sentral()), QStringList({"400=Lie,Ola,,,,,,,12,True,False"}));
    EXPECT_EQ(dokAndre(), QStringList({"DOK22_12=Frafall av odelsrett - Ola Lie"}));
}

TEST_F(PersonsPage, ADocumentTheEditorHoldsStopsTheDeletion)
{
    const QString dok = caseDir() + "/Dokumenter";
    tb::test::writeBytes(dok + "/DOK22_1.doc", "x");
    tb::test::writeBytes(dok + "/.~lock.DOK22_1.doc#", tb::test::Laasformer::kontorLaas("kari"));
    writeFile(caseDir() + "/DokAndre.txt", {"DOK22_1=Frafall av odelsrett - Kari Berg"});
    tb::test::writeBytes(sentral(), "400=Berg,Kari,,,,,,,1,True,False\r\n");
    PersonerSide *p = openPersons();
    ASSERT_TRUE(p);
    messages.answers.push_back(tb::MessageService::Answer::Yes);
    p->btnSlett->click();
    EXPECT_TRUE(messages.lastText().contains("DOK22_1.doc")) << messages.lastText().toStdString();
    EXPECT_TRUE(QFileInfo(dok + "/DOK22_1.doc").isFile());
    // Row, entry and file all remain: the lock is found before any part of the person is removed.
    EXPECT_EQ(p->lstPersoner->count(), 1);
    EXPECT_EQ(dokAndre(), QStringList({"DOK22_1=Frafall av odelsrett - Kari Berg"}));
}

// Every kind of lock on a document of the person, each question answered
// both ways: one of this machine keeps the person and names who holds the
// file; a stale one does not count; one of another machine is asked about,
// and Yes deletes the person, the document and the lock.
TEST_F(PersonsPage, LockTableForDeletingAPerson)
{
    tb::test::Laasformer laaser;
    using Svar = tb::test::Laasformer::Svar;
    using Answer = tb::MessageService::Answer;
    const QString dok = caseDir() + "/Dokumenter/DOK22_1.doc";
    const QString laas = tb::FilLaas::laasFil(dok);
    for (const auto &f : laaser.former()) {
        for (const Answer svar : {Answer::Yes, Answer::No}) {
            SCOPED_TRACE(std::string(f.navn) + (svar == Answer::Yes ? " / Ja" : " / Nei"));
            tb::test::writeBytes(dok, "x");
            // Clears what an earlier round may have left, so that the lock, if any, is the one
            // this form makes.
            QFile::remove(laas);
            f.lag(dok);
            // "-" stands for no lock file, so that a missing lock can be told from an empty one
            // when the two states are compared below.
            const QByteArray laasFoer = QFileInfo::exists(laas) ? tb::test::readBytes(laas) : "-";
            writeFile(caseDir() + "/DokAndre.txt", {"DOK22_1=Frafall av odelsrett - Kari Berg"});
            tb::test::writeBytes(sentral(), "400=Berg,Kari,,,,,,,1,True,False\r\n");
            PersonerSide *p = openPersons();
            ASSERT_TRUE(p);
            messages.clear();
            // The first answer is for the question about the person, the second for a possible
            // question about the lock. Where no such question comes, the second is left over and
            // cleared in the next round.
            messages.answers = {Answer::Yes, svar};
            p->btnSlett->click();
            QStringList sporsmal = messages.texts("ask");
            ASSERT_FALSE(sporsmal.isEmpty());
            sporsmal.removeFirst(); // "Vil du slette denne personen ...?"
            const QStringList vist = messages.texts("show");
            ASSERT_EQ(sporsmal.size(), f.svar == Svar::Sporsmal ? 1 : 0);
            ASSERT_EQ(vist.size(), f.svar == Svar::Nektet ? 1 : 0);
            // At most one of the lists has an entry by now, and value(0) of an empty list is an
            // empty string, so the sum is the one text shown.
            const QString tekst = sporsmal.value(0) + vist.value(0);
            for (const QString &t : f.tekst)
                EXPECT_TRUE(tekst.contains(t)) << tekst.toStdString();
            if (f.svar != Svar::Fri)
                EXPECT_TRUE(tekst.contains("DOK22_1.doc: ")) << tekst.toStdString();
            // A free document is deleted whatever the second answer is, and a refused one is kept
            // even with Yes; the answer decides just where the question was asked.
            const bool utfort = f.svar == Svar::Fri || (f.svar == Svar::Sporsmal && svar == Answer::Yes);
            EXPECT_EQ(QFileInfo::exists(dok), !utfort);
            EXPECT_EQ(p->lstPersoner->count(), utfort ? 0 : 1);
            EXPECT_EQ(dokAndre().isEmpty(), utfort);
            // The lock has to be gone where the user agreed to override it. For a free document a
            // stale lock may remain, so nothing is demanded there.
            if (utfort)
                EXPECT_FALSE(QFileInfo::exists(laas) && f.svar == Svar::Sporsmal);
            else
                EXPECT_EQ(QFileInfo::exists(laas) ? tb::test::readBytes(laas) : "-", laasFoer);
            leave();
            QFile::remove(laas);
        }
    }
}

TEST_F(PersonsPage, ASaveThatFailsKeepsThePage)
{
    PersonerSide *p = openPersons();
    ASSERT_TRUE(p);
    p->btnLeggTil->click();
    p->edtEtternavn->setText("Haugen");
    blockSentral();
    leave();
    // The failed save holds the window on this page with the typed name intact, so the second
    // attempt can store it.
    EXPECT_EQ(window->CurrForm(), p);
    unblockSentral();
    leave();
    EXPECT_TRUE(readFile(sentral()).contains("400=Haugen,,,,,,,,1,False,False"));
}

TEST_F(PersonsPage, Screenshot)
{
    // "d" and "e" are written as \x64\x65 because a hex escape takes in every hex digit that
    // follows: "\xD8de" would be read as one oversized character.
    tb::test::writeBytes(sentral(), "400=Bj\xF8rnstad,Ingrid,Fjellvegen 3,7340,412 55 301,ingrid@epost.no,S\xF8ster,"
                                    "Bor i Tr\xF8ndelag^#,1,True,False\r\n"
                                    "401=\xD8\x64\x65g\xE5rd,Hans,,,,,Bror,,2,False,True\r\n");
    PersonerSide *p = openPersons();
    ASSERT_TRUE(p);
    const QList<QWidget *> felter = p->Felter();
    // The tab key must visit the fields in the order Felter() gives them.
    EXPECT_EQ(tabChain(felter), felter);
    EXPECT_TRUE(QFileInfo(screenshot(p, "page-persons")).isFile());
}

TEST_F(PersonsPage, TheListShowsWhatWasTypedNotTheStoredEscapes)
{
    tb::test::writeBytes(sentral(), "400=S\xE6ther^. d.y.,Kari,,,,,,Har odelsrett^#Bor i Oslo^: ringes^#,1,False,True,\r\n"
                                    "401=Lie,Per,,,,,,,2,TRUE,False\r\n");
    PersonerSide *p = openPersons();
    ASSERT_TRUE(p);
    ASSERT_EQ(p->lstPersoner->count(), 2);
    // "^." is shown as a comma and "^:" as a semicolon, a line break inside the note becomes " /
    // ", and the one at its end is dropped. Empty fields leave no stray commas.
    EXPECT_EQ(p->lstPersoner->item(0)->text(),
              QStringLiteral("S\u00e6ther, d.y., Kari, Har odelsrett / Bor i Oslo; ringes \u2013 frafall odelsrett: "
                             "Nei, frafall odelsl\u00f8sningsrett: Ja"));
    // The stored flag "TRUE" counts as Yes just like "True".
    EXPECT_EQ(p->lstPersoner->item(1)->text(),
              QStringLiteral("Lie, Per \u2013 frafall odelsrett: Ja, frafall odelsl\u00f8sningsrett: Nei"));

    // An edit shows at once in the same form.
    p->VelgRad(1);
    p->edtAdresse->setFocus();
    p->edtAdresse->setText(QStringLiteral("Storgata 1, oppgang B"));
    // Moving the focus ends the edit of the address, and with that the list text is renewed.
    p->edtEtternavn->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(p->lstPersoner->item(1)->text(),
              QStringLiteral("Lie, Per, Storgata 1, oppgang B \u2013 frafall odelsrett: Ja, frafall "
                             "odelsl\u00f8sningsrett: Nei"));
    p->btnLeggTil->click();
    EXPECT_TRUE(p->lstPersoner->item(2)->text().startsWith(QStringLiteral("(ikke utfylt)")));
}

TEST_F(PersonsPage, TheNoticeLeavingKeepsEveryFieldInPlace)
{
    PersonerSide *p = openPersons();
    ASSERT_TRUE(p);
    // The notice is shown while the list is empty and goes away when the button adds a person; the
    // fields given here must not move when it does.
    expectNoticeLeavesPlaces(p->lblMelding, p->btnLeggTil,
                             {p->edtEtternavn, p->edtFornavn, p->edtAdresse, p->edtPostnr, p->edtTlf, p->edtEpost,
                              p->memMerknad, p->cbFrafallOdelsrett});
}

TB_GUI_TEST_MAIN()
