/*
 * Gives each test fresh folders and global state. SetUp loads the settings from prog, points them
 * at data and publishes them before the other globals are initialised; TearDown takes the globals
 * down in reverse order.
 */
#include "ProgramDataTest.h"

#include "Konstanter.h"
#include "AktivTilstand.h"

#include <QDateTime>
#include <QDir>

namespace tb::test {

ProgramDataTest::ProgramDataTest()
    : clock(QDateTime(QDate(2025, 3, 5), QTime(14, 7, 31)))
{}

// Defined here because the header only forward-declares the type konst owns, and unique_ptr needs
// it complete to delete it.
ProgramDataTest::~ProgramDataTest() = default;

void ProgramDataTest::SetUp()
{
    ASSERT_TRUE(tmp.isValid());
    prog = tmp.path() + QStringLiteral("/prog");
    data = tmp.path() + QStringLiteral("/data");
    QDir().mkpath(prog);
    QDir().mkpath(data);
    konst = std::make_unique<KvernloInnstillinger>(prog);
    konst->HentSYS();
    konst->SetDataDir(data);
    KvernloKonstanter = konst.get();
    InitialiserVXGlobals();
}

void ProgramDataTest::TearDown()
{
    FrigjorVXGlobals();
    KvernloKonstanter = nullptr;
}

} // namespace tb::test
