#include "zqchanneldata.h"

#include "deviceiteminfo.h"
#include "zqdevparamwrap.h"
#include "zqgroupdata.h"
#include "zqloginmode.h"
#include "zqtreenodehost.h"

#include <QMetaEnum>
#include <QMutexLocker>
#include <QTimer>

namespace {
constexpr int kPendingType = 10;
constexpr int kSwitchType = 7;
constexpr int kAttendanceView = zqchanneldata::PREVIEW_ATTENDANCE;
constexpr int kDefaultNameLength = 31;

// States 2 and 5 both mean that a window plays the channel.
bool isPlaying(int state) { return state == 2 || state == 5; }

int deviceType(const zqchanneldata &channel)
{
    const DeviceIteminfo *device = channel.getDevItem();
    return device ? device->m_devType : -1;
}

bool rightFor(int role, const zqchanneldata *channel)
{
    const zqtreenodehost *host = zqtreenodehost::current();
    switch (role) {
    case 360:
    case 408:
    case 409:
    case 410:
    case 411:
        return host && host->hasChannelRight(zqtreenodehost::PreviewRight, channel);
    case 402:
        return host && host->hasChannelRight(zqtreenodehost::PlaybackRight, channel);
    case 403:
        return host && host->hasChannelRight(zqtreenodehost::SearchRight, channel);
    default:
        return true;
    }
}
} // namespace

int zqchanneldata::previewTypeCount() { return QMetaEnum::fromType<PREVIEW_TYPE>().keyCount(); }

zqchanneldata::zqchanneldata(QObject *parent)
    : zqitemdata(parent)
{
    setType(ChannelNode);
    const int count = previewTypeCount();
    for (int i = 0; i < count; ++i) {
        m_previewStates << 0;
        m_previewTimers << nullptr;
    }
}

zqchanneldata::~zqchanneldata()
{
    if (zqtreenodehost *host = zqtreenodehost::current())
        host->forgetNode(this);
}

DeviceIteminfo *zqchanneldata::getDevItem() const
{
    const zqtreenodehost *host = zqtreenodehost::current();
    return host ? host->deviceById(m_deviceId) : nullptr;
}

QString zqchanneldata::getDevName() const
{
    const DeviceIteminfo *device = getDevItem();
    return device ? device->m_name : QString();
}

zqgroupdata *zqchanneldata::getGroup() const
{
    const zqtreenodehost *host = zqtreenodehost::current();
    return host ? host->findGroupById(m_groupId) : nullptr;
}

QString zqchanneldata::getDefaultName() const
{
    const QString caption = QStringLiteral("CH%1").arg(m_channelNo + 1);
    return m_name.isEmpty() ? caption : caption + QLatin1Char('_') + m_name;
}

int zqchanneldata::getPreviewState(int viewType) const { return m_previewStates.value(viewType, 0); }

void zqchanneldata::setPreviewState(int state, bool refreshTree, int viewType)
{
    if (viewType < 0 || viewType >= m_previewStates.size())
        return;
    m_previewStates[viewType] = state;
    if (!isAccountLoginMode()) {
        emit updateListItemIcon(int(m_channelNo));
        return;
    }
    if (refreshTree)
        if (zqtreenodehost *host = zqtreenodehost::current())
            host->nodeChanged(this);
    if (viewType == kAttendanceView)
        emit updateListItemIcon(int(m_channelNo));
}

void zqchanneldata::updatePreviewStates(int event)
{
    const zqtreenodehost *host = zqtreenodehost::current();
    QList<bool> collected;
    for (int view = 0; view < m_previewStates.size(); ++view) {
        int state = m_previewStates.at(view);
        switch (event) {
        case WentOnline:
            if (state == 0 && host && host->playingWindows(this, view) > 0) {
                state = 3;
                m_previewStates[view] = state;
            }
            if (isPlaying(state))
                break;
            if (state == 3) {
                QTimer *timer = m_previewTimers.at(view);
                if (timer && timer->isActive())
                    timer->stop();
                else
                    collected << false;
                if (view == PREVIEW_AISCENE_CC)
                    setPreviewState(2, true, view);
            } else {
                setPreviewState(1, true, view);
            }
            break;
        case WentOffline:
            setPreviewState(0, true, view);
            if (view == PREVIEW_MAINVIEW)
                clearAlarmTypes();
            break;
        case StreamLost:
            if (isPlaying(state)) {
                setPreviewState(3, true, view);
                collected << true;
            } else if (state != 3) {
                setPreviewState(0, true, view);
            }
            if (view == PREVIEW_MAINVIEW)
                clearAlarmTypes();
            break;
        case StreamPaused:
            if (isPlaying(state))
                previewTimer(view)->start();
            else if (state == 3)
                collected << false;
            else
                setPreviewState(6, true, view);
            break;
        default:
            break;
        }
    }
    if (!collected.isEmpty())
        emit videoState(collected.first());
    if (!isAccountLoginMode())
        emit updateListItemIcon(int(m_channelNo));
}

QTimer *zqchanneldata::previewTimer(int viewType)
{
    QTimer *&timer = m_previewTimers[viewType];
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(kPreviewTimeoutMs);
        connect(timer, &QTimer::timeout, this, [this] {
            if (!anyPreviewTimerActive())
                emit videoState(true);
        });
    }
    return timer;
}

bool zqchanneldata::anyPreviewTimerActive() const
{
    for (const QTimer *timer : m_previewTimers)
        if (timer && timer->isActive())
            return true;
    return false;
}

bool zqchanneldata::isInCloudGroup() const
{
    const zqgroupdata *group = getGroup();
    return group && group->isCloudGroup();
}

bool zqchanneldata::isInCustomGroup() const
{
    const zqgroupdata *group = getGroup();
    return group && group->isCustomGroup();
}

bool zqchanneldata::isPendingTypeDevice() const { return deviceType(*this) == kPendingType; }

bool zqchanneldata::isSwitchDevice() const { return deviceType(*this) == kSwitchType; }

bool zqchanneldata::isZeroChannel() const
{
    const DeviceIteminfo *device = getDevItem();
    const zqdevparamwrap *abilities = device ? device->paramWrap() : nullptr;
    return abilities && abilities->isZeroChannel(int(m_channelNo));
}

int zqchanneldata::getMaxNameLength(bool anyGroup) const
{
    if (!anyGroup && isInCustomGroup())
        return -1;
    return getDevItem() ? kDefaultNameLength : -1;
}

void zqchanneldata::copyFrom(const zqchanneldata &channel)
{
    m_id = channel.m_id;
    m_groupId = channel.m_groupId;
    m_deviceId = channel.m_deviceId;
    m_name = channel.m_name;
    m_text2 = channel.m_text2;
    m_text3 = channel.m_text3;
}

void zqchanneldata::storeFishEye(int &member, int mode)
{
    if (member == mode)
        return;
    member = mode;
    if (zqtreenodehost *host = zqtreenodehost::current())
        host->storeChannel(*this);
}

void zqchanneldata::setPreviewFishEyeMode(int mode) { storeFishEye(m_previewFishEyeMode, mode); }
void zqchanneldata::setPlayBackEyeMode(int mode) { storeFishEye(m_playBackEyeMode, mode); }
void zqchanneldata::setLocalPlayBackEyeMode(int mode) { storeFishEye(m_localPlayBackEyeMode, mode); }

void zqchanneldata::setOnlineState(int status, int value)
{
    if (status != 0) {
        m_online = false;
        m_onlineValue = 0;
        return;
    }
    m_online = true;
    m_onlineValue = value;
    emit switchAlarmStatus();
}

void zqchanneldata::updateAlarmTypes(int type, bool add)
{
    QMutexLocker lock(&m_alarmMutex);
    if (add)
        m_alarmTypes.append(type);
    else
        m_alarmTypes.removeOne(type);
}

QList<int> zqchanneldata::alarmTypes() const
{
    QMutexLocker lock(&m_alarmMutex);
    return m_alarmTypes;
}

void zqchanneldata::clearAlarmTypes()
{
    QMutexLocker lock(&m_alarmMutex);
    m_alarmTypes.clear();
}

QIcon zqchanneldata::getIcon(int role)
{
    const zqtreenodehost *host = zqtreenodehost::current();
    if (!host)
        return m_icon;
    const bool dome = m_ptzCamera != 0;
    if (!rightFor(role, this)) {
        m_icon = host->icon(zqtreenodehost::NoPermissionIcon, 0, dome);
        return m_icon;
    }
    int state;
    switch (role) {
    case 368:
        state = m_onEmap ? (m_online ? 9 : 10) : getPreviewState(PREVIEW_MAINVIEW);
        break;
    case 360:
    case 367:
        state = getPreviewState(PREVIEW_MAINVIEW);
        break;
    case 408:
    case 409:
    case 410:
    case 411:
        state = getPreviewState(role - 408 + PREVIEW_AISCENE_CC);
        break;
    default:
        state = m_online ? 1 : 0;
        break;
    }
    m_icon = host->icon(zqtreenodehost::ChannelIcon, state, dome);
    return m_icon;
}

QIcon zqchanneldata::getRemoteIcon()
{
    const zqtreenodehost *host = zqtreenodehost::current();
    return host ? host->icon(zqtreenodehost::RemoteChannelIcon, 0, false) : QIcon();
}
