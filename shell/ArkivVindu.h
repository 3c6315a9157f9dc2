#pragma once

// The archive: the archived cases with what each holds (documents, own
// documents, calculations, log), taken out of the archive, deleted or zipped.
// ArkivertTunbytte, ArkiverteTunbytter and ArkivInfo hold the rules without a widget.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;

// One archived case, from a line "Tunbytte;20yy;folder;Navn;Tunbytte".
class ArkivertTunbytte {
public:
    explicit ArkivertTunbytte(const QString &StrDef);
    // The digits that end FPath (at most the last four); -1 when none.
    int getIdFromPath() const;

    int Fyear = 0;
    QString FPath;
    QString FUser;
    QString FName;
};

class ArkiverteTunbytter {
public:
    ArkivertTunbytte &Add(const QString &StrDef);
    ArkivertTunbytte &Items(int index) { return *FItems.at(size_t(index)); }
    int Count() const { return int(FItems.size()); }
    void Delete(int index);
    void Clear() { FItems.clear(); }
    // The archived cases of the data folder, sorted by name.
    void LoadFromAPI();

private:
    std::vector<std::unique_ptr<ArkivertTunbytte>> FItems;
};

enum class ArkivInfoState { asDocs = 1, asEgneDocs = 2, asCalc = 4, asLogs = 8 };

class ArkivInfo {
public:
    // Loads the content of a case folder; throws std::runtime_error
    // "Mappe [%s] finnes ikke" when it is not a folder (nothing loaded then).
    void LoadFromPath(const QString &aPath);
    void Clear();
    bool Har(ArkivInfoState s) const { return (FState & int(s)) != 0; }

    QStringList FDokumenter;
    QStringList FEgneDokumenter;
    QStringList FKalkyler;
    QStringList FLogg;
    bool FActive = false;
    QString FPath;
    int FState = 0;
};

class ArkivVindu : public QDialog {
    Q_OBJECT
public:
    explicit ArkivVindu(QWidget *parent = nullptr);
    ~ArkivVindu() override;

    // Creates the window, shows it modally and frees it.
    static void VisModal(QWidget *parent = nullptr);

    void FyllListe();
    void VisAntall();
    // Loads and shows the entry of a row of the case list.
    void VelgRad(int row);
    void VisInnhold();
    void OppdaterHandlinger();
    void TaUtFraArkiv();
    void SlettTunbytte();
    void Eksporter();
    // Index in the data list of the selected row; -1 when none.
    int ValgtIndeks() const;

    ArkiverteTunbytter &Data() { return FData; }
    ArkivInfo &Info() { return FInfo; }

    QAction *acTaUt = nullptr;
    QAction *acSlett = nullptr;
    QAction *acEksporter = nullptr;
    QLineEdit *edtSok = nullptr;
    QListWidget *lstTunbytter = nullptr;
    QTabBar *tcInnhold = nullptr;
    QListWidget *lstInnhold = nullptr;
    QLabel *lblAntall = nullptr;
    QPushButton *btnTilbake = nullptr;
    QPushButton *btnHjelp = nullptr;

protected:
    // Enter in the search field picks the first case found; it does not
    // close the window through its default button.
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void settTittel(const QString &s);

    ArkiverteTunbytter FData;
    ArkivInfo FInfo;
};
