#include "zqdialogbasetitlebar.h"

#include "colormanager.h"
#include "zqclientbaselabel.h"
#include "zqclientbasewidget.h"
#include "zqclientsvgpushbtn.h"
#include "zqkitcommon.h"
#include "zqthemepath.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

zqDialogBaseTitleBar::zqDialogBaseTitleBar(QWidget *parent)
    : QFrame(parent)
{
    m_icon = new zqclientbaselabel(this);
    m_icon->setImage(getPngPath(QStringLiteral("common/CustomDialog/info")), QRect());
    m_icon->hide();

    m_titleBlock = new zqclientbasewidget(this);
    m_title = new zqclientbaselabel(m_titleBlock);
    m_title->setBaseHeight(24);
    m_title->setFontPixelSize(16);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextColor(ColorManager::getColor(ColorManager::CN_GLOBAL_TEXT));
    m_title->refreshStyleSheet();
    m_subTitle = new zqclientbaselabel(m_titleBlock);
    m_subTitle->setBaseHeight(20);
    m_subTitle->setTextColor(ColorManager::getColor(ColorManager::CN_GLOBAL_TEXT_SUB_LIGHT));
    m_subTitle->setAlignment(Qt::AlignCenter);
    m_subTitle->hide();

    m_closeButton = new zqclientsvgpushbtn(this);
    m_closeButton->setIcon(getPngPath(QStringLiteral("home/Header/close")), QString(), 4, 2);
    m_closeButton->setBaseSize(24, 24);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_minimizeButton = new zqclientsvgpushbtn(this);
    m_minimizeButton->setIcon(getPngPath(QStringLiteral("home/Header/mini")), QString(), 4, 2);
    m_minimizeButton->setBaseSize(24, 24);
    m_minimizeButton->setFocusPolicy(Qt::NoFocus);
    m_minimizeButton->hide();

    auto *block = new QVBoxLayout(m_titleBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(0);
    block->addStretch();
    block->addWidget(m_title);
    block->addWidget(m_subTitle);
    block->addStretch();

    m_row = new QHBoxLayout(this);
    m_row->addWidget(m_icon);
    m_row->addStretch();
    m_row->addWidget(m_titleBlock);
    m_row->addStretch();
    m_row->addWidget(m_minimizeButton);
    m_row->addWidget(m_closeButton);
    m_row->setContentsMargins(6, 0, 12, 0);

    connect(m_closeButton, &QPushButton::clicked, this, &zqDialogBaseTitleBar::closeRequest);
    connect(m_minimizeButton, &QPushButton::clicked, this, &zqDialogBaseTitleBar::miniRequest);
}

void zqDialogBaseTitleBar::setTitle(const QString &title) { m_title->setText(title); }
QString zqDialogBaseTitleBar::title() const { return m_title->getText(); }
void zqDialogBaseTitleBar::setIconVisible(bool visible) { m_icon->setVisible(visible); }

void zqDialogBaseTitleBar::setScale(double s)
{
    setFixedHeight(int(m_baseHeight * s));
    const QList<QWidget *> children = findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (IWidgetBase *kit = kitWidgetBase(child))
            kit->setScale(s);
    }
    m_row->setContentsMargins(int(6 * s), 0, int(12 * s), 0);
}

void zqDialogBaseTitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_lastPos = event->globalPos();
        m_dragging = true;
    }
    event->ignore();
}

void zqDialogBaseTitleBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        emit moveWindowRequest(event->globalPos() - m_lastPos);
        m_lastPos = event->globalPos();
    }
    event->ignore();
}

void zqDialogBaseTitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    event->ignore();
}
