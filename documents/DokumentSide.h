#pragma once

// What the Word and PDF pages of a case's document hold alike: the menu item
// they serve, its working copy, the status line, the done box, the button
// that resets the copy and the document's help page.

#include "CasePage.h"
#include "DocumentPageParts.h"
#include "DocumentVersions.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTextBrowser;

class DokumentSide : public CasePage {
    Q_OBJECT
public:
    ~DokumentSide() override;

    void btnTilbakestillClick();

    QLabel *Status = nullptr;
    QCheckBox *cbFerdig = nullptr;
    QPushButton *btnOpne = nullptr;
    QPushButton *btnTilbakestill = nullptr;
    QTextBrowser *WebBrowser1 = nullptr;

protected:
    // The working copy of the active document's menu item.
    explicit DokumentSide(const CaseContext &context);

    // The page's row, its columns to follow.
    QHBoxLayout *lagSideRad();
    // The working box with Status, cbFerdig and btnOpne; the page's own
    // buttons follow in its layout, btnTilbakestill last.
    tb::docpage::ArbeidsBoks lagArbeidsBoks();
    void leggTilTilbakestill(const tb::docpage::ArbeidsBoks &a);

    // Once the page is built: the status line, the done box from the active
    // case's list (without a log line) and the help page.
    void visStart();
    // After the working copy was opened: the status line and the case log.
    void visAapnet();
    // What the page shows while the document is (not) done; at the start and
    // on each change of the done box.
    virtual void settFerdigPanel(bool ferdig);

    DocumentVersions FVersjoner;
    QString FKnappValgt;
    QString FKnappCaption;
    bool FOppdaterer = false;

private:
    void ferdigEndret(bool ferdig);
};
