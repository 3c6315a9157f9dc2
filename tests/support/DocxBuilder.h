#pragma once

// The smallest .docx package around a body of WordprocessingML, and reading
// one entry back, for tests.

#include <QByteArray>
#include <QString>

namespace tb::test {

// Writes [Content_Types].xml, _rels/.rels and word/document.xml holding
// bodyXml (followed by an empty w:sectPr) to path; throws on failure.
void writeMinimalDocx(const QString &path, const QString &bodyXml);

// The bytes of one package entry (name matched without case); empty when the
// file or the entry is missing.
QByteArray docxEntry(const QString &path, const char *name);

} // namespace tb::test
