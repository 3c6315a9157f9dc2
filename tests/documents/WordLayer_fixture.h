#pragma once

#include <QString>
#include <QStringList>

// Small .docx files for the Word layer's tests, built from XML text.
namespace tb::test::docx {

// A paragraph with plain text.
QString para(const QString &text);
// Text wrapped in a bookmark.
QString bookmark(const QString &name, int id, const QString &text);
// A legacy text form field (name may be empty) with its shown result.
QString textField(const QString &name, const QString &result = QStringLiteral("     "));
// A legacy check-box form field.
QString checkField(const QString &name, bool checked = false);
// A hard page break run inside its own paragraph.
QString pageBreak();
// Wraps runs (bookmark(), textField(), plain "<w:r>..") in a paragraph.
QString p(const QString &inner);
// A run with text.
QString run(const QString &text);

// Writes a package with this body XML to path.
void write(const QString &path, const QString &bodyXml);
// The body text of a .docx file (paragraphs joined with "\n"), for checks.
QString bodyText(const QString &path);
// The raw document.xml of a .docx file.
QString documentXml(const QString &path);
// Whether an entry exists in the package.
QStringList entries(const QString &path);

} // namespace tb::test::docx
