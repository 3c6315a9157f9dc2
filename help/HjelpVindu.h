#pragma once

// The help viewer's window: the contents tree of the help folder on the left,
// the current page on the right, "Lukk" and "Skriv ut..." above.

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QAction;
class QTextBrowser;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

// The three fields of the viewer's command line.
struct HjelpParametre {
    QString HjelpeKatalog;
    QString FavorittFil;
    QString DefaultSide;
};

// The command line (without the program name): the arguments are joined
// with blanks, since the senders pass "<help folder>;<favourites>;<page>"
// unquoted, and split at ";" ("," when there is no ";"). Blanks at the end
// of a field are dropped. Without arguments, or with an empty first field,
// the help folder is the one beside the program in programDir.
HjelpParametre LesParametre(const QStringList &arguments, const QString &programDir);

class HjelpVindu : public QMainWindow {
public:
    // Tree node images.
    enum Bilde { MappeLukket = 0, MappeApen = 1, Side = 2, SideValgt = 3 };

    // Runs the start-up (FormCreate): reads the command line, builds the
    // tree, blanks the page set-up and shows the start page.
    HjelpVindu(const QStringList &arguments, const QString &programDir, QWidget *parent = nullptr);
    ~HjelpVindu() override;

    QString HjelpeKatalog;
    QString FavorittFil; // kept, not used
    QString DefaultSide;
    bool FraTre = false;

    // Shows a start page (a path below the HTML folder, or a "file:///"
    // address) with the fallbacks "Om hjelp.htm" and "Feil i hjelpefiler.htm".
    void VisSide(const QString &side);
    // Shows a local address in the browser and runs the completed-navigation step.
    void Naviger(const QUrl &address);

    void TreClick();
    void TreExpanded(QTreeWidgetItem *node);
    void TreCollapsed(QTreeWidgetItem *node);
    void WebBrowserNavigateComplete2(const QUrl &address);
    void acTilbakeClick();
    void acSkrivUtClick();

    // The address shown last (also when its file was missing).
    QUrl Adresse() const { return m_adresse; }
    // The page of a tree node (empty for a folder without its own page).
    static QString NodeSide(const QTreeWidgetItem *node);

    QTreeWidget *Tre = nullptr;
    QSplitter *Deler = nullptr; // the tree and the page side by side
    QTextBrowser *WebBrowser = nullptr;
    QAction *actionExit = nullptr;
    QAction *actionPrint = nullptr;

    // Prints the browser's page; the print dialog by default. Tests print to PDF.
    std::function<bool(QTextBrowser *)> Skriver;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void byggTre();
    // Gives the tree the width of its longest title (at most about half the
    // window); the splitter moves it.
    void tilpassTre();
    void lenkeKlikket(const QUrl &link);
    void lukkSideoppsett();
    QString sideKatalog() const;

    QUrl m_adresse;
    bool m_navigerer = false;
    bool m_sideoppsettBlanket = false;
};
