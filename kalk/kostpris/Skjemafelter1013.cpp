#include "Skjemafelter1013.h"

#include <QRegularExpression>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace tb::kalk {

namespace {

// Controls named like their form field.
const QString SelvNavngitte =
    u"orid_35586_1,orid_35587_1,orid_35588_1,orid_35589_1,orid_35590_1,orid_35591_1,orid_35592_1,orid_35593_1,orid_35594_1,orid_35595_1,orid_35596_1,orid_35597_1,orid_35598_1,orid_35599_1,orid_35600_1,orid_35601_1,orid_35602_1,orid_35603_1,orid_35604_1,orid_13374_1,orid_13388_1,orid_13389_1,orid_13390_1,orid_13391_1,orid_24443_1,orid_24444_1,orid_24445_1,orid_24446_1"_s;

// "a,b|f1,f2": names paired with fields in order. "A..B|F..G|k": the controls
// A to B (the number in the name counting up by one) with the fields F to G,
// the field number growing by k, or with "occ" the occurrence counting up.
const QStringList Rader = {
    u"FNr,Navn,Adresse,PNr,PSted,Eiendom|orid_26_1,orid_3427_1,orid_5584_1,orid_13362_1,orid_13363_1,orid_20_1"_s,
    u"GNr,BNr,Dato,FaktiskVederlag,TidligereEierNavn,Slektskap|orid_14886_1,orid_14887_1,orid_13365_1,orid_35585_1,orid_13366_1,orid_13367_1"_s,
    u"cbIkkeNarstaende,cbNarstaende|orid_35584_0,orid_35584_1"_s,
    // The buyers' shares, a second buyer and every property of the case: no
    // field of the tax form, rows of the report named like their control.
    u"Andel,Navn2,FNr2,Andel2,Eiendommer|Andel,Navn2,FNr2,Andel2,Eiendommer"_s,
    u"II1..II3|orid_13392_1..orid_13394_1|1"_s,
    u"II4|orid_35605_1"_s,
    u"II5..II10|orid_13395_1..orid_13400_1|1"_s,
    u"II11|orid_35606_1"_s,
    u"IIIA2..IIIA3|orid_14367_1..orid_14369_1|2"_s,
    u"IIIA4|orid_14373_1"_s,
    u"IIIA6..IIIA9|orid_13445_1..orid_13445_4|occ"_s,
    u"IIIA10..IIIA15|orid_13403_1..orid_13418_1|3"_s,
    u"IIIA16|orid_14370_1"_s,
    u"IIIA17..IIIA18|orid_13420_1..orid_13422_1|2"_s,
    u"IIIA19,IIIA20|orid_14374_1,orid_35175_1"_s,
    u"IIIA21..IIIA24|orid_13424_1..orid_13424_4|occ"_s,
    u"IIIA25..IIIA29|orid_13404_1..orid_13416_1|3"_s,
    u"IIIA30,IIIA31|orid_14371_1,orid_35176_1"_s,
    u"IIIA32..IIIA35|orid_13425_1..orid_13425_4|occ"_s,
    u"IIIA36_VerdiFordeltUten,IIIA37_VerdiFordeltUten,IIIA38_VerdiFordeltUten|orid_13401_1,orid_36555_1,orid_14368_1"_s,
    u"IIIA39_VerdiFordeltUten..IIIA44_VerdiFordeltUten|orid_13402_1..orid_13417_1|3"_s,
    u"IIIA45_VerdiFordeltUten,IIIA46_VerdiFordeltUten|orid_13419_1,orid_14372_1"_s,
    u"IIIA47_VerdiFordeltUten..IIIA48_VerdiFordeltUten|orid_13421_1..orid_13423_1|2"_s,
    u"IIIA49_VerdiFordeltUten,IIIA50_VerdiFordeltUten|orid_14376_1,orid_35177_1"_s,
    u"IIIA51_VerdiFordeltUten..IIIA54_VerdiFordeltUten|orid_13426_1..orid_13426_4|occ"_s,
    u"IIIA55..IIIA56|orid_13536_1..orid_13537_1|1"_s,
    u"IIIA57,IIIA58|orid_14377_1,orid_35178_1"_s,
    u"IIIA59..IIIA62|orid_13538_1..orid_13538_4|occ"_s,
    u"IIIA63|orid_33977_1"_s,
    u"IIIA64..IIIA67|orid_13539_1..orid_13539_4|occ"_s,
    u"IIIA68,IIIA69|orid_33978_1,orid_35179_1"_s,
    u"IIIA70..IIIA73|orid_33979_1..orid_33979_4|occ"_s,
    u"IIIA74|orid_35180_1"_s,
    u"IIIA75..IIIA78|orid_34541_1..orid_34541_4|occ"_s,
    u"IIIA_SUM_VerdiFordeltUten,IIIB1|orid_13392_2,orid_14379_1"_s,
    u"IIIB2..IIIB3|orid_33981_1..orid_33981_2|occ"_s,
    u"IIIB4|orid_14380_1"_s,
    u"IIIB5..IIIB7|orid_13429_1..orid_13435_1|3"_s,
    u"IIIB8..IIIB9|orid_33982_1..orid_33982_2|occ"_s,
    u"IIIB10|orid_14381_1"_s,
    u"IIIB11..IIIB13|orid_13430_1..orid_13436_1|3"_s,
    u"IIIB14..IIIB15|orid_33983_1..orid_33983_2|occ"_s,
    u"IIIB16_VerdiFordeltUten..IIIB17_VerdiFordeltUten|orid_13427_1..orid_13428_1|1"_s,
    u"IIIB18_VerdiFordeltUten|orid_14382_1"_s,
    u"IIIB19_VerdiFordeltUten..IIIB21_VerdiFordeltUten|orid_13431_1..orid_13437_1|3"_s,
    u"IIIB22_VerdiFordeltUten..IIIB23_VerdiFordeltUten|orid_33984_1..orid_33984_2|occ"_s,
    u"IIIB24|orid_13540_1"_s,
    u"IIIB25..IIIB26|orid_33985_1..orid_33985_2|occ"_s,
    u"IIIB27|orid_13541_1"_s,
    u"IIIB28..IIIB29|orid_33986_1..orid_33986_2|occ"_s,
    u"IIIB30|orid_33980_1"_s,
    u"IIIB31..IIIB32|orid_33987_1..orid_33987_2|occ"_s,
    u"IIIB33..IIIB34|orid_34542_1..orid_34543_1|1"_s,
    u"IIIB35,IIIB_SUM_VerdiFordeltUten|orid_34543_2,orid_13393_2"_s,
    u"IIIC1..IIIC3|orid_13446_1..orid_13446_3|occ"_s,
    u"IIIC4..IIIC6|orid_13438_1..orid_13438_3|occ"_s,
    u"IIIC7..IIIC9|orid_13439_1..orid_13439_3|occ"_s,
    u"IIIC10_VerdiFordeltUten..IIIC12_VerdiFordeltUten|orid_13440_1..orid_13440_3|occ"_s,
    u"IIIC13..IIIC15|orid_13542_1..orid_13542_3|occ"_s,
    u"IIIC16..IIIC18|orid_13543_1..orid_13543_3|occ"_s,
    u"IIIC19..IIIC21|orid_33988_1..orid_33988_3|occ"_s,
    u"IIIC22..IIIC24|orid_34544_1..orid_34544_3|occ"_s,
    u"IIIC_SUM_VerdiFordeltUten|orid_13394_2"_s,
    u"IV1..IV3|orid_13441_1..orid_13443_1|1"_s,
    u"IV4..IV8|orid_30787_0..orid_30787_4|occ"_s,
    u"Va1..Va2|orid_13447_1..orid_13447_2|occ"_s,
    u"Va3..Va4|orid_13451_1..orid_13451_2|occ"_s,
    u"Va5..Va6|orid_13455_1..orid_13455_2|occ"_s,
    u"Va7..Va8|orid_37291_1..orid_37291_2|occ"_s,
    u"Va9..Va32|orid_13459_1..orid_13459_24|occ"_s,
    u"Va33..Va34|orid_13448_1..orid_13448_2|occ"_s,
    u"Va37..Va38|orid_13456_1..orid_13456_2|occ"_s,
    u"Va39..Va40|orid_37292_1..orid_37292_2|occ"_s,
    u"Va41..Va64|orid_13460_1..orid_13460_24|occ"_s,
    u"Va65..Va66|orid_13449_1..orid_13449_2|occ"_s,
    u"Va69..Va70|orid_13457_1..orid_13457_2|occ"_s,
    u"Va71..Va72|orid_37293_1..orid_37293_2|occ"_s,
    u"Va73..Va96|orid_13461_1..orid_13461_24|occ"_s,
    u"Va97..Va98|orid_13450_1..orid_13450_2|occ"_s,
    u"Va99..Va100|orid_13454_1..orid_13454_2|occ"_s,
    u"Va101..Va102|orid_13458_1..orid_13458_2|occ"_s,
    u"Va103..Va104|orid_37294_1..orid_37294_2|occ"_s,
    u"Va105..Va128|orid_13462_1..orid_13462_24|occ"_s,
    u"Va,Vb1,Vb2|orid_13395_2,orid_15880_1,orid_15891_1"_s,
    u"Vb3..Vb4|orid_15881_1..orid_15882_1|1"_s,
    u"Vb5,Vb6,Vb7|orid_15876_1,orid_15883_1,orid_15875_1"_s,
    u"Vb8..Vb9|orid_15885_1..orid_15886_1|1"_s,
    u"Vb10..Vb11|orid_15884_1..orid_15887_1|3"_s,
    u"Vb12..Vb13|orid_15888_1..orid_15889_1|1"_s,
    u"Vb14..Vb15|orid_15877_1..orid_15878_1|1"_s,
    u"Vb16,Vb17|orid_15890_1,orid_15879_1"_s,
    u"Vb18..Vb36|orid_13463_1..orid_13481_1|1"_s,
    u"Vb,Vc4|orid_13396_2,orid_14383_1"_s,
    u"Vc5..Vc7|orid_13482_1..orid_13486_1|2"_s,
    u"Vc9..Vc12|orid_13489_1..orid_13495_1|2"_s,
    u"Vc14|orid_13497_1"_s,
    u"Vc16..Vc18|orid_13500_1..orid_13504_1|2"_s,
    u"Vc19|orid_14384_1"_s,
    u"Vc20..Vc22|orid_13483_1..orid_13487_1|2"_s,
    u"Vc24..Vc28|orid_13488_1..orid_13496_1|2"_s,
    u"Vc30..Vc31|orid_13498_1..orid_13499_1|1"_s,
    u"Vc33..Vc35|orid_13501_1..orid_13505_1|2"_s,
    u"Vc36,Vc|orid_14385_1,orid_13397_2"_s,
    u"VIa1..VIa7|orid_13506_1..orid_13506_7|occ"_s,
    u"VIa8..VIa14|orid_13507_1..orid_13507_7|occ"_s,
    u"VIa15..VIa21|orid_13508_1..orid_13508_7|occ"_s,
    u"VIa22..VIa28|orid_13509_1..orid_13509_7|occ"_s,
    u"VIA|orid_13398_2"_s,
    u"VIb2..VIb3|orid_13510_1..orid_13510_2|occ"_s,
    u"VIb4..VIb5|orid_13511_1..orid_13511_2|occ"_s,
    u"VIb7..VIb8|orid_13512_1..orid_13512_2|occ"_s,
    u"VIB|orid_13399_2"_s,
    u"VII1..VII4|orid_13513_1..orid_13513_4|occ"_s,
    u"VII5..VII8|orid_13514_1..orid_13514_4|occ"_s,
    u"VII,VIIIAa1,VIIIAb1,VIIIAc1,VIIIAa2,VIIIAb2|orid_13400_2,orid_13515_1,orid_13516_1,orid_13517_1,orid_13518_1,orid_13519_1"_s,
    u"VIIIAc2,VIIIa1,VIIIa3,VIIIAc3,VIIIAa,VIIIAb|orid_13520_1,orid_13521_1,orid_13522_1,orid_13523_1,orid_13524_1,orid_13525_1"_s,
    u"VIIIAc|orid_13526_1"_s,
    u"VIIIB01,VIIIB02,VIIIB03,VIIIB04,VIIIB05|orid_13527_1,orid_13527_2,orid_13527_3,orid_13527_4,orid_13527_5"_s,
    u"VIIIBa1..VIIIBa5|orid_13528_1..orid_13528_5|occ"_s,
    u"VIIIBb1..VIIIBb5|orid_13529_1..orid_13529_5|occ"_s,
    u"VIIIBc1..VIIIBc5|orid_13530_1..orid_13530_5|occ"_s,
    u"VIIIBd1..VIIIBd5|orid_13531_1..orid_13531_5|occ"_s,
    u"VIIIBa,VIIIBb,VIIIBc,Memo|orid_13532_1,orid_13533_1,orid_13534_1,orid_13535_1"_s};

struct Navnedeler {
    QString foran;
    int nr;
    QString etter;
};

Navnedeler del(const QString &name, const char *pattern)
{
    const QRegularExpression re(QString::fromLatin1(pattern));
    const auto m = re.match(name);
    if (!m.hasMatch())
        throw std::logic_error("bad name in the form-field map: " + name.toStdString());
    return {m.captured(1), m.captured(2).toInt(), m.captured(3)};
}

} // namespace

QList<QPair<QString, QString>> Skjemafelter1013Par()
{
    QList<QPair<QString, QString>> out;
    for (const QString &n : SelvNavngitte.split(u','))
        out.append({n, n});
    for (const QString &rad : Rader) {
        const QStringList d = rad.split(u'|');
        if (d.size() == 2) {
            const QStringList c = d[0].split(u','), f = d[1].split(u',');
            for (int i = 0; i < c.size(); ++i)
                out.append({c[i], f[i]});
            continue;
        }
        const QStringList c = d[0].split(u".."_s), f = d[1].split(u".."_s);
        const Navnedeler a = del(c[0], "^(.*?)(\\d+)(\\D*)$"), b = del(c[1], "^(.*?)(\\d+)(\\D*)$");
        const Navnedeler fa = del(f[0], "^(orid_)(\\d+)_(\\d+)$"), fb = del(f[1], "^(orid_)(\\d+)_(\\d+)$");
        const bool occ = d[2] == u"occ"_s;
        const int step = occ ? 0 : d[2].toInt();
        int nr = fa.nr, forekomst = fa.etter.toInt();
        for (int i = a.nr; i <= b.nr; ++i) {
            out.append({a.foran + QString::number(i) + a.etter, u"orid_%1_%2"_s.arg(nr).arg(forekomst)});
            if (occ)
                ++forekomst;
            else
                nr += step;
        }
        if (out.last().second != f[1])
            throw std::logic_error("form-field map row does not end at its last field: " + rad.toStdString());
    }
    return out;
}

const QHash<QString, QString> &Dictionary1013()
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        for (const auto &p : Skjemafelter1013Par())
            m.insert(p.first, p.second);
        return m;
    }();
    return map;
}

} // namespace tb::kalk
