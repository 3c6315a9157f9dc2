#pragma once

// The capitalised value of life-long rights ("kår"): each person's remaining
// life years by age and sex from KaarAarIgjen.txt, the capitalisation factor
// for those years from KaarFaktor.txt, the larger factor of the two spouses,
// and the annual values times that factor. Extended precision, halves to the
// even neighbour. No window.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

namespace tb {

// A table that is missing, too short or holds a bad entry; the text is the
// user's message.
class EKaarTabell : public std::runtime_error {
public:
    explicit EKaarTabell(const QString &melding);
    QString melding() const { return QString::fromUtf8(what()); }
};

// The two life tables as installed in the program's table folder.
struct KaarTabeller {
    QStringList aarIgjen; // line age + 1: ";man;woman"
    QStringList faktor;   // line years - 1: "factor"
    bool harAarIgjen = false;
    bool harFaktor = false;

    // Reads both files of the folder (a missing file leaves its list empty).
    static KaarTabeller les(const QString &tabellMappe);

    // Remaining years of a person of the age. Raises EKaarTabell.
    int gjenlevendeAar(int alder, bool mann) const;
    // The factor for that many years, as written and as a number. Raises EKaarTabell.
    QString faktorTekst(int aar) const;
    static long double tilTall(const QString &faktorTekst, bool *ok = nullptr);
};

// The results handed back to the values page.
struct VerdierKaar1 {
    std::int32_t SI515 = 0;
    std::int32_t KapBoDelsum1 = 0;
    std::int32_t KapAnnetKarDelsum1 = 0;
    bool operator==(const VerdierKaar1 &) const = default;
};
struct VerdierKaar2 {
    std::int32_t SI523 = 0;
    std::int32_t KapBoDelsum2 = 0;
    std::int32_t KapAnnetKarDelsum2 = 0;
    bool operator==(const VerdierKaar2 &) const = default;
};

class Kaarberegning {
public:
    struct Person {
        std::optional<int> alder; // none when it cannot be computed
        bool mann = true;
        bool saerligGrunn = true; // "Særlig grunn til kapitalisering fra en yngre alder?"
        // Shown texts; empty when the age is unknown or outside the tables.
        QString basisAlder = QStringLiteral("62");
        QString aarIgjen = QStringLiteral("20");
        QString faktor = QStringLiteral("10,70");
    };

    Person innehaver;
    Person ektefelle;
    bool medEktefelle = false;
    std::int32_t aarligBo = 0;
    std::int32_t aarligAnnet = 0;
    int skattesats = 0; // percent deducted from the other rights; always 0

    // Results.
    long double faktorBrukt = 0;
    bool ektefellensFaktor = false; // the spouse's factor is the one used
    std::int32_t totalBo = 0;
    std::int32_t totalAnnet = 0;

    // The final values and their total.
    std::int32_t endeligBo = 0;
    std::int32_t endeligAnnet = 0;
    std::int32_t endeligTotal() const;

    // "62", or the age itself when it is known and above 61 or the box is ticked.
    static int basisAlder(const std::optional<int> &alder, bool saerligGrunn);

    // Recomputes factors and totals. A table fault raises EKaarTabell, an
    // overflow tb::EIntOverflow; either leaves the model as it was.
    void beregn(const KaarTabeller &tabeller);
    // "Bruk de beregnede verdiene".
    void brukBeregnede();

    // The shortest decimal form with a decimal comma ("10,5").
    static QString faktorVist(long double f);

    // The report template with each tag "<#NAME>" replaced by tag(NAME).
    static QString fyllMal(const QString &mal, const std::function<QString(const QString &)> &tag);
};

} // namespace tb
