#include "previewvideo.h"

#include "sdkwrapper.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "deviceiteminfo.h"
#include "zqchanneldata.h"

#include "devbase.h"
#include "previewvideosetting.h"
#include "recordpath.h"
#include "stitchingpicwidget.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqdevparamwrap.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"
#include "zqlocalalarmtable.h"
#include "zqlocalfilepath.h"
#include "zqlocalmanualrecordfileinfotable.h"
#include "zqlocalrecordfileinfo.h"
#include "zqtreenodehost.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QPointer>

#include <vector>

namespace {
constexpr int kManualRecordKind = 5;
constexpr int kCaptureKind = 2;
constexpr int kRecordStartedText = 262;
constexpr int kRecordFailedText = 261;
constexpr int kCaptureFailedText = 29;
constexpr int kRecordFolderBlockedText = 3378;
constexpr int kCaptureFolderBlockedText = 3377;
constexpr int kRecordFileMessage = 2;
constexpr int kPictureFileMessage = 1;
constexpr int kColourQueryMessage = 508;
constexpr int kDeviceOfflineText = 1720;
constexpr int kNotSupportedText = 2514;
constexpr int kStitchingTitleText = 3443;
constexpr int kPtzConfigMessage = 714;
constexpr int kReplySize = 1 << 20;
constexpr int kVideoSettingTitleText = 308;

struct recordServices
{
    QPointer<zqlocalmanualrecordfileinfotable> manualFiles;
    QPointer<zqlocalalarmtable> localAlarms;
    const RecordPath *recordPath = nullptr;
} g_services;

void popup(const QString &text, bool flag, int type)
{
    zqclientmsgpopup::getInstance()->showMessage(text, flag, type);
}

int maxRecordFileSizeMb()
{
    static const int sizes[] = {1024, 2048, 3072, 4096};
    const int index = zqClientConfig::instance()->getMaxSize();
    return index >= 0 && index < 4 ? sizes[index] : 512;
}

QByteArray compact(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }
} // namespace

void PreviewVideo::setRecordServices(zqlocalmanualrecordfileinfotable *manualFiles, zqlocalalarmtable *localAlarms,
                                     const RecordPath *recordPath)
{
    g_services.manualFiles = manualFiles;
    g_services.localAlarms = localAlarms;
    g_services.recordPath = recordPath;
}

void PreviewVideo::startOrStopRecord()
{
    void *handle = openHandle();
    const QDateTime now = QDateTime::currentDateTime();
    if (m_recording && !handle) {
        // The session is gone and its recording with it; the window must not stay "recording".
        m_recording = false;
        if (g_services.manualFiles && m_recordChannel)
            g_services.manualFiles->closeFileInfo(static_cast<zqchanneldata *>(m_recordChannel.data())->m_id, now);
        emit videoStatusChanged();
        return;
    }
    if (!m_channel || !m_adapter || !handle)
        return;
    if (m_recording) {
        const int result = m_adapter->stopRecord(handle);
        if (result < 0) {
            // The player still writes the file: the recording and its entry stay, so a later stop can end it.
            qWarning() << "PreviewVideo::startOrStopRecord stop failed ch:" << m_channelNo << result;
            popup(m_recordFilePath, false, kRecordFileMessage);
            return;
        }
        m_recording = false;
        zqchanneldata *channel = m_recordChannel ? static_cast<zqchanneldata *>(m_recordChannel.data()) : ch();
        if (g_services.manualFiles)
            g_services.manualFiles->closeFileInfo(channel->m_id, now);
        if (g_services.localAlarms)
            g_services.localAlarms->recordFinished(channel->m_id, zqLocalRecordFileInfo::kManualType);
        channel->m_hasRecord = true;
        if (zqtreenodehost *host = zqtreenodehost::current())
            host->storeChannel(*channel);
        popup(m_recordFilePath, true, kRecordFileMessage);
        emit videoStatusChanged();
        return;
    }
    if (g_services.recordPath && g_services.recordPath->flagB) {
        popup(getLangText(kRecordFolderBlockedText), false, 0);
        return;
    }
    const QString path = makeRecordFilePath(now, ch()->getName(), kManualRecordKind, m_streamType, 0);
    m_recordFilePath = path;
    const bool thumbnail = zqClientConfig::instance()->completeVersion;
    const QJsonObject request{{QStringLiteral("picture name"), thumbnail ? recordThumbnailPath(path) : QString()},
                              {QStringLiteral("file name"), path},
                              {QStringLiteral("max single file size"), maxRecordFileSizeMb()}};
    const int result = path.isEmpty() ? -1 : m_adapter->startRecord(handle, compact(request).constData());
    if (result < 0) {
        // Nothing was recorded: no entry, so the record list never shows a file that is not there.
        qWarning() << "PreviewVideo::startOrStopRecord start failed ch:" << m_channelNo << result;
        popup(getLangText(kRecordFailedText), false, 0);
        return;
    }
    m_recording = true;
    m_recordChannel = m_channel;
    popup(getLangText(kRecordStartedText), true, 0);
    if (g_services.manualFiles) {
        auto *entry = new zqLocalRecordFileInfo;
        entry->GroupDevId = m_device ? quint64(dev()->m_id) : 0;
        entry->ChannelId = ch()->m_id;
        entry->filePath = path;
        entry->StartTime = now;
        entry->SaveTime = now;
        entry->Factory = m_device ? dev()->getSdkType() : m_sdkKind;
        entry->AlarmType = zqLocalRecordFileInfo::kManualType;
        g_services.manualFiles->registerFileInfo(entry);
    }
    if (g_services.localAlarms)
        g_services.localAlarms->recordStarted(now.date(), ch()->m_id, zqLocalRecordFileInfo::kManualType);
    emit videoStatusChanged();
}

void PreviewVideo::markRecording(bool on) { m_recording = on; }

void PreviewVideo::startCapture()
{
    void *handle = openHandle();
    if (!m_channel || !m_adapter || !handle)
        return;
    if (g_services.recordPath && g_services.recordPath->flagA) {
        popup(getLangText(kCaptureFolderBlockedText), false, 0);
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QString path = makeCaptureFilePath(now, ch()->getName(), kCaptureKind, m_streamType, m_sdkKind);
    const QJsonObject request{{QStringLiteral("picture name"), path}};
    const int result = path.isEmpty() ? -1 : m_adapter->capturePicture(handle, compact(request).constData());
    if (result < 0) {
        popup(getLangText(kCaptureFailedText), false, 0);
        return;
    }
    if (g_services.localAlarms)
        g_services.localAlarms->queryMonth(now.date(), ch()->m_id, this);
    m_lastCapturePath = path;
    popup(path, true, kPictureFileMessage);
}

bool PreviewVideo::capturePictureTo(const QString &path)
{
    if (!m_channel || !m_adapter)
        return false;
    void *handle = openHandle();
    // A start still on its way has no handle yet: no picture is taken, and the caller must not think one was.
    if (!handle)
        return false;
    if (g_services.recordPath && g_services.recordPath->flagA)
        return false;
    const QJsonObject request{{QStringLiteral("picture name"), path}};
    return m_adapter->capturePicture(handle, compact(request).constData()) >= 0;
}

void PreviewVideo::openVideoSetting()
{
    if (!m_adapter)
        return;
    const bool soundWanted = m_soundWanted;
    auto *content = new PreviewVideoSetting;
    content->setVideoInfo(m_adapter, ch());
    QPointer<PreviewVideo> self(this);
    QPointer<zqdialogbase> dialog = new zqdialogbase(content, getLangText(kVideoSettingTitleText), this);
    dialog->exec();
    if (!self)
        return;
    delete dialog.data();
    // The settings may have reopened the stream without its sound.
    if (soundWanted) {
        resetSoundFlag();
        openSound();
    }
}

void PreviewVideo::openStitchingSetting()
{
    zqchanneldata *channel = ch();
    DeviceIteminfo *device = dev();
    if (!channel || !device)
        return;
    if (!device->isOnline()) {
        zqclientmsgpopup::getInstance()->showMessage(getLangText(kDeviceOfflineText));
        return;
    }
    zqdevparamwrap *wrap = device->paramWrap();
    if (!wrap || !wrap->isChnSupportStitching(m_channelNo)) {
        zqclientmsgpopup::getInstance()->showMessage(getLangText(kNotSupportedText));
        return;
    }
    auto *content = new StitchingPicWidget(channel, device);
    QPointer<zqdialogbase> dialog = new zqdialogbase(content, getLangText(kStitchingTitleText), this);
    dialog->activateWindow();
    dialog->raise();
    dialog->exec();
    delete dialog.data();
}

void PreviewVideo::queryColourParams()
{
    m_colour = ColourParams();
    if (!m_adapter || !m_adapter->deviceHandle())
        return;
    const QJsonObject request{{QStringLiteral("message"), kColourQueryMessage},
                              {QStringLiteral("type"), m_channelNo},
                              {QStringLiteral("data"), QString()}};
    std::vector<char> reply(kReplySize, '\0');
    const int result = sdkwrapper_query_param(m_sdkKind, m_adapter->deviceHandle(), compact(request).constData(),
                                              reply.data(), kReplySize - 1);
    const QJsonDocument answer = QJsonDocument::fromJson(QByteArray(reply.data()));
    if (result < 0 || !answer.isObject()) {
        qWarning() << "Query RGB Param failed!";
        return;
    }
    const QJsonObject o = answer.object();
    const auto byte = [&o](const char *key) { return quint8(qBound(0, o.value(QLatin1String(key)).toInt(), 255)); };
    m_colour.chroma = byte("Chroma");
    m_colour.brightness = byte("Brightness");
    m_colour.contrast = byte("contrast");
    m_colour.saturation = byte("saturation");
    m_colour.sharpness = byte("Sharpness");
    m_colour.colourMode = byte("ColorMode") & 0x3;
    m_colour.displayRule = byte("DisplayRule") & 0xF;
    m_colour.showDefault = byte("ShowDefault") & 0x1;
    m_colour.gamma = byte("Gamma");
}

void PreviewVideo::getColourParams(quint8 &chroma, quint8 &brightness, quint8 &contrast, quint8 &saturation,
                                   int &colourMode, int &sharpness)
{
    queryColourParams();
    chroma = m_colour.chroma;
    brightness = m_colour.brightness;
    contrast = m_colour.contrast;
    saturation = m_colour.saturation;
    colourMode = m_colour.colourMode;
    sharpness = m_colour.sharpness;
}

void PreviewVideo::sendPtzConfig(const QString &data)
{
    if (!m_adapter)
        return;
    const QJsonObject request{{QStringLiteral("message"), kPtzConfigMessage},
                              {QStringLiteral("type"), m_channelNo},
                              {QStringLiteral("data"), QString()}};
    m_adapter->sendSetMsg(QString::fromUtf8(compact(request)), data, kPtzConfigMessage, this);
}
