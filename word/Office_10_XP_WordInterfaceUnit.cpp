#include "Office_10_XP_WordInterfaceUnit.h"

#include "WordEngine.h"

Office_10_XP_WordInterface::Office_10_XP_WordInterface()
    : WordEngineInterface(QStringLiteral("TOffice_10_XP_WordInterface"), 10)
{}

void Office_10_XP_WordInterface::SetAllCommentsInline()
{
    // This generation has no markup mode.
}

bool Office_10_XP_WordInterface::GetHasActiveDocument()
{
    try {
        if (GetWordApplication_Documents().count() == 0)
            return false;
        return WordApplicationReference().activeDocument() != nullptr;
    } catch (const tb::word::EOleException &e) {
        Log(e);
        if (e.errorCode() == tb::word::err::NoDocument)
            return false;
        throw;
    }
}

void Office_10_XP_WordInterface::SaveActiveDocumentAsPdf(const QString &)
{
    Log(QStringLiteral("WordApplication_ActiveDocument.ExportAsFixedFormat()"));
    throw EWordInterface(QStringLiteral("PDF er ikke støttet i denne Word-versjonen"));
}
