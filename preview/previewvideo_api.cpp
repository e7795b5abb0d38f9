#include "previewvideo.h"

#include "sdkwrapper.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "deviceiteminfo.h"
#include "zqchanneldata.h"

#include "devbase.h"
#include "httpobj.h"
#include "previewliverequests.h"
#include "qdevdataevent.h"
#include "zqclientmsgpopup.h"
#include "zqdevparamwrap.h"
#include "zqdevwrap.h"
#include "zqdialogbase.h"
#include "zqeventtypes.h"
#include "zqlanguagetable.h"
#include "zqtagwidget.h"
#include "zqvideoscreen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QPointer>

namespace lr = previewLiveRequests;

namespace {
constexpr int kZeroChannelUnavailableText = 2256;
constexpr int kChannelNotRecordingText = 2241;
constexpr int kAddTagTitleText = 1679;
constexpr int kMediaProtocol = 2;

// The parameter thread reads the record after the call returns: each distinct record is kept for the process
// (at most 2 x 256 of 32 bytes), so its bytes outlive any window that sent it.
const QByteArray &lastingRecord(const lr::zeroChannelStep &step)
{
    static QHash<int, QByteArray> records;
    const int key = step.previewMode * 256 + (step.encodeChannel & 0xFF);
    auto it = records.find(key);
    if (it == records.end())
        it = records.insert(key, lr::zeroChannelRecord(step));
    return it.value();
}

QJsonObject versionOnly() { return QJsonObject{{QStringLiteral("version"), QStringLiteral("1.0")}}; }
} // namespace

int PreviewVideo::zeroChannelCellAt(int splitMode) const
{
    return lr::zeroChannelCell(splitMode, size(), m_lastPress);
}

void PreviewVideo::toggleGridLayout()
{
    if (m_grid)
        grid()->maxmizeOrRestoreVideo(true);
}

void PreviewVideo::requestZeroChannelState(bool request)
{
    m_zeroChannelRequest = request;
    if (!m_device)
        return;
    if (dev()->m_loginPortType == kMediaProtocol) {
        devRemoteTestRequest r;
        r.kind = lr::kZeroChannelMessage;
        r.json = QStringLiteral("{}");
        r.receiver = this;
        if (!m_adapter || !m_adapter->remoteTest(r))
            zqclientmsgpopup::getInstance()->showMessage(getLangText(kZeroChannelUnavailableText));
        return;
    }
    connect(dev(), &DeviceIteminfo::SendHttpZeroChnInfo, this, &PreviewVideo::ParseHttpZeroChnRes,
            Qt::UniqueConnection);
    if (dev()->m_httpObj)
        dev()->m_httpObj->sendJsonRequest(QLatin1String(lr::kZeroChnStateGetPath), versionOnly(), lr::ZeroChnState,
                                             lr::kTimeoutSeconds, true);
}

bool PreviewVideo::onZeroChannel() const
{
    zqdevparamwrap *wrap = m_device ? dev()->paramWrap() : nullptr;
    return wrap && wrap->isZeroChannel(m_channelNo);
}

void PreviewVideo::ParseHttpZeroChnRes(int command, QJsonObject answer, int result)
{
    if (command != lr::ZeroChnState || !onZeroChannel() || !lr::isGoodAnswer(answer, result))
        return;
    const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    const int split = data.value(QStringLiteral("split_mode")).toInt();
    const int preview = data.value(QStringLiteral("preview_mode")).toInt();
    const lr::zeroChannelStep step =
        lr::zeroChannelStepFor(split, preview, data.value(QStringLiteral("chn_list")).toArray(),
                               zeroChannelCellAt(split), m_zeroChannelRequest, false);
    if (step.send && dev()->m_httpObj)
        dev()->m_httpObj->sendJsonRequest(QLatin1String(lr::kZeroChnStateSetPath), lr::zeroChannelSetBody(step),
                                             lr::ZeroChnSet, lr::kTimeoutSeconds, true);
    if (step.changeLayout)
        toggleGridLayout();
}

bool PreviewVideo::handleZeroChannelEvent(QEvent *event)
{
    if (int(event->type()) != zqEventType::kRemoteTest)
        return false;
    auto *e = static_cast<QDevDataEvent *>(event);
    if (e->value1() != lr::kZeroChannelMessage)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(e->bytes());
    if (!document.isObject() || !m_adapter)
        return true;
    const QJsonObject o = document.object();
    const int split = o.value(QStringLiteral("SplitMode")).toInt();
    const int preview = o.value(QStringLiteral("PreviewMode")).toInt();
    const lr::zeroChannelStep step = lr::zeroChannelStepFor(split, preview, o.value(QStringLiteral("ChnList")).toArray(),
                                                            zeroChannelCellAt(split), m_zeroChannelRequest, true);
    if (step.send) {
        const QByteArray &record = lastingRecord(step);
        if (zqdevwrap *wrap = zqdevwrap::instance())
            wrap->sendSetSimpleMsg(0, m_adapter->deviceHandle(), zqdevwrap::kDefaultSimpleCommand,
                                   lr::kZeroChannelMessage, const_cast<char *>(record.constData()), record.size(),
                                   this);
    }
    if (step.changeLayout)
        toggleGridLayout();
    return true;
}

void PreviewVideo::addTag()
{
    if (!m_device)
        return;
    disconnect(dev(), &DeviceIteminfo::sendSearchTagPlayBack, this, &PreviewVideo::analyseTagInfo);
    if (!dev()->m_httpObj)
        return;
    connect(dev(), &DeviceIteminfo::sendSearchTagPlayBack, this, &PreviewVideo::analyseTagInfo,
            Qt::UniqueConnection);
    dev()->m_httpObj->sendJsonRequest(QLatin1String(lr::kTagRangePath),
                                         lr::tagRangeBody(dev()->getDefaultChnName(m_channelNo)), lr::TagRange,
                                         lr::kTimeoutSeconds, true);
}

void PreviewVideo::analyseTagInfo(int command, QJsonObject answer, int result)
{
    if (command != lr::TagRange || !lr::isGoodAnswer(answer, result))
        return;
    const int length = lr::tagNameLength(answer);
    if (length < 0)
        return;
    m_tagNameLength = length;
    requestDeviceTime();
}

void PreviewVideo::requestDeviceTime()
{
    if (!m_device)
        return;
    zqdevparamwrap *wrap = dev()->paramWrap();
    if (m_channel && wrap && wrap->getChRecordState(m_channelNo) == 0) {
        zqclientmsgpopup::getInstance()->showMessage(getLangText(kChannelNotRecordingText));
        return;
    }
    disconnect(dev(), &DeviceIteminfo::sendSearchTagPlayBack, this, &PreviewVideo::analyseTagInfo);
    connect(dev(), QOverload<int, QJsonObject, int, QJsonObject>::of(&DeviceIteminfo::sendGetPreviewTime), this,
            &PreviewVideo::ParsePreviewTimeRes, Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    if (dev()->m_httpObj)
        dev()->m_httpObj->sendJsonRequestWithParam(
            QLatin1String(lr::kDeviceTimePath), versionOnly(), lr::DeviceTime,
            QJsonObject{{QStringLiteral("address"), qint64(quintptr(this))},
                        {QStringLiteral("serial"), QString::number(liveSerial())}},
            lr::kTimeoutSeconds, true);
}

void PreviewVideo::ParsePreviewTimeRes(int command, QJsonObject answer, int result, QJsonObject param)
{
    // Every window of the device hears the answer; only the one that asked, still the same window, acts on it.
    if (command != lr::DeviceTime || !lr::isGoodAnswer(answer, result) || !m_channel || !m_device ||
        param.value(QStringLiteral("address")).toVariant().toLongLong() != qint64(quintptr(this)) ||
        param.value(QStringLiteral("serial")).toString() != QString::number(liveSerial()))
        return;
    const QDateTime time = lr::deviceTime(answer);
    if (!time.isValid())
        return;
    const QString channelName = dev()->getDefaultChnName(m_channelNo);
    auto *content = new zqtagwidget;
    content->setNameMaxLength(m_tagNameLength);
    content->setTagInfo(channelName, QLocale(QLocale::English).toString(time, QStringLiteral("yyyy/MM/dd hh:mm:ss")),
                        QStringLiteral("Tag"));
    // The window may go while the dialog runs; the dialog goes with it.
    QPointer<PreviewVideo> self(this);
    QPointer<zqdialogbase> dialog = new zqdialogbase(content, getLangText(kAddTagTitleText), this);
    dialog->activateWindow();
    dialog->raise();
    emit SendActivatePreviewSig();
    const int done = dialog->exec();
    if (!self || !dialog)
        return;
    const QString name = content->getTagName();
    delete dialog.data();
    if (done != 0 || name.isEmpty() || !m_device || !dev()->m_httpObj)
        return;
    dev()->m_httpObj->sendJsonRequest(QLatin1String(lr::kTagSetPath), lr::tagSetBody(channelName, name, time),
                                         lr::TagSet, lr::kTimeoutSeconds, true);
}

// ---------------------------------------------------------------- focus settings

struct PreviewVideo::AfRequest
{
    QByteArray data;
    sdkwrapper_async_param_request request{};
    QSharedPointer<devBase> adapter;
};

void PreviewVideo::setAfParam(const QString &param)
{
    DeviceIteminfo *device = dev();
    if (!device || !device->m_conn || param.isEmpty())
        return;
    const QJsonObject head{{"message", kAfSetMessage}, {"type", m_channelNo}, {"data", QString()}};
    device->m_conn->sendSetMsg(QString::fromUtf8(QJsonDocument(head).toJson(QJsonDocument::Compact)), param,
                               kAfSetMessage, this);
}

bool PreviewVideo::setAfParamJson(void *user, int (*done)(const char *, int, void *), int afMode, int powerMode,
                                  int tdnAf)
{
    DeviceIteminfo *device = dev();
    if (!device || !device->m_conn)
        return false;
    stopParamJsonQuery();
    const QJsonObject channel{{"Channel", m_channelNo}, {"FocusMode", afMode}, {"PowerMode", powerMode}, {"TDNAF", tdnAf}};
    const QJsonObject body{{"data", QJsonObject{{"Channel", QJsonArray{channel}}}}, {"msgType", "setAfocusInfo"}};
    auto *r = new AfRequest;
    r->data = QJsonDocument(body).toJson(QJsonDocument::Compact);
    r->adapter = device->m_conn;
    r->request.message = 0;
    r->request.data = r->data.constData();
    r->request.length = r->data.size();
    r->request.answerCallback = done;
    r->request.user = user;
    // The adapter answers non-zero once the request left.
    if (!r->adapter->startSetParamJson(&r->request)) {
        delete r;
        return false;
    }
    m_afRequest = r;
    return true;
}

void PreviewVideo::stopParamJsonQuery()
{
    if (!m_afRequest)
        return;
    m_afRequest->adapter->stopQueryParamJson(&m_afRequest->request);
    delete m_afRequest;
    m_afRequest = nullptr;
}
