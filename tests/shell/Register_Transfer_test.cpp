// "Eksportere tunbytte" and "Importere tunbytte" from the register.

#include "Register_fixture.h"

#include "CaseArchive.h"
#include "CaseTransfer.h"
#include "FilLaas.h"
#include "Laasformer.h"
#include "RegisterSide.h"
#include "gui_main.h"

#include <QAction>
#include <QDirIterator>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <zip.h>

#include <chrono>
#include <filesystem>
#include <map>

using namespace registertest;

namespace {

// Maps each path relative to folder to its bytes, so copies of a case lying in different places
// compare equal. Folders get the marker "<dir>", which makes an empty folder that is lost or added
// show up as a difference too.
std::map<QString, QByteArray> tree(const QString &folder)
{
    std::map<QString, QByteArray> out;
    // Hidden is needed for dot names: a leftover ".import-..." folder would otherwise go unseen in
    // the before and after comparisons.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        out[base.relativeFilePath(fi.filePath())] =
            fi.isDir() ? QByteArray("<dir>") : tb::test::readBytes(fi.filePath());
    }
    return out;
}

// Without a match the current row stays as it was, and with several the last one wins. Callers
// therefore need a name that is in the register.
void selectRowNamed(const QString &navn)
{
    for (int r = 0; r < DM_TunbytteOversikt->RecordCount(); ++r)
        if (DM_TunbytteOversikt->Row(r).TunbytteNavn == navn)
            DM_TunbytteOversikt->SetCurrentRow(r);
}

} // namespace

// Gives case 5 a known set of files in several subfolders, including a binary-like document and a
// log of one line, so that the tests can tell whether a whole tree survived the round trip.
class Transfer : public RegisterTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the paths and the global objects used below belong to
        // it.
        RegisterTest::SetUp();
        AktivBruker->HentBrukerAttributter();
        AktivtTunbytte->HentTunbytteAttributter();
        tb::test::writeBytes(casePath(5) + QStringLiteral("/Dokumenter/Skj\u00f8te.doc"), QByteArray(5000, 's'));
        tb::test::writeBytes(casePath(5) + QStringLiteral("/Kalkyler/Kalk1.txt"), "Sum=100");
        tb::test::writeBytes(casePath(5) + QStringLiteral("/Grunnbok/Import/utskrift.pdf"), "%PDF");
        tb::test::writeText1252(casePath(5) + QStringLiteral("/Logg.txt"),
                                {QStringLiteral("01.03.25, 10.00, Opprettet")});
        // Only the path is set here. The export test relies on the folders below it being made by
        // the export itself.
        koffert = tmp.path() + QStringLiteral("/koffert");
    }
    // Where the export test puts its archives; it lies inside the temporary folder.
    QString koffert;
};

TEST_F(Transfer, ExportWritesLogLinesTheArchiveAndKoffertAndImportRestoresTheTree)
{
    RegisterSide f;
    selectRowNamed(QStringLiteral("Berg"));
    ASSERT_TRUE(f.acEksportere->isEnabled());
    ASSERT_TRUE(f.acImportere->isEnabled());

    // One queued empty file name plays a dialog closed without a choice.
    messages.files = {QString()};
    f.acEksportere->trigger(); // cancelled
    EXPECT_EQ(messages.texts(QStringLiteral("show")), QStringList());
    // Still just the line from SetUp: the log is written only after a file has been chosen, so a
    // cancelled export leaves no trace in the case.
    EXPECT_EQ(tb::test::readText(casePath(5) + QStringLiteral("/Logg.txt")).size(), 1);

    // Emptied so that entries.front() below is the dialog of this export and not of the cancelled
    // one.
    messages.clear();
    const QString zip = koffert + QStringLiteral("/ny mappe/Berg"); // folder made, ".zip" added
    messages.files = {zip};
    f.acEksportere->trigger();
    EXPECT_EQ(messages.entries.front().kind, QStringLiteral("save"));
    // Before the first export the dialog opens in the home folder.
    EXPECT_EQ(messages.entries.front().text, QDir::homePath() + QStringLiteral("/Berg"));
    EXPECT_EQ(messages.texts(QStringLiteral("show")), QStringList{"Ferdig..."});
    ASSERT_TRUE(QFileInfo(zip + QStringLiteral(".zip")).isFile());
    // New lines go on top: index 0 is the export, and "Opprettet" from SetUp has moved down.
    EXPECT_EQ(tb::test::readText(casePath(5) + QStringLiteral("/Logg.txt")).value(0),
              QStringLiteral("05.03.25, 14.07, Eksportere tunbyttet"));
    EXPECT_EQ(tb::test::readText(userPath() + QStringLiteral("/Logg.txt")).value(0),
              QStringLiteral("05.03.25, 14.07, Eksporterte tunbyttet Knut Berg"));
    // The folder of the chosen file is remembered, with its closing slash and without "Berg". The
    // import further down opens its dialog at exactly this value.
    EXPECT_EQ(AktivBruker->BrukerAttributter.value(QStringLiteral("Koffert")), koffert + QStringLiteral("/ny mappe/"));
    // Taken after the export, so the snapshot already has the export's own line in Logg.txt.
    const auto exported = tree(casePath(5));

    // The same name again: the replace question; No imports beside it.
    messages.clear();
    messages.files = {zip + QStringLiteral(".zip")};
    // No keeps case 5 and brings the archive in under a new number, 14, which is why both copies
    // can be compared below.
    messages.answers = {tb::MessageService::Answer::No};
    f.acImportere->trigger();
    EXPECT_EQ(messages.entries.front().kind, QStringLiteral("open"));
    EXPECT_EQ(messages.entries.front().text, koffert + QStringLiteral("/ny mappe/"));
    // The question says what "Nei" does.
    EXPECT_EQ(messages.texts(QStringLiteral("ask")),
              QStringList{"Erstatte tunbyttet 'Berg'?\r\n\nDet finnes alt et tunbytte med dette navnet "
                          "(Tunbytte0005).\r\n\nJa: det tunbyttet blir erstattet av tunbyttet i filen.\r\nNei: "
                          "filen importeres som et nytt tunbytte med eget nummer."});
    EXPECT_EQ(messages.texts(QStringLiteral("show")), QStringList{"Ferdig..."});
    const QString ny = casePath(14);
    ASSERT_TRUE(QFileInfo(ny).isDir());
    auto importert = tree(ny);
    EXPECT_EQ(tb::test::readText(ny + QStringLiteral("/Logg.txt")).value(0),
              QStringLiteral("05.03.25, 14.07, Importere tunbyttet"));
    // The import adds its own line to the new case's log, so Logg.txt must differ. It is taken out
    // of both sides before the trees are compared.
    importert.erase(QStringLiteral("Logg.txt"));
    auto utenLogg = exported;
    utenLogg.erase(QStringLiteral("Logg.txt"));
    EXPECT_EQ(importert, utenLogg);
    EXPECT_EQ(tb::test::readText(userPath() + QStringLiteral("/Logg.txt")).value(0),
              QStringLiteral("05.03.25, 14.07, Importerte tunbyttet Knut Berg"));
    EXPECT_EQ(DM_TunbytteOversikt->RecordCount(), 13);
    // casePath(0) ends in "/Tunbytte0000", 13 characters, so chopping them gives the folder that
    // holds the cases. No name there may contain a dot, which would be a working folder the import
    // forgot to remove.
    EXPECT_TRUE(QDir(casePath(0).chopped(13))
                    .entryList(QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot)
                    .filter(QStringLiteral("."))
                    .isEmpty());

    // Yes replaces: what the archive does not hold is gone.
    tb::test::writeBytes(casePath(5) + QStringLiteral("/EgneDok/ekstra.doc"), "borte");
    // No answer is queued this time, and the import is expected to go ahead as for Yes.
    messages.clear();
    messages.files = {zip + QStringLiteral(".zip")};
    f.acImportere->trigger();
    EXPECT_FALSE(QFileInfo::exists(casePath(5) + QStringLiteral("/EgneDok/ekstra.doc")));
    EXPECT_TRUE(QFileInfo(casePath(5) + QStringLiteral("/Dokumenter/Skj\u00f8te.doc")).isFile());
    // Still 13: replacing reuses the row of case 5, while the import answered with No had added
    // one.
    EXPECT_EQ(DM_TunbytteOversikt->RecordCount(), 13);
}

// The import changes files on disk while the same case is held in memory. If the memory were not
// renewed, the next save would write the old attributes over the imported ones.
TEST_F(Transfer, ImportOverTheActiveCaseKeepsTheImportedAttributes)
{
    const QString zip = tmp.path() + QStringLiteral("/Lie s\u00f8ndre.zip");
    tb::test::writeText1252(tmp.path() + QStringLiteral("/kilde/Info.txt"),
                            {QStringLiteral("id=Kv"), QStringLiteral("Navn=Anne Lie Haug"),
                             QStringLiteral("Aktiv=True"), QStringLiteral("Tunbytte=Lie s\u00f8ndre")});
    tb::CaseArchive::Pakk(tmp.path() + QStringLiteral("/kilde"), zip);
    RegisterSide f;
    messages.files = {zip};
    f.acImportere->trigger();
    // Exactly one question shows that the archive was matched with the existing case 3 and not
    // brought in as a new one.
    ASSERT_EQ(messages.texts(QStringLiteral("ask")).size(), 1);
    EXPECT_TRUE(messages.texts(QStringLiteral("ask")).first().startsWith("Erstatte tunbyttet 'Lie s\u00f8ndre'?"));
    EXPECT_EQ(AktivtTunbytte->TunbytteAttributter.value(QStringLiteral("Navn")), QStringLiteral("Anne Lie Haug"));
    AktivtTunbytte->LagreTunbytteAttributter(); // as the archive window's opening does
    EXPECT_EQ(valueIn(casePath(3) + QStringLiteral("/Info.txt"), QStringLiteral("Navn")),
              QStringLiteral("Anne Lie Haug"));
    // The archive has no CreationDate. A value here would mean that the save had mixed in
    // attributes left from the replaced case.
    EXPECT_EQ(valueIn(casePath(3) + QStringLiteral("/Info.txt"), QStringLiteral("CreationDate")), QString());
}

// A case folder zipped outside the program while a calculation and a
// document were open there: the locks stay out, so the imported case is not
// held by a program that is not running here.
TEST_F(Transfer, AnImportLeavesLockFilesOut)
{
    // Written directly with libzip, so the archive holds exactly the entries listed below, locks
    // included.
    const QString zip = tmp.path() + QStringLiteral("/Haugen nordre.zip");
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_TRUE(z);
    // libzip does not copy these buffers (the last argument of zip_source_buffer is 0) and reads
    // them in zip_close, so the array must live until then. The last entry is no valid lock
    // inside, which shows that the name alone decides what is left out.
    const struct {
        const char *navn;
        QByteArray innhold;
    } filer[] = {
        {"Info.txt", "Navn=Ola Haugen\r\nAktiv=True\r\nTunbytte=Haugen nordre\r\n"},
        {"Kalkyler/Kalk7.txt", "KalkyleNr=7\r\n"},
        {"Kalkyler/.~lock.Kalk7.txt#", "4242\nKalk\nkontor-pc-7\n"},
        {"Dokumenter/DOK4.doc", "doc"},
        {"Dokumenter/.~lock.DOK4.doc#", tb::test::Laasformer::kontorLaas(QStringLiteral("per"), "kontor-pc-9")},
        {".~lock.Sentral.txt#", "ikke en laas"},
    };
    for (const auto &f : filer)
        ASSERT_GE(zip_file_add(z, f.navn, zip_source_buffer(z, f.innhold.constData(), f.innhold.size(), 0), 0), 0);
    ASSERT_EQ(zip_close(z), 0);

    RegisterSide r;
    messages.files = {zip};
    r.acImportere->trigger();
    EXPECT_EQ(messages.texts(QStringLiteral("show")), QStringList{QStringLiteral("Ferdig...")});
    const QString sak = casePath(14);
    EXPECT_EQ(valueIn(sak + QStringLiteral("/Info.txt"), QStringLiteral("Navn")), QStringLiteral("Ola Haugen"));
    EXPECT_TRUE(QFileInfo::exists(sak + QStringLiteral("/Kalkyler/Kalk7.txt")));
    EXPECT_TRUE(QFileInfo::exists(sak + QStringLiteral("/Dokumenter/DOK4.doc")));
    QStringList laaser;
    // Lock names begin with a dot, so without Hidden the search would find nothing even if the
    // locks had been unpacked.
    QDirIterator it(sak, {QStringLiteral(".~lock.*")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        laaser << it.next();
    EXPECT_EQ(laaser, QStringList());
    EXPECT_FALSE(tb::fs::treeHasOpenDocuments(sak));
}

// Importing over a case: the lock a crashed calculations window left does not
// hold it; a running window's does.
TEST_F(Transfer, ImportOverACaseAfterACrashedCalculationsWindow)
{
    const QString zip = tmp.path() + QStringLiteral("/Lie s\u00f8ndre.zip");
    tb::test::writeText1252(tmp.path() + QStringLiteral("/kilde/Info.txt"),
                            {QStringLiteral("id=Kv"), QStringLiteral("Navn=Anne Lie Haug"),
                             QStringLiteral("Tunbytte=Lie s\u00f8ndre")});
    tb::CaseArchive::Pakk(tmp.path() + QStringLiteral("/kilde"), zip);
    // The archive has only Info.txt, so this file exists solely in the case on disk. Its survival
    // shows that the refused import touched nothing.
    const QString kalk = casePath(3) + QStringLiteral("/Kalkyler/Kalk7.txt");
    tb::test::writeBytes(kalk, "KalkyleNr=7\r\n");
    RegisterSide f;
    {
        // Holds the lock on the calculation until the block ends, as a running window would; the
        // import must be refused meanwhile.
        tb::FilLaas apen(kalk);
        ASSERT_EQ(apen.ta(), tb::FilLaas::Utfall::Tatt);
        messages.files = {zip};
        f.acImportere->trigger();
        // value(0) gives an empty string when no message came, so the check then fails instead of
        // reading outside the list.
        EXPECT_TRUE(messages.texts(QStringLiteral("show"))
                        .value(0)
                        .startsWith(QStringLiteral("Dokumenter p\u00e5 tunbyttet er oppe")));
        EXPECT_TRUE(QFileInfo::exists(kalk));
    }
    // An empty lock file names no holder. It stands for what a crash leaves, and the import must
    // go through despite it.
    tb::test::writeBytes(tb::FilLaas::laasFil(kalk), QByteArray());
    messages.clear();
    messages.files = {zip};
    f.acImportere->trigger();
    EXPECT_EQ(messages.texts(QStringLiteral("show")), QStringList{QStringLiteral("Ferdig...")});
    EXPECT_EQ(valueIn(casePath(3) + QStringLiteral("/Info.txt"), QStringLiteral("Navn")),
              QStringLiteral("Anne Lie Haug"));
}

// One entry that points out of the target folder is enough to refuse the whole archive, although
// Info.txt beside it is in order.
TEST_F(Transfer, ARefusedArchiveLeavesTheCaseAndTheNumbersAlone)
{
    const QString zip = tmp.path() + QStringLiteral("/Berg.zip");
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    zip_file_add(z, "Info.txt", zip_source_buffer(z, "Navn=x", 6, 0), 0);
    zip_file_add(z, "../../../utenfor.txt", zip_source_buffer(z, "x", 1, 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    // Covers the whole data folder, with the case number counter. It is taken before the register
    // opens, so opening it must not change anything either.
    const auto before = tree(data);
    RegisterSide f;
    messages.files = {zip};
    f.acImportere->trigger();
    // The name Berg is taken, yet no question comes: the archive is examined before the user is
    // asked about replacing.
    EXPECT_EQ(messages.texts(QStringLiteral("ask")), QStringList());
    ASSERT_EQ(messages.texts(QStringLiteral("show")).size(), 1);
    EXPECT_TRUE(messages.texts(QStringLiteral("show")).value(0).contains(QStringLiteral("peker ut av")));
    EXPECT_EQ(messages.entries.back().icon, tb::MessageService::Icon::Error);
    EXPECT_EQ(tree(data), before);
}

// The name proposed for the archive is one file, whatever the case is called.
TEST_F(Transfer, ExportProposesOneFileForAnyCaseName)
{
    // A slash becomes a dash, leading dots fall away, and an empty name gives "Tunbytte":
    // "../Berg" turns into "-Berg". The first pair is spelled out because the element type is
    // deduced from it; the others are plain braces.
    for (const auto &[navn, forslag] : {std::pair{"Vik/Nordre", "Vik-Nordre"}, {"../Berg", "-Berg"}, {"", "Tunbytte"}}) {
        messages.clear();
        messages.files = {QString()};
        // The cancelled dialog makes Eksporter return false, so only the proposed name is tested
        // and no archive is written.
        EXPECT_FALSE(CaseTransfer::Eksporter(casePath(5), QString::fromUtf8(navn), QStringLiteral("Knut Berg"), nullptr));
        ASSERT_FALSE(messages.entries.empty());
        EXPECT_EQ(messages.entries.front().kind, QStringLiteral("save"));
        // The dialog opens in the export folder with the name as one file there.
        EXPECT_EQ(messages.entries.front().text, CaseTransfer::KoffertKatalog() + QString::fromUtf8(forslag)) << navn;
    }
}

// An archive that passes the examination but is damaged inside: the message,
// nothing left behind, and no case number used up.
TEST_F(Transfer, AnImportThatFailsWhileUnpackingUsesNoCaseNumber)
{
    const QString zip = tmp.path() + QStringLiteral("/Ny gard.zip");
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // Must outlive zip_close, which is when libzip reads the buffer.
    static const QByteArray innhold = QByteArray(200000, 'a') + QByteArray(2000, 'b');
    zip_file_add(z, "Info.txt", zip_source_buffer(z, "Navn=Ny", 7, 0), 0);
    zip_file_add(z, "Dokumenter/a.doc", zip_source_buffer(z, innhold.constData(), zip_uint64_t(innhold.size()), 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    QByteArray bytes = tb::test::readBytes(zip);
    // The first hit is the name in the entry's local header, as the central directory comes last
    // in a zip. The name is 16 bytes, so adding 40 lands 24 bytes beyond its end, in the
    // compressed data.
    const qsizetype at = bytes.indexOf("Dokumenter/a.doc") + 40;
    // XOR with a value other than zero changes every one of the 40 bytes, while names, sizes and
    // the directory stay intact.
    for (int i = 0; i < 40; ++i)
        bytes[at + i] = char(bytes[at + i] ^ 0x5a);
    tb::test::writeBytes(zip, bytes);
    // Makes sure the damage gets past the examination; otherwise the import would stop earlier and
    // the unpacking would not be tested.
    ASSERT_NO_THROW(tb::CaseArchive::Undersok(zip));

    const auto before = tree(data);
    RegisterSide f;
    messages.files = {zip};
    f.acImportere->trigger();
    ASSERT_EQ(messages.texts(QStringLiteral("show")).size(), 1);
    EXPECT_EQ(messages.entries.back().icon, tb::MessageService::Icon::Error);
    EXPECT_EQ(tree(data), before);

    // The next import gets the number the failed one would have had.
    const QString god = tmp.path() + QStringLiteral("/God.zip");
    // Has the content of case 5 but a file name that no case bears, so it comes in as a new case.
    tb::CaseArchive::Pakk(casePath(5), god);
    messages.clear();
    messages.files = {god};
    f.acImportere->trigger();
    EXPECT_EQ(messages.texts(QStringLiteral("show")), QStringList{"Ferdig..."});
    EXPECT_TRUE(QFileInfo(casePath(14)).isDir());
    // The counter is LastNumber in Info.txt beside the cases. The failed import would have left 14
    // there, and this one would then have become 15.
    EXPECT_EQ(valueIn(casePath(0).chopped(13) + QStringLiteral("/Info.txt"), QStringLiteral("LastNumber")),
              QStringLiteral("14"));
}

namespace {

// Every entry below folder (and folder itself) an hour old.
void aged(const QString &folder)
{
    namespace fs = std::filesystem;
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto &e : fs::recursive_directory_iterator(folder.toStdString()))
        fs::last_write_time(e.path(), old);
    // The recursive iterator does not give the starting folder itself, so its time is set
    // separately.
    fs::last_write_time(folder.toStdString(), old);
}

} // namespace

// What an import killed part-way leaves beside the cases is put right at the
// next start: the case is never left without a folder, and hidden copies go
// only once nothing is at work on them.
TEST_F(Transfer, AKilledImportIsPutRightAtTheNextStart)
{
    const QString rot = casePath(0).chopped(13);
    const QString gammel = QStringLiteral("gammel"), ny = QStringLiteral("ny");
    // Both files carry the same text, "gammel" or "ny", so that the content tells which copy ended
    // up as the case. Ageing comes last, since writing sets fresh times.
    auto sak = [](const QString &folder, const QString &innhold, bool old) {
        tb::test::writeBytes(folder + QStringLiteral("/Sentral.txt"), innhold.toUtf8());
        tb::test::writeBytes(folder + QStringLiteral("/Dokumenter/Skj\u00f8te.docx"), innhold.toUtf8());
        if (old)
            aged(folder);
    };
    auto innhold = [](const QString &folder) {
        return QString::fromUtf8(tb::test::readBytes(folder + QStringLiteral("/Sentral.txt")));
    };
    const QString x = QStringLiteral("Tunbytte0020");
    // Working folders are named by prefix, case folder and twelve hex digits. The digits differ
    // between the two, so recovery must pair them by the case name.
    const QString erst = QStringLiteral(".erstattet-Tunbytte0020-0123456789ab");
    const QString imp = QStringLiteral(".import-Tunbytte0020-ba9876543210");
    // An import unpacks to .import-, renames the case to .erstattet-, renames .import- to the
    // case, then removes .erstattet-. With the case missing, the old copy is put back even if it
    // is fresh; with the case present, it stays as it is. Hidden copies go only when old and when
    // the name contains a case folder.
    const struct {
        const char *what;
        QStringList gammel, ny; // folders holding the old and the new case
        bool old;
        QString expected; // what the case folder holds after, empty when missing
        QStringList hiddenLeft;
    } cases[] = {
        {"killed between the two renames", {erst}, {imp}, true, gammel, {}},
        {"killed between the renames, just now", {erst}, {imp}, false, gammel, {imp}},
        {"killed while the old case was removed", {erst}, {x}, true, ny, {}},
        {"killed while unpacking", {x}, {imp}, true, gammel, {}},
        {"an import at work elsewhere", {x}, {imp}, false, gammel, {imp}},
        {"a new case killed while unpacking", {}, {imp}, true, QString(), {}},
        {"names this program does not write", {x, QStringLiteral(".erstattet-0123456789ab")},
         {QStringLiteral(".import-ba9876543210")}, true, gammel,
         {QStringLiteral(".erstattet-0123456789ab"), QStringLiteral(".import-ba9876543210")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &f : c.gammel)
            sak(rot + QLatin1Char('/') + f, gammel, c.old);
        for (const QString &f : c.ny)
            sak(rot + QLatin1Char('/') + f, ny, c.old);

        CaseTransfer::Gjenopprett(rot);

        const QString folder = rot + QLatin1Char('/') + x;
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(folder));
        } else {
            EXPECT_EQ(innhold(folder), c.expected);
            // Checks the document as well, so a folder mixed from both copies would be found out.
            EXPECT_EQ(tb::test::readBytes(folder + QStringLiteral("/Dokumenter/Skj\u00f8te.docx")), c.expected.toUtf8());
        }
        QStringList hidden = QDir(rot).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).filter(QRegularExpression("^\\."));
        QStringList expectedHidden = c.hiddenLeft;
        // Sorted on both sides, because only which folders remain matters and not their order.
        hidden.sort();
        expectedHidden.sort();
        EXPECT_EQ(hidden, expectedHidden);
        // The rows share one root, so the case and what is left hidden must go before the next row
        // builds its own folders.
        for (const QString &f : QStringList{x} + hidden)
            tb::fs::removeTree(rot + QLatin1Char('/') + f);
    }
    // A stale half-made new case goes too.
    QDir().mkpath(rot + QStringLiteral("/.opprettes-abc/Dokumenter"));
    // Aged like the killed imports above, since a fresh one could belong to a creation still at
    // work. This prefix needs no case name to be recognised.
    aged(rot + QStringLiteral("/.opprettes-abc"));
    CaseTransfer::Gjenopprett(rot);
    EXPECT_FALSE(QFileInfo::exists(rot + QStringLiteral("/.opprettes-abc")));
}

TB_GUI_TEST_MAIN()
