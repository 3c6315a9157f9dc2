#include "Office_14_2010_WordInterfaceUnit.h"

#include "WordEngine.h"

Office_14_2010_WordInterface::Office_14_2010_WordInterface()
    : WordEngineInterface(QStringLiteral("TOffice_14_2010_WordInterface"), 14)
{}

void Office_14_2010_WordInterface::OpenDocument(const QString &FileName)
{
    WordEngineInterface::OpenDocument(FileName);
    SetWordApplication_ActiveWindow_View_PrintView();
}

int Office_14_2010_WordInterface::SetWordApplication_ActiveWindow_View(int ViewType)
{
    tb::word::View &view = GetWordApplication_ActiveWindow_View();
    const int old = view.type();
    view.setType(ViewType);
    return old;
}

int Office_14_2010_WordInterface::SetWordApplication_ActiveWindow_View_PrintView()
{
    return SetWordApplication_ActiveWindow_View(tb::word::wdPrintView);
}

void Office_14_2010_WordInterface::Word2013RunSwitchToPrintViewModeOnFailure(const std::function<void()> &Proc)
{
    Log(QStringLiteral("Word2013RunSwitchToPrintViewModeOnFailure()"));
    try {
        Proc();
        return;
    } catch (const tb::word::EOleException &e) {
        Log(QStringLiteral("Outer"));
        Log(e);
        if (e.errorCode() != tb::word::err::CommandNotAvailable)
            throw;
    }
    const int oldViewType = SetWordApplication_ActiveWindow_View_PrintView();
    Log(QStringLiteral("OldViewType_ = %1").arg(oldViewType));
    auto restore = [&] {
        SetWordApplication_ActiveWindow_View(oldViewType);
        Log(QStringLiteral("Restored CurrentView.type_ to %1").arg(oldViewType));
    };
    try {
        Proc();
    } catch (const tb::word::EOleException &e) {
        Log(QStringLiteral("Inner"));
        Log(e);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void Office_14_2010_WordInterface::RunViewSensitive(const std::function<void()> &Proc)
{
    Word2013RunSwitchToPrintViewModeOnFailure(Proc);
}
