/*
 * Turns numbered values of a case into at most two rights and words them in bokmål or nynorsk. The
 * constructor does all the reading: it builds the description of the property in FBolig and adds a
 * right to FListe only when it has a value. Kontrakt and Erklaring then only format, and both use
 * innhold for what the right consists of, so a change there alters both documents. Nothing is read
 * again later, so a changed case needs a new object.
 */
#include "Rettigheter.h"

#include "Konvertering.h"
#include "SentralData.h"

namespace {

// The result decides whether a right exists: harBo and harAnnet want more than 0, so zero and
// negative amounts count as not agreed.
long long heltall(const tb::KeyValueList &si, const char *key)
{
    return myStrToInt(si.value(QLatin1String(key)).trimmed(), 0);
}

// The outer trim removes the joining blank when one name is missing. With both missing the result
// is empty, which the constructor's person replaces by dots.
QString navn(const tb::KeyValueList &si, const char *fornavn, const char *etternavn)
{
    return (si.value(QLatin1String(fornavn)).trimmed() + QLatin1Char(' ') +
            si.value(QLatin1String(etternavn)).trimmed())
        .trimmed();
}

bool giftEllerPartner(const QString &status)
{
    // The status is normalised before comparing, so the two texts below must match the normalised
    // spelling.
    const QString s = tb::normalizedSivilstatus(status);
    return s == QLatin1String("Gift") || s == QLatin1String("Registrert partner");
}

// A date as the dialogs store it, or nothing for the empty date's mask.
QString dato(const QString &v)
{
    return tb::storedDateText(v).trimmed();
}

} // namespace

// FNynorsk is set in the initialiser list because M is used already in the body.
Rettigheter::Rettigheter(const tb::KeyValueList &si, bool nynorsk)
    : FNynorsk(nynorsk)
{
    // Builds one holder's text. A missing name becomes 30 dots, and the birth number takes
    // precedence: the birth date is used only when there is no number.
    auto person = [this](const QString &n, const QString &fnr, const QString &fodt) {
        QString ut = n.isEmpty() ? QString(30, QLatin1Char('.')) : n;
        if (!fnr.trimmed().isEmpty())
            ut += QStringLiteral(", f\u00f8dselsnummer ") + tb::identityNumberForDisplay(fnr.trimmed());
        else if (!fodt.isEmpty())
            ut += M(", født ", ", fødd ") + fodt;
        return ut;
    };

    // The residence lies on the first property, the farm itself.
    const QString p = si.value(QStringLiteral("300"));
    // Empty parts are left out together with their label. Parts 0, 1, 2 and 10 holding "A", "12",
    // "3" and "B" give "A, gnr. 12, bnr. 3 i B kommune".
    QStringList matrikkel;
    if (!ItemPart(p, 0).trimmed().isEmpty())
        matrikkel << ItemPart(p, 0).trimmed();
    if (!ItemPart(p, 1).trimmed().isEmpty())
        matrikkel << QStringLiteral("gnr. ") + ItemPart(p, 1).trimmed();
    if (!ItemPart(p, 2).trimmed().isEmpty())
        matrikkel << QStringLiteral("bnr. ") + ItemPart(p, 2).trimmed();
    FBolig = matrikkel.join(QStringLiteral(", "));
    const QString kommune = ItemPart(p, 10).trimmed();
    // With nothing before it the " i " is dropped, and the text is just "B kommune".
    if (!kommune.isEmpty())
        FBolig += (FBolig.isEmpty() ? QString() : QStringLiteral(" i ")) + kommune + QStringLiteral(" kommune");
    // innhold puts FBolig straight after a preposition, so it must not be empty.
    if (FBolig.isEmpty())
        FBolig = M("eiendommen", "eigedomen");

    Rett selger;
    selger.bo = heltall(si, "602");
    selger.annet = heltall(si, "603");
    selger.kapBo = heltall(si, "607");
    selger.kapAnnet = heltall(si, "608");
    // A capitalised value alone is enough, even if both yearly values are 0.
    if (selger.harBo() || selger.harAnnet()) {
        selger.havere << person(navn(si, "102", "101"), si.value(QStringLiteral("103")), QString());
        // The spouse becomes a second holder, which also changes the duration in both texts to as
        // long as one of them lives.
        if (giftEllerPartner(si.value(QStringLiteral("104"))))
            selger.havere << person(navn(si, "111", "110"), si.value(QStringLiteral("112")), QString());
        FListe << selger;
    }

    Rett annen;
    // Must be cleared, as Rett starts out as the seller's; innhold and Erklaring choose their
    // wording by it.
    annen.selgers = false;
    annen.bo = heltall(si, "627");
    annen.annet = heltall(si, "628");
    annen.kapBo = heltall(si, "629");
    annen.kapAnnet = heltall(si, "630");
    if (annen.harBo() || annen.harAnnet()) {
        const QString haver = si.value(QStringLiteral("618")).trimmed();
        annen.havere << person(haver, si.value(QStringLiteral("619")), dato(si.value(QStringLiteral("620"))));
        // The spouse is described through the first holder, without a name or birth number of
        // their own, and is told apart by the birth date.
        if (StrToBool(si.value(QStringLiteral("623"))))
            annen.havere << person((M("ektefellen til ", "ektefellen til ") + haver).trimmed(), QString(),
                                   dato(si.value(QStringLiteral("624"))));
        FListe << annen;
    }
}

QString Rettigheter::kroner(long long v) const
{
    // The conversion to double is exact for whole amounts up to 2^53.
    return QStringLiteral("kr ") + Tusenskille(double(v), true);
}

QString Rettigheter::innhold(const Rett &r) const
{
    QStringList deler;
    // A right with only a capitalised value is named without an amount. With bo 0 and kapBo 500000
    // the residence right is mentioned, but no yearly value follows.
    if (r.harBo())
        deler << M("borett i kårboligen på ", "burett i kårbustaden på ") + FBolig +
                     (r.bo > 0 ? M(", årlig verdi ", ", årleg verdi ") + kroner(r.bo) : QString());
    if (r.harAnnet())
        deler << (r.selgers ? M("rett til andre kårytelser", "rett til andre kårytingar")
                            : M("bruksrett på eiendommen", "bruksrett på eigedomen")) +
                     (r.annet > 0 ? M(", årlig verdi ", ", årleg verdi ") + kroner(r.annet) : QString());
    // When both parts exist they form one sentence, joined by ", og "; a single part stands alone.
    return deler.join(QStringLiteral(", og "));
}

QString Rettigheter::Kontrakt(bool flereKjopere) const
{
    if (FListe.isEmpty())
        return M("Det er ikke avtalt kår, borett eller bruksrett ved denne overdragelsen.",
                 "Det er ikkje avtalt kår, burett eller bruksrett ved denne overdraginga.");
    QStringList avsnitt;
    for (const Rett &r : FListe) {
        // Counts the holders of this right, while the singular or plural further down counts the
        // rights.
        const bool to = r.havere.size() > 1;
        QString s = r.havere.join(QStringLiteral(", og ")) + QStringLiteral(", har ") +
                    (to ? M("så lenge en av dem lever ", "så lenge ein av dei lever ")
                        : M("for sin levetid ", "for levetida si ")) +
                    innhold(r) + QLatin1Char('.');
        // The two capitalised values are shown as one sum: 300000 and 50000 give 350000. A sum of
        // 0 leaves the sentence out.
        const long long kap = r.kapBo + r.kapAnnet;
        if (kap > 0)
            s += M(" Kapitalisert verdi ", " Kapitalisert verdi ") + kroner(kap) + QLatin1Char('.');
        avsnitt << s;
    }
    // One right shared by two spouses is still one right, so the closing paragraph stays in the
    // singular.
    const bool en = FListe.size() == 1;
    avsnitt << (en ? M("Rettigheten", "Retten") : M("Rettighetene", "Rettane")) +
                   M(" skal tinglyses som heftelse på eiendommen. ", " skal tinglysast som hefting på eigedomen. ") +
                   (flereKjopere ? M("Kjøperne", "Kjøparane") : M("Kjøperen", "Kjøparen")) +
                   M(" skriver under erklæring om rettighet i fast eiendom for hver rettighetshaver.",
                     " skriv under erklæring om rett i fast eigedom for kvar rettshavar.");
    return avsnitt.join(QLatin1Char('\r'));
}

// Expects a right from liste(); one without values would leave the text after the colon empty. The
// language is that of this object, as a Rett does not carry one.
QString Rettigheter::Erklaring(const Rett &r) const
{
    const bool to = r.havere.size() > 1;
    QString tid;
    // Only the seller's right is called kår; the other holder's text starts directly with the
    // duration.
    if (r.selgers)
        tid = to ? M("Føderåd (kår) så lenge en av rettighetshaverne lever: ",
                     "Kår så lenge ein av rettshavarane lever: ")
                 : M("Føderåd (kår) for rettighetshaverens levetid: ", "Kår for levetida til rettshavaren: ");
    else
        tid = to ? M("Så lenge en av rettighetshaverne lever: ", "Så lenge ein av rettshavarane lever: ")
                 : M("For rettighetshaverens levetid: ", "For levetida til rettshavaren: ");
    return tid + innhold(r) + QLatin1Char('.');
}
