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
class MyWordInterface;

class TilleggDokumentSide : public CasePage {
    Q_OBJECT
public:
    explicit TilleggDokumentSide(const CaseContext &context);
    ~TilleggDokumentSide() override;

    // The page's Word object, created on first use.
    virtual MyWordInterface &GetmyWordInterface();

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

    std::unique_ptr<MyWordInterface> FmyWordInterface;
    QString FDokument;
    QString FKnappValgt;
    QString FKnappCaption;
};
