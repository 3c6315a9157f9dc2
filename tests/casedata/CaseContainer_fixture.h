#pragma once

// The main program's road to the case window: the container, the register's
// case list and the case window as page 2. beforeOpen adds cases before the
// list is read.

#include "CaseWindow_fixture.h"
#include "KvernloPages.h"

#include "TunbytteOversikt.h"
#include "Konstanter.h"
#include "TunbytteVindu.h"
#include "Hovedvindu.h"

#include <QApplication>

#include <memory>

class CaseContainerTest : public CaseWindowTest {
protected:
    void SetUp() override
    {
        CaseWindowTest::SetUp();
        beforeOpen();
        RegistrerSakVindu();
        container = std::make_unique<Hovedvindu>();
        DM_TunbytteOversikt->HentTunbytteOversikt();
    }
    void TearDown() override
    {
        container.reset();
        Hovedvindu::RegisterPage(vxformsTunbytteDetaljer, {});
        TunbytteVindu::SetTilbakeTilOversikt({});
        // A test may have set the document choice.
        TunbytteVindu::RegisterDokumentValg({});
        CaseWindowTest::TearDown();
    }
    virtual void beforeOpen() {}
    static void settle()
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<Hovedvindu> container;
};
