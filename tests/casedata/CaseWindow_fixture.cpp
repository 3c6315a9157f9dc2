/*
 * Builds the folders and global state that the case window tests run in, and takes them down
 * again. SetUp writes a user and one case to disk, loads the user's attributes and puts a recorder
 * in place of the desktop editor. openCase then fills a case list and switches the active case
 * through it.
 */
#include "CaseWindow_fixture.h"

#include "DocxBuilder.h"
#include "EngineConfig.h"
#include "TunbytteOversikt.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "Konvertering.h"

#include <QDir>
#include <QFileInfo>

void CaseWindowTest::SetUp()
{
    // A fatal failure in the base would return only from the base; the macro makes this method
    // stop as well.
    ASSERT_NO_FATAL_FAILURE(ProgramDataTest::SetUp());
    QDir().mkpath(userDir());
    konst->KONSTANTER.WebHoved = QStringLiteral("www.tunbytte.no");
    writeFile(userDir() + QStringLiteral("/Info.txt"),
              {QStringLiteral("Navn=Kari R\u00e5dgiver"), QStringLiteral("AktivtTunbytte=0")});
    AktivBruker->HentBrukerAttributter();
    writeCase(1, QStringLiteral("Ola Nordmann"));

    // The reset comes first, so that the hook is set on the configuration the test will use.
    tb::word::EngineConfig::reset();
    tb::word::EngineConfig::instance().openInEditor = [this](const QString &path) {
        editorOpened << path;
        return true;
    };
}

void CaseWindowTest::TearDown()
{
    // Cleared before the list is freed, so that the global pointer does not outlive its object.
    DM_TunbytteOversikt = nullptr;
    liste.reset();
    ProgramDataTest::TearDown();
    // The editor hook captures this fixture and must not stay in the shared configuration after
    // the test.
    tb::word::EngineConfig::reset();
}

void CaseWindowTest::openCase(int id)
{
    liste = std::make_unique<TunbytteOversikt>();
    // The switch below is static and takes only an id, so the global list has to be set and filled
    // before it.
    DM_TunbytteOversikt = liste.get();
    liste->HentTunbytteOversikt();
    TunbytteOversikt::ByttAktivtTunbytte(id);
}

QString CaseWindowTest::caseDir(int id) const
{
    return data + QStringLiteral("/DATA/TUNBYTTER/Tunbytte") + SifferTilString(id, 4);
}

QString CaseWindowTest::userDir() const
{
    return data + QStringLiteral("/DATA/BRUKERE/Bruker0");
}

QString CaseWindowTest::officeDocs() const
{
    return data + QStringLiteral("/DATA/TUNBYTTER/Tunbytte9999/Dokumenter");
}

void CaseWindowTest::writeCase(int id, const QString &seller)
{
    const QString dir = caseDir(id);
    for (const char *sub : {"Dokumenter", "EgneDok", "Kalkyler"})
        QDir().mkpath(dir + QLatin1Char('/') + QLatin1String(sub));
    writeFile(dir + QStringLiteral("/Info.txt"),
              {QStringLiteral("Navn=") + seller, QStringLiteral("Tunbytte=Generasjonsskifte"),
               QStringLiteral("Aktiv=True"), QStringLiteral("CreationDate=05.03.25"),
               QStringLiteral("Opprettet av=Kari R\u00e5dgiver")});
}

void CaseWindowTest::writeDocx(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).path());
    // Escaping keeps the XML well formed: "Per & Co" goes in as "Per &amp; Co".
    tb::test::writeMinimalDocx(path, QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>").arg(text.toHtmlEscaped()));
}

QString CaseWindowTest::docxText(const QString &path)
{
    const QByteArray out = tb::test::docxEntry(path, "word/document.xml");
    // The text of the w:t elements.
    QString xml = QString::fromUtf8(out), text;
    qsizetype pos = 0;
    // For <w:t>Levert</w:t> at 0, start is 5 and end is 11, which adds six characters. Looking for
    // '>' steps over attributes in the tag. The next search starts at the closing tag, which does
    // not match because of its slash. Runs are joined without a separator and entities stay
    // encoded.
    while ((pos = xml.indexOf(QLatin1String("<w:t"), pos)) >= 0) {
        const qsizetype start = xml.indexOf(QLatin1Char('>'), pos) + 1;
        const qsizetype end = xml.indexOf(QLatin1String("</w:t>"), start);
        if (end < 0)
            break;
        text += xml.mid(start, end - start);
        pos = end;
    }
    return text;
}
