#pragma once

// Helpers of the benchmarks that fill shipped templates with the demo case.

#include "FieldEngine.h"
#include "TextFile.h"
#include "WordInterface.h"

#include "../tests/documents/Nordgarden_fixture.h"

#include <QDir>
#include <QString>

// The demo case's folder under dataDir, its central data written.
inline QString writeDemoCase(const QString &dataDir)
{
    const QString caseDir = dataDir + "/Tunbytte0001";
    QDir().mkpath(caseDir + "/Dokumenter");
    tb::TextFile::writeLines(caseDir + "/Sentral.txt", tb::test::nordgardenSentral());
    return caseDir;
}

// One shipped template filled from the central data by the field engine as
// the Word document page does it: open, every comment gone, every code
// transferred, comments shown inline, save, close.
inline void fillShippedTemplate(FieldEngine &e, MyWordInterface &word, const QString &file,
                                const QString &templateName)
{
    e.LagBokmerkeListe();
    word.OpenDoc(file, QStringLiteral("Tittel"));
    word.FjernAlleKommentarer();
    e.ImporterSentraleData(templateName, word, nullptr);
    word.SetAllCommentsInline();
    word.SaveDoc();
    word.CloseDocument(false);
}
