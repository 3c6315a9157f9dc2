#pragma once

// What the generators of the program folder share: reading a readable source.

#include <QFile>
#include <QString>

#include <stdexcept>

namespace kilde {

// The whole file as UTF-8 text; throws when it cannot be read.
inline QString lesUtf8(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return QString::fromUtf8(f.readAll());
}

} // namespace kilde
