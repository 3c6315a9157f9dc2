#pragma once

// Plain-text printouts: lines of text in a fixed-pitch font ("Courier New",
// which is Liberation Mono here), portrait, each line in one of the styles
// below, broken over pages as needed. Printed through a print dialog, on the
// default printer, or into a PDF file.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

class QPrinter;
class QWidget;

namespace tb {

class TextPrinter {
public:
    enum class Style {
        Heading,  // 12 point bold
        BoldLine, // 10 point bold
        Line,     // 10 point regular
        Footer,   // 8 point regular
    };

    struct Line {
        QString text;
        Style style = Style::Line;
    };

    void add(const QString &text, Style style = Style::Line);
    void add(const QStringList &texts, Style style = Style::Line);
    // count empty lines of the style's height.
    void addEmpty(int count, Style style = Style::Line);

    const std::vector<Line> &lines() const { return m_lines; }
    QStringList texts() const;

    // Draws the lines on printer (portrait is set here). False when the
    // printer could not be started or failed.
    bool render(QPrinter &printer) const;

    // Shows the print dialog first; false when cancelled or printing failed.
    bool printWithDialog(QWidget *parent = nullptr) const;
    // Prints at once on the default printer.
    bool printDefault() const;
    // Writes a PDF file.
    bool printToPdf(const QString &pdfFile) const;

    // Tests: while set, printWithDialog and printDefault write this PDF file
    // instead (no dialog, no printer). Empty switches it off.
    static void setPdfRedirect(const QString &pdfFile);
    static QString pdfRedirect();

    // The footer line: "   " + user name + 8 blanks + the time (hh:mm:ss, or
    // hh:mm with shortTime) + 2 blanks + the date (dd.mm.yyyy) + 10 blanks +
    // tail.
    static QString footer(const QString &userName, const QDateTime &moment, const QString &tail,
                          bool shortTime = false);
    // Whether the system has a printer that printDefault can use.
    static bool printerAvailable();
    // Tells the user that printing on printer (or to its PDF file) failed.
    static void tellFailed(const QPrinter &printer, QWidget *parent);
    // The active user's name as prints show it (empty when there is no
    // active user or no name is set).
    static QString activeUserName();

    static QString fontFamily() { return QStringLiteral("Liberation Mono"); }

private:
    std::vector<Line> m_lines;
};

} // namespace tb
