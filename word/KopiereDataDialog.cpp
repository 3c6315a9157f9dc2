#include "KopiereDataDialog.h"

#include "ProgressWindows.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

QPointer<KopiereDataDialog> TUN_frmKopiereData;

namespace {

// Files flying from one folder to another, in a loop of 32 frames.
class CopyFilesAnimation : public QWidget {
public:
    static constexpr int FrameCount = 32;

    explicit CopyFilesAnimation(QWidget *parent)
        : QWidget(parent)
        , m_timer(new QTimer(this))
    {
        m_timer->setInterval(60);
        QObject::connect(m_timer, &QTimer::timeout, this, [this] {
            m_frame = (m_frame + 1) % FrameCount;
            update();
        });
    }

    void start() { m_timer->start(); }
    int frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int h = height();
        const int folderW = 44;
        const int folderH = 30;
        const int y = h - folderH - 6;
        const int leftX = width() / 2 - 110;
        const int rightX = width() / 2 + 110 - folderW;
        drawFolder(p, QRect(leftX, y, folderW, folderH));
        drawFolder(p, QRect(rightX, y, folderW, folderH));

        // The sheet travels on an arc from the left folder to the right one.
        const double t = double(m_frame) / double(FrameCount - 1);
        const double x0 = leftX + folderW / 2.0;
        const double x1 = rightX + folderW / 2.0;
        const double x = x0 + (x1 - x0) * t;
        const double arc = std::sin(t * 3.14159265358979) * (y - 4);
        const double sy = y - arc + 2;
        drawSheet(p, QPointF(x, sy), t);
    }

private:
    static void drawFolder(QPainter &p, const QRect &r)
    {
        QPainterPath tab;
        tab.addRoundedRect(QRectF(r.left(), r.top() - 5, r.width() * 0.45, 8), 2, 2);
        p.setPen(QPen(QColor(0x9a, 0x7b, 0x1c), 1));
        p.setBrush(QColor(0xe8, 0xc4, 0x4a));
        p.drawPath(tab);
        p.drawRoundedRect(r, 2, 2);
        p.setBrush(QColor(0xf6, 0xd8, 0x6b));
        p.drawRoundedRect(r.adjusted(0, 6, 0, 0), 2, 2);
    }

    static void drawSheet(QPainter &p, const QPointF &centre, double t)
    {
        p.save();
        p.translate(centre);
        p.rotate(-20 + 40 * t);
        const QRectF sheet(-8, -10, 16, 20);
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        p.setBrush(Qt::white);
        p.drawRect(sheet);
        p.setPen(QPen(QColor(0x70, 0x90, 0xc0), 1));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(-5, -6 + i * 4), QPointF(5, -6 + i * 4));
        p.restore();
    }

    QTimer *m_timer;
    int m_frame = 0;
};

} // namespace

namespace tb::wordlayer {

QString fillProgressFormat(const QString &format, int position, int maximum)
{
    QString result;
    int filled = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (filled < 2 && format[i] == QLatin1Char('%') && i + 1 < format.size() && format[i + 1] == QLatin1Char('d')) {
            result += QString::number(filled == 0 ? position : maximum);
            ++filled;
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}

} // namespace tb::wordlayer

KopiereDataDialog::KopiereDataDialog(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TUN_frmKopiereData"));
    setWindowTitle(QStringLiteral("Tunbytte, Laster dokument..."));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(377, 78);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    outer->addWidget(Panel1);

    auto *inner = new QVBoxLayout(Panel1);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->setSpacing(0);
    Label1 = new QLabel(QStringLiteral("Overfører opplysninger"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(8);
    f.setBold(true);
    Label1->setFont(f);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFixedHeight(qMax(13, QFontMetrics(f).height()));
    inner->addWidget(Label1);
    Animate1 = new CopyFilesAnimation(Panel1);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    inner->addWidget(Animate1, 1);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    TUN_frmKopiereData = this;
    tb::ProgressWindows::add(this);
    qApp->installEventFilter(this);
    FormCreate();
}

KopiereDataDialog::~KopiereDataDialog()
{
    qApp->removeEventFilter(this);
    tb::ProgressWindows::remove(this);
}

void KopiereDataDialog::showEvent(QShowEvent *e)
{
    FLukket = false;
    QWidget::showEvent(e);
}

void KopiereDataDialog::hideEvent(QHideEvent *e)
{
    // Closed by its action: the action is done with the screen and what
    // follows (a message, for example) gets the input. Hidden for a message
    // in the middle of the action: it comes back after it.
    if (!tb::ProgressWindows::suspended())
        FLukket = true;
    QWidget::hideEvent(e);
}

bool KopiereDataDialog::eventFilter(QObject *watched, QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
        break;
    default:
        return false;
    }
    // A window the user must answer is up, or the action closed this one.
    if (FLukket || tb::ProgressWindows::suspended())
        return false;
    if (auto *w = qobject_cast<QWidget *>(watched))
        return w->window() != this;
    if (auto *win = qobject_cast<QWindow *>(watched))
        return win != windowHandle();
    return false;
}

void KopiereDataDialog::FormCreate()
{
    FProgresjonTekst.clear();
    FProgresjonMax = 0;
    FProgresjonVerdi = 0;
    Label1->clear();
    static_cast<CopyFilesAnimation *>(Animate1)->start();
    repaintAndRunQueue();
}

void KopiereDataDialog::FormActivate()
{
    repaintAndRunQueue();
}

bool KopiereDataDialog::event(QEvent *e)
{
    const bool result = QWidget::event(e);
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return result;
}

void KopiereDataDialog::repaintAndRunQueue()
{
    if (isVisible())
        repaint();
    QCoreApplication::processEvents();
}

void KopiereDataDialog::Vis(const QString &s)
{
    Label1->setText(s);
    repaintAndRunQueue();
}

QString KopiereDataDialog::GetTekst() const
{
    return Label1->text();
}

void KopiereDataDialog::SetProgresjonMax(int Value)
{
    FProgresjonMax = Value;
    FProgresjonVerdi = 0;
}

void KopiereDataDialog::ProgresjonNeste()
{
    ++FProgresjonVerdi;
    Vis(tb::wordlayer::fillProgressFormat(FProgresjonTekst, FProgresjonVerdi, FProgresjonMax));
}

int KopiereDataDialog::animationFrame() const
{
    return static_cast<CopyFilesAnimation *>(Animate1)->frame();
}
