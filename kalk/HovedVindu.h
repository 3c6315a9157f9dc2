#pragma once

// The main window of the calculations program: hosts one calculation form,
// loads and saves its calculation file, makes its reports and starts help.

#include "KalkFil.h"
#include "KalkForm.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>

namespace tb {
class FilLaas;
struct PrinterChoice;
}

class QAction;
class QCloseEvent;
class MyWordInterface;

namespace tb::kalk {

// Rates read at start; no calculation of the present forms uses them.
struct KalkKonstanter {
    int Ting = 1548;
    int Pant = 1935;
    int ArvSats1 = 250000;
    int ArvSats2 = 550000;
    int ArvProsentFamilie1 = 8;
    int ArvProsentFamilie2 = 20;
    int ArvProsentAndre1 = 10;
    int ArvProsentAndre2 = 30;
    double DokAvg = 2.5;
    int Old_ArvSats1 = 250000;
    int Old_ArvSats2 = 550000;
    int Old_ArvProsentFamilie1 = 8;
    int Old_ArvProsentFamilie2 = 20;
    int Old_ArvProsentAndre1 = 10;
    int Old_ArvProsentAndre2 = 30;
};

class HovedVindu : public QMainWindow {
    Q_OBJECT
public:
    // progDir: the program folder; dataDir: the data folder (the program
    // folder or the network folder of the settings).
    HovedVindu(const QString &progDir, const QString &dataDir, QWidget *parent = nullptr);
    ~HovedVindu() override;

    // Reads the command line (arguments without the program) and opens its
    // calculation. False when the program is to end at once.
    bool TilpassMeny(const QStringList &arguments);

    void OpneForm(const QString &Filnavn);
    void HentInfoFraFil();
    // False when the file could not be written: the user is told why, once
    // for each thing he does; the file on disk stays as it was.
    bool SkrivInfoTilFil();
    // Tells why a file of the calculation was not saved, once for each
    // thing the user does (a calculation saves after every change).
    void Lagringsfeil(const QString &feil);
    // Appends a line to the start log; a log that cannot be written is skipped.
    void LoggFoer(const QString &Emne);
    void Hjelp(const QString &Emne);
    // The help page of the hosted calculation.
    QString FagHjelpSide() const;

    // The window's Word object, created on first use.
    virtual MyWordInterface &Word();

    // Actions.
    void Lukk();
    void SkrivUt();
    void Forhandsvisning();
    void EksportTilWord();

    bool FIsStandalone = true;
    int KalkNr = -1;
    KalkForm *AktivForm = nullptr;
    QString LastFil;
    QString FNavn;
    KalkKonstanter Konstanter;
    QString CurrPath;
    QString DataPath;
    QString TunbyttePath;
    QStringList OppreguleringsIndeks;

    QAction *actionExit = nullptr;
    QAction *actionPrint = nullptr;
    QAction *actionPreview = nullptr;
    QAction *actionExport = nullptr;
    QAction *actionHelpDomain = nullptr;
    QAction *actionHelpUse = nullptr;
    QWidget *panMainPanel = nullptr;

    static inline const QString AppTitle = QStringLiteral("Tunbytte  |  Kalkyler");
    static inline const QString StandaloneCaption = QStringLiteral("Tunbytte  |  Kalkyler  |  Selvstendig applikasjon");

    // Files of the program and data folders.
    QString startLogg() const;
    QString tempKatalog() const;
    QString rapportMal() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The name the window keeps its size and place under.
    QString StedNavn() const;
    void FormCreate();
    void lagMeny();
    void melding(const QString &text);
    // Takes the lock of the calculation file; false (after a message) when
    // another window has it open.
    bool LaasFil(const QString &fil);
    // A free name beside fil for the values of a window whose file another
    // program has written meanwhile ("Kalk7_konflikt1.txt").
    static QString konfliktKopi(const QString &fil);
    // Writes the file; false with the message in *feil when it cannot.
    bool lagre(QString *feil);
    static QString ikkeLagret(const QString &fil);
    // Saves before the window closes; when that fails the user is asked
    // whether to close without saving. True: close.
    bool lagretForLukking();
    bool lukkUtenLagring(const QString &feil);
    void rapport(int handling, const PrinterChoice &utskrift, const QString &eksportFil);

    std::unique_ptr<MyWordInterface> FmyWordInterface;
    KalkFil FLastet;
    TextFileStamp FLest;               // the file as read or last written here
    std::unique_ptr<tb::FilLaas> FLaas; // held while the file is open here
    QStringList FArbeidskopier; // preview copies, deleted when Word has quit
    bool FLagret = false;       // saved by "Lukk"
    bool FFeilVist = false;     // a failed save was told since the user's last key or click
};

} // namespace tb::kalk
