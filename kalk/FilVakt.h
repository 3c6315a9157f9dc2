#pragma once

// Watching a file by its modification time, polled every 2 seconds in the
// 2-second resolution of a file date.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace tb::kalk {

// The file's modification time truncated to an even second; invalid when
// the file is missing.
QDateTime FilDato(const QString &path);

class FilVakt : public QObject {
public:
    // changed runs when the file's date is later than the one last seen.
    FilVakt(const QString &path, std::function<void()> changed, QObject *parent = nullptr);

    // Takes the present date as seen (after the owner has read the file).
    void merkLest();
    // One poll; true when changed ran.
    bool sjekk();
    QTimer &timer() { return FTimer; }
    static constexpr int IntervallMs = 2000;

private:
    QString FPath;
    std::function<void()> FChanged;
    QDateTime FSist;
    QTimer FTimer;
};

} // namespace tb::kalk
