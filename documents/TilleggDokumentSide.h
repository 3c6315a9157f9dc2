#pragma once

// The page of the case's supplementary document: a blank Word document for
// texts that no template covers, copied from its template and opened in the
// editor with nothing transferred into it; the done mark.

#include "CasePage.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TmyWordInterface;

class TTUN_frmDocumentTillegg : public TCasePage {
    Q_OBJECT
public:
    explicit TTUN_frmDocumentTillegg(const CaseContext &context);
    ~TTUN_frmDocumentTillegg() override;

    // The page's Word object, created on first use.
    virtual TmyWordInterface &GetmyWordInterface();

    void btnOpneClick();

    QLabel *Status = nullptr;
    QCheckBox *cbFerdig = nullptr;
    QPushButton *btnOpne = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void byggSkjerm();
    void cbFerdigClick(bool ferdig);

    std::unique_ptr<TmyWordInterface> FmyWordInterface;
    QString FDokument;
    QString FKnappValgt;
    QString FKnappCaption;
};
