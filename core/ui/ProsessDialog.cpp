/*
 * Shows a frameless modal window with a title, a task line and a progress bar. A run goes from
 * ProcessBegin through calls of ProcessUpdate to processEnd, which brings back the default texts;
 * outside a run FBusy makes the last two do nothing. FPosition and FMaximum hold the progress, and
 * showProgress carries them to the bar.
 */
#include "ProsessDialog.h"

#include "ProgressWindows.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPainterPath>
#include <QProgressBar>
#include <QRegion>
#include <QScreen>

namespace {

constexpr int clientWidth = 286;
constexpr int clientHeight = 146;

} // namespace

ProsessDialog::ProsessDialog(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(clientWidth, clientHeight);
    setWindowOpacity(200.0 / 255.0);
    QFont f(QStringLiteral("Tahoma"));
    f.setStyleHint(QFont::SansSerif);
    setFont(f);

    lbTitle = new QLabel(this);
    QFont titleFont = f;
    titleFont.setPixelSize(19);
    lbTitle->setFont(titleFont);
    lbTitle->setAlignment(Qt::AlignCenter);
    lbTitle->setGeometry(0, 16, clientWidth, 25);

    lbTask = new QLabel(this);
    lbTask->setAlignment(Qt::AlignCenter);
    lbTask->setGeometry(0, 16 + 25 + 10, clientWidth, 16);

    pbProgress = new QProgressBar(this);
    pbProgress->setTextVisible(false);
    // QRect::bottom() is the last row inside, hence the + 1: the task line covers rows 51 to 66,
    // and the bar starts at 92.
    pbProgress->setGeometry(16, lbTask->geometry().bottom() + 1 + 25, clientWidth - 32, 29);

    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, clientWidth, clientHeight), 12, 12);
    // Without a window frame the mask is what gives the rounded corners.
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));

    lbTitle->setText(FDefault_Title);
    lbTask->setText(FDefault_Task);
    showProgress();
    FReady = true;
    tb::ProgressWindows::add(this);
}

ProsessDialog::~ProsessDialog()
{
    tb::ProgressWindows::remove(this);
    FReady = false;
}

QString ProsessDialog::Title() const
{
    return lbTitle->text();
}

QString ProsessDialog::Task() const
{
    return lbTask->text();
}

void ProsessDialog::showEvent(QShowEvent *event)
{
    // The window is centred anew at each show, over the owner's window or else on the primary
    // screen.
    QRect area;
    if (QWidget *owner = parentWidget())
        area = owner->window()->frameGeometry();
    else if (QScreen *s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
    QDialog::showEvent(event);
}

void ProsessDialog::showProgress()
{
    // A bar with no range would show Qt's busy animation; an empty bar it is.
    pbProgress->setRange(0, FMaximum > 0 ? FMaximum : 1);
    pbProgress->setValue(FMaximum > 0 ? FPosition : 0);
}

void ProsessDialog::DefaultState(const QString &aTitle, const QString &aTask)
{
    if (!FReady)
        return;
    // Only stored: the labels take these texts at the next processEnd.
    FDefault_Title = aTitle;
    FDefault_Task = aTask;
}

void ProsessDialog::ProcessBegin(const QString &aTitle, const QString &aTask, int aTotal)
{
    if (!FReady)
        return;
    lbTitle->setText(aTitle);
    lbTask->setText(aTask);
    FPosition = 0;
    FUnknownTotal = aTotal < 1;
    FMaximum = FUnknownTotal ? 1 : aTotal;
    FBusy = true;
    showProgress();
}

void ProsessDialog::ProcessUpdate(const QString &aTask, int aCurrent)
{
    if (!FReady || !FBusy)
        return;
    struct ProcessEvents {
        // The destructor runs on leaving the method, after showProgress, so the window repaints
        // while the caller is busy. User input is held back so that no click starts another action
        // midway.
        ~ProcessEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    } processEventsOnReturn;
    if (!aTask.isEmpty())
        lbTask->setText(aTask);
    if (FUnknownTotal) {
        if (aCurrent > FPosition) {
            // With an unknown total the maximum stays one ahead, so the bar never looks finished:
            // update 10 shows 10 of 11.
            FMaximum = aCurrent + 1;
            FPosition = aCurrent;
        }
    } else if (aCurrent > FPosition && aCurrent <= FMaximum) {
        // A step backwards or past the total leaves the bar alone, though the task text has
        // changed: with a total of 5, step 6 is ignored.
        FPosition = aCurrent;
    }
    showProgress();
}

void ProsessDialog::processEnd(const QString &)
{
    if (!FReady || !FBusy)
        return;
    lbTitle->setText(FDefault_Title);
    lbTask->setText(FDefault_Task);
    FPosition = 0;
    // A maximum of 0 makes showProgress draw an empty bar.
    FMaximum = 0;
    FBusy = false;
    showProgress();
}
