/*
 * Keeps page header and footer texts in the user's settings and lets several windows blank them at
 * once. The count of blankers and the saved texts are stored beside the values, so they are shared
 * between programs and outlive the process. Each blank() must be paired with one restore(), since
 * only the call that brings the count down from 1 puts the texts back.
 */
#include "PageSetupStore.h"

#include <QSettings>

#include <algorithm>
#include <memory>

namespace tb {

namespace {

QString &settingsFile()
{
    static QString file;
    return file;
}

std::unique_ptr<QSettings> open()
{
    std::unique_ptr<QSettings> s;
    if (settingsFile().isEmpty())
        s = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tunbytte"),
                                        QStringLiteral("PageSetup"));
    else
        s = std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
    s->beginGroup(QStringLiteral("PageSetup"));
    return s;
}

const QString Saved = QStringLiteral("Saved/");
const QString Count = QStringLiteral("Blankers");

void put(QSettings &s, const QString &name, const std::optional<QString> &text)
{
    if (text)
        s.setValue(name, *text);
    else
        s.remove(name);
}

std::optional<QString> get(const QSettings &s, const QString &name)
{
    if (!s.contains(name))
        return std::nullopt;
    return s.value(name).toString();
}

} // namespace

std::optional<QString> PageSetupStore::value(const QString &name)
{
    return get(*open(), name);
}

void PageSetupStore::setValue(const QString &name, const QString &text)
{
    // The temporary settings object lives until the end of the statement, and its destructor
    // writes pending changes.
    open()->setValue(name, text);
}

void PageSetupStore::remove(const QString &name)
{
    open()->remove(name);
}

int PageSetupStore::blankers()
{
    return std::max(0, open()->value(Count).toInt());
}

void PageSetupStore::blank()
{
    auto s = open();
    const int n = std::max(0, s->value(Count).toInt());
    // Later callers find the values already blanked; saving them again would overwrite the real
    // texts with empty ones.
    if (n == 0) {
        for (const QString &name : {Header, Footer})
            put(*s, Saved + name, get(*s, name));
    }
    s->setValue(Count, n + 1);
    s->setValue(Header, QString());
    s->setValue(Footer, QString());
}

void PageSetupStore::restore()
{
    auto s = open();
    const int n = s->value(Count).toInt();
    if (n <= 0)
        return; // nothing blanked: leave the values alone
    // With two windows open the count goes from 2 to 1 here, and the values stay blank for the
    // other window.
    if (n > 1) {
        s->setValue(Count, n - 1);
        return;
    }
    for (const QString &name : {Header, Footer}) {
        const std::optional<QString> saved = get(*s, Saved + name);
        put(*s, name, saved && !saved->isEmpty() ? saved : std::nullopt);
        s->remove(Saved + name);
    }
    s->remove(Count);
}

void PageSetupStore::setSettingsFile(const QString &path)
{
    settingsFile() = path;
}

} // namespace tb
