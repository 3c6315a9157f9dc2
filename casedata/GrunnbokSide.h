#pragma once

// The page "Eiendommer - frisøk": the land-register extracts saved in the
// case's Grunnbok folder, shown, printed and deleted, and new free searches.

#include "CasePage.h"

#include <QStringList>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QWidget;

namespace tb {
class PdfVisning;
}

class GrunnbokSide : public CasePage {
    Q_OBJECT
public:
    // The free search window for a case: the folder its results go to and
    // the case number. Until one is plugged in, "Nytt søk" is disabled.
    using NyttSok = std::function<void(QWidget *parent, const QString &katalog, const QString &sakNr)>;
    static void SettNyttSok(NyttSok sok);

    explicit GrunnbokSide(const CaseContext &context);
    explicit GrunnbokSide(TunbytteVindu *aParentForm = nullptr)
        : GrunnbokSide(CaseContext::active(aParentForm))
    {}

    void FormClose() override;

    void FyllListe();
    void VelgRad(int i);
    void btnNyttSokClick();
    void btnSlettClick();
    void btnSkrivUtClick();

    QString Katalog() const;
    // One row a PDF file: name without extension, "dd.mm.yyyy - hh:mm", full path.
    const QStringList &Rader() const { return FRader; }

    static constexpr QLatin1StringView PrefHoyde{"TUN_frmSentralGrunnbok_Str"};

    QSplitter *splitter = nullptr;
    QWidget *panListe = nullptr;
    QListWidget *lstSok = nullptr;
    QPushButton *btnNyttSok = nullptr;
    QPushButton *btnSlett = nullptr;
    QPushButton *btnSkrivUt = nullptr;
    QLabel *lblMelding = nullptr;
    tb::PdfVisning *pdfVisning = nullptr;

private:
    void VisValgt();
    // "Slett søk" needs a search chosen, "Skriv ut" one shown: greyed else.
    void OppdaterKnapper();

    QStringList FRader;
    int FListeHoyde = 90;
};
