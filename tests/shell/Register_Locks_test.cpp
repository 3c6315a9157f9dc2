// "Slette tunbyttet" and "Importere tunbytte" over a case whose files are
// locked: every kind of lock, each question answered both ways.

#include "Register_fixture.h"

#include "CaseArchive.h"
#include "FilLaas.h"
#include "Laasformer.h"
#include "RegisterSide.h"
#include "gui_main.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include <iostream>

using namespace registertest;

// Checks that deleting a case and importing over an existing one respect locks on the case's
// files. One table-driven test runs each lock form from Laasformer through both actions and both
// answers, rebuilding the case every round. Svar tells what the form should lead to: carry on,
// ask, or refuse. From that and the answer the test works out whether the action is carried out,
// then compares messages, folder, case list and lock file.
class RegisterLocks : public RegisterTest {};

// A lock of this machine (a calculations window, another program) refuses
// before anything is deleted or replaced; a stale lock does not count; one of
// another machine cannot be checked from here, so the user is asked, and Yes
// goes on.
TEST_F(RegisterLocks, LockTable)
{
    tb::test::Laasformer laaser;
    using Svar = tb::test::Laasformer::Svar;
    using Answer = tb::MessageService::Answer;
    const QString zip = tmp.path() + QStringLiteral("/Lie s\u00f8ndre.zip");
    // The archive holds the same property as case 3 but another owner name, so Info.txt shows
    // afterwards whether the case was replaced.
    tb::test::writeText1252(tmp.path() + QStringLiteral("/kilde/Info.txt"),
                            {QStringLiteral("id=Kv"), QStringLiteral("Navn=Anne Lie Haug"),
                             QStringLiteral("Aktiv=True"), QStringLiteral("Tunbytte=Lie s\u00f8ndre")});
    tb::CaseArchive::Pakk(tmp.path() + QStringLiteral("/kilde"), zip);
    for (const bool slett : {true, false}) {
        for (const auto &f : laaser.former()) {
            for (const Answer svar : {Answer::Yes, Answer::No}) {
                SCOPED_TRACE(std::string(slett ? "Slette" : "Importere") + " / " + f.navn +
                             (svar == Answer::Yes ? " / Ja" : " / Nei"));
                const int sak = slett ? 6 : 3;
                // Written again each round, since an earlier round may have deleted or replaced
                // the case.
                writeCase(sak, slett ? QStringLiteral("Eva Moen") : QStringLiteral("Anne Lie"),
                          slett ? QStringLiteral("Moen vestre") : QStringLiteral("Lie s\u00f8ndre"),
                          QStringLiteral("01.01.25"), QStringLiteral("Kari R\u00e5dgiver"), true);
                const QString kalk = casePath(sak) + QStringLiteral("/Kalkyler/Kalk7.txt");
                tb::test::writeBytes(kalk, "KalkyleNr=7\r\n");
                const QString laas = tb::FilLaas::laasFil(kalk);
                // A lock left from an earlier round is removed before f.lag makes this round's, so
                // just one form is tested at a time.
                QFile::remove(laas);
                f.lag(kalk);
                // "-" stands for no lock file, which lets the later comparison cover a missing
                // lock as well as a changed one.
                const QByteArray laasFoer = QFileInfo::exists(laas) ? tb::test::readBytes(laas) : "-";

                RegisterSide r;
                messages.clear();
                // The first answer confirms the ordinary delete or replace question; the second is
                // used only if the lock leads to another question.
                messages.answers = {Answer::Yes, svar};
                if (slett) {
                    selectName(r, QStringLiteral("Moen vestre"));
                    r.acSlette->trigger();
                } else {
                    messages.files = {zip};
                    r.acImportere->trigger();
                }
                QStringList sporsmal = messages.texts(QStringLiteral("ask"));
                ASSERT_FALSE(sporsmal.isEmpty()); // "Slette ...?", "Erstatte ...?"
                // Drops the ordinary question, so what remains was asked because of the lock.
                sporsmal.removeFirst();
                QStringList vist = messages.texts(QStringLiteral("show"));
                std::cout << (slett ? "Slette" : "Importere") << " / " << f.navn << ": "
                          << (messages.texts().isEmpty() ? std::string("(ingen melding)")
                                                         : messages.texts().join(" | ").toStdString())
                          << std::endl;
                // A free form is carried out whatever the second answer is, a question only after
                // Yes, and a refusal not at all.
                const bool utfort = f.svar == Svar::Fri || (f.svar == Svar::Sporsmal && svar == Answer::Yes);
                if (!slett && utfort) {
                    ASSERT_EQ(vist.value(0), QStringLiteral("Ferdig..."));
                    // The closing message of a successful import is taken out, so that what is
                    // left in the list can only be a refusal.
                    vist.removeFirst();
                }
                ASSERT_EQ(sporsmal.size(), f.svar == Svar::Sporsmal ? 1 : 0);
                ASSERT_EQ(vist.size(), f.svar == Svar::Nektet ? 1 : 0);
                // value(0) gives an empty string for an empty list, so this is the question or the
                // refusal, whichever came.
                const QString tekst = sporsmal.value(0) + vist.value(0);
                for (const QString &t : f.tekst)
                    EXPECT_TRUE(tekst.contains(t)) << tekst.toStdString();
                if (f.svar == Svar::Nektet) {
                    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Dokumenter p\u00e5 tunbyttet er oppe")));
                }
                if (f.svar == Svar::Sporsmal) {
                    EXPECT_TRUE(tekst.contains(QStringLiteral("  Kalkyler/Kalk7.txt: ")));
                    EXPECT_TRUE(tekst.endsWith(slett ? QStringLiteral("Vil du slette tunbyttet likevel?")
                                                     : QStringLiteral("Vil du erstatte tunbyttet likevel?")));
                }
                if (slett) {
                    EXPECT_EQ(QFileInfo::exists(casePath(sak)), !utfort);
                    // The list starts with 12 cases, and a completed deletion leaves 11.
                    EXPECT_EQ(DM_TunbytteOversikt->RecordCount(), utfort ? 11 : 12);
                } else {
                    EXPECT_EQ(valueIn(casePath(sak) + QStringLiteral("/Info.txt"), QStringLiteral("Navn")),
                              utfort ? QStringLiteral("Anne Lie Haug") : QStringLiteral("Anne Lie"));
                }
                if (!utfort) {
                    EXPECT_TRUE(QFileInfo::exists(kalk));
                    // An action that was stopped must leave the document in place and the lock
                    // byte for byte as it was.
                    EXPECT_EQ(QFileInfo::exists(laas) ? tb::test::readBytes(laas) : "-", laasFoer);
                }
                // The next round starts from the fixture's cases.
                delete DM_TunbytteOversikt;
                DM_TunbytteOversikt = new TunbytteOversikt;
            }
        }
    }
}

TB_GUI_TEST_MAIN()
