#pragma once

// One user of the office, read from its user folder's Info.txt.

#include <QString>

class KontorBruker {
public:
    // aBruker: the folder name (such as "Bruker3"); empty for Bruker0. A
    // missing Info.txt leaves every value empty or false.
    void Hent(const QString &aBruker);

    QString GetRavnlysID() const { return FRavnlysID; }
    bool IsAdmin() const { return FIsAdmin; }
    bool HasEkstraRLAbo() const { return FEkstraRLAbo; }

    QString GetBrukernavn() const { return FBrukernavn; }
    void SetBrukernavn(const QString &v) { FBrukernavn = v; }
    QString GetNavn() const { return FNavn; }
    void SetNavn(const QString &v) { FNavn = v; }
    // The stored (hashed) form, never a password in clear.
    QString GetPassord() const { return FPassord; }
    void SetPassord(const QString &v) { FPassord = v; }
    QString GetAktivtTunbytte() const { return FAktivtTunbytte; }
    void SetAktivtTunbytte(const QString &v) { FAktivtTunbytte = v; }
    void SetIsAdmin(bool v) { FIsAdmin = v; }
    void SetEkstraRLAbo(bool v) { FEkstraRLAbo = v; }
    QString GetKatalog() const { return FKatalog; }
    void SetKatalog(const QString &v) { FKatalog = v; }
    void SetRavnlysID(const QString &v) { FRavnlysID = v; }
    QString GetBruker() const { return FBruker; }
    void SetBruker(const QString &v) { FBruker = v; }
    QString GetDirekteExit() const { return FDirekteExit; }
    void SetDirekteExit(const QString &v) { FDirekteExit = v; }
    QString GetKoffert() const { return FKoffert; }
    void SetKoffert(const QString &v) { FKoffert = v; }
    QString GetHjelpDokument() const { return FHjelpDokument; }
    void SetHjelpDokument(const QString &v) { FHjelpDokument = v; }

private:
    QString FBrukernavn;
    QString FNavn;
    QString FPassord;
    QString FAktivtTunbytte;
    bool FIsAdmin = false;
    bool FEkstraRLAbo = false;
    QString FKatalog;
    QString FRavnlysID;
    QString FBruker;
    QString FDirekteExit;
    QString FKoffert;
    QString FHjelpDokument;
};
