#pragma once

// Property value objects of a case and their file "SentralVerdierEiendom.csv"
// in the case folder, shared by the main program and Kalk: one object a
// line, 15 fields separated by ";", CR LF, Windows-1252 unless the file had
// a byte-order mark. Text fields are written in the record codec
// (EncodeRecordField with ";"), so no ";", "^" or line break in a text can
// shift the fields or change on the way back; files written before read
// as they were written. A line with more than 15 fields (an older version
// wrote a ";" in a text as it was) is recognised and kept apart. Also the fixed older structure of 38 slots that
// the values page stores, and the mapping of the objects into it.

#include "TextFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace tb {

// One property value object.
struct Verdier2020 {
    std::int32_t ID = 0; // 0: no object (a cancelled dialog)
    std::int32_t NARINGSTYPE = 0;
    QString KOSTPRISOPPGAVE;
    QString BESKRIVELSE;
    std::int32_t FULLVERDI = 0;
    std::int32_t SALDOVERDI = 0;
    std::int32_t PRINT_SALDO = 0; // never stored
    QString REGNSKAPSKONTO;
    QString SALDOGRUPPE;
    QString BYGGEAAR;
    std::int32_t PAAKAASTNING = 0;
    std::int32_t GEVINST = 0;
    QString AREAL;
    bool IKKENARING = false;
    bool IKKEAASETE = false;
    bool IMPORTERT = false;

    // No depreciation group, or exactly "Ikke avskrivbar".
    bool IKKEAVSKRIVBAR() const;

    bool operator==(const Verdier2020 &) const = default;
};

namespace VerdierEiendom {

inline constexpr int Jordbruk = 0;
inline constexpr int Skogbruk = 1;
inline constexpr int Annet = 2;

// "Jord", "Skog", "Annet"; empty for another code.
QString kortnavn(int naringstype);
// "Jordbruk", "Skogbruk", "Annet"; empty for another code.
QString overskrift(int naringstype);
// The category's group texts in order, headings ("___ ...") included; empty
// for another code.
const QStringList &grupper(int naringstype);
// Post number of a group text: its position in the category's list plus 100
// times the category; -1 when the text is not in the list.
int postnummer(int naringstype, const QString &gruppe);
// The depreciation groups offered for a post and the entry selected when
// the group is chosen (-1 when none).
QStringList saldogrupper(int post, int *valgt = nullptr);
inline const QString IkkeAvskrivbar = QStringLiteral("Ikke avskrivbar");

// The current post text of a text within a category: an older text the
// main program still writes ("4a) Husdyrbygg", "6) Driftsbygning",
// "4) Hytter mv.", "1) Annet" ...) gives the post it stands for; any other
// text comes back unchanged. The same table places objects in the slots.
QString gjeldendePost(int naringstype, const QString &tekst);

inline constexpr int AntallFelt = 15;

// One line of the file, and a line read back (no line is rejected).
QString tilLinje(const Verdier2020 &v);
Verdier2020 fraLinje(const QString &linje);

// A line whose fields are shifted: it holds more than 15 fields, since an
// older version wrote a ";" inside a text unescaped. Its values cannot be
// trusted and are never read.
bool forskjovet(const QString &linje);
struct SkadetLinje {
    int linjeNr = 0; // 1-based
    QString tekst;
    bool operator==(const SkadetLinje &) const = default;
};
// The user's message for such lines; empty for none.
QString skadeMelding(const QList<SkadetLinje> &linjer);

} // namespace VerdierEiendom

// The file could not be read or written; the text is the user's message.
class EVerdierEiendom : public std::runtime_error {
public:
    explicit EVerdierEiendom(const QString &melding);
    QString melding() const { return QString::fromUtf8(what()); }
};

// The property value file of a case folder.
class VerdierEiendomFil {
public:
    explicit VerdierEiendomFil(const QString &caseFolder);

    QString path() const;
    // The objects in file order; a missing file gives an empty list. Keeps
    // the file's encoding for save(). Shifted lines are left out of the list
    // and kept in skadde(). Raises EVerdierEiendom when the file is there
    // but cannot be read.
    QList<Verdier2020> load();
    // Replaces the file whole with the list, followed by the shifted lines
    // of the last load as they were read. Raises EVerdierEiendom.
    void save(const QList<Verdier2020> &liste);
    // True when another program (the calculations) has written or removed
    // the file since this object last loaded or saved it: its time and its
    // lines are compared, so a write within the same second is seen too.
    bool endretSiden() const;

    const QList<VerdierEiendom::SkadetLinje> &skadde() const { return m_skadde; }
    // The next save leaves the shifted lines out.
    void forkastSkadde() { m_skadde.clear(); }

private:
    QString m_caseFolder;
    QList<VerdierEiendom::SkadetLinje> m_skadde;
    TextEncoding m_encoding = TextEncoding::Windows1252;
    TextFileStamp m_sett; // the file as last loaded or saved
};

// One slot of the older fixed structure.
struct VerdierOld {
    std::int32_t FULLVERDI = 0;
    std::int32_t SALDOVERDI = 0;
    QString BYGGEAAR;
    QString AREAL;
    bool IKKENARING = false;
    bool IKKEAASETE = false;
    bool IKKEAVSKRIVBAR = false;

    bool operator==(const VerdierOld &) const = default;
};

// The 38 slots in their fixed order.
struct VerdierFastEiendomOld {
    enum Slot {
        Jord1,
        Jord2,
        Jord3,
        Melkekvote,
        AnnetP1c,
        Festeavgift,
        EgenBolig,
        KarBolig,
        IkkeAvskivbar,
        AndreBoliger1,
        AndreBoliger2,
        AndreBoliger3,
        BygningIkkeIBruk,
        VannBolig,
        AnnetP2g,
        VannDrift,
        NedgravdVanningsanlegg,
        FasteTeknInst,
        Driftsbygninger,
        AnnetP4b,
        AnnetP4c,
        AnnetP4d,
        AnnetP4e,
        Skog1,
        Skog2,
        Skog3,
        FestegrunnSkog,
        SkogAnnetP3,
        EgenHytte1,
        EgenHytte2,
        EgenHytte3,
        Skoghusvar,
        DriftsbygnSkog,
        SkogAnnetP7,
        SkogAnnetP8,
        AnnenSkattepliktigEiend1,
        AnnenSkattepliktigEiend2,
        AnnenSkattepliktigEiend3,
        SlotCount
    };

    std::array<VerdierOld, SlotCount> plasser{};

    VerdierOld &operator[](Slot s) { return plasser[s]; }
    const VerdierOld &operator[](Slot s) const { return plasser[s]; }
    // The slot's name, the last part of its central-data keys.
    static QString navn(Slot s);

    // Sums the objects into the slots (cleared first). Raises
    // tb::EIntOverflow when a slot's sum leaves 32 bits.
    static VerdierFastEiendomOld fraObjekter(const QList<Verdier2020> &liste);

    bool operator==(const VerdierFastEiendomOld &) const = default;
};

} // namespace tb
