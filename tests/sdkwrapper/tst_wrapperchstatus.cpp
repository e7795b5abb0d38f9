// Channel status and HTTP-protocol device messages: payloads built byte by byte as a device sends them, and
// the messages of virtual devices reaching the message callback of a logged-in device object.

#include "wrapper_chstatus.h"
#include "wrapper_device.h"
#include "zqtesthome.h"
#include "zqwrappertestkit.h"

#include <QtTest>

namespace {

struct named
{
    std::string name;
    std::string text;
    bool operator==(const named &o) const { return name == o.name && text == o.text; }
};

constexpr size_t kRecord = wrapper_chstatus::kRecordSize;

// What the parsers use of a device object, with everything they report recorded.
struct fakeDevice
{
    zqTestRecord block{wrapper_devinfo::kSize};
    int32_t channels = 4;
    std::mutex infoLock;
    bool active = true;
    bool withCallback = true;
    zqRecorder<named> messages;
    zqRecorder<std::string> log;

    static void onMessage(const char *name, const char *text, void *user)
    {
        static_cast<fakeDevice *>(user)->messages.add(named{name, text ? text : "(null)"});
    }

    wrapper_chstatus_device view()
    {
        wrapper_chstatus_device d;
        d.device_info = block.data();
        d.channel_count = &channels;
        d.info_lock = &infoLock;
        d.callbacks_active = active;
        d.json_callback = withCallback ? onMessage : nullptr;
        d.user = this;
        d.log_address = "10.0.0.1";
        d.log = [this](const std::string &entry) { log.add(entry); };
        return d;
    }

    void setClass(int deviceClass) { block.u64(0, uint64_t(deviceClass) << 40 | 0x2A); }

    // The values of the last "ZQSDKChannelStatusEx" report; empty without one.
    std::vector<int> lastReport() const
    {
        std::vector<int> values;
        const std::vector<named> all = messages.items();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (it->name != "ZQSDKChannelStatusEx")
                continue;
            const Json::Value report = zqParse(it->text);
            for (const Json::Value &one : report["channel status"])
                values.push_back(one["online"].asInt());
            break;
        }
        return values;
    }
    size_t reports() const
    {
        const std::vector<named> all = messages.items();
        return size_t(std::count_if(all.begin(), all.end(),
                                    [](const named &m) { return m.name == "ZQSDKChannelStatusEx"; }));
    }
    bool logged(const std::string &part) const
    {
        const std::vector<std::string> all = log.items();
        return std::any_of(all.begin(), all.end(), [&](const std::string &l) { return l.find(part) != std::string::npos; });
    }
};

// 189: the change and state words of a set of channels.
zqTestRecord vlossPayload(const std::vector<std::pair<int, bool>> &changes, size_t size = 616)
{
    zqTestRecord p(size);
    std::vector<uint32_t> change(9, 0), state(9, 0);
    for (const auto &c : changes) {
        const size_t word = c.first < 32 ? 0 : 1 + size_t(c.first - 32) / 32;
        change[word] |= 1u << (c.first % 32);
        if (c.second)
            state[word] |= 1u << (c.first % 32);
    }
    zqTestRecord full(616);
    full.u32(0, change[0]).u32(4, state[0]);
    for (size_t k = 0; k < 8; ++k)
        full.u32(28 + 4 * k, change[k + 1]).u32(60 + 4 * k, state[k + 1]);
    // A shorter payload is the start of the full one.
    for (size_t i = 0; i < std::min(size, full.size()); ++i)
        p.u8(i, full.data()[i]);
    return p;
}

zqTestRecord devStatPayload(uint32_t channel, int32_t status, size_t size)
{
    zqTestRecord p(size);
    p.u32(0, channel);
    // A payload cut inside the status keeps the bytes it has.
    for (size_t i = 0; i < 4 && 4 + i < size; ++i)
        p.u8(4 + i, uint8_t(uint32_t(status) >> (8 * i)));
    return p;
}

struct channelRecord
{
    int8_t state = 2;
    int8_t videoLoss = 0;
    uint32_t abilities = 0;
};

// 611: one record per channel, `stride` bytes apart.
zqTestRecord recordsPayload(const std::vector<channelRecord> &channels, int32_t stride = int32_t(kRecord),
                            size_t size = 0)
{
    zqTestRecord p(size ? size : channels.size() * size_t(std::max(stride, 1)));
    for (size_t i = 0; i < channels.size(); ++i) {
        const size_t at = i * size_t(std::max(stride, 1));
        if (at + 56 > p.size())
            break;
        p.u32(at, uint32_t(stride)).u8(at + 36, uint8_t(channels[i].state)).u8(at + 41, uint8_t(channels[i].videoLoss));
        p.u32(at + 52, channels[i].abilities).text(at + 16, "CH" + std::to_string(i + 1));
    }
    return p;
}

void send(wrapper_chstatus &parser, fakeDevice &device, uint16_t number, const zqTestRecord &payload)
{
    parser.on_channel_status_message(device.view(), number, payload.chars(), payload.size());
}

void sendText(wrapper_chstatus &parser, fakeDevice &device, uint16_t number, const std::string &text)
{
    parser.on_http_device_message(device.view(), number, text.data(), text.size());
}

std::string channelItems(const std::vector<std::string> &statuses)
{
    Json::Value items(Json::arrayValue);
    for (size_t i = 0; i < statuses.size(); ++i) {
        Json::Value item;
        item["channel"] = "CH" + std::to_string(i + 1);
        item["connect_status"] = statuses[i];
        items.append(item);
    }
    Json::Value root;
    root["data"]["channel_param"]["items"] = items;
    return zqCompact(root).toStdString();
}

constexpr uint32_t kAbility25 = 0x2000000;

}  // namespace

class tst_wrapperchstatus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void connectionValue_data();
    void connectionValue();
    void videoLoss();
    void videoLossOtherClasses();
    void videoLossAboveAnalogChannels();
    void videoLossHighChannels();
    void devStatReport_data();
    void devStatReport();
    void zeroChannels();
    void channelRecords();
    void channelRecordKeys();
    void channelRecordsOtherClasses();
    void channelRecordsRefused_data();
    void channelRecordsRefused();
    void channelRecordStride_data();
    void channelRecordStride();
    void otherNumbers();
    void httpDeviceInfo();
    void httpDeviceInfoLimits();
    void httpDeviceInfoRefused_data();
    void httpDeviceInfoRefused();
    void connectStatus_data();
    void connectStatus();
    void httpChannelInfo();
    void httpChannelInfoLimits();
    void httpChannelInfoRefused_data();
    void httpChannelInfoRefused();
    void httpAlarm();
    void httpNotJson_data();
    void httpNotJson();
    void resetAndFree();
    void realOwnDevice();
    void realHybridDevice();
    void realHttpDevice();

private:
    zqdevsim m_sim;
    zqdevsimdevice *m_recorder = nullptr;
    zqdevsimdevice *m_hybrid = nullptr;
    zqdevsimdevice *m_api = nullptr;
};

void tst_wrapperchstatus::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    QCOMPARE(m_sim.addDevice(zqTestDevice("recorder", 4), &error), 0);
    zqdevsimdeviceconfig hybrid = zqTestDevice("recorder", 4);
    hybrid.deviceClass = 6;
    hybrid.analogChannels = 2;
    QCOMPARE(m_sim.addDevice(hybrid, &error), 1);
    zqdevsimdeviceconfig api = zqTestDevice("ipc", 2);
    api.protocol = "http";
    api.https = false;
    QCOMPARE(m_sim.addDevice(api, &error), 2);
    m_recorder = m_sim.device(0);
    m_hybrid = m_sim.device(1);
    m_api = m_sim.device(2);
    ZQNetInit();
}

void tst_wrapperchstatus::cleanupTestCase()
{
    ZQNetRelease();
    m_sim.stop();
}

// ---- Connection value ---------------------------------------------------------------------------------------

void tst_wrapperchstatus::connectionValue_data()
{
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<int>("analog");
    QTest::addColumn<bool>("videoLoss");
    QTest::addColumn<bool>("ability25");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("expected");
    QTest::newRow("class 0 keeps its value") << 0 << 0 << false << false << 2 << 7;
    QTest::newRow("class 4 keeps its value") << 4 << 0 << false << true << 0 << 7;
    QTest::newRow("status 2") << 3 << 0 << false << false << 2 << 1;
    QTest::newRow("status 3") << 3 << 0 << false << false << 3 << 1;
    QTest::newRow("status 6") << 3 << 0 << false << false << 6 << 1;
    QTest::newRow("status 0") << 3 << 0 << false << false << 0 << 0;
    QTest::newRow("status 1") << 3 << 0 << false << false << 1 << 0;
    QTest::newRow("status 4") << 3 << 0 << false << false << 4 << 0;
    QTest::newRow("bit 25, status 2") << 3 << 0 << false << true << 2 << 1;
    QTest::newRow("bit 25, status 3") << 3 << 0 << false << true << 3 << 3;
    QTest::newRow("bit 25, status 6") << 6 << 0 << false << true << 6 << 3;
    QTest::newRow("bit 25, status 0") << 3 << 0 << false << true << 0 << 0;
    QTest::newRow("bit 25, status 5") << 3 << 0 << false << true << 5 << 0;
    QTest::newRow("analog with video loss") << 6 << 4 << true << false << 2 << 0;
    QTest::newRow("analog with video loss, bit 25") << 6 << 4 << true << true << 3 << 0;
    QTest::newRow("analog without video loss") << 6 << 4 << false << false << 2 << 1;
    QTest::newRow("digital with video loss") << 6 << 1 << true << false << 2 << 1;
    QTest::newRow("class 8") << 8 << 0 << false << false << 6 << 1;
    QTest::newRow("class 1") << 1 << 0 << false << false << 0 << 0;
}

void tst_wrapperchstatus::connectionValue()
{
    QFETCH(int, deviceClass);
    QFETCH(int, analog);
    QFETCH(bool, videoLoss);
    QFETCH(bool, ability25);
    QFETCH(int, status);
    QFETCH(int, expected);
    fakeDevice device;
    device.setClass(deviceClass);
    device.block.u8(245, uint8_t(analog));
    wrapper_chstatus parser;
    const int channel = 1;
    parser.set_online(channel, 7);
    Json::Value loss(Json::arrayValue);
    loss.append(Json::Value());
    loss[0]["ch"] = channel;
    loss[0]["state"] = videoLoss ? 1 : 0;
    // Video loss is stored whatever the class; only class 6 also changes the value.
    parser.apply_channel_status(device.view(), 189, loss);
    parser.set_online(channel, 7);
    std::vector<channelRecord> records(4);
    records[channel].abilities = ability25 ? kAbility25 : 0;
    const zqTestRecord payload = recordsPayload(records);
    parser.parse_channel_status(device.view(), 611, payload.chars(), payload.size());
    QCOMPARE(parser.record_count(), size_t(4));
    QCOMPARE(parser.channel_online_value(device.view(), channel, status), expected);
    // Outside the tables there is no value.
    QCOMPARE(parser.channel_online_value(device.view(), -1, status), 0);
    QCOMPARE(parser.channel_online_value(device.view(), 256, status), 0);
}

// ---- 189 ----------------------------------------------------------------------------------------------------

void tst_wrapperchstatus::videoLoss()
{
    fakeDevice device;
    device.setClass(6);
    device.channels = 8;
    device.block.u8(245, 4);
    wrapper_chstatus parser;
    for (int i = 0; i < 8; ++i)
        parser.set_online(i, 1);
    // Channel 1 loses its video; channel 5 (not analog) too.
    send(parser, device, 189, vlossPayload({{1, true}, {5, true}}));
    QCOMPARE(parser.video_loss(1), 1);
    QCOMPARE(parser.video_loss(5), 1);
    // An analog channel without video shows as not connected.
    QCOMPARE(device.lastReport(), (std::vector<int>{1, 0, 1, 1, 1, 1, 1, 1}));
    QVERIFY(device.logged("[10.0.0.1] ===channel_status:{10111111}\n"));
    // Its video comes back.
    send(parser, device, 189, vlossPayload({{1, false}}));
    QCOMPARE(parser.video_loss(1), 0);
    QCOMPARE(device.lastReport(), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1}));
    QCOMPARE(device.reports(), size_t(2));
    const std::vector<named> m = device.messages.items();
    QCOMPARE(zqCompact(zqParse(m.back().text)), QString(R"({"channel status":[{"online":1},{"online":1},)"
                                                        R"({"online":1},{"online":1},{"online":1},)"
                                                        R"({"online":1},{"online":1},{"online":1}]})"));
    // The text is the writer's default form.
    QVERIFY(m.back().text.find("\n") != std::string::npos);

    // A message that is too short reads as zeros beyond its end: only the first words count.
    send(parser, device, 189, vlossPayload({{2, true}, {40, true}}, 8));
    QCOMPARE(parser.video_loss(2), 1);
    QCOMPARE(device.lastReport(), (std::vector<int>{1, 1, 0, 1, 1, 1, 1, 1}));
}

void tst_wrapperchstatus::videoLossOtherClasses()
{
    for (int deviceClass : {0, 3, 4}) {
        fakeDevice device;
        device.setClass(deviceClass);
        device.block.u8(245, 4);
        wrapper_chstatus parser;
        const zqTestRecord payload = vlossPayload({{1, true}});
        QVERIFY(parser.parse_channel_status(device.view(), 189, payload.chars(), payload.size()).isNull());
        send(parser, device, 189, payload);
        QCOMPARE(parser.video_loss(1), 0);
        QCOMPARE(device.messages.size(), size_t(0));
        QCOMPARE(device.log.size(), size_t(0));
    }
}

void tst_wrapperchstatus::videoLossAboveAnalogChannels()
{
    fakeDevice device;
    device.setClass(6);
    device.channels = 8;
    device.block.u8(245, 2);
    wrapper_chstatus parser;
    parser.set_online(5, 1);
    send(parser, device, 189, vlossPayload({{5, true}, {7, true}}));
    QCOMPARE(parser.video_loss(5), 1);
    QCOMPARE(parser.video_loss(7), 1);
    QCOMPARE(parser.online(5), 1);
    QCOMPARE(device.messages.size(), size_t(0));
    QCOMPARE(device.log.size(), size_t(0));
}

void tst_wrapperchstatus::videoLossHighChannels()
{
    fakeDevice device;
    device.setClass(6);
    device.channels = 100;
    device.block.u8(245, 100);
    wrapper_chstatus parser;
    const zqTestRecord payload = vlossPayload({{0, false}, {31, true}, {32, true}, {40, true}, {99, false}});
    const Json::Value v = parser.parse_channel_status(device.view(), 189, payload.chars(), payload.size());
    QCOMPARE(zqCompact(v), QString(R"([{"ch":0,"state":0},{"ch":31,"state":1},{"ch":32,"state":1},)"
                                   R"({"ch":40,"state":1},{"ch":99,"state":0}])"));
    // Channels past the device's count are not in the message.
    device.channels = 40;
    QCOMPARE(parser.parse_channel_status(device.view(), 189, payload.chars(), payload.size()).size(), 3u);
}

// ---- 190 ----------------------------------------------------------------------------------------------------

void tst_wrapperchstatus::devStatReport_data()
{
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<bool>("alarmChannels");
    QTest::addColumn<int>("size");
    QTest::addColumn<uint>("channel");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<int>("expected");
    QTest::newRow("short form, class 3") << 3 << false << 36 << 2u << 2 << true << 1;
    QTest::newRow("short form, class 3, offline") << 3 << false << 36 << 2u << 0 << true << 0;
    QTest::newRow("short form, class 6") << 6 << false << 36 << 2u << 2 << false << 5;
    QTest::newRow("short form, class 4") << 4 << false << 36 << 2u << 2 << false << 5;
    QTest::newRow("long form, class 6") << 6 << true << 616 << 2u << 2 << true << 1;
    QTest::newRow("long form, class 4 keeps its value") << 4 << true << 616 << 2u << 0 << true << 5;
    QTest::newRow("long form, class 0 keeps its value") << 0 << true << 616 << 2u << 2 << true << 5;
    QTest::newRow("long form sent short") << 3 << true << 8 << 2u << 2 << true << 1;
    QTest::newRow("status in 6 bytes") << 3 << false << 6 << 2u << 2 << true << 1;
    QTest::newRow("channel -1") << 3 << false << 36 << 0xFFFFFFFFu << 2 << false << 5;
    QTest::newRow("status -1") << 3 << false << 36 << 2u << -1 << false << 5;
    QTest::newRow("longer than its form") << 3 << false << 4000 << 2u << 2 << true << 1;
}

void tst_wrapperchstatus::devStatReport()
{
    QFETCH(int, deviceClass);
    QFETCH(bool, alarmChannels);
    QFETCH(int, size);
    QFETCH(uint, channel);
    QFETCH(int, status);
    QFETCH(bool, reported);
    QFETCH(int, expected);
    fakeDevice device;
    device.setClass(deviceClass);
    device.block.u8(247, alarmChannels ? 0x04 : 0x00);
    wrapper_chstatus parser;
    for (int i = 0; i < 4; ++i)
        parser.set_online(i, 5);
    send(parser, device, 190, devStatPayload(channel, status, size_t(size)));
    QCOMPARE(parser.online(2), expected);
    QCOMPARE(device.reports(), size_t(reported ? 1 : 0));
    if (reported)
        QCOMPARE(device.lastReport(), (std::vector<int>{5, 5, expected, 5}));
}

void tst_wrapperchstatus::zeroChannels()
{
    fakeDevice device;
    device.setClass(3);
    device.channels = 0;
    wrapper_chstatus parser;
    send(parser, device, 190, devStatPayload(0, 2, 36));
    QCOMPARE(device.log.items(), std::vector<std::string>{"[10.0.0.1] ===channel_status:{}\n"});
    sendText(parser, device, 65501, channelItems({"Online"}));
    QCOMPARE(device.log.size(), size_t(2));
    QCOMPARE(device.log.items().back(), std::string("[10.0.0.1] ===channel_status:{}\n"));
    QCOMPARE(device.messages.size(), size_t(0));
    // The entry is still in the table.
    QCOMPARE(parser.link_code(0), 1);
}

// ---- 611 ----------------------------------------------------------------------------------------------------

void tst_wrapperchstatus::channelRecords()
{
    fakeDevice device;
    device.setClass(3);
    wrapper_chstatus parser;
    std::vector<channelRecord> records(4);
    records[1].state = 0;
    records[2] = {3, 0, kAbility25};
    records[3] = {6, 1, 0};
    const zqTestRecord payload = recordsPayload(records);
    send(parser, device, 611, payload);
    QCOMPARE(device.lastReport(), (std::vector<int>{1, 0, 3, 1}));
    QCOMPARE(parser.video_loss(3), 1);
    QCOMPARE(parser.record_count(), size_t(4));
    for (size_t i = 0; i < 4; ++i) {
        const wrapper_chstatus::record stored = parser.stored_record(i);
        QVERIFY(std::memcmp(stored.data(), payload.chars() + i * kRecord, kRecord) == 0);
    }
    QVERIFY(device.logged("[10.0.0.1] ===channel_status:{1031}\n"));
    // Not active: the parser does not apply.
    device.active = false;
    records[0].state = 0;
    send(parser, device, 611, recordsPayload(records));
    QCOMPARE(parser.online(0), 1);
    QCOMPARE(device.reports(), size_t(1));
}

void tst_wrapperchstatus::channelRecordKeys()
{
    fakeDevice device;
    device.setClass(3);
    device.channels = 1;
    zqTestRecord p(kRecord);
    p.u32(0, 312).u64(8, 0x1122334455667788ull).text(16, "CH01").bytes(36, QByteArray::fromHex("02fffe0102030405"));
    p.u8(44, 6).u8(45, 200).u8(46, 9).u32(48, 7).u32(52, kAbility25 | 1).text(56, "Front door").u8(184, 0xFF);
    p.u8(185, 3).u32(192, 0xFFFFFFFF);
    for (size_t k = 0; k < 8; ++k)
        p.u32(196 + 4 * k, uint32_t(k + 1));
    // Texts that fill their fields to the end, as the next field begins.
    zqTestRecord full = p;
    full.text(16, std::string(20, 'N')).u8(36, 'S').text(56, std::string(128, 'E')).u8(184, 'M');
    wrapper_chstatus parser;
    const Json::Value v = parser.parse_channel_status(device.view(), 611, p.chars(), p.size());
    QCOMPARE(zqCompact(v), QString(R"([{"Abilities":33554433,"AbilitiesArr":[1,2,3,4,5,6,7,8],"AbilitiesEx":4294967295,)"
                                   R"("AlarmSchedule":6,"ChannelNum":200,"CurChnName":"CH01","CurChnState":2,)"
                                   R"("CurRecType":-2,"DevTypeH":287454020,"DevTypeL":1432778632,"HddState":4,)"
                                   R"("IOState":2,"IPCDevTypeFlag":9,"MDSchedule":5,"MDState":1,"ProtocolType":7,)"
                                   R"("RecState":-1,"VLossState":3,"chnMode":-1,"chnName_EX":"Front door",)"
                                   R"("u8WirelessIpcType":3}])"));
    const Json::Value w = parser.parse_channel_status(device.view(), 611, full.chars(), full.size());
    QCOMPARE(w[0]["CurChnName"].asString(), std::string(20, 'N'));
    QCOMPARE(w[0]["chnName_EX"].asString(), std::string(128, 'E'));
}

void tst_wrapperchstatus::channelRecordsOtherClasses()
{
    for (int deviceClass : {0, 4, 5}) {
        fakeDevice device;
        device.setClass(deviceClass);
        wrapper_chstatus parser;
        parser.set_online(0, 9);
        std::vector<channelRecord> records(4);
        records[0].abilities = kAbility25;
        send(parser, device, 611, recordsPayload(records));
        QCOMPARE(parser.record_count(), size_t(4));
        QCOMPARE(parser.online(0), 9);
        QCOMPARE(device.messages.size(), size_t(0));
        QCOMPARE(device.log.size(), size_t(0));
    }
}

void tst_wrapperchstatus::channelRecordsRefused_data()
{
    QTest::addColumn<int>("stride");
    QTest::addColumn<int>("size");
    QTest::newRow("record size 0") << 0 << 4 * 312;
    QTest::newRow("negative record size") << -312 << 4 * 312;
    QTest::newRow("one byte short") << 312 << 4 * 312 - 1;
    QTest::newRow("three records of four") << 312 << 3 * 312;
    QTest::newRow("wide records, too few") << 1000 << 3 * 1000 + 312;
    QTest::newRow("record size overflowing") << 0x7FFFFFFF << 4 * 312;
    QTest::newRow("empty") << 312 << 0;
}

void tst_wrapperchstatus::channelRecordsRefused()
{
    QFETCH(int, stride);
    QFETCH(int, size);
    fakeDevice device;
    device.setClass(3);
    wrapper_chstatus parser;
    std::vector<channelRecord> records(4);
    records[2].abilities = kAbility25;
    send(parser, device, 611, recordsPayload(records));
    QCOMPARE(device.reports(), size_t(1));
    const wrapper_chstatus::record before = parser.stored_record(2);

    std::vector<channelRecord> bad(4);
    for (channelRecord &r : bad)
        r.state = 0;
    zqTestRecord payload =
        size ? recordsPayload(bad, stride > 0 && stride <= 1000 ? stride : 312, size_t(size)) : zqTestRecord(0);
    if (size >= 4)
        payload.u32(0, uint32_t(stride));
    send(parser, device, 611, payload);
    // Nothing is lost: the records, the values and the reports stay as they were, and the log says why.
    QCOMPARE(parser.record_count(), size_t(4));
    QVERIFY(parser.stored_record(2) == before);
    QCOMPARE(parser.online(0), 1);
    QCOMPARE(device.reports(), size_t(1));
    QVERIFY(device.logged("[10.0.0.1] call <channel_status> error:"));
}

void tst_wrapperchstatus::channelRecordStride_data()
{
    QTest::addColumn<int>("stride");
    QTest::newRow("wider than the layout") << 400;
    QTest::newRow("the layout") << 312;
    QTest::newRow("narrower than the layout") << 100;
}

void tst_wrapperchstatus::channelRecordStride()
{
    QFETCH(int, stride);
    fakeDevice device;
    device.setClass(3);
    wrapper_chstatus parser;
    // Every byte that is no field of the test is filler, so that a record taking bytes past its own size shows.
    zqTestRecord payload(4 * size_t(stride));
    for (size_t i = 0; i < payload.size(); ++i)
        payload.u8(i, 0x55);
    for (size_t i = 0; i < 4; ++i)
        payload.u32(i * size_t(stride), uint32_t(stride)).u8(i * size_t(stride) + 36, i % 2 ? 0 : 2).u32(i * size_t(stride) + 52, 0);
    send(parser, device, 611, payload);
    QCOMPARE(device.lastReport(), (std::vector<int>{1, 0, 1, 0}));
    for (size_t i = 0; i < 4; ++i) {
        const wrapper_chstatus::record r = parser.stored_record(i);
        const size_t kept = std::min(size_t(stride), kRecord);
        QVERIFY(std::memcmp(r.data(), payload.chars() + i * size_t(stride), kept) == 0);
        QVERIFY(std::all_of(r.begin() + long(kept), r.end(), [](uint8_t b) { return b == 0; }));
    }
}

void tst_wrapperchstatus::otherNumbers()
{
    fakeDevice device;
    device.setClass(3);
    wrapper_chstatus parser;
    const zqTestRecord payload = devStatPayload(1, 2, 36);
    for (uint16_t number : {uint16_t(287), uint16_t(610), uint16_t(65500), uint16_t(0)})
        send(parser, device, number, payload);
    sendText(parser, device, 190, R"({"data":{}})");
    sendText(parser, device, 65503, R"({"data":{}})");
    QCOMPARE(parser.online(1), 0);
    QCOMPARE(device.messages.size(), size_t(0));
    QCOMPARE(device.log.size(), size_t(0));
}

// ---- 65500 --------------------------------------------------------------------------------------------------

void tst_wrapperchstatus::httpDeviceInfo()
{
    fakeDevice device;
    device.channels = 0;
    wrapper_chstatus parser;
    sendText(parser, device, 65500,
             R"({"result":"success","data":{"channel_num":8,"analog_channel_num":2,"preview_num":6,)"
             R"("dev_type":18446744073709551615,"support_playback_new_rec_detail":true,)"
             R"("support_playback_new_rec_file_download":true,"talkback":"TalkHalf","support_ai_pic_report":false,)"
             R"("device_preview_AI_item":["face"]}})");
    QCOMPARE(device.channels, 8);
    const wrapper_devinfo info(device.block.data(), device.block.size());
    QCOMPARE(info.channel_count(), 8);
    QCOMPARE(info.analog_channels(), 2);
    QCOMPARE(info.preview_num(), 6);
    QCOMPARE(info.device_type(), ~uint64_t(0));
    wrapper_chstatus::http_flags f = parser.flags();
    QVERIFY(f.new_record_detail && f.new_record_download && f.ai_picture_report && f.talk_half && !f.talk_full);
    // Nothing is reported.
    QCOMPARE(device.messages.size(), size_t(0));
    QCOMPARE(device.log.size(), size_t(0));

    // The talk flags are only ever set; the others follow the last message.
    sendText(parser, device, 65500, R"({"data":{"channel_num":8,"talkback":"TalkFull","device_preview_AI_item":[]}})");
    f = parser.flags();
    QVERIFY(f.talk_half && f.talk_full && !f.new_record_detail && !f.new_record_download && !f.ai_picture_report);
    sendText(parser, device, 65500, R"({"data":{"channel_num":8,"support_ai_pic_report":true}})");
    QVERIFY(parser.flags().ai_picture_report);
    sendText(parser, device, 65500, R"({"data":{"channel_num":8,"device_preview_AI_item":""}})");
    QVERIFY(!parser.flags().ai_picture_report);
    sendText(parser, device, 65500, R"({"data":{"channel_num":8,"device_preview_AI_item":{"a":1}}})");
    QVERIFY(parser.flags().ai_picture_report);
    // Missing members read as 0.
    QCOMPARE(wrapper_devinfo(device.block.data()).device_type(), uint64_t(0));
    QCOMPARE(wrapper_devinfo(device.block.data()).analog_channels(), 0);
}

void tst_wrapperchstatus::httpDeviceInfoLimits()
{
    fakeDevice device;
    wrapper_chstatus parser;
    sendText(parser, device, 65500, R"({"data":{"channel_num":300,"analog_channel_num":300,"preview_num":-4}})");
    QCOMPARE(device.channels, 256);
    const wrapper_devinfo info(device.block.data(), device.block.size());
    // The block's own form of 256 channels.
    QCOMPARE(int(device.block.data()[166]), 255);
    QCOMPARE(info.channel_count(), 256);
    QCOMPARE(info.analog_channels(), 255);
    QCOMPARE(info.preview_num(), 0);
    QVERIFY(device.logged("channel_num 300 taken as 256"));
    sendText(parser, device, 65500, R"({"data":{"channel_num":256}})");
    QCOMPARE(device.channels, 256);
    QCOMPARE(int(device.block.data()[166]), 255);
}

void tst_wrapperchstatus::httpDeviceInfoRefused_data()
{
    QTest::addColumn<QString>("data");
    QTest::newRow("channel_num as text") << R"({"channel_num":"8"})";
    QTest::newRow("channel_num negative") << R"({"channel_num":-1})";
    QTest::newRow("channel_num fraction") << R"({"channel_num":2.5})";
    QTest::newRow("channel_num too large") << R"({"channel_num":4294967296})";
    QTest::newRow("analog_channel_num as list") << R"({"channel_num":8,"analog_channel_num":[2]})";
    QTest::newRow("preview_num as boolean") << R"({"channel_num":8,"preview_num":true})";
    QTest::newRow("flag as text") << R"({"channel_num":8,"support_playback_new_rec_detail":"yes"})";
    QTest::newRow("flag as number") << R"({"channel_num":8,"support_ai_pic_report":1})";
    QTest::newRow("dev_type negative") << R"({"channel_num":8,"dev_type":-1})";
    QTest::newRow("dev_type as text") << R"({"channel_num":8,"dev_type":"1"})";
    QTest::newRow("talkback as number") << R"({"channel_num":8,"talkback":1})";
}

void tst_wrapperchstatus::httpDeviceInfoRefused()
{
    QFETCH(QString, data);
    fakeDevice device;
    device.channels = 4;
    device.block.u8(166, 4).u8(245, 1).u64(0, 42);
    const zqTestRecord before = device.block;
    wrapper_chstatus parser;
    sendText(parser, device, 65500, R"({"data":{"support_playback_new_rec_detail":true,"talkback":"TalkHalf"}})");
    QCOMPARE(device.channels, 0);
    device.channels = 4;
    device.block = before;
    sendText(parser, device, 65500, "{\"data\":" + data.toStdString() + "}");
    QCOMPARE(device.channels, 4);
    QVERIFY(std::memcmp(device.block.data(), before.chars(), before.size()) == 0);
    QVERIFY(parser.flags().new_record_detail);
    QVERIFY(parser.flags().talk_half);
    QVERIFY(device.logged("[10.0.0.1] call <http_device_info> error:"));
}

// ---- 65501 --------------------------------------------------------------------------------------------------

void tst_wrapperchstatus::connectStatus_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    const char *const texts[] = {"Offline", "Online", "Sleep", "Connect", "Privacy_Mode", "UnAuther", "BandLimit",
                                 "NotConfigured", "FailConnectNetwork", "Connecting", "NotActivate", "NotPaired",
                                 "ResolutionExceed", "ExceedLoginNumber", "WeakPassword", "LoginBlock"};
    const int codes[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (size_t i = 0; i < 16; ++i)
        QTest::newRow(texts[i]) << texts[i] << codes[i];
    QTest::newRow("other case") << "online" << -1;
    QTest::newRow("with a blank") << "Online " << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("code 2 has no text") << "2" << -1;
}

void tst_wrapperchstatus::connectStatus()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QCOMPARE(wrapper_chstatus::connect_status_code(text.toStdString()), code);
    fakeDevice device;
    device.channels = 1;
    wrapper_chstatus parser;
    sendText(parser, device, 65501, channelItems({text.toStdString()}));
    QCOMPARE(parser.link_code(0), code);
    QCOMPARE(device.lastReport(), std::vector<int>{code});
    QCOMPARE(device.log.items().back(), "[10.0.0.1] ===channel_status:{" + std::to_string(code) + "}\n");
}

void tst_wrapperchstatus::httpChannelInfo()
{
    fakeDevice device;
    device.channels = 3;
    device.active = false;  // not consulted for channel information
    wrapper_chstatus parser;
    sendText(parser, device, 65501, R"({"data":{"channel_param":{"items":[
        {"channel":"CH1","connect_status":"Online","ability":["Mainstream","Substream","Ptz","Unknown",7]},
        {"channel":"A-very-long-channel-id","connect_status":"Sleep","ability":["TalkHalf","TalkFull","Fisheye"]},
        {"channel":7,"connect_status":"Offline","ability":"Ptz"},
        {"channel":"CH4","connect_status":"Online","ability":["NewPtz","Mobilestream"]}]}}})");
    QCOMPARE(device.lastReport(), (std::vector<int>{1, 3, 0}));
    QCOMPARE(parser.link_id(0), std::string("CH1"));
    QCOMPARE(parser.link_id(1), std::string("A-very-long-cha"));
    QCOMPARE(parser.link_id(2), std::string());
    QCOMPARE(parser.link_id(3), std::string("CH4"));
    QCOMPARE(parser.link_code(3), 1);
    QCOMPARE(int(parser.abilities(0)), wrapper_chstatus::Mainstream | wrapper_chstatus::Substream | wrapper_chstatus::Ptz);
    QCOMPARE(int(parser.abilities(1)), wrapper_chstatus::TalkHalf | wrapper_chstatus::TalkFull | wrapper_chstatus::Fisheye);
    QCOMPARE(int(parser.abilities(2)), 0);
    QCOMPARE(int(parser.abilities(3)), wrapper_chstatus::NewPtz | wrapper_chstatus::Mobilestream);
    // Abilities are only ever set; an identifier that is no text leaves the one before.
    sendText(parser, device, 65501, R"({"data":{"channel_param":{"items":[
        {"channel":null,"connect_status":"Offline","ability":["Fisheye"]}]}}})");
    QCOMPARE(int(parser.abilities(0)),
             wrapper_chstatus::Mainstream | wrapper_chstatus::Substream | wrapper_chstatus::Ptz | wrapper_chstatus::Fisheye);
    QCOMPARE(parser.link_id(0), std::string("CH1"));
    QCOMPARE(device.lastReport(), (std::vector<int>{0, 3, 0}));
    // Without a callback the log entry is still written.
    device.withCallback = false;
    sendText(parser, device, 65501, channelItems({"Online", "Online", "Online"}));
    QCOMPARE(device.log.items().back(), std::string("[10.0.0.1] ===channel_status:{111}\n"));
    QCOMPARE(device.reports(), size_t(2));
}

void tst_wrapperchstatus::httpChannelInfoLimits()
{
    fakeDevice device;
    device.channels = 256;
    wrapper_chstatus parser;
    std::vector<std::string> statuses(300, "Online");
    statuses[255] = "Sleep";
    statuses[256] = "Offline";
    sendText(parser, device, 65501, channelItems(statuses));
    const std::vector<int> report = device.lastReport();
    QCOMPARE(report.size(), size_t(256));
    QCOMPARE(report.back(), 3);
    QCOMPARE(parser.link_code(256), 0);
    QCOMPARE(parser.link_id(255), std::string("CH256"));
    // An empty list reports nothing.
    sendText(parser, device, 65501, R"({"data":{"channel_param":{"items":[]}}})");
    sendText(parser, device, 65501, R"({"data":{}})");
    QCOMPARE(device.reports(), size_t(1));
    QCOMPARE(device.log.size(), size_t(1));
}

void tst_wrapperchstatus::httpChannelInfoRefused_data()
{
    QTest::addColumn<QString>("data");
    QTest::newRow("connect_status missing") << R"({"channel_param":{"items":[{"channel":"CH1"}]}})";
    QTest::newRow("connect_status as number")
        << R"({"channel_param":{"items":[{"channel":"CH1","connect_status":"Online"},{"connect_status":1}]}})";
    QTest::newRow("item as text") << R"({"channel_param":{"items":["Online"]}})";
    QTest::newRow("items as object") << R"({"channel_param":{"items":{"connect_status":"Online"}}})";
    QTest::newRow("channel_param as list") << R"({"channel_param":[{"connect_status":"Online"}]})";
}

void tst_wrapperchstatus::httpChannelInfoRefused()
{
    QFETCH(QString, data);
    fakeDevice device;
    device.channels = 2;
    wrapper_chstatus parser;
    sendText(parser, device, 65501, channelItems({"Sleep", "Sleep"}));
    sendText(parser, device, 65501, "{\"data\":" + data.toStdString() + "}");
    QCOMPARE(parser.link_code(0), 3);
    QCOMPARE(parser.link_id(0), std::string("CH1"));
    QCOMPARE(device.reports(), size_t(1));
    QVERIFY(device.logged("[10.0.0.1] call <http_channel_info> error:"));
}

// ---- 65502 --------------------------------------------------------------------------------------------------

void tst_wrapperchstatus::httpAlarm()
{
    fakeDevice device;
    wrapper_chstatus parser;
    const std::string alarm = "{ \"data\" : {\"alarm_list\":[{\"channel\":1,\"alarm type\":\"md\"}]} }\n";
    sendText(parser, device, 65502, alarm);
    QCOMPARE(device.messages.items(), (std::vector<named>{{"MsgHttpAlarmInfo", alarm}}));
    // Only the given length counts, and the text handed on ends there.
    const std::string longer = alarm + "garbage";
    parser.on_http_device_message(device.view(), 65502, longer.data(), alarm.size());
    QCOMPARE(device.messages.items().back().text, alarm);
    // Not while the callbacks are off, and not without a callback.
    device.active = false;
    sendText(parser, device, 65502, alarm);
    device.active = true;
    device.withCallback = false;
    sendText(parser, device, 65502, alarm);
    QCOMPARE(device.messages.size(), size_t(2));
}

void tst_wrapperchstatus::httpNotJson_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("not JSON") << QByteArray("not json");
    QTest::newRow("list") << QByteArray(R"([{"data":{}}])");
    QTest::newRow("data as list") << QByteArray(R"({"data":[]})");
    QTest::newRow("data as text") << QByteArray(R"({"data":"{}"})");
    QTest::newRow("no data") << QByteArray(R"({"result":"success"})");
    QTest::newRow("cut short") << QByteArray(R"({"data":{"channel_num":2})");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("NUL inside") << QByteArray("{\"data\":{}}\0{", 13);
}

void tst_wrapperchstatus::httpNotJson()
{
    QFETCH(QByteArray, text);
    for (uint16_t number : {uint16_t(65500), uint16_t(65501), uint16_t(65502)}) {
        fakeDevice device;
        device.channels = 2;
        wrapper_chstatus parser;
        parser.on_http_device_message(device.view(), number, text.constData(), size_t(text.size()));
        QCOMPARE(device.channels, 2);
        QCOMPARE(device.messages.size(), size_t(0));
        QVERIFY(device.logged("[10.0.0.1] call <http_device_message> error:"));
    }
    fakeDevice device;
    wrapper_chstatus parser;
    parser.on_http_device_message(device.view(), 65502, nullptr, 10);
    QCOMPARE(device.messages.size(), size_t(0));
}

void tst_wrapperchstatus::resetAndFree()
{
    fakeDevice device;
    device.setClass(3);
    wrapper_chstatus parser;
    send(parser, device, 611, recordsPayload(std::vector<channelRecord>(4)));
    send(parser, device, 189, vlossPayload({{1, true}}));
    sendText(parser, device, 65501, channelItems({"Online", "Sleep"}));
    sendText(parser, device, 65500, R"({"data":{"channel_num":4,"talkback":"TalkFull"}})");
    parser.free_records();
    QCOMPARE(parser.record_count(), size_t(0));
    QCOMPARE(parser.online(0), 1);
    parser.reset();
    QCOMPARE(parser.online(0), 0);
    QCOMPARE(parser.link_code(1), 0);
    QCOMPARE(parser.link_id(1), std::string());
    QVERIFY(!parser.flags().talk_full);
    // The first channel report after a login.
    for (int i = 0; i < 4; ++i)
        parser.set_online(i, 1);
    parser.report_online(device.view());
    QCOMPARE(device.lastReport(), (std::vector<int>{1, 1, 1, 1}));
    QCOMPARE(device.log.items().back(), std::string("[10.0.0.1] ===channel_status:{1111}\n"));
}

// ---- Virtual devices, through the call surface ---------------------------------------------------------------

namespace {

std::vector<int> onlineOf(const std::string &report)
{
    std::vector<int> values;
    const Json::Value parsed = zqParse(report);
    for (const Json::Value &one : parsed["channel status"])
        values.push_back(one["online"].asInt());
    return values;
}

// Waits until the last "ZQSDKChannelStatusEx" report holds these values.
bool reportIs(const zqWrapperProbe &probe, const std::vector<int> &values)
{
    return probe.messages.waitFor([&](const std::vector<std::pair<std::string, std::string>> &all) {
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->first == "ZQSDKChannelStatusEx")
                return onlineOf(it->second) == values;
        return false;
    });
}

size_t reportCount(const std::vector<std::pair<std::string, std::string>> &all)
{
    return size_t(std::count_if(all.begin(), all.end(), [](const auto &m) { return m.first == "ZQSDKChannelStatusEx"; }));
}

size_t reportCount(const zqWrapperProbe &probe) { return reportCount(probe.messages.items()); }

const wrapper_chstatus &tablesOf(void *device) { return wrapper_device::of(device)->channel_status(); }

}  // namespace

void tst_wrapperchstatus::realOwnDevice()
{
    // A recorder is asked for its channel records at login, and its answer reaches the message callback.
    zqWrapperProbe probe;
    void *device = zqLoggedIn(probe, m_recorder->mediaPort());
    QVERIFY(device);
    QVERIFY(reportIs(probe, {1, 1, 1, 1}));
    QVERIFY(zqWaitUntil([&] { return tablesOf(device).record_count() == 4; }));
    // A channel goes offline: the device reports it alone (190) and with all records (611).
    m_recorder->setChannelOnline(2, false);
    QVERIFY(reportIs(probe, {1, 1, 0, 1}));
    QVERIFY(zqWaitUntil([&] { return tablesOf(device).stored_record(2)[36] == 0; }));
    m_recorder->setChannelOnline(2, true);
    QVERIFY(reportIs(probe, {1, 1, 1, 1}));
    QCOMPARE(sdkwrapper_destroy_device(0, device), 0);
}

void tst_wrapperchstatus::realHybridDevice()
{
    zqWrapperProbe probe;
    void *device = zqLoggedIn(probe, m_hybrid->mediaPort());
    QVERIFY(device);
    QVERIFY(reportIs(probe, {1, 1, 1, 1}));
    // Analog channel 1 loses its video.
    const size_t before = reportCount(probe);
    m_hybrid->injectAlarm(1, "videoloss");
    QVERIFY(reportIs(probe, {1, 0, 1, 1}));
    QCOMPARE(tablesOf(device).video_loss(1), 1);
    // The channel records carry the loss as well, and a connected analog channel without video stays at 0.
    sdkwrapper_simple_cmd ask{890, 611, nullptr, 0};
    QCOMPARE(sdkwrapper_send_simple_cmd(0, device, &ask), 0);
    QVERIFY(probe.messages.waitFor([&](const std::vector<std::pair<std::string, std::string>> &all) {
        return reportCount(all) >= before + 2;
    }));
    QVERIFY(reportIs(probe, {1, 0, 1, 1}));
    QCOMPARE(sdkwrapper_destroy_device(0, device), 0);
}

void tst_wrapperchstatus::realHttpDevice()
{
    zqWrapperProbe probe;
    void *device = zqLoggedIn(probe, m_api->httpPort(), "http");
    QVERIFY(device);
    // The channel information of the login reaches the message callback with the login's success.
    QVERIFY(reportIs(probe, {1, 1}));
    QCOMPARE(sdkwrapper_get_channel_num(0, device), 2);
    const wrapper_chstatus &tables = tablesOf(device);
    QCOMPARE(tables.link_id(1), std::string("CH2"));
    QVERIFY(tables.abilities(0) & wrapper_chstatus::Ptz);
    QVERIFY(tables.flags().talk_half);
    QVERIFY(tables.flags().new_record_detail);
    // Alarms of the device go on as they came.
    Json::Value alarm;
    alarm["alarm_list"][0]["alarm type"] = "md";
    alarm["alarm_list"][0]["channel"] = 1;
    // The library asks for alarms in a long poll; an alarm raised before it asks is raised again.
    bool passed = false;
    for (int attempt = 0; attempt < 10 && !passed; ++attempt) {
        m_api->injectHttpAlarm(alarm);
        passed = probe.messages.waitFor(
            [](const std::vector<std::pair<std::string, std::string>> &all) {
                return std::any_of(all.begin(), all.end(), [](const auto &m) {
                    return m.first == "MsgHttpAlarmInfo" &&
                           zqParse(m.second)["data"]["alarm_list"][0]["alarm type"] == "md";
                });
            },
            1000);
    }
    QVERIFY(passed);
    QCOMPARE(sdkwrapper_destroy_device(0, device), 0);
}

ZQ_TEST_MAIN(tst_wrapperchstatus)
#include "tst_wrapperchstatus.moc"
