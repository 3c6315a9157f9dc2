#pragma once

// The keys of the central data file that the seller page and the buyer page
// both keep, each under its own numbers: a person, the second person of the
// status (spouse, partner, deceased spouse, ...), the status that ties them,
// the shares, the address, and two keys carried through.

#include "SentralData.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

struct PartOpplysninger {
    QString etternavn, fornavn, fodselsnr, epost, tlfMob;
    QString ideellAndel;
    // The chosen status; empty when none is chosen, and then the stored one
    // is left as it is.
    QString sivilstatus;
    QString samboerNavn; // carried through
    QString efEtternavn, efFornavn, efFodselsnr, efEpost, efTlfMob;
    QString efIdeellAndel;
    QString dodsdato;       // as the date field shows it
    QString formuesforhold; // carried through
    QString adresse, postnr, poststed;

    // One page's keys of the fields above.
    struct Nokler {
        QLatin1StringView etternavn, fornavn, fodselsnr, epost, tlfMob, ideellAndel, sivilstatus, samboerNavn,
            efEtternavn, efFornavn, efFodselsnr, efEpost, efTlfMob, efIdeellAndel, dodsdato, formuesforhold, adresse,
            postnr, poststed;
    };

    bool operator==(const PartOpplysninger &) const = default;

protected:
    // Reads the fields; a status that statuser lacks reads as none.
    void LesFelles(const tb::SentralData &si, const Nokler &n, const QStringList &statuser);
    // Writes the two persons, the status and the date of death; then the
    // page writes its shares and ticks.
    void SkrivPersoner(tb::SentralData &si, const Nokler &n) const;
    // Writes what follows the shares: "formuesforhold", the address, the
    // mobile and the e-mail.
    void SkrivAdresse(tb::SentralData &si, const Nokler &n) const;
};
