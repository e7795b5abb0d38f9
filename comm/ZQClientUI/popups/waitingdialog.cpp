#include "waitingdialog.h"

#include "zqclientbaselabel.h"
#include "zqthemepath.h"

#include <QBitmap>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMovie>
#include <QPainter>

void kitApplyRoundMask(QWidget *widget, double radius)
{
    QBitmap mask(widget->size());
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(QRectF(mask.rect()), radius, radius);
    painter.end();
    widget->setMask(mask);
}

void kitPaintBusyBox(QWidget *widget)
{
    QPainter painter(widget);
    painter.fillRect(widget->rect(), QColor(85, 85, 85, 204));
}

WaitingDialog::WaitingDialog(QWidget *parent)
    : QDialog(parent)
{
    setBaseSize(140, 100);
    setObjectName(QStringLiteral("WaitingDialog"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout_2"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_image = new zqclientbaselabel(this);
    m_image->setObjectName(QStringLiteral("image"));
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setBaseSize(32, 32);
    layout->addStretch();
    layout->addWidget(m_image);
    layout->addStretch();
    m_movie = new QMovie(getGifPath(QStringLiteral("common/CustomDialog/loading")));
    m_image->setMovie(m_movie);
    m_movie->start();
    m_movieStopped = false;
}

WaitingDialog::~WaitingDialog() { delete m_movie; }

void WaitingDialog::startMovie()
{
    if (m_movieStopped) {
        m_movie->start();
        m_movieStopped = false;
    }
}

void WaitingDialog::stopMovie()
{
    if (!m_movieStopped) {
        m_movie->stop();
        m_movieStopped = true;
    }
}

void WaitingDialog::setScale(double s)
{
    setFixedSize(int(140 * s), int(100 * s));
    m_image->setScale(s);
    m_movie->setScaledSize(m_image->size());
    kitApplyRoundMask(this, int(8 * s));
}

void WaitingDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WaitingDialog::paintEvent(QPaintEvent *) { kitPaintBusyBox(this); }
