#pragma once

// The page of one calculation of a case: writes the case's central data into
// the calculation file and starts the calculations program on it; numbered
// versions of the file with their history, the done mark and the
// calculation's help page.

#include "CasePage.h"
#include "DocumentVersions.h"

namespace tb {
class KeyValueList;
}

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTextBrowser;

class KalkSide : public CasePage {
    Q_OBJECT
public:
    explicit KalkSide(const CaseContext &context);
    ~KalkSide() override;

    void FormClose() override;

    void btnOpneClick();
    void btnApneClick();
    void btnVersjonClick();
    void btnSlettClick();
    void btnTilbakestillClick();

    // The one text the calculations program takes: "<Fil>" + file + "<Navn>" + name.
    static QString KalkParameter(const QString &fil, const QString &navn);

    DocumentVersions &Versjoner() { return FVersjoner; }

    QLabel *Status = nullptr;
    QCheckBox *cbFerdig = nullptr;
    QPushButton *btnTilbakestill = nullptr;
    QPushButton *btnOpne = nullptr;
    QPushButton *btnVersjon = nullptr;
    QPushButton *btnSlett = nullptr;
    QPushButton *btnApne = nullptr;
    QListWidget *FilListe = nullptr;
    QTextBrowser *WebBrowser1 = nullptr;

private:
    void byggSkjerm();
    void visHistorikk();
    // Takes the calculations program's conflict copies in as versions
    // while no window has the calculation open.
    void taInnKonfliktkopier();
    void ferdigEndret(bool ferdig);
    // The active case's KalkFerdig; null without a case.
    static tb::KeyValueList *ferdigListe();
    // Starts the calculations program on fil; false after a message when it
    // is missing or does not start.
    bool startKalk(const QString &fil);
    // True (after a message) when a calculations window of this machine or
    // another program has fil open, or when the user leaves a lock of
    // another machine in place; a lock taken over is removed.
    bool alleredeApen(const QString &fil);

    DocumentVersions FVersjoner;
    QString FKnappValgt;
    QString FKnappCaption;
    bool FLukket = false;
    bool FOppdaterer = false;
};
