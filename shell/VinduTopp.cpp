#include "VinduTopp.h"

#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

QWidget *VinduTopp(QWidget *parent, const QString &tittel, const QString &undertekst)
{
    auto *header = new QWidget(parent);
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, Qt::white);
    header->setPalette(pal);
    auto *hl = new QVBoxLayout(header);
    auto *overskrift = new QLabel(tittel, header);
    QFont tf = overskrift->font();
    tf.setBold(true);
    tf.setPointSize(tf.pointSize() + 4);
    overskrift->setFont(tf);
    hl->addWidget(overskrift);
    hl->addWidget(new QLabel(undertekst, header));
    return header;
}
