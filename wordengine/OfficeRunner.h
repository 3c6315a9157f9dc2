#pragma once

#include <QByteArray>
#include <QString>

namespace tb::word {

// One print: where it goes, how many and which pages.
struct PrintJob {
    QString printer;    // the CUPS destination; empty: the default one
    int copies = 1;
    bool collate = true;
    int fromPage = 0;   // first page (from 1); 0: from the first
    int toPage = 0;     // last page; 0: to the last
    QString outputFile; // a PDF file written in place of a printer
    // The page range as lp and LibreOffice write it ("2-3", "2-"); empty: all.
    QString pageRange() const;
};

// LibreOffice headless and CUPS: conversions, PDF export and printing.
// Programs run with argument lists (never a shell), absolute paths, a private
// profile folder per run and a time limit.
class OfficeRunner {
public:
    // The soffice program, empty when it is not installed.
    static QString sofficeProgram();
    static bool officeAvailable() { return !sofficeProgram().isEmpty(); }
    // Template for QTemporaryDir of a private work folder. Its name is made of
    // safe characters only: QTemporaryDir's default takes the application's
    // name, which may hold blanks and "|" (Kalk names itself after its caption).
    static QString workTemplate();

    // Converts input to the format of `filter` (for example "docx", "pdf",
    // "txt:Text (encoded):UTF8") in a private folder; returns the bytes of
    // the result. A wait longer than a moment goes through tb::ProcessWaiter
    // (progress with "Avbryt"). Throws OfficeMissing, ConversionFailed (with
    // LibreOffice's own words and exit code) or Cancelled; a run that times
    // out or is cancelled is ended with its whole process group.
    static QByteArray convert(const QString &inputPath, const QString &filter, const QString &outputExtension);
    // Same for bytes: written to a private file named `fileName` first.
    static QByteArray convertBytes(const QByteArray &input, const QString &fileName, const QString &filter,
                                   const QString &outputExtension);
    // The PDF export filter of LibreOffice for the page range of job.
    static QString pdfFilter(const PrintJob &job);
    // Sends a PDF file to a CUPS printer with lp: destination, copies,
    // collation and page range of job. Throws PrintFailed (lp missing, or
    // lp's exit code and words) or Cancelled.
    static void printPdf(const QString &pdfPath, const PrintJob &job);
};

} // namespace tb::word
