#include "zqclientbasemenu.h"

#include "actionwidget.h"
#include "colormanager.h"
#include "ifontconfig.h"
#include "zqclientbaseaction.h"
#include "zqclientbaselabel.h"
#include "zqkitcommon.h"

#include <QActionEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidgetAction>
#include <QtMath>

namespace {
const char *const kBottomSpacerName = "m_bottomFrame";

// The percentage roundness of QPainterPath::addRoundRect, kept circular on a wide or tall rectangle.
void addRoundRect(QPainterPath &path, const QRectF &r, int roundness)
{
    int xRnd = roundness;
    int yRnd = roundness;
    if (r.width() > r.height())
        xRnd = int(roundness * r.height() / r.width());
    else
        yRnd = int(roundness * r.width() / r.height());
    path.addRoundedRect(r, xRnd, yRnd, Qt::RelativeSize);
}

zqclientbaselabel *spacerRow(QMenu *menu, const char *name)
{
    auto *label = new zqclientbaselabel;
    label->setBaseHeight(6);
    if (name)
        label->setObjectName(QLatin1String(name));
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(label);
    action->setEnabled(false);
    menu->addAction(action);
    return label;
}
} // namespace

zqclientbasemenu::zqclientbasemenu(QWidget *parent)
    : QMenu(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("Menu"));
    IWidgetBase::setBaseWidth(kDefaultBaseWidth);
    IWidgetBase::setBaseHeight(0);
    m_topSpacer = spacerRow(this, nullptr);
}

ZQClientBaseAction *zqclientbasemenu::addAction(const QString &text)
{
    auto *action = new ZQClientBaseAction(this, text);
    action->setScale(m_scale);
    return action;
}

void zqclientbasemenu::addClientAction(QAction *action)
{
    if (auto *kit = qobject_cast<ZQClientBaseAction *>(action))
        kit->setScale(m_scale);
    QWidget::addAction(action);
}

ZQClientBaseAction *zqclientbasemenu::addSeparator() { return new ZQClientBaseAction(this, QString(), QString(), true); }

void zqclientbasemenu::clearActions()
{
    QList<QAction *> list = actions();
    if (!list.isEmpty())
        list.removeFirst();
    for (QAction *action : qAsConst(list)) {
        removeAction(action);
        if (action->parent() == this) {
            action->deleteLater();
            m_firstShowDone = false;
            m_bottomSpacer = nullptr;
        }
    }
}

void zqclientbasemenu::setActionSpacing(int spacing)
{
    const QList<ZQClientBaseAction *> list = findChildren<ZQClientBaseAction *>();
    for (ZQClientBaseAction *action : list) {
        if (!action->isSeparator() && action->actionWidget())
            action->actionWidget()->setLayoutSpacing(spacing, spacing);
    }
}

void zqclientbasemenu::setScale(double x)
{
    m_scale = x;
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * x));
    if (!kitIsZero(baseWidth()))
        setFixedWidth(int((baseWidth() + kWidthAllowance) * x));
    const QList<QWidgetAction *> list = findChildren<QWidgetAction *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidgetAction *action : list) {
        if (IWidgetBase *kit = kitWidgetBase(action))
            kit->setScale(x);
        else if (IWidgetBase *widget = kitWidgetBase(action->defaultWidget()))
            widget->setScale(x);
    }
    updateStyleSheet(x);
}

void zqclientbasemenu::setBaseWidth(double width)
{
    IWidgetBase::setBaseWidth(width);
    const QList<QWidgetAction *> list = findChildren<QWidgetAction *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidgetAction *action : list) {
        if (IWidgetBase *kit = kitWidgetBase(action))
            kit->setBaseWidth(width);
    }
}

void zqclientbasemenu::updateStyleSheet(double scale)
{
    const double r = 6 * scale;
    kitApplyStyleSheet(this, QStringLiteral("QMenu{margin: %1px;border-radius: %2px;background-color: #00000000;}").arg(r).arg(r));
    const QString background = ColorManager::getColorName(ColorManager::CN_CONTAINER_BACKGROUND);
    if (m_topSpacer)
        kitApplyStyleSheet(m_topSpacer, QStringLiteral("QFrame{border-top-left-radius: %1px;border-top-right-radius: "
                                                       "%1px;background-color: %2;margin: %1px %1px 0px %1px;}")
                                            .arg(r)
                                            .arg(background));
    if (m_bottomSpacer)
        kitApplyStyleSheet(m_bottomSpacer, QStringLiteral("QFrame{border-bottom-left-radius: %1px;"
                                                          "border-bottom-right-radius: %1px;background-color: %2;"
                                                          "margin: 0px %1px %1px %1px;}")
                                               .arg(r)
                                               .arg(background));
}

void zqclientbasemenu::paintEvent(QPaintEvent *event)
{
    const double s = m_scale;
    const double a = 4 * s;
    const int k = int(6 * s);
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        addRoundRect(path, QRectF(a, a, width() - 2 * a, height() - 2 * a), k);
        painter.fillPath(path, QBrush(ColorManager::getColor(ColorManager::CN_CONTAINER_BACKGROUND)));
        QColor color(150, 150, 150);
        for (int i = 0; i < a; ++i) {
            QPainterPath ring;
            const double inset = a - i;
            addRoundRect(ring, QRectF(inset, inset, width() - 2 * inset, height() - 2 * inset), k);
            color.setAlpha(int(std::floor(qBound(0.0, 180 * s - 80 * s * std::sqrt(double(i)), 255.0))));
            painter.setPen(color);
            painter.drawPath(ring);
        }
    }
    QMenu::paintEvent(event);
}

void zqclientbasemenu::showEvent(QShowEvent *event)
{
    if (!m_firstShowDone) {
        m_firstShowDone = true;
        m_bottomSpacer = spacerRow(this, kBottomSpacerName);
        const QFontMetricsF metrics(IFontConfig::getInstance()->getDefaultFont());
        double widest = 0;
        const QList<ZQClientBaseAction *> list = findChildren<ZQClientBaseAction *>(QString(), Qt::FindDirectChildrenOnly);
        for (ZQClientBaseAction *action : list)
            widest = qMax(widest, std::ceil(metrics.horizontalAdvance(action->getText())) + kTextAllowance);
        if (widest > baseWidth()) {
            setBaseWidth(widest);
            setScale(m_scale);
        }
    }
    QMenu::showEvent(event);
}

void zqclientbasemenu::mousePressEvent(QMouseEvent *event)
{
    QAction *action = actionAt(event->pos());
    if ((action && action->isEnabled()) || (!action && !rect().contains(event->pos())))
        QMenu::mousePressEvent(event);
}

void zqclientbasemenu::actionEvent(QActionEvent *event)
{
    if (event->type() == QEvent::ActionAdded) {
        if (auto *action = qobject_cast<QWidgetAction *>(event->action())) {
            QWidget *widget = action->defaultWidget();
            if (widget && widget->objectName() == QLatin1String(kBottomSpacerName)) {
                if (IWidgetBase *kit = kitWidgetBase(widget))
                    kit->setScale(m_scale);
            }
        }
    }
    QMenu::actionEvent(event);
}
