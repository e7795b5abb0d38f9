#include "previewtalkwidget.h"

#include "colormanager.h"
#include "deviceiteminfo.h"
#include "httpobj.h"
#include "previewtalkstate.h"
#include "zqchanneldata.h"
#include "zqclientbaselabel.h"
#include "zqclientconfig.h"
#include "zqclienttoolbutton.h"
#include "zqthemepath.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QMutex>
#include <QPainter>

namespace {
constexpr int kFennoxFlag = 1;
const char kFloodlightAudioPath[] = "/API/PreviewChannel/Floodlight2AudioAlarm/Set";
previewTalkWidget *g_talkWidget = nullptr;
} // namespace

previewTalkWidgetPrvate::previewTalkWidgetPrvate(QWidget *parent)
    : zqclientbasewidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("previewTalkWidget"));
    resize(154, kBaseHeight);
    setBaseHeight(kBaseHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(6, 0, 6, 0);

    m_pBtntalkshow = new zqclienttoolbutton(this);
    m_pBtntalkshow->setObjectName(QStringLiteral("m_pBtntalkshow"));
    m_pBtntalkshow->setIcon(getSvgPath(QStringLiteral("preview/talkShow")));
    layout->addWidget(m_pBtntalkshow);

    m_label = new zqclientbaselabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextColor(ColorManager::getColor(ColorManager::CN_BLACK_POPUP_TEXT));
    m_label->setElideText(true, Qt::ElideMiddle);
    // Device names are untrusted: never let the label read them as markup.
    m_label->setTextFormat(Qt::PlainText);
    layout->addWidget(m_label, 1);

    m_pBtntalkstop = new zqclienttoolbutton(this);
    m_pBtntalkstop->setObjectName(QStringLiteral("m_pBtntalkstop"));
    m_pBtntalkstop->setIcon(getSvgPath(QStringLiteral("preview/talkStop")));
    layout->addWidget(m_pBtntalkstop);
    connect(m_pBtntalkstop, &QToolButton::clicked, this, &previewTalkWidgetPrvate::closeTalkBtnClicked);
    setScale(1.0);
}

void previewTalkWidgetPrvate::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(43, 44, 46, 150));
}

previewTalkWidget *previewTalkWidget::getInstance()
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    if (!g_talkWidget)
        g_talkWidget = new previewTalkWidget;
    return g_talkWidget;
}

previewTalkWidget::previewTalkWidget() { recreateWidget(); }

previewTalkWidget::~previewTalkWidget()
{
    g_talkWidget = nullptr;
    delete m_bar.data();
}

void previewTalkWidget::recreateWidget()
{
    if (m_bar) {
        m_bar->deleteLater();
        m_bar.clear();
    }
    m_bar = new previewTalkWidgetPrvate;
    connect(m_bar.data(), &previewTalkWidgetPrvate::closeTalkBtnClicked, this, &previewTalkWidget::closetalkSig);
    if (!m_iconPath.isEmpty())
        m_bar->showButton()->setIcon(m_iconPath);
    m_bar->label()->setText(m_text);
    m_bar->hide();
}

void previewTalkWidget::showTalkWidget(QWidget *parent)
{
    if (!parent)
        return;
    if (!m_bar)
        recreateWidget();
    m_bar->setParent(parent);
    // Its own frameless window owned by the parent, so that it floats above the video's native surface.
    m_bar->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_bar->setAttribute(Qt::WA_TranslucentBackground);
    followWindow(parent->window());
    updatePosition();
    m_bar->show();
}

void previewTalkWidget::hideTalkWidget()
{
    if (!m_bar || !m_bar->isVisible())
        return;
    disconnect(m_moveConnection);
    m_bar->hide();
    m_device.clear();
    m_channel.clear();
    m_bar->setParent(nullptr);
    recreateWidget();
}

DeviceIteminfo *previewTalkWidget::device() const { return m_device; }

zqchanneldata *previewTalkWidget::channel() const { return m_channel; }

bool previewTalkWidget::isTalkWidgetVisible() const { return m_bar && m_bar->isVisible(); }

QWidget *previewTalkWidget::talkWidgetParent() const { return m_bar ? m_bar->parentWidget() : nullptr; }

QMetaObject::Connection previewTalkWidget::followWindow(QWidget *window)
{
    disconnect(m_moveConnection);
    m_moveConnection = {};
    // The window base lives in the program above this library; it is known by its class name and signal.
    if (window && window->inherits("zqwindbase"))
        m_moveConnection = connect(window, SIGNAL(windowBaseMove()), this, SLOT(UpdatePos()), Qt::UniqueConnection);
    return m_moveConnection;
}

void previewTalkWidget::updatePosition()
{
    QWidget *parent = talkWidgetParent();
    if (!parent)
        return;
    const int width = parent->width() / 4;
    m_bar->setFixedWidth(width);
    const QPoint corner = parent->mapToGlobal(QPoint(0, 0));
    m_bar->move(corner.x() + (parent->width() - width) / 2, corner.y() + 2);
}

void previewTalkWidget::UpdatePos()
{
    QWidget *parent = talkWidgetParent();
    if (parent && m_bar->isVisible() && sender() == parent->window())
        updatePosition();
}

void previewTalkWidget::closeTalk() { emit closetalkSig(); }

QJsonObject previewTalkWidget::floodlightAudioOffBody(const QString &channelName)
{
    return QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("channel"), channelName},
                                                             {QStringLiteral("audioAlarm_switch"), false},
                                                             {QStringLiteral("operation_type"),
                                                              QStringLiteral("AudioAlarm")}}}};
}

void previewTalkWidget::switchFloodlightAudioOff(DeviceIteminfo *device, int channelIndex)
{
    if (!device || !device->m_httpObj)
        return;
    device->m_httpObj->sendJsonRequest(QLatin1String(kFloodlightAudioPath),
                                       floodlightAudioOffBody(device->getDefaultChnName(channelIndex)),
                                       kFloodlightAudioCommand, kRequestTimeoutSeconds, true);
}

void previewTalkWidget::setChannelTalkInfo(zqchanneldata *channel)
{
    if (channel)
        switchFloodlightAudioOff(channel->getDevItem(), int(channel->m_channelNo));
    m_broadcastIndex = 0;
    m_channel = channel;
    if (!channel)
        return;
    m_text = channel->getName();
    m_iconPath = getSvgPath(ipSpeakerTalkActive ? QStringLiteral("preview/ipspeakerShow")
                                                : QStringLiteral("preview/talkShow"));
    if (m_bar) {
        m_bar->label()->setText(m_text);
        m_bar->showButton()->setIcon(m_iconPath);
    }
}

void previewTalkWidget::setDeviceTalkInfo(DeviceIteminfo *device)
{
    if (device && device->isIpc() && zqClientConfig::customerFlagSet(kFennoxFlag))
        switchFloodlightAudioOff(device, 0);
    m_device = device;
    if (!device)
        return;
    m_text = device->m_name;
    m_iconPath = getSvgPath(QStringLiteral("preview/talkShow"));
    if (m_bar) {
        m_bar->label()->setText(m_text);
        m_bar->showButton()->setIcon(m_iconPath);
    }
}

void previewTalkWidget::setBroadcastProgress(int index, int total)
{
    if (!m_channel)
        return;
    m_broadcastIndex = index;
    const QString count = total == -1 ? QString(QChar(0x221E)) : QString::number(total);
    m_text = QStringLiteral("%1 %2").arg(m_channel->getName(), QStringLiteral("%1/%2").arg(index).arg(count));
    if (m_bar)
        m_bar->label()->setText(m_text);
}
