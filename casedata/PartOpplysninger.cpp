/*
 * Copies a party's details between plain text fields and the central data, with the key table n
 * deciding which page's numbers are used. Reading is one call, but writing is split in two so that
 * the page can store the shares in between; neither writer stores them itself. The writers only
 * set values in si and do not save it.
 */
#include "PartOpplysninger.h"

void PartOpplysninger::LesFelles(const tb::SentralData &si, const Nokler &n, const QStringList &statuser)
{
    etternavn = si.value(QString(n.etternavn));
    fornavn = si.value(QString(n.fornavn));
    fodselsnr = si.identityNumber(QString(n.fodselsnr));
    epost = si.value(QString(n.epost));
    tlfMob = si.value(QString(n.tlfMob));
    ideellAndel = si.value(QString(n.ideellAndel));
    // Normalized first, because the lookup in statuser needs an exact match.
    const QString status = tb::normalizedSivilstatus(si.value(QString(n.sivilstatus)));
    sivilstatus = statuser.contains(status) ? status : QString();
    samboerNavn = si.value(QString(n.samboerNavn));
    efEtternavn = si.value(QString(n.efEtternavn));
    efFornavn = si.value(QString(n.efFornavn));
    efFodselsnr = si.identityNumber(QString(n.efFodselsnr));
    efEpost = si.value(QString(n.efEpost));
    efTlfMob = si.value(QString(n.efTlfMob));
    efIdeellAndel = si.value(QString(n.efIdeellAndel));
    dodsdato = si.value(QString(n.dodsdato));
    formuesforhold = si.value(QString(n.formuesforhold));
    adresse = si.value(QString(n.adresse));
    postnr = si.value(QString(n.postnr));
    poststed = si.value(QString(n.poststed));
}

void PartOpplysninger::SkrivPersoner(tb::SentralData &si, const Nokler &n) const
{
    si.setValue(QString(n.etternavn), etternavn);
    si.setValue(QString(n.fornavn), fornavn);
    si.setValue(QString(n.fodselsnr), fodselsnr);
    // An empty status may stand for a stored one that the page does not offer; writing it would
    // wipe that value.
    if (!sivilstatus.isEmpty())
        si.setValue(QString(n.sivilstatus), sivilstatus);
    si.setValue(QString(n.samboerNavn), samboerNavn);
    si.setValue(QString(n.efEtternavn), efEtternavn);
    si.setValue(QString(n.efFornavn), efFornavn);
    si.setValue(QString(n.efFodselsnr), efFodselsnr);
    si.setValue(QString(n.efEpost), efEpost);
    si.setValue(QString(n.efTlfMob), efTlfMob);
    si.setDate(QString(n.dodsdato), dodsdato);
}

// The first person's mobile and e-mail are written here, while the second person's are written by
// SkrivPersoner, so a full save needs both calls.
void PartOpplysninger::SkrivAdresse(tb::SentralData &si, const Nokler &n) const
{
    si.setValue(QString(n.formuesforhold), formuesforhold);
    si.setValue(QString(n.adresse), adresse);
    si.setValue(QString(n.postnr), postnr);
    si.setValue(QString(n.poststed), poststed);
    si.setValue(QString(n.tlfMob), tlfMob);
    si.setValue(QString(n.epost), epost);
}
