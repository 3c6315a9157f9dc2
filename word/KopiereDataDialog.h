#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

// The small window shown while a Word action runs: one line naming the step
// over an animation of files being copied. Created for one action, updated
// with Vis, freed at the end (also on an exception).
//
// While shown it is application-modal: paint and timer events keep running
// when Vis lets the queue run, but clicks and keys meant for the other
// windows are dropped, so the caller's action cannot be interrupted by the
// user (a page freed under its own running handler, for example). Once it
// is closed, and while a message or question is up (tb::ProgressWindows),
// it hides and drops nothing.
class KopiereDataDialog : public QWidget {
public:
    // parent: the owner (optional); the window is always a top-level window.
    explicit KopiereDataDialog(QWidget *parent = nullptr);
    ~KopiereDataDialog() override;

    // Shows s at once, although the caller keeps the thread busy.
    void Vis(const QString &s);

    QString GetTekst() const;
    void SetTekst(const QString &Value) { Vis(Value); }
    QString Tekst() const { return GetTekst(); }

    // The counting format, with two "%d" for position and maximum.
    void SetProgresjonTekst(const QString &Value) { FProgresjonTekst = Value; }
    // Stores the number of items and restarts the count.
    void SetProgresjonMax(int Value);
    // Next item: position + 1, shown through the counting format.
    void ProgresjonNeste();

    QString ProgresjonTekst() const { return FProgresjonTekst; }
    int ProgresjonMax() const { return FProgresjonMax; }
    int ProgresjonVerdi() const { return FProgresjonVerdi; }

    // The step line and the animation, for tests.
    QLabel *label() const { return Label1; }
    int animationFrame() const;

protected:
    bool event(QEvent *e) override;
    // Drops clicks and keys meant for other windows from construction on,
    // before the window is shown and its modality applies.
    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void FormCreate();
    void FormActivate();
    void repaintAndRunQueue();

    QString FProgresjonTekst;
    int FProgresjonMax = 0;
    int FProgresjonVerdi = 0;
    bool FLukket = false;

    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QWidget *Animate1 = nullptr;
};

// The window while one is shown; null otherwise (cleared when it is freed).
extern QPointer<KopiereDataDialog> TUN_frmKopiereData;

namespace tb::wordlayer {
// Fills the counting format: the first "%d" with position, the second with
// maximum; the rest of the text is kept as it stands.
QString fillProgressFormat(const QString &format, int position, int maximum);
} // namespace tb::wordlayer
