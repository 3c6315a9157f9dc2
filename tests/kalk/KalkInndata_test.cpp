// What the user types into Kalk's four forms: every editable number, rate,
// percentage, year and date field on every page is given the focus, typed
// into and left. Each is read as meant or refused with a message, keeping its
// last good value; the full table of slips is typed into the first field of
// each kind on each form, one good and one refused value into every other
// field. No recalculation overwrites a typed value, and the saved
// calculation file holds what the fields show. Fields the program fills are
// read-only and out of the tab order, and Tab follows the rows of every grid
// of fields.

#include "Feltvakt.h"
#include "KostprisModell.h"
#include "KalkSkjema_fixture.h"
#include "NumberEdit.h"
#include "Optimalisering2020.h"
#include "TextFile.h"
#include "gui_main.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <variant>

using namespace tb::kalk;

namespace {

// Refused, or the value (number fields) or text (text fields) it is read as.
using Forventet = std::variant<std::monostate, long double, QString>;
struct Tilfelle {
    const char *skrevet;
    Forventet blir;
};
const Forventet Avvist{};

const std::map<Inndata, std::vector<Tilfelle>> &tabell()
{
    static const std::map<Inndata, std::vector<Tilfelle>> t = {
        {Inndata::Belop,
         {{"abc", Avvist},
          {"1.5", Avvist},
          {"-5", Avvist},
          {"15.05.40", Avvist},
          {"1,5", Avvist},
          {"12 345", 12345.0L},
          {"250.000", 250000.0L},
          {"kr 1 200,-", 1200.0L}}},
        {Inndata::BelopMedFortegn,
         {{"abc", Avvist},
          {"1.5", Avvist},
          {"-5", -5.0L},
          {"15.05.40", Avvist},
          {"1,5", Avvist},
          {"-12 345", -12345.0L}}},
        {Inndata::Antall, {{"abc", Avvist}, {"1.5", Avvist}, {"-5", Avvist}, {"1,5", Avvist}, {"12", 12.0L}}},
        {Inndata::Prosent,
         {{"abc", Avvist}, {"1.5", Avvist}, {"-5", Avvist}, {"1,5", Avvist}, {"150", Avvist}, {"35", 35.0L}}},
        {Inndata::Aar,
         {{"abc", Avvist},
          {"1.5", Avvist},
          {"-5", Avvist},
          {"15.05.40", Avvist},
          {"205", Avvist},
          {"2099", Avvist},
          {"19988", Avvist},
          {"1998", 1998.0L}}},
        {Inndata::Dato,
         {{"abc", Avvist},
          {"1.5", Avvist},
          {"-5", Avvist},
          {"31.02.2020", Avvist},
          {"15.05.40", QStringLiteral("15.05.1940")},
          {"1.7.2020", QStringLiteral("01.07.2020")},
          {"010720", QStringLiteral("01.07.2020")}}},
    };
    return t;
}

// A good value of the field's rule, different for every field.
Forventet godVerdi(Inndata regel, int i)
{
    switch (regel) {
    case Inndata::Prosent:
        return (long double)(10 + i % 60);
    case Inndata::Aar:
        return (long double)(1960 + i % 50);
    case Inndata::Dato:
        return QStringLiteral("01.07.2020");
    case Inndata::BelopMedFortegn:
        return (long double)(i % 2 ? -(1000 + 7 * i) : 1000 + 7 * i);
    default:
        return (long double)(1000 + 7 * i);
    }
}

// As typed (amounts with their thousands separated) or as saved.
QString tekstAv(const Forventet &f, bool tusener)
{
    if (const auto *v = std::get_if<long double>(&f))
        return tusener ? tb::formatNumberText(*v, 0, true) : QString::number(qint64(*v));
    return std::get<QString>(f);
}

class KalkInndata : public KalkSkjemaTest {
protected:
    tb::test::ScopedClock klokke{QDateTime(QDate(2025, 3, 5), QTime(14, 7, 31))};

    struct Felt {
        QLineEdit *e;
        Kontroll *k;
        Forventet verdi; // the last good value typed
    };

    // The editable fields of the shown page, in the order they were found.
    std::vector<Felt> felter(KalkForm &f)
    {
        std::vector<Felt> ut;
        for (QLineEdit *e : f.findChildren<QLineEdit *>()) {
            Kontroll *k = f.kontroller.find(e->objectName());
            if (!k || !e->isVisible() || !e->isEnabled() || e->isReadOnly() || !(e->focusPolicy() & Qt::TabFocus))
                continue;
            if (!qobject_cast<NumberEdit *>(e) && k->Regel == Inndata::Tekst)
                continue;
            ut.push_back({e, k, {}});
        }
        return ut;
    }

    // Focus, type, leave; checks the outcome.
    void skriv(KalkForm &f, Felt &felt, const QString &skrevet, Forventet blir)
    {
        // A year in a text field is its digits.
        if (const auto *v = std::get_if<long double>(&blir); v && !qobject_cast<NumberEdit *>(felt.e))
            blir = QString::number(qint64(*v));
        const std::string hva =
            (felt.e->objectName() + QStringLiteral(" <- '") + skrevet + QLatin1Char('\'')).toStdString();
        SCOPED_TRACE(hva);
        felt.e->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(felt.e->hasFocus());
        felt.e->selectAll();
        QKeyEvent slett(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(felt.e, &slett);
        for (const QChar c : skrevet) {
            QKeyEvent tast(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(felt.e, &tast);
        }
        messages.clear();
        felt.e->clearFocus();
        settle();
        if (std::holds_alternative<std::monostate>(blir)) {
            ASSERT_EQ(messages.texts(QStringLiteral("show")).size(), 1);
            EXPECT_TRUE(messages.lastText().contains(QStringLiteral("Feltet har f\u00e5tt tilbake verdien det hadde.")))
                << messages.lastText().toStdString();
        } else {
            EXPECT_TRUE(messages.entries.empty()) << messages.lastText().toStdString();
            felt.verdi = blir;
        }
        sjekk(f, felt);
    }

    // The field and its control hold its last good value.
    void sjekk(KalkForm &, const Felt &felt)
    {
        SCOPED_TRACE(felt.e->objectName().toStdString());
        if (auto *e = qobject_cast<NumberEdit *>(felt.e)) {
            const long double v = std::get<long double>(felt.verdi);
            EXPECT_EQ(double(felt.k->Verdi()), double(v));
            EXPECT_EQ(double(tb::readNumberText(e->text()).value_or(-1e30L)), double(v)) << e->text().toStdString();
        } else {
            EXPECT_EQ(felt.k->Text(), std::get<QString>(felt.verdi));
            EXPECT_EQ(felt.e->text(), std::get<QString>(felt.verdi));
        }
    }

    // Every field of the page: the whole table into the first of each kind
    // (once a form), a good value and a refused one into the others.
    void side(KalkForm &f, std::vector<Felt> &alle, std::set<Inndata> &helTabell)
    {
        std::vector<Felt> her = felter(f);
        for (Felt &felt : her) {
            const int i = int(alle.size());
            const Inndata regel = felt.k->Regel;
            const auto &t = tabell().at(regel);
            const bool tall = qobject_cast<NumberEdit *>(felt.e);
            felt.verdi = tall ? Forventet(felt.k->Verdi()) : Forventet(felt.k->Text());
            if (helTabell.insert(regel).second) {
                for (const Tilfelle &c : t)
                    ASSERT_NO_FATAL_FAILURE(skriv(f, felt, QString::fromUtf8(c.skrevet), c.blir));
            }
            const Forventet god = godVerdi(regel, i);
            const bool tusener = tall && regel != Inndata::Aar && regel != Inndata::Prosent;
            ASSERT_NO_FATAL_FAILURE(skriv(f, felt, tekstAv(god, tusener), god));
            const Tilfelle &slip = t[size_t(i) % 3];
            ASSERT_NO_FATAL_FAILURE(skriv(f, felt, QString::fromUtf8(slip.skrevet), slip.blir));
            alle.push_back(felt);
        }
    }

    // Closes the window (which saves) and compares the file with the fields.
    void lagretSomVist(int nr, const std::vector<Felt> &alle)
    {
        vindu->actionExit->trigger();
        std::map<QString, QString> fil;
        for (const QString &l : tb::TextFile::readLines(this->fil(nr)))
            fil[l.section(QLatin1Char('='), 0, 0)] = l.section(QLatin1Char('='), 1);
        for (const Felt &felt : alle) {
            SCOPED_TRACE(felt.e->objectName().toStdString());
            EXPECT_EQ(fil[felt.e->objectName()], tekstAv(felt.verdi, false));
        }
    }

    // Types into every page of a form with a page control.
    void hele(int nr)
    {
        KalkForm &f = aapne(nr);
        vindu->activateWindow();
        settle();
        auto *sider = f.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        ASSERT_NE(sider, nullptr);
        std::vector<Felt> alle;
        std::set<Inndata> helTabell;
        for (int i = 0; i < sider->count(); ++i) {
            if (!sider->isTabVisible(i))
                continue;
            sider->setCurrentIndex(i);
            settle();
            ASSERT_NO_FATAL_FAILURE(side(f, alle, helTabell));
        }
        EXPECT_GT(alle.size(), 20u);
        // No later recalculation took a typed value back.
        f.Beregn();
        for (const Felt &felt : alle)
            sjekk(f, felt);
        lagretSomVist(nr, alle);
    }
};

} // namespace

TEST_F(KalkInndata, CostPriceStatement)
{
    hele(6);
}

TEST_F(KalkInndata, OpeningValues)
{
    hele(11);
}

TEST_F(KalkInndata, RevaluationInUndividedEstate)
{
    KalkForm &f = aapne(9);
    vindu->activateWindow();
    settle();
    std::vector<Felt> alle;
    std::set<Inndata> helTabell;
    ASSERT_NO_FATAL_FAILURE(side(f, alle, helTabell));
    EXPECT_TRUE(helTabell.count(Inndata::Dato));
    EXPECT_GT(alle.size(), 50u);
    f.Beregn();
    for (const Felt &felt : alle)
        sjekk(f, felt);
    lagretSomVist(9, alle);
}

TEST_F(KalkInndata, TaxableGain)
{
    auto &f = static_cast<Optimalisering2020 &>(aapne(7));
    vindu->activateWindow();
    f.btnVisInderoydommenClick();
    f.kontroller[QStringLiteral("cbVisSkattereformen2005")].SetChecked(true);
    // Owned less than ten years: the purchase years of the static rows of
    // the working view are asked for.
    f.kontroller[QStringLiteral("cbSelgerEidI10Ar")].SetChecked(false);
    f.lbFullverdiDblClick();
    f.Beregn();
    settle();
    std::vector<Felt> alle;
    std::set<Inndata> helTabell;
    ASSERT_NO_FATAL_FAILURE(side(f, alle, helTabell));
    EXPECT_TRUE(helTabell.count(Inndata::Prosent));
    EXPECT_TRUE(helTabell.count(Inndata::Aar));
    f.Beregn();
    for (const Felt &felt : alle)
        sjekk(f, felt);
    lagretSomVist(7, alle);
}

// A slip longer than a short field is refused quoted whole: the three
// characters of the tax rate do not stop the typing at "32.".
TEST_F(KalkInndata, ARefusedValueIsQuotedAsTyped)
{
    KalkForm &f = aapne(7);
    vindu->activateWindow();
    settle();
    struct Slip {
        const char *felt, *skrevet;
    } slips[] = {{"lbOppsumSkatt", "32.5"}, {"lbOppsumSkatt", "1000"}, {"lbOppsumAvkastning", "12,75"}};
    for (const Slip &s : slips) {
        Felt felt{f.findChild<QLineEdit *>(QLatin1String(s.felt)), f.kontroller.find(QLatin1String(s.felt)), {}};
        ASSERT_NE(felt.e, nullptr);
        felt.verdi = felt.k->Verdi();
        ASSERT_NO_FATAL_FAILURE(skriv(f, felt, QString::fromUtf8(s.skrevet), Avvist));
        EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("\u00ab") + QString::fromUtf8(s.skrevet) +
                                                   QStringLiteral("\u00bb")))
            << messages.lastText().toStdString();
    }
}

namespace {

// The editable fields of each surface of the shown page, grouped by the
// widget they lie on, in reading order: row by row (a row: tops within 6
// pixels), left to right.
std::vector<std::vector<QWidget *>> lesestykker(QWidget *side)
{
    std::map<QWidget *, std::vector<QWidget *>> grupper;
    for (QLineEdit *e : side->findChildren<QLineEdit *>())
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && (e->focusPolicy() & Qt::TabFocus) &&
            !e->objectName().isEmpty())
            grupper[e->parentWidget()].push_back(e);
    std::vector<std::vector<QWidget *>> ut;
    for (auto &[p, ws] : grupper) {
        std::sort(ws.begin(), ws.end(), [](QWidget *a, QWidget *b) {
            if (std::abs(a->y() - b->y()) > 6)
                return a->y() < b->y();
            return a->x() < b->x();
        });
        if (ws.size() > 1)
            ut.push_back(ws);
    }
    return ut;
}

// Where Tab goes from w among the fields of its surface.
QWidget *nesteAv(QWidget *w, const std::vector<QWidget *> &felt)
{
    for (QWidget *n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
        if (std::find(felt.begin(), felt.end(), n) != felt.end())
            return n;
    return nullptr;
}

// Tab goes along each row, then to the first field of the next row.
void tabFolgerRadene(QWidget *side, const QString &navn)
{
    SCOPED_TRACE(navn.toStdString());
    for (const auto &felt : lesestykker(side))
        for (size_t i = 0; i + 1 < felt.size(); ++i)
            EXPECT_EQ(nesteAv(felt[i], felt), felt[i + 1])
                << felt[i]->objectName().toStdString() << " -> " << felt[i + 1]->objectName().toStdString();
}

} // namespace

TEST_F(KalkInndata, TabFollowsTheRowsOfEveryGridOfFields)
{
    for (int nr : {6, 11}) {
        KalkForm &f = aapne(nr);
        auto *sider = f.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        ASSERT_NE(sider, nullptr);
        for (int i = 0; i < sider->count(); ++i) {
            if (!sider->isTabVisible(i))
                continue;
            sider->setCurrentIndex(i);
            settle();
            tabFolgerRadene(sider->widget(i), QStringLiteral("kalk%1 %2").arg(nr).arg(sider->tabText(i)));
        }
    }
    tabFolgerRadene(&aapne(9), QStringLiteral("kalk9"));
    auto &f7 = static_cast<Optimalisering2020 &>(aapne(7));
    f7.kontroller[QStringLiteral("cbSelgerEidI10Ar")].SetChecked(false);
    f7.lbFullverdiDblClick(); // the static rows of the working view
    settle();
    tabFolgerRadene(&f7, QStringLiteral("kalk7"));
}

TEST_F(KalkInndata, OpeningValuesShowWhatTheyComputeAsComputed)
{
    KalkForm &f = aapne(11);
    // The values used on every import page, the kår details and the account
    // number of a row without an import are the program's own.
    QStringList navn{QStringLiteral("edtKarboligRedusert"), QStringLiteral("edtKarrett"),
                     QStringLiteral("edtNettoKarverdi"), QStringLiteral("IIIA51_Regnskapskonto")};
    for (const kostpris::Post &p : kostpris::Poster())
        if (p.alt <= 3)
            navn << p.verdiNavn();
    const QColor inndata = QApplication::palette().color(QPalette::Base);
    for (const QString &n : navn) {
        SCOPED_TRACE(n.toStdString());
        auto *e = f.findChild<QLineEdit *>(n);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->isReadOnly());
        EXPECT_EQ(e->focusPolicy(), Qt::NoFocus);
        EXPECT_NE(e->palette().color(QPalette::Base), inndata);
    }
    // A row with an import takes its account number.
    auto *konto = f.findChild<QLineEdit *>(QStringLiteral("IIIA36_Regnskapskonto"));
    ASSERT_NE(konto, nullptr);
    EXPECT_FALSE(konto->isReadOnly());
    EXPECT_EQ(konto->palette().color(QPalette::Base), inndata);
}

TEST(Feltvakt, DatesAndTheirCentury)
{
    tb::test::ScopedClock klokke{QDateTime(QDate(2025, 3, 5), QTime(12, 0))};
    const std::pair<const char *, const char *> t[] = {
        {"15.05.40", "15.05.1940"},   {"15.05.80", "15.05.1980"}, {"1-2-03", "01.02.2003"},
        {"05.03.25", "05.03.2025"},   {"06.03.25", "06.03.1925"},
        {"29.02.2024", "29.02.2024"}, {"  .  .    ", ""},         {"", ""},
        {"29.02.2023", nullptr},      {"15.13.2020", nullptr},    {"15.05", nullptr},
        {"15.05.040", nullptr},       {"0.1.2020", nullptr}};
    for (const auto &[inn, ut] : t) {
        SCOPED_TRACE(inn);
        const std::optional<QString> d = Feltvakt::lesDato(QString::fromUtf8(inn));
        ASSERT_EQ(d.has_value(), ut != nullptr);
        if (ut) {
            EXPECT_EQ(*d, QString::fromUtf8(ut));
        }
    }
}

TB_GUI_TEST_MAIN()
