/*
 * Builds the plain widgets for a dialog's top, each handed a parent that will delete it; the
 * titled band stacks its labels in the layout of a bare white one.
 */
#include "VinduTopp.h"

#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

QWidget *VinduTopp(QWidget *parent, const QString &tittel, const QString &undertekst)
{
    auto *header = HvitBand(parent);
    auto *hl = new QVBoxLayout(header);
    hl->addWidget(FetTekst(tittel, header, 4));
    if (!undertekst.isEmpty())
        hl->addWidget(new QLabel(undertekst, header));
    return header;
}

QWidget *HvitBand(QWidget *parent)
{
    auto *band = new QWidget(parent);
    // Without this the white Window colour set below would not be painted behind the labels.
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, Qt::white);
    band->setPalette(pal);
    return band;
}

QLabel *FetTekst(const QString &tekst, QWidget *parent, int storre)
{
    auto *l = new QLabel(tekst, parent);
    QFont f = l->font();
    f.setBold(true);
    // A 9-point font with storre 4 becomes 13 points.
    f.setPointSize(f.pointSize() + storre);
    l->setFont(f);
    return l;
}
