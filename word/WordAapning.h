#pragma once

// Opening a file in the user's Word to work in: under the progress window,
// then Word brought to the front.

#include <QString>

#include <functional>

class QWidget;
class MyWordInterface;

class WordAapning {
public:
    // Opens fil (window title tittel) in the Word that word gives, under a
    // progress window over parent: "Starter Word" while word is asked for,
    // "Åpner dokument" while the file opens, Word hidden first when
    // skjulFoerst. fyll, when given, works on the open document before Word
    // comes to the front; the progress window goes last.
    static void aapne(QWidget *parent, const std::function<MyWordInterface &()> &word, const QString &fil,
                      const QString &tittel, bool skjulFoerst, const std::function<void(MyWordInterface &)> &fyll = {});
    // Brings Word to the front at the top of its document.
    static void visFremme(MyWordInterface &word);
};
