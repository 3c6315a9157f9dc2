/*
 * Loads the office's case types and the document titles into memory and keeps the office's own
 * copies of the shipped templates. The constructor picks the written standard from the active
 * user, reads the titles and then the numbered type files; settNynorsk reads only the titles
 * again. The static functions work on paths alone and share nothing with an instance. Those that
 * write or delete check the document name first, since it becomes part of a path.
 */
#include "EgneMaler.h"

#include "FileError.h"
#include "FileSystem.h"
#include "KeyValueList.h"
#include "Paths.h"
#include "TextFile.h"
#include "Datamappe.h"
#include "AktivTilstand.h"
#include "FilOperasjoner.h"
#include "Konvertering.h"

#include <QFileInfo>

namespace {

const QString kDocExt = QStringLiteral(".doc");

QString typeFil(int nr)
{
    return tb::Paths::in(tb::Paths::officeCaseTypes(), QStringLiteral("Type%1.txt").arg(nr));
}

// A document name is a file name without its extension: a name that could
// lead out of the template folder is never copied to or deleted.
bool gyldigNavn(const QString &dokNavn)
{
    return !dokNavn.isEmpty() && !dokNavn.contains(QLatin1Char('/')) && !dokNavn.contains(QLatin1Char('\\')) &&
           !dokNavn.contains(QLatin1Char(':')) && dokNavn != QLatin1String("..") && dokNavn != QLatin1String(".");
}

} // namespace

void EgneMaler::SikreMalTunbytte()
{
    const QString mal = tb::Paths::templateCase();
    if (!tb::fs::isDir(mal) || !tb::fs::isDir(tb::Paths::templateCaseDocuments()) ||
        !tb::fs::isFile(tb::Paths::infoFile(mal)))
        LagAdminTunbytte(QString());
}

EgneMaler::EgneMaler()
{
    // With no active user the default, true, stands, so the Bokmål titles are read.
    if (AktivBruker)
        m_brukerBokmaal = StrToBoolDefTrue(AktivBruker->BrukerAttributter.value(QStringLiteral("Bokm\u00e5l")));
    m_nynorsk = !m_brukerBokmaal;
    lesTitler();

    const int antall = TellTyper();
    // Type files count from 1 and the first one missing ends the reading, so Type i is found at
    // index i - 1. With Type3 missing out of five, two types are kept and the path of Type3 is
    // noted.
    for (int i = 1; i <= antall; ++i) {
        const QString fil = typeFil(i);
        if (!tb::fs::isFile(fil)) {
            m_mangler.append(fil);
            break;
        }
        const QStringList linjer = tb::TextFile::readLines(fil);
        Type t;
        // value(0) gives an empty title for an empty file, where at(0) would fail.
        t.tittel = linjer.value(0);
        for (qsizetype j = 1; j < linjer.size(); ++j) {
            // Rows skipped here leave no gap, so an index in dokNavn is not a line number in the
            // file.
            const QString navn = linjer.at(j).trimmed();
            if (navn.isEmpty() || navn.contains(QLatin1String("PDF"), Qt::CaseInsensitive))
                continue;
            t.dokNavn.append(navn);
        }
        m_typer.append(t);
    }
}

int EgneMaler::maksRader() const
{
    int n = 0;
    for (const Type &t : m_typer)
        n = std::max(n, int(t.dokNavn.size()));
    return n;
}

void EgneMaler::settNynorsk(bool nynorsk)
{
    m_nynorsk = nynorsk;
    m_mangler.clear();
    lesTitler();
}

void EgneMaler::lesTitler()
{
    // Emptied before the file is looked for: a missing file then gives no titles instead of those
    // of the other standard.
    m_titler.clear();
    const QString fil = tb::Paths::in(tb::Paths::programDocuments(),
                                      m_nynorsk ? tb::Paths::NynorskDocumentTitlesFile : tb::Paths::DocumentTitlesFile);
    if (!tb::fs::isFile(fil)) {
        if (!m_mangler.contains(fil))
            m_mangler.append(fil);
        return;
    }
    for (const QString &l : tb::TextFile::readLines(fil)) {
        // Keys are stored in upper case because tittel() looks them up so. The first of two rows
        // with the same name wins.
        const QString navn = tb::KeyValueList::nameOf(l).trimmed().toUpper();
        if (!navn.isEmpty() && !m_titler.contains(navn))
            m_titler.insert(navn, tb::KeyValueList::valueOf(l));
    }
}

QString EgneMaler::EgenMal(const QString &dokNavn)
{
    return tb::Paths::in(tb::Paths::templateCaseDocuments(), dokNavn + kDocExt);
}

bool EgneMaler::HarEgenMal(const QString &dokNavn)
{
    return tb::fs::isFile(EgenMal(dokNavn));
}

QString EgneMaler::LevertMal(const QString &dokNavn, bool bokmaal)
{
    return tb::Paths::programTemplate(bokmaal, dokNavn + kDocExt);
}

QString EgneMaler::OpprettEgenMal(const QString &dokNavn, bool bokmaal)
{
    // The path is returned even when the name is refused and nothing is copied.
    const QString egen = EgenMal(dokNavn);
    // A link in the template folder is not followed for writing.
    if (gyldigNavn(dokNavn) && !tb::fs::exists(egen) && !QFileInfo(egen).isSymLink()) {
        const QString levert = LevertMal(dokNavn, bokmaal);
        if (tb::fs::isFile(levert))
            FileCopy(levert, egen);
    }
    return egen;
}

bool EgneMaler::SlettEgenMal(const QString &dokNavn)
{
    if (!gyldigNavn(dokNavn))
        return false;
    const QString egen = EgenMal(dokNavn);
    if (!tb::fs::exists(egen) && !QFileInfo(egen).isSymLink())
        return true;
    if (tb::fs::isDir(egen) || tb::fs::isOpenByEditor(egen))
        return false;
    // QFileInfo::exists() follows links and is false for one whose target is gone, so the link
    // itself is asked about too.
    return tb::fs::removeFile(egen) && !QFileInfo(egen).exists() && !QFileInfo(egen).isSymLink();
}
