#include "zqconsumptzwidget.h"

#include "zqclientsvgpushbtn.h"
#include "zqthemepath.h"
#include "zqturnptzbutton.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
constexpr int kSpriteFrames = 4;
// The panel always stores and recalls the first keep-watch position.
constexpr int kKeepWatchIndex = 0;

zqclientsvgpushbtn *makePositionButton(QWidget *parent, const char *name, const char *picture)
{
    auto *button = new zqclientsvgpushbtn(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(getPngPath(QLatin1String(picture)), QString(), kSpriteFrames);
    return button;
}
} // namespace

zqconsumptzwidget::zqconsumptzwidget(QWidget *parent)
    : Widget_DialogBase(parent)
{
    setObjectName(QStringLiteral("zqconsumptzwidget"));
    m_turntable = new zqturnptzbutton(this);
    m_turntable->setObjectName(QStringLiteral("turntable"));
    m_turntable->setBaseSize(kTurntableSide, kTurntableSide);
    m_turntable->setFixedSize(kTurntableSide, kTurntableSide);
    m_turntable->setImage(getPngPath(QStringLiteral("preview/turntableptz")), kTurntableSide);
    m_setPosition = makePositionButton(this, "setPositionButton", "preview/SetPosition");
    m_gotoPosition = makePositionButton(this, "gotoPositionButton", "preview/GotoPosition");

    auto *row = new QHBoxLayout(this);
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(kButtonSpacing);
    buttons->addStretch(1);
    buttons->addWidget(m_setPosition);
    buttons->addWidget(m_gotoPosition);
    buttons->addStretch(1);
    row->addLayout(buttons);
    row->addWidget(m_turntable);
    setBaseSize(kBaseWidth, kBaseHeight);
    resize(kBaseWidth, kBaseHeight);

    connect(m_turntable, &zqturnptzbutton::posPtzCurise, this,
            [this](NewDirectionFlags direction, bool start) { emit sendconsumptzctrl(direction, start, -1); });
    connect(m_setPosition, &QAbstractButton::clicked, this,
            [this] { emit sendptzkeepwatch(NewKeepWatch_SetPosition, kKeepWatchIndex); });
    connect(m_gotoPosition, &QAbstractButton::clicked, this,
            [this] { emit sendptzkeepwatch(NewKeepWatch_GotoPosition, kKeepWatchIndex); });
}

void zqconsumptzwidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragStart = event->globalPos();
        m_dragging = true;
    }
    Widget_DialogBase::mousePressEvent(event);
    event->ignore();
}

void zqconsumptzwidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        m_dragCurrent = event->globalPos();
        emit moveMainWindowRequest(m_dragCurrent - m_dragStart);
        m_dragStart = m_dragCurrent;
    }
    Widget_DialogBase::mouseMoveEvent(event);
    event->ignore();
}

void zqconsumptzwidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    Widget_DialogBase::mouseReleaseEvent(event);
    event->ignore();
}
