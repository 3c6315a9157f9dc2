#include "WordAapning.h"

#include "KopiereDataDialog.h"
#include "WordInterface.h"

void WordAapning::aapne(QWidget *parent, const std::function<MyWordInterface &()> &word, const QString &fil,
                        const QString &tittel, bool skjulFoerst, const std::function<void(MyWordInterface &)> &fyll)
{
    KopiereDataDialog progress(parent);
    progress.show();
    progress.Vis(QStringLiteral("Starter Word"));
    MyWordInterface &w = word();
    progress.Vis(QStringLiteral("Åpner dokument"));
    if (skjulFoerst)
        w.HideWord();
    w.OpenDoc(fil, tittel);
    if (fyll)
        fyll(w);
    visFremme(w);
    progress.close();
}

void WordAapning::visFremme(MyWordInterface &word)
{
    word.GaTilTopp();
    word.ShowWord();
    word.MaximizeWord();
    word.SetFocus();
}
