#pragma once

// "Mine kontakter": the office's own contacts (one small file each), the
// district courts of the reference tables (correctable) and the tax offices.
// KontaktFiler keeps the contact files' rules without a widget.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QUrl>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;

// The contact files of a folder: one line of twelve ";"-separated fields,
// the last the file's own path (always the path it was read from).
class KontaktFiler {
public:
    // Every .txt file of folder (made when missing), sorted by name; a file
    // that cannot be read is skipped.
    static QStringList Les(const QString &folder);
    // Writes the line to the file its field 11 names. False when it fails.
    static bool Lagre(const QString &line);
    // A new file with eleven empty fields and its path; the line.
    static QString Ny();
    // The line without its file field, for searching.
    static QString UtenSti(const QString &line);
};

class KontakterVindu : public QDialog {
    Q_OBJECT
public:
    explicit KontakterVindu(QWidget *parent = nullptr);
    ~KontakterVindu() override;

    static void VisModal(QWidget *parent = nullptr);

    void NyKontakt();
    void SlettValgte();
    void SokNeste();
    void GjorOmTilTunbytte();
    void VisKontakt(int row);
    void KlikkListe();
    void TaFelter();
    void LagreKontakt();
    void OppdaterHandlinger();
    // District courts and tax offices
    void VelgFylke();
    void VelgKommune();
    void VelgSoren();
    void LagreSoren();
    void VisSkatt();
    void VelgSkatt();

    // The mail to the office about a wrong court record, and the web page
    // about the chosen tax office (empty when it has no id).
    QUrl TipsLenke() const;
    QUrl SkattLenke() const;

    // The pairs "Gjør om til tunbytte" gathered, for a caller.
    QStringList Tunbyttedata() const { return FTunbyttedata; }

    QTabWidget *pcSider = nullptr;
    QAction *acNy = nullptr;
    QAction *acSlett = nullptr;
    QAction *acSok = nullptr;
    QAction *acTunbytte = nullptr;
    QTreeWidget *edLst = nullptr;
    QGroupBox *gbInfo = nullptr;
    QLineEdit *Etternavn = nullptr;
    QLineEdit *Fornavn = nullptr;
    QLineEdit *Adresse = nullptr;
    QLineEdit *Postnr = nullptr;
    QLabel *Poststed = nullptr;
    QLineEdit *Epost = nullptr;
    QLineEdit *Tlf = nullptr;
    QLineEdit *TlfArb = nullptr;
    QLineEdit *Fax = nullptr;
    QLineEdit *Status = nullptr;
    QPlainTextEdit *Kommentar = nullptr;
    QLineEdit *edtSok = nullptr;

    QListWidget *lstFylke = nullptr;
    QLabel *lblVelgFylke = nullptr; // hidden once a county is chosen
    QListWidget *lstKommune = nullptr;
    QListWidget *lstSoren = nullptr;
    QGroupBox *Info = nullptr;
    QLineEdit *SorNavn = nullptr;
    QLineEdit *SorKontakt = nullptr;
    QLineEdit *SorAdresse = nullptr;
    QLineEdit *SorPostnr = nullptr;
    QLabel *SorPoststed = nullptr;
    QLineEdit *SorTlf = nullptr;
    QLineEdit *SorFax = nullptr;
    QLabel *SorEpost = nullptr;
    QLabel *SorMaalform = nullptr;
    QPlainTextEdit *SorEtikett = nullptr;
    QLabel *lblTips = nullptr; // the office's address for corrections


    QListWidget *lstSkatt = nullptr;
    QLabel *SkattInfo = nullptr;
    QPlainTextEdit *SkattEtikett = nullptr;
    QLabel *lblMerInfo = nullptr; // link to the chosen office's web page

    int Aktiv = -1;
    int SokePos = 0;

protected:
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QWidget *byggEgne();
    QWidget *byggSoren();
    QWidget *byggSkatt();
    void sorEtikett();

    bool FSorEndret = false;
    QString FEpostHoved;
    QStringList FTunbyttedata;
};
