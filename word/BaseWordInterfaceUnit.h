#pragma once

#include <QString>

#include <functional>

// What is known of the installed word processor.
struct WordVersionInfo {
    QString FWordBuild;
    quint8 FWordMajorVersion = 0;
    QString FWordVersion;

    // Probes once per process; later calls return the cached result. A probe
    // whose version parses to 0 leaves the cache empty.
    static WordVersionInfo GetInstalledWordVersion();
    // Digits in front of the first non-digit; 14 when no digit stands there;
    // 0 when the text holds nothing but digits (or nothing).
    static quint8 GetMajorVersion(const QString &Version);

    QString ToString() const;
    QString WordBuild() const { return FWordBuild; }
    QString WordVersion() const { return FWordVersion; }

    // Tests: forget the cached probe.
    static void ResetInstalledWordVersion();

private:
    static WordVersionInfo FInstalledWordVersion;
};

// Root of every Word object: the major version it stands for.
class BaseWordInterface {
public:
    // Reads the installed version (probing Word on the first call).
    BaseWordInterface();
    virtual ~BaseWordInterface() = default;

    virtual quint8 GetWordMajorVersion() const { return FWordMajorVersion; }
    virtual void SetWordVersion(quint8 Value) { FWordMajorVersion = Value; }
    virtual quint8 GetWordVersjon() const { return GetWordMajorVersion(); }

    static WordVersionInfo GetInstalledWordVersion() { return WordVersionInfo::GetInstalledWordVersion(); }
    WordVersionInfo InstalledWordVersion() const { return GetInstalledWordVersion(); }

    QString ToString() const;

protected:
    struct NoProbe {};
    // For constructors that refuse before anything else happens.
    explicit BaseWordInterface(NoProbe) {}

private:
    quint8 FWordMajorVersion = 0;
};
