// What a lock beside a file says: who holds it, from where and since when,
// and which locks are stale (taken over) or cannot be checked from here.

#include "DataFolder_fixture.h"
#include "FilLaas.h"
#include "Laasformer.h"
#include "LaasSporsmal.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

using tb::FilLaas;
using tb::test::Laasformer;

class Locks : public DataFolderTest {
protected:
    QString folder() const { return casePath("Tunbytte0001"); }
    QString file() const { return folder() + "/Kalkyler/Kalk7.txt"; }
    void SetUp() override
    {
        DataFolderTest::SetUp();
        tb::test::writeBytes(file(), "KalkyleNr=7\r\n");
    }
};

// Every kind of lock: whether it holds, whether it is of this machine, and
// what a message names of it.
TEST_F(Locks, EachKindOfLockIsReadForWhatItSays)
{
    Laasformer laaser;
    for (const Laasformer::Form &f : laaser.former()) {
        SCOPED_TRACE(f.navn);
        QFile::remove(FilLaas::laasFil(file()));
        f.lag(file());
        const FilLaas::Eier e = FilLaas::eier(file());
        EXPECT_EQ(e.art == FilLaas::Eier::Art::Ingen, f.svar == Laasformer::Svar::Fri);
        EXPECT_EQ(e.annenMaskin(), f.svar == Laasformer::Svar::Sporsmal);
        EXPECT_EQ(FilLaas::erLaast(file()), f.svar != Laasformer::Svar::Fri);
        const QString vist = tb::LaasSporsmal::linje(e, folder());
        for (const QString &t : f.tekst)
            EXPECT_TRUE(vist.contains(t)) << vist.toStdString();
        if (f.svar != Laasformer::Svar::Fri)
            EXPECT_TRUE(vist.startsWith("Kalkyler/Kalk7.txt: ")) << vist.toStdString();
    }
}

// The office programs' lock: fields with escaped separators, the full name
// before the user name, the machine with or without its domain.
TEST_F(Locks, OfficeProgramLocks)
{
    const QString host = QSysInfo::machineHostName();
    const QString lock = FilLaas::laasFil(file());
    const struct {
        const char *innhold;
        bool holder;
        QString bruker, maskin;
        bool her;
    } tabell[] = {
        {",kari,kontor-pc-9,04.03.2025 09:15,file:///home/kari;", true, "kari", "kontor-pc-9", false},
        {"Kari Hansen\\, Ås,kari,kontor-pc-9,04.03.2025 09:15,file:///home/kari;\n", true, "Kari Hansen, Ås",
         "kontor-pc-9", false},
        {"x,kari,KONTOR-PC-9.lan,04.03.2025 09:15,;", true, "x", "KONTOR-PC-9.lan", false},
        {",kari,kontor-pc-9,04.03.2025 09:15,file:///home/kari", false, "", "", true}, // cut short
        {",kari,,04.03.2025 09:15,;", false, "", "", true},                            // no machine
        {"a,b,c;", false, "", "", true},
    };
    for (const auto &t : tabell) {
        SCOPED_TRACE(t.innhold);
        tb::test::writeBytes(lock, t.innhold);
        const FilLaas::Eier e = FilLaas::lesLaas(lock);
        EXPECT_EQ(e.art == FilLaas::Eier::Art::AnnetProgram, t.holder);
        EXPECT_EQ(e.bruker, t.bruker);
        EXPECT_EQ(e.maskin, t.maskin);
        EXPECT_EQ(e.her, t.her);
        if (t.holder)
            EXPECT_EQ(e.siden(), Laasformer::tidVist());
    }
    // This machine, in any letter case and with a domain.
    for (const QString &m : {host, host.toUpper(), host + ".kontor.lan"}) {
        tb::test::writeBytes(lock, Laasformer::kontorLaas("kari", m));
        const FilLaas::Eier e = FilLaas::lesLaas(lock);
        EXPECT_EQ(e.art, FilLaas::Eier::Art::AnnetProgram) << m.toStdString();
        EXPECT_TRUE(e.her) << m.toStdString();
    }
}

// Taking over removes a lock of another machine; a lock of a running
// process of this machine stays.
TEST_F(Locks, OnlyLocksOfOtherMachinesAreTakenOver)
{
    const QString lock = FilLaas::laasFil(file());
    tb::test::writeBytes(lock, "4242\nKalk\nkontor-pc-7\n");
    FilLaas::taBort(lock);
    EXPECT_FALSE(QFileInfo::exists(lock));
    FilLaas egen(file());
    ASSERT_EQ(egen.ta(), FilLaas::Utfall::Tatt);
    FilLaas::taBort(lock);
    EXPECT_TRUE(QFileInfo::exists(lock));
    EXPECT_EQ(FilLaas(file()).ta(), FilLaas::Utfall::ApenHer);
}

// The locks of a case folder, nested ones included, and the question put for
// those of other machines.
TEST_F(Locks, ACaseFolderAsksOnceForTheLocksOfOtherMachines)
{
    const QString dok = folder() + "/Dokumenter/Skjøte.docx";
    tb::test::writeBytes(dok, "doc");
    tb::test::writeBytes(FilLaas::laasFil(dok), Laasformer::kontorLaas("per", "kontor-pc-9"));
    tb::test::writeBytes(FilLaas::laasFil(file()), "4242\nKalk\nkontor-pc-7\n");
    tb::test::writeBytes(FilLaas::laasFil(folder() + "/Husk.txt"), "ikke en laas");
    const QList<FilLaas::Eier> laaser = FilLaas::iMappe(folder());
    ASSERT_EQ(laaser.size(), 2);

    for (const auto svar : {tb::MessageService::Answer::No, tb::MessageService::Answer::Yes}) {
        messages.clear();
        messages.answers = {svar};
        EXPECT_EQ(tb::LaasSporsmal::mappeFri(folder(), "Vil du slette tunbyttet likevel?", nullptr),
                  svar == tb::MessageService::Answer::Yes);
        ASSERT_EQ(messages.texts("ask").size(), 1);
        const QString q = messages.texts("ask")[0];
        EXPECT_TRUE(q.startsWith("Filer er åpne på en annen maskin, eller ble ikke lukket riktig der:\r\n"));
        EXPECT_TRUE(q.contains("  Dokumenter/Skjøte.docx: i et annet program, av brukeren per, på maskinen "
                               "kontor-pc-9"));
        EXPECT_TRUE(q.contains("  Kalkyler/Kalk7.txt: på maskinen kontor-pc-7"));
        EXPECT_TRUE(q.endsWith("Vil du slette tunbyttet likevel?"));
        EXPECT_EQ(FilLaas::iMappe(folder()).size(), svar == tb::MessageService::Answer::Yes ? 0 : 2);
    }
    EXPECT_TRUE(QFileInfo::exists(dok));
}
