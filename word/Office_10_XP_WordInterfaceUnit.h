#pragma once

#include "WordEngineInterfaceUnit.h"

// Word major versions 10 to 12.
class Office_10_XP_WordInterface : public WordEngineInterface {
public:
    Office_10_XP_WordInterface();

    void SetAllCommentsInline() override;
    bool GetHasActiveDocument() override;
    void SaveActiveDocumentAsPdf(const QString &FileName) override;

protected:
    int DeletePageCount() const override { return 1; }
};
