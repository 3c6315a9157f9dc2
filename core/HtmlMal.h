#pragma once

// Fills an HTML report template. A tag "<#NAME>" (anything after a blank
// inside the brackets is ignored) becomes the tag function's text, HTML-
// escaped, so that "&" or "<" in a name prints as typed. A section
// "<#IF NAME>" ... "<#ENDIF>" is kept when the tag function gives "1==1" for
// NAME and left out otherwise; sections may be nested.

#include <QString>

#include <functional>

namespace tb {

QString fyllHtmlMal(const QString &mal, const std::function<QString(const QString &)> &tag);

} // namespace tb
