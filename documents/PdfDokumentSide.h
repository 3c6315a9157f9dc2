#pragma once

// The page of a fillable PDF form of a case: the working copy made from its
// template, filled from the central data through the form's fields (unless
// done) and opened in the desktop's PDF program; the done mark and the
// document's help page. No versions.

#include "DokumentSide.h"
#include "KeyValueList.h"

class PdfDokumentSide : public DokumentSide {
    Q_OBJECT
public:
    explicit PdfDokumentSide(const CaseContext &context);
    ~PdfDokumentSide() override;

    void btnOpneClick();

    // The text of a code of the field map: "SI101", "SI1101", "SI300_02",
    // "EIENDOM.FYLKE", "EIENDOM.INFO", "SELGER.ADRESSE", and the codes over
    // the whole case: "SELGER.GIFT" and "BETALER" (a check box's and a radio
    // group's value), "SELGER.MEDEIER", "KJOPER.MEDEIER" and "KJOPERE" (name,
    // birth number and share of each), "SELGER.POSTSTED", "SKATTEKONTOR",
    // "EIENDOMMER" (every property, one a line), "KAARHAVERE", "KAARRETT" and
    // "KAARRETT.TIDSBEGRENSET" (the life-annuity or residence right); empty
    // for others. bokmaal: the texts of the bokmål form, else the nynorsk.
    static QString GetSI(const tb::KeyValueList &SI, const QString &aBookmark, bool bokmaal = true);
    // Fills the fields of the form pdfPath from SI as the section of the
    // form's name (without extension) in fieldMap says, writes every field
    // back and saves the file. Empty when done; otherwise the message, and
    // the file is left as it was.
    static QString ImporterSentraleData(const tb::KeyValueList &SI, const QString &fieldMap, const QString &pdfPath,
                                        bool bokmaal = true);

    DocumentVersions &Arbeidsfil() { return FVersjoner; }

private:
    void byggSkjerm();

    tb::KeyValueList SI;
    QString FSentralFeil; // why SI was not read
};
