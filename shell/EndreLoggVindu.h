#pragma once

// The log editor: the adviser adds, corrects, reorders, deletes and prints
// the lines of the user log ("KTR_BRUKER") or of the case log of the
// register's current row ("KTR_TUN").

#include "TextPrinter.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

class EndreLoggVindu : public QDialog {
    Q_OBJECT
public:
    explicit EndreLoggVindu(QWidget *parent = nullptr);

    // Creates the window for aType, shows it modally and frees it.
    static void VisModal(const QString &aType, QWidget *parent = nullptr);

    // Sets the log type and fixes the log file: the current row's case folder
    // of the case list for "KTR_TUN", the user folder for "KTR_BRUKER".
    void SetLoggType(const QString &aType);
    QString LoggType() const { return FLoggType; }
    // The file read and written; empty for an unknown type.
    QString LoggFil() const { return FLoggFil; }

    // Fills the list from the log file (first showing only).
    void LesLogg();
    // Writes the list to the log file.
    void SkrivLogg();

    void LeggTil();
    void Slett();
    void FlyttOpp();
    void FlyttNed();
    bool SkrivUt();
    tb::TextPrinter Utskrift() const;
    void Hjelp();

    QStringList Linjer() const;

    QListWidget *lstLogg = nullptr;
    QLineEdit *edtDato = nullptr;
    QLineEdit *edtTidspunkt = nullptr;
    QLineEdit *edtTekst = nullptr;
    QToolButton *btnTilbake = nullptr;
    QToolButton *btnSkrivUt = nullptr;
    QToolButton *btnHjelp = nullptr;
    QPushButton *btnLeggTil = nullptr;
    QPushButton *btnSlett = nullptr;
    QPushButton *btnOpp = nullptr;
    QPushButton *btnNed = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void linjeValgt();
    void feltEndret();
    void tomFelt();
    void settFelt(const QString &linje);
    // Refuses a half-typed or impossible date with a message and brings back
    // the line's last good date.
    void sjekkDato();

    QString FLoggType;
    QString FLoggFil;
    bool FLest = false;
    bool FSkrevet = false;
    bool FFyller = false;
    QString FGodDato; // the current line's date as last accepted
};
