#pragma once

// Fills an HTML report template. A tag "<#NAME>" (anything after a blank
// inside the brackets is ignored) becomes the tag function's text, HTML-
// escaped, so that "&" or "<" in a name prints as typed. A section
// "<#IF NAME>" ... "<#ENDIF>" is kept when the tag function gives "1==1" for
// NAME and left out otherwise; sections may be nested. With escape false the
// tag texts go in as they are (templates whose tags carry markup).

#include <QString>

#include <functional>

namespace tb {

QString fyllHtmlMal(const QString &mal, const std::function<QString(const QString &)> &tag, bool escape = true);

} // namespace tb
