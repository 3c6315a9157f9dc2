/*
 * Walks the template once from left to right, copying the text between tags and putting the tag
 * function's answers in their place. A stack of flags, one for each open section, decides whether
 * text is written.
 */
#include "HtmlMal.h"

#include <QList>
#include <QStringList>

namespace tb {

QString fyllHtmlMal(const QString &mal, const std::function<QString(const QString &)> &tag, bool escape)
{
    QString r;
    r.reserve(mal.size());
    // One entry per open section: whether its text is kept.
    QList<bool> seksjoner;
    // Each enclosing section must be kept: a true section inside a dropped one stays out.
    auto synlig = [&seksjoner] {
        for (bool b : seksjoner)
            if (!b)
                return false;
        return true;
    };
    qsizetype i = 0;
    while (i < mal.size()) {
        const qsizetype start = mal.indexOf(QLatin1String("<#"), i);
        const qsizetype slutt = start < 0 ? -1 : mal.indexOf(u'>', start + 2);
        // With no further tag, or one never closed, the remaining text is copied as it stands.
        if (start < 0 || slutt < 0) {
            if (synlig())
                r += QStringView(mal).mid(i);
            break;
        }
        if (synlig())
            r += QStringView(mal).mid(i, start - i);
        const QStringList deler = mal.mid(start + 2, slutt - start - 2).split(u' ', Qt::SkipEmptyParts);
        const QString navn = deler.value(0);
        if (navn.compare(QLatin1String("IF"), Qt::CaseInsensitive) == 0) {
            // Pushed even inside a dropped section, so that each ENDIF removes its own IF.
            seksjoner.append(tag(deler.value(1)) == QLatin1String("1==1"));
        } else if (navn.compare(QLatin1String("ENDIF"), Qt::CaseInsensitive) == 0) {
            if (!seksjoner.isEmpty())
                seksjoner.removeLast();
        } else if (synlig()) {
            r += escape ? tag(navn).toHtmlEscaped() : tag(navn);
        }
        i = slutt + 1;
    }
    return r;
}

} // namespace tb
