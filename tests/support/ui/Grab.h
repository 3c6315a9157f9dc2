#pragma once

#include <QString>

class QWidget;

namespace tb::test {

// Grabs a widget to a PNG under $TB_SCREENSHOT_DIR (default: the temporary
// folder's tunbytte-screenshots) as <name>.png and returns the path.
QString grabToPng(QWidget *widget, const QString &name);

} // namespace tb::test
