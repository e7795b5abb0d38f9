#include "zqloginforms.h"

#include "colormanager.h"
#include "iwidgetbase.h"
#include "widget_dialogbase.h"
#include "zqclientbaselabel.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclientsvgpushbtn.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>

namespace {
const int kTitlePixels = 18;
const int kTitleWeight = 57;
const int kTitleHeight = 30;
const int kLineHeight = 20;
const int kInfoPadding = 2;
const int kFieldHeight = 32;
const int kLabelWidth = 150;
const int kCloseSize = 24;

class DragFilter : public QObject
{
public:
    explicit DragFilter(Widget_DialogBase *content)
        : QObject(content)
        , m_content(content)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched != m_content
            || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        switch (type) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton) {
                m_dragging = true;
                m_last = mouse->globalPos();
            }
            break;
        case QEvent::MouseMove:
            if (m_dragging) {
                emit m_content->moveMainWindowRequest(mouse->globalPos() - m_last);
                m_last = mouse->globalPos();
            }
            break;
        case QEvent::MouseButtonRelease:
            if (mouse->button() == Qt::LeftButton)
                m_dragging = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    Widget_DialogBase *m_content;
    bool m_dragging = false;
    QPoint m_last;
};
} // namespace

QHBoxLayout *zqLoginForms::logoCloseRow(QWidget *parent, zqclientbaselabel **logo, zqclientsvgpushbtn **close)
{
    *logo = new zqclientbaselabel(parent);
    (*logo)->setObjectName(QStringLiteral("m_LoginWay"));
    (*logo)->setImage(getSvgPath(QStringLiteral("login/TitleLogo")));
    *close = new zqclientsvgpushbtn(parent);
    (*close)->setObjectName(QStringLiteral("m_pBtnClose"));
    (*close)->setIcon(getSvgPath(QStringLiteral("login/Close")), QString(), 4, 2);
    (*close)->setBaseSize(kCloseSize, kCloseSize);
    auto *row = new QHBoxLayout;
    row->addWidget(*logo);
    row->addStretch(1);
    row->addWidget(*close);
    return row;
}

void zqLoginForms::paintCloudBackground(QWidget *widget, QSvgRenderer **renderer)
{
    if (!*renderer)
        *renderer = new QSvgRenderer(getSvgPath(QStringLiteral("login/CloudLoginBg")), widget);
    if ((*renderer)->isValid()) {
        QPainter painter(widget);
        (*renderer)->render(&painter, widget->rect());
    }
}

void zqLoginForms::enableDragging(Widget_DialogBase *content) { content->installEventFilter(new DragFilter(content)); }

zqclientbaselabel *zqLoginForms::titleLabel(int textId, QWidget *parent)
{
    auto *label = new zqclientbaselabel(getLangText(textId), parent);
    label->setFontPixelSize(kTitlePixels);
    label->setFontWeight(kTitleWeight);
    label->setBaseHeight(kTitleHeight);
    return label;
}

zqclientbaselabel *zqLoginForms::infoLabel(int textId, QWidget *parent)
{
    auto *label = new zqclientbaselabel(getLangText(textId), parent);
    label->setTextColor(ColorManager::getColor(ColorManager::CN_GLOBAL_TEXT_SUB_LIGHT));
    label->setWordWrap(true);
    label->setPadding(kInfoPadding);
    return label;
}

zqclientbaselabel *zqLoginForms::fieldLabel(int textId, QWidget *parent, const QString &suffix)
{
    auto *label = new zqclientbaselabel(getLangText(textId) + suffix, parent);
    label->setBaseWidth(kLabelWidth);
    return label;
}

zqclientbaselabel *zqLoginForms::statusLabel(QWidget *parent)
{
    auto *label = new zqclientbaselabel(parent);
    label->setTextColor(ColorManager::getColor(ColorManager::CN_BLOCKED));
    label->setBaseHeight(kLineHeight);
    return label;
}

zqclienticonpushbtn *zqLoginForms::button(int textId, const QString &objectName, QWidget *parent)
{
    auto *button = new zqclienticonpushbtn(getLangText(textId), parent);
    button->setObjectName(objectName);
    button->adjustWidthToText(kButtonMargin);
    return button;
}

void zqLoginForms::addRow(QGridLayout *grid, int row, zqclientbaselabel *label, QWidget *field)
{
    IWidgetBase *kit = dynamic_cast<IWidgetBase *>(field);
    if (kit && kit->baseHeight() <= 0)
        kit->setBaseHeight(kFieldHeight);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}

void zqLoginForms::popup(int textId)
{
    zqclientmsgpopup::getInstance()->showMessage(getLangText(textId), false, 0, 0, kPopupSeconds);
}

void zqLoginForms::showCodeCountdown(zqclienticonpushbtn *button, QTimer *tick, int seconds)
{
    if (seconds <= 0) {
        button->setText(getLangText(kGetCodeText));
        button->setEnabled(true);
        tick->stop();
        return;
    }
    button->setText(QStringLiteral("%1s").arg(seconds));
    button->setEnabled(false);
    tick->start(kCodeTickMs);
}

bool zqLoginForms::retryAfterSeconds(const QJsonDocument &body, int *seconds)
{
    if (body.isEmpty() || body.isNull())
        return false;
    const QJsonValue value = body.object().value(QLatin1String("retry_after_secs"));
    if (value.isNull())
        return false;
    *seconds = value.isDouble() ? value.toInt() : 0;
    return true;
}
