// Parameter query and set of the own kind, through the registry of parameter pages, with a small test page.

#include "cparambase.h"
#include "cparammap.h"
#include "jsonpage.h"
#include "wrapper_device.h"
#include "zqtesthome.h"
#include "zqwrappertestkit.h"

#include <QtTest>

#include <atomic>
#include <string>

namespace {

constexpr int32_t kTestPage = 7001;

// Answers by form with what it was asked; "no_right" for the default set, a set of "deny" refused for rights.
class testPage : public CParamBase
{
public:
    static std::atomic<int> calls;
    static std::atomic<wrapper_device *> lastDevice;
    static std::string answer;  // of getTempParam, set by the tests

    std::string getChParam(int channel) override { return seen("ch " + std::to_string(channel)); }
    std::string getChParamEx(int type) override { return seen("ex " + std::to_string(type)); }
    std::string getParamByData(const std::string &data) override { return seen("data " + data); }
    std::string getParam(bool defaults) override { return seen(defaults ? kNoRight : "param"); }
    std::string getTempParam() override { return seen(answer); }
    int setParam(const std::string &param) override
    {
        seen(param);
        return param == "deny" ? set_no_right : set_done;
    }
    int setChParam(int channel, const std::string &) override
    {
        seen("");
        return channel == 1 ? set_done : set_failed;
    }

private:
    std::string seen(const std::string &text)
    {
        ++calls;
        lastDevice = device();
        return text;
    }
};

std::atomic<int> testPage::calls{0};
std::atomic<wrapper_device *> testPage::lastDevice{nullptr};
std::string testPage::answer;

void makePages(CParamMap &map) { map.add(kTestPage, std::make_unique<testPage>()); }

std::string request(int32_t message, int type, const std::string &data = std::string())
{
    Json::Value r;
    r["message"] = message;
    r["type"] = type;
    if (!data.empty())
        r["data"] = data;
    return zqCompact(r).toStdString();
}

}  // namespace

class tst_wrapperparam : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init() { testPage::calls = 0; }
    void query_data();
    void query();
    void answerBuffer_data();
    void answerBuffer();
    void set_data();
    void set();
    void refused();
    void jsonPage_data();
    void jsonPage();

private:
    zqdevsim m_sim;
    zqWrapperProbe m_probe;
    void *m_device = nullptr;
};

void tst_wrapperparam::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    QCOMPARE(m_sim.addDevice(zqTestDevice("recorder", 4), &error), 0);
    ZQNetInit();
    CParamMap::setPageMaker(makePages);
    m_device = zqLoggedIn(m_probe, m_sim.device(0)->mediaPort());
    QVERIFY(m_device);
}

void tst_wrapperparam::cleanupTestCase()
{
    sdkwrapper_destroy_device(0, m_device);
    ZQNetRelease();
    m_sim.stop();
}

void tst_wrapperparam::query_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("calls");
    QTest::newRow("channel 0") << 0 << 0 << "ch 0" << 1;
    QTest::newRow("channel 3") << 3 << 0 << "ch 3" << 1;
    // Past the device's channels: the page is not asked for a channel it would index by.
    QTest::newRow("channel 254 of 4") << 254 << -1 << "" << 0;
    QTest::newRow("299") << 299 << -1 << "" << 0;
    QTest::newRow("300") << 300 << 0 << "ex 300" << 1;
    QTest::newRow("554") << 554 << 0 << "ex 554" << 1;
    QTest::newRow("555") << 555 << -1 << "" << 0;
    QTest::newRow("by data") << 900 << 0 << "data {\"a\":1}" << 1;
    QTest::newRow("param") << 1000 << 0 << "param" << 1;
    QTest::newRow("defaults, no right") << 1200 << -18 << "" << 1;
    QTest::newRow("not served") << 1300 << -1 << "" << 0;
}

void tst_wrapperparam::query()
{
    QFETCH(int, type);
    QFETCH(int, result);
    QFETCH(QString, answer);
    QFETCH(int, calls);
    char buffer[256] = "untouched";
    const std::string json = request(kTestPage, type, "{\"a\":1}");
    QCOMPARE(sdkwrapper_query_param(0, m_device, json.c_str(), buffer, int(sizeof buffer)), result);
    QCOMPARE(QString(buffer), result == 0 ? answer : QString("untouched"));
    QCOMPARE(testPage::calls.load(), calls);
    if (calls)
        QCOMPARE(testPage::lastDevice.load(), wrapper_device::of(m_device));
}

void tst_wrapperparam::answerBuffer_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("result");
    QTest::newRow("size minus one") << 15 << 0;
    QTest::newRow("size") << 16 << -6;
    QTest::newRow("empty") << 0 << -6;
}

void tst_wrapperparam::answerBuffer()
{
    QFETCH(int, length);
    QFETCH(int, result);
    testPage::answer = std::string(size_t(length), 'a');
    char buffer[16];
    QCOMPARE(sdkwrapper_query_param(0, m_device, request(kTestPage, 1100).c_str(), buffer, int(sizeof buffer)), result);
    if (result == 0)
        QCOMPARE(std::string(buffer), testPage::answer);
}

void tst_wrapperparam::set_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("param");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("calls");
    QTest::newRow("set") << 2000 << "{}" << 0 << 1;
    QTest::newRow("no right") << 2000 << "deny" << -18 << 1;
    QTest::newRow("channel 1") << 1 << "{}" << 0 << 1;
    QTest::newRow("channel 2 failed") << 2 << "{}" << -1 << 1;
    QTest::newRow("255, no call") << 255 << "{}" << -1 << 0;
    QTest::newRow("channel past the device's") << 4 << "{}" << -1 << 0;
    // A page that does not set this form never reports a set that did not happen.
    QTest::newRow("800 not served") << 800 << "{}" << -1 << 0;
}

void tst_wrapperparam::set()
{
    QFETCH(int, type);
    QFETCH(QString, param);
    QFETCH(int, result);
    QFETCH(int, calls);
    QCOMPARE(sdkwrapper_set_param(0, m_device, request(kTestPage, type).c_str(), param.toUtf8().constData()), result);
    QCOMPARE(testPage::calls.load(), calls);
}

void tst_wrapperparam::refused()
{
    char buffer[64];
    QCOMPARE(sdkwrapper_query_param(0, m_device, request(kTestPage + 1, 1000).c_str(), buffer, 64), -11);
    QCOMPARE(sdkwrapper_set_param(0, m_device, request(kTestPage + 1, 2000).c_str(), "{}"), -11);
    QCOMPARE(sdkwrapper_query_param(0, m_device, "[1]", buffer, 64), -3);
    QCOMPARE(sdkwrapper_set_param(0, m_device, "{", "{}"), -3);
    QCOMPARE(sdkwrapper_query_param(0, m_device, R"({"message":"7001","type":1000})", buffer, 64), -3);
    QCOMPARE(sdkwrapper_query_param(0, m_device, R"({"message":4294967296,"type":1000})", buffer, 64), -11);
    QCOMPARE(sdkwrapper_query_param(0, nullptr, request(kTestPage, 1000).c_str(), buffer, 64), -4);
    QCOMPARE(sdkwrapper_set_param(0, nullptr, request(kTestPage, 2000).c_str(), "{}"), -4);
    QCOMPARE(testPage::calls.load(), 0);
}

void tst_wrapperparam::jsonPage_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QByteArray>("deviceAnswer");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("sent");
    QTest::newRow("answer") << R"({"get":"wifi"})" << QByteArray(R"({"result":"ok"})") << 0 << true;
    // Exactly the bytes the device gave, a zero byte among them.
    QTest::newRow("zero byte") << R"({"get":"zero"})" << QByteArray("ab\0cd", 5) << 0 << true;
    QTest::newRow("empty answer") << R"({"get":"none"})" << QByteArray() << -6 << true;
    QTest::newRow("empty data") << "" << QByteArray() << -1 << false;
    QTest::newRow("data not JSON") << "{get" << QByteArray() << -1 << false;
}

void tst_wrapperparam::jsonPage()
{
    QFETCH(QString, data);
    QFETCH(QByteArray, deviceAnswer);
    QFETCH(int, result);
    QFETCH(bool, sent);
    zqdevsimdevice *dev = m_sim.device(0);
    if (!data.isEmpty())
        dev->setParamAnswer(data.toStdString(), deviceAnswer.toStdString());
    const size_t logged = dev->log().size();
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    Json::Value r;
    r["message"] = JsonPage::kId;
    r["type"] = 900;
    r["data"] = data.toStdString();
    QCOMPARE(sdkwrapper_query_param(0, m_device, zqCompact(r).toUtf8().constData(), buffer, int(sizeof buffer)), result);
    if (result == 0)
        QCOMPARE(QByteArray(buffer, deviceAnswer.size() + 1), deviceAnswer + QByteArray(1, '\0'));
    const std::vector<std::string> log = dev->log();
    const std::string line = "query param message=429 data=" + data.toStdString();
    QCOMPARE(std::count(log.begin() + long(logged), log.end(), line), long(sent ? 1 : 0));
}

ZQ_TEST_MAIN(tst_wrapperparam)
#include "tst_wrapperparam.moc"
