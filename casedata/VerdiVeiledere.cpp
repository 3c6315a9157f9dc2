/*
 * Finds the program folder's guide, table and report folders and ties buttons and links to PDF
 * guides. The folders all come from programMappe. A click runs apneVeileder, which builds the
 * guide's path at that moment and hands it to HjelpUtils; bunnrad puts such button and link pairs
 * beside a dialog's OK button.
 */
#include "VerdiVeiledere.h"

#include "FileSystem.h"
#include "Paths.h"
#include "Konstanter.h"
#include "HjelpStarter.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace tb {

namespace {

QString programMappe(const QString &ressurs)
{
    // Without the settings object the result is an empty string, not a null pointer access;
    // callers then build on an empty folder name.
    return KvernloKonstanter ? KvernloKonstanter->ProgPath(ressurs) : QString();
}

} // namespace

QString hjelpMappe()
{
    return programMappe(VXRes::HjelpKatalog);
}

QString veilederPdf(const QString &fil)
{
    return Paths::in(fs::join(hjelpMappe(), Paths::HelpPdfFolder), Paths::HelpInfoFolder, fil);
}

void apneVeileder(const QString &fil, QWidget *parent)
{
    HjelpUtils::VisVeiledning(veilederPdf(fil), parent);
}

void kobleVeileder(QAbstractButton *knapp, QLabel *lenke, const QString &fil, QWidget *eier)
{
    // eier is the context object: Qt drops both connections when it is destroyed, so the captured
    // pointer is not used after that.
    QObject::connect(knapp, &QAbstractButton::clicked, eier, [eier, fil] { apneVeileder(fil, eier); });
    QObject::connect(lenke, &QLabel::linkActivated, eier, [eier, fil] { apneVeileder(fil, eier); });
}

std::pair<QToolButton *, QLabel *> veilederLenke(const QString &tekst, const QString &fil, QWidget *eier)
{
    auto *b = new QToolButton(eier);
    b->setText(QStringLiteral("PDF"));
    auto *l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(tekst), eier);
    kobleVeileder(b, l, fil, eier);
    return {b, l};
}

QPushButton *bunnrad(QDialog *dialog, QBoxLayout *hoved, const QList<std::pair<QString, QString>> &veiledere)
{
    auto *bunn = new QHBoxLayout;
    for (const auto &[tekst, fil] : veiledere) {
        const auto [b, l] = veilederLenke(tekst, fil, dialog);
        bunn->addWidget(b);
        bunn->addWidget(l);
    }
    bunn->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setDefault(true);
    bunn->addWidget(ok);
    hoved->addLayout(bunn);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return ok;
}

QString tabellMappe()
{
    return programMappe(VXRes::TabellerKatalog);
}

QString rapportMappe()
{
    return programMappe(VXRes::RapporterKatalog);
}

} // namespace tb
