/*
 * Starts Kvernlo: settings, shared state and start-up configuration must be in place before the
 * pages are registered and the container is opened.
 */
#include "TunbytteApplication.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "Oppstart.h"
#include "KvernloPages.h"
#include "Hovedvindu.h"

int main(int argc, char *argv[])
{
    tb::Application app(argc, argv);
    InitialiserApplikasjon(app);

    // Also the exit code when DoStartupConfig returns false and no window opens.
    int rc = 1;
    try {
        // The settings object and the shared state, as the units start.
        InitialiserVXConstants();
        InitialiserVXGlobals();
        if (DoStartupConfig()) {
            RegistrerKvernloSider();
            Hovedvindu container;
            container.show();
            rc = app.exec();
        }
    } catch (...) {
        tb::Application::showUncaught(std::current_exception());
    }

    // The container is already destroyed here, and the release runs in the reverse order of the
    // set-up.
    FrigjorVXGlobals();
    FrigjorVXConstants();
    return rc;
}
