#pragma once

#include <QString>

#include <functional>

// The installation's settings for the version check.
struct UpdateInnstillinger {
    // Full address of the version file; empty: no check is made.
    QString VersjonsAdresse;
    // The program started when the user accepts a newer version, with the
    // product code as its one argument; empty: not set up on this machine.
    QString Oppdateringsprogram;
    // Whole request, so a dead network cannot hold up the start-up.
    int TimeoutMs = 4000;
};

// Checks once whether the maker announces a newer version.
class UpdateMgr {
public:
    UpdateMgr(); // settings from KvernloKonstanter
    explicit UpdateMgr(UpdateInnstillinger settings);

    bool CheckInternetConnection() const;
    // s := the body of a GET of url, or "Fail" when the request fails in any way.
    void GrabHtml(QString &s, const QString &url) const;
    // False when the user accepted the update and the update program was
    // started; true otherwise.
    bool CheckNewVersion();

    const UpdateInnstillinger &Innstillinger() const { return m_settings; }

    // A reply number of this or more is a newer version.
    static constexpr int NyVersjonFra = 2025101;
    static QString ProduktKode() { return QStringLiteral("VX"); }
    static QString VersjonsSti() { return QStringLiteral("/_WS/TunbytteKvernlo/CheckVersion/GetLastVersion.txt"); }
    static QString UserAgent() { return QStringLiteral("Mozilla/5.0 (compatible; [Tunbytte])"); }

    // Replaces the operating system's connected-state query (tests); an
    // empty function restores it.
    static void SetConnectionProbe(std::function<bool()> probe);

private:
    UpdateInnstillinger m_settings;
};

// Starts the update program with the product code; reports when it is not set
// up or cannot be started. True when it was started.
bool StartOppdateringsprogram(const QString &program);
