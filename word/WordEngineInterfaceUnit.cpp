#include "WordEngineInterfaceUnit.h"

#include "FileExtensionFilterBuilderUnit.h"
#include "FileSystem.h"
#include "WordEngine.h"

#include <algorithm>

using namespace tb::word;

namespace {

QString b01(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// TStringList.Text: every line followed by CR LF.
QString listText(const QStringList &list)
{
    QString text;
    for (const QString &line : list)
        text += line + QStringLiteral("\r\n");
    return text;
}

// TStringList.Sort: letter case ignored.
void sortList(QStringList &list)
{
    std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : QString::compare(a, b) < 0;
    });
}

} // namespace

namespace tb::wordlayer {

QString changeFileExt(const QString &fileName, const QString &extension)
{
    const qsizetype slash = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot > slash)
        return fileName.left(dot) + extension;
    return fileName + extension;
}

} // namespace tb::wordlayer

WordEngineInterface::WordEngineInterface(const QString &className, quint8 majorVersion)
    : FClassName(className)
{
    Log(QStringLiteral("%1.Create").arg(FClassName));
    SetWordVersion(majorVersion);
    // A new, invisible application of our own.
    FWordApplication = std::make_unique<Application>();
}

WordEngineInterface::~WordEngineInterface()
{
    FWordApplication->quit();
    FWordApplication.reset();
    Log(QStringLiteral("%1.Destroy").arg(FClassName));
}

// ---- Word's objects ----

Document &WordEngineInterface::GetWordApplication_ActiveDocument()
{
    Document *doc = FWordApplication->activeDocument();
    if (!doc)
        throw EWordInterfaceAccessViolation(QStringLiteral("ActiveDocument"));
    return *doc;
}

Bookmarks WordEngineInterface::GetWordApplication_ActiveDocument_Bookmarks()
{
    Document *doc = FWordApplication->activeDocument();
    if (!doc)
        throw EWordInterfaceAccessViolation(QStringLiteral("ActiveDocument.Bookmarks"));
    return doc->bookmarks();
}

Comments WordEngineInterface::GetWordApplication_ActiveDocument_Comments()
{
    Document *doc = FWordApplication->activeDocument();
    if (!doc)
        throw EWordInterfaceAccessViolation(QStringLiteral("ActiveDocument.Comments"));
    return doc->comments();
}

Window &WordEngineInterface::GetWordApplication_ActiveWindow()
{
    if (!FWordApplication->activeDocument())
        throw EWordInterfaceAccessViolation(QStringLiteral("ActiveWindow"));
    return FWordApplication->activeWindow();
}

View &WordEngineInterface::GetWordApplication_ActiveWindow_View()
{
    if (!FWordApplication->activeDocument())
        throw EWordInterfaceAccessViolation(QStringLiteral("ActiveWindow.View"));
    return FWordApplication->activeWindow().view();
}

Documents &WordEngineInterface::GetWordApplication_Documents()
{
    return FWordApplication->documents();
}

Selection WordEngineInterface::GetWordApplication_Selection()
{
    if (!FWordApplication->activeDocument())
        throw EWordInterfaceAccessViolation(QStringLiteral("Selection"));
    return FWordApplication->selection();
}

Range WordEngineInterface::GetWordApplication_SelectionRange()
{
    if (!FWordApplication->activeDocument())
        throw EWordInterfaceAccessViolation(QStringLiteral("Selection.Range"));
    return FWordApplication->selection().range();
}

void WordEngineInterface::RunViewSensitive(const std::function<void()> &Proc)
{
    Proc();
}

// ---- Operations ----

void WordEngineInterface::AddBookmark(const QString &iNewBookmarkName)
{
    Range r = GetWordApplication_SelectionRange();
    Log(QStringLiteral("WordApplication_ActiveDocument_Bookmark.Add(%1, Range.Start=%2, Range.End_=%3)")
            .arg(iNewBookmarkName)
            .arg(r.start())
            .arg(r.end()));
    GetWordApplication_ActiveDocument_Bookmarks().add(iNewBookmarkName, r);
}

void WordEngineInterface::AddCommentForAllBookmarks(const QString &iNewComment)
{
    Bookmarks bookmarks = GetWordApplication_ActiveDocument_Bookmarks();
    const int count = bookmarks.count();
    for (int i = 1; i <= count; ++i) {
        Range r = GetWordApplication_ActiveDocument_Bookmarks().item(i).range();
        Log(QStringLiteral("WordApplication_ActiveDocument_Comments.Add(Range.Start=%1, Range.End_=%2, %3)")
                .arg(r.start())
                .arg(r.end())
                .arg(iNewComment));
        GetWordApplication_ActiveDocument_Comments().add(r, iNewComment);
    }
}

void WordEngineInterface::AddDocument()
{
    Log(QStringLiteral("WordApplication_Documents.Add()"));
    GetWordApplication_Documents().add();
}

bool WordEngineInterface::BookmarkNameExists(const QString &iBookmarkName)
{
    const bool exists = GetWordApplication_ActiveDocument_Bookmarks().exists(iBookmarkName);
    Log(QStringLiteral("WordApplication_ActiveDocument_Bookmarks.Exists(%1) returns %2")
            .arg(iBookmarkName, b01(exists)));
    return exists;
}

void WordEngineInterface::CloseDocument(bool SaveChanges)
{
    Document &doc = GetWordApplication_ActiveDocument();
    Log(QStringLiteral("WordApplication_ActiveDocument.Close(%1)").arg(b01(SaveChanges)));
    doc.close(SaveChanges);
}

void WordEngineInterface::Copy()
{
    Selection sel = GetWordApplication_Selection();
    Log(QStringLiteral("WordApplication_Selection.Copy()"));
    sel.copy();
}

void WordEngineInterface::DeleteAllComments()
{
    if (GetWordApplication_ActiveDocument_Comments().count() > 0) {
        Log(QStringLiteral("WordApplication_ActiveDocument.DeleteAllComments()"));
        GetWordApplication_ActiveDocument().deleteAllComments();
    }
}

void WordEngineInterface::SetAllCommentsInline()
{
    GetWordApplication_ActiveWindow_View().setMarkupMode(wdInLineRevisions);
}

bool WordEngineInterface::DeleteBookmark(const QString &iBookmarkName)
{
    const bool exists = BookmarkNameExists(iBookmarkName);
    if (exists) {
        Log(QStringLiteral("WordApplication_ActiveDocument_Bookmark.Item(%1).Delete()").arg(iBookmarkName));
        GetWordApplication_ActiveDocument_Bookmarks().item(iBookmarkName).remove();
    }
    return exists;
}

void WordEngineInterface::DeletePage(int iPageNumber)
{
    Selection sel = GetWordApplication_Selection();
    sel.homeKey(wdStory);
    sel.goTo(wdGoToPage, wdGoToNext, iPageNumber - 1, QString());
    GetWordApplication_ActiveDocument_Bookmarks().item(QStringLiteral("\\page")).select();
    GetWordApplication_SelectionRange().remove(wdCharacter, DeletePageCount());
}

void WordEngineInterface::DocumentScrollToTop()
{
    Log(QStringLiteral("WordApplication_ActiveDocument.ActiveWindow.VerticalPercentScrolled := 0"));
    RunViewSensitive([this] { GetWordApplication_ActiveDocument().activeWindow().setVerticalPercentScrolled(0); });
}

void WordEngineInterface::EnsureAllFormFieldsHaveAName(bool)
{
    FormFields fields = GetWordApplication_ActiveDocument().formFields();
    const int count = fields.count();
    for (int i = 1; i <= count; ++i) {
        const QString name = QStringLiteral("nn%1").arg(i, 5, 10, QLatin1Char('0'));
        FormField field = fields.item(i);
        if (field.name().isEmpty()) {
            Log(QStringLiteral("DocumentFormFields.Item(%1).Name := %2").arg(i).arg(name));
            field.setName(name);
        }
    }
}

void WordEngineInterface::EnsureAllFormFieldsHaveProperBookmarkName_Word2007Only()
{
    static const char *const endings[7] = {"09", "10", "01", "02", "03", "04", "05"};
    FormFields fields = GetWordApplication_ActiveDocument().formFields();
    const int count = fields.count();
    for (int i = 1; i <= count; ++i) {
        FormField field = fields.item(i);
        Range r = field.range();
        const QString name = QStringLiteral("SI13%1%2")
                                 .arg((i - 1) / 7 + 6, 2, 10, QLatin1Char('0'))
                                 .arg(QLatin1String(endings[(i - 1) % 7]));
        field.remove();
        Log(QStringLiteral("NewTextInputFormField := DocumentFormFields.Add(Range.Start=%1, Range.End_=%2, %3)")
                .arg(r.start())
                .arg(r.end())
                .arg(wdFieldFormTextInput));
        FormField added = fields.add(r, wdFieldFormTextInput);
        Log(QStringLiteral("NewTextInputFormField.(Name, Enabled) := (%1, %2)").arg(name, b01(true)));
        added.setName(name);
        added.setEnabled(true);
    }
}

QString WordEngineInterface::ExtensionsFilter()
{
    FileExtensionFilterBuilder builder;
    builder.AddFilter({QStringLiteral("*.*")}, QStringLiteral("All files"));
    builder.AddFilter({QStringLiteral("*.doc"), QStringLiteral("*.doc*"), QStringLiteral("*.dot"),
                       QStringLiteral("*.htm"), QStringLiteral("*.html"), QStringLiteral("*.url"),
                       QStringLiteral("*.rtf"), QStringLiteral("*.mht"), QStringLiteral("*.mhtml"),
                       QStringLiteral("*.xml")},
                      QStringLiteral("All Word Documents"));
    builder.AddFilter({QStringLiteral("*.doc"), QStringLiteral("*.doc*")}, QStringLiteral("Word Documents"));
    builder.AddFilter({QStringLiteral("*.dot")}, QStringLiteral("Document Templates"));
    builder.AddFilter({QStringLiteral("*.xml")}, QStringLiteral("XML Files"));
    builder.AddFilter(
        {QStringLiteral("*.htm"), QStringLiteral("*.html"), QStringLiteral("*.mht"), QStringLiteral("*.mhtml")},
        QStringLiteral("All Web Pages"));
    builder.AddFilter({QStringLiteral("*.rtf")}, QStringLiteral("Richt Text Format"));
    builder.AddFilter({QStringLiteral("*.txt")}, QStringLiteral("Text Files"));
    const QString result = builder.ToString();
    Log(QStringLiteral("ExtensionsFilter = %1").arg(result));
    return result;
}

int WordEngineInterface::GetActiveDocumentProtectionType()
{
    const int type = GetWordApplication_ActiveDocument().protectionType();
    Log(QStringLiteral("WordApplication_ActiveDocument.ProtectionType = %1").arg(type));
    return type;
}

QStringList WordEngineInterface::GetAllBookmarkNames(bool SortedOnBookmarkStart)
{
    QStringList list;
    const int count = GetWordApplication_ActiveDocument_Bookmarks().count();
    for (int i = 1; i <= count; ++i) {
        Bookmark b = GetWordApplication_ActiveDocument_Bookmarks().item(i);
        list << QStringLiteral("%1").arg(b.start(), 10, 10, QLatin1Char('0')) + b.name();
    }
    if (SortedOnBookmarkStart)
        sortList(list);
    for (QString &line : list)
        line.remove(0, 10);
    Log(QStringLiteral("GetAllBookmarkNames returns = %1").arg(listText(list)));
    return list;
}

QStringList WordEngineInterface::GetAllFormFieldNames(bool Sorted)
{
    QStringList list;
    FormFields fields = GetWordApplication_ActiveDocument().formFields();
    const int count = fields.count();
    for (int i = 1; i <= count; ++i)
        list << fields.item(i).name();
    if (Sorted)
        sortList(list);
    Log(QStringLiteral("GetAllFormFieldNames returns = %1").arg(listText(list)));
    return list;
}

bool WordEngineInterface::GetHasActiveDocument()
{
    return FWordApplication->activeDocument() != nullptr;
}

QString WordEngineInterface::GetText()
{
    const QString text = GetWordApplication_Selection().text();
    Log(QStringLiteral("WordApplication_Selection.Text returns = %1").arg(text));
    return text;
}

void WordEngineInterface::HideBookmarks()
{
    View &view = GetWordApplication_ActiveWindow_View();
    Log(QStringLiteral("WordApplication_ActiveWindow_View.ShowBookmarks := False"));
    RunViewSensitive([&view] { view.setShowBookmarks(false); });
}

void WordEngineInterface::HideWord()
{
    Log(QStringLiteral("WordApplicationReference.Visible := False"));
    FWordApplication->setVisible(false);
}

void WordEngineInterface::InsertText(const QString &s)
{
    Selection sel = GetWordApplication_Selection();
    Log(QStringLiteral("WordApplication_Selection.TypeText(%1)").arg(s));
    sel.typeText(s);
}

void WordEngineInterface::MaximizeWord()
{
    Window &win = GetWordApplication_ActiveWindow();
    Log(QStringLiteral("ActiveWindow.Set_WindowState(%1)").arg(wdWindowStateMaximize));
    win.setWindowState(wdWindowStateMaximize);
}

void WordEngineInterface::OpenDocument(const QString &FileName)
{
    const QString path = tb::fs::resolve(FileName);
    if (!tb::fs::isFile(path))
        throw EWordInterface(QStringLiteral("Finner ikke fil:\r\n") + FileName);
    Log(QStringLiteral("WordApplicationDocuments.Open(%1)").arg(FileName));
    GetWordApplication_Documents().open(path);
}

void WordEngineInterface::Paste()
{
    Selection sel = GetWordApplication_Selection();
    Log(QStringLiteral("WordApplication_Selection.Paste()"));
    sel.paste();
}

void WordEngineInterface::PrintDocument(const QString &PrinterName, int iNumberOfCopies, bool iCollate,
                                         const QString &OutputFileName, int FromPage, int ToPage)
{
    const QString old = FWordApplication->activePrinter();
    auto restore = [&] {
        Log(QStringLiteral("WordApplicationReference.ActivePrinter restore := %1").arg(old));
        FWordApplication->setActivePrinter(old);
    };
    try {
        Log(QStringLiteral("WordApplicationReference.ActivePrinter := %1").arg(PrinterName));
        FWordApplication->setActivePrinter(PrinterName);
        QString linje = QStringLiteral("WordApplicationReference.PrintOut(Copies = %1, Collate = %2")
                            .arg(iNumberOfCopies)
                            .arg(iCollate ? -1 : 0);
        if (!OutputFileName.isEmpty())
            linje += QStringLiteral(", OutputFileName = %1").arg(OutputFileName);
        if (FromPage > 0 || ToPage > 0)
            linje += QStringLiteral(", From = %1, To = %2").arg(FromPage).arg(ToPage);
        Log(linje);
        tb::word::PrintJob job;
        job.copies = iNumberOfCopies;
        job.collate = iCollate;
        job.outputFile = OutputFileName;
        job.fromPage = FromPage;
        job.toPage = ToPage;
        FWordApplication->printOut(job);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void WordEngineInterface::Protect(int AProtectionType, bool ANoReset, const QString &APassword)
{
    RunViewSensitive([&] { GetWordApplication_ActiveDocument().protect(AProtectionType, ANoReset, APassword); });
}

void WordEngineInterface::RenameBookmark(const QString &iOldBookmarkName, const QString &iNewBookmarkName)
{
    GetWordApplication_ActiveDocument_Bookmarks().item(iOldBookmarkName).range().select();
    Range r = GetWordApplication_SelectionRange();
    Log(QStringLiteral("DocumentBookmarks.Item(%1).Delete()").arg(iOldBookmarkName));
    GetWordApplication_ActiveDocument_Bookmarks().item(iOldBookmarkName).remove();
    Log(QStringLiteral("DocumentBookmarks.Add(%1, Range.Start=%2, Range.End_=%3).Delete()")
            .arg(iNewBookmarkName)
            .arg(r.start())
            .arg(r.end()));
    GetWordApplication_ActiveDocument_Bookmarks().add(iNewBookmarkName, r);
}

void WordEngineInterface::RenameFormField(const QString &iOldFormFieldName, const QString &iNewFormFieldName)
{
    Log(QStringLiteral("WordApplication_ActiveDocument.FormFields.Item(%1).Name := %2")
            .arg(iOldFormFieldName, iNewFormFieldName));
    GetWordApplication_ActiveDocument().formFields().item(iOldFormFieldName).setName(iNewFormFieldName);
}

void WordEngineInterface::SaveActiveDocument()
{
    Document &doc = GetWordApplication_ActiveDocument();
    Log(QStringLiteral("WordApplication_ActiveDocument.Save()"));
    doc.save();
}

void WordEngineInterface::SaveActiveDocumentAsPdf(const QString &FileName)
{
    Document &doc = GetWordApplication_ActiveDocument();
    Log(QStringLiteral("WordApplication_ActiveDocument.ExportAsFixedFormat()"));
    doc.exportAsPdf(tb::wordlayer::changeFileExt(FileName, QStringLiteral(".pdf")));
}

void WordEngineInterface::SaveAs(const QString &FileName)
{
    Document &doc = GetWordApplication_ActiveDocument();
    Log(QStringLiteral("WordApplication_ActiveDocument.SaveAs(%1)").arg(FileName));
    doc.saveAs(FileName);
}

void WordEngineInterface::SelectBookmark(const QString &iBookmarkName)
{
    Bookmarks bookmarks = GetWordApplication_ActiveDocument_Bookmarks();
    Log(QStringLiteral("WordApplication_ActiveDocument_Bookmarks.Item(BookmarkName).Select"));
    bookmarks.item(iBookmarkName).select();
}

void WordEngineInterface::SetBookmarkComment(const QString &iBookmarkName, const QString &iNewComment)
{
    GetWordApplication_ActiveDocument_Bookmarks().item(iBookmarkName).range().select();
    Range r = GetWordApplication_SelectionRange();
    Log(QStringLiteral("WordApplication_ActiveDocument_Comments.Add(Range.Start=%1, Range.End_=%2, %3)")
            .arg(r.start())
            .arg(r.end())
            .arg(iNewComment));
    GetWordApplication_ActiveDocument_Comments().add(r, iNewComment);
}

void WordEngineInterface::SetBookmarkTextValue(const QString &iBookmarkName, const QString &iText,
                                                const QString &iNewComment, const QString &iNewBookmarkName)
{
    const QString newName = iNewBookmarkName.isEmpty() ? iBookmarkName : iNewBookmarkName;
    Range r = GetWordApplication_ActiveDocument_Bookmarks().item(iBookmarkName).range();
    r.setText(iText);
    r.select();
    Range s = GetWordApplication_SelectionRange();
    const bool trace = LogEnabled();
    if (trace)
        Log(QStringLiteral("DocumentBookmarks.Add(%1, Range.Start=%2, Range.End_=%3)")
                .arg(newName)
                .arg(s.start())
                .arg(s.end()));
    GetWordApplication_ActiveDocument_Bookmarks().add(newName, s);
    // The text replaced the old bookmark's whole range: under a new name the
    // old one goes, as it does in the word processor.
    if (newName.compare(iBookmarkName, Qt::CaseInsensitive) != 0 &&
        GetWordApplication_ActiveDocument_Bookmarks().exists(iBookmarkName)) {
        Log(QStringLiteral("DocumentBookmarks.Item(%1).Delete()").arg(iBookmarkName));
        GetWordApplication_ActiveDocument_Bookmarks().item(iBookmarkName).remove();
    }
    s = GetWordApplication_ActiveDocument_Bookmarks().item(newName).range();
    if (trace) {
        Log(QStringLiteral("DocumentBookmarks.Item(NewBookmarkName).Range returns Start=%1, End_=%2")
                .arg(s.start())
                .arg(s.end()));
        Log(QStringLiteral("WordApplication_ActiveDocument_Comments.Add(Range.Start=%1, Range.End_=%2, %3")
                .arg(s.start())
                .arg(s.end())
                .arg(iNewComment));
    }
    GetWordApplication_ActiveDocument_Comments().add(s, iNewComment);
}

void WordEngineInterface::SetCaption(const QString &DocumentWindowCaption)
{
    Document &doc = GetWordApplication_ActiveDocument();
    Log(QStringLiteral("WordApplication_ActiveDocument.ActiveWindow.Caption := %1").arg(DocumentWindowCaption));
    doc.activeWindow().setCaption(DocumentWindowCaption);
}

void WordEngineInterface::SetFocus()
{
    Window &win = GetWordApplication_ActiveWindow();
    Log(QStringLiteral("WordApplication_ActiveWindow.SetFocus()"));
    win.setFocus();
}

void WordEngineInterface::SetFormFieldCheckBoxValue(const QString &iFormFieldName, bool iChecked)
{
    FormFields fields = GetWordApplication_ActiveDocument().formFields();
    Log(QStringLiteral("WordApplication_ActiveDocument.FormFields.Item(%1).CheckBox").arg(iFormFieldName));
    CheckBox box = fields.item(iFormFieldName).checkBox();
    Log(QStringLiteral("CheckBox.Value := %1").arg(b01(iChecked)));
    box.setValue(iChecked);
}

void WordEngineInterface::SetFormFieldTextValue(const QString &iFormFieldName, const QString &iText)
{
    FormFields fields = GetWordApplication_ActiveDocument().formFields();
    Log(QStringLiteral("WordApplication_ActiveDocument.FormFields.Item(%1)").arg(iFormFieldName));
    FormField field = fields.item(iFormFieldName);
    Log(QStringLiteral("TextFormField.Result := %1").arg(iText));
    field.setResult(iText);
}

void WordEngineInterface::SetRevisionModeToInline()
{
    View &view = GetWordApplication_ActiveWindow_View();
    Log(QStringLiteral("WordApplication_ActiveWindow_View.RevisionsMode := %1").arg(wdInLineRevisions));
    view.setRevisionsMode(wdInLineRevisions);
}

void WordEngineInterface::ShowWord()
{
    Log(QStringLiteral("WordApplicationReference.Visible := True"));
    FWordApplication->setVisible(true);
}

void WordEngineInterface::UnProtect(const QString &APassword)
{
    RunViewSensitive([&] { GetWordApplication_ActiveDocument().unprotect(APassword); });
}
