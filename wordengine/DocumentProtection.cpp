// Document protection: the w:documentProtection element of the settings part.
#include "DocumentCore.h"
#include "DocumentHelpers.h"
#include "EOleException.h"
#include "WordConstants.h"

namespace tb::word {

namespace {

const char *const kSettingsBeforeProtection[] = {"writeProtection",
                                                 "view",
                                                 "zoom",
                                                 "removePersonalInformation",
                                                 "removeDateAndTime",
                                                 "doNotDisplayPageBoundaries",
                                                 "displayBackgroundShape",
                                                 "printPostScriptOverText",
                                                 "printFractionalCharacterWidth",
                                                 "printFormsData",
                                                 "embedTrueTypeFonts",
                                                 "embedSystemFonts",
                                                 "saveSubsetFonts",
                                                 "saveFormsData",
                                                 "mirrorMargins",
                                                 "alignBordersAndEdges",
                                                 "bordersDoNotSurroundHeader",
                                                 "bordersDoNotSurroundFooter",
                                                 "gutterAtTop",
                                                 "hideSpellingErrors",
                                                 "hideGrammaticalErrors",
                                                 "activeWritingStyle",
                                                 "proofState",
                                                 "formsDesign",
                                                 "attachedTemplate",
                                                 "linkStyles",
                                                 "stylePaneFormatFilter",
                                                 "stylePaneSortMethod",
                                                 "documentType",
                                                 "mailMerge",
                                                 "revisionView",
                                                 "trackRevisions",
                                                 "doNotTrackMoves",
                                                 "doNotTrackFormatting"};

} // namespace

pugi::xml_node DocumentCore::settingsRoot(bool create)
{
    return relatedRoot(*pkg, mainPart, "settings", create);
}

int DocumentCore::protectionType()
{
    if (m_protectionCache == -2)
        m_protectionCache = readProtectionType();
    return m_protectionCache;
}

int DocumentCore::readProtectionType()
{
    pugi::xml_node root = settingsRoot(false);
    if (!root)
        return wdNoProtection;
    const WordNames sn = WordNames::forRoot(root);
    pugi::xml_node dp = sn.child(root, "documentProtection");
    if (!dp || !onOffValue(sn.attr(dp, "enforcement").value()) || !sn.attr(dp, "enforcement"))
        return wdNoProtection;
    const QByteArray edit(sn.attr(dp, "edit").value());
    if (edit == "readOnly")
        return wdAllowOnlyReading;
    if (edit == "comments")
        return wdAllowOnlyComments;
    if (edit == "trackedChanges")
        return wdAllowOnlyRevisions;
    if (edit == "forms")
        return wdAllowOnlyFormFields;
    return wdNoProtection;
}

void DocumentCore::requireEditable()
{
    const int t = protectionType();
    if (t == wdAllowOnlyComments || t == wdAllowOnlyFormFields || t == wdAllowOnlyReading)
        EOleException::raise(err::CommandNotAvailable);
}

void DocumentCore::requireCommentable()
{
    const int t = protectionType();
    if (t == wdAllowOnlyFormFields || t == wdAllowOnlyReading)
        EOleException::raise(err::CommandNotAvailable);
}

void DocumentCore::protect(int type, const QString &password)
{
    if (protectionType() != wdNoProtection)
        EOleException::raise(err::AlreadyProtected);
    if (!password.isEmpty())
        EOleException::raise(err::NotSupported, QStringLiteral("passord på beskyttelse"));
    const char *edit = nullptr;
    switch (type) {
    case wdAllowOnlyRevisions:
        edit = "trackedChanges";
        break;
    case wdAllowOnlyComments:
        edit = "comments";
        break;
    case wdAllowOnlyFormFields:
        edit = "forms";
        break;
    case wdAllowOnlyReading:
        edit = "readOnly";
        break;
    default:
        EOleException::raise(err::ValueOutOfRange);
    }
    pugi::xml_node root = settingsRoot(true);
    const WordNames sn = WordNames::forRoot(root);
    pugi::xml_node dp = sn.child(root, "documentProtection");
    if (!dp) {
        pugi::xml_node after;
        for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
            for (const char *n : kSettingsBeforeProtection)
                if (sn.is(c, n))
                    after = c;
        const std::string name = sn.q("documentProtection");
        dp = after ? root.insert_child_after(name.c_str(), after) : root.prepend_child(name.c_str());
    }
    while (dp.first_attribute())
        dp.remove_attribute(dp.first_attribute());
    sn.setAttr(dp, "edit", edit);
    sn.setAttr(dp, "enforcement", "1");
    m_protectionCache = -2;
    pkg->markChanged(pkg->relatedPart(mainPart, QStringLiteral("settings")));
    changed = true;
}

void DocumentCore::unprotect(const QString &password)
{
    pugi::xml_node root = settingsRoot(false);
    if (!root || protectionType() == wdNoProtection)
        return;
    const WordNames sn = WordNames::forRoot(root);
    pugi::xml_node dp = sn.child(root, "documentProtection");
    const bool hasPassword = sn.attr(dp, "hash") || sn.attr(dp, "hashValue");
    if (hasPassword)
        EOleException::raise(password.isEmpty() ? err::BadPassword : err::NotSupported,
                             QStringLiteral("passord på beskyttelse"));
    sn.setAttr(dp, "enforcement", "0");
    m_protectionCache = -2;
    pkg->markChanged(pkg->relatedPart(mainPart, QStringLiteral("settings")));
    changed = true;
}

} // namespace tb::word
