#pragma once

// A program folder and a data folder with the office user and one active case
// (Tunbytte0001, seller "Ola Nordmann"), opened as the register opens it: the
// case list holds the case and the active case is switched to it. A fixed
// clock, recorded messages and shell, and Word through the document engine
// with the desktop editor replaced.

#include "ProgramDataTest.h"
#include "TestSupport.h"

#include <QString>
#include <QStringList>

#include <memory>

class TunbytteOversikt;

class CaseWindowTest : public tb::test::ProgramDataTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Case 1 becomes the active case (as opening it from the register does).
    void openCase(int id = 1);
    QString caseDir(int id = 1) const;
    QString userDir() const;
    QString officeDocs() const; // Tunbytte9999/Dokumenter
    void writeCase(int id, const QString &seller);
    void writeFile(const QString &path, const QStringList &lines) const { tb::test::writeText1252(path, lines); }
    QStringList readFile(const QString &path) const { return tb::test::readText(path); }
    QStringList caseLog() const { return readFile(caseDir() + QStringLiteral("/Logg.txt")); }

    // A small Word document holding one paragraph of text.
    static void writeDocx(const QString &path, const QString &text);
    static QString docxText(const QString &path);

    tb::test::RecordingShellService shell;
    std::unique_ptr<TunbytteOversikt> liste;
    QStringList editorOpened; // files the desktop editor was asked to show
};
