#pragma once

// A page of the case window. The case window creates a page when its
// navigation item is chosen, puts it into its page panel, and on every switch
// (and when the case window itself closes) calls FormClose, where the page
// saves its data, then frees it. A page with a non-zero Tag would be kept
// instead of freed; no page sets one.

#include "CaseContext.h"

#include <QString>
#include <QWidget>

class CasePage : public QWidget {
    Q_OBJECT
public:
    // The page of the case in context.
    explicit CasePage(const CaseContext &context);
    // The active case; aParentForm: the case window (may be null in tests).
    explicit CasePage(TunbytteVindu *aParentForm = nullptr);

    // Saves the page's data. Called once, before the page is freed; errors
    // reach the caller.
    virtual void FormClose() {}

    TunbytteVindu *ParentForm() const { return FParentForm; }
    const CaseContext &Context() const { return FContext; }
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }

protected:
    CaseContext FContext;
    TunbytteVindu *FParentForm = nullptr;

private:
    int FTag = 0;
};

// Stands in for a page that is not part of this build yet: an empty page.
class TomSide : public CasePage {
    Q_OBJECT
public:
    TomSide(const QString &className, const CaseContext &context);
};
