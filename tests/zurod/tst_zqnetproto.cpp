// The wire format of the device protocol and the records the network library exchanges with its callers.

#include "zqnet.h"
#include "zqnetdevinfo.h"
#include "zqnetproto.h"
#include "zqnetsearch.h"
#include "zqtesthome.h"

#include <QtTest>

#include <cstddef>

Q_DECLARE_METATYPE(zqnp::DecodeResult)

class tst_zqnetproto : public QObject
{
    Q_OBJECT

private slots:
    void headerRoundTrip();
    void headerDecoding_data();
    void headerDecoding();
    void mediaFrame_data();
    void mediaFrame();
    void credentials();
    void recordSizes_data();
    void recordSizes();
    void recordOffsets_data();
    void recordOffsets();
    void deviceInfoFields_data();
    void deviceInfoFields();
    void deviceInfoIgnoresWrongTypes();
    void searchResultFields();
};

void tst_zqnetproto::headerRoundTrip()
{
    zqnp::FrameHeader h;
    h.command = zqnp::CmdOpenPlayback;
    h.flags = zqnp::FlagJson | zqnp::FlagAnswer;
    h.requestId = 0x01020304;
    h.streamId = 0xA0B0C0D0;
    h.status = -13;
    const std::string payload = "{\"a\":1}";
    const std::vector<uint8_t> frame = zqnp::encodeFrame(h, payload.data(), payload.size());
    QCOMPARE(frame.size(), zqnp::kHeaderSize + payload.size());
    // Little-endian on the wire, whatever the machine.
    const uint8_t expected[24] = {'Z', 'Q', 'N', 'P', 33, 0, 3, 0, 4, 3, 2, 1, 0xD0, 0xC0, 0xB0, 0xA0,
                                  0xF3, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0};
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(frame.data()), 24),
             QByteArray(reinterpret_cast<const char *>(expected), 24));
    zqnp::FrameHeader d;
    QCOMPARE(zqnp::decodeHeader(frame.data(), frame.size(), d), zqnp::DecodeResult::Ok);
    QCOMPARE(d.command, h.command);
    QCOMPARE(d.flags, h.flags);
    QCOMPARE(d.requestId, h.requestId);
    QCOMPARE(d.streamId, h.streamId);
    QCOMPARE(d.status, h.status);
    QCOMPARE(d.payloadLength, uint32_t(payload.size()));
}

void tst_zqnetproto::headerDecoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<zqnp::DecodeResult>("result");
    const QByteArray good = QByteArray::fromHex("5a514e50100000000100000000000000000000000a000000");
    QTest::newRow("whole header") << good << zqnp::DecodeResult::Ok;
    QTest::newRow("23 bytes") << good.left(23) << zqnp::DecodeResult::NeedMore;
    QTest::newRow("empty") << QByteArray() << zqnp::DecodeResult::NeedMore;
    QByteArray magic = good;
    magic[0] = 'X';
    QTest::newRow("other magic") << magic << zqnp::DecodeResult::BadMagic;
    QByteArray http = QByteArray("HTTP/1.1 400 Bad Request\r\n");
    QTest::newRow("an HTTP answer") << http << zqnp::DecodeResult::BadMagic;
    QByteArray large = good;
    large[20] = char(0x01);
    large[21] = char(0x00);
    large[22] = char(0x00);
    large[23] = char(0x01);  // 16 MiB + 1
    QTest::newRow("payload above the limit") << large << zqnp::DecodeResult::TooLarge;
    QByteArray limit = good;
    limit[20] = 0;
    limit[21] = 0;
    limit[22] = 0;
    limit[23] = 1;  // exactly 16 MiB
    QTest::newRow("payload at the limit") << limit << zqnp::DecodeResult::Ok;
}

void tst_zqnetproto::headerDecoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(zqnp::DecodeResult, result);
    zqnp::FrameHeader h;
    QCOMPARE(zqnp::decodeHeader(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()), h), result);
}

void tst_zqnetproto::mediaFrame_data()
{
    QTest::addColumn<int>("cut");     // bytes taken away from the end
    QTest::addColumn<int>("extra");   // bytes added at the end
    QTest::addColumn<bool>("valid");
    QTest::newRow("whole") << 0 << 0 << true;
    QTest::newRow("one byte short") << 1 << 0 << false;
    QTest::newRow("one byte more") << 0 << 1 << false;
    QTest::newRow("header only") << 5 << 0 << false;
}

void tst_zqnetproto::mediaFrame()
{
    QFETCH(int, cut);
    QFETCH(int, extra);
    QFETCH(bool, valid);
    zqmedia::FrameHeader m;
    m.codec = zqmedia::CodecH265;
    m.kind = zqmedia::FrameKey;
    m.sequence = 77;
    m.time = 1700000000123456ll;
    m.width = 1920;
    m.height = 1080;
    m.channel = 63;
    m.fps = 25;
    const uint8_t payload[5] = {0, 0, 0, 1, 0x40};
    std::vector<uint8_t> frame = zqmedia::encodeFrame(m, payload, sizeof payload);
    QCOMPARE(frame.size(), zqmedia::kHeaderSize + sizeof payload);
    // The wire layout the device and the player share.
    QCOMPARE(zqnp::getU32(frame.data()), 0x464D515Au);
    QCOMPARE(int(frame[4]), int(zqmedia::CodecH265));
    QCOMPARE(int(frame[5]), int(zqmedia::FrameKey));
    QCOMPARE(int(zqnp::getU16(frame.data() + 6)), int(zqmedia::kHeaderSize));
    QCOMPARE(zqnp::getU64(frame.data() + 16), 1700000000123456ull);
    QCOMPARE(int(zqnp::getU16(frame.data() + 32)), 63);
    frame.resize(frame.size() - size_t(cut) + size_t(extra));
    zqmedia::FrameHeader d;
    const uint8_t *data = nullptr;
    QCOMPARE(zqmedia::readFrame(frame.data(), frame.size(), &d, &data), valid);
    if (!valid)
        return;
    QCOMPARE(int(d.codec), int(zqmedia::CodecH265));
    QCOMPARE(int(d.kind), int(zqmedia::FrameKey));
    QCOMPARE(d.sequence, 77u);
    QCOMPARE(d.time, 1700000000123456ll);
    QCOMPARE(int(d.width), 1920);
    QCOMPARE(int(d.height), 1080);
    QCOMPARE(int(d.channel), 63);
    QCOMPARE(int(d.fps), 25);
    QCOMPARE(d.payloadLength, uint32_t(sizeof payload));
    QCOMPARE(data, frame.data() + zqmedia::kHeaderSize);
    QCOMPARE(data[4], uint8_t(0x40));
}

void tst_zqnetproto::credentials()
{
    const std::vector<uint8_t> salt(16, 7);
    const std::vector<uint8_t> key = zqnp::passwordKey("secret", salt, 1000);
    QCOMPARE(key.size(), zqnp::kKeyBytes);
    QVERIFY(key != zqnp::passwordKey("Secret", salt, 1000));
    QVERIFY(key != zqnp::passwordKey("secret", std::vector<uint8_t>(16, 8), 1000));
    // Proofs bind every part they are made of.
    const std::string proof = zqnp::loginProof(key, "n1", "c1", "admin");
    QCOMPARE(proof.size(), size_t(64));
    QVERIFY(proof != zqnp::loginProof(key, "n2", "c1", "admin"));
    QVERIFY(proof != zqnp::loginProof(key, "n1", "c2", "admin"));
    QVERIFY(proof != zqnp::loginProof(key, "n1", "c1", "admin2"));
    QVERIFY(proof != zqnp::deviceProof(key, "n1", "c1"));
    QVERIFY(zqnp::sameProof(proof, zqnp::loginProof(key, "n1", "c1", "admin")));
    QVERIFY(!zqnp::sameProof(proof, proof.substr(1)));
    // The password text never appears in what crosses the wire.
    QVERIFY(proof.find("secret") == std::string::npos);
    std::vector<uint8_t> bytes;
    QVERIFY(zqnp::fromHex("00ff7A", bytes));
    QCOMPARE(bytes, (std::vector<uint8_t>{0x00, 0xFF, 0x7A}));
    QVERIFY(!zqnp::fromHex("0g", bytes));
    QVERIFY(!zqnp::fromHex("abc", bytes));
}

void tst_zqnetproto::recordSizes_data()
{
    QTest::addColumn<int>("actual");
    QTest::addColumn<int>("expected");
#define ZQ_SIZE(type, size) QTest::newRow(#type) << int(sizeof(type)) << size
    ZQ_SIZE(ZQNET_TIME, 8);
    ZQ_SIZE(ZQNET_P2P_SERVER_INFO, 528);
    ZQ_SIZE(ZQNET_CONNECT_REQUEST, 392);
    ZQ_SIZE(ZQNET_HTTP_DEVICE_INFO, 1512);
    ZQ_SIZE(ZQNET_SIMPLE_CMD, 24);
    ZQ_SIZE(ZQNET_TEMP_PARAM_REQUEST, 64);
    ZQ_SIZE(ZQNET_PARAM_JSON_REQUEST, 296);
    ZQ_SIZE(ZQNET_SET_PARAM_JSON_REQUEST, 288);
    ZQ_SIZE(ZQNET_SEARCH_PARAM, 24);
    ZQ_SIZE(ZQNET_SEARCH_P2P_PARAM, 408);
    ZQ_SIZE(ZQNET_NEW_DEV_INFO, 744);
    ZQ_SIZE(ZQNET_PREVIEW_REQUEST, 320);
    ZQ_SIZE(ZQNET_RECORD_PLAY_REQUEST, 368);
    ZQ_SIZE(ZQNET_QUERY_DAY_REQUEST, 392);
    ZQ_SIZE(ZQNET_QUERY_MONTH_REQUEST, 416);
    ZQ_SIZE(ZQNET_RECORD_V3, 56);
    ZQ_SIZE(ZQNET_RECORD_V4, 76);
    ZQ_SIZE(ZQNET_RECORD_V5, 84);
    ZQ_SIZE(ZQNET_MONTH_DAY, 12);
    ZQ_SIZE(ZQNET_DOWNLOAD_FILE_REQUEST, 328);
    ZQ_SIZE(ZQNET_DOWNLOAD_TIME_REQUEST, 592);
    ZQ_SIZE(ZQNET_TALK_REQUEST, 80);
    ZQ_SIZE(ZQNET_UPGRADE_REQUEST, 104);
    ZQ_SIZE(ZQNET_P2P_TUNNEL_REQUEST, 296);
    ZQ_SIZE(ZQNET_HTTP_CLIENT_REQUEST, 296);
    ZQ_SIZE(ZQNET_ALARM_INFO_REQUEST, 280);
    ZQ_SIZE(ZQNET_ALARM_PARAM_SEND, 272);
    ZQ_SIZE(ZQNET_PTZ_REQUEST, 44);
    ZQ_SIZE(ZQNET_CAPTURE_REQUEST, 288);
#undef ZQ_SIZE
}

void tst_zqnetproto::recordSizes()
{
    QFETCH(int, actual);
    QFETCH(int, expected);
    QCOMPARE(actual, expected);
}

void tst_zqnetproto::recordOffsets_data()
{
    QTest::addColumn<int>("actual");
    QTest::addColumn<int>("expected");
#define ZQ_AT(type, member, offset) QTest::newRow(#type " " #member) << int(offsetof(type, member)) << offset
    ZQ_AT(ZQNET_TIME, month, 2);
    ZQ_AT(ZQNET_TIME, second, 6);
    ZQ_AT(ZQNET_P2P_SERVER_INFO, mainServerPort, 128);
    ZQ_AT(ZQNET_P2P_SERVER_INFO, subServerAddr, 132);
    ZQ_AT(ZQNET_P2P_SERVER_INFO, subServerPort, 260);
    ZQ_AT(ZQNET_P2P_SERVER_INFO, customer, 264);
    ZQ_AT(ZQNET_P2P_SERVER_INFO, region, 265);
    ZQ_AT(ZQNET_P2P_SERVER_INFO, partnerP2pDisabled, 266);
    ZQ_AT(ZQNET_P2P_SERVER_INFO, extraData, 280);
    ZQ_AT(ZQNET_P2P_SERVER_INFO, extraSize, 288);
    ZQ_AT(ZQNET_P2P_SERVER_INFO, iotRouter, 296);
    ZQ_AT(ZQNET_P2P_SERVER_INFO, cacheDirectory, 304);
    ZQ_AT(ZQNET_P2P_SERVER_INFO, dllPath, 312);
    ZQ_AT(ZQNET_P2P_SERVER_INFO, iotRouterV1, 320);
    ZQ_AT(ZQNET_P2P_SERVER_INFO, localPort, 328);
    ZQ_AT(ZQNET_CONNECT_REQUEST, port, 8);
    ZQ_AT(ZQNET_CONNECT_REQUEST, user, 16);
    ZQ_AT(ZQNET_CONNECT_REQUEST, password, 24);
    ZQ_AT(ZQNET_CONNECT_REQUEST, userValue, 48);
    ZQ_AT(ZQNET_CONNECT_REQUEST, autoReconnect, 56);
    ZQ_AT(ZQNET_CONNECT_REQUEST, messageCallback, 64);
    ZQ_AT(ZQNET_CONNECT_REQUEST, keepAlive, 72);
    ZQ_AT(ZQNET_CONNECT_REQUEST, p2pType, 88);
    ZQ_AT(ZQNET_CONNECT_REQUEST, ddnsServer, 96);
    ZQ_AT(ZQNET_CONNECT_REQUEST, oemType, 106);
    ZQ_AT(ZQNET_CONNECT_REQUEST, protocolFlags, 107);
    ZQ_AT(ZQNET_CONNECT_REQUEST, loginInfoCallback, 112);
    ZQ_AT(ZQNET_CONNECT_REQUEST, statusCallback, 120);
    ZQ_AT(ZQNET_CONNECT_REQUEST, terminalInfo, 128);
    ZQ_AT(ZQNET_CONNECT_REQUEST, httpApiVersionCheck, 136);
    ZQ_AT(ZQNET_CONNECT_REQUEST, realProtocol, 137);
    ZQ_AT(ZQNET_CONNECT_REQUEST, disableMediaInAutoMode, 138);
    ZQ_AT(ZQNET_CONNECT_REQUEST, newCgiCheck, 139);
    ZQ_AT(ZQNET_CONNECT_REQUEST, registerUid, 144);
    ZQ_AT(ZQNET_CONNECT_REQUEST, eventCheckExtData, 152);
    ZQ_AT(ZQNET_CONNECT_REQUEST, loginJson, 168);
    ZQ_AT(ZQNET_CONNECT_REQUEST, loginPostData, 176);
    ZQ_AT(ZQNET_CONNECT_MODE, vid, 8);
    ZQ_AT(ZQNET_CONNECT_MODE, pid, 10);
    ZQ_AT(ZQNET_CONNECT_MODE, gid, 12);
    ZQ_AT(ZQNET_HTTP_DEVICE_INFO, address, 64);
    ZQ_AT(ZQNET_HTTP_DEVICE_INFO, port, 96);
    ZQ_AT(ZQNET_HTTP_DEVICE_INFO, isHttps, 100);
    ZQ_AT(ZQNET_HTTP_DEVICE_INFO, passwordEncrypted, 101);
    ZQ_AT(ZQNET_HTTP_DEVICE_INFO, supportRecoverPassword, 102);
    ZQ_AT(ZQNET_HTTP_DEVICE_INFO, useRecoverPassword, 103);
    ZQ_AT(ZQNET_HTTP_DEVICE_INFO, token, 104);
    ZQ_AT(ZQNET_HTTP_DEVICE_INFO, cookie, 232);
    ZQ_AT(ZQNET_HTTP_DEVICE_INFO, userName, 488);
    ZQ_AT(ZQNET_HTTP_DEVICE_INFO, realPort, 520);
    ZQ_AT(ZQNET_HTTP_DEVICE_INFO, protocol, 524);
    ZQ_AT(ZQNET_HTTP_DEVICE_INFO, activationPassword, 548);
    ZQ_AT(ZQNET_HTTP_DEVICE_INFO, syncActivationPassword, 549);
    ZQ_AT(ZQNET_HTTP_DEVICE_INFO, hasDefaultConnectPassword, 550);
    ZQ_AT(ZQNET_HTTP_DEVICE_INFO, recoverNeedsAuthentication, 552);
    ZQ_AT(ZQNET_HTTP_DEVICE_INFO, recoverPasswordSet, 553);
    ZQ_AT(ZQNET_HTTP_DEVICE_INFO, recoverPasswordEnabled, 554);
    ZQ_AT(ZQNET_SIMPLE_CMD, subCommand, 4);
    ZQ_AT(ZQNET_SIMPLE_CMD, data, 8);
    ZQ_AT(ZQNET_SIMPLE_CMD, length, 16);
    ZQ_AT(ZQNET_SIMPLE_CMD, reserved, 20);
    ZQ_AT(ZQNET_TEMP_PARAM_REQUEST, channel, 4);
    ZQ_AT(ZQNET_TEMP_PARAM_REQUEST, data, 8);
    ZQ_AT(ZQNET_TEMP_PARAM_REQUEST, answerCallback, 16);
    ZQ_AT(ZQNET_TEMP_PARAM_REQUEST, length, 24);
    ZQ_AT(ZQNET_TEMP_PARAM_REQUEST, flags, 28);
    ZQ_AT(ZQNET_PARAM_JSON_REQUEST, data, 8);
    ZQ_AT(ZQNET_PARAM_JSON_REQUEST, length, 16);
    ZQ_AT(ZQNET_PARAM_JSON_REQUEST, answerCallback, 24);
    ZQ_AT(ZQNET_PARAM_JSON_REQUEST, userValue, 32);
    ZQ_AT(ZQNET_PARAM_JSON_REQUEST, flag, 40);
    ZQ_AT(ZQNET_SET_PARAM_JSON_REQUEST, answerCallback, 24);
    ZQ_AT(ZQNET_SET_PARAM_JSON_REQUEST, flag, 40);
    ZQ_AT(ZQNET_SEARCH_RESULT, hostName, 16);
    ZQ_AT(ZQNET_SEARCH_RESULT, netmask, 52);
    ZQ_AT(ZQNET_SEARCH_RESULT, gateway, 68);
    ZQ_AT(ZQNET_SEARCH_RESULT, dns1, 84);
    ZQ_AT(ZQNET_SEARCH_RESULT, dns2, 100);
    ZQ_AT(ZQNET_SEARCH_RESULT, mediaPort, 116);
    ZQ_AT(ZQNET_SEARCH_RESULT, webPort, 120);
    ZQ_AT(ZQNET_SEARCH_RESULT, networkMode, 124);
    ZQ_AT(ZQNET_SEARCH_RESULT, deviceType, 128);
    ZQ_AT(ZQNET_SEARCH_RESULT, deviceTypeUll, 156);
    ZQ_AT(ZQNET_SEARCH_RESULT, deviceVersion, 164);
    ZQ_AT(ZQNET_SEARCH_RESULT, deviceId, 200);
    ZQ_AT(ZQNET_SEARCH_RESULT, deviceName, 204);
    ZQ_AT(ZQNET_SEARCH_RESULT, macAddr, 240);
    ZQ_AT(ZQNET_SEARCH_RESULT, channelNumber, 276);
    ZQ_AT(ZQNET_SEARCH_RESULT, version, 280);
    ZQ_AT(ZQNET_SEARCH_RESULT, netInterface, 281);
    ZQ_AT(ZQNET_SEARCH_RESULT, p2pId, 282);
    ZQ_AT(ZQNET_SEARCH_RESULT, manufacture, 320);
    ZQ_AT(ZQNET_SEARCH_RESULT, rtspPort, 352);
    ZQ_AT(ZQNET_SEARCH_RESULT, analogChannelNumber, 354);
    ZQ_AT(ZQNET_SEARCH_RESULT, systemTime, 356);
    ZQ_AT(ZQNET_SEARCH_RESULT, isFirstLogin, 364);
    ZQ_AT(ZQNET_SEARCH_RESULT, inputPinCount, 365);
    ZQ_AT(ZQNET_SEARCH_RESULT, outputPinCount, 366);
    ZQ_AT(ZQNET_SEARCH_RESULT, supportTwoWayTalk, 367);
    ZQ_AT(ZQNET_SEARCH_RESULT, httpApiVersion, 368);
    ZQ_AT(ZQNET_SEARCH_RESULT, httpsPort, 384);
    ZQ_AT(ZQNET_SEARCH_RESULT, supportHttpApiConfigNet, 388);
    ZQ_AT(ZQNET_SEARCH_RESULT, sysChannelNum, 392);
    ZQ_AT(ZQNET_SEARCH_RESULT, serialNum, 396);
    ZQ_AT(ZQNET_SEARCH_RESULT, ipv6, 428);
    ZQ_AT(ZQNET_SEARCH_PARAM, context, 8);
    ZQ_AT(ZQNET_SEARCH_PARAM, oemType, 16);
    ZQ_AT(ZQNET_SEARCH_PARAM, receiveTimeoutMs, 18);
    ZQ_AT(ZQNET_SEARCH_PARAM, reserved20, 20);
    ZQ_AT(ZQNET_SEARCH_P2P_PARAM, oemType, 16);
    ZQ_AT(ZQNET_SEARCH_P2P_PARAM, startIp, 20);
    ZQ_AT(ZQNET_SEARCH_P2P_PARAM, stopIp, 84);
    ZQ_AT(ZQNET_SEARCH_P2P_PARAM, receiveTimeoutMs, 148);
    ZQ_AT(ZQNET_NEW_DEV_INFO, user, 16);
    ZQ_AT(ZQNET_NEW_DEV_INFO, password, 80);
    ZQ_AT(ZQNET_NEW_DEV_INFO, originalIp, 144);
    ZQ_AT(ZQNET_NEW_DEV_INFO, changeIp, 148);
    ZQ_AT(ZQNET_NEW_DEV_INFO, netmask, 152);
    ZQ_AT(ZQNET_NEW_DEV_INFO, gateway, 156);
    ZQ_AT(ZQNET_NEW_DEV_INFO, dns1, 160);
    ZQ_AT(ZQNET_NEW_DEV_INFO, dns2, 164);
    ZQ_AT(ZQNET_NEW_DEV_INFO, macAddr, 168);
    ZQ_AT(ZQNET_NEW_DEV_INFO, deviceTypeUll, 208);
    ZQ_AT(ZQNET_NEW_DEV_INFO, mediaPort, 216);
    ZQ_AT(ZQNET_NEW_DEV_INFO, webPort, 220);
    ZQ_AT(ZQNET_NEW_DEV_INFO, networkMode, 224);
    ZQ_AT(ZQNET_NEW_DEV_INFO, one, 225);
    ZQ_AT(ZQNET_NEW_DEV_INFO, zero, 226);
    ZQ_AT(ZQNET_NEW_DEV_INFO, pointToPoint, 227);
    ZQ_AT(ZQNET_PREVIEW_REQUEST, streamCode, 4);
    ZQ_AT(ZQNET_PREVIEW_REQUEST, reserved8, 8);
    ZQ_AT(ZQNET_PREVIEW_REQUEST, autoConnect, 12);
    ZQ_AT(ZQNET_PREVIEW_REQUEST, frameCallback, 16);
    ZQ_AT(ZQNET_PREVIEW_REQUEST, userValue, 24);
    ZQ_AT(ZQNET_PREVIEW_REQUEST, statusCallback, 48);
    ZQ_AT(ZQNET_PREVIEW_REQUEST, textCallback, 56);
    ZQ_AT(ZQNET_PREVIEW_REQUEST, requestText, 64);
    ZQ_AT(ZQNET_RECORD_PLAY_REQUEST, recordType, 4);
    ZQ_AT(ZQNET_RECORD_PLAY_REQUEST, beginTime, 8);
    ZQ_AT(ZQNET_RECORD_PLAY_REQUEST, endTime, 16);
    ZQ_AT(ZQNET_RECORD_PLAY_REQUEST, frameCallback, 24);
    ZQ_AT(ZQNET_RECORD_PLAY_REQUEST, statusCallback, 32);
    ZQ_AT(ZQNET_RECORD_PLAY_REQUEST, userValue, 40);
    ZQ_AT(ZQNET_RECORD_PLAY_REQUEST, streamCode, 60);
    ZQ_AT(ZQNET_RECORD_PLAY_REQUEST, streamMode, 61);
    ZQ_AT(ZQNET_RECORD_PLAY_REQUEST, modeRestart, 62);
    ZQ_AT(ZQNET_RECORD_PLAY_REQUEST, jumpRestart, 63);
    ZQ_AT(ZQNET_RECORD_PLAY_REQUEST, textCallback, 72);
    ZQ_AT(ZQNET_RECORD_PLAY_REQUEST, startBegin, 80);
    ZQ_AT(ZQNET_RECORD_PLAY_REQUEST, startEnd, 88);
    ZQ_AT(ZQNET_RECORD_PLAY_REQUEST, recordTypeEx, 96);
    ZQ_AT(ZQNET_RECORD_PLAY_REQUEST, dstFlag, 112);
    ZQ_AT(ZQNET_RECORD_PLAY_REQUEST, recordTypeList, 120);
    ZQ_AT(ZQNET_RECORD_PLAY_REQUEST, requestText, 128);
    ZQ_AT(ZQNET_QUERY_DAY_REQUEST, recordType, 4);
    ZQ_AT(ZQNET_QUERY_DAY_REQUEST, streamKind, 8);
    ZQ_AT(ZQNET_QUERY_DAY_REQUEST, smartSearch, 15);
    ZQ_AT(ZQNET_QUERY_DAY_REQUEST, smartRegion, 16);
    ZQ_AT(ZQNET_QUERY_DAY_REQUEST, beginTime, 88);
    ZQ_AT(ZQNET_QUERY_DAY_REQUEST, endTime, 96);
    ZQ_AT(ZQNET_QUERY_DAY_REQUEST, recordFormat, 104);
    ZQ_AT(ZQNET_QUERY_DAY_REQUEST, resultCallback, 112);
    ZQ_AT(ZQNET_QUERY_DAY_REQUEST, userValue, 120);
    ZQ_AT(ZQNET_QUERY_DAY_REQUEST, noAuthorityCallback, 128);
    ZQ_AT(ZQNET_QUERY_DAY_REQUEST, count, 140);
    ZQ_AT(ZQNET_QUERY_DAY_REQUEST, recordTypeEx, 144);
    ZQ_AT(ZQNET_QUERY_DAY_REQUEST, recordTypeList, 160);
    ZQ_AT(ZQNET_QUERY_DAY_REQUEST, positionDetail, 168);
    ZQ_AT(ZQNET_QUERY_DAY_REQUEST, requestText, 176);
    ZQ_AT(ZQNET_QUERY_MONTH_REQUEST, recordType, 32);
    ZQ_AT(ZQNET_QUERY_MONTH_REQUEST, streamKind, 36);
    ZQ_AT(ZQNET_QUERY_MONTH_REQUEST, beginTime, 116);
    ZQ_AT(ZQNET_QUERY_MONTH_REQUEST, endTime, 124);
    ZQ_AT(ZQNET_QUERY_MONTH_REQUEST, userValue, 144);
    ZQ_AT(ZQNET_QUERY_MONTH_REQUEST, dayCallback, 152);
    ZQ_AT(ZQNET_QUERY_MONTH_REQUEST, noAuthorityCallback, 160);
    ZQ_AT(ZQNET_QUERY_MONTH_REQUEST, requestText, 176);
    ZQ_AT(ZQNET_RECORD_V3, beginTime, 4);
    ZQ_AT(ZQNET_RECORD_V3, endTime, 12);
    ZQ_AT(ZQNET_RECORD_V3, type, 20);
    ZQ_AT(ZQNET_RECORD_V3, fileSize, 24);
    ZQ_AT(ZQNET_RECORD_V3, newTypes, 28);
    ZQ_AT(ZQNET_RECORD_V4, recordId, 28);
    ZQ_AT(ZQNET_RECORD_V4, diskEventId, 32);
    ZQ_AT(ZQNET_RECORD_V4, dstFlag, 38);
    ZQ_AT(ZQNET_RECORD_V4, newTypes, 48);
    ZQ_AT(ZQNET_RECORD_V4, typeName, 64);
    ZQ_AT(ZQNET_RECORD_V4, lock, 72);
    ZQ_AT(ZQNET_RECORD_V5, recordTypeJson, 76);
    ZQ_AT(ZQNET_MONTH_DAY, day, 7);
    ZQ_AT(ZQNET_DOWNLOAD_FILE_REQUEST, streamKind, 4);
    ZQ_AT(ZQNET_DOWNLOAD_FILE_REQUEST, unionFlag, 8);
    ZQ_AT(ZQNET_DOWNLOAD_FILE_REQUEST, record, 16);
    ZQ_AT(ZQNET_DOWNLOAD_FILE_REQUEST, fileName, 24);
    ZQ_AT(ZQNET_DOWNLOAD_FILE_REQUEST, one, 32);
    ZQ_AT(ZQNET_DOWNLOAD_FILE_REQUEST, statusCallback, 40);
    ZQ_AT(ZQNET_DOWNLOAD_FILE_REQUEST, userValue, 48);
    ZQ_AT(ZQNET_DOWNLOAD_FILE_REQUEST, maxSingleFileSize, 56);
    ZQ_AT(ZQNET_DOWNLOAD_FILE_REQUEST, textCallback, 80);
    ZQ_AT(ZQNET_DOWNLOAD_FILE_REQUEST, dataCallback, 88);
    ZQ_AT(ZQNET_DOWNLOAD_FILE_REQUEST, password, 96);
    ZQ_AT(ZQNET_DOWNLOAD_FILE_REQUEST, newTypes, 104);
    ZQ_AT(ZQNET_DOWNLOAD_FILE_REQUEST, recordTypeList, 120);
    ZQ_AT(ZQNET_DOWNLOAD_FILE_REQUEST, requestText, 128);
    ZQ_AT(ZQNET_DOWNLOAD_TIME_REQUEST, recordType, 4);
    ZQ_AT(ZQNET_DOWNLOAD_TIME_REQUEST, streamKind, 8);
    ZQ_AT(ZQNET_DOWNLOAD_TIME_REQUEST, beginTime, 16);
    ZQ_AT(ZQNET_DOWNLOAD_TIME_REQUEST, endTime, 24);
    ZQ_AT(ZQNET_DOWNLOAD_TIME_REQUEST, fileName, 32);
    ZQ_AT(ZQNET_DOWNLOAD_TIME_REQUEST, one, 288);
    ZQ_AT(ZQNET_DOWNLOAD_TIME_REQUEST, totalSize, 296);
    ZQ_AT(ZQNET_DOWNLOAD_TIME_REQUEST, statusCallback, 304);
    ZQ_AT(ZQNET_DOWNLOAD_TIME_REQUEST, userValue, 312);
    ZQ_AT(ZQNET_DOWNLOAD_TIME_REQUEST, maxSingleFileSize, 320);
    ZQ_AT(ZQNET_DOWNLOAD_TIME_REQUEST, textCallback, 344);
    ZQ_AT(ZQNET_DOWNLOAD_TIME_REQUEST, dataCallback, 352);
    ZQ_AT(ZQNET_DOWNLOAD_TIME_REQUEST, password, 360);
    ZQ_AT(ZQNET_DOWNLOAD_TIME_REQUEST, newTypes, 368);
    ZQ_AT(ZQNET_DOWNLOAD_TIME_REQUEST, recordTypeList, 384);
    ZQ_AT(ZQNET_DOWNLOAD_TIME_REQUEST, requestText, 392);
    ZQ_AT(ZQNET_TALK_REQUEST, userValue, 8);
    ZQ_AT(ZQNET_TALK_REQUEST, twoWay, 28);
    ZQ_AT(ZQNET_TALK_REQUEST, fullDuplex, 29);
    ZQ_AT(ZQNET_TALK_REQUEST, analogue, 30);
    ZQ_AT(ZQNET_TALK_REQUEST, channel, 32);
    ZQ_AT(ZQNET_TALK_REQUEST, statusCallback, 40);
    ZQ_AT(ZQNET_TALK_REQUEST, textCallback, 48);
    ZQ_AT(ZQNET_TALK_REQUEST, speaker, 56);
    ZQ_AT(ZQNET_TALK_REQUEST, requestText, 64);
    ZQ_AT(ZQNET_UPGRADE_REQUEST, statusCallback, 8);
    ZQ_AT(ZQNET_UPGRADE_REQUEST, userValue, 16);
    ZQ_AT(ZQNET_UPGRADE_REQUEST, fileType, 24);
    ZQ_AT(ZQNET_UPGRADE_REQUEST, channelWord, 28);
    ZQ_AT(ZQNET_UPGRADE_REQUEST, sleepTime, 32);
    ZQ_AT(ZQNET_UPGRADE_REQUEST, channelWordsEx, 36);
    ZQ_AT(ZQNET_IPC_UPGRADE_STATE, channel, 4);
    ZQ_AT(ZQNET_IPC_UPGRADE_STATE, state, 8);
    ZQ_AT(ZQNET_IPC_UPGRADE_STATE, percent, 9);
    ZQ_AT(ZQNET_P2P_TUNNEL_REQUEST, port, 8);
    ZQ_AT(ZQNET_P2P_TUNNEL_REQUEST, p2pType, 12);
    ZQ_AT(ZQNET_P2P_TUNNEL_REQUEST, ddnsServer, 16);
    ZQ_AT(ZQNET_P2P_TUNNEL_REQUEST, statusCallback, 24);
    ZQ_AT(ZQNET_P2P_TUNNEL_REQUEST, userValue, 32);
    ZQ_AT(ZQNET_P2P_TUNNEL_REQUEST, oemType, 40);
    ZQ_AT(ZQNET_P2P_TUNNEL_REQUEST, protocolMask, 41);
    ZQ_AT(ZQNET_P2P_TUNNEL_REQUEST, httpApiVersionCheck, 42);
    ZQ_AT(ZQNET_P2P_TUNNEL_STATUS, userValue, 16);
    ZQ_AT(ZQNET_P2P_TUNNEL_STATUS, realAddress, 64);
    ZQ_AT(ZQNET_P2P_TUNNEL_STATUS, realPort, 72);
    ZQ_AT(ZQNET_P2P_TUNNEL_STATUS, protocol, 80);
    ZQ_AT(ZQNET_P2P_TUNNEL_STATUS, ip, 88);
    ZQ_AT(ZQNET_P2P_TUNNEL_STATUS, port, 96);
    ZQ_AT(ZQNET_HTTP_CLIENT_REQUEST, postData, 8);
    ZQ_AT(ZQNET_HTTP_CLIENT_REQUEST, method, 16);
    ZQ_AT(ZQNET_HTTP_CLIENT_REQUEST, answerCallback, 24);
    ZQ_AT(ZQNET_HTTP_CLIENT_REQUEST, userValue, 32);
    ZQ_AT(ZQNET_HTTP_ANSWER, userValue, 8);
    ZQ_AT(ZQNET_ALARM_INFO_REQUEST, statusCallback, 8);
    ZQ_AT(ZQNET_ALARM_INFO_REQUEST, userValue, 16);
    ZQ_AT(ZQNET_ALARM_PARAM_SEND, length, 8);
    ZQ_AT(ZQNET_CAPTURE_REQUEST, pictureName, 16);
    ZQ_AT(ZQNET_CAPTURE_REQUEST, eight, 276);
#undef ZQ_AT
}

void tst_zqnetproto::recordOffsets()
{
    QFETCH(int, actual);
    QFETCH(int, expected);
    QCOMPARE(actual, expected);
}

void tst_zqnetproto::deviceInfoFields_data()
{
    // Member of the device's description, value, and where it lands in the 1232-byte block.
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");
    auto row = [](const char *member, const char *json, int offset, const char *hex) {
        QTest::newRow(member) << QString(member) << QString(json) << offset << QByteArray::fromHex(hex);
    };
    row("dev_type", "{\"dev_type\":6074796245904261162}", 0, "2a00000000034e54");
    row("DevVer", "{\"DevVer\":\"V1\"}", 8, "563100");
    row("DeviceName", "{\"DeviceName\":\"NVR\"}", 44, "4e565200");
    row("MacAddr", "{\"MacAddr\":\"02\"}", 80, "303200");
    row("DeviceID", "{\"DeviceID\":258}", 116, "02010000");
    row("UserSetRight", "{\"UserSetRight\":1}", 120, "01000000");
    row("PreviewChannel", "{\"PreviewChannel\":2}", 124, "02000000");
    row("PtzControlChannel", "{\"PtzControlChannel\":3}", 136, "03000000");
    row("UserPtzControl", "{\"UserPtzControl\":1}", 143, "01");
    row("UserKey", "{\"UserKey\":5}", 160, "05000000");
    row("TotalFPS", "{\"TotalFPS\":800}", 164, "2003");
    row("ChannelNum", "{\"ChannelNum\":255}", 166, "ff");
    row("VideoFormat", "{\"VideoFormat\":1}", 167, "01");
    row("AlarmInNum", "{\"AlarmInNum\":4}", 168, "04");
    row("ISAdmin", "{\"ISAdmin\":1}", 173, "01");
    row("PlatformSupport", "{\"PlatformSupport\":9}", 181, "09");
    row("ChnInfoSize", "{\"ChnInfoSize\":312}", 182, "3801");
    row("PlatFormShowTag", "{\"PlatFormShowTag\":7}", 188, "07000000");
    row("ProductName", "{\"ProductName\":\"ZQ\"}", 192, "5a5100");
    row("PlatFormSwitch", "{\"PlatFormSwitch\":1}", 216, "01000000");
    row("TotalFPS_960", "{\"TotalFPS_960\":2}", 226, "0200");
    row("BriskoP2pUidFlag", "{\"BriskoP2pUidFlag\":1}", 228, "40");
    row("EmailFlagSwitch", "{\"EmailFlagSwitch\":1}", 228, "80");
    row("CloudStorageFlag", "{\"CloudStorageFlag\":1}", 229, "80");
    row("CloudSGSerSwitch", "{\"CloudSGSerSwitch\":15}", 230, "1e");
    row("IntelligentAnalysis", "{\"IntelligentAnalysis\":1}", 230, "40");
    row("CloudeSGType", "{\"CloudeSGType\":9}", 231, "09");
    row("MainStreamMutex", "{\"MainStreamMutex\":1}", 231, "80");
    row("PasswordSwitch", "{\"PasswordSwitch\":3}", 232, "0c");
    row("NvrFlag", "{\"NvrFlag\":2}", 232, "20");
    row("MaintainUserEnabled", "{\"MaintainUserEnabled\":1}", 232, "40");
    row("UiType", "{\"UiType\":52}", 234, "34");
    row("ProtocolType", "{\"ProtocolType\":65537}", 236, "01000100");
    row("pppoeFlag", "{\"pppoeFlag\":1}", 240, "80");
    row("hybirdDVRFlag", "{\"hybirdDVRFlag\":5}", 244, "05");
    row("customProtolFlag", "{\"customProtolFlag\":1}", 244, "20");
    row("AnalogChNum", "{\"AnalogChNum\":16}", 245, "10");
    row("GetAlarmChns", "{\"GetAlarmChns\":1}", 247, "04");
    row("eSATAEnabled", "{\"eSATAEnabled\":15}", 247, "f0");
    row("p2pId", "{\"p2pId\":\"ZQSIM1\"}", 248, "5a5153494d3100");
    row("PlaybackType", "{\"PlaybackType\":2}", 282, "02");
    row("PushType", "{\"PushType\":3}", 283, "03");
    row("UserNameFlag", "{\"UserNameFlag\":1}", 287, "20");
    row("PreviewChannel_EX", "{\"PreviewChannel_EX\":[1,2]}", 288, "0100000002000000");
    row("PtzControlChannel_Ex", "{\"PtzControlChannel_Ex\":[0,0,0,0,0,0,0,9]}", 412, "09000000");
    row("PageControl", "{\"PageControl\":16}", 416, "10000000");
    row("FishEye/fishEyeflag", "{\"FishEye\":{\"fishEyeflag\":1}}", 424, "01");
    row("PreviewNum", "{\"PreviewNum\":8}", 430, "08");
    row("DefualtStream", "{\"DefualtStream\":1}", 431, "01");
    row("PageControl2", "{\"PageControl2\":2}", 432, "02000000");
    row("autoFocus/maxFocusPosition", "{\"autoFocus\":{\"maxFocusPosition\":300}}", 448, "2c010000");
    row("autoFocus/PTZVersion", "{\"autoFocus\":{\"PTZVersion\":1}}", 452, "01");
    row("WizardFlag", "{\"WizardFlag\":1}", 460, "01");
    row("TalkMode", "{\"TalkMode\":1}", 462, "01");
    row("ControlBit", "{\"ControlBit\":4294967295}", 464, "ffffffff");
    row("ControlBit2", "{\"ControlBit2\":2}", 500, "02000000");
    row("ClientAutoLogoutTime", "{\"ClientAutoLogoutTime\":600}", 508, "58020000");
    row("UserId", "{\"UserId\":3}", 513, "03");
    row("PreviewCovert", "{\"PreviewCovert\":[5]}", 516, "05000000");
    row("PushInfoType", "{\"PushInfoType\":1}", 548, "01000000");
    row("ControlBitArray", "{\"ControlBitArray\":[0,7]}", 556, "07000000");
    row("SupportEncAbility", "{\"SupportEncAbility\":3}", 584, "03000000");
    row("device_type", "{\"device_type\":\"NVR\"}", 588, "4e565200");
    row("SerialNumber", "{\"SerialNumber\":\"S1\"}", 624, "533100");
    row("MaxFtpPictureUploadNum", "{\"MaxFtpPictureUploadNum\":2}", 722, "02");
    row("sys_channel_num", "{\"sys_channel_num\":64}", 724, "40000000");
    row("DeviceName2", "{\"DeviceName2\":\"N2\"}", 736, "4e3200");
    row("SupportRecordTypes", "{\"SupportRecordTypes\":7}", 868, "07000000");
    row("https_port", "{\"https_port\":443}", 872, "bb010000");
    row("http_api_version", "{\"http_api_version\":\"1.0\"}", 876, "312e3000");
    row("support_http_api_config_net", "{\"support_http_api_config_net\":1}", 892, "01");
}

void tst_zqnetproto::deviceInfoFields()
{
    QFETCH(QString, json);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    Json::Value info;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    const QByteArray text = json.toUtf8();
    QVERIFY(reader->parse(text.constData(), text.constData() + text.size(), &info, &errors));
    std::vector<uint8_t> block(zqnetdevinfo::kSize, 0);
    zqnetdevinfo::fill(info, block.data());
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(block.data()) + offset, bytes.size()), bytes);
    // Nothing else of the block changes.
    int changed = 0;
    for (size_t i = 0; i < block.size(); ++i)
        if (block[i] && (int(i) < offset || int(i) >= offset + bytes.size()))
            ++changed;
    QCOMPARE(changed, 0);
}

void tst_zqnetproto::deviceInfoIgnoresWrongTypes()
{
    // A device that sends members of the wrong type leaves zeros, and nothing throws.
    Json::Value info;
    info["ChannelNum"] = "many";
    info["DeviceName"] = 12;
    info["PreviewChannel_EX"] = "all";
    info["FishEye"] = 3;
    std::vector<uint8_t> block(zqnetdevinfo::kSize, 0);
    zqnetdevinfo::fill(info, block.data());
    QCOMPARE(std::count(block.begin(), block.end(), 0), long(block.size()));
    // A long text is cut so that its field keeps its terminating zero.
    Json::Value longName;
    longName["DeviceName"] = std::string(100, 'x');
    zqnetdevinfo::fill(longName, block.data());
    QCOMPARE(block[44 + 34], uint8_t('x'));
    QCOMPARE(block[44 + 35], uint8_t(0));
    QCOMPARE(block[80], uint8_t(0));
}

void tst_zqnetproto::searchResultFields()
{
    Json::Value a;
    a["ip"] = "127.0.0.1";
    a["mac addr"] = "02:5a:51:00:00:01";
    a["media port"] = 9000;
    a["system time"] = "2024-02-29 23:59:59";
    a["ipv6"] = "2001:db8::1";
    a["p2p id"] = std::string(60, 'P');
    a["network mode"] = "static";  // wrong type: stays 0
    ZQNET_SEARCH_RESULT r;
    zqnetsearch::fillResult(a, r);
    QCOMPARE(QByteArray(r.ip), QByteArray("127.0.0.1"));
    QCOMPARE(r.mediaPort, 9000u);
    QCOMPARE(r.networkMode, 0u);
    QCOMPARE(int(r.systemTime.year), 2024);
    QCOMPARE(int(r.systemTime.day), 29);
    QCOMPARE(int(r.ipv6[0]), 0x20);
    QCOMPARE(int(r.ipv6[15]), 1);
    QCOMPARE(int(strnlen(r.p2pId, sizeof r.p2pId)), int(sizeof r.p2pId) - 1);
}

ZQ_TEST_MAIN(tst_zqnetproto)
#include "tst_zqnetproto.moc"
