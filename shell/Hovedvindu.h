#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QStatusBar;
class QWidget;

// The pages of the container, in this order.
enum VXForms {
    vxformsTunbytteOppstart = 0, // the start menu
    vxformsTunbytteOversikt = 1, // the case register
    vxformsTunbytteDetaljer = 2, // the case window
};

// The main window of Kvernlo. It shows one page at a time and frees the page
// it leaves, so every page starts fresh each time it is shown.
//
// A page is a QWidget whose window title is the container's caption and
// whose size, set in its constructor, is the size the container takes for it.
// Pages come from factories registered per VXForms; a page with no factory
// shows a plain placeholder. A page may call VisForm from its own handler:
// it is closed at once but deleted only when the event loop gets back
// (deleteLater), so the handler must return without touching the page.
class Hovedvindu : public QMainWindow {
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget *()>;

    // Creates the case list and shows the start menu.
    explicit Hovedvindu(QWidget *parent = nullptr);
    ~Hovedvindu() override;

    // Registers the factory of a page; an empty function removes it.
    static void RegisterPage(VXForms page, PageFactory factory);
    static bool HasPage(VXForms page);

    // Closes and frees the page shown and shows aForm.
    void VisForm(VXForms aForm);

    // The page shown, and which one it is.
    QWidget *CurrentForm() const { return FCurrForm; }
    VXForms CurrentFormKind() const { return FCurrKind; }

    // Shows the long part of a "short|long" hint in the status bar.
    void DisplayHint(const QString &hint);

    QWidget *panContainer = nullptr;
    QStatusBar *StatusBar = nullptr;

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    // Keeps the size and place of the register's or the case window's page.
    void KeepPlace();
    void FormClose();
    void releaseCurrent();

    QPointer<QWidget> FCurrForm;
    VXForms FCurrKind = vxformsTunbytteOppstart;
    bool FClosed = false;
};

// The application's main window while it exists.
extern Hovedvindu *frmContainer;

// Hints follow "short|long": the tool tip shows the short part, the status bar
// the long part (the whole text when it has no "|").
QString KortHint(const QString &hint);
QString LangHint(const QString &hint);
// Gives w the hint: tool tip, status tip and a display time of 10 seconds.
void SettHint(QWidget *w, const QString &hint);
