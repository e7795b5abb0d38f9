#include "simpplayback.h"

// Before the device object, whose declaration of the kind folding it shares.
#include "devbase.h"
#include "deviceiteminfo.h"
#include "qdevdataevent.h"
#include "zqchanneldata.h"
#include "zqclienticonpushbtn.h"
#include "zqeventtypes.h"
#include "zqthemepath.h"

#include <QDateTime>
#include <QDebug>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// A status longer than this is not a status word of the session.
constexpr int kStatusLimit = 512;
const char *const kTimeFormat = "yyyy-MM-dd HH:mm:ss";

} // namespace

simpPlayback::simpPlayback(QWidget *parent)
    : zqclientbasewidget(parent)
{
    m_surface = new QWidget(this);
    m_surface->setAttribute(Qt::WA_OpaquePaintEvent);
    m_surface->setAutoFillBackground(true);
    QPalette black = m_surface->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_surface->setPalette(black);
    m_live = new zqclienticonpushbtn(this);
    m_live->setObjectName(QStringLiteral("instantPlaybackLive"));
    m_live->setIcon(getSvgPath(QStringLiteral("model/ch_online")));
    m_sound = new zqclienticonpushbtn(this);
    m_sound->setObjectName(QStringLiteral("instantPlaybackSound"));
    m_sound->setIcon(getSvgPath(QStringLiteral("playback/Mute")));
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addStretch(1);
    bar->addWidget(m_sound);
    bar->addWidget(m_live);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_surface, 1);
    column->addLayout(bar);
    connect(m_live, &QPushButton::clicked, this, &simpPlayback::restorePreviewSig);
    connect(m_sound, &QPushButton::clicked, this, &simpPlayback::OpenSoundOn);
}

simpPlayback::~simpPlayback() { stopPlay(); }

zqchanneldata *simpPlayback::channel() const { return qobject_cast<zqchanneldata *>(m_channel.data()); }

QString simpPlayback::deviceTimeText(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QLatin1String(kTimeFormat));
}

bool simpPlayback::startPlay(QWidget *owner, zqchanneldata *channel, qint64 beginMs, qint64 endMs)
{
    stopPlay();
    m_owner = owner;
    m_channel = channel;
    m_beginMs = beginMs;
    m_endMs = endMs;
    DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    m_adapter = device && device->isOnline() ? device->m_conn : QSharedPointer<devBase>();
    if (!m_adapter || beginMs >= endMs) {
        qWarning() << "simpPlayback::startPlay no device session";
        m_adapter.reset();
        return false;
    }
    const QJsonObject request{{QStringLiteral("channel"), int(channel->m_channelNo)},
                              {QStringLiteral("begin time"), deviceTimeText(beginMs)},
                              {QStringLiteral("end time"), deviceTimeText(endMs)}};
    const QByteArray json = QJsonDocument(request).toJson(QJsonDocument::Compact);
    devPlayRequest r;
    r.receiver = this;
    r.user = this;
    r.json = json.constData();
    r.window = m_surface;
    m_session = m_adapter->startRemotePlayback(r);
    if (!m_session) {
        qWarning() << "simpPlayback::startPlay refused ch:" << channel->m_channelNo;
        m_adapter.reset();
        return false;
    }
    m_soundOn = false;
    return true;
}

void simpPlayback::stopPlay()
{
    void *session = m_session;
    m_session = nullptr;
    if (session && m_adapter)
        m_adapter->stopRemotePlayback(session);
    m_adapter.reset();
    m_soundOn = false;
}

void simpPlayback::OpenSoundOn()
{
    const bool on = !m_soundOn;
    if (m_session && m_adapter && m_adapter->setSoundEnable(m_session, on ? 1 : 0) < 0)
        return;
    m_soundOn = on;
    m_sound->setIcon(getSvgPath(on ? QStringLiteral("playback/Volume") : QStringLiteral("playback/Mute")));
}

qint64 simpPlayback::currentTimeMs() const
{
    return m_session && m_adapter ? m_adapter->getCurrentTimeMs(m_session) : 0;
}

void simpPlayback::customEvent(QEvent *event)
{
    if (event->type() != zqEventType::kRemotePlayback)
        return zqclientbasewidget::customEvent(event);
    const auto *data = static_cast<QDevDataEvent *>(event);
    if (!m_session || !data->data() || data->length() > kStatusLimit)
        return;
    const QJsonObject status = QJsonDocument::fromJson(data->bytes()).object();
    const QString word = status.value(QStringLiteral("status")).toString();
    if (!word.isEmpty())
        emit playStatus(word);
}

void simpPlayback::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit selCurChannel();
    zqclientbasewidget::mousePressEvent(event);
}
