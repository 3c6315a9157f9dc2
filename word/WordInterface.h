#pragma once

#include "WordInterfaceProxyUnit.h"

// What windows create to work with Word: picks the implementation for the
// installed generation and offers the calls the windows use. A window owns it
// as a plain object (std::unique_ptr) and frees it when it is destroyed, which
// tells its Word process to quit.
class MyWordInterface : public WordInterfaceProxy {
public:
    // The installed Word (probed once per process).
    MyWordInterface();
    // A given generation.
    explicit MyWordInterface(quint8 AWordMajorVersion);

    // 10-12: the Word 2002-2007 implementation; 14-16: the Word 2010-2016 one;
    // anything else raises ENotImplemented "Unsupported Word version %d".
    static std::shared_ptr<IWordInterface> CreateActualWordInterface(quint8 AWordMajorVersion);

    void OpenDoc(const QString &Fil, const QString &Tittel);
    void GaTilTopp();
    // On PrinterNavn, or to the PDF file TilFil; pages FraSide to TilSide (0: all).
    void PrintDoc(const QString &PrinterNavn, int iAntall, bool iKollater, const QString &TilFil = QString(),
                  int FraSide = 0, int TilSide = 0);
    bool FinnBokmerke(const QString &iBokmerke);
    bool SlettBokmerke(const QString &iBokmerke);
    QStringList HentAlleFeltnavn(bool Sortert);
    QStringList HentAlleBokmerker(bool Sortert);
    void MerkBokmerke(const QString &iBokmerke);
    void OpprettBokmerke(const QString &iNyttBokmerkenavn);
    void GiNyttNavnBokmerke(const QString &iGammeltBokmerkenavn, const QString &iNyttBokmerkenavn);
    void GiNyttNavnFelt(const QString &iGammeltBokmerkenavn, const QString &iNyttBokmerkenavn);
    void GiAlleFeltNavn(bool iForceNew);
    void GiAlleFeltBokmerke_Word2007Only();
    void SettKryssSkjema(const QString &iBokmerke, bool iChecked);
    void SettTekstSkjema(const QString &iBokmerke, const QString &iTekst);
    void SettTekstDokument(const QString &iBokmerke, const QString &iTekst, const QString &iNyKommentar,
                           const QString &iNyttBokmerkenavn);
    void FjernAlleKommentarer();
    void LeggInnNyeKommentarer(const QString &iNyKommentar);
    void SaveDoc();

protected:
    QString ClassName() const override { return QStringLiteral("TmyWordInterface"); }
};
