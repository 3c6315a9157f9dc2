#pragma once

#include <QString>

// The help page of a document id in upper case ("DOK12", "PDF3"): the
// document's page under the help folder's "Dokumentene", or the empty text
// when the document has none.
QString GetHelpFileName(const QString &Dok);
