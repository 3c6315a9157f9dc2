// The register reads its cases alongside building itself: what it shows is
// what the case list read directly holds, each time it is opened.

#include "Register_fixture.h"

#include "RegisterSide.h"
#include "gui_main.h"

#include <QApplication>
#include <QFile>

using namespace registertest;
using Felt = TunbytteOversikt::Felt;

namespace {

// Every field of every row, in the model's order, then the current row.
QStringList rowsOf(const TunbytteOversikt &liste)
{
    QStringList out;
    for (int r = 0; r < liste.RecordCount(); ++r) {
        QStringList felt;
        for (int k = 0; k < Felt::AntallFelt; ++k)
            felt << TunbytteOversikt::FeltTekst(liste.Row(r), k);
        out << felt.join(u'|');
    }
    out << QStringLiteral("current %1").arg(liste.CurrentRow());
    return out;
}

// The folders of the rows in the order the window shows them.
QStringList shownFolders(const RegisterSide &f)
{
    QStringList out;
    const QAbstractItemModel *m = f.tlTunbytter->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, Felt::TunbytteKatalog).data().toString();
    return out;
}

} // namespace

class RegisterReading : public RegisterTest {
protected:
    // More cases than the reading threads take at once, every third with
    // ticked checklist points, every tenth archived.
    void writeManyCases() const
    {
        for (int nr = 20; nr < 620; ++nr) {
            writeCase(nr, QStringLiteral("Selger %1").arg(nr % 37), QStringLiteral("G\u00e5rd %1").arg(nr % 53),
                      QStringLiteral("%1.0%2.2%3").arg(10 + nr % 18).arg(1 + nr % 9).arg(nr % 6),
                      QStringLiteral("Bente Aas"), nr % 10 != 0);
            if (nr % 3 == 0)
                tb::test::writeText1252(casePath(nr) + QStringLiteral("/Sjekkliste.txt"),
                                        {QStringLiteral("A=True"), QStringLiteral("B=") + (nr % 2 ? "True" : "False")});
        }
    }

    // The window's rows, order and current row against the list read
    // directly, sorted the same way.
    void expectWindowAsDirect()
    {
        auto *f = new RegisterSide;
        f->show();
        QApplication::processEvents();
        const QStringList vist = rowsOf(*DM_TunbytteOversikt);
        const QStringList folders = shownFolders(*f);
        const QString current = DM_TunbytteOversikt->Current().TunbytteKatalog;
        const QModelIndex ci = f->tlTunbytter->currentIndex();
        EXPECT_EQ(f->tlTunbytter->model()->index(ci.row(), Felt::TunbytteKatalog).data().toString(), current);
        delete f;

        TunbytteOversikt direkte;
        direkte.HentTunbytteOversikt();
        direkte.LocateKatalog(KvernloKonstanter->GetCurrTunbytteDir());
        EXPECT_EQ(vist, rowsOf(direkte));
        TunbytteSortModel sortert;
        sortert.setSourceModel(&direkte);
        sortert.SetNokler({{Felt::TunbytteNavn, Qt::AscendingOrder}, {Felt::OpprettetDato, Qt::DescendingOrder}});
        QStringList order;
        for (int r = 0; r < sortert.rowCount(); ++r)
            order << sortert.index(r, Felt::TunbytteKatalog).data().toString();
        EXPECT_EQ(folders, order);
        EXPECT_EQ(current, casePath(3));
    }
};

TEST_F(RegisterReading, ShowsTheRowsTheListReadsDirectlyAndACaseWrittenSince)
{
    writeManyCases();
    writeUser({QStringLiteral("Navn=Kari"), QStringLiteral("AktivtTunbytte=3"),
               QStringLiteral("TBO.SorteringTunbyttenavn=soAscending"),
               QStringLiteral("TBO.SorteringEOpprettetdato=soDescending")});
    ASSERT_NO_FATAL_FAILURE(expectWindowAsDirect());
    EXPECT_EQ(DM_TunbytteOversikt->RecordCount(), 12 + 540);

    // Between two openings: a new case with a checklist, a point ticked in
    // another, one case archived.
    writeCase(700, QStringLiteral("Ny Selger"), QStringLiteral("Nyg\u00e5rden"), QStringLiteral("01.03.25"),
              QStringLiteral("Kari R\u00e5dgiver"), true);
    tb::test::writeText1252(casePath(700) + QStringLiteral("/Sjekkliste.txt"), {QStringLiteral("A=True")});
    tb::test::writeText1252(casePath(21) + QStringLiteral("/Sjekkliste.txt"),
                            {QStringLiteral("A=True"), QStringLiteral("B=True"), QStringLiteral("C=True")});
    writeCase(22, QStringLiteral("Selger 22"), QStringLiteral("G\u00e5rd 22"), QStringLiteral("01.01.24"),
              QStringLiteral("Bente Aas"), false);
    ASSERT_NO_FATAL_FAILURE(expectWindowAsDirect());
    EXPECT_EQ(DM_TunbytteOversikt->RecordCount(), 12 + 540);
    ASSERT_TRUE(DM_TunbytteOversikt->LocateKatalog(casePath(700)));
    EXPECT_EQ(DM_TunbytteOversikt->Current().StatusAntall, QStringLiteral("1 av 15"));
    ASSERT_TRUE(DM_TunbytteOversikt->LocateKatalog(casePath(21)));
    EXPECT_EQ(DM_TunbytteOversikt->Current().StatusAntall, QStringLiteral("3 av 15"));
    EXPECT_FALSE(DM_TunbytteOversikt->LocateKatalog(casePath(22)));
}

TEST_F(RegisterReading, ACaseThatCannotBeReadLeavesTheOthersShown)
{
    writeManyCases();
    writeUser({QStringLiteral("Navn=Kari"), QStringLiteral("AktivtTunbytte=3"),
               QStringLiteral("TBO.SorteringTunbyttenavn=soAscending"),
               QStringLiteral("TBO.SorteringEOpprettetdato=soDescending")});
    // Info.txt a folder; Info.txt in UTF-16 without a byte-order mark; a
    // checklist that is a folder.
    QFile::remove(casePath(31) + QStringLiteral("/Info.txt"));
    QDir().mkpath(casePath(31) + QStringLiteral("/Info.txt"));
    QFile utf16(casePath(32) + QStringLiteral("/Info.txt"));
    ASSERT_TRUE(utf16.open(QIODevice::WriteOnly | QIODevice::Truncate));
    utf16.write(QByteArray("A\0k\0t\0i\0v\0=\0T\0r\0u\0e\0", 20));
    utf16.close();
    QFile::remove(casePath(33) + QStringLiteral("/Sjekkliste.txt"));
    QDir().mkpath(casePath(33) + QStringLiteral("/Sjekkliste.txt"));

    ASSERT_NO_FATAL_FAILURE(expectWindowAsDirect());
    EXPECT_EQ(DM_TunbytteOversikt->RecordCount(), 12 + 540 - 2);
    EXPECT_FALSE(DM_TunbytteOversikt->LocateKatalog(casePath(31)));
    EXPECT_FALSE(DM_TunbytteOversikt->LocateKatalog(casePath(32)));
    ASSERT_TRUE(DM_TunbytteOversikt->LocateKatalog(casePath(33)));
    EXPECT_EQ(DM_TunbytteOversikt->Current().StatusAntall, QStringLiteral("0 av 15"));
    ASSERT_TRUE(DM_TunbytteOversikt->LocateKatalog(casePath(34)));
    EXPECT_EQ(DM_TunbytteOversikt->Current().StatusAntall, QStringLiteral("0 av 15"));
    ASSERT_TRUE(DM_TunbytteOversikt->LocateKatalog(casePath(36)));
    EXPECT_EQ(DM_TunbytteOversikt->Current().StatusAntall, QStringLiteral("1 av 15"));
}

TB_GUI_TEST_MAIN()
