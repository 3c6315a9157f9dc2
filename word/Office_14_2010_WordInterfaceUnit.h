#pragma once

#include "WordEngineInterfaceUnit.h"

// Word major versions 14 to 16: documents open in print view, and commands
// Word refuses with 800A11FD are tried once more in print view.
class Office_14_2010_WordInterface : public WordEngineInterface {
public:
    Office_14_2010_WordInterface();

    using WordEngineInterface::OpenDocument;
    void OpenDocument(const QString &FileName) override;

    // Sets the active window's view type; returns the type it had.
    int SetWordApplication_ActiveWindow_View(int ViewType);
    int SetWordApplication_ActiveWindow_View_PrintView();
    // Runs Proc; when Word refuses with 800A11FD, runs it once more in print
    // view (an automation error of that second run is logged and dropped)
    // and sets the view back.
    void Word2013RunSwitchToPrintViewModeOnFailure(const std::function<void()> &Proc);

protected:
    void RunViewSensitive(const std::function<void()> &Proc) override;
    int DeletePageCount() const override { return 0; }
};
