#include "deviceiteminfo.h"

#include "tnnetworkserial.h"
#include "zqappclosing.h"
#include "zqclientconfig.h"
#include "zqloginmode.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <iterator>

namespace {

using Answer = void (DeviceIteminfo::*)(int, QJsonObject, int);

// What an answer's command number leads to besides a plain (command, reply, result) signal.
enum class Route : quint8 {
    Drop,
    Signal,
    // Handled by a feature that is not built into the session yet: dropped until its parser exists.
    LaterFeature,
    Information,
    OsdGet,
    OsdSet,
    AddTag,
    SwitchBroadcast,
    LoginRange,
    ChannelConfig,
    DevicePage,
    Logout,
    DiskInfo,
    ChannelNameRange,
    UserConfig,
    MobileGet,
    MobileSet,
    ArmInfo,
    IpcPasswordKey,
    ChannelPassword,
    CcStatistics,
    CcReportForms,
    CcReportMonth,
    Access,
    GeneralGet,
    GeneralSet,
    DoubleAuthKey,
    CloudTransKey,
    CloudNetParam,
    StaticAddRange,
    DoubleAuthSet,
};

struct Span
{
    int first;
    int last;
    Route route;
    Answer signal;
};

constexpr Span sig(int first, int last, Answer signal) { return Span{first, last, Route::Signal, signal}; }
constexpr Span to(int first, int last, Route route, Answer signal = nullptr) { return Span{first, last, route, signal}; }

const Answer kPreviewTime = static_cast<Answer>(&DeviceIteminfo::sendGetPreviewTime);

// The fixed contract between the pages and the session: a page picks its number here and listens to the
// signal of that number.
const Span kRoutes[] = {
    to(0, 0, Route::Information),
    sig(1, 7, &DeviceIteminfo::sendHttpObjSigConfig),
    to(8, 8, Route::LaterFeature),
    sig(9, 40, &DeviceIteminfo::sendHttpObjSigAlarmWidget),
    sig(41, 74, &DeviceIteminfo::sendHttpObjSigSetupWidget),
    sig(75, 77, &DeviceIteminfo::sendHttpObjSigSceneCountWidget),
    sig(78, 79, &DeviceIteminfo::sendHttpObjSigCognition),
    sig(80, 84, &DeviceIteminfo::sendHttpObjSigChangeGroup),
    sig(85, 88, &DeviceIteminfo::sendHttpObjSigCognition),
    sig(89, 94, &DeviceIteminfo::sendHttpObjSigAISceneCC),
    to(95, 95, Route::OsdGet),
    to(96, 96, Route::OsdSet),
    sig(97, 98, &DeviceIteminfo::sendHttpObjSigPreviewPTZ),
    sig(110, 115, &DeviceIteminfo::sendHttpObjSigVideoSetting),
    sig(116, 122, &DeviceIteminfo::sendHttpObjSigAISceneCC),
    sig(124, 130, &DeviceIteminfo::sendHttpObjSigPreviewPTZ),
    sig(131, 131, &DeviceIteminfo::sendPlayBackPic),
    sig(132, 132, &DeviceIteminfo::sendPicimage),
    sig(133, 133, &DeviceIteminfo::sendRemoteLog),
    sig(136, 137, &DeviceIteminfo::sendSearchTagPlayBack),
    to(138, 138, Route::AddTag, &DeviceIteminfo::sendAddTagName),
    sig(139, 139, &DeviceIteminfo::sendModifyTagName),
    sig(140, 140, &DeviceIteminfo::sendDelTagPlayBack),
    sig(141, 141, kPreviewTime),
    sig(145, 145, &DeviceIteminfo::SetEncyPwdSuccess),
    to(146, 146, Route::SwitchBroadcast),
    sig(147, 159, &DeviceIteminfo::sendSwitchRemoteSetting),
    sig(160, 160, &DeviceIteminfo::sendSwitchStatusInfo),
    sig(161, 162, &DeviceIteminfo::sendSwitchRemoteSetting),
    to(163, 163, Route::LaterFeature),
    to(165, 165, Route::LoginRange, &DeviceIteminfo::sendGetRangeRes),
    sig(168, 168, &DeviceIteminfo::sendGetPasswordRuleRes),
    sig(169, 169, &DeviceIteminfo::sendGetPublicKeyRes),
    to(170, 171, Route::LaterFeature),
    sig(172, 172, &DeviceIteminfo::getRecoverPwdRangeRes),
    sig(173, 173, &DeviceIteminfo::sendGetPbkSetRecvoerPwd),
    sig(174, 174, &DeviceIteminfo::sendGetCertificate),
    sig(175, 175, &DeviceIteminfo::recvSetRecoverPwd),
    sig(176, 176, &DeviceIteminfo::getRecoverPwdAuthRangeRes),
    sig(177, 177, &DeviceIteminfo::RecoverPwdAuthRes),
    sig(178, 178, &DeviceIteminfo::GetSaltRecvoerPwdSetRes),
    sig(179, 179, &DeviceIteminfo::SetRecoverPwdAuthRes),
    sig(180, 180, &DeviceIteminfo::sendSwitchRemoteSetting),
    sig(181, 181, &DeviceIteminfo::getDevChannelInfo),
    sig(182, 182, &DeviceIteminfo::sendSwitchStatusInfo),
    sig(183, 183, &DeviceIteminfo::GetHttpObjSigPreviewManualAlarm),
    sig(184, 184, &DeviceIteminfo::SetHttpObjSigPreviewManualAlarm),
    sig(185, 186, &DeviceIteminfo::sendHttpObjSigPreviewPTZ),
    to(187, 187, Route::ChannelConfig),
    to(188, 188, Route::DevicePage),
    sig(189, 192, &DeviceIteminfo::sendHttpObjSigCognition),
    sig(193, 201, &DeviceIteminfo::sendLPDetectHttpObjSig),
    sig(202, 202, &DeviceIteminfo::searchPlateRes),
    sig(203, 203, &DeviceIteminfo::getPlateByIndexRes),
    sig(204, 204, &DeviceIteminfo::getPlateByIdRes),
    sig(205, 205, &DeviceIteminfo::stopPlateSearchRes),
    sig(207, 207, &DeviceIteminfo::SearchAISceneFaceCount),
    sig(211, 216, &DeviceIteminfo::sendPromptsPageRes),
    sig(217, 217, &DeviceIteminfo::SendHttpZeroChnInfo),
    sig(219, 221, &DeviceIteminfo::SendHttpkomandInfo),
    sig(223, 223, &DeviceIteminfo::addPlatePicRes),
    to(224, 225, Route::LaterFeature),
    to(226, 226, Route::Logout),
    sig(227, 227, &DeviceIteminfo::addPlatePicRes),
    sig(228, 231, &DeviceIteminfo::SendHttpDevInfo),
    to(232, 234, Route::LaterFeature),
    to(235, 235, Route::ChannelNameRange),
    to(236, 236, Route::UserConfig),
    sig(237, 237, &DeviceIteminfo::recvSetRecoverPwd),
    to(238, 238, Route::LaterFeature),
    sig(239, 240, &DeviceIteminfo::sendSwitchRemoteSetting),
    to(241, 241, Route::LaterFeature),
    sig(242, 242, &DeviceIteminfo::sendSetEventLockState),
    sig(243, 245, &DeviceIteminfo::SendHttpLightInfo),
    to(246, 246, Route::MobileGet),
    to(247, 247, Route::MobileSet),
    to(251, 251, Route::DiskInfo, &DeviceIteminfo::SendHttpDevInfo),
    sig(252, 252, &DeviceIteminfo::sendHttpObjSigPreviewPTZ),
    sig(255, 258, &DeviceIteminfo::SendDeviceConfig),
    to(259, 259, Route::CloudTransKey),
    to(260, 260, Route::CloudNetParam),
    to(261, 261, Route::StaticAddRange),
    sig(262, 263, &DeviceIteminfo::sendVoiceChangeInfo),
    to(264, 265, Route::ArmInfo),
    sig(266, 266, &DeviceIteminfo::sendHttpObjSigAISceneCC),
    to(268, 268, Route::IpcPasswordKey),
    to(269, 269, Route::ChannelPassword),
    sig(275, 275, &DeviceIteminfo::sendHttpObjSigPreviewPTZ),
    sig(276, 277, &DeviceIteminfo::SendtHttpStitchSig),
    sig(278, 278, &DeviceIteminfo::sendLPDetectHttpObjSig),
    sig(280, 280, &DeviceIteminfo::GetRemoteAdvChInfo),
    sig(282, 282, &DeviceIteminfo::sendLPDetectHttpObjSig),
    sig(283, 284, &DeviceIteminfo::addPlatePicRes),
    sig(285, 286, &DeviceIteminfo::sendHttpObjSigPreviewPTZ),
    to(289, 290, Route::CcStatistics),
    to(291, 291, Route::CcReportForms),
    sig(292, 292, &DeviceIteminfo::searchPicbyID),
    to(293, 293, Route::Access),
    to(296, 316, Route::Access),
    to(317, 317, Route::CcReportMonth),
    sig(318, 318, &DeviceIteminfo::sendHttpObjSigPreviewPTZ),
    to(320, 320, Route::DoubleAuthKey),
    to(321, 321, Route::GeneralGet),
    to(322, 322, Route::GeneralSet),
    to(323, 323, Route::CcStatistics),
    to(324, 324, Route::DoubleAuthSet),
};

const Span kDropped{0, 0, Route::Drop, nullptr};

const Span &routeOf(int command)
{
    for (const Span &span : kRoutes)
        if (command >= span.first && command <= span.last)
            return span;
    return kDropped;
}

using WithParam = void (DeviceIteminfo::*)(int, QJsonObject, int, QJsonObject);

struct ParamRoute
{
    int first;
    int last;
    WithParam signal;
};

const ParamRoute kParamRoutes[] = {
    {141, 141, static_cast<WithParam>(&DeviceIteminfo::sendGetPreviewTime)},
    {143, 143, &DeviceIteminfo::sendGetPicRecordByMonth},
    {144, 144, &DeviceIteminfo::sendGetTagRecordByMonth},
    {166, 166, &DeviceIteminfo::sendGetReordDevTime},
    {206, 206, &DeviceIteminfo::LicensePlateMonthRes},
    {248, 249, &DeviceIteminfo::FaceMonthSearchReq},
    {250, 250, &DeviceIteminfo::RepeatorMonthSearchReq},
    {273, 273, &DeviceIteminfo::EmapTrackMonthSearchReq},
    {287, 287, &DeviceIteminfo::MultiMonthSearchReq},
    {319, 319, &DeviceIteminfo::AccessControlMonthRes},
};

constexpr int kTextFailure = 929;
constexpr int kDeviceNameCustomer = 48;
constexpr int kCloudBindInAccount = 5;
constexpr int kGeneralSetCommand = 322;
constexpr int kTransKeyCommand = 320;
constexpr int kTransKeyTimeoutSeconds = 20;
constexpr int kDoubleAuthSetCommand = 324;
// Device reasons are shown as they are, but never longer than this.
constexpr int kLongestReason = 256;
constexpr int kParamSetMessage = 502;
// The parameter page's form of a whole-page write.
constexpr int kParamSetType = 2000;
constexpr int kMaxDeviceNameLength = 64;

bool succeeded(const QJsonObject &reply, int result)
{
    return result == 0 && reply.value(QStringLiteral("result")).toString() == QLatin1String("success");
}

QString reasonOf(const QJsonObject &reply)
{
    const QJsonValue reason = reply.value(QStringLiteral("reason"));
    return reason.isString() ? reason.toString().left(kLongestReason) : QString();
}

}  // namespace

void DeviceIteminfo::postHttpRequest(const QString &path, const QJsonObject &body, int command, int timeoutSeconds)
{
    if (!m_serial || m_protocol == ProtocolMedia)
        return;
    m_serial->post(path, body, command, timeoutSeconds);
}

void DeviceIteminfo::recQueuedHttpResp(quint64 ticket, int command, const QJsonObject &reply, int result,
                                       const QByteArray &raw)
{
    if (g_appClosing || !m_serial)
        return;
    // An answer of a request that is no longer the head (given up, or dropped by a logout) is not routed:
    // its receiver was already told, or no longer waits.
    if (!m_serial->takeAnswer(ticket))
        return;
    routeHttpResp(command, reply, result, raw);
}

void DeviceIteminfo::recHttpResp(int command, QJsonObject reply, int result, QByteArray raw)
{
    if (g_appClosing)
        return;
    routeHttpResp(command, reply, result, raw);
}

void DeviceIteminfo::recHttpRespWithParam(int command, QJsonObject reply, int result, QJsonObject param)
{
    if (g_appClosing)
        return;
    for (const ParamRoute &r : kParamRoutes) {
        if (command >= r.first && command <= r.last) {
            emit(this->*r.signal)(command, reply, result, param);
            return;
        }
    }
}

void DeviceIteminfo::routeHttpResp(int command, const QJsonObject &reply, int result, const QByteArray &raw)
{
    if (command >= kFirstSeriesCommand) {
        emit sendGetPreviewTimeSeq(command, reply, result);
        return;
    }
    if (command < 0 || command > kLastTableCommand)
        return;
    const Span &span = routeOf(command);
    if (span.signal)
        emit(this->*span.signal)(command, reply, result);
    switch (span.route) {
    case Route::Drop:
    case Route::Signal:
    case Route::LaterFeature:
    case Route::AddTag:
    case Route::LoginRange:
        break;
    case Route::Information:
        analyzeinformation(reply, result);
        break;
    case Route::OsdGet:
        if (m_osdPagePending) {
            m_osdPagePending = false;
            emit SendOSDChannelInfo(reply, result);
        }
        break;
    case Route::OsdSet:
        if (m_osdPagePending) {
            m_osdPagePending = false;
            emit SendOSDChannelRes(reply, result);
        }
        qDebug("DeviceIteminfo::routeHttpResp Set_OSD_ChnName: result %d, %s", result,
               qPrintable(reply.value(QStringLiteral("result")).toString()));
        break;
    case Route::SwitchBroadcast:
        emit switchBroadcastAnswer(reply, this, result);
        break;
    case Route::ChannelConfig:
        channelConfigSlot(reply, result);
        break;
    case Route::DevicePage:
        devicePageSlot(reply, result);
        break;
    case Route::Logout:
        webLogoutAnswered();
        break;
    case Route::DiskInfo:
        analysisDiskInfo(reply, result);
        break;
    case Route::ChannelNameRange:
        analysisChannelNameRange(reply, result);
        break;
    case Route::UserConfig:
        analysisDevSystemConfigInfo(reply, result);
        break;
    case Route::MobileGet:
        emit SendGetMobiledevInfo(reply);
        break;
    case Route::MobileSet:
        emit SendSetMobiledevInfo(reply);
        break;
    case Route::ArmInfo:
        analysisArmInfo(reply, result);
        break;
    case Route::IpcPasswordKey:
        ipcPasswordKeyAnswered(reply, result);
        break;
    case Route::ChannelPassword:
        ipcPasswordSetAnswered(reply, result);
        break;
    case Route::CcStatistics:
        emit sendHttpCcStatisticsObjSig(command, reply, result, this);
        break;
    case Route::CcReportForms:
        emit sendHttpCcReportFormsObjSig(command, reply, result, this);
        break;
    case Route::CcReportMonth:
        emit sendHttpCcReportFormsMonthSig(command, reply, result, this);
        break;
    case Route::Access:
        emit sendHttpObjSigAccess(command, reply, result, raw);
        break;
    case Route::GeneralGet:
        if (zqClientConfig::instance()->isCustomer(kDeviceNameCustomer) && result == 0 &&
            m_cloudBindState == kCloudBindInAccount) {
            const QJsonValue name = reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("device_name"));
            if (name.isString())
                adoptDeviceName(name.toString());
        }
        break;
    case Route::CloudTransKey:
        analysisCloudTranskeyRep(result, reply);
        break;
    case Route::CloudNetParam:
        analysisAddCloudByStatic(result, reply);
        break;
    case Route::StaticAddRange:
        analysisStaticAddRange(result, reply);
        break;
    case Route::GeneralSet:
        nameSetAnswered(succeeded(reply, result));
        break;
    case Route::DoubleAuthKey:
        doubleAuthKeyAnswered(reply, result);
        break;
    case Route::DoubleAuthSet: {
        // Only the answer of the authorisation this object sent counts.
        if (!m_doubleAuthSent)
            break;
        m_doubleAuthSent = false;
        const bool ok = succeeded(reply, result);
        qInfo() << "DeviceIteminfo::routeHttpResp double auth of" << m_doubleAuthUser << (ok ? "accepted" : "refused");
        emit doubleAuthFinished(ok, ok ? QString() : reasonOf(reply));
        // The device admits the waiting login now: a fresh login picks it up, once this answer's routing is over.
        if (ok)
            QTimer::singleShot(0, this, [this] { ResetLoginCurDev(); });
        break;
    }
    }
}

void DeviceIteminfo::doubleAuthKeyAnswered(const QJsonObject &reply, int result)
{
    // Only the answer of a pending authorisation counts; its password is needed no longer than this.
    if (!hasPendingDoubleAuth())
        return;
    QJsonObject data;
    zqdevsessionengine *engine = sessionEngine();
    const bool sealed = succeeded(reply, result) && engine &&
                        engine->doubleAuthData(m_doubleAuthUser, m_doubleAuthPassword, reply, &data);
    dropDoubleAuthPassword();
    if (!sealed) {
        // No device key (an empty "Key_lists" among others): the password is never sent in its place.
        qInfo() << "DeviceIteminfo::doubleAuthKeyAnswered no transfer key for" << m_doubleAuthUser;
        emit doubleAuthFinished(false, reasonOf(reply));
        return;
    }
    m_doubleAuthSent = true;
    const QJsonObject body{{QStringLiteral("version"), QStringLiteral("1.0")}, {QStringLiteral("data"), data}};
    postHttpRequest(QStringLiteral("/API/Login/DoubleCheck/Set"), body, kDoubleAuthSetCommand,
                    kTransKeyTimeoutSeconds);
}

void DeviceIteminfo::setDeviceName(const QString &name)
{
    const QString bounded = name.trimmed().left(kMaxDeviceNameLength);
    if (bounded.isEmpty())
        return;
    m_sentName = bounded;
    if (m_httpObj && m_serial && m_protocol != ProtocolMedia) {
        const QJsonObject body{{QStringLiteral("version"), QStringLiteral("1.0")},
                               {QStringLiteral("data"), QJsonObject{{QStringLiteral("device_name"), bounded}}}};
        postHttpRequest(QStringLiteral("/API/SystemConfig/General/Set"), body, kGeneralSetCommand,
                        kDefaultApiTimeoutSeconds);
        return;
    }
    const QJsonObject request{{QStringLiteral("message"), kParamSetMessage},
                              {QStringLiteral("type"), kParamSetType},
                              {QStringLiteral("data"), QString()}};
    const QJsonObject data{{QStringLiteral("DeviceName"), bounded}};
    if (zqdevsessionengine *engine = sessionEngine())
        engine->sendParamSet(*this, QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)),
                             QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact)), kParamSetMessage);
}

void DeviceIteminfo::sendDoubleAuth(const QString &user, const QString &password)
{
    if (user.isEmpty() || password.isEmpty() || !m_serial || m_protocol == ProtocolMedia)
        return;
    m_doubleAuthUser = user;
    m_doubleAuthPassword = password;
    m_doubleAuthSent = false;
    const QJsonObject body{{QStringLiteral("version"), QStringLiteral("1.0")},
                           {QStringLiteral("data"),
                            QJsonObject{{QStringLiteral("type"), QJsonArray{QStringLiteral("base_x_public")}}}}};
    postHttpRequest(QStringLiteral("/API/Login/TransKey/Get"), body, kTransKeyCommand, kTransKeyTimeoutSeconds);
}

void DeviceIteminfo::nameSetAnswered(bool ok)
{
    const QString name = m_sentName;
    m_sentName.clear();
    if (!ok)
        emit showMessageTip(kTextFailure, false);
    else
        adoptDeviceName(name);
}
