#pragma once

// The case's central data file "Sentral.txt" as every reader reads it: whole,
// and only within one size limit. A case's data are a few kilobytes; a file
// far larger is damaged, and each reader would read it whole.

#include <QString>

#include <stdexcept>

namespace tb {

class KeyValueList;

// The file is too large, or cannot be read; what() is the message.
class ESentralFil : public std::runtime_error {
public:
    explicit ESentralFil(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

class SentralFil {
public:
    static constexpr qint64 MaxBytes = qint64(8) << 20;

    // Reads path into list. A missing file gives an empty list and false.
    // Throws ESentralFil (list emptied) when the file is larger than
    // MaxBytes or cannot be read.
    static bool les(const QString &path, KeyValueList &list);
    // Why the file at path is not read: the one message for a file over
    // the limit; empty when it is within it (or missing).
    static QString forStor(const QString &path);
};

} // namespace tb
