#pragma once

#include "WordEngineInterfaceUnit.h"

// Word major versions 10 to 12.
class TOffice_10_XP_WordInterface : public TWordEngineInterface {
public:
    TOffice_10_XP_WordInterface();

    void SetAllCommentsInline() override;
    bool GetHasActiveDocument() override;
    void SaveActiveDocumentAsPdf(const QString &FileName) override;

protected:
    int DeletePageCount() const override { return 1; }
};
