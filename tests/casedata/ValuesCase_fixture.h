#pragma once

// The case pages with what the values page and its dialogs read from the
// program folder: the rates, the cost and annuity reports with their style
// sheet, the annuity tables, and a page setup file of the run.

#include "CasePages_fixture.h"

#include "Konstanter.h"
#include "PageSetupStore.h"
#include "TestSupport.h"
#include "ValueDialogs_fixture.h"

#include <QString>
#include <QStringList>

class ValuesCaseTest : public CasePagesTest {
protected:
    void SetUp() override
    {
        using valuetest::u;
        ASSERT_NO_FATAL_FAILURE(CasePagesTest::SetUp());
        konst->SATSER.Aasete = 25;
        konst->SATSER.DokAvg = 2.5;
        writeFile(data + u("/DATA/Satser.txt"), {u("Ting=585"), u("Pant=585"), u("DokAvg=2,5"), u("Aasete=25")});
        for (const char *f : {"RAPPORTER/Omkostninger.html", "RAPPORTER/Rapporter.css", "RAPPORTER/BeregningAvKår.html",
                              "TABELLER/KaarAarIgjen.txt", "TABELLER/KaarFaktor.txt"}) {
            const QString navn = u(f);
            tb::test::writeBytes(prog + u("/") + navn,
                                 tb::test::readBytes(tb::test::sourceDir() + u("/programdir/") + navn));
        }
        tb::PageSetupStore::setSettingsFile(tmp.path() + u("/sideoppsett.ini"));
    }
    void TearDown() override
    {
        tb::PageSetupStore::setSettingsFile(QString());
        CasePagesTest::TearDown();
    }

    void skrivSentral(const QStringList &linjer) { writeFile(sentral(), linjer); }
};
