/*
 * Renders a widget to a PNG file, creating the target folder on demand; a second grab under the
 * same name replaces the first.
 */
#include "Grab.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace tb::test {

QString grabToPng(QWidget *widget, const QString &name)
{
    QString dir = QString::fromLocal8Bit(qgetenv("TB_SCREENSHOT_DIR"));
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/tunbytte-screenshots");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    widget->grab().save(path, "PNG");
    return path;
}

} // namespace tb::test
