#include "zqflexiblewidget.h"

#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqclientsvgpushbtn.h"
#include "zqdevparamwrap.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"

#include <QHBoxLayout>

namespace {

constexpr int kSpriteFrames = 4;
constexpr int kIconSide = 48;
constexpr int kStripSpacing = 22;
constexpr int kPanelSpacing = 24;
constexpr int kPanelMarginX = 12;
constexpr int kPanelMarginY = 8;
// The panel carries the controls that can overflow: every one after the three lights, the door included, so a
// door that does not fit in the strip is still reachable.
constexpr int kFirstPanelIndex = TnMorePrivacy;
constexpr int kLastPanelIndex = TnMoreDoor;

struct buttonLook
{
    const char *icon;
    int tip;
    bool checkable;
};

const buttonLook kLooks[zqflexiblewidget::kButtonCount] = {
    {"preview/Light_off", 3410, true},     {"preview/RB_Light", 3411, true},
    {"preview/Buzzer", 3412, true},        {"preview/cover_btn", 3413, true},
    {"preview/hmirror_btn", 3414, true},   {"preview/vmirror_btn", 3415, true},
    {"preview/lullaby_btn", 3416, true},   {"preview/panoramic_btn", 3417, true},
    {"preview/baby", 4082, true},          {"accessControl/door", 3977, false},
    {"preview/Mirrormode", 3418, false},
};

zqclientsvgpushbtn *makeButton(int index, QWidget *parent)
{
    auto *b = new zqclientsvgpushbtn(parent);
    b->setObjectName(QStringLiteral("m_pFlexBtn%1").arg(index));
    b->setIcon(getPngPath(QLatin1String(kLooks[index].icon)), QString(), kSpriteFrames);
    b->setToolTip(getLangText(kLooks[index].tip));
    b->setCheckable(kLooks[index].checkable);
    b->setBaseSize(kIconSide, kIconSide);
    return b;
}

bool keepsUsableUnderPrivacy(int index)
{
    return index == TnMorePrivacy || index == TnMoreDoor || index == TnMoreOthers;
}

} // namespace

zqmorewidget::zqmorewidget(QWidget *parent)
    : zqclientbaseframe(parent)
{
    setObjectName(QStringLiteral("zqmorewidget"));
    auto *row = new QHBoxLayout(this);
    row->setSpacing(kPanelSpacing);
    row->setContentsMargins(kPanelMarginX, kPanelMarginY, kPanelMarginX, kPanelMarginY);
    for (int i = kFirstPanelIndex; i <= kLastPanelIndex; ++i) {
        zqclientsvgpushbtn *b = makeButton(i, this);
        b->hide();
        row->addWidget(b);
        m_buttons.insert(i, b);
        connect(b, &QPushButton::clicked, this, [this, i, b] {
            const bool checked = b->isChecked();
            if (i == TnMorePrivacy)
                applyPrivacyState(checked);
            if (i == TnMoreBabyMode)
                for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
                    it.value()->setEnabled(it.key() == TnMoreBabyMode);
            emit SendClickMode(i, checked);
        });
    }
    // After the row exists: the shadow frame takes it over.
    setShadow();
}

void zqmorewidget::updateButtons(const QMap<int, int> &overflow, bool privacyOn)
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        zqclientsvgpushbtn *b = it.value();
        b->setEnabled(!privacyOn || it.key() == TnMorePrivacy);
        b->setVisible(overflow.contains(it.key()));
        if (overflow.contains(it.key()) && b->isCheckable())
            b->setChecked(overflow.value(it.key()) == zqflexiblewidget::kValueOn);
    }
    adjustSize();
}

void zqmorewidget::setButtonChecked(int index, bool checked)
{
    zqclientsvgpushbtn *b = m_buttons.value(index);
    if (!b)
        return;
    b->setChecked(checked);
    if (index == TnMorePrivacy)
        applyPrivacyState(checked);
}

void zqmorewidget::applyPrivacyState(bool on)
{
    if (!on)
        return;
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setEnabled(it.key() == TnMorePrivacy);
}

zqflexiblewidget::zqflexiblewidget(QWidget *parent)
    : zqclientbasewidget(parent)
    , m_more(new zqmorewidget(this))
{
    setObjectName(QStringLiteral("m_FlexibleWidget"));
    auto *row = new QHBoxLayout(this);
    row->setSpacing(kStripSpacing);
    row->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kButtonCount; ++i) {
        zqclientsvgpushbtn *b = makeButton(i, this);
        b->hide();
        row->addWidget(b);
        m_buttons << b;
        connect(b, &QPushButton::clicked, this, [this, i] { buttonClicked(i); });
    }
    m_more->hide();
    connect(m_more, &zqmorewidget::SendClickMode, this, &zqflexiblewidget::ChangeBtnState, Qt::UniqueConnection);
}

zqclientsvgpushbtn *zqflexiblewidget::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

int zqflexiblewidget::abilityValue(const zqdevparamwrap &abilities, int index, int channelNo)
{
    const ChannelAbility *c = abilities.chnInfo(channelNo);
    switch (index) {
    case TnMoreFloodLight: return abilities.isSupportFloodLight(channelNo);
    case TnMoreRedBlueLight: return abilities.isSupportRedBlueLight(channelNo);
    case TnMoreSiren: return abilities.isChnSupportAudioAlarm(channelNo);
    case TnMorePrivacy: return abilities.isChnSupportPrivacy(channelNo);
    case TnMoreHorizontalMirror: return abilities.isChnSupportMirrorH(channelNo);
    case TnMoreVerticalMirror: return abilities.isChnSupportMirrorV(channelNo);
    case TnMoreLullaby: return abilities.isChnSupportLullaby(channelNo);
    case TnMorePanorama: return abilities.isChnSupportPanorama(channelNo) && c ? c->panorama : 0;
    case TnMoreBabyMode: return abilities.isChnSupportBabyMode(channelNo);
    case TnMoreDoor: return abilities.isChnDoorStatus(channelNo) ? 1 : 0;
    default: return 0;
    }
}

void zqflexiblewidget::setChannel(zqchanneldata *channel)
{
    DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    zqdevparamwrap *abilities = device ? device->paramWrap() : nullptr;
    if (!abilities) {
        hide();
        return;
    }
    const int ch = int(channel->m_channelNo);
    QMap<int, int> supported;
    for (int i = 0; i < TnMoreOthers; ++i) {
        const int value = abilityValue(*abilities, i, ch);
        if (value != 0)
            supported.insert(i, value);
    }
    const bool privacyOn = supported.value(TnMorePrivacy) == kValueOn;
    const int limit = supported.size() <= kMostInStrip ? kMostInStrip : kInStripWithOverflow;
    QMap<int, int> overflow;
    int shown = 0;
    for (int i = 0; i < TnMoreOthers; ++i) {
        zqclientsvgpushbtn *b = m_buttons.at(i);
        if (!supported.contains(i)) {
            b->hide();
            continue;
        }
        if (shown >= limit) {
            b->hide();
            overflow.insert(i, supported.value(i));
            continue;
        }
        ++shown;
        b->show();
        if (b->isCheckable())
            b->setChecked(supported.value(i) == kValueOn);
        b->setEnabled(privacyOn ? keepsUsableUnderPrivacy(i) : supported.value(i) != kValueDisabled);
    }
    m_buttons.at(TnMoreOthers)->setVisible(!overflow.isEmpty());
    m_buttons.at(TnMoreOthers)->setEnabled(true);
    m_more->updateButtons(overflow, privacyOn);
    show();
}

void zqflexiblewidget::setButtonChecked(int index, bool checked)
{
    if (zqclientsvgpushbtn *b = button(index))
        b->setChecked(checked);
    m_more->setButtonChecked(index, checked);
    if (index == TnMorePrivacy)
        for (int i = 0; i < m_buttons.size(); ++i)
            if (!keepsUsableUnderPrivacy(i))
                m_buttons.at(i)->setEnabled(!checked);
}

void zqflexiblewidget::applyClickRules(int index, bool checked)
{
    if (index == TnMorePrivacy && checked) {
        for (int i = 0; i < m_buttons.size(); ++i)
            if (!keepsUsableUnderPrivacy(i))
                m_buttons.at(i)->setEnabled(false);
    }
    // Baby mode changes what the camera may do; the other controls wait for the page's refresh.
    if (index == TnMoreBabyMode)
        for (int i = 0; i < m_buttons.size(); ++i)
            if (i != TnMoreBabyMode && i != TnMoreOthers)
                m_buttons.at(i)->setEnabled(false);
}

void zqflexiblewidget::buttonClicked(int index)
{
    if (index == TnMoreOthers) {
        showMorePanel();
        return;
    }
    const bool checked = m_buttons.at(index)->isChecked();
    applyClickRules(index, checked);
    emit SendClickBtnSig(index, checked);
}

void zqflexiblewidget::ChangeBtnState(int index, bool checked)
{
    if (index < 0 || index >= TnMoreOthers)
        return;
    applyClickRules(index, checked);
    emit SendClickBtnSig(index, checked);
}

void zqflexiblewidget::showMorePanel()
{
    zqclientsvgpushbtn *more = m_buttons.at(TnMoreOthers);
    m_more->adjustSize();
    const QPoint topRight = more->mapToGlobal(QPoint(more->width(), 0));
    m_more->move(topRight.x() - m_more->width(), topRight.y() - m_more->height());
    m_more->show();
    m_more->raise();
}
