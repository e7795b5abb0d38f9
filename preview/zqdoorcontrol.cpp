#include "zqdoorcontrol.h"

#include "zqclientsvgpushbtn.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"

#include <QHBoxLayout>

namespace {
// Normal, hovered, pressed and disabled pictures side by side.
constexpr int kIconFrames = 4;

zqclientsvgpushbtn *makeButton(QWidget *parent, const char *name, const char *icon, int tipText)
{
    auto *button = new zqclientsvgpushbtn(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(getSvgPath(QLatin1String(icon)), QString(), kIconFrames, 2);
    button->setBaseSize(zqDoorControl::kButtonSize, zqDoorControl::kButtonSize);
    button->setFixedSize(zqDoorControl::kButtonSize, zqDoorControl::kButtonSize);
    button->setToolTip(getLangText(tipText));
    return button;
}
} // namespace

zqDoorControl::zqDoorControl(QWidget *parent)
    : zqpopupwidget(parent)
{
    setObjectName(QStringLiteral("zqDoorControl"));
    // Shown over the tool bar and closed by any click elsewhere.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(12);
    m_btnUnlock = makeButton(this, "m_btnUnlock", "accessControl/lockOpen", kUnlockText);
    m_btnLock = makeButton(this, "m_btnLock", "accessControl/lock", kLockText);
    layout->addWidget(m_btnUnlock);
    layout->addWidget(m_btnLock);
    connect(m_btnUnlock, &QPushButton::clicked, this, [this] { emit doorControlSig(false); });
    connect(m_btnLock, &QPushButton::clicked, this, [this] { emit doorControlSig(true); });
}
