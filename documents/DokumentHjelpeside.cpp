/*
 * Turns a document id into the file name of its help page by making a number of the id and looking
 * it up in a fixed table built on the first call. Ids containing "PDF" are moved up by 100, so
 * both kinds fit in one table.
 */
#include "DokumentHjelpeside.h"

#include "Konvertering.h"

#include <map>

QString GetHelpFileName(const QString &Dok)
{
    // Keys above 100 are the PDF documents, so a DOK number has to stay at 100 or below to keep
    // clear of them. Several numbers may share a page, as 5 and 16 do, but a key may stand only
    // once: the map drops a repeated one without any error.
    static const std::map<int, const char *> sider = {
        {1, "Verdivurdering.htm"},
        {4, "Kjøpekontrakt fast eiendom.htm"},
        {5, "Spesifikasjon løsøre.htm"},
        {6, "Kjøpekontrakt løsøre.htm"},
        {7, "Gavebrev løsøre.htm"},
        {8, "Skjøte løse A4 sider.htm"},
        {10, "Pantobligasjon.htm"},
        {11, "Frafall odelsløsningsrett.htm"},
        {12, "Brev til skattefogden.htm"},
        {13, "Brev til oppdragsgiver.htm"},
        {14, "Brev til oppdragsgiver_fri handel.htm"},
        {15, "Forpaktningskontrakt.htm"},
        {16, "Spesifikasjon løsøre.htm"},
        {17, "Kjøpekontrakt løsøre ved forpaktning og kompaniskap.htm"},
        {18, "Gavebrev løsøre.htm"},
        {19, "Brev til skattefogden.htm"},
        {21, "Kompaniskapskontrakt.htm"},
        {22, "Frafall av odelsrett.htm"},
        {26, "Brev til oppdragsgiver.htm"},
        {27, "Pantedokument.htm"},
        {28, "Erklæring om konsesjonsfrihet.htm"},
        {30, "Søknad om konsesjon.htm"},
        {31, "Erklæring om hjemmelsovergang.htm"},
        {32, "Erklæring om avslag på falt arv etter arveloven.htm"},
        {33, "Gavemelding til skattefogden.htm"},
        {34, "Melding om arv.htm"},
        {35, "Erklæring om konsesjonsfrihet_begrenset.htm"},
        {36, "Vedlegg til egenerkl om konsfrihet.htm"},
        {37, "Vedlegg eiendomsoversikt.htm"},
        {38, "Kjøpekontrakt uskifte.htm"},
        {39, "Ektepakt.htm"},
        {41, "Justering av inngående mva.htm"},
        {42, "Festekontrakt.htm"},
        {44, "Gjeldsbrev.htm"},
        {45, "Erklæring om uskifte.htm"},
        {46, "Pantedokument (Vedlegg side 3).htm"},
        {47, "Skjøte (Vedlegg side 4).htm"},
        {48, "RF-1294 - Realisasjon av landbrukseiendom.htm"},
        {50, "RF-1013 - Kostprisoppgave.htm"},
        {101, "Søknad om fylkesmannens godkjenning.htm"},
        {102, "RF-1013 - Kostprisoppgave.htm"},
        {103, "Erklæring om rettighet i fast eiendom.htm"},
        {105, "Erklæring om konsesjonsfrihet.htm"},
        {106, "Erklæring om konsesjonsfrihet_begrenset.htm"},
        {107, "Søknad om konsesjon.htm"},
    };
    // Skips the three letters in front: "DOK12" gives 12, "PDF3" gives 3 and then 103. The search
    // for "PDF" is case-sensitive, hence the upper case asked of the caller. There is no entry 0,
    // so an id that ends as 0 has no page.
    int n = myStrToInt(Dok.mid(3), 0);
    if (Dok.contains(QLatin1String("PDF")))
        n += 100;
    const auto it = sider.find(n);
    // The names hold letters such as ø and å in UTF-8; read as Latin-1 they would name files that
    // do not exist.
    return it == sider.end() ? QString() : QString::fromUtf8(it->second);
}
