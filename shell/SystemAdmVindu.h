#pragma once

// The office's administration window: users (registered with the maker's web
// service), the post-code register, the checklist template, the office
// address and the rates. SystemAdmBrukere keeps the user rules without a
// widget; the service client comes through a hook the program installs.

#include "TextFile.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// The web service's user calls. Every failure throws (std::exception).
class IBrukerTjeneste {
public:
    virtual ~IBrukerTjeneste() = default;
    // The new user's search-service customer number.
    virtual int AddUser(bool IsAdmin, bool EkstraRLAbo, const QString &BrukerNavn, const QString &Navn,
                        const QString &Katalog) = 0;
    virtual void UpdateUser(const QString &Brukernavn, const QString &Navn, const QString &Katalog) = 0;
    virtual void DeleteUser(const QString &Katalog) = 0;
};
using BrukerTjenesteFabrikk = std::function<std::unique_ptr<IBrukerTjeneste>()>;
// Installs the client maker; without one, every call fails.
void SettBrukerTjeneste(BrukerTjenesteFabrikk fabrikk);

enum UserRecordType { urNone, urNew, urEdit };

// Saving and deleting one user: the local folder and the web service.
// Lines are those of HentBrukere (fields 0 Brukernavn, 1 Navn, 3 folder,
// 4 Admin, 5 EkstraRLAbo; list-escaped).
class SystemAdmBrukere {
public:
    struct Resultat {
        bool ok = true;
        QString melding; // shown when not empty
    };

    // Saves a new or edited user; line is updated in place (field 3 gets the
    // new folder). A new user the service has registered but whose folder
    // could not be made keeps its number in RavnlysID, and the next attempt
    // only makes the folder.
    Resultat Lagre(QString &line, UserRecordType type, bool isAdmin, bool ekstraRLAbo, const QString &brukernavn,
                   const QString &navn, int &RavnlysID);
    // Deletes a user: cases to user 0, removed from the service, then the
    // folder. ok false when nothing was removed (the row stays).
    Resultat Slett(const QString &line);
};

class SystemAdmVindu : public QDialog {
    Q_OBJECT
public:
    explicit SystemAdmVindu(QWidget *parent = nullptr);
    ~SystemAdmVindu() override;

    static void VisModal(QWidget *parent = nullptr);

    // The deferred load (the timer's first tick runs it).
    void Last();
    bool SetupComplete() const { return FSetupComplete; }
    // Saves the pages; false (window stays) when a page could not be written.
    bool LagreSider();

    void OppdaterHandlinger();
    // Users
    void BrukerNy();
    void BrukerRediger();
    void BrukerLagre();
    void BrukerAvbryt();
    void BrukerSlett();
    // Post codes
    void VisPostRad(QTreeWidgetItem *it);
    void PostEndret();
    void Sok();
    void KopierTilUtklipp();
    // Checklist
    void SjekkLeggTil();
    void SjekkSlett();
    void SjekkFlytt(int retning);
    // Rates
    void HentProgSatser();

    static const QStringList &SatsNokler();
    static const QStringList &StandardSjekkliste();

    QTabWidget *pcSider = nullptr;
    QAction *acBrukerNy = nullptr;
    QAction *acBrukerSlett = nullptr;
    QAction *acBrukerEdit = nullptr;
    QAction *acBrukerLagre = nullptr;
    QAction *acBrukerAvbryt = nullptr;
    QAction *acSearch = nullptr;
    QAction *acCopyToClip = nullptr;
    QAction *acAddSjekkPunkt = nullptr;
    QAction *acSlettSjekkpunkt = nullptr;
    QAction *acSjekkListFlyttOpp = nullptr;
    QAction *acSjekkListFlyttNed = nullptr;
    QAction *acClose = nullptr;
    QAction *acHjelp = nullptr;

    QTreeWidget *lstBrukere = nullptr;
    QLineEdit *Brukernavn = nullptr;
    QLineEdit *Navn = nullptr;
    QCheckBox *RLCheck = nullptr;
    QPushButton *btnLagre = nullptr;
    QPushButton *btnAvbryt = nullptr;
    QPushButton *btnRediger = nullptr;

    QTreeWidget *lstPostData = nullptr;
    QLineEdit *Postnr = nullptr;
    QLineEdit *Poststed = nullptr;
    QLineEdit *Kommunenr = nullptr;
    QLineEdit *Kommune = nullptr;
    QLineEdit *edtSok = nullptr;
    QLabel *lblSokTreff = nullptr; // says when a search finds nothing

    QListWidget *Sjekkpunkter = nullptr;
    QLineEdit *Sjekkpunkt = nullptr;

    QLineEdit *edtKontorNavn = nullptr;
    QLineEdit *edtKtrAdresse = nullptr;
    QLineEdit *edtKtrPostnr = nullptr;
    QLabel *lbPostSted = nullptr;

    QLabel *lbDato = nullptr;
    QPushButton *btnTilbake = nullptr;
    QPushButton *btnHjelp = nullptr;

    QLineEdit *satsEdit(const QString &key) const;
    // Reads the rate's edit as the rates file keeps it; refused text gets a
    // message and the last good value back (false).
    bool SjekkSats(const QString &key);

    UserRecordType FEditType = urNone;
    bool FBrukerEditActive = false;
    int SokePos = 0;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // A user row from its line; the subscription column as "Ja" or "Nei".
    static void visBrukerRad(QTreeWidgetItem *it, const QString &line);
    // The selected user in the form, not editable (outside editing).
    void visValgtBruker();
    QWidget *byggBrukere();
    QWidget *byggPost();
    QWidget *byggSjekkliste();
    QWidget *byggKontor();
    QWidget *byggSatser();
    void tomBrukerSkjema();
    void settSatser(const QString &fil);

    bool FSetupComplete = false;
    bool FIgnorePostChange = true;
    // The post code file as read (or last written).
    tb::TextFile FPostLest;
    bool FLukker = false;
    QTimer *Timer1 = nullptr;
    QString FOpprinneligBrukernavn;
    QString FOpprinneligNavn;
    int FNyRavnlysID = 0; // a new user the service has registered, 0 when none
    SystemAdmBrukere FBrukere;
    QHash<QString, QString> FSatsGodkjent; // the last good text of each rate
};
