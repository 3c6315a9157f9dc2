// The PDF viewer shown document after document, as the land-register pages
// do: it keeps nothing of the documents it showed before.

#include "PdfVisning.h"
#include "gui_main.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
extern std::atomic<long long> levende;
}

void *operator new(std::size_t n)
{
    void *p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    ++levende;
    return p;
}
void *operator new[](std::size_t n)
{
    return operator new(n);
}
void operator delete(void *p) noexcept
{
    if (p) {
        --levende;
        std::free(p);
    }
}
void operator delete[](void *p) noexcept
{
    operator delete(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    operator delete(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    operator delete(p);
}

namespace {

QByteArray enSide(const QString &tekst)
{
    QByteArray pdf;
    QBuffer b(&pdf);
    b.open(QIODevice::WriteOnly);
    {
        QPdfWriter w(&b);
        QPainter p(&w);
        p.drawText(QPointF(400, 800), tekst);
    }
    return pdf;
}

// Objects made with new and not deleted yet, in the whole program.
std::atomic<long long> levende{0};

long long iLive()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return levende.load();
}

// What the viewer shows once it has rendered.
QImage bilde(tb::PdfVisning &v)
{
    QTest::qWait(400); // the pages render in the background
    return v.grab().toImage();
}

} // namespace

TEST(PdfVisning, ANewDocumentShowsItsOwnPages)
{
    const QByteArray a = enSide(QStringLiteral("Grunnboksutskrift")), b = enSide(QStringLiteral("OVERSIKT OVER"));
    tb::PdfVisning v, ny;
    for (tb::PdfVisning *w : {&v, &ny}) {
        w->resize(400, 300);
        w->show();
    }
    ASSERT_TRUE(v.visData(a));
    const QImage forste = bilde(v);
    ASSERT_TRUE(v.visData(b));
    ASSERT_TRUE(ny.visData(b));
    const QImage andre = bilde(v);
    EXPECT_NE(andre, forste);
    EXPECT_EQ(andre, bilde(ny));
    EXPECT_FALSE(v.visData("ingen pdf"));
    EXPECT_FALSE(v.harDokument());
}

TEST(PdfVisning, ShowingDocumentAfterDocumentKeepsNothingBehind)
{
    const QByteArray pdf = enSide(QStringLiteral("Grunnboksutskrift"));
    tb::PdfVisning v;
    v.resize(400, 300);
    // One document a turn of the event loop, as a user shows them.
    const auto vis = [&] {
        const bool lest = v.visData(pdf);
        QCoreApplication::processEvents();
        return lest;
    };
    for (int i = 0; i < 50; ++i) // caches settle
        ASSERT_TRUE(vis());
    constexpr int Ganger = 2000;
    const long long for_ = iLive();
    for (int i = 0; i < Ganger; ++i)
        vis();
    const long long etter = iLive();
    EXPECT_EQ(v.sider(), 1);
    // Every document shown used to leave its view's layout item behind, and
    // the pieces of each view the library never frees.
    EXPECT_LT(etter - for_, Ganger / 10) << etter - for_ << " objects kept after " << Ganger << " documents";
}

TB_GUI_TEST_MAIN()
