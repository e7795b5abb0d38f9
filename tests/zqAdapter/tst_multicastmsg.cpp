#include "multicast.pb.h"
#include "zqmulticastdevice.h"
#include "zqmulticastframe.h"
#include "zqmulticastsession.h"
#include "zqmulticasttestcipher.h"

#include <QtTest>

using namespace multicast;

namespace {
QByteArray bytes(const std::string &s)
{
    return QByteArray::fromStdString(s);
}
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}
const std::string kUuid = "01234567-89ab-cdef-0123-456789abcdef";

DecReply searchAnswer()
{
    DecReply r;
    r.set_multi_id("dev-1");
    DeviceInfo *info = r.mutable_search_device()->mutable_device_info();
    info->set_mac("00:11:22:33:44:55");
    info->set_dev_name("Front door");
    info->set_wired_ip("192.168.001.010");
    info->set_channel_num(16);
    info->set_sys_channel_num(8);
    info->set_http_port(0x10050);
    info->set_media_port(34567);
    return r;
}
}  // namespace

class tst_multicastmsg : public QObject
{
    Q_OBJECT
private slots:
    void searchDatagram_data();
    void searchDatagram();
    void commandLeavesModeOut();
    void updateInfoSteps();
    void highFieldNumbers();
    void unpackedRepeatedParse();
    void openEnumsAndUnknownFields();
    void shortDatagramIsEmpty();
    void emptyOneofMemberIsWritten();
    void invalidUtf8FailsParse();
    void foundDevice();
    void foundDeviceRefused_data();
    void foundDeviceRefused();
    void foundDeviceBounds();
    void sessionActsOnOwedAnswersOnly();
    void networkChangeTakesTwoSteps();
    void searchAnswersBoundToRequestSourceAndKey();
    void sdkResult_data();
    void sdkResult();
};

void tst_multicastmsg::searchDatagram_data()
{
    QTest::addColumn<QString>("manufacturer");
    QTest::addColumn<QByteArray>("search");
    QTest::newRow("filtered") << "13" << hex("1a0e" "0801" "10c801" "1a023133" "2203000102");
    QTest::newRow("unfiltered") << "" << hex("1a03" "10c801");
}

void tst_multicastmsg::searchDatagram()
{
    QFETCH(QString, manufacturer);
    QFETCH(QByteArray, search);
    std::string datagram;
    QVERIFY(zqmulticast::frame(zqmulticast::searchRequest(kUuid, "KEY", manufacturer.toStdString()), &datagram));
    const QByteArray expected = hex("11aa") + hex("0a24") + bytes(kUuid) + hex("1203") + "KEY" + search;
    QCOMPARE(bytes(datagram), expected);

    Multicast back;
    QVERIFY(zqmulticast::unframe(datagram, &back));
    QCOMPARE(back.body_case(), Multicast::kSearchDeviceRequest);
    QCOMPARE(back.search_device_request().filter(), !manufacturer.isEmpty());
}

void tst_multicastmsg::commandLeavesModeOut()
{
    const Multicast m = zqmulticast::command(kUuid, "K", "ID", "CI");
    const QByteArray expected = hex("0a24") + bytes(kUuid) + hex("1201") + "K" + hex("220a" "1208" "0a02") + "ID" +
                                hex("1202") + "CI";
    QCOMPARE(bytes(m.SerializeAsString()), expected);
}

void tst_multicastmsg::updateInfoSteps()
{
    QCOMPARE(bytes(zqmulticast::updateInfoStep1("admin").SerializeAsString()),
             hex("1209" "0a05") + "admin" + hex("2200"));

    const std::string digest(32, '\x01');
    const DecRequest step2 =
        zqmulticast::updateInfoStep2("u", digest, "N", "10.0.0.2", "255.255.255.0", "10.0.0.1", true);
    DecRequest back;
    QVERIFY(back.ParseFromString(step2.SerializeAsString()));
    const auto &u = back.update_info();
    QCOMPARE(bytes(u.pwd_digest()), bytes(digest));
    QCOMPARE(bytes(u.nonce()), QByteArray("N"));
    QCOMPARE(QList<uint32_t>(u.update_fields().begin(), u.update_fields().end()), (QList<uint32_t>{14, 15, 16, 21}));
    QVERIFY(bytes(step2.SerializeAsString()).contains(hex("2a040e0f1015")));
    QVERIFY(u.device_info().dhcp());
}

void tst_multicastmsg::highFieldNumbers()
{
    DeviceInfo info;
    info.set_media_port(1);
    QCOMPARE(bytes(info.SerializeAsString()), hex("a00601"));
    info.Clear();
    info.set_value_101(1);
    QCOMPARE(bytes(info.SerializeAsString()), hex("a80601"));
    info.Clear();
    info.set_net_card("x");
    info.set_flag_33(true);
    info.set_flag_34(true);
    QCOMPARE(bytes(info.SerializeAsString()), hex("820201") + "x" + hex("880201" "900201"));

    DeviceInfoLimit limit;
    limit.mutable_integer_rule_100();
    QCOMPARE(bytes(limit.SerializeAsString()), hex("a20600"));
}

void tst_multicastmsg::unpackedRepeatedParse()
{
    DecRequest::UpdateInfo unpacked;
    QVERIFY(unpacked.ParseFromString(hex("280e280f").toStdString()));
    DecRequest::UpdateInfo packed;
    QVERIFY(packed.ParseFromString(hex("2a020e0f").toStdString()));
    QCOMPARE(unpacked.update_fields_size(), 2);
    QCOMPARE(unpacked.SerializeAsString(), packed.SerializeAsString());

    DeviceInfoLimit::StringRule rule;
    QVERIFY(rule.ParseFromString(hex("20032004").toStdString()));
    QCOMPARE(rule.char_types_size(), 2);
    QCOMPARE(rule.char_types(1), int(CHAR_TYPE_SPECIAL));
}

void tst_multicastmsg::openEnumsAndUnknownFields()
{
    DeviceInfoLimit::StringRule rule;
    QVERIFY(rule.ParseFromString(hex("2007").toStdString()));
    QCOMPARE(rule.char_types(0), 7);
    DeviceInfo info;
    QVERIFY(info.ParseFromString(hex("5005" "900305").toStdString()));  // dev_class 5, unknown field 50
    QCOMPARE(int(info.dev_class()), 5);
    QCOMPARE(bytes(info.SerializeAsString()), hex("5005" "900305"));
    DecReply::SetPassword set;
    QVERIFY(set.ParseFromString(hex("0809").toStdString()));
    QCOMPARE(int(set.result()), 9);
}

void tst_multicastmsg::shortDatagramIsEmpty()
{
    Multicast m;
    QVERIFY(zqmulticast::unframe(std::string("\x11\xAA", 2), &m));
    QCOMPARE(m.body_case(), Multicast::BODY_NOT_SET);
    QCOMPARE(m.msg_ids_size(), 0);
    // The prefix is dropped, not checked.
    std::string datagram;
    QVERIFY(zqmulticast::frame(zqmulticast::reply("P", "C"), &datagram));
    datagram[0] = 0;
    QVERIFY(zqmulticast::unframe(datagram, &m));
    QCOMPARE(m.body_case(), Multicast::kReply);
}

void tst_multicastmsg::emptyOneofMemberIsWritten()
{
    Multicast::Reply reply;
    reply.set_extra_data("");
    QCOMPARE(bytes(reply.SerializeAsString()), hex("1200"));
}

void tst_multicastmsg::invalidUtf8FailsParse()
{
    DeviceInfo info;
    QVERIFY(!info.ParseFromString(hex("0a01ff").toStdString()));
    QVERIFY(info.ParseFromString(hex("0a01").toStdString() + "A"));
}

void tst_multicastmsg::foundDevice()
{
    DecReply reply = searchAnswer();
    auto *rule = reply.mutable_search_device()->mutable_device_info_limit()->mutable_password_rule();
    rule->set_min_length(8);
    rule->set_max_length(16);
    rule->set_combination_num(9);
    for (int c : {0, 3, 7, 3, 4})
        rule->add_char_types(CharacterType(c));
    rule->set_special_character_set("!@#a\x01 ");
    zqMulticastDevice d;
    QVERIFY(zqMulticastDevice::read(reply, "PK", &d));
    QCOMPARE(d.multiId, QByteArray("dev-1"));
    QCOMPARE(d.publicKey, QByteArray("PK"));
    QCOMPARE(d.ip, QString("192.168.1.10"));
    QCOMPARE(d.channels, 8);
    QCOMPARE(d.allChannels, 16);
    QCOMPARE(d.httpPort, quint16(0x50));
    QCOMPARE(d.mediaPort, quint16(34567));
    QCOMPARE(d.charClasses, (QStringList{"ALPHA", "digit", "special"}));
    QCOMPARE(d.combination, 3);
    QCOMPARE(d.specialCharacters, QString("!@#"));
    QCOMPARE(d.minLength, 8);
    QCOMPARE(d.maxLength, 16);
}

void tst_multicastmsg::foundDeviceRefused_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QByteArray>("multiId");
    QTest::addColumn<bool>("withInfo");
    QTest::newRow("no device info") << QByteArray("PK") << "00:11:22:33:44:55" << QByteArray("id") << false;
    QTest::newRow("bad mac") << QByteArray("PK") << "00:11:22:33:44:55:66" << QByteArray("id") << true;
    QTest::newRow("no multi id") << QByteArray("PK") << "00:11:22:33:44:55" << QByteArray() << true;
    QTest::newRow("no key") << QByteArray() << "00:11:22:33:44:55" << QByteArray("id") << true;
    QTest::newRow("long key") << QByteArray(257, 'k') << "00:11:22:33:44:55" << QByteArray("id") << true;
}

void tst_multicastmsg::foundDeviceRefused()
{
    QFETCH(QByteArray, key);
    QFETCH(QString, mac);
    QFETCH(QByteArray, multiId);
    QFETCH(bool, withInfo);
    DecReply reply;
    reply.set_multi_id(multiId.toStdString());
    auto *search = reply.mutable_search_device();
    if (withInfo)
        search->mutable_device_info()->set_mac(mac.toStdString());
    zqMulticastDevice d;
    QVERIFY(!zqMulticastDevice::read(reply, key, &d));
}

void tst_multicastmsg::foundDeviceBounds()
{
    DecReply reply = searchAnswer();
    DeviceInfo *info = reply.mutable_search_device()->mutable_device_info();
    info->set_dev_name(std::string(1000, 'n') + "\u202e");
    info->set_dev_type("IPC\u202egpj.exe\n");
    info->set_wired_ip("1.2.3.999");
    info->set_wired_gw("10.0.0.1; rm -rf /");
    info->set_channel_num(100000);
    info->set_analog_num(5);
    zqMulticastDevice d;
    QVERIFY(zqMulticastDevice::read(reply, "PK", &d));
    QCOMPARE(d.name.size(), zqMulticastDevice::kMaxText);
    QCOMPARE(d.type, QString("IPCgpj.exe"));
    QVERIFY(d.ip.isEmpty());
    QVERIFY(d.gateway.isEmpty());
    QCOMPARE(d.allChannels, 0);
    QCOMPARE(d.analogChannels, 0);
    QCOMPARE(zqMulticastDevice::ipv4("010.000.001.002"), QString("10.0.1.2"));
}

namespace {
// The request id a datagram of the client carries.
std::string idOf(const QByteArray &datagram)
{
    Multicast m;
    return zqmulticast::unframe(datagram.toStdString(), &m) && m.msg_ids_size() == 1 ? m.msg_ids(0) : std::string();
}
// A device's answer to one request as it arrives from the transport.
QByteArray deviceDatagram(const DecReply &plain, const std::string &msgId, const std::string &deviceKey = "device-key-0")
{
    std::string datagram;
    zqmulticast::frame(
        zqmulticast::reply(deviceKey, zqTestXor(kTestClientKey, plain.SerializeAsString()), {msgId}), &datagram);
    return QByteArray::fromStdString(datagram);
}
DecRequest commandOf(const QByteArray &datagram)
{
    Multicast m;
    DecRequest r;
    if (zqmulticast::unframe(datagram.toStdString(), &m) && m.request().pack_requests_size() == 1)
        r.ParseFromString(zqTestXor(kTestClientKey, m.request().pack_requests(0).cipher_data()));
    return r;
}
}  // namespace

void tst_multicastmsg::sessionActsOnOwedAnswersOnly()
{
    zqTestClientCipher cipher;
    zqmulticastsession session(&cipher);
    QSignalSpy found(&session, &zqmulticastsession::deviceFound);
    QSignalSpy activated(&session, &zqmulticastsession::activated);

    const QByteArray search = session.searchDatagram("13");
    const std::string searchId = idOf(search);
    session.receive(search);  // its own search looping back
    session.receive(deviceDatagram(searchAnswer(), searchId, "stranger"));  // does not decrypt
    DecReply set;
    set.set_multi_id("dev-1");
    set.mutable_set_password()->set_result(SET_PWD_OK);
    session.receive(deviceDatagram(set, searchId));  // owed by nobody
    session.receive(deviceDatagram(searchAnswer(), searchId));
    QCOMPARE(found.count(), 1);
    QCOMPARE(activated.count(), 0);

    const zqMulticastDevice device = found[0][0].value<zqMulticastDevice>();
    const QByteArray command = session.activate(device, "Good#pass1", true, "cam");
    const DecRequest sent = commandOf(command);
    QCOMPARE(sent.set_password().password(), std::string("Good#pass1"));
    QVERIFY(sent.set_password().sync_ipc_pwd());
    set.mutable_set_password()->set_result(SetPasswordResult(8));
    session.receive(deviceDatagram(set, searchId));                   // names the search, not the command
    session.receive(deviceDatagram(set, idOf(command), "device-key-1"));  // sealed by another device
    session.receive(deviceDatagram(set, idOf(command)));
    session.receive(deviceDatagram(set, idOf(command)));  // answered once only
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated[0][1].toInt(), 8);
    QVERIFY(!zqmulticastsession::activationSucceeded(8));
    QVERIFY(zqmulticastsession::activationSucceeded(6));
}

void tst_multicastmsg::networkChangeTakesTwoSteps()
{
    zqTestClientCipher cipher;
    zqmulticastsession session(&cipher);
    QSignalSpy found(&session, &zqmulticastsession::deviceFound);
    QSignalSpy next(&session, &zqmulticastsession::sendDatagram);
    QSignalSpy changed(&session, &zqmulticastsession::networkChanged);
    session.receive(deviceDatagram(searchAnswer(), idOf(session.searchDatagram())));
    const zqMulticastDevice device = found[0][0].value<zqMulticastDevice>();

    const QByteArray first = session.changeNetwork(device, "admin", "pässword", "10.0.0.9", "255.0.0.0", "10.0.0.1", false);
    const DecRequest step1 = commandOf(first);
    QCOMPARE(bytes(step1.SerializeAsString()), bytes(zqmulticast::updateInfoStep1("admin").SerializeAsString()));

    DecReply answer;
    answer.set_multi_id("dev-1");
    answer.mutable_update_info()->set_nonce("N0NCE");
    answer.mutable_update_info()->set_result(UPDATE_NO_SUPPORT);  // not looked at in step 1
    session.receive(deviceDatagram(answer, idOf(first)));
    QCOMPARE(next.count(), 1);
    QCOMPARE(changed.count(), 0);
    const DecRequest::UpdateInfo step2 = commandOf(next[0][0].toByteArray()).update_info();
    QCOMPARE(bytes(step2.pwd_digest()),
             QCryptographicHash::hash(QString("pässword").toUtf8() + "N0NCE", QCryptographicHash::Sha256));
    QCOMPARE(bytes(step2.nonce()), QByteArray("N0NCE"));
    QCOMPARE(bytes(step2.device_info().wired_ip()), QByteArray("10.0.0.9"));
    QVERIFY(!step2.device_info().dhcp());

    answer.mutable_update_info()->clear_nonce();
    answer.mutable_update_info()->set_result(UPDATE_RESULT_4);
    session.receive(deviceDatagram(answer, idOf(first)));  // step 2 has an id of its own
    QCOMPARE(changed.count(), 0);
    session.receive(deviceDatagram(answer, idOf(next[0][0].toByteArray())));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][1].toInt(), 4);
    QVERIFY(zqmulticastsession::networkChangeSucceeded(4));
}

void tst_multicastmsg::searchAnswersBoundToRequestSourceAndKey()
{
    zqTestClientCipher cipher;
    zqmulticastsession session(&cipher);
    QSignalSpy found(&session, &zqmulticastsession::deviceFound);
    QSignalSpy keyChanged(&session, &zqmulticastsession::publicKeyChanged);
    const QHostAddress a(QStringLiteral("10.0.0.5"));
    const QHostAddress b(QStringLiteral("10.0.0.6"));

    session.receiveFrom(deviceDatagram(searchAnswer(), "before any search"), a);
    const std::string first = idOf(session.searchDatagram());
    session.receiveFrom(deviceDatagram(searchAnswer(), "another request"), a);
    session.receiveFrom(deviceDatagram(searchAnswer(), ""), a);
    QCOMPARE(found.count(), 0);
    session.receiveFrom(deviceDatagram(searchAnswer(), first), a);
    session.receiveFrom(deviceDatagram(searchAnswer(), first), b);  // the same MAC from a second source
    session.receiveFrom(deviceDatagram(searchAnswer(), first), a);
    QCOMPARE(found.count(), 2);

    // A new search takes a new id; the old one's late answers are dropped, any source may answer first.
    const std::string second = idOf(session.searchDatagram());
    QVERIFY(second != first);
    session.receiveFrom(deviceDatagram(searchAnswer(), first), b);
    QCOMPARE(found.count(), 2);
    session.receiveFrom(deviceDatagram(searchAnswer(), second), b);
    QCOMPARE(found.count(), 3);

    // The first key seen for a MAC stays; the MAC written another way is the same device.
    DecReply other = searchAnswer();
    other.mutable_search_device()->mutable_device_info()->set_mac("00-11-22-33-44-55");
    session.receiveFrom(deviceDatagram(other, second, "device-key-9"), b);
    QCOMPARE(found.count(), 3);
    QCOMPARE(keyChanged.count(), 1);
    QCOMPARE(keyChanged[0][0].toString(), QString("00-11-22-33-44-55"));
}

void tst_multicastmsg::sdkResult_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint64>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("end") << QByteArray("{}") << int(zqSdkFoundDevice::End) << quint64(0) << QString();
    QTest::newRow("not an object") << QByteArray("[1]") << int(zqSdkFoundDevice::Invalid) << quint64(0) << QString();
    // 0x544E032A0000002A: above 2^53, so a double would lose its low bits.
    QTest::newRow("64-bit code") << QByteArray(R"({"device type ull": 6074796426292887594, "device name": "N"})")
                                 << int(zqSdkFoundDevice::Device) << quint64(0x544E032A0000002AULL) << "N";
    QTest::newRow("code as text") << QByteArray(R"({"device type ull": "6074796426292887594"})")
                                  << int(zqSdkFoundDevice::Device) << quint64(0x544E032A0000002AULL) << "";
    QTest::newRow("control characters, long name")
        << (QByteArray(R"({"device name": "a\u202eb)") + QByteArray(100, 'x') + "\"}") << int(zqSdkFoundDevice::Device)
        << quint64(0) << ("ab" + QString(62, 'x'));
}

void tst_multicastmsg::sdkResult()
{
    QFETCH(QByteArray, json);
    zqSdkFoundDevice d;
    QTEST(int(zqSdkFoundDevice::read(json, &d)), "kind");
    QTEST(d.typeCode, "code");
    QTEST(d.name, "name");
}

QTEST_GUILESS_MAIN(tst_multicastmsg)
#include "tst_multicastmsg.moc"
