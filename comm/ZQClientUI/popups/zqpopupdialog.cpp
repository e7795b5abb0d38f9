#include "zqpopupdialog.h"

#include "colormanager.h"
#include "zqclientsvgpushbtn.h"
#include "zqthemepath.h"

#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QVBoxLayout>

zqpopupdialog::zqpopupdialog(QWidget *content, QWidget *parent)
    : zqclientbasewidget(parent)
    , m_content(content)
{
    setBackgroundColor(QColor(43, 44, 46, 150));
    m_panel = new zqclientbasewidget(this);
    m_header = new zqclientbasewidget(m_panel);
    m_header->setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    m_close = new zqclientsvgpushbtn(m_header);
    m_close->setIcon(getPngPath(QStringLiteral("home/Header/close")), QString(), 4, 2);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setSpacing(0);
    headerRow->setContentsMargins(12, 12, 12, 0);
    headerRow->addStretch();
    headerRow->addWidget(m_close);
    auto *panelColumn = new QVBoxLayout(m_panel);
    panelColumn->setSpacing(0);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->addWidget(m_header);
    if (m_content)
        panelColumn->addWidget(m_content);
    m_filler = new zqclientbasewidget(this);
    m_slide = new QPropertyAnimation(m_panel, "pos", this);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_slide, &QPropertyAnimation::finished, this, [this] {
        setRowLayout(true);
        m_panel->raise();
    });
    connect(m_close, &QPushButton::clicked, this, &zqpopupdialog::hidePopup);
    hidePopup();
}

// The layout is made again on every show and hide: the filler alone, or the filler and the panel.
void zqpopupdialog::setRowLayout(bool withPanel)
{
    delete layout();
    auto *row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_filler, 1);
    if (withPanel)
        row->addWidget(m_panel, 0);
}

void zqpopupdialog::showPopup()
{
    if (m_slide->state() == QAbstractAnimation::Running)
        return;
    show();
    const IWidgetBase *kit = m_content ? dynamic_cast<const IWidgetBase *>(m_content) : nullptr;
    const int panelWidth = kit ? int(kit->baseWidth() * currentScale()) : m_panel->width();
    m_panel->resize(panelWidth, height());
    m_slide->setStartValue(QPoint(width(), 0));
    m_slide->setEndValue(QPoint(width() - panelWidth, 0));
    m_slide->start();
}

void zqpopupdialog::hidePopup()
{
    hide();
    emit hideSig();
    m_panel->move(width(), 0);
    setRowLayout(false);
}
