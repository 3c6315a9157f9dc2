/*
 * Opens the Ravnlys windows against a test service whose replies are set with svar() and whose
 * received requests are read back with kall(). A modal window blocks its caller, so a test first
 * queues what is to happen in it with naarModal() or godtaVilkar(), then calls VisModal() and
 * checks the result. Message texts, file choices and links handed to the desktop are read from
 * recorders instead of from the screen. SetUp() writes the service's settings to the program
 * folder and makes one case folder, which the save and log checks look into.
 */
#include "GrunnbokTjeneste_fixture.h"
#include "ProgramDataTest.h"
#include "gui_main.h"

#include "PdfVisning.h"
#include "TextFile.h"
#include "Konstanter.h"
#include "EiendomOversikt.h"
#include "FrisokVindu.h"
#include "LogonDialog.h"
#include "EiendomHenter.h"
#include "BruksloggVindu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

using tb::test::GrunnbokTjeneste;

namespace {

// Both check digits fit: the weighted sums are 70 (remainder 4 by 11, so digit 7) and 77
// (remainder 0, so digit 0). The search test changes the last digit to 1 to get a number that must
// be refused.
const QString kPersonnr = QStringLiteral("01017010170");

// Runs act on the next modal window of type T, once it is shown.
template <typename T>
void naarModal(std::function<void(T *)> act)
{
    // The timer has no parent because it must outlive this call; it deletes itself once the window
    // is found. Until then it keeps polling, so a call belongs right before the code that opens
    // the window.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // The cast gives null both when no modal window is up and when it is of another type, so
        // such ticks pass without effect.
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget())) {
            // Stopped before act runs: act may spin the event loop itself, as qWait(400) does, and
            // a timer still ticking every 10 ms would then run act again inside itself.
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start(10);
}

// Answers the terms dialog that comes up next: with kryss it ticks the box and presses OK, without
// it presses Avbryt and leaves the box alone. Call it before VisModal() or the click that leads
// there, as neither returns while the dialog is open.
void godtaVilkar(bool kryss = true)
{
    naarModal<LogonDialog>([kryss](LogonDialog *d) {
        if (kryss)
            d->cxCheckBoxVilkar->setChecked(true);
        QTest::mouseClick(kryss ? d->cxButtonOK : d->cxButtonAvbryt, Qt::LeftButton);
    });
}

// Counts requests whose path is exactly path. The cast turns the signed result of count_if into
// the unsigned type that the expectations compare with (1u, 0u).
size_t antall(const std::vector<tb::test::TjenesteKall> &kall, const std::string &path)
{
    return size_t(std::count_if(kall.begin(), kall.end(), [&](const auto &k) { return k.path == path; }));
}

// GoogleTest builds a new fixture for each test, so the requests, replies and opened links of one
// test do not reach the next.
class RavnlysVinduer : public tb::test::ProgramDataTest {
protected:
    void SetUp() override
    {
        ProgramDataTest::SetUp();
        // BruksloggVindu's tests read these settings back from the same folder with
        // KtoInnstillinger::Les().
        tb::test::skrivTjenesteInnstillinger(prog, tjeneste);
        sak = data + QStringLiteral("/TUNBYTTER/Tunbytte0012");
        QDir().mkpath(sak);
        // The case is made current even for tests that pass no folder; WithoutACaseNothingIsSaved
        // uses this to show that the window does not fall back on it.
        konst->SetCurrTunbytteDir(sak);
    }

    GrunnbokTjeneste tjeneste;
    tb::test::RecordingShellService shell;
    QString sak;
};

// Two windows are opened in turn, the first given up at the terms and the second carried through.
// The single request to /api/getRlId at the end shows that the second one reuses the identifier in
// konst.
TEST_F(RavnlysVinduer, TermsMustBeTickedAndTheIdentifierIsFetchedOnce)
{
    // Avbryt: no window.
    godtaVilkar(false);
    {
        FrisokVindu f;
        EXPECT_FALSE(f.VisModal(QString()));
    }
    // The identifier is already stored although the terms were turned down, so it is fetched
    // before the user answers.
    EXPECT_EQ(konst->RLBrukerId, "61234");

    // OK without the tick: the message, and the dialog stays open.
    naarModal<LogonDialog>([this](LogonDialog *d) {
        EXPECT_FALSE(d->cxCheckBoxVilkar->isChecked());
        // The message goes to the recorder, so the click returns at once and the dialog can be
        // checked while still open.
        QTest::mouseClick(d->cxButtonOK, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(messages.lastText(),
                  QStringLiteral(
                      "Du m\u00e5 bekrefte at du har lest og forst\u00e5tt vilk\u00e5rene for bruk av tjenesten."));
        tb::test::grabToPng(d, QStringLiteral("ravnlys_vilkar"));
        d->cxCheckBoxVilkar->setChecked(true);
        QTest::mouseClick(d->cxButtonOK, Qt::LeftButton);
        // Queued from inside the dialog's own action, since the search window can open only after
        // the dialog has closed. Leaving through btnAvslutt makes VisModal() return true; reject()
        // in a later test gives false.
        naarModal<FrisokVindu>([](FrisokVindu *f) { f->btnAvslutt->click(); });
    });
    FrisokVindu f;
    EXPECT_TRUE(f.VisModal(QString()));
    EXPECT_EQ(antall(tjeneste.kall(), "/api/getRlId"), 1u);
}

TEST_F(RavnlysVinduer, AFailedLogOnIsShownAndNoWindowOpens)
{
    // The status is 200, so the refusal has to come from the body. No godtaVilkar() is queued:
    // were the terms dialog to open, nothing would close it and the test would hang.
    tjeneste.svar("/api/getRlId", {200, "70000", "text/plain"});
    FrisokVindu f;
    EXPECT_FALSE(f.VisModal(QString()));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Feil ved initialisering av tjenesten:\r\n[Feil ved plogging til "
                                                  "Ravnlys]\r\n\r\nVennligst pr\u00f8v en gang til."));
    EXPECT_TRUE(konst->RLBrukerId.isEmpty());
}

TEST_F(RavnlysVinduer, SearchesForACaseAreSavedIntoItsFolder)
{
    // SetUp() makes the case folder but not this one, so the files found below also show that the
    // window creates it.
    const QString mappe = sak + QStringLiteral("/Grunnbok");
    godtaVilkar();
    // Capturing by reference holds here because the action runs inside VisModal() below, while
    // mappe is still in scope.
    naarModal<FrisokVindu>([&](FrisokVindu *f) {
        EXPECT_TRUE(f->lbAutomatiskLagring->isVisible());
        // Page 1 holds the search by matrikkel, page 0 the one by person or organisation number.
        f->cxPageControl1->setCurrentIndex(1);
        // Without gnr: the message and no request.
        f->cxTextEditKnr->setText(QStringLiteral("301"));
        f->btnHentUtskrift->click();
        EXPECT_EQ(messages.lastText(), QStringLiteral("Du m\u00e5 fylle inn en gyldig matrikkel.\r\nMinimum Kommunenr, "
                                                      "Gnr og Bnr."));
        EXPECT_EQ(antall(tjeneste.kall(), "/pdf"), 0u);

        f->cxTextEditGnr->setText(QStringLiteral("12"));
        f->cxTextEditBnr->setText(QStringLiteral("5"));
        // Knr 301 is padded to 0301 and the two fields left empty count as 0, which gives
        // 0301-12-5-0-0 in the file name.
        f->btnHentUtskrift->click();
        // The choice decides the end of the file name: index 0 adds nothing, 1 adds " - teknisk"
        // and 2 would add " - historisk". The two searches therefore leave two files, and Return
        // in the Bnr field does the same as the button.
        f->RadioGroup1->setCurrentIndex(1);
        QTest::keyClick(f->cxTextEditBnr, Qt::Key_Return);
        EXPECT_TRUE(QFileInfo::exists(mappe + "/Elektronisk utskrift av grunnbok (0301-12-5-0-0).pdf"));
        EXPECT_TRUE(QFileInfo::exists(mappe + "/Elektronisk utskrift av grunnbok (0301-12-5-0-0) - teknisk.pdf"));
        EXPECT_EQ(f->gtDocumentViewer1->sider(), 1);
        f->show();
        QTest::qWait(400); // the viewer renders its pages in the background
        tb::test::grabToPng(f, QStringLiteral("ravnlys_frisok_utskrift"));

        // A reply that is no PDF: refused, the shown document kept, nothing saved.
        const QByteArray vist = f->gtDocumentViewer1->data();
        tjeneste.svar("/pdf", {200, "<html>Vedlikehold</html>", "text/html"});
        // A kind not fetched before, so its file name is new and a file found under it could come
        // only from the refused reply.
        f->RadioGroup1->setCurrentIndex(2);
        f->btnHentUtskrift->click();
        EXPECT_TRUE(messages.lastText().contains(QStringLiteral("ikke et PDF-dokument")));
        EXPECT_EQ(f->gtDocumentViewer1->data(), vist);
        EXPECT_FALSE(QFileInfo::exists(mappe + "/Elektronisk utskrift av grunnbok (0301-12-5-0-0) - historisk.pdf"));

        // A person: invalid number refused, valid one saved.
        f->cxPageControl1->setCurrentIndex(0);
        f->cxTextEditOffNr->setText(QStringLiteral("01017010171"));
        f->btnHentOversikt->click();
        EXPECT_EQ(messages.lastText(),
                  QStringLiteral("Du m\u00e5 fylle inn et gyldig f\u00f8dselsnummer eller org.nummer."));
        f->cxTextEditOffNr->setText(kPersonnr);
        f->btnHentOversikt->click();
        EXPECT_TRUE(QFileInfo::exists(mappe + "/Elektronisk utskrift av grunnbok (" + kPersonnr + ").pdf"));
        QTest::qWait(400);
        tb::test::grabToPng(f, QStringLiteral("ravnlys_frisok_oversikt"));

        // "Lagre som pdf" adds the extension to a name given without one.
        messages.files.push_back(data + QStringLiteral("/kopi"));
        f->btnLagre->click();
        EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/kopi.pdf")));
        f->btnAvslutt->click();
    });
    // The number given here is what the requests must carry as X-CURRENT-TUNBYTTE; the folder for
    // saving comes separately through VisModal(). The identifier request is left out of that
    // check.
    FrisokVindu f(nullptr, QStringLiteral("0012"));
    EXPECT_TRUE(f.VisModal(mappe));
    for (const auto &k : tjeneste.kall())
        if (k.path != "/api/getRlId")
            EXPECT_EQ(k.header("X-CURRENT-TUNBYTTE"), "0012") << k.path;
}

TEST_F(RavnlysVinduer, WithoutACaseNothingIsSaved)
{
    godtaVilkar();
    naarModal<FrisokVindu>([&](FrisokVindu *f) {
        EXPECT_FALSE(f->lbAutomatiskLagring->isVisible());
        f->cxTextEditOffNr->setText(kPersonnr);
        f->btnHentOversikt->click();
        EXPECT_EQ(f->gtDocumentViewer1->sider(), 1);
        // HTTP 500: the error box, the viewer keeps its document.
        tjeneste.svar("/test/overview/" + kPersonnr.toStdString(), {500, "feil"});
        f->btnHentOversikt->click();
        EXPECT_TRUE(messages.lastText().contains(QStringLiteral("HTTP-status 500")));
        // The number is part of the address that failed, so a message quoting that address would
        // reveal it.
        EXPECT_FALSE(messages.lastText().contains(kPersonnr));
        EXPECT_EQ(f->gtDocumentViewer1->sider(), 1);

        // Another search answered with no PDF: "Lagre som pdf" offers the
        // shown document's name and writes that document.
        f->cxTextEditOffNr->setText(QStringLiteral("987654325"));
        f->btnHentOversikt->click();
        // Taken while 987654325 is on screen. The next search leaves 974760673 in the field but
        // not in the viewer, so a name built from the field would differ from the one expected
        // below.
        const QByteArray vist = f->gtDocumentViewer1->data();
        tjeneste.svar("/test/overview/974760673", {200, "<html>Vedlikehold</html>", "text/html"});
        f->cxTextEditOffNr->setText(QStringLiteral("974760673"));
        f->btnHentOversikt->click();
        EXPECT_TRUE(messages.lastText().contains(QStringLiteral("ikke et PDF-dokument")));
        // The recorder hands out this path when the file dialog asks; the name the window
        // suggested is read from the text of the last entry.
        messages.files.push_back(data + QStringLiteral("/lagret.pdf"));
        f->btnLagre->click();
        EXPECT_EQ(messages.entries.back().text, QStringLiteral("Elektronisk utskrift av grunnbok (987654325).pdf"));
        EXPECT_EQ(tb::test::readBytes(data + QStringLiteral("/lagret.pdf")), vist);
        f->reject();
    });
    FrisokVindu f;
    EXPECT_FALSE(f.VisModal(QString()));
    // Without a case number the header is still sent, with "Felles" as its value.
    EXPECT_EQ(tjeneste.kall().back().header("X-CURRENT-TUNBYTTE"), "Felles");
    EXPECT_FALSE(QFileInfo::exists(sak + QStringLiteral("/Grunnbok")));
}

TEST_F(RavnlysVinduer, OverviewOfTheSellerFillsTheData)
{
    // Declared outside the block so that both fetches work on the same data: the first is given up
    // and the last one fails.
    EiendomOversikt dm;
    {
        godtaVilkar(false);
        EiendomHenter v(dm);
        v.FSokPersonNummer = kPersonnr;
        EXPECT_FALSE(v.VisModal(sak + QStringLiteral("/Grunnbok")));
        // The log gets its line for a completed fetch, not for one given up at the terms.
        EXPECT_TRUE(tb::TextFile::readLines(sak + QStringLiteral("/Logg.txt")).isEmpty());
    }
    godtaVilkar();
    EiendomHenter v(dm);
    v.FSokPersonNummer = kPersonnr;
    EXPECT_TRUE(v.VisModal(sak + QStringLiteral("/Grunnbok")));
    // Stops the test on a wrong count, since index 2 is read right after.
    ASSERT_EQ(dm.RecordCount(), 3);
    EXPECT_EQ(dm.ClientDataSetEiendom()[2].Kommune, QStringLiteral("Midtre Gauldal"));
    EXPECT_EQ(v.GeneratedFileName(), QStringLiteral("Eiendomsoversikt (") + kPersonnr + ")");
    EXPECT_TRUE(
        tb::TextFile::readLines(sak + QStringLiteral("/Logg.txt")).value(0).endsWith("Ravnlys: Eiendomsoversikt"));
    EXPECT_EQ(tjeneste.kall().back().header("X-CURRENT-TUNBYTTE"), "0012");
    // This window fills dm and the log; the folder it was given gets no document and is not even
    // created.
    EXPECT_FALSE(QFileInfo::exists(sak + QStringLiteral("/Grunnbok")));

    // A failed search leaves the data as it was.
    tjeneste.svar("/grunnbok-search", {200, "[{\"key\": "});
    godtaVilkar();
    EXPECT_FALSE(v.VisModal(QString()));
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Feil ved initialisering av tjenesten:\r\n[")));
    EXPECT_EQ(dm.RecordCount(), 3);
}

TEST(RavnlysLoggHoder, TheTokenGoesToTheServiceOriginOnly)
{
    KtoInnstillinger inn;
    inn.URL = QStringLiteral("https://tjeneste.example.no");
    inn.Token = QStringLiteral("hemmelig");
    struct Tilfelle {
        const char *adresse;
        bool token;
    };
    // Scheme, host and port must all match. The second address does: host names ignore case and
    // 443 is the default port of https. The third merely begins with the same characters, so
    // comparing text by prefix would send the token to another host. A user name in the address
    // also rules the token out.
    const Tilfelle tilfeller[] = {
        {"https://tjeneste.example.no/public/customer/view", true},
        {"https://TJENESTE.example.no:443/public/customer/view?side=2", true},
        {"https://tjeneste.example.no.evil.example/public/customer/view", false},
        {"https://tjeneste.example.no:8443/public/customer/view", false},
        {"http://tjeneste.example.no/public/customer/view", false},
        {"https://user@tjeneste.example.no/public", false},
        {"https://evil.example/?u=https://tjeneste.example.no", false},
    };
    for (const Tilfelle &c : tilfeller) {
        const auto hoder = BruksloggVindu::Hoder(QUrl(QString::fromLatin1(c.adresse)), inn);
        EXPECT_EQ(hoder.size(), c.token ? 1 : 0) << c.adresse;
        if (c.token)
            EXPECT_EQ(hoder.value(0), "Authentication: hemmelig");
    }
}

TEST_F(RavnlysVinduer, UsageLogPage)
{
    KtoInnstillinger inn = KtoInnstillinger::Les(prog, QStringLiteral("2025.1"));
    // The constructor fetches the page itself: the text and the one request are there before
    // show().
    BruksloggVindu w(inn);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ravnlys Logg"));
    EXPECT_TRUE(w.WebBrowser1->toPlainText().contains(QStringLiteral("Grunnboksutskrift")));
    auto kall = tjeneste.kall();
    ASSERT_EQ(kall.size(), 1u);
    EXPECT_EQ(kall[0].target, "/public/customer/view");
    EXPECT_EQ(kall[0].count("Authentication"), 1u);
    w.show();
    QTest::qWait(50);
    tb::test::grabToPng(&w, QStringLiteral("ravnlys_logg"));

    // A link inside the service is fetched with the token; one outside goes
    // to the desktop without any request.
    emit w.WebBrowser1->anchorClicked(QUrl(QStringLiteral("/public/customer/view?side=2")));
    // kall is a copy taken earlier and has to be read again to see the new request. The relative
    // link was resolved against the service's address.
    kall = tjeneste.kall();
    ASSERT_EQ(kall.size(), 2u);
    EXPECT_EQ(kall[1].target, "/public/customer/view?side=2");
    EXPECT_EQ(kall[1].header("Authentication"), GrunnbokTjeneste::Token.toStdString());
    emit w.WebBrowser1->anchorClicked(QUrl(QStringLiteral("https://www.kartverket.no/")));
    EXPECT_EQ(tjeneste.kall().size(), 2u);
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], QUrl(QStringLiteral("https://www.kartverket.no/")));

    // Without a token the service refuses the page: its own page says why.
    inn.Token.clear();
    BruksloggVindu uten(inn);
    EXPECT_EQ(uten.WebBrowser1->toPlainText(), QStringLiteral("Ikke p\u00e5logget"));
    // A refusal without a page of its own names the status.
    tjeneste.svar("/public/customer/view", {403, "", "text/html"});
    BruksloggVindu tom(inn);
    EXPECT_TRUE(tom.WebBrowser1->toPlainText().contains(QStringLiteral("HTTP-status 403")))
        << tom.WebBrowser1->toPlainText().toStdString();
}

// The page says what went wrong, never with the token, and hands only web
// and mail links to the desktop.
TEST_F(RavnlysVinduer, UsageLogPageFailuresAndLinks)
{
    KtoInnstillinger inn = KtoInnstillinger::Les(prog, QStringLiteral("2025.1"));
    struct Tilfelle {
        const char *navn;
        GrunnbokTjeneste::Svar svar;
        QString token;
        const char *tekst;
    };
    // The first row's reply is never used, as a token with a line break must stop the request. The
    // last row redirects to its own path, so following it would never end without a limit.
    const Tilfelle tilfeller[] = {
        {"token with CR LF", {}, GrunnbokTjeneste::Token + "\r\nX-Annet: 1",
         "Innloggingsn\u00f8kkelen (Token) til webtjenesten inneholder ugyldige tegn."},
        {"redirect to another host", {302, "", "text/html", 0, 0, "http://127.0.0.2:9/public/customer/view"},
         GrunnbokTjeneste::Token, "videre til en annen adresse (http://127.0.0.2:9/public/customer/view)"},
        {"too many redirects", {302, "", "text/html", 0, 0, "/public/customer/view"}, GrunnbokTjeneste::Token,
         "for mange omdirigeringer"},
    };
    for (const Tilfelle &c : tilfeller) {
        SCOPED_TRACE(c.navn);
        // Clears the requests of the previous row; the check for an empty list below depends on
        // it.
        tjeneste.glem();
        tjeneste.svar("/public/customer/view", c.svar);
        inn.Token = c.token;
        BruksloggVindu w(inn);
        const QString tekst = w.WebBrowser1->toPlainText();
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(c.tekst))) << tekst.toStdString();
        // Empty brackets would mean that the text was built without the address or reason meant to
        // stand in them.
        EXPECT_FALSE(tekst.contains(QStringLiteral("()")));
        EXPECT_FALSE(tekst.contains(GrunnbokTjeneste::Token)) << tekst.toStdString();
        // True for the first row alone, whose token has the line break added.
        if (c.token != GrunnbokTjeneste::Token) {
            EXPECT_TRUE(tjeneste.kall().empty()); // nothing sent
        }
        if (c.svar.status == 302 && !QString::fromStdString(c.svar.location).startsWith(u'/')) {
            w.show();
            tb::test::grabToPng(&w, QStringLiteral("ravnlys_logg_omdirigert"));
        }
    }

    // Without the service's address: where it is set and whom to ask, as
    // the other land-register windows say; nothing is sent.
    {
        tjeneste.glem();
        // A copy, so that inn keeps the address for the links at the end.
        KtoInnstillinger uten = inn;
        uten.URL.clear();
        BruksloggVindu w(uten);
        const QString tekst = w.WebBrowser1->toPlainText();
        EXPECT_TRUE(tekst.contains(QStringLiteral("Webtjenestens adresse er ikke satt."))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(RavnlysOppsettHjelp())) << tekst.toStdString();
        EXPECT_TRUE(tjeneste.kall().empty());
    }

    inn.Token = GrunnbokTjeneste::Token;
    tjeneste.svar("/public/customer/view", {200, "<html><body>Logg</body></html>", "text/html"});
    BruksloggVindu w(inn);
    for (const char *lenke : {"file:///etc/passwd", "smb://server/del/fil.exe", "javascript:alert(1)",
                              "mailto:kontor@example.no", "https://example.no/om"})
        emit w.WebBrowser1->anchorClicked(QUrl(QString::fromLatin1(lenke)));
    // Of the five links the first three are dropped, and the two kept arrive in the order they
    // were clicked.
    ASSERT_EQ(shell.opened.size(), 2u);
    EXPECT_EQ(shell.opened[0], QUrl(QStringLiteral("mailto:kontor@example.no")));
    EXPECT_EQ(shell.opened[1], QUrl(QStringLiteral("https://example.no/om")));
}

} // namespace

TB_GUI_TEST_MAIN()
