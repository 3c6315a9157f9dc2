#pragma once

// The page of a fillable PDF form of a case: the working copy made from its
// template, filled from the central data through the form's fields (unless
// done) and opened in the desktop's PDF program; the done mark and the
// document's help page. No versions.

#include "CasePage.h"
#include "DocumentVersions.h"
#include "KeyValueList.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTextBrowser;

class TTUN_frmDocumentPdf : public TCasePage {
    Q_OBJECT
public:
    explicit TTUN_frmDocumentPdf(const CaseContext &context);
    ~TTUN_frmDocumentPdf() override;

    void btnOpneClick();
    void btnTilbakestillClick();

    // The text of a code of the field map: "SI101", "SI1101", "SI300_02",
    // "EIENDOM.FYLKE", "EIENDOM.INFO", "SELGER.ADRESSE"; empty for others.
    static QString GetSI(const tb::KeyValueList &SI, const QString &aBookmark);
    // Fills the fields of the form pdfPath from SI as the section of the
    // form's name (without extension) in fieldMap says, writes every field
    // back and saves the file. Empty when done; otherwise the message, and
    // the file is left as it was.
    static QString ImporterSentraleData(const tb::KeyValueList &SI, const QString &fieldMap, const QString &pdfPath);

    DocumentVersions &Arbeidsfil() { return FArbeidsfil; }

    QLabel *Status = nullptr;
    QCheckBox *cbFerdig = nullptr;
    QPushButton *btnOpne = nullptr;
    QPushButton *btnTilbakestill = nullptr;
    QTextBrowser *WebBrowser1 = nullptr;

private:
    void byggSkjerm();
    void ferdigEndret(bool ferdig);

    DocumentVersions FArbeidsfil;
    tb::KeyValueList SI;
    QString FSentralFeil; // why SI was not read
    QString FKnappValgt;
    QString FKnappCaption;
    bool FOppdaterer = false;
};
