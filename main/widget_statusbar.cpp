#include "widget_statusbar.h"

#include "colormanager.h"
#include "devmsgdistributor.h"
#include "model_servicelocator.h"
#include "monitormanage.h"
#include "tnfullscreenparamsetting.h"
#include "zqclientbaseaction.h"
#include "zqclientbaselabel.h"
#include "zqclientbasemenu.h"
#include "zqclientconfig.h"
#include "zqclienttoolbutton.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqthemepath.h"

#include <QActionGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QSettings>
#include <QTimer>

namespace {

constexpr int kModeTexts[3] = {42, 1857, 2823};
constexpr int kClearTip = 38;
constexpr int kSoundTip = 9;
constexpr int kPopModeTip = 902;
constexpr int kFlasherTip = 60;
constexpr int kNetworkText = 1644;
constexpr int kMemoryText = 3221;
constexpr int kFullScreenTitle = 629;
constexpr int kFullScreenMode = 2;
const char *const kIconProperty = "zqIconName";
// The theme's text colour: its white would vanish on the light theme's pale bar.
constexpr int kResourceTextColor = ColorManager::CN_GLOBAL_TEXT;

void showIcon(zqclienttoolbutton *button, const QString &name)
{
    button->setProperty(kIconProperty, name);
    button->setIcon(getSvgPath(name));
}

zqclienttoolbutton *toolButton(QWidget *parent, const QString &name, int tip)
{
    auto *button = new zqclienttoolbutton(parent);
    button->setObjectName(name);
    button->setBaseIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    if (tip)
        button->setToolTip(getLangText(tip));
    return button;
}

zqclientbaselabel *resourceLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new zqclientbaselabel(parent);
    label->setObjectName(name);
    label->setText(text);
    label->setTextColor(ColorManager::getColor(kResourceTextColor));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QHBoxLayout *resourcePair(QWidget *parent, const QString &caption, zqclientbaselabel *value, int spacing)
{
    auto *pair = new QHBoxLayout;
    pair->setSpacing(spacing);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->addWidget(resourceLabel(parent, QString(), caption));
    pair->addWidget(value);
    return pair;
}

bool writeUserSetting(const zqSettingItem &item, const QVariant &value)
{
    QSettings *settings = getUserConfig();
    if (!settings) {
        qWarning() << "Widget_StatusBar: the user settings are closed;" << item.key << "is not stored";
        return false;
    }
    settings->setValue(item.key, value);
    return true;
}

} // namespace

Widget_StatusBar::Widget_StatusBar(bool autoHideEnabled, bool collapsed, QWidget *parent)
    : zqclientbaseframe(parent)
    , m_autoHideEnabled(autoHideEnabled)
    , m_collapsed(collapsed)
{
    setObjectName(QStringLiteral("Widget_StatusBar"));
    const zqClientConfig *config = zqClientConfig::instance();
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_ALARM_BAR_BACKGROUND));

    m_menu = new zqclientbasemenu(this);
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    for (int mode = 0; mode < 3; ++mode) {
        m_modeActions[mode] = m_menu->addAction(getLangText(kModeTexts[mode]));
        m_modeActions[mode]->setCheckable(true);
        group->addAction(m_modeActions[mode]);
    }
    const int storedMode = readUserConfigInt(config->alarmPopupMode);
    setPopModeChecked(m_modeActions[storedMode == 1 || storedMode == 2 ? storedMode : 0]);

    m_btnClear = toolButton(this, QStringLiteral("m_btnClear"), kClearTip);
    m_btnSound = toolButton(this, QStringLiteral("m_btnSound"), kSoundTip);
    m_btnPopMode = toolButton(this, QStringLiteral("m_btnPopMode"), 0);
    m_btnFlasher = toolButton(this, QStringLiteral("m_btnFlasher"), kFlasherTip);
    showIcon(m_btnFlasher, QStringLiteral("Alarm/AlarmGraphicsOff"));
    m_cpuValue = resourceLabel(this, QStringLiteral("m_labCpu"), QStringLiteral("0%"));
    m_netValue = resourceLabel(this, QStringLiteral("m_labNet"), QStringLiteral("0%"));
    m_memValue = resourceLabel(this, QStringLiteral("m_labMem"), QStringLiteral("0%"));
    m_flashTimer = new QTimer(this);
    m_flashTimer->setInterval(kFlashMs);

    showIcon(m_btnClear, QStringLiteral("Alarm/AlarmDeleteAll"));
    showIcon(m_btnSound, QStringLiteral("Alarm/AlarmSoundOff"));
    showIcon(m_btnPopMode, QStringLiteral("Alarm/AlarmPopupOff"));
    m_btnPopMode->hide();

    if (g_loginMode == 0 || g_loginMode == kCloudLoginMode) {
        m_btnPopMode->setToolTip(getLangText(kPopModeTip));
        m_popupOn = storedMode != 0;
        if (m_popupOn)
            showIcon(m_btnPopMode, QStringLiteral("Alarm/AlarmPopupOn"));
    }
    m_soundOn = readUserConfigBool(config->alarmSound);
    if (m_soundOn)
        showIcon(m_btnSound, QStringLiteral("Alarm/AlarmSoundOn"));
    if (DevMsgDistributor *distributor = Model_ServiceLocator::getDevMsgDistributor()) {
        distributor->setAlarmSoundEnabled(m_soundOn);
        distributor->setAlarmPopupEnabled(m_popupOn);
    }
    if (config->isCustomer(CUSTOMER_DOVREL))
        m_btnFlasher->hide();
    if (g_loginMode == kCloudLoginMode) {
        for (zqclienttoolbutton *button : {m_btnClear, m_btnSound, m_btnPopMode, m_btnFlasher})
            button->hide();
    }

    connect(m_btnClear, &QToolButton::clicked, this, &Widget_StatusBar::btnClearClicked);
    connect(m_btnSound, &QToolButton::clicked, this, &Widget_StatusBar::btnAlarmSoundClicked);
    for (ZQClientBaseAction *action : m_modeActions)
        connect(action, &QAction::triggered, this, &Widget_StatusBar::SwitchPopMode);
    connect(m_btnPopMode, &QToolButton::clicked, this, &Widget_StatusBar::PopMenu);
    connect(m_btnFlasher, &QToolButton::clicked, this, &Widget_StatusBar::flasherClicked);
    connect(m_flashTimer, &QTimer::timeout, this, &Widget_StatusBar::flashStep);
    connect(MonitorManage::instance(), &MonitorManage::curResourceStatusAll, this,
            &Widget_StatusBar::setResourceValues);

    setBaseHeight(kBaseHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(12);
    layout->setContentsMargins(12, 0, 12, 0);
    for (zqclienttoolbutton *button : {m_btnClear, m_btnSound, m_btnPopMode, m_btnFlasher})
        layout->addWidget(button);
    layout->addStretch(1);
    auto *resources = new QHBoxLayout;
    resources->setSpacing(35);
    resources->setContentsMargins(0, 0, 60, 0);
    resources->addLayout(resourcePair(this, QStringLiteral("Cpu:"), m_cpuValue, 4));
    resources->addLayout(resourcePair(this, QStringLiteral("%1:").arg(getLangText(kNetworkText)), m_netValue, 2));
    resources->addLayout(resourcePair(this, QStringLiteral("%1:").arg(getLangText(kMemoryText)), m_memValue, 2));
    layout->addLayout(resources);
}

QString Widget_StatusBar::iconName(const QWidget *button)
{
    return button ? button->property(kIconProperty).toString() : QString();
}

void Widget_StatusBar::setPopModeButtonVisible(bool visible) { m_btnPopMode->setVisible(visible); }

bool Widget_StatusBar::isFlashing() const { return m_flashTimer->isActive(); }

int Widget_StatusBar::checkedPopMode() const
{
    for (int mode = 0; mode < 3; ++mode) {
        if (m_modeActions[mode]->isChecked())
            return mode;
    }
    return -1;
}

QAction *Widget_StatusBar::popModeAction(int mode) const
{
    return mode >= 0 && mode < 3 ? m_modeActions[mode] : nullptr;
}

void Widget_StatusBar::setHide(bool collapsed)
{
    m_collapsed = collapsed;
    emit HideClicked(collapsed);
}

void Widget_StatusBar::setAutoHide(bool collapsed)
{
    if (m_autoHideBlocked || !m_autoHideEnabled || m_smartPlayback)
        return;
    setHide(collapsed);
}

void Widget_StatusBar::smartPalyBackResp(bool active) { m_smartPlayback = active; }

void Widget_StatusBar::btnClearClicked() { emit ClearClicked(); }

void Widget_StatusBar::btnAlarmSoundClicked()
{
    showIcon(m_btnSound, m_soundOn ? QStringLiteral("Alarm/AlarmSoundOff") : QStringLiteral("Alarm/AlarmSoundOn"));
    m_soundOn = !m_soundOn;
    writeUserSetting(zqClientConfig::instance()->alarmSound, m_soundOn);
    emit AlarmSoundClicked(m_soundOn);
}

void Widget_StatusBar::PopMenu()
{
    m_menu->exec(mapToGlobal(QPoint(m_btnPopMode->x(), m_btnPopMode->y() + m_btnPopMode->width())));
}

void Widget_StatusBar::SwitchPopMode()
{
    int mode = -1;
    for (int i = 0; i < 3; ++i) {
        if (sender() == m_modeActions[i])
            mode = i;
    }
    if (mode < 0) {
        qDebug() << "Widget_StatusBar::SwitchPopMode: switch error";
        return;
    }
    if (mode == kFullScreenMode) {
        zqdialogbase dialog(new TNFullScreenParamSetting, getLangText(kFullScreenTitle), this);
        dialog.activateWindow();
        dialog.raise();
        dialog.exec();
    }
    writeUserSetting(zqClientConfig::instance()->alarmPopupMode, mode);
    showIcon(m_btnPopMode, mode == 0 ? QStringLiteral("Alarm/AlarmPopupOff") : QStringLiteral("Alarm/AlarmPopupOn"));
    setPopModeChecked(m_modeActions[mode]);
}

void Widget_StatusBar::setPopModeChecked(QAction *checked)
{
    for (ZQClientBaseAction *action : m_modeActions)
        action->blockSignals(true);
    for (ZQClientBaseAction *action : m_modeActions)
        action->setChecked(action == checked);
    for (ZQClientBaseAction *action : m_modeActions)
        action->blockSignals(false);
}

void Widget_StatusBar::StartUrgentFlash()
{
    if (!m_flashTimer->isActive())
        m_flashTimer->start();
}

void Widget_StatusBar::flashStep()
{
    m_flashState = !m_flashState;
    showIcon(m_btnFlasher, m_flashState ? QStringLiteral("Alarm/AlarmGraphicsOn") : QStringLiteral("Alarm/AlarmGraphicsOff"));
}

void Widget_StatusBar::flasherClicked()
{
    m_flashTimer->stop();
    emit OpenUrgentAlarm();
    m_flashState = false;
    showIcon(m_btnFlasher, QStringLiteral("Alarm/AlarmGraphicsOff"));
}

void Widget_StatusBar::setResourceValues(int cpu, int net, int mem)
{
    const int values[] = {cpu, net, mem};
    zqclientbaselabel *labels[] = {m_cpuValue, m_netValue, m_memValue};
    for (int i = 0; i < 3; ++i) {
        labels[i]->setTextColor(ColorManager::getColor(values[i] >= kOverloadPercent ? ColorManager::CN_BLOCKED
                                                                                     : kResourceTextColor));
        labels[i]->setText(QStringLiteral("%1%").arg(values[i]));
        labels[i]->refreshStyleSheet();
    }
}
