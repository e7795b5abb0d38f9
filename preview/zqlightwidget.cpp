#include "zqlightwidget.h"

#include "deviceiteminfo.h"
#include "zqclientsvgpushbtn.h"
#include "zqthemepath.h"

#include <QVBoxLayout>

namespace {
constexpr int kSpriteFrames = 4;
constexpr int kWidth = 38;
constexpr int kHeight = 190;
constexpr int kSwitchSide = 32;
} // namespace

zqlightwidget::zqlightwidget(QWidget *parent)
    : zqclientbasewidget(parent)
    , m_switch(new zqclientsvgpushbtn(this))
{
    setObjectName(QStringLiteral("zqlightwidget"));
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    resize(kWidth, kHeight);
    m_switch->setObjectName(QStringLiteral("m_btnLight"));
    m_switch->setBaseSize(kSwitchSide, kSwitchSide);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    column->addWidget(m_switch, 0, Qt::AlignHCenter);
    showState();
    // The button asks for the other state; what is shown waits for the device's answer.
    connect(m_switch, &QPushButton::clicked, this, [this] { emit openLight(!m_on, m_type); });
}

void zqlightwidget::setDevice(DeviceIteminfo *device, int channel)
{
    if (!device)
        return;
    m_device = device;
    m_channel = channel;
}

DeviceIteminfo *zqlightwidget::device() const { return m_device.data(); }

void zqlightwidget::setState(bool on)
{
    m_on = on;
    showState();
}

void zqlightwidget::showState()
{
    m_switch->setIcon(getPngPath(m_on ? QStringLiteral("preview/Light_on") : QStringLiteral("preview/Light_off")),
                      QString(), kSpriteFrames);
}
