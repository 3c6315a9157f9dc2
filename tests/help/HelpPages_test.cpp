/*
 * Holds the shipped help folder against what refers to it: page names in the sources, fixed lists
 * of pages, the calculation names in KalkNavn.txt, and the links inside the pages themselves. The
 * tests read the real files below the source folder and change nothing. Most lookups collect their
 * misses in a list that is compared with empty at the end, so one run names them together.
 * helpFolder gives the common root, and decode turns the text of a source literal into a path that
 * can be looked up below it.
 */
#include "FileSystem.h"
#include "HelpContents.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A C++ string literal's text: a doubled backslash is a separator, a
// universal character escape the letter it names.
QString decode(const QString &literal)
{
    QString out;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        if (literal[i] == u'\\' && i + 1 < literal.size() && literal[i + 1] == u'\\') {
            out += u'/';
            ++i;
        } else if (literal[i] == u'\\' && i + 5 < literal.size() && literal[i + 1] == u'u') {
            out += QChar(literal.mid(i + 2, 4).toUShort(nullptr, 16));
            i += 5;
        } else {
            out += literal[i];
        }
    }
    return out;
}

QString helpFolder()
{
    // The folder in the source tree, not an installed copy.
    return tb::test::sourceDir() + QStringLiteral("/programdir/HJELP");
}

// Every ".htm" page named in the programs' sources: a path below the HTML
// folder, or (the document and calculation pages' help) a name that the
// help folder holds somewhere.
TEST(HelpPages, EveryPageNamedInTheCodeIsShipped)
{
    // Takes literals opened by QStringLiteral( or u that end in .htm and stay on one line.
    // Excluding the asterisk keeps file patterns such as "*.htm" from being taken for page names.
    // The captured group is the text between the quotes.
    static const QRegularExpression literal(QStringLiteral(R"re((?:QStringLiteral\(|u)"([^"*\n]+\.htm)")re"));
    QStringList missing;
    int checked = 0;
    // The source folders searched; a new top-level folder that names help pages has to be added
    // here to be covered. The tests are left out, as they name pages that are not meant to exist.
    for (const char *sub : {"core", "shell", "casedata", "documents", "kalk", "landregister", "help", "apps"}) {
        QDirIterator it(tb::test::sourceDir() + QLatin1Char('/') + QLatin1String(sub),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // Read as UTF-8, so that Norwegian letters typed directly in a literal match the file
            // names; those written as escapes are handled by decode.
            const QString text = QString::fromUtf8(tb::test::readBytes(file));
            for (const auto &m : literal.globalMatch(text)) {
                const QString name = decode(m.captured(1));
                ++checked;
                // A name may be relative to HTML, to the help folder itself or to Annet. A name
                // without a folder is also sought among the document and calculation pages:
                // "Pantedokument.htm" is found as HTML/Dokumentene/Pantedokument.htm.
                const bool found = tb::fs::isFile(helpFolder() + QStringLiteral("/HTML/") + name) ||
                                   tb::fs::isFile(helpFolder() + QLatin1Char('/') + name) ||
                                   tb::fs::isFile(helpFolder() + QStringLiteral("/Annet/") + name) ||
                                   (!name.contains('/') &&
                                    (tb::fs::isFile(helpFolder() + QStringLiteral("/HTML/Dokumentene/") + name) ||
                                     tb::fs::isFile(helpFolder() + QStringLiteral("/HTML/Kalkyler/") + name)));
                // The message shows the source file relative to the source folder; the added 1
                // drops the slash after it.
                if (!found)
                    missing << file.mid(tb::test::sourceDir().size() + 1) + QStringLiteral(": ") + name;
            }
        }
    }
    // Guards against an empty search: if the pattern or the folder list matched nothing, there
    // would be no misses either and the next check would pass.
    EXPECT_GT(checked, 10);
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}

// The pages the document and calculation pages show beside their work.
TEST(HelpPages, DocumentAndCalculationPagesAreShipped)
{
    // Titles without folder and ending, which the loop below adds. A renamed page must be renamed
    // here as well.
    const QStringList dokumenter = {"Verdivurdering",
                                    "Kjøpekontrakt fast eiendom",
                                    "Spesifikasjon løsøre",
                                    "Kjøpekontrakt løsøre",
                                    "Gavebrev løsøre",
                                    "Skjøte løse A4 sider",
                                    "Pantobligasjon",
                                    "Frafall odelsløsningsrett",
                                    "Brev til skattefogden",
                                    "Brev til oppdragsgiver",
                                    "Brev til oppdragsgiver_fri handel",
                                    "Forpaktningskontrakt",
                                    "Kjøpekontrakt løsøre ved forpaktning og kompaniskap",
                                    "Kompaniskapskontrakt",
                                    "Frafall av odelsrett",
                                    "Pantedokument",
                                    "Erklæring om konsesjonsfrihet",
                                    "Søknad om konsesjon",
                                    "Erklæring om hjemmelsovergang",
                                    "Erklæring om avslag på falt arv etter arveloven",
                                    "Gavemelding til skattefogden",
                                    "Melding om arv",
                                    "Erklæring om konsesjonsfrihet_begrenset",
                                    "Vedlegg til egenerkl om konsfrihet",
                                    "Vedlegg eiendomsoversikt",
                                    "Kjøpekontrakt uskifte",
                                    "Ektepakt",
                                    "Justering av inngående mva",
                                    "Festekontrakt",
                                    "Gjeldsbrev",
                                    "Erklæring om uskifte",
                                    "Pantedokument (Vedlegg side 3)",
                                    "Skjøte (Vedlegg side 4)",
                                    "RF-1294 - Realisasjon av landbrukseiendom",
                                    "RF-1013 - Kostprisoppgave",
                                    "Søknad om fylkesmannens godkjenning",
                                    "Erklæring om rettighet i fast eiendom"};
    // The same kind of titles, looked up in the Kalkyler folder.
    const QStringList kalkyler = {"Dokumentavgift og tinglysningsgebyr",
                                  "Kostprisfordeling",
                                  "Skattepliktig gevinst",
                                  "Oppskriving i uskifte",
                                  "Oppstartsverdier",
                                  "Kalkylene",
                                  "Hvordan bruke kalkylene"};
    QStringList missing;
    for (const QString &d : dokumenter)
        if (!tb::fs::isFile(helpFolder() + QStringLiteral("/HTML/Dokumentene/") + d + QStringLiteral(".htm")))
            missing << d;
    for (const QString &k : kalkyler)
        if (!tb::fs::isFile(helpFolder() + QStringLiteral("/HTML/Kalkyler/") + k + QStringLiteral(".htm")))
            missing << k;
    // Pages outside those two folders, given with their path and ending from the help folder.
    for (const char *f : {"HTML/Om hjelp.htm", "HTML/Karttjenester.htm", "HTML/Vilkår for online-tjenester.htm",
                          "HTML/Ord og uttrykk/Kår.htm", "Annet/Ingen hjelp.htm",
                          "Annet/Lov om avgift på arv og visse gaver_13.htm", "Feil i hjelpefiler.htm"})
        if (!tb::fs::isFile(helpFolder() + QLatin1Char('/') + QString::fromUtf8(f)))
            missing << QString::fromUtf8(f);
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}

// The help's calculations are those the programs have, under the names the
// case window and Kalk show them by (KalkNavn.txt), and its overview names
// each: no page for a calculation that does not exist.
TEST(HelpPages, CalculationsAreThoseTheProgramsHave)
{
    QStringList navn;
    // Keeps what follows the first "=" on each line, so a name may itself contain that sign.
    for (const QString &l : tb::test::readText(tb::test::sourceDir() + QStringLiteral("/programdir/KalkNavn.txt")))
        navn << l.section(QLatin1Char('='), 1);
    // Fixes the number of calculations: adding one means changing this figure, along with its page
    // and its mention in the overview page.
    ASSERT_EQ(navn.size(), 4);
    const QString mappe = helpFolder() + QStringLiteral("/HTML/Kalkyler");
    QStringList sider;
    // Lists this one folder without its subfolders, and takes the titles from the file names.
    for (const QString &f : QDir(mappe).entryList({QStringLiteral("*.htm")}, QDir::Files))
        sider << QFileInfo(f).completeBaseName();
    // Besides them: the folder's own page, two pages about all of them, and
    // the fees the values page computes.
    for (const char *felles :
         {"Kalkyler", "Kalkylene", "Hvordan bruke kalkylene", "Dokumentavgift og tinglysningsgebyr"})
        EXPECT_TRUE(sider.removeOne(QString::fromUtf8(felles))) << felles;
    // The shared pages are taken out before this point, so what is left must equal the names in
    // the text file. Both lists are sorted because neither source promises the other's order. An
    // extra page fails just as a missing one does.
    sider.sort();
    QStringList forventet = navn;
    forventet.sort();
    EXPECT_EQ(sider, forventet);
    const QString oversikt = QString::fromUtf8(tb::test::readBytes(mappe + QStringLiteral("/Kalkyler.htm")));
    // The signs around the name require it to be the whole text of an element, such as a link; a
    // mention inside a sentence does not count.
    for (const QString &n : navn)
        EXPECT_TRUE(oversikt.contains(QStringLiteral(">") + n + QStringLiteral("<"))) << n.toStdString();
}

// Links between the shipped pages lead to pages that exist.
TEST(HelpPages, LinksBetweenShippedPagesResolve)
{
    static const QRegularExpression href(QStringLiteral(R"re(href="([^"]+)")re"));
    QStringList broken;
    // Covers the whole help folder, so the pages in Annet and in the root are checked along with
    // those in HTML.
    QDirIterator it(helpFolder(), {QStringLiteral("*.htm")}, QDir::Files, QDirIterator::Subdirectories);
    int pages = 0;
    while (it.hasNext()) {
        const QString page = it.next();
        ++pages;
        // Decoded as UTF-8, which is also what the page must declare, in exactly this form, to
        // pass the check below.
        const QString text = QString::fromUtf8(tb::test::readBytes(page));
        EXPECT_TRUE(text.contains(QStringLiteral("<meta charset=\"utf-8\">"))) << page.toStdString();
        for (const auto &m : href.globalMatch(text)) {
            // Links are resolved against the page that holds them: "../Om hjelp.htm" in
            // HTML/Kalkyler/Kalkyler.htm leads to HTML/Om hjelp.htm. A "#" part is not in the file
            // path, so the page is looked up but not the anchor in it.
            const QUrl url = QUrl::fromLocalFile(page).resolved(QUrl(m.captured(1)));
            // Whatever does not lead to a local file must be an https address; an http or mailto
            // link fails the test.
            if (url.isLocalFile() && !tb::fs::isFile(url.toLocalFile()))
                broken << page.mid(helpFolder().size()) + QStringLiteral(" -> ") + m.captured(1);
            else if (!url.isLocalFile())
                EXPECT_TRUE(url.scheme() == QStringLiteral("https")) << m.captured(1).toStdString();
        }
    }
    // As above, a count that shows pages were really read, since an empty folder would have no
    // broken links.
    EXPECT_GT(pages, 60);
    EXPECT_TRUE(broken.isEmpty()) << broken.join('\n').toStdString();
}

} // namespace
