#pragma once

#include <QByteArray>
#include <QString>

namespace tb::word {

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
    // the result. Throws OfficeMissing or ConversionFailed.
    static QByteArray convert(const QString &inputPath, const QString &filter, const QString &outputExtension);
    // Same for bytes: written to a private file named `fileName` first.
    static QByteArray convertBytes(const QByteArray &input, const QString &fileName, const QString &filter,
                                   const QString &outputExtension);
    // Sends a PDF file to a CUPS printer. Throws PrintFailed.
    static void printPdf(const QString &pdfPath, const QString &printer, int copies, bool collate);
};

} // namespace tb::word
