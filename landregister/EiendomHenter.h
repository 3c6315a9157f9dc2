#pragma once

// Fetches the properties registered on a title holder into the property
// overview data, after the log-on step. The window itself is not shown.

#include <QString>

class QWidget;
class EiendomOversikt;

class EiendomHenter {
public:
    // CaseNumber: the case the search is made for; empty: the current case.
    explicit EiendomHenter(EiendomOversikt &dm, QWidget *parent = nullptr, const QString &CaseNumber = QString());

    QString FSokENavn, FSokFNavn, FSokPersonNummer;

    // True when the overview was fetched; false after a cancelled log-on
    // or a failure (shown here).
    bool VisModal(const QString &DefaultPath);

    const QString &GeneratedFileName() const { return FGeneratedFileName; }

private:
    void ActionSokEiendomsoversikt();

    EiendomOversikt &dmRavnlys;
    QWidget *m_parent;
    QString m_caseNumber;
    QString FDefaultPath;
    QString FGeneratedFileName;
};
