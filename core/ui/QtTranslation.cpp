#include "QtTranslation.h"

#include <QCoreApplication>
#include <QTranslator>

// The resource of the compiled translation lives in this static library.
static void initTranslationResource()
{
    Q_INIT_RESOURCE(tb_translations);
}

namespace tb {

bool installNorwegianQtTexts()
{
    static QTranslator *translator = nullptr;
    if (translator)
        return true;
    initTranslationResource();
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral(":/translations/qtbase_nb.qm"))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

} // namespace tb
