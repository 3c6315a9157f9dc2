// Typing into the values page and its dialogs as a user does: every number,
// rate, percentage and date field is given the focus, typed into and left;
// what it reads is what it shows and what is saved, or it refuses with a
// message and keeps its last good value. The life-annuity factor belongs to
// the birth date shown. Tab follows the rows of every grid of fields.

#include "ValuesCase_fixture.h"

#include "NumberEdit.h"
#include "PageSetupStore.h"
#include "SentralData.h"
#include "TestSupport.h"
#include "ValueDialogs_fixture.h"
#include "VerdierEiendom.h"
#include "TunbytteOversikt.h"
#include "Konstanter.h"
#include "EiendomsobjektDialog.h"
#include "KaarSelgerDialog.h"
#include "KaarAndreDialog.h"
#include "LatentSkattDialog.h"
#include "SkogkontoDialog.h"
#include "OmkostningerDialog.h"
#include "VerdierSide.h"
#include "Konvertering.h"
#include "gui_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>
#include <optional>
#include <vector>

using tb::test::readBytes;
using tb::test::writeBytes;
using valuetest::u;

namespace {

// What a field may hold.
enum class Art {
    Belop,       // an amount; a negative one is read as typed
    IkkeNegativ, // an amount that is never negative
    Prosent,     // a rate from 0 to 100 with two decimals
    Antall,      // a whole count
    Aar,         // a year of the timber account
    AntAar,      // a number of years, not negative
    Byggeaar,    // a building year
    Dato,        // a birth date
};

struct Inntasting {
    const char *skrevet;
    const char *vist; // nullptr: refused, the field shows what it had
};

const std::map<Art, std::vector<Inntasting>> &inntastinger()
{
    static const std::map<Art, std::vector<Inntasting>> t = {
        {Art::Belop, {{"abc", nullptr}, {"1.5", nullptr}, {"-5", "-5"}, {"12 500", "12 500"}}},
        {Art::IkkeNegativ, {{"abc", nullptr}, {"1.5", nullptr}, {"-5", nullptr}, {"12 500", "12 500"}}},
        {Art::Prosent, {{"abc", nullptr}, {"1.5", nullptr}, {"-5", nullptr}, {"150", nullptr}, {"22,5", "22,50"}}},
        {Art::Antall, {{"abc", nullptr}, {"1.5", nullptr}, {"-5", nullptr}, {"1,5", nullptr}, {"3", "3"}}},
        // One rule for every year: four digits ("78" is no year).
        {Art::Aar,
         {{"abc", nullptr},
          {"1.5", nullptr},
          {"-5", nullptr},
          {"15.05.40", nullptr},
          {"78", nullptr},
          {"2019", "2019"}}},
        {Art::AntAar, {{"abc", nullptr}, {"1.5", nullptr}, {"-5", nullptr}, {"10", "10"}}},
        {Art::Byggeaar,
         {{"abc", nullptr}, {"1.5", nullptr}, {"-5", nullptr}, {"78", nullptr}, {"1975", "1975"}, {"", ""}}},
        // The mask takes digits only: "abc" leaves the field empty.
        {Art::Dato,
         {{"abc", ""},
          {"32.13.40", nullptr},
          {"15.05.40", "15.05.1940"},
          {"01.01.2030", nullptr},
          {"15.05.4", nullptr}}},
    };
    return t;
}

// The text a field shows: a number without padding ("12 500"), a date, or
// "" for an empty date.
QString vist(const QLineEdit *e)
{
    if (!e->inputMask().isEmpty())
        return ErTomDato(e->displayText()) ? QString() : e->displayText().trimmed();
    return e->text().trimmed().replace(QChar(0x00A0), u' ');
}

QString tall(long double v)
{
    return QString::number(double(v), 'g', 15).replace(u'.', u',');
}

struct Felt {
    const char *navn;
    QLineEdit *e;
    Art art;
    // What was saved for the field, read after the window saved.
    std::function<QString()> lagret = {};
};

// Gives the field the focus, types over what it shows and leaves it for
// another field.
void skrivInn(QLineEdit *e, const QString &tekst, QWidget *neste)
{
    e->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    e->selectAll();
    e->setText(tekst);
    neste->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// The fields a user can type a figure or date into.
QList<QLineEdit *> skrivbareFelt(QWidget *vindu)
{
    QList<QLineEdit *> ut;
    for (QLineEdit *e : vindu->findChildren<QLineEdit *>()) {
        const bool tall = qobject_cast<NumberEdit *>(e) != nullptr;
        if ((tall || !e->inputMask().isEmpty()) && e->isVisibleTo(vindu) && e->isEnabled() && !e->isReadOnly() &&
            e->focusPolicy() != Qt::NoFocus)
            ut << e;
    }
    return ut;
}

class TypedFields : public ValuesCaseTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ValuesCaseTest::SetUp());
        openCase();
    }
    std::function<QString()> nokkel(const char *k) const
    {
        const QString katalog = caseDir();
        const QString key = u(k);
        return [katalog, key] {
            tb::SentralData si(katalog);
            si.load();
            return si.value(key);
        };
    }

    static void vis(QWidget *d)
    {
        d->show();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    }

    // Every typed field of vindu has a row in felter.
    void alleMed(QWidget *vindu, const QList<Felt> &felter, const char *hva)
    {
        for (QLineEdit *e : skrivbareFelt(vindu)) {
            bool med = false;
            for (const Felt &f : felter)
                med = med || f.e == e;
            EXPECT_TRUE(med) << hva << ": a typed field without a row: " << e->objectName().toStdString() << " "
                             << e->metaObject()->className();
        }
    }

    // Types each input of the field's kind into every field and leaves it.
    void gaaGjennom(const QList<Felt> &felter, QWidget *ut)
    {
        for (const Felt &f : felter) {
            for (const Inntasting &i : inntastinger().at(f.art)) {
                SCOPED_TRACE(std::string(f.navn) + " <- " + i.skrevet);
                messages.clear();
                const QString foer = vist(f.e);
                skrivInn(f.e, u(i.skrevet), ut);
                ASSERT_EQ(messages.texts().size(), i.vist ? 0 : 1) << messages.texts().join(u'|').toStdString();
                if (i.vist) {
                    EXPECT_EQ(vist(f.e), u(i.vist));
                } else {
                    EXPECT_EQ(vist(f.e), foer);
                    const QString m = messages.lastText();
                    EXPECT_TRUE(m.endsWith(u("Feltet har fått tilbake verdien det hadde."))) << m.toStdString();
                }
            }
        }
    }

    // What each field shows, taken before the window saves (a page is freed
    // when it is left).
    static QStringList visteTekster(const QList<Felt> &felter)
    {
        QStringList ut;
        for (const Felt &f : felter)
            ut << vist(f.e);
        return ut;
    }
    // What each field showed is what was saved for it.
    static void somLagret(const QList<Felt> &felter, const QStringList &viste)
    {
        for (qsizetype k = 0; k < felter.size(); ++k) {
            const Felt &f = felter[k];
            if (!f.lagret)
                continue;
            SCOPED_TRACE(f.navn);
            const QString lagret = f.lagret();
            const QString &v = viste[k];
            if (f.art == Art::Dato) {
                EXPECT_EQ(lagret, v);
                continue;
            }
            const auto a = tb::readNumberText(v, 2);
            const auto b = tb::readNumberText(lagret, 2);
            ASSERT_TRUE(a && b) << v.toStdString() << " / " << lagret.toStdString();
            EXPECT_EQ(double(*a), double(*b)) << v.toStdString() << " / " << lagret.toStdString();
        }
    }
};

} // namespace

TEST_F(TypedFields, ValuesPageReadsWhatIsTypedOrRefusesItAndSavesWhatItShows)
{
    skrivSentral({u("352=True"), u("525=False"), u("588=2000000"), u("526=300000")});
    openWindow();
    auto *p = show<VerdierSide>("dxItmVerdierOppgjor");
    ASSERT_TRUE(p);
    const QList<Felt> felter = {
        {"Maskiner", p->SI504, Art::IkkeNegativ, nokkel("504")},
        {"Maskiner saldo", p->SISaldoVerdiMaskiner, Art::Belop, nokkel("SI.SaldoVerdi.Maskiner")},
        {"Buskap", p->SI503, Art::IkkeNegativ, nokkel("503")},
        {"Buskap saldo", p->SISaldoVerdiBuskap, Art::Belop, nokkel("SI.SaldoVerdi.Buskap")},
        {"Varelager", p->SI505, Art::IkkeNegativ, nokkel("505")},
        {"Varelager saldo", p->SISaldoVerdiVarelager, Art::Belop, nokkel("SI.SaldoVerdi.Varelager")},
        {"Andre verdier", p->SI506, Art::IkkeNegativ, nokkel("506")},
        {"Andre verdier saldo", p->SISaldoVerdiAndreVerdier, Art::Belop, nokkel("SI.SaldoVerdi.AndreVerdier")},
        {"Åseteavslag kontrakt", p->SI526, Art::IkkeNegativ, nokkel("526")},
        {"Kontant", p->SI512, Art::IkkeNegativ, nokkel("512")},
        {"Kontant kontrakt", p->SI512copy, Art::IkkeNegativ, nokkel("512")},
        {"Gjeld", p->SI513, Art::IkkeNegativ, nokkel("513")},
        {"Gjeld kontrakt", p->SI513copy, Art::IkkeNegativ, nokkel("513")},
        {"Gjeld til selger", p->SI514, Art::IkkeNegativ, nokkel("514")},
        {"Gjeld til selger kontrakt", p->SI514copy, Art::IkkeNegativ, nokkel("514")},
        {"Arv", p->edtDiffArv, Art::Belop, nokkel("SI.VurderingArvGave.Arv")},
        {"Arv kontrakt", p->edtDiffArvCopy, Art::Belop, nokkel("SI.VurderingArvGave.ArvCopy")},
        {"Gave", p->edtDiffGave, Art::Belop, nokkel("SI.VurderingArvGave.Gave")},
        {"Gave kontrakt", p->edtDiffGaveCopy, Art::Belop, nokkel("SI.VurderingArvGave.GaveCopy")},
        {"Likningsverdi jord", p->SI517, Art::IkkeNegativ, nokkel("517")},
        {"Likningsverdi skog", p->SI518, Art::IkkeNegativ, nokkel("518")},
    };
    alleMed(p, felter, "values page");
    gaaGjennom(felter, p->btnKaar);
    const QStringList viste = visteTekster(felter);
    leave();
    somLagret(felter, viste);
}

TEST_F(TypedFields, TransferCostsReadWhatIsTypedOrRefuseItAndSaveWhatTheyShow)
{
    OmkostningerDialog d(caseDir(), false, 0, 2'000'000);
    vis(&d);
    d.rbFullverdiAnnen->click(); // the full value becomes a typed field
    const QList<Felt> felter = {
        {"Fullverdi eiendom", d.edtFullVerdiEiendom, Art::IkkeNegativ, nokkel("556")},
        {"Antall arvinger", d.edtAntArvinger, Art::Antall, nokkel("558")},
        {"Antall pantobligasjoner", d.edtAntPant, Art::Antall, nokkel("559")},
        {"Antall kjøpekontrakter", d.edtAntKjop, Art::Antall, nokkel("560")},
        {"Rådgiver", d.edtKostnaderRadgiver, Art::IkkeNegativ, nokkel("568")},
        {"Advokat", d.edtKostnaderAdvokat, Art::IkkeNegativ, nokkel("569")},
    };
    alleMed(&d, felter, "transfer costs");
    gaaGjennom(felter, d.btnOK);
    d.btnOK->click();
    somLagret(felter, visteTekster(felter));
}

TEST_F(TypedFields, LatentTaxRefusesRatesOutsideZeroToHundred)
{
    LatentSkattDialog d(caseDir());
    tb::VerdierLatentSkatt v = tb::VerdierLatentSkatt::standard();
    v.Verdi[7] = 100000;
    v.SkattPst[7] = 220000;
    d.Fyll(v);
    d.Beregn();
    vis(&d);
    QList<Felt> felter;
    for (int i = 0; i < LatentSkattDialog::Linjer; ++i) {
        const auto &m = d.Modell();
        felter << Felt{"verdi", d.edVerdi[i], Art::Belop, [&m, i] { return QString::number(m.linjer[i].verdi); }}
               << Felt{"skatt %", d.edSkattPst[i], Art::Prosent, [&m, i] { return tall(m.linjer[i].skattPst); }}
               << Felt{"antall år", d.edAntAar[i], Art::AntAar, [&m, i] { return tall(m.linjer[i].antAar); }}
               << Felt{"rente %", d.edRente[i], Art::Prosent, [&m, i] { return tall(m.linjer[i].neddiskontPst); }};
    }
    alleMed(&d, felter, "latent tax");
    gaaGjennom(felter, d.btnOK);
    ASSERT_TRUE(d.Beregn());
    somLagret(felter, visteTekster(felter));
    // No rate turned a line's tax into its opposite.
    for (const auto &l : d.Modell().linjer)
        EXPECT_GT(l.naverdi, 0);
}

TEST_F(TypedFields, TimberAccountTakesYearsAndIncomesAsMeant)
{
    SkogkontoDialog d(caseDir());
    ASSERT_TRUE(d.Les());
    vis(&d);
    QList<Felt> felter = {
        {"Tunbytteår", d.edTunbytteAar, Art::Aar, nokkel("SI.VerdierLatentSkatt.TunbytteAar")},
        {"Første hele eieår", d.edForste, Art::Aar, nokkel("SI.VerdierLatentSkatt.Forste")},
        {"Oppstartsår", d.edOppstart, Art::Aar, nokkel("SI.VerdierLatentSkatt.Oppstart")},
    };
    const char *inntekt[] = {"SI.VerdierLatentSkatt.FaktiskInntekt1", "SI.VerdierLatentSkatt.FaktiskInntekt2",
                             "SI.VerdierLatentSkatt.FaktiskInntekt3", "SI.VerdierLatentSkatt.FaktiskInntekt4"};
    for (int k = 0; k < 4; ++k)
        felter << Felt{"faktisk inntekt", d.edInntekt[k], Art::Belop, nokkel(inntekt[k])};
    alleMed(&d, felter, "timber account");
    gaaGjennom(felter, d.btnOK);
    ASSERT_TRUE(d.Lagre());
    somLagret(felter, visteTekster(felter));
}

TEST_F(TypedFields, PropertyObjectTakesAmountsAndTheBuildingYearAsMeant)
{
    EiendomsobjektDialog d;
    vis(&d);
    tb::Verdier2020 v;
    const QList<Felt> felter = {
        {"Full verdi", d.edFullverdi, Art::IkkeNegativ, [&v] { return QString::number(v.FULLVERDI); }},
        {"Saldoverdi", d.edSaldoverdi, Art::Belop, [&v] { return QString::number(v.SALDOVERDI); }},
        {"Byggeår", d.edByggeaar, Art::Byggeaar, [&v] { return v.BYGGEAAR.trimmed(); }},
        {"Påkostninger", d.edPaakostninger, Art::Belop, [&v] { return QString::number(v.PAAKAASTNING); }},
    };
    alleMed(&d, felter, "property object");
    gaaGjennom(felter, d.edBeskrivelse);
    d.SkrivTil(v);
    somLagret(felter, visteTekster(felter));
}

TEST_F(TypedFields, LifeAnnuityDialogsReadValuesAndBirthDatesOrRefuseThem)
{
    skrivSentral({u("358=05.januar 2024"), u("103=12035412345"), u("104=Ugift"), u("620=01.02.1950"),
                  u("623=True"), u("624=03.04.1952")});
    {
        KaarSelgerDialog d(caseDir());
        vis(&d);
        const QList<Felt> felter = {
            {"Årlig boverdi", d.edAarligBo, Art::IkkeNegativ, nokkel("602")},
            {"Årlig annet", d.edAarligAnnet, Art::IkkeNegativ, nokkel("603")},
            {"Endelig boverdi", d.edEndeligBo, Art::IkkeNegativ, nokkel("607")},
            {"Endelig annet", d.edEndeligAnnet, Art::IkkeNegativ, nokkel("608")},
        };
        alleMed(&d, felter, "Kår 1");
        gaaGjennom(felter, d.btnOK);
        d.btnOK->click();
        somLagret(felter, visteTekster(felter));
    }
    {
        KaarAndreDialog d(caseDir());
        vis(&d);
        const QList<Felt> felter = {
            {"Fødselsdato", d.innehaver.edFodselsdato, Art::Dato, nokkel("620")},
            {"Fødselsdato ektefelle", d.ektefelle.edFodselsdato, Art::Dato, nokkel("624")},
            {"Årlig boverdi", d.edAarligBo, Art::IkkeNegativ, nokkel("627")},
            {"Årlig annet", d.edAarligAnnet, Art::IkkeNegativ, nokkel("628")},
            {"Endelig boverdi", d.edEndeligBo, Art::IkkeNegativ, nokkel("629")},
            {"Endelig annet", d.edEndeligAnnet, Art::IkkeNegativ, nokkel("630")},
        };
        alleMed(&d, felter, "Kår 2");
        gaaGjennom(felter, d.btnOK);
        EXPECT_EQ(d.innehaver.lbAlder->text(), u("83")); // born 15.05.1940, counted to 05.01.2024
        d.btnOK->click();
        EXPECT_FALSE(d.isVisible());
        somLagret(felter, visteTekster(felter));
    }
}

TEST_F(TypedFields, LifeAnnuityFactorBelongsToTheBirthDateShown)
{
    skrivSentral({u("358=05.januar 2024"), u("620=01.02.1950"), u("621=Mann"), u("623=False"), u("627=10000")});
    KaarAndreDialog d(caseDir());
    vis(&d);
    QLineEdit *dato = d.innehaver.edFodselsdato;

    // A good date: the factor of a man of 53.
    skrivInn(dato, u("15.05.1970"), d.edAarligBo);
    ASSERT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(d.innehaver.lbAlder->text(), u("53"));
    const QString faktor = d.innehaver.lbFaktor->text();
    const std::int32_t total = d.Modell().totalBo;
    ASSERT_FALSE(faktor.isEmpty());
    ASSERT_GT(total, 0);
    EXPECT_EQ(total, static_cast<std::int32_t>(std::nearbyint(10000 * double(d.Modell().faktorBrukt))));

    // Unreadable dates are refused: the date, the age, the factor and the
    // capitalised value stay those of 15.05.1970.
    for (const char *slurv : {"15.05.7", "31.02.1970", "15.05.2030"}) {
        messages.clear();
        skrivInn(dato, u(slurv), d.edAarligBo);
        EXPECT_EQ(messages.texts().size(), 1) << slurv;
        EXPECT_EQ(vist(dato), u("15.05.1970")) << slurv;
        EXPECT_EQ(d.innehaver.lbAlder->text(), u("53")) << slurv;
        EXPECT_EQ(d.innehaver.lbFaktor->text(), faktor) << slurv;
        EXPECT_EQ(d.Modell().totalBo, total) << slurv;
    }
    // A two-digit year is the birth year: 1940, a man of 83, another factor.
    messages.clear();
    skrivInn(dato, u("15.05.40"), d.edAarligBo);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(vist(dato), u("15.05.1940"));
    EXPECT_EQ(d.innehaver.lbAlder->text(), u("83"));
    EXPECT_NE(d.innehaver.lbFaktor->text(), faktor);
    // No date: no age, no factor, nothing capitalised.
    skrivInn(dato, QString(), d.edAarligBo);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(d.innehaver.lbAlder->text(), QString());
    EXPECT_EQ(d.innehaver.lbFaktor->text(), QString());
    EXPECT_EQ(d.lbFaktorBo->text(), QString());
    EXPECT_EQ(d.Modell().totalBo, 0);
    EXPECT_EQ(d.edTotalBo->I(), 0);

    // The seller's dialog: an identity number that gives no birth date gives
    // no factor either (not the one of a man of 62).
    skrivSentral({u("358=05.januar 2024"), u("103=15.05.40"), u("104=Ugift"), u("602=10000")});
    KaarSelgerDialog k(caseDir());
    EXPECT_EQ(k.innehaver.lbAlder->text(), QString());
    EXPECT_EQ(k.innehaver.lbFaktor->text(), QString());
    EXPECT_EQ(k.Modell().totalBo, 0);
}

// ---------------------------------------------------------------------------
// Tab order

namespace {

bool holder(QLayoutItem *it, const QWidget *w)
{
    if (QWidget *iw = it->widget())
        return iw == w || iw->isAncestorOf(w);
    if (QLayout *l = it->layout())
        for (int i = 0; i < l->count(); ++i)
            if (holder(l->itemAt(i), w))
                return true;
    return false;
}

// The row and column of the grid's item that holds w.
std::optional<std::pair<int, int>> plass(QGridLayout *g, const QWidget *w)
{
    for (int i = 0; i < g->count(); ++i)
        if (holder(g->itemAt(i), w)) {
            int r = 0, c = 0, rs = 0, cs = 0;
            g->getItemPosition(i, &r, &c, &rs, &cs);
            return std::pair{r, c};
        }
    return std::nullopt;
}

// The widgets Tab visits in vindu, in order, once round.
QList<QWidget *> tabRunde(QWidget *vindu)
{
    QList<QWidget *> ut;
    auto tar = [vindu](QWidget *w) {
        return w != vindu && vindu->isAncestorOf(w) && w->isVisibleTo(vindu) && w->isEnabled() &&
               (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
    };
    QWidget *w = vindu->nextInFocusChain();
    for (int n = 0; w != vindu && n < 2000; ++n, w = w->nextInFocusChain())
        if (tar(w))
            ut << w;
    return ut;
}

// Tab goes through each grid of fields row by row (left to right, then the
// next row) and leaves a grid only when it is done with it.
void tabFolgerRadene(QWidget *vindu, const char *hva)
{
    const QList<QWidget *> runde = tabRunde(vindu);
    ASSERT_FALSE(runde.isEmpty()) << hva;
    for (QGridLayout *g : vindu->findChildren<QGridLayout *>()) {
        QList<int> steg; // indices into runde of the widgets this grid holds
        for (int i = 0; i < runde.size(); ++i)
            if (plass(g, runde[i]))
                steg << i;
        for (int k = 1; k < steg.size(); ++k) {
            const QWidget *a = runde[steg[k - 1]];
            const QWidget *b = runde[steg[k]];
            EXPECT_LE(*plass(g, a), *plass(g, b))
                << hva << ": Tab goes from " << a->objectName().toStdString() << " (" << a->metaObject()->className()
                << ") back to " << b->objectName().toStdString() << " (" << b->metaObject()->className() << ")";
            EXPECT_EQ(steg[k], steg[k - 1] + 1)
                << hva << ": Tab leaves a grid and comes back to it at " << b->metaObject()->className() << " "
                << b->objectName().toStdString();
        }
    }
}

} // namespace

TEST_F(TypedFields, TabOnTheValuesPageGoesAcrossEachRow)
{
    skrivSentral({u("352=True"), u("525=False"), u("588=2000000"), u("526=300000"), u("503=80000")});
    openWindow();
    auto *p = show<VerdierSide>("dxItmVerdierOppgjor");
    ASSERT_TRUE(p);
    // The user's round: full value, Tab, the balance value of the same asset.
    p->SI504->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(p->SI504, u("400000"));
    QTest::keyClick(p->SI504, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), p->SISaldoVerdiMaskiner);
    QTest::keyClicks(p->SISaldoVerdiMaskiner, u("250000"));
    QTest::keyClick(p->SISaldoVerdiMaskiner, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), p->SI503);
    EXPECT_EQ(p->SI504->I(), 400000);
    EXPECT_EQ(p->SISaldoVerdiMaskiner->I(), 250000);
    EXPECT_EQ(p->SI503->I(), 80000); // the livestock's value untouched

    const QList<QWidget *> rekke = {p->SI504,  p->SISaldoVerdiMaskiner, p->SI503,     p->SISaldoVerdiBuskap,
                                    p->SI505,  p->SISaldoVerdiVarelager, p->SI506,    p->SISaldoVerdiAndreVerdier,
                                    p->SI526,  p->SI512,                p->SI512copy, p->SI513,
                                    p->SI513copy, p->SI514,             p->SI514copy};
    const QList<QWidget *> runde = tabRunde(p);
    const qsizetype start = runde.indexOf(rekke.first());
    ASSERT_GE(start, 0);
    for (int i = 1; i < rekke.size(); ++i)
        EXPECT_EQ(runde.value(start + i), rekke[i]) << i;
    tabFolgerRadene(p, "values page");
    leave();
}

TEST_F(TypedFields, TabFollowsTheRowsInEveryValueDialog)
{
    skrivSentral({u("358=05.januar 2024"), u("103=12035412345"), u("104=Gift"), u("112=01016012345"),
                  u("620=01.02.1950"), u("623=True"), u("624=03.04.1952")});
    {
        OmkostningerDialog d(caseDir(), false, 0, 2'000'000);
        vis(&d);
        d.rbFullverdiAnnen->click();
        tabFolgerRadene(&d, "transfer costs");
    }
    {
        LatentSkattDialog d(caseDir());
        d.Fyll(tb::VerdierLatentSkatt::standard());
        vis(&d);
        tabFolgerRadene(&d, "latent tax");
    }
    {
        SkogkontoDialog d(caseDir());
        ASSERT_TRUE(d.Les());
        vis(&d);
        tabFolgerRadene(&d, "timber account");
    }
    {
        EiendomsobjektDialog d;
        vis(&d);
        tabFolgerRadene(&d, "property object");
    }
    {
        KaarSelgerDialog d(caseDir());
        vis(&d);
        tabFolgerRadene(&d, "Kår 1");
    }
    {
        KaarAndreDialog d(caseDir());
        vis(&d);
        tabFolgerRadene(&d, "Kår 2");
    }
}

TB_GUI_TEST_MAIN()
