// The device information record built from the 1232-byte block as the network library hands it over.

#include "wrapper_devinfo.h"
#include "zqtesthome.h"
#include "zqwrappertestkit.h"

#include <QtTest>

class tst_wrapperdevinfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fields_data();
    void fields();
    void textsEndWithTheirField_data();
    void textsEndWithTheirField();
    void shortBlock();
    void uiType_data();
    void uiType();
    void p2pId_data();
    void p2pId();
    void httpApiKeys_data();
    void httpApiKeys();
    void apiDeviceKeys();
    void apiDeviceWithoutText();
    void apiDeviceMembersOfOtherTypes();
    void notAnApiDevice_data();
    void notAnApiDevice();
    void facts();
    void realDevice();
    void realHttpDevice();
    void answerBuffer_data();
    void answerBuffer();

private:
    zqdevsim m_sim;
    zqdevsimdevice *m_recorder = nullptr;
    zqdevsimdevice *m_api = nullptr;
};

namespace {

Json::Value recordOf(zqTestRecord &block, int channels = 4, const Json::Value &status = Json::Value())
{
    return wrapper_devinfo(block.data(), block.size()).record(channels, status);
}

// The value at "key" or "object/key".
Json::Value at(const Json::Value &record, const QString &path)
{
    const QStringList parts = path.split('/');
    Json::Value v = record;
    for (const QString &p : parts) {
        if (!v.isObject() || !v.isMember(p.toStdString()))
            return Json::Value();
        v = v[p.toStdString()];
    }
    return v;
}

Json::Value apiStatus(const std::string &deviceInfo, bool apiDevice = true)
{
    Json::Value status;
    status["status"] = "success";
    status["info"]["isApiDev"] = apiDevice;
    status["info"]["device_info"] = deviceInfo;
    return status;
}

const char *const kApiBooleans[] = {
    "support_ai_cc", "support_heat_map", "support_face_config", "support_human_vehicle_search",
    "support_face_attribute", "support_ai_pidlcd", "support_face_attendance", "support_cc_scenario",
    "support_record_tag", "support_pir_record", "sound", "support_playback_new_rec_detail",
    "support_playback_new_rec_file_download", "support_ie_down_snap", "support_smart_record",
    "support_backward_play", "ZeroChFlag", "support_ftp_upgrade", "support_ftp_ipc_upgrade",
    "support_cloud_upgrade", "support_set_mobiledev", "support_eventchk_snap", "soundOpen", "support_disarming",
    "support_disarm_new_api", "support_MultiTypeRecognition_search", "cloud_is_bound", "is_doorbell_device"};
const char *const kApiTexts[] = {"talkback", "mac_addr", "device_type", "cloud_id", "cloud_email", "cloud_state"};

}  // namespace

void tst_wrapperdevinfo::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    zqdevsimdeviceconfig recorder = zqTestDevice("recorder", 8);
    recorder.analogChannels = 3;
    QCOMPARE(m_sim.addDevice(recorder, &error), 0);
    zqdevsimdeviceconfig api = zqTestDevice("ipc", 2);
    api.protocol = "http";
    api.https = false;
    QCOMPARE(m_sim.addDevice(api, &error), 1);
    m_recorder = m_sim.device(0);
    m_api = m_sim.device(1);
    ZQNetInit();
}

void tst_wrapperdevinfo::cleanupTestCase()
{
    ZQNetRelease();
    m_sim.stop();
}

void tst_wrapperdevinfo::fields_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    const QByteArray word = QByteArray::fromHex("78563412");
    QTest::newRow("dev_type") << "dev_type" << 0 << QByteArray::fromHex("0102030405060708") << "578437695752307201";
    QTest::newRow("HighType") << "HighType" << 0 << QByteArray::fromHex("0102030405060708") << "134678021";
    QTest::newRow("LowType") << "LowType" << 0 << QByteArray::fromHex("0102030405060708") << "67305985";
    QTest::newRow("DevVer") << "DevVer" << 8 << QByteArray("V5.1.0") << "\"V5.1.0\"";
    QTest::newRow("DeviceName") << "DeviceName" << 44 << QByteArray("Hall") << "\"Hall\"";
    QTest::newRow("MacAddr") << "MacAddr" << 80 << QByteArray("00:11:22:33:44:55") << "\"00:11:22:33:44:55\"";
    QTest::newRow("DeviceID") << "DeviceID" << 116 << word << "305419896";
    QTest::newRow("UserSetRight") << "UserSetRight" << 120 << QByteArray::fromHex("ffffffff") << "4294967295";
    QTest::newRow("PtzControlChannel") << "PtzControlChannel" << 136 << word << "305419896";
    QTest::newRow("UserPtzControl") << "UserPtzControl" << 143 << QByteArray::fromHex("ff") << "255";
    QTest::newRow("UserKey") << "UserKey" << 160 << word << "305419896";
    QTest::newRow("TotalFPS") << "TotalFPS" << 164 << QByteArray::fromHex("1027") << "10000";
    QTest::newRow("VideoFormat") << "VideoFormat" << 167 << QByteArray::fromHex("01") << "1";
    QTest::newRow("PlatformSupport") << "PlatformSupport" << 181 << QByteArray::fromHex("07") << "7";
    QTest::newRow("ChnInfoSize") << "ChnInfoSize" << 182 << QByteArray::fromHex("3801") << "312";
    QTest::newRow("PlatFormShowTag") << "PlatFormShowTag" << 188 << word << "305419896";
    QTest::newRow("ProductName") << "ProductName" << 192 << QByteArray("ZQ-NVR") << "\"ZQ-NVR\"";
    QTest::newRow("TotalFPS_960") << "TotalFPS_960" << 226 << QByteArray::fromHex("e803") << "1000";
    QTest::newRow("WifiStatus") << "WifiStatus" << 228 << QByteArray::fromHex("fe") << "0";
    QTest::newRow("RtspPageEnable") << "RtspPageEnable" << 228 << QByteArray::fromHex("02") << "1";
    QTest::newRow("EmailFlagSwitch") << "EmailFlagSwitch" << 228 << QByteArray::fromHex("80") << "1";
    QTest::newRow("CloudStorageFlag") << "CloudStorageFlag" << 229 << QByteArray::fromHex("80") << "1";
    QTest::newRow("CloudSGSerSwitch") << "CloudSGSerSwitch" << 230 << QByteArray::fromHex("1e") << "15";
    QTest::newRow("ShieldColorSetFlag") << "ShieldColorSetFlag" << 230 << QByteArray::fromHex("1e") << "0";
    QTest::newRow("IntelligentAnalysis") << "IntelligentAnalysis" << 230 << QByteArray::fromHex("40") << "1";
    QTest::newRow("CloudeSGType") << "CloudeSGType" << 231 << QByteArray::fromHex("fa") << "10";
    QTest::newRow("MainStreamMutex") << "MainStreamMutex" << 231 << QByteArray::fromHex("80") << "1";
    QTest::newRow("PasswordSwitch") << "PasswordSwitch" << 232 << QByteArray::fromHex("0c") << "3";
    QTest::newRow("NvrFlag") << "NvrFlag" << 232 << QByteArray::fromHex("20") << "2";
    QTest::newRow("MaintainUserEnabled") << "MaintainUserEnabled" << 232 << QByteArray::fromHex("40") << "1";
    QTest::newRow("ChipNum") << "ChipNum" << 235 << QByteArray::fromHex("02") << "2";
    QTest::newRow("ProtocolType") << "ProtocolType" << 236 << word << "305419896";
    QTest::newRow("showVersionFlag") << "showVersionFlag" << 240 << QByteArray::fromHex("20") << "1";
    QTest::newRow("pppoeFlag") << "pppoeFlag" << 240 << QByteArray::fromHex("7f") << "0";
    QTest::newRow("hybirdDVRFlag") << "hybirdDVRFlag" << 244 << QByteArray::fromHex("2b") << "11";
    QTest::newRow("customProtolFlag") << "customProtolFlag" << 244 << QByteArray::fromHex("20") << "1";
    QTest::newRow("AnalogChNum") << "AnalogChNum" << 245 << QByteArray::fromHex("10") << "16";
    QTest::newRow("ZeroChFlag") << "ZeroChFlag" << 247 << QByteArray::fromHex("02") << "1";
    QTest::newRow("GetAlarmChns") << "GetAlarmChns" << 247 << QByteArray::fromHex("04") << "1";
    QTest::newRow("CoaxialFlag") << "CoaxialFlag" << 247 << QByteArray::fromHex("08") << "1";
    QTest::newRow("eSATAEnabled") << "eSATAEnabled" << 247 << QByteArray::fromHex("a0") << "10";
    QTest::newRow("PushType") << "PushType" << 283 << QByteArray::fromHex("03") << "3";
    QTest::newRow("RemoteSearchLogFlag") << "RemoteSearchLogFlag" << 286 << QByteArray::fromHex("01") << "1";
    QTest::newRow("HkDomeFlag") << "HkDomeFlag" << 287 << QByteArray::fromHex("02") << "1";
    QTest::newRow("NewEmailTest") << "NewEmailTest" << 287 << QByteArray::fromHex("10") << "1";
    QTest::newRow("UserNameFlag") << "UserNameFlag" << 287 << QByteArray::fromHex("20") << "1";
    QTest::newRow("PreviewChannel_EX") << "PreviewChannel_EX" << 288 << QByteArray::fromHex("01000000ffffffff")
                                       << "[1,4294967295,0,0,0,0,0,0]";
    QTest::newRow("PtzControlChannel_Ex")
        << "PtzControlChannel_Ex" << 384 << QByteArray(28, '\0') + QByteArray::fromHex("02000000")
        << "[0,0,0,0,0,0,0,2]";
    QTest::newRow("PageControl") << "PageControl" << 416 << word << "305419896";
    QTest::newRow("FishEye/isFishEye") << "FishEye/isFishEye" << 420 << QByteArray::fromHex("01") << "1";
    QTest::newRow("FishEye/fishEyeflag") << "FishEye/fishEyeflag" << 424 << QByteArray::fromHex("05") << "5";
    QTest::newRow("PreviewNum") << "PreviewNum" << 430 << QByteArray::fromHex("20") << "32";
    QTest::newRow("DefualtStream") << "DefualtStream" << 431 << QByteArray::fromHex("01") << "1";
    QTest::newRow("PageControl2") << "PageControl2" << 432 << word << "305419896";
    QTest::newRow("autoFocus/mixZoomPosition") << "autoFocus/mixZoomPosition" << 436 << word << "305419896";
    QTest::newRow("autoFocus/maxFocusPosition") << "autoFocus/maxFocusPosition" << 448 << word << "305419896";
    QTest::newRow("autoFocus/PTZVersion") << "autoFocus/PTZVersion" << 452 << QByteArray::fromHex("02") << "2";
    QTest::newRow("WizardFlag") << "WizardFlag" << 460 << QByteArray::fromHex("fe") << "0";
    QTest::newRow("PirAreaMode") << "PirAreaMode" << 461 << QByteArray::fromHex("01") << "1";
    QTest::newRow("TalkMode") << "TalkMode" << 462 << QByteArray::fromHex("02") << "2";
    QTest::newRow("ControlBit") << "ControlBit" << 464 << word << "305419896";
    QTest::newRow("ControlBit2") << "ControlBit2" << 500 << QByteArray::fromHex("80") << "128";
    QTest::newRow("ClientAutoLogoutTime") << "ClientAutoLogoutTime" << 508 << word << "305419896";
    QTest::newRow("UserId") << "UserId" << 513 << QByteArray::fromHex("07") << "7";
    QTest::newRow("PreviewCovert") << "PreviewCovert" << 516 << word << "[305419896,0,0,0,0,0,0,0]";
    QTest::newRow("PushInfoType") << "PushInfoType" << 548 << word << "305419896";
    QTest::newRow("ControlBitArray") << "ControlBitArray" << 552 << QByteArray(4, '\0') + word
                                     << "[0,305419896,0,0,0,0,0,0]";
    QTest::newRow("SupportEncAbility") << "SupportEncAbility" << 584 << word << "305419896";
    QTest::newRow("device_type") << "device_type" << 588 << QByteArray("NVR") << "\"NVR\"";
    QTest::newRow("SerialNumber") << "SerialNumber" << 624 << QByteArray("SN0001") << "\"SN0001\"";
    QTest::newRow("MaxFtpPictureUploadNum") << "MaxFtpPictureUploadNum" << 722 << QByteArray::fromHex("04") << "4";
    QTest::newRow("sys_channel_num") << "sys_channel_num" << 724 << QByteArray::fromHex("40") << "64";
    QTest::newRow("SupportedModifIpcNetmode") << "SupportedModifIpcNetmode" << 728 << word << "305419896";
    QTest::newRow("DeviceName2") << "DeviceName2" << 736 << QByteArray("Lobby camera") << "\"Lobby camera\"";
    QTest::newRow("mobileRemoteSettingProtocol") << "mobileRemoteSettingProtocol" << 864 << word << "305419896";
    QTest::newRow("SupportRecordTypes") << "SupportRecordTypes" << 868 << word << "305419896";
}

void tst_wrapperdevinfo::fields()
{
    QFETCH(QString, key);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    zqTestRecord block(wrapper_devinfo::kSize);
    block.bytes(size_t(offset), bytes);
    const Json::Value record = recordOf(block);
    QCOMPARE(zqCompact(at(record, key)), expected);
    // The channel count is the device object's, not the block's.
    QCOMPARE(record["ChannelNum"].asInt(), 4);
}

void tst_wrapperdevinfo::textsEndWithTheirField_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::newRow("DevVer") << "DevVer" << 8 << 36;
    QTest::newRow("DeviceName") << "DeviceName" << 44 << 36;
    QTest::newRow("MacAddr") << "MacAddr" << 80 << 36;
    QTest::newRow("ProductName") << "ProductName" << 192 << 24;
    QTest::newRow("p2pId") << "p2pId" << 248 << 35;
    QTest::newRow("device_type") << "device_type" << 588 << 36;
    QTest::newRow("SerialNumber") << "SerialNumber" << 624 << 96;
    QTest::newRow("DeviceName2") << "DeviceName2" << 736 << 128;
    QTest::newRow("http_api_version") << "http_api_version" << 876 << 16;
}

void tst_wrapperdevinfo::textsEndWithTheirField()
{
    QFETCH(QString, key);
    QFETCH(int, offset);
    QFETCH(int, width);
    // The field full to its last byte, without a NUL, and the bytes after it not zero either.
    zqTestRecord block(wrapper_devinfo::kSize);
    for (int i = 0; i < width + 8; ++i)
        block.u8(size_t(offset + i), uint8_t(i < width ? 'A' + i % 26 : 'z'));
    const Json::Value record = recordOf(block);
    const std::string text = at(record, key).asString();
    QCOMPARE(int(text.size()), width);
    QCOMPARE(text.back(), char('A' + (width - 1) % 26));
}

void tst_wrapperdevinfo::shortBlock()
{
    // A block cut short reads as zeros past its end, also in the middle of a text.
    std::vector<uint8_t> bytes(200, 0);
    const std::string product = "ZQ-NVR-LONG-PRODUCTNAME";
    std::memcpy(bytes.data() + 192, product.data(), 8);
    bytes[44] = 'N';
    wrapper_devinfo info(bytes.data(), bytes.size());
    const Json::Value record = info.record(2, Json::Value());
    QCOMPARE(QString::fromStdString(record["ProductName"].asString()), QString("ZQ-NVR-L"));
    QCOMPARE(QString::fromStdString(record["DeviceName"].asString()), QString("N"));
    QCOMPARE(record["SupportRecordTypes"].asUInt(), 0u);
    QCOMPARE(QString::fromStdString(record["DeviceName2"].asString()), QString());
    QVERIFY(!record.isMember("http_api_version"));
    // No block at all.
    const Json::Value none = wrapper_devinfo(nullptr, wrapper_devinfo::kSize).record(0, Json::Value());
    QCOMPARE(none["dev_type"].asUInt64(), Json::UInt64(0));
}

void tst_wrapperdevinfo::uiType_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("uiType");
    QTest::addColumn<bool>("ui52");
    QTest::newRow("the character 4") << 52 << 50 << true;
    QTest::newRow("5") << 5 << 5 << false;
    QTest::newRow("0") << 0 << 0 << false;
    QTest::newRow("50") << 50 << 50 << false;
}

void tst_wrapperdevinfo::uiType()
{
    QFETCH(int, byte);
    QFETCH(int, uiType);
    QFETCH(bool, ui52);
    zqTestRecord block(wrapper_devinfo::kSize);
    block.u8(234, uint8_t(byte));
    const Json::Value record = recordOf(block);
    QCOMPARE(record["UiType"].asInt(), uiType);
    QCOMPARE(record.isMember("UI52Type"), ui52);
    if (ui52)
        QCOMPARE(zqCompact(record["UI52Type"]), QString("true"));
}

void tst_wrapperdevinfo::p2pId_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("letter") << QByteArray("ZQ12345678") << "ZQ12345678";
    QTest::newRow("digit") << QByteArray("7A8B") << "7A8B";
    QTest::newRow("space") << QByteArray(" ZQ1234") << "";
    QTest::newRow("byte 128") << QByteArray("\x80ZQ1234") << "";
    QTest::newRow("byte 233") << QByteArray("\xe9ZQ") << "";
    QTest::newRow("dash") << QByteArray("-ZQ") << "";
    QTest::newRow("empty") << QByteArray() << "";
}

void tst_wrapperdevinfo::p2pId()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, expected);
    zqTestRecord block(wrapper_devinfo::kSize);
    block.bytes(248, field);
    QCOMPARE(QString::fromStdString(recordOf(block)["p2pId"].asString()), expected);
}

void tst_wrapperdevinfo::httpApiKeys_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("present");
    QTest::newRow("1.0") << QByteArray("1.0") << true;
    QTest::newRow("v2") << QByteArray("v2") << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("space") << QByteArray(" 1.0") << false;
    QTest::newRow("byte 195") << QByteArray("\xc3\xa9") << false;
}

void tst_wrapperdevinfo::httpApiKeys()
{
    QFETCH(QByteArray, version);
    QFETCH(bool, present);
    zqTestRecord block(wrapper_devinfo::kSize);
    block.bytes(876, version).u32(872, 443).u8(892, 1);
    const Json::Value record = recordOf(block);
    QCOMPARE(record.isMember("http_api_version"), present);
    QCOMPARE(record.isMember("https_port"), present);
    QCOMPARE(record.isMember("support_http_api_config_net"), present);
    if (present) {
        QCOMPARE(QString::fromStdString(record["http_api_version"].asString()), QString(version));
        QCOMPARE(record["https_port"].asUInt(), 443u);
        QCOMPARE(record["support_http_api_config_net"].asInt(), 1);
    }
}

void tst_wrapperdevinfo::apiDeviceKeys()
{
    zqTestRecord block(wrapper_devinfo::kSize);
    block.text(588, "IPC");  // "device_type" of the block, replaced by the device's own
    const std::string text = R"({"result":"success","data":{"support_ai_cc":true,"sound":true,
        "support_zero_chn":true,"device_type":"NVR","talkback":"TalkFull","mac_addr":"00:aa:bb:cc:dd:ee",
        "magic_channel":[1,2,3],"client_ai_playback_streamtype":2,"autoOpenPreview":false,"cloud_id":"C1",
        "cloud_is_bound":true,"cloud_email":"a@b.c","cloud_state":"online","is_doorbell_device":true,
        "support_backward_play":true,"support_MultiTypeRecognition_search":true}})";
    const Json::Value record = recordOf(block, 2, apiStatus(text));
    QCOMPARE(zqCompact(record["support_ai_cc"]), QString("true"));
    QCOMPARE(zqCompact(record["sound"]), QString("true"));
    QCOMPARE(zqCompact(record["support_heat_map"]), QString("false"));
    // "ZeroChFlag" follows the device's text, not bit 1 of byte 247.
    QCOMPARE(zqCompact(record["ZeroChFlag"]), QString("true"));
    QCOMPARE(zqCompact(record["device_type"]), QString("\"NVR\""));
    QCOMPARE(zqCompact(record["talkback"]), QString("\"TalkFull\""));
    QCOMPARE(zqCompact(record["mac_addr"]), QString("\"00:aa:bb:cc:dd:ee\""));
    QCOMPARE(record["magic_channel_num"].asInt(), 3);
    QCOMPARE(record["client_ai_playback_streamtype"].asInt(), 2);
    QCOMPARE(zqCompact(record["autoOpenPreview"]), QString("false"));
    QCOMPARE(zqCompact(record["cloud_id"]), QString("\"C1\""));
    QCOMPARE(zqCompact(record["cloud_is_bound"]), QString("true"));
    QCOMPARE(zqCompact(record["cloud_state"]), QString("\"online\""));
    QCOMPARE(zqCompact(record["is_doorbell_device"]), QString("true"));
    QCOMPARE(zqCompact(record["support_backward_play"]), QString("true"));
    QCOMPARE(zqCompact(record["support_MultiTypeRecognition_search"]), QString("true"));

    // The other way round: bit 1 of byte 247 set, the device's text says no.
    zqTestRecord zero(wrapper_devinfo::kSize);
    zero.u8(247, 0x02);
    QCOMPARE(zqCompact(recordOf(zero)["ZeroChFlag"]), QString("1"));
    QCOMPARE(zqCompact(recordOf(zero, 2, apiStatus(R"({"data":{"support_zero_chn":false}})"))["ZeroChFlag"]),
             QString("false"));
}

void tst_wrapperdevinfo::apiDeviceWithoutText()
{
    // A device information text that is no JSON: every key, with its empty value; "autoOpenPreview" true.
    zqTestRecord block(wrapper_devinfo::kSize);
    for (const std::string &text : {std::string("not json"), std::string("[1,2]"), std::string("{\"data\":7}"),
                                    std::string()}) {
        const Json::Value record = recordOf(block, 2, apiStatus(text));
        for (const char *key : kApiBooleans)
            QVERIFY2(record[key].isBool() && !record[key].asBool(), key);
        for (const char *key : kApiTexts)
            QVERIFY2(record[key].isString() && record[key].asString().empty(), key);
        QCOMPARE(zqCompact(record["magic_channel_num"]), QString("0"));
        QCOMPARE(zqCompact(record["client_ai_playback_streamtype"]), QString("0"));
        QCOMPARE(zqCompact(record["autoOpenPreview"]), QString("true"));
    }
    // No "device_info" member at all.
    Json::Value status;
    status["info"]["isApiDev"] = true;
    QCOMPARE(zqCompact(recordOf(block, 2, status)["autoOpenPreview"]), QString("true"));
}

void tst_wrapperdevinfo::apiDeviceMembersOfOtherTypes()
{
    zqTestRecord block(wrapper_devinfo::kSize);
    const Json::Value record = recordOf(
        block, 2,
        apiStatus(R"({"data":{"sound":"yes","support_ai_cc":1,"talkback":5,"device_type":["NVR"],
                     "magic_channel":{"a":1},"client_ai_playback_streamtype":"2","autoOpenPreview":"no",
                     "cloud_is_bound":null,"cloud_id":{}}})"));
    QCOMPARE(zqCompact(record["sound"]), QString("false"));
    QCOMPARE(zqCompact(record["support_ai_cc"]), QString("false"));
    QCOMPARE(zqCompact(record["talkback"]), QString("\"\""));
    QCOMPARE(zqCompact(record["device_type"]), QString("\"\""));
    QCOMPARE(zqCompact(record["magic_channel_num"]), QString("0"));
    QCOMPARE(zqCompact(record["client_ai_playback_streamtype"]), QString("0"));
    QCOMPARE(zqCompact(record["autoOpenPreview"]), QString("false"));
    QCOMPARE(zqCompact(record["cloud_is_bound"]), QString("false"));
    QCOMPARE(zqCompact(record["cloud_id"]), QString("\"\""));
    // A null "autoOpenPreview" counts as missing.
    QCOMPARE(zqCompact(recordOf(block, 2, apiStatus(R"({"data":{"autoOpenPreview":null}})"))["autoOpenPreview"]),
             QString("true"));
}

void tst_wrapperdevinfo::notAnApiDevice_data()
{
    QTest::addColumn<QString>("status");
    QTest::newRow("no status") << "null";
    QTest::newRow("own protocol") << R"({"status":"success","info":{"isApiDev":false,"device_info":"{}"}})";
    QTest::newRow("isApiDev as text") << R"({"info":{"isApiDev":"true","device_info":"{}"}})";
    QTest::newRow("isApiDev as number") << R"({"info":{"isApiDev":1}})";
    QTest::newRow("empty info") << R"({"info":{}})";
    QTest::newRow("info as text") << R"({"info":"isApiDev"})";
    QTest::newRow("status as list") << R"([{"info":{"isApiDev":true}}])";
    QTest::newRow("status as text") << R"("success")";
}

void tst_wrapperdevinfo::notAnApiDevice()
{
    QFETCH(QString, status);
    zqTestRecord block(wrapper_devinfo::kSize);
    block.u8(247, 0x02);
    const Json::Value record = recordOf(block, 2, zqParse(status.toStdString()));
    QVERIFY(!record.isMember("support_ai_cc"));
    QVERIFY(!record.isMember("autoOpenPreview"));
    QCOMPARE(zqCompact(record["ZeroChFlag"]), QString("1"));
}

void tst_wrapperdevinfo::facts()
{
    zqTestRecord block(wrapper_devinfo::kSize);
    block.u64(0, 0x00A5060000001234ull).u8(166, 255).u8(245, 4).u8(430, 16).u8(247, 0x04).u8(230, 0x40).u8(500, 0x80);
    const wrapper_devinfo info(block.data(), block.size());
    QCOMPARE(info.device_type(), uint64_t(0x00A5060000001234ull));
    QCOMPARE(info.device_class(), 6);
    QCOMPARE(info.channel_count(), 256);
    QCOMPARE(info.analog_channels(), 4);
    QCOMPARE(info.preview_num(), 16);
    QVERIFY(info.get_alarm_chns());
    QVERIFY(info.intelligent_analysis());
    QVERIFY(info.new_record_detail());
    block.u8(166, 32).u8(247, 0xFB).u8(230, 0xBF).u8(500, 0x7F);
    QCOMPARE(info.channel_count(), 32);
    QVERIFY(!info.get_alarm_chns());
    QVERIFY(!info.intelligent_analysis());
    QVERIFY(!info.new_record_detail());
}

namespace {

// The device information text of the call surface.
std::string infoText(void *device)
{
    std::vector<char> buffer(1 << 16);
    return sdkwrapper_get_device_info(0, device, buffer.data(), int(buffer.size())) == 0 ? buffer.data() : "";
}

}  // namespace

void tst_wrapperdevinfo::realDevice()
{
    zqWrapperProbe probe;
    void *device = zqLoggedIn(probe, m_recorder->mediaPort());
    QVERIFY(device);
    const Json::Value record = zqParse(infoText(device));
    const zqdevsimdeviceconfig &config = m_recorder->config();
    QCOMPARE(record["dev_type"].asUInt64(), Json::UInt64(m_recorder->deviceType()));
    QCOMPARE(record["DevVer"].asString(), config.version);
    QCOMPARE(record["DeviceName"].asString(), config.name);
    QCOMPARE(record["MacAddr"].asString(), m_recorder->mac());
    QCOMPARE(record["p2pId"].asString(), m_recorder->p2pId());
    QCOMPARE(record["ChannelNum"].asInt(), 8);
    QCOMPARE(record["AnalogChNum"].asInt(), 3);
    QCOMPARE(record["PreviewNum"].asInt(), 8);
    QCOMPARE(record["ProductName"].asString(), std::string("ZQ-NVR"));
    QCOMPARE(record["http_api_version"].asString(), std::string("1.0"));
    QCOMPARE(record["https_port"].asInt(), m_recorder->httpsPort());
    QCOMPARE(record["PreviewChannel_EX"].size(), 8u);
    QVERIFY(!record.isMember("support_ai_cc"));
    QCOMPARE(sdkwrapper_get_channel_num(0, device), 8);
    QCOMPARE(sdkwrapper_get_channel_num_ex(0, device), 3);
    QCOMPARE(sdkwrapper_get_dev_type(0, device), 3);
    QCOMPARE(sdkwrapper_destroy_device(0, device), 0);
}

void tst_wrapperdevinfo::realHttpDevice()
{
    zqWrapperProbe probe;
    void *device = zqLoggedIn(probe, m_api->httpPort(), "http");
    QVERIFY(device);
    // The device's own information text rides on the login status and fills the keys of an API device.
    const Json::Value record = zqParse(infoText(device));
    QCOMPARE(record["talkback"].asString(), std::string("TalkHalf"));
    QCOMPARE(record["mac_addr"].asString(), m_api->mac());
    QCOMPARE(record["device_type"].asString(), std::string("IPC"));
    QCOMPARE(zqCompact(record["support_playback_new_rec_detail"]), QString("true"));
    QCOMPARE(zqCompact(record["sound"]), QString("true"));
    QCOMPARE(zqCompact(record["ZeroChFlag"]), QString("false"));
    QCOMPARE(zqCompact(record["autoOpenPreview"]), QString("true"));
    QCOMPARE(record["DeviceName"].asString(), m_api->config().name);
    QCOMPARE(record["ChannelNum"].asInt(), 2);
    QCOMPARE(sdkwrapper_get_channel_num_ex(0, device), 0);
    QCOMPARE(sdkwrapper_destroy_device(0, device), 0);
}

void tst_wrapperdevinfo::answerBuffer_data()
{
    QTest::addColumn<int>("extra");
    QTest::addColumn<int>("result");
    QTest::newRow("as long as the text") << 0 << -6;
    QTest::newRow("room for the NUL") << 1 << 0;
}

void tst_wrapperdevinfo::answerBuffer()
{
    QFETCH(int, extra);
    QFETCH(int, result);
    zqWrapperProbe probe;
    void *device = zqLoggedIn(probe, m_recorder->mediaPort());
    QVERIFY(device);
    const std::string text = infoText(device);
    QVERIFY(!text.empty());
    std::vector<char> buffer(text.size() + size_t(extra), 'x');
    QCOMPARE(sdkwrapper_get_device_info(0, device, buffer.data(), int(buffer.size())), result);
    if (result == 0)
        QCOMPARE(std::string(buffer.data()), text);
    else
        QVERIFY(std::all_of(buffer.begin(), buffer.end(), [](char c) { return c == 'x'; }));
    QCOMPARE(sdkwrapper_destroy_device(0, device), 0);
}

ZQ_TEST_MAIN(tst_wrapperdevinfo)
#include "tst_wrapperdevinfo.moc"
