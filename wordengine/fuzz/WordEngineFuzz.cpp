// Open, edit and save hostile input. The first byte picks the shape: even
// gives the rest as the main document XML of a fresh package, odd as a whole
// zip package.
#include "DocxPackage.h"
#include "WordEngine.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

using namespace tb::word;

namespace {

// Runs edits that may fail in separate try blocks, so one refused edit does not stop the next
// group. Exceptions from the reads outside them go to the caller's handler.
void exercise(Document &d)
{
    Bookmarks bm = d.bookmarks();
    // The cap of 20 bounds the work per input. Names are gathered first, since the edits below add
    // bookmarks again while the loop runs.
    const int n = std::min(bm.count(), 20);
    QStringList names;
    for (int i = 1; i <= n; ++i)
        names << bm.item(i).name();
    for (const QString &name : names) {
        try {
            Range r = bm.item(name).range();
            r.setText(QStringLiteral("Ny æøå\r\nlinje\tx"));
            r.select();
            bm.add(name, d.selection().range());
            d.comments().add(bm.item(name).range(), QStringLiteral("k"));
        } catch (const EOleException &) {}
    }
    FormFields ff = d.formFields();
    for (int i = 1; i <= std::min(ff.count(), 20); ++i) {
        try {
            FormField f = ff.item(i);
            if (f.type() == wdFieldFormCheckBox)
                f.checkBox().setValue(!f.checkBox().value());
            else
                f.setResult(QStringLiteral("verdi"));
            (void)f.result();
        } catch (const EOleException &) {}
    }
    try {
        Selection sel = d.selection();
        sel.homeKey(wdStory);
        // In a story with one page the target is page 2, so goTo() raises ValueOutOfRange and the
        // two steps after it are skipped.
        sel.goTo(wdGoToPage, wdGoToNext, 1);
        bm.item(QStringLiteral("\\page")).select();
        // Count 0 matters only for a collapsed selection, where nothing is deleted; otherwise the
        // selected stretch goes.
        sel.range().remove(wdCharacter, 0);
    } catch (const EOleException &) {}
    try {
        d.range(1, 7).setText(QStringLiteral("abc"));
        d.selection().setRange(3, 3);
        d.selection().typeText(QStringLiteral("t"));
        d.deleteAllComments();
    } catch (const EOleException &) {}
    (void)d.content().text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    // Being static, all of them are set up once and serve every input.
    static int argc = 1;
    static char name[] = "wordengine_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    // EOleException is the accepted way to refuse an input; any other exception type escapes to
    // the fuzzer.
    try {
        Application word;
        std::unique_ptr<DocxPackage> pkg;
        if (data[0] % 2 == 0) {
            pkg = DocxPackage::createEmpty();
            pkg->setPartBytes(QStringLiteral("word/document.xml"), bytes);
        } else {
            pkg = DocxPackage::fromBytes(bytes, QStringLiteral("fuzz"));
        }
        Document d(&word, std::move(pkg), QString(), false);
        exercise(d);
        const QByteArray saved = d.packageBytes();
        // Reading the saved bytes back puts the writer's output through the parser too.
        Document again(&word, DocxPackage::fromBytes(saved, QStringLiteral("again")), QString(), false);
        (void)again.content().text();
    } catch (const EOleException &) {}
    return 0;
}
