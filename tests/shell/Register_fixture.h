/*
 * Builds the folders and files of a small office on disk before a test and gives tests helpers to
 * change and read them. SetUp lets the base class provide the folders first, then writes the user
 * and the cases, and creates the global DM_TunbytteOversikt last; TearDown deletes that object
 * before the base class cleans up. Tests rewrite files through the same write helpers and then
 * construct a RegisterSide, which picks up what is on disk at that moment. valueIn and pdfText
 * read back what the program has saved or printed.
 */
#pragma once

// A program folder and a data folder with a dozen active cases, one archived
// case and the office's template case; the office user Bruker0 ("Kari
// Rådgiver") with case 3 active; a fixed clock (5 March 2025, 14.07.31),
// recorded messages and shell, and the case list of the container.

#include "FileSystem.h"
#include "ProgramDataTest.h"
#include "TestSupport.h"
#include "RegisterSide.h"
#include "TextPrinter.h"
#include "TunbytteOversikt.h"
#include "Konstanter.h"
#include "AktivTilstand.h"

#include <QDir>

namespace registertest {

struct Sak {
    int nr;
    const char16_t *selger;
    const char16_t *tunbytte;
    const char16_t *dato;
    const char16_t *av;
};

// Dates are day.month.year with two digits, as writeCase puts them in CreationDate. Tests depend
// on these rows: Bente Aas has cases 5, 10 and 7 from newest to oldest, and Haugen gård and Hauger
// share their first five letters.
inline const Sak saker[] = {
    {1, u"Ola Nordmann", u"Haugen g\u00e5rd", u"14.02.24", u"Kari R\u00e5dgiver"},
    {2, u"Per Bakke", u"Bakke nordre", u"03.01.25", u"Ivar Hansen"},
    {3, u"Anne Lie", u"Lie s\u00f8ndre", u"20.11.23", u"Kari R\u00e5dgiver"},
    {4, u"\u00c5se \u00d8vre", u"\u00d8vre Dal", u"05.05.22", u"Ivar Hansen"},
    {5, u"Knut Berg", u"Berg", u"01.03.25", u"Bente Aas"},
    {6, u"Eva Moen", u"Moen vestre", u"12.08.24", u"Kari R\u00e5dgiver"},
    {7, u"Lars Aas", u"Aas", u"30.06.23", u"Bente Aas"},
    {8, u"Siri Holm", u"Holmen", u"09.09.24", u"Ivar Hansen"},
    {9, u"Jon Vik", u"Vik g\u00e5rd", u"15.01.25", u"Kari R\u00e5dgiver"},
    {10, u"Mari Strand", u"Strand", u"22.10.24", u"Bente Aas"},
    {11, u"Tor Eng", u"Enga", u"07.04.24", u"Ivar Hansen"},
    {12, u"Gro Haug", u"Hauger", u"18.12.24", u"Kari R\u00e5dgiver"},
};

// Makes the row whose "Tunbytte navn" is name the register's current row.
inline void selectName(RegisterSide &f, const QString &name)
{
    QAbstractItemModel *m = f.tlTunbytter->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, TunbytteOversikt::Felt::TunbytteNavn).data().toString() == name) {
            // The index comes from the view's own model, so r is the row as sorted and shown, not
            // the row in DM_TunbytteOversikt.
            f.tlTunbytter->setCurrentIndex(m->index(r, TunbytteOversikt::Felt::TunbytteNavn));
            return;
        }
    // Ends just this helper: the calling test goes on with its old current row, now marked as
    // failed.
    FAIL() << name.toStdString();
}

class RegisterTest : public tb::test::ProgramDataTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramDataTest::SetUp());

        writeUser({QStringLiteral("Brukernavn=kari"), QStringLiteral("Navn=Kari R\u00e5dgiver"),
                   QStringLiteral("Passord=$argon2id$v=19$gammel"), QStringLiteral("AktivtTunbytte=3")});
        for (const Sak &s : saker)
            writeCase(s.nr, QString::fromUtf16(s.selger), QString::fromUtf16(s.tunbytte), QString::fromUtf16(s.dato),
                      QString::fromUtf16(s.av), true);
        writeCase(13, QStringLiteral("Arne Arkiv"), QStringLiteral("Arkivert"), QStringLiteral("01.01.20"),
                  QStringLiteral("Ivar Hansen"), false);
        writeCase(9999, QStringLiteral("Min mal"), QString(), QStringLiteral("01.01.20"), QString(), false);
        // Four of the fifteen points, three of them True, which gives the progress "3 av 15".
        tb::test::writeText1252(
            casePath(2) + QStringLiteral("/Sjekkliste.txt"),
            {QStringLiteral("Skrevet ut sp\u00f8rreskjema=True"), QStringLiteral("Sendt sp\u00f8rreskjema=True"),
             QStringLiteral("Mottatt sp\u00f8rreskjema fra kunde=True"), QStringLiteral("Utskrift panteattest=False")});
        tb::test::writeText1252(casePath(2) + QStringLiteral("/Husk.txt"),
                                {QStringLiteral("Ring banken"), QStringLiteral("Takst kommer i april")});

        DM_TunbytteOversikt = new TunbytteOversikt;
    }

    void TearDown() override
    {
        tb::TextPrinter::setPdfRedirect(QString());
        // A test that replaces this object must leave either null or an object that can be deleted
        // here.
        delete DM_TunbytteOversikt;
        DM_TunbytteOversikt = nullptr;
        ProgramDataTest::TearDown();
    }

    QString casePath(int nr) const
    {
        // Pads to four digits: 3 gives Tunbytte0003, 9999 stays as it is.
        return data + QStringLiteral("/DATA/TUNBYTTER/Tunbytte") + QString::number(nr).rightJustified(4, u'0');
    }
    QString userPath() const { return data + QStringLiteral("/DATA/BRUKERE/Bruker0"); }

    void writeUser(const QStringList &lines) const
    {
        tb::test::writeText1252(userPath() + QStringLiteral("/Info.txt"), lines);
    }

    void writeCase(int nr, const QString &selger, const QString &tunbytte, const QString &dato, const QString &av,
                   bool aktiv) const
    {
        // mkpath also makes the case folder itself, which Info.txt below needs.
        QDir().mkpath(casePath(nr) + QStringLiteral("/Dokumenter"));
        QDir().mkpath(casePath(nr) + QStringLiteral("/EgneDok"));
        tb::test::writeText1252(casePath(nr) + QStringLiteral("/Info.txt"),
                                {QStringLiteral("id=Kv"), QStringLiteral("Navn=") + selger,
                                 QStringLiteral("CreationDate=") + dato, QStringLiteral("CreationTime=09.30"),
                                 QStringLiteral("Opprettet av=") + av,
                                 QStringLiteral("Aktiv=") + (aktiv ? QStringLiteral("True") : QStringLiteral("False")),
                                 QStringLiteral("Versjon=2025.1"), QStringLiteral("Tunbytte=") + tunbytte});
    }

    // A value of a key=value file.
    static QString valueIn(const QString &file, const QString &key)
    {
        // The first matching line wins, and the value keeps later equals signs: a=b=c gives b=c
        // for the key a.
        for (const QString &line : tb::test::readText(file))
            if (line.section(QLatin1Char('='), 0, 0).compare(key, Qt::CaseInsensitive) == 0)
                return line.section(QLatin1Char('='), 1);
        return QString();
    }

    // The text of a PDF through pdftotext -layout.
    static QString pdfText(const QString &pdf)
    {
        // -layout keeps what stands side by side on one line, which the footer check needs; the
        // last dash sends the text to standard output.
        return tb::test::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }

    tb::test::RecordingShellService shell;
};

} // namespace registertest
