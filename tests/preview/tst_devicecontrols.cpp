// The live page's device-control strip, its lights and siren and the cloud relay of its device calls: the strip's
// fit and overflow, answers good, bad and malformed as tables, and each road end to end against the virtual
// device (HTTP API, media port) and the loopback cloud.
#include "sdkwrapper.h"
#include "zqnettestkit.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqclientsvgpushbtn.h"
#include "zqcloudmanage.h"
#include "zqcloudsim.h"
#include "zqcurrentuser.h"
#include "zqdevicecontrolrules.h"
#include "zqdevicecontrols.h"
#include "zqdeviceoutputrequests.h"
#include "zqdevparamwrap.h"
#include "zqdevsession.h"
#include "zqdevsimdevice.h"
#include "zqflexiblewidget.h"
#include "zqhttptestkit.h"
#include "zqlightwidget.h"
#include "zqmediadevicebed.h"
#include "zqpreview.h"
#include "zqtesthome.h"
#include "zquser.h"
#include "zqvolumewidget.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QSignalSpy>

#include <zlib.h>

using namespace devctrl;

namespace {

QJsonObject parse(const QByteArray &text) { return QJsonDocument::fromJson(text).object(); }

QString describe(const Effects &e)
{
    QStringList s;
    if (e.text)
        s << QStringLiteral("text %1%2").arg(e.text).arg(e.success ? "+" : "");
    for (auto it = e.buttons.cbegin(); it != e.buttons.cend(); ++it)
        s << QStringLiteral("b%1=%2").arg(it.key()).arg(it.value() ? "on" : "off");
    if (e.sirenPopupOff)
        s << "sirenOff";
    if (e.lightStatus)
        s << "lightStatus";
    if (e.babyModeStatus)
        s << "babyStatus";
    return s.join(", ");
}

QByteArray gzip(const QByteArray &plain)
{
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&z, uLong(plain.size()))) + 32, 0);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    z.avail_in = uInt(plain.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(int(z.total_out));
    deflateEnd(&z);
    return out;
}

void logInAs(int type)
{
    auto user = std::make_shared<zquser>();
    user->id = 7;
    user->name = QStringLiteral("op");
    user->type = type;
    zqCurrentUser::set(user);
}

// A channel with the ability values given for strip indexes 0 to 9.
struct abilityChannel
{
    DeviceIteminfo device;
    zqdevparamwrap wrap;
    zqchanneldata channel;

    abilityChannel(zqTestDeviceHost &host, quint64 id, const QList<int> &values)
    {
        device.m_id = qint64(id);
        device.m_devType = DeviceIteminfo::DevIpc;
        wrap.init(zqdevparamwrap::kDevTypeIpc, QJsonObject(), 0, true);
        wrap.setChState(0, zqdevparamwrap::ChStateOnline);
        ChannelAbility *c = wrap.chnInfo(0);
        quint8 *fields[] = {&c->floodlight, &c->redBlueLight, &c->siren, &c->privacy, &c->mirrorHorizontal,
                            &c->mirrorVertical, &c->lullaby, &c->panorama, &c->babyMode, &c->doorStatus};
        for (int i = 0; i < 10 && i < values.size(); ++i)
            *fields[i] = quint8(values.at(i));
        device.setParamWrap(&wrap);
        host.devices.insert(id, &device);
        channel.m_deviceId = id;
        channel.m_channelNo = 0;
    }
};

QList<int> shownIn(const zqflexiblewidget &strip, bool panel)
{
    QList<int> shown;
    for (int i = 0; i < zqflexiblewidget::kButtonCount; ++i) {
        zqclientsvgpushbtn *b = panel ? strip.morePanel()->button(i) : strip.button(i);
        if (b && !b->isHidden())
            shown << i;
    }
    return shown;
}

QList<int> disabledIn(const zqflexiblewidget &strip)
{
    QList<int> off;
    for (int i = 0; i < zqflexiblewidget::kButtonCount; ++i)
        if (!strip.button(i)->isHidden() && !strip.button(i)->isEnabled())
            off << i;
    return off;
}

// The page's dispatch of the three light buttons.
void wireStrip(zqflexiblewidget &strip, zqDeviceControls &controls)
{
    QObject::connect(&strip, &zqflexiblewidget::SendClickBtnSig, &controls, [&controls](int index, bool checked) {
        if (index == TnMoreFloodLight)
            controls.onFloodLightClicked(checked);
        else if (index == TnMoreRedBlueLight)
            controls.onBtnRBLightClicked(checked);
        else if (index == TnMoreSiren)
            controls.onSirenClicked(checked);
    });
}

bool logged(zqdevsimdevice *device, const std::string &line)
{
    const auto log = device->log();
    return std::find(log.begin(), log.end(), line) != log.end();
}

int loggedWith(zqdevsimdevice *device, const std::string &part)
{
    int n = 0;
    for (const std::string &line : device->log())
        n += line.find(part) != std::string::npos;
    return n;
}

// The rest of the first log line that starts with head.
std::string lineAfter(zqdevsimdevice *device, const std::string &head)
{
    for (const std::string &line : device->log())
        if (line.compare(0, head.size(), head) == 0)
            return line.substr(head.size());
    return std::string();
}

} // namespace

class tst_devicecontrols : public QObject
{
    Q_OBJECT

    zqTestDeviceHost host;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QJsonObject>();
        logInAs(0);
    }
    void cleanupTestCase() { zqCurrentUser::clear(); }

    void stripFit_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QList<int>>("strip");
        QTest::addColumn<QList<int>>("panel");
        QTest::addColumn<QList<int>>("disabled");
        QTest::addColumn<QList<int>>("checked");
        QTest::newRow("nothing supported") << QList<int>{} << QList<int>{} << QList<int>{} << QList<int>{} << QList<int>{};
        QTest::newRow("light, siren and door") << QList<int>{1, 0, 1, 0, 0, 0, 0, 0, 0, 1} << QList<int>{0, 2, 9}
                                               << QList<int>{} << QList<int>{} << QList<int>{};
        QTest::newRow("exactly four") << QList<int>{1, 1, 3, 1} << QList<int>{0, 1, 2, 3} << QList<int>{}
                                      << QList<int>{} << QList<int>{2};
        QTest::newRow("five: three shown and more")
            << QList<int>{1, 0, 0, 1, 1, 1, 1} << QList<int>{0, 3, 4, 10} << QList<int>{5, 6} << QList<int>{}
            << QList<int>{};
        QTest::newRow("a door that overflows stays reachable")
            << QList<int>{1, 1, 1, 1, 0, 0, 0, 0, 0, 1} << QList<int>{0, 1, 2, 10} << QList<int>{3, 9} << QList<int>{}
            << QList<int>{};
        QTest::newRow("disabled value") << QList<int>{4, 1} << QList<int>{0, 1} << QList<int>{} << QList<int>{0}
                                        << QList<int>{};
        QTest::newRow("privacy on locks all but privacy, door and more")
            << QList<int>{1, 0, 0, 3, 1, 1, 0, 0, 0, 1} << QList<int>{0, 3, 4, 10} << QList<int>{5, 9}
            << QList<int>{0, 4} << QList<int>{3};
    }
    void stripFit()
    {
        QFETCH(QList<int>, values);
        QFETCH(QList<int>, strip);
        QFETCH(QList<int>, panel);
        QFETCH(QList<int>, disabled);
        QFETCH(QList<int>, checked);
        abilityChannel a(host, 11, values);
        zqflexiblewidget w;
        w.setChannel(&a.channel);
        QCOMPARE(shownIn(w, false), strip);
        QCOMPARE(shownIn(w, true), panel);
        QCOMPARE(disabledIn(w), disabled);
        QList<int> on;
        for (int i : strip)
            if (w.button(i)->isChecked())
                on << i;
        QCOMPARE(on, checked);
        QCOMPARE(w.isHidden(), false);
        if (w.morePanel()->button(TnMorePrivacy) && values.value(3) == 3)
            QVERIFY(w.morePanel()->button(TnMorePrivacy)->isEnabled());
        for (int i : panel)
            QCOMPARE(w.morePanel()->button(i)->isEnabled(), values.value(3) != 3 || i == TnMorePrivacy);
        host.devices.clear();
    }

    void stripClicks()
    {
        abilityChannel a(host, 12, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        zqflexiblewidget w;
        w.setChannel(&a.channel);
        QSignalSpy clicks(&w, &zqflexiblewidget::SendClickBtnSig);
        w.button(0)->click();
        QCOMPARE(clicks.last(), (QList<QVariant>{0, true}));
        // The more button opens the panel and sends nothing.
        w.button(TnMoreOthers)->click();
        QCOMPARE(clicks.size(), 1);
        QVERIFY(w.morePanel()->isVisible());
        // A panel click reaches the page as a strip click; baby mode locks the other controls.
        w.morePanel()->button(TnMoreBabyMode)->click();
        QCOMPARE(clicks.last(), (QList<QVariant>{8, true}));
        QCOMPARE(disabledIn(w), (QList<int>{0, 1, 2}));
        w.morePanel()->hide();
        // The device's word on privacy frees them again.
        w.setButtonChecked(TnMorePrivacy, true);
        QVERIFY(w.morePanel()->button(TnMorePrivacy)->isChecked());
        w.setButtonChecked(TnMorePrivacy, false);
        QCOMPARE(disabledIn(w), QList<int>{});
        QCOMPARE(w.button(zqflexiblewidget::kButtonCount), nullptr);
        w.setChannel(nullptr);
        QVERIFY(w.isHidden());
        host.devices.clear();
    }

    void httpAnswers_data()
    {
        QTest::addColumn<int>("cmd");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("transport");
        QTest::addColumn<QString>("effects");
        const QByteArray ok = R"({"result":"success"})";
        QTest::newRow("125 good") << 125 << ok << 0 << QString();
        QTest::newRow("125 no permission") << 125 << QByteArray(R"({"result":"failed","error_code":"no_permission"})")
                                           << 0 << "text 1972, b0=off, b1=off, b2=off, sirenOff";
        QTest::newRow("125 capital P falls to the table")
            << 125 << QByteArray(R"({"result":"failed","error_code":"no_Permission"})") << 0 << "text 2506";
        QTest::newRow("125 baby mode") << 125 << QByteArray(R"({"result":"failed","error_code":"device_in_baby_mode"})")
                                       << 0 << "text 3703, b0=off, b1=off, b2=off, sirenOff";
        QTest::newRow("125 talking") << 125
                                     << QByteArray(R"({"result":"failed","error_code":"talkbacking_cannot_siren"})")
                                     << 0 << "text 3704, b2=off, sirenOff";
        QTest::newRow("125 full colour") << 125 << QByteArray(R"({"result":"failed","error_code":"dev_in_full_color"})")
                                         << 0 << "text 3212, b0=off";
        QTest::newRow("125 no code") << 125 << QByteArray(R"({"result":"failed"})") << 0 << "text 2506";
        QTest::newRow("125 transport failed") << 125 << ok << 3 << "text 2506";
        QTest::newRow("275 dual talk") << 275 << QByteArray(R"({"result":"failed","error_code":"device_dualtalking"})")
                                       << 0 << "text 3704, b3=off";
        QTest::newRow("275 permission") << 275 << QByteArray(R"({"result":"x","error_code":"no_permission"})") << 0
                                        << "text 1972, b3=off";
        QTest::newRow("318 good") << 318 << ok << 0 << "text 2502+";
        QTest::newRow("318 refused") << 318 << QByteArray(R"({"result":"operation_failed"})") << 0 << "text 2506";
        QTest::newRow("286 refused") << 286 << QByteArray(R"({"result":"failed"})") << 0 << "text 2506";
        QTest::newRow("124 to the status handler") << 124 << QByteArray("{}") << 3 << "lightStatus";
        QTest::newRow("285 to the baby-mode handler") << 285 << ok << 0 << "babyStatus";
        // Malformed: a result of the wrong type, a code of the wrong type, no object at all.
        QTest::newRow("result not a text") << 125 << QByteArray(R"({"result":true})") << 0 << "text 2506";
        QTest::newRow("code an object") << 125 << QByteArray(R"({"result":"f","error_code":{"a":"permission"}})") << 0
                                        << "text 2506";
        QTest::newRow("not json") << 318 << QByteArray("<html>") << 0 << "text 2506";
        QTest::newRow("other command") << 97 << QByteArray(R"({"result":"failed"})") << 0 << QString();
    }
    void httpAnswers()
    {
        QFETCH(int, cmd);
        QFETCH(QByteArray, answer);
        QFETCH(int, transport);
        QFETCH(QString, effects);
        QCOMPARE(describe(httpAnswer(cmd, parse(answer), transport)), effects);
    }

    void cloudAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("effects");
        QTest::addColumn<QByteArray>("after");
        const QByteArray none = "{}";
        QTest::newRow("spotlight on") << QByteArray(R"({"url":"/API/Preview/Spotlight/Get","body":{"result":"success",
            "data":{"channel_info":{"CH1":{"spotlight_enable":true}}}}})") << none << "b0=on"
                                      << QByteArray(R"({"floodlight_switch":true})");
        QTest::newRow("red and blue under items")
            << QByteArray(R"({"url":"/API/Preview/RedBlueLight/Get","body":{"result":"success",
            "data":{"channel_info":{"items":{"CH1":{"light_enable":false}}}}}})") << none << "b1=off"
            << QByteArray(R"({"redBlueLight_switch":false})");
        QTest::newRow("keyed by another channel") << QByteArray(R"({"url":"/API/Preview/RedBlueLight/Get","body":{
            "result":"success","data":{"channel_info":{"CH2":{"light_enable":true}}}}})") << none << QString() << none;
        QTest::newRow("siren range then state") << QByteArray(R"({"url":"/API/Preview/AlarmSiren/Range","body":{
            "result":"success","data":{"channel_info":{"CH1":{"items":{"siren_value":{"min":1,"max":9}}}}}}})")
                                                << none << "querySiren"
                                                << QByteArray(R"({"time_max":9,"time_min":1})");
        QTest::newRow("siren state with the range") << QByteArray(R"({"url":"/API/Preview/AlarmSiren/Get","body":{
            "result":"success","data":{"channel_info":{"CH1":{"alarm_siren_enable":true,"siren_value":50}}}}})")
                                                    << QByteArray(R"({"time_max":9,"time_min":1})")
                                                    << "b2=on, level on 9 1..9"
                                                    << QByteArray(R"({"audioAlarm_switch":true,"time_max":9,"time_min":1})");
        QTest::newRow("siren state before any range") << QByteArray(R"({"url":"/API/Preview/AlarmSiren/Get","body":{
            "result":"success","data":{"channel_info":{"CH1":{"alarm_siren_enable":false,"siren_value":5}}}}})")
                                                      << none << "b2=off, level off 0 0..0"
                                                      << QByteArray(R"({"audioAlarm_switch":false})");
        QTest::newRow("mirrors") << QByteArray(R"({"url":"/API/Preview/Mirror/Get","body":{"result":"success",
            "data":{"channel_info":{"CH1":{"horizontal_mirror_enable":true}}}}})") << none << "b4=on, b5=off" << none;
        QTest::newRow("baby mode") << QByteArray(R"({"url":"/API/Preview/BabyMode/Get","body":{"result":"success",
            "data":{"channel_info":{"CH1":{"baby_mode_enable":true}}}}})") << none << "b8=on" << none;
        QTest::newRow("spotlight set failed in colour mode") << QByteArray(R"({"url":"/API/Preview/Spotlight/Set",
            "body":{"result":"failed","reason":"Device in color mode"}})") << none << "text 3212, b0=off" << none;
        QTest::newRow("siren set low battery") << QByteArray(R"({"url":"/API/Preview/AlarmSiren/Set",
            "body":{"result":"low_battery"}})") << none << "text 3077, b2=off, sirenOff" << none;
        QTest::newRow("a failed mirror set leaves the buttons") << QByteArray(R"({"url":"/API/Preview/Mirror/Set",
            "body":{"result":"not_support"}})") << none << "text 3074" << none;
        QTest::newRow("door good") << QByteArray(R"({"url":"/API/Preview/DoorControlStatus/Set",
            "body":{"result":"success"}})") << none << "text 2502+, door" << none;
        QTest::newRow("manual alarm query") << QByteArray(R"({"url":"/API/Preview/ManualAlarm/Get",
            "body":{"result":"success","data":{}}})") << none << "manualAlarm" << none;
        // Malformed answers.
        QTest::newRow("no body: door") << QByteArray(R"({"url":"/API/Preview/DoorControlStatus/Set"})") << none
                                       << "text 2506, door" << none;
        QTest::newRow("no body: manual alarm") << QByteArray(R"({"url":"/API/Preview/ManualAlarm/Get"})") << none
                                               << "text 1872" << none;
        QTest::newRow("no body: other") << QByteArray(R"({"url":"/API/Preview/Spotlight/Set"})") << none
                                        << "text 3071, b0=off" << none;
        QTest::newRow("switch not a bool") << QByteArray(R"({"url":"/API/Preview/Spotlight/Get","body":{
            "result":"success","data":{"channel_info":{"CH1":{"spotlight_enable":"yes"}}}}})") << none << QString()
                                           << none;
        QTest::newRow("channel info a list") << QByteArray(R"({"url":"/API/Preview/Spotlight/Get","body":{
            "result":"success","data":{"channel_info":["CH1"]}}})") << none << QString() << none;
        QTest::newRow("gzip not base64") << QByteArray(R"({"url":"/API/Preview/Spotlight/Set","gzip_body":"%%%"})")
                                         << none << "text 3071, b0=off" << none;
        QTest::newRow("huge siren value clamped") << QByteArray(R"({"url":"/API/Preview/AlarmSiren/Get","body":{
            "result":"success","data":{"channel_info":{"CH1":{"alarm_siren_enable":true,"siren_value":1e300}}}}})")
                                                  << QByteArray(R"({"time_max":1e300,"time_min":-5})")
                                                  << "b2=on, level on 10000 0..10000"
                                                  << QByteArray(R"({"audioAlarm_switch":true,"time_max":1e300,"time_min":-5})");
    }
    void cloudAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, before);
        QFETCH(QString, effects);
        QFETCH(QByteArray, after);
        QJsonObject data = parse(before);
        const CloudEffects e = cloudAnswer(readCloudAnswer(QJsonDocument::fromJson(body)), "CH1", data);
        QStringList s;
        if (!describe(e).isEmpty())
            s << describe(e);
        if (e.doorAnswer)
            s << "door";
        if (e.manualAlarm)
            s << "manualAlarm";
        if (e.querySiren)
            s << "querySiren";
        if (e.sirenLevel)
            s << QStringLiteral("level %1 %2 %3..%4")
                     .arg(e.level.on ? "on" : "off")
                     .arg(e.level.value)
                     .arg(e.level.minimum)
                     .arg(e.level.maximum);
        QCOMPARE(s.join(", "), effects);
        QCOMPARE(data, parse(after));
    }

    // A packed answer is applied as the same answer in plain; a packed answer too large when inflated is refused.
    void gzipAnswers()
    {
        const QJsonObject answer{{"result", "success"},
                                 {"data", QJsonObject{{"channel_info", QJsonObject{{"CH1", QJsonObject{{"light_enable", true}}}}}}}};
        const QByteArray packed = gzip(QJsonDocument(answer).toJson()).toBase64();
        const QJsonObject plainDoc{{"url", kCloudRedBlueGet}, {"body", answer}};
        const QJsonObject packedDoc{{"url", kCloudRedBlueGet}, {"gzip_body", QString::fromLatin1(packed)}};
        QJsonObject a, b;
        QCOMPARE(describe(cloudAnswer(readCloudAnswer(QJsonDocument(packedDoc)), "CH1", b)),
                 describe(cloudAnswer(readCloudAnswer(QJsonDocument(plainDoc)), "CH1", a)));
        QCOMPARE(a, b);
        QCOMPARE(describe(cloudAnswer(readCloudAnswer(QJsonDocument(packedDoc)), "CH1", b)), QStringLiteral("b1=on"));

        const QByteArray bomb = "{\"pad\":\"" + QByteArray(zqcloudmanage::kMaxInflatedBytes + 16, 'a') + "\"}";
        const QJsonObject bombDoc{{"gzip_body", QString::fromLatin1(gzip(bomb).toBase64())}};
        QVERIFY(zqcloudmanage::getGzipJsonObject(bombDoc, "gzip_body", "body").isEmpty());
        const QJsonObject cut{{"gzip_body", QString::fromLatin1(packed.left(packed.size() / 2))}};
        QVERIFY(zqcloudmanage::getGzipJsonObject(cut, "gzip_body", "body").isEmpty());
    }

    void subDevState_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("state");
        QTest::newRow("siren of the first channel") << QByteArray(R"([{"did":"d1","status":{"siren":[{"channel":0}],
            "spotlight":[1],"redblue_light":[],"lullaby":[{"channel":1}],"baby_mode":[0]}}])") << "found siren baby";
        QTest::newRow("another device only") << QByteArray(R"([{"did":"d2","status":{"spotlight":[0]}}])") << "";
        QTest::newRow("first matching entry") << QByteArray(R"([{"did":"","status":{"spotlight":[0]}},
            {"did":"d1","status":{"spotlight":[0],"redblue_light":[0],"lullaby":[{"channel":0}]}},
            {"did":"d1","status":{}}])") << "found spotlight redBlue lullaby";
        QTest::newRow("malformed lists") << QByteArray(R"([{"did":"d1","status":{"spotlight":"0","siren":[0],
            "baby_mode":[{"channel":0}],"redblue_light":["0"]}}])") << "found";
        QTest::newRow("not a list") << QByteArray(R"({"did":"d1"})") << "";
    }
    void subDevState()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, state);
        const SubDevState s = readSubDevState(QJsonDocument::fromJson(body), "d1", 0);
        QStringList words;
        const QList<QPair<bool, const char *>> flags = {{s.found, "found"},         {s.spotlight, "spotlight"},
                                                        {s.redBlue, "redBlue"},     {s.siren, "siren"},
                                                        {s.lullaby, "lullaby"},     {s.babyMode, "baby"}};
        for (const auto &f : flags)
            if (f.first)
                words << f.second;
        QCOMPARE(words.join(' '), state);
    }

    void lightParam_data()
    {
        QTest::addColumn<QList<bool>>("buttons");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("floodlight") << QList<bool>{true, false, false}
                                    << QByteArray(R"({"AudioAlarmSwitch":0,"FloodLightMode":1,"Other":7,"OperBtn":2,"RedBlueLightSwitch":0})");
        QTest::newRow("siren wins") << QList<bool>{true, false, true}
                                    << QByteArray(R"({"AudioAlarmSwitch":1,"FloodLightMode":1,"Other":7,"OperBtn":1,"RedBlueLightSwitch":0})");
        QTest::newRow("all off keeps the operated output")
            << QList<bool>{false, false, false}
            << QByteArray(R"({"AudioAlarmSwitch":0,"FloodLightMode":0,"Other":7,"OperBtn":5,"RedBlueLightSwitch":0})");
        QTest::newRow("red and blue") << QList<bool>{false, true, false}
                                      << QByteArray(R"({"AudioAlarmSwitch":0,"FloodLightMode":0,"Other":7,"OperBtn":2,"RedBlueLightSwitch":1})");
    }
    void lightParam()
    {
        QFETCH(QList<bool>, buttons);
        QFETCH(QByteArray, expected);
        const QJsonObject state = parse(R"({"FloodLightMode":0,"AudioAlarmSwitch":1,"OperBtn":5,"Other":7})");
        QCOMPARE(lightParamFromButtons(state, buttons[0], buttons[1], buttons[2]), parse(expected));
        const LightButtons b = lightButtonsOf(parse(R"({"FloodLightMode":0,"AudioAlarmSwitch":1,"RedBlueLightSwitch":2})"));
        QVERIFY(!b.flood && b.siren && !b.redBlue);
    }

    // The page without a selected channel: the strip stands in the tool bar, hidden, with the buttons of the
    // no-selection state; its clicks and relayed answers reach the page's slots.
    void pageWithoutChannel()
    {
        zqpreview page;
        page.updateDeviceButtons(false);
        Ui_zqpreview *ui = page.form();
        QVERIFY(ui->m_FlexibleWidget);
        QCOMPARE(ui->horizontalLayout_7->indexOf(ui->m_FlexibleWidget), int(Ui_zqpreview::kFlexibleWidgetPosition));
        QVERIFY(ui->m_FlexibleWidget->isHidden());
        QVERIFY(!ui->m_pBtnVolume->isEnabled());
        QVERIFY(ui->m_pBtnSdHd->isHidden());
        QVERIFY(ui->m_pBtnManual->isHidden());
        QCOMPARE(page.flexibleWidget(), ui->m_FlexibleWidget);
        QVERIFY(page.deviceControls());
        QCOMPARE(page.deviceControls(), page.deviceControls());
        // Abilities changed on a device while no channel is selected: nothing to refresh.
        page.onChannelAbilityChanged(5, {0});
        QVERIFY(ui->m_FlexibleWidget->isHidden());
        // A click without a channel sends nothing and changes no state.
        page.RecvFlexClickSlot(TnMoreFloodLight, true);
        page.RecvFlexClickSlot(TnMoreSiren, true);
        QVERIFY(page.deviceControls()->lightStatus().isEmpty());
        // The relay callback reaches only a live page.
        QObject other;
        zqpreview::previewCloudCallback(&other, QJsonObject(), QJsonDocument(), QString(), QJsonObject(), "d");
        zqpreview::previewCloudCallback(nullptr, QJsonObject(), QJsonDocument(), QString(), QJsonObject(), "d");
        zqpreview::previewCloudCallback(&page, QJsonObject{{"msg", zqcloudmanage::kDevNormalPath}}, QJsonDocument(),
                                        QString(), QJsonObject(), "d");
    }

    // Through the loopback cloud: the status queries by ability, answers applied, a refusal, the sub-device report
    // and a page gone before its answer.
    void cloudRoad()
    {
        zqcloudsim cloud;
        QString error;
        const QString folder = QDir::temp().filePath(QStringLiteral("devctrl-cloud"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY2(cloud.start(folder, &error), qPrintable(error));
        cloud.configureClient();
        zqcloudmanage *session = zqcloudmanage::getInstance();
        session->CreateCloudQueue(QStringLiteral("us.cloud.test"), QStringLiteral("443"), QStringLiteral("a06"));

        abilityChannel a(host, 41, {1, 0, 1});
        a.device.m_factoryType = DeviceIteminfo::kCloudSdk;
        a.device.m_did = QStringLiteral("did-41");
        const QString name = channelName(a.channel);
        QCOMPARE(roadOf(a.device), Road::Cloud);

        QWidget page;
        zqflexiblewidget strip(&page);
        zqvolumewidget siren(&page);
        auto *controls = new zqDeviceControls(&page);
        controls->setStrip(&strip);
        controls->setLevelPopups(nullptr, &siren, nullptr);
        zqchanneldata *channel = &a.channel;
        controls->setChannelSources([&] { return channel; }, [&] { return channel; });
        wireStrip(strip, *controls);
        QSignalSpy messages(controls, &zqDeviceControls::message);
        strip.setChannel(channel);

        const QString normal = zqcloudmanage::kDevNormalPath;
        cloud.setReply(normal, "ok", QJsonObject{{"url", kCloudSpotlightGet},
            {"body", QJsonObject{{"result", "success"},
                {"data", QJsonObject{{"channel_info", QJsonObject{{name, QJsonObject{{"spotlight_enable", true}}}}}}}}}});
        controls->channelSelected();
        QVERIFY(cloud.waitForRequests(normal, 2));
        QTRY_VERIFY_WITH_TIMEOUT(strip.button(TnMoreFloodLight)->isChecked(), 10000);
        QStringList urls;
        for (const zqcloudsim::request &r : cloud.received()) {
            QCOMPARE(r.body.value("did").toString(), QStringLiteral("did-41"));
            QVERIFY(!r.body.value("msg_id").toString().isEmpty());
            QCOMPARE(r.body.value("body").toObject().value("data").toObject().value("channel").toArray(),
                     QJsonArray{name});
            urls << r.body.value("url").toString();
        }
        // No red and blue light on this channel: not asked. The two go out at once and may arrive in any order.
        urls.sort();
        QCOMPARE(urls, (QStringList{kCloudSirenRange, kCloudSpotlightGet}));
        QCOMPARE(controls->lightStatus().value("data").toObject().value("floodlight_switch").toBool(), true);

        // A refused switch: the button goes back and the reason is told.
        cloud.clearReceived();
        cloud.setReply(normal, "ok", QJsonObject{{"url", kCloudSpotlightSet},
            {"body", QJsonObject{{"result", "failed"}, {"reason", "Device in smart illumination mode"}}}});
        strip.button(TnMoreFloodLight)->click();
        QVERIFY(cloud.waitForRequests(normal, 1));
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 10000);
        QCOMPARE(messages.last().at(0).toInt(), 3501);
        QCOMPARE(cloud.received().first().body.value("body").toObject(),
                 cloudSwitch(name, "spotlight_enable", false));
        QVERIFY(!strip.button(TnMoreFloodLight)->isChecked());

        // The cloud's report of the device's outputs.
        const QJsonArray report{QJsonObject{{"did", "did-41"},
                                            {"status", QJsonObject{{"siren", QJsonArray{QJsonObject{{"channel", 0}}}},
                                                                   {"spotlight", QJsonArray{3}}}}}};
        emit session->sendcloudinfosig(QJsonObject{{"msg", kSubDevStateMsg}}, QJsonDocument(report), QString(),
                                       QJsonObject(), QString());
        QVERIFY(strip.button(TnMoreSiren)->isChecked());
        QVERIFY(!strip.button(TnMoreFloodLight)->isChecked());
        QVERIFY(siren.isOn());

        // The combined handler switches to the opposite of the record: the floodlight was reported off.
        cloud.clearReceived();
        controls->lightOrBuzzerClick(false);
        QVERIFY(cloud.waitForRequests(normal, 1));
        QCOMPARE(cloud.received().first().body.value("body").toObject(), cloudSwitch(name, "spotlight_enable", true));

        // The strip's lullaby and privacy of a cloud device, keyed by the channel number plus one; the mirror
        // states asked the same way.
        cloud.clearReceived();
        const QString lullabyPath = QString(deviceOutputs::kCloudLullabySetPath);
        cloud.setReply(normal, "ok", QJsonObject{{"url", lullabyPath}, {"body", QJsonObject{{"result", "success"}}}});
        controls->stripMode(TnMoreLullaby, true);
        controls->stripMode(TnMorePrivacy, false);
        controls->queryMirrors();
        QVERIFY(cloud.waitForRequests(normal, 3));
        QMap<QString, QJsonObject> bodies;
        for (const zqcloudsim::request &r : cloud.received())
            bodies.insert(r.body.value("url").toString(), r.body.value("body").toObject());
        QCOMPARE(bodies.value(lullabyPath), deviceOutputs::cloudModeRequest(TnMoreLullaby, 0, true).body);
        QCOMPARE(bodies.value(lullabyPath).value("data").toObject().value("channel_info").toObject()
                     .value("CH1").toObject().value("index").toInt(-1), 0);
        QCOMPARE(bodies.value(deviceOutputs::kCloudPrivacySetPath), cloudSwitch("CH1", "privacy_mode_enable", false));
        QCOMPARE(bodies.value(kCloudMirrorGet), cloudChannelQuery("CH1"));

        // Without the control right the strip's outputs stay where they are.
        zqCurrentUser::clear();
        cloud.clearReceived();
        const int shown = messages.size();
        controls->stripMode(TnMoreHorizontalMirror, true);
        strip.button(TnMoreSiren)->click();
        QCOMPARE(messages.size(), shown + 2);
        QCOMPARE(messages.last().at(0).toInt(), int(zqDeviceControls::kTextNoRight));
        QVERIFY(strip.button(TnMoreSiren)->isChecked());  // the click's change undone: it was on
        controls->queryMirrors();  // a later call that is let through
        QVERIFY(cloud.waitForRequests(normal, 1));
        QCOMPARE(cloud.received().size(), 1);
        logInAs(0);

        // An answer for a page that is gone reaches nobody.
        QSignalSpy relayed(session, &zqcloudmanage::sendcloudinfosig);
        controls->querySirenStatus();
        delete controls;
        QTRY_VERIFY_WITH_TIMEOUT(relayed.size() >= 1, 10000);

        session->shutdownCloud();
        cloud.stop();
        host.devices.clear();
    }

    // Over the device's HTTP API: status, switching, the brightness pop-up, refusals, rights and late answers.
    void httpRoad()
    {
        zqHttpTestBed bed;
        QVERIFY(bed.started);
        QString token, cookie;
        QVERIFY(bed.apiLogin(0, token, cookie));
        abilityChannel a(host, 21, {1, 1, 1});
        a.device.m_address = QStringLiteral("127.0.0.1");
        a.device.m_webPort = quint16(bed.port(0).toInt());
        a.device.m_protocol = DeviceIteminfo::ProtocolHttp;
        a.device.m_user = QStringLiteral("admin");
        a.device.m_password = QStringLiteral("admin123");
        a.device.m_token = token;
        a.device.m_cookie = cookie;
        zqdevsession::instance()->ensureHttp(a.device);
        zqdevsimdevice *sim = bed.device(0);

        QWidget page;
        zqflexiblewidget strip(&page);
        zqvolumewidget light(&page), siren(&page);
        light.setType(1);
        siren.setType(2);
        zqDeviceControls controls(&page);
        // The page's own members hold the record.
        QJsonObject record;
        bool flags[4] = {};
        QString statusChannel;
        controls.bindState({&record, &flags[0], &flags[1], &flags[2], &flags[3], &statusChannel});
        controls.setStrip(&strip);
        controls.setLevelPopups(&light, &siren, nullptr);
        zqchanneldata *channel = &a.channel;
        controls.setChannelSources([&] { return channel; }, [&] { return channel; });
        connect(&a.device, &DeviceIteminfo::sendHttpObjSigPreviewPTZ, &controls, &zqDeviceControls::recHttpResp);
        wireStrip(strip, controls);
        QSignalSpy messages(&controls, &zqDeviceControls::message);
        QSignalSpy answers(&a.device, &DeviceIteminfo::sendHttpObjSigPreviewPTZ);
        strip.setChannel(channel);

        controls.channelSelected();
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 10000);
        QCOMPARE(statusChannel, QStringLiteral("CH1"));
        QCOMPARE(record.value("data").toObject().value("channel").toString(), QStringLiteral("CH1"));
        QCOMPARE(controls.lightStatus().value("data").toObject().value("channel").toString(), QStringLiteral("CH1"));
        QVERIFY(!controls.floodLightHasValue());

        strip.button(TnMoreFloodLight)->click();
        QTRY_VERIFY_WITH_TIMEOUT(logged(sim, "api light set CH1 op=Floodlight"), 10000);
        QVERIFY(logged(sim, "api light CH1 floodlight_switch 1"));

        // Siren: asked first; a no sends nothing and the button shows off again.
        zqDeviceControls::setConfirm([](QWidget *) { return false; });
        strip.button(TnMoreSiren)->click();
        QVERIFY(!strip.button(TnMoreSiren)->isChecked());
        zqDeviceControls::setConfirm([](QWidget *) { return true; });
        strip.button(TnMoreSiren)->click();
        QTRY_VERIFY_WITH_TIMEOUT(logged(sim, "api light CH1 audioAlarm_switch 1"), 10000);
        QCOMPARE(loggedWith(sim, "op=AudioAlarm"), 1);
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 3, 10000);

        // The device now reports a brightness: the floodlight button toggles the pop-up instead of switching.
        const int before = answers.size();
        controls.setLightValueResp(40);
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), before + 1, 10000);
        controls.channelSelected();
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), before + 2, 10000);
        QVERIFY(controls.floodLightHasValue());
        // The brightness set leaves the outputs switched since the last status as they are.
        QVERIFY(strip.button(TnMoreFloodLight)->isChecked());
        QVERIFY(strip.button(TnMoreSiren)->isChecked());
        QCOMPARE(light.value(), 40);
        const int sets = loggedWith(sim, "api light set");
        strip.button(TnMoreFloodLight)->click();
        QVERIFY(light.isVisible());
        strip.button(TnMoreFloodLight)->click();
        QVERIFY(!light.isVisible());
        QCOMPARE(loggedWith(sim, "api light set"), sets);

        // A refusal for lack of permission unchecks the three lights.
        zqdevsimhttpfault denied = zqdevsimhttpfault::refusal("failed", "denied");
        denied.errorCode = "no_permission";
        denied.count = 1;
        sim->setHttpFault(kPathLightSet.toStdString(), denied);
        controls.onBtnRBLightClicked(true);
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 10000);
        QCOMPARE(messages.last().at(0).toInt(), 1972);
        QVERIFY(!strip.button(0)->isChecked() && !strip.button(1)->isChecked() && !strip.button(2)->isChecked());

        // A late status answer for another channel changes nothing.
        const QJsonObject late{{"result", "success"},
                               {"data", QJsonObject{{"channel", "CH2"}, {"floodlight_switch", true}}}};
        controls.recHttpResp(kCmdLightGet, late, 0);
        QVERIFY(!strip.button(0)->isChecked());

        // Without the control right nothing leaves and the click is undone.
        zqCurrentUser::clear();
        const int requests = int(sim->apiRequests(kPathLightSet.toStdString()).size());
        strip.button(TnMoreFloodLight)->click();
        QVERIFY(!strip.button(TnMoreFloodLight)->isChecked());
        QCOMPARE(messages.last().at(0).toInt(), 1972);
        controls.queryLightStatus();  // a later request: the refused one would have gone before it
        QTRY_VERIFY_WITH_TIMEOUT(answers.size() > before + 3, 10000);
        QCOMPARE(int(sim->apiRequests(kPathLightSet.toStdString()).size()), requests);
        logInAs(0);
        zqDeviceControls::setConfirm(nullptr);
        host.devices.clear();
    }

    // Over an IP camera's media port: message 715 queried, rewritten from the buttons and set; refusals and a
    // late answer for another channel.
    void mediaRoad()
    {
        zqMediaDeviceBed bed;
        std::string error;
        QVERIFY2(bed.start(zqTestDevice("ipc", 1), 31, &error), error.c_str());
        host.devices.insert(31, bed.device.get());
        QVERIFY(bed.login(1));
        zqchanneldata *camera = bed.device->m_channels.first();
        camera->m_deviceId = 31;
        zqchanneldata other;
        other.m_deviceId = 31;
        other.m_channelNo = 1;
        zqdevsimdevice *sim = bed.sim->device(0);
        sim->setParamAnswer("\"channel\":0", R"({"FloodLightMode":0,"AudioAlarmSwitch":1,"RedBlueLightSwitch":2,"Keep":"x"})");
        sim->setParamAnswer("\"param\"", R"({"result":"success"})");

        QWidget page;
        zqflexiblewidget strip(&page);
        zqDeviceControls controls(&page);
        controls.setStrip(&strip);
        zqchanneldata *selected = camera;
        controls.setChannelSources([&] { return camera; }, [&] { return selected; });
        wireStrip(strip, controls);
        QCOMPARE(roadOf(*bed.device), Road::Media);

        controls.queryLightStatus();
        QTRY_VERIFY_WITH_TIMEOUT(strip.button(TnMoreSiren)->isChecked(), 10000);
        QVERIFY(!strip.button(TnMoreFloodLight)->isChecked());
        QVERIFY(!strip.button(TnMoreRedBlueLight)->isChecked());

        // A floodlight click asks the state and sends it back from the buttons; the siren is on, so it wins.
        strip.button(TnMoreFloodLight)->click();
        QVERIFY(controls.lightClickPending());
        QTRY_COMPARE_WITH_TIMEOUT(loggedWith(sim, "set param message=715"), 1, 10000);
        const QJsonObject sent = parse(QByteArray::fromStdString(lineAfter(sim, "set param message=715 data=")));
        QCOMPARE(sent.value("channel").toInt(), 0);
        QCOMPARE(sent.value("param").toObject(),
                 parse(R"({"FloodLightMode":1,"AudioAlarmSwitch":1,"RedBlueLightSwitch":0,"OperBtn":1,"Keep":"x"})"));

        // The device refuses the set: floodlight and siren show off.
        sim->setParamAnswer("\"param\"", R"({"result":"failed"})");
        controls.sendLightParam(parse(R"({"FloodLightMode":1})"));
        QTRY_VERIFY_WITH_TIMEOUT(!strip.button(TnMoreFloodLight)->isChecked(), 10000);
        QVERIFY(!strip.button(TnMoreSiren)->isChecked());

        // An answer that arrives after another channel was selected is dropped; the next one for the shown
        // channel still applies.
        zqDeviceControls fresh(&page);
        fresh.setStrip(&strip);
        fresh.setChannelSources([&] { return camera; }, [&] { return selected; });
        QSignalSpy sirenToggles(strip.button(TnMoreSiren), &QAbstractButton::toggled);
        selected = &other;
        const int queries = loggedWith(sim, "query param message=715");
        fresh.queryLightStatus();
        QTRY_COMPARE_WITH_TIMEOUT(loggedWith(sim, "query param message=715"), queries + 1, 10000);
        sim->setParamAnswer("\"channel\":0", R"({"FloodLightMode":1,"AudioAlarmSwitch":0})");
        selected = camera;
        fresh.queryLightStatus();
        QTRY_VERIFY_WITH_TIMEOUT(strip.button(TnMoreFloodLight)->isChecked(), 10000);
        QCOMPARE(sirenToggles.size(), 0);

        QVERIFY(bed.stop());
        host.devices.clear();
    }

};

ZQ_TEST_MAIN(tst_devicecontrols)
#include "tst_devicecontrols.moc"
