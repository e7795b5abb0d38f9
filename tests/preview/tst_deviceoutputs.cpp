// The live page's device outputs: the manual alarm popup, baby mode, privacy, door and the mobile-device
// switch, their bodies and answer readers, against virtual devices over the JSON API and the media port.
#include "sdkwrapper.h"
#include "zqconfirmanswer.h"
#include "zqnettestkit.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "deviceiteminfo.h"
#include "httpobj.h"
#include "widget_confirmbox.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselistwidget.h"
#include "zqclientmsgpopup.h"
#include "zqclientsvgpushbtn.h"
#include "zqcloudsim.h"
#include "zqclientswitchbtn.h"
#include "zqcurrentuser.h"
#include "zqdeviceoutputrequests.h"
#include "zqdeviceoutputsender.h"
#include "checkcurrentpassword.h"
#include "zqclientbasetablewidget.h"
#include "zqclienticonpushbtn.h"
#include "zqclienttabwidget.h"
#include "zqclienttoolbutton.h"
#include "zqdialogbase.h"
#include "zqdoorcontrol.h"
#include "qbarcode.h"
#include "widget_qbarcode.h"
#include "zqdevbaseinfowidget.h"
#include "zqdevsession.h"
#include "zqhttptestkit.h"
#include "zqlanguagetable.h"
#include "zqmanualalarmwidget.h"
#include "zqmediadevicebed.h"
#include "zqpreview.h"
#include "zqtesthome.h"
#include "zquser.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTimer>
#include <algorithm>

using namespace deviceOutputs;

namespace {

constexpr const char *kSentinel = "(no message)";

QJsonObject parse(const QByteArray &text) { return QJsonDocument::fromJson(text).object(); }

// JSON written with single quotes, for readable tables.
QByteArray sq(const char *text) { return QByteArray(text).replace('\'', '"'); }

QString lastMessage() { return zqclientmsgpopup::getInstance()->message(); }

void resetMessage() { zqclientmsgpopup::getInstance()->showMessage(QLatin1String(kSentinel)); }

void loginAs(int type, quint64 rightId)
{
    auto user = std::make_shared<zquser>();
    user->id = 5;
    user->type = type;
    user->rightId = rightId;
    user->name = QStringLiteral("operator");
    zqCurrentUser::set(user);
}

// The administrator's own session may control devices; without a logged-in user nobody may.
void loginAdministrator() { loginAs(0, 1); }
void loginWithoutRight() { zqCurrentUser::clear(); }

// Runs action on the next modal dialog whose content is a T, once; counts the dialogs it saw.
template <typename T>
void onNextModal(std::function<void(zqdialogbase *, T *)> action, int *shown)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action, shown] {
        auto *dialog = qobject_cast<zqdialogbase *>(QApplication::activeModalWidget());
        auto *content = dialog ? dialog->findChild<T *>() : nullptr;
        if (!content)
            return;
        timer->stop();
        timer->deleteLater();
        ++*shown;
        action(dialog, content);
    });
    timer->start();
}

// Types a password into the password dialog and confirms it.
void typePassword(zqdialogbase *, CheckCurrentPassword *check, const QString &password)
{
    check->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(password);
    check->findChild<QPushButton *>(QStringLiteral("tablebtn"))->click();
}

// Answers of relayed calls made by the tests themselves.
int g_relayAnswers = 0;
void countRelayAnswer(QObject *, const QJsonObject &, const QJsonDocument &, const QString &, const QJsonObject &,
                      const QString &)
{
    ++g_relayAnswers;
}

QJsonObject requestData(const zqdevsimapirequest &r) { return parse(QByteArray::fromStdString(r.body)).value("data").toObject(); }

} // namespace

class tst_deviceoutputs : public QObject
{
    Q_OBJECT

    zqTestDeviceHost host;
    std::unique_ptr<zqHttpTestBed> bed;
    DeviceIteminfo m_api;

    zqdevsimdevice *sim() const { return bed->device(0); }

    // Sends a request the device must answer after everything sent before, and waits for its answer: what
    // was not sent by then never will be.
    bool flush()
    {
        QSignalSpy answered(&m_api, &DeviceIteminfo::sendHttpObjSigPreviewPTZ);
        QString asked;
        if (queryBabyMode(&m_api, 0, relayTarget(), &asked) != Outcome::Sent)
            return false;
        return answered.wait(15000);
    }

    // The manual alarm state of the virtual device, asked as the page asks.
    QJsonObject manualAlarmState()
    {
        QSignalSpy got(&m_api, &DeviceIteminfo::GetHttpObjSigPreviewManualAlarm);
        m_api.m_httpObj->sendJsonRequest(kManualAlarmGetPath, QJsonObject{{"version", "1.0"}}, ManualAlarmGet,
                                         kTimeoutSeconds, true);
        if (!got.wait(15000))
            return QJsonObject();
        return manualAlarmData(got.first().at(1).toJsonObject());
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QJsonObject>();
        bed = std::make_unique<zqHttpTestBed>();
        QVERIFY(bed->started);
        QString token, cookie;
        QVERIFY(bed->apiLogin(0, token, cookie));
        m_api.m_id = 81;
        m_api.m_name = QStringLiteral("Front gate");
        m_api.m_address = QStringLiteral("127.0.0.1");
        m_api.m_webPort = quint16(bed->port(0).toInt());
        m_api.m_protocol = DeviceIteminfo::ProtocolHttp;
        m_api.m_devType = DeviceIteminfo::DevIpc;
        m_api.m_channelNum = 1;
        m_api.m_user = QStringLiteral("admin");
        m_api.m_password = QStringLiteral("admin123");
        m_api.m_token = token;
        m_api.m_cookie = cookie;
        m_api.m_supportManualAlarm = true;
        QVERIFY(zqdevsession::instance()->ensureHttp(m_api));
        host.devices.insert(81, &m_api);
        loginAdministrator();
        loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    }
    void cleanupTestCase() { zqCurrentUser::clear(); }
    void init() { loginAdministrator(); }

    // ---- Manual alarm outputs

    void alarmOutputOrder()
    {
        const QStringList answer{"CH2->1", "CH1(Gate)->2", "Local->2", "CH1->1", "Local->1"};
        QStringList sorted = answer;
        std::sort(sorted.begin(), sorted.end(), lessAlarmOutName);
        QCOMPARE(sorted, QStringList({"Local->1", "Local->2", "CH1->1", "CH1(Gate)->2", "CH2->1"}));
        // Numbers compare as numbers, not as text.
        QVERIFY(lessAlarmOutName("Local->2", "Local->10"));
        QVERIFY(lessAlarmOutName("CH2->1", "CH10->1"));
        QVERIFY(!lessAlarmOutName("CH10->1", "CH2->1"));
    }

    void alarmOutputNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("device output") << "Local->1" << "Local word->1";
        QTest::newRow("channel output") << "CH1->2" << "CH1->2";
        QTest::newRow("labelled channel output") << "CH3(Gate)->1" << "Gate->1";
        QTest::newRow("open parenthesis only") << "CH3(Gate->1" << "CH3(Gate->1";
        QTest::newRow("markup stays text") << "CH1(<b>x</b>)->1" << "<b>x</b>->1";
    }
    void alarmOutputNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(alarmOutputDisplayName(name, "Local word"), shown);
    }

    void listHeight_data()
    {
        QTest::addColumn<int>("outputs");
        QTest::addColumn<int>("height");
        QTest::newRow("three") << 3 << 3 * zqmanualalarmwidget::kItemHeight;
        QTest::newRow("twelve stop at 550") << 12 << 550;
    }
    void listHeight()
    {
        QFETCH(int, outputs);
        QFETCH(int, height);
        QJsonObject data;
        for (int i = 1; i <= outputs; ++i)
            data.insert(QStringLiteral("Local->%1").arg(i), i % 2 == 0);
        zqmanualalarmwidget popup;
        popup.setDevice(nullptr, data);
        QCOMPARE(popup.list()->count(), outputs);
        QCOMPARE(popup.list()->minimumHeight(), height);
        QCOMPARE(popup.minimumHeight(), height + popup.deviceLabel()->height());
        QVERIFY(popup.deviceLabel()->isHidden());
        QCOMPARE(popup.orderedRows().at(1)->isOn(), true);
    }

    void emptyStateObject()
    {
        resetMessage();
        zqmanualalarmwidget popup;
        popup.setDevice(&m_api, QJsonObject());
        QCOMPARE(popup.list()->count(), 0);
        QCOMPARE(lastMessage(), getLangText(zqmanualalarmwidget::kNoOutputsText));
        QCOMPARE(popup.deviceLabel()->getText(), getLangText(zqmanualalarmwidget::kDeviceText) + "Front gate");
    }

    // Flipping one switch sends the states of every output; the device keeps them and a good answer shows
    // nothing.
    void manualAlarmSetAll()
    {
        const QJsonObject before = manualAlarmState();
        QCOMPARE(before.keys(), QStringList({"CH1->1", "Local->1", "Local->2"}));
        zqmanualalarmwidget popup;
        popup.setDevice(&m_api, before);
        QCOMPARE(popup.orderedRows().size(), 3);
        QCOMPARE(popup.orderedRows().first()->name(), QStringLiteral("Local->1"));
        resetMessage();
        QSignalSpy set(&m_api, &DeviceIteminfo::SetHttpObjSigPreviewManualAlarm);
        popup.rows().value("Local->2")->switchButton()->setChecked(true);
        QVERIFY(set.wait(15000));
        QCOMPARE(set.first().at(2).toInt(), 0);
        const auto sent = sim()->apiRequests(kManualAlarmSetPath);
        QCOMPARE(int(sent.size()), 1);
        QCOMPARE(requestData(sent.back()), QJsonObject({{"CH1->1", false}, {"Local->1", false}, {"Local->2", true}}));
        QCOMPARE(lastMessage(), QString(kSentinel));
        QCOMPARE(manualAlarmState().value("Local->2").toBool(), true);
    }

    void manualAlarmRefused()
    {
        zqmanualalarmwidget popup;
        popup.setDevice(&m_api, manualAlarmState());
        sim()->setHttpFault(kManualAlarmSetPath, zqdevsimhttpfault::refusal("failed", "busy"));
        resetMessage();
        QSignalSpy set(&m_api, &DeviceIteminfo::SetHttpObjSigPreviewManualAlarm);
        popup.rows().value("CH1->1")->setState(true);
        QVERIFY(set.wait(15000));
        sim()->clearHttpFault(kManualAlarmSetPath);
        QCOMPARE(lastMessage(), getLangText(zqmanualalarmwidget::kSetFailedText));
    }

    // Without the device control right nothing is sent and the switch goes back.
    void manualAlarmDenied()
    {
        loginWithoutRight();
        zqmanualalarmwidget popup;
        popup.setDevice(&m_api, QJsonObject{{"Local->1", false}, {"Local->2", true}});
        const int before = sim()->apiRequestCount(kManualAlarmSetPath);
        resetMessage();
        popup.rows().value("Local->1")->switchButton()->setChecked(true);
        QVERIFY(flush());
        QCOMPARE(sim()->apiRequestCount(kManualAlarmSetPath), before);
        QCOMPARE(popup.rows().value("Local->1")->isOn(), false);
        QCOMPARE(popup.rows().value("Local->2")->isOn(), true);
        QCOMPARE(lastMessage(), getLangText(kNoRightText));
    }

    // A popup closed while its setting is on the way hears nothing of the answer, on either road.
    void freedPopupAnswer()
    {
        sim()->setHttpFault(kManualAlarmSetPath, zqdevsimhttpfault(300, 0, "failed"));
        auto *popup = new zqmanualalarmwidget;
        popup->setDevice(&m_api, QJsonObject{{"Local->1", false}, {"Local->2", false}, {"CH1->1", false}});
        QSignalSpy set(&m_api, &DeviceIteminfo::SetHttpObjSigPreviewManualAlarm);
        popup->rows().value("Local->1")->setState(true);
        delete popup;
        resetMessage();
        QVERIFY(set.wait(15000));
        sim()->clearHttpFault(kManualAlarmSetPath);
        QCOMPARE(lastMessage(), QString(kSentinel));
        // The relay hands over a null receiver once the popup is gone.
        const QJsonObject failed{{"body", QJsonObject{{"result", "failed"}}}};
        zqmanualalarmwidget::onManualAlarmSetAnswer(nullptr, QJsonObject{{"ret", "ok"}}, QJsonDocument(failed), {}, {},
                                                    {});
        QCOMPARE(lastMessage(), QString(kSentinel));
        zqmanualalarmwidget live;
        zqmanualalarmwidget::onManualAlarmSetAnswer(&live, QJsonObject{{"ret", "ok"}}, QJsonDocument(failed), {}, {},
                                                    {});
        QCOMPARE(lastMessage(), getLangText(zqmanualalarmwidget::kSetFailedText));
    }

    void alarmStateReport()
    {
        zqmanualalarmwidget popup;
        popup.setDevice(nullptr, QJsonObject{{"Local->1", false}, {"Local->2", false}});
        QSignalSpy change(popup.rows().value("Local->1"), &zqmanualitem::sendAlarmChange);
        const QJsonObject report{
            {"data", QJsonObject{{"alarm_list",
                                  QJsonArray{QJsonObject{{"alarm_out_state",
                                                          QJsonArray{QJsonObject{{"Local->1", true}, {"Other", true}},
                                                                     QJsonObject{{"Local->2", "x"}}}}}}}}}};
        popup.ManualAlarmRes(report);
        QCOMPARE(popup.rows().value("Local->1")->isOn(), true);
        QCOMPARE(popup.rows().value("Local->2")->isOn(), true);
        QCOMPARE(change.count(), 0);
    }

    // ---- Baby mode and privacy

    void babyMode()
    {
        QSignalSpy answers(&m_api, &DeviceIteminfo::sendHttpObjSigPreviewPTZ);
        QCOMPARE(sendBabyMode(&m_api, 0, true, relayTarget()), Outcome::Sent);
        QVERIFY(answers.wait(15000));
        QCOMPARE(answers.takeFirst().at(0).toInt(), int(BabyModeSet));
        QCOMPARE(requestData(sim()->apiRequests(kBabyModeSetPath).back()), QJsonObject({{"enable", true}, {"channel", "CH1"}}));
        QString asked;
        QCOMPARE(queryBabyMode(&m_api, 0, relayTarget(), &asked), Outcome::Sent);
        QCOMPARE(asked, QStringLiteral("CH1"));
        QVERIFY(answers.wait(15000));
        const QList<QVariant> answer = answers.takeFirst();
        QCOMPARE(answer.at(0).toInt(), int(BabyModeGet));
        const babyModeStatus status = readBabyModeStatus(answer.at(1).toJsonObject(), answer.at(2).toInt(), asked);
        QVERIFY(status.valid);
        QVERIFY(status.enable);
        // The same good answer for a query of another channel is ignored.
        QVERIFY(!readBabyModeStatus(answer.at(1).toJsonObject(), answer.at(2).toInt(), "CH2").valid);
    }

    // On the media road baby mode and the lullaby have no form; privacy goes over the JSON API.
    void privacyAndMediaRoad()
    {
        m_api.m_protocol = DeviceIteminfo::ProtocolMedia;
        const int baby = sim()->apiRequestCount(kBabyModeSetPath);
        const Outcome babyOutcome = sendBabyMode(&m_api, 0, true, relayTarget());
        const Outcome lullabyOutcome = sendStripMode(&m_api, 0, ModeLullaby, true, relayTarget());
        m_api.m_protocol = DeviceIteminfo::ProtocolHttp;
        QCOMPARE(babyOutcome, Outcome::NotSent);
        QCOMPARE(lullabyOutcome, Outcome::NotSent);
        QSignalSpy answers(&m_api, &DeviceIteminfo::sendHttpObjSigPreviewPTZ);
        QCOMPARE(sendStripMode(&m_api, 0, ModePrivacy, true, relayTarget()), Outcome::Sent);
        QVERIFY(answers.wait(15000));
        QCOMPARE(answers.first().at(0).toInt(), int(ControlBtnSet));
        QVERIFY(isGoodAnswer(answers.first().at(1).toJsonObject(), answers.first().at(2).toInt()));
        QCOMPARE(requestData(sim()->apiRequests(kControlBtnSetPath).back()),
                 QJsonObject({{"channel", "CH1"}, {"privacy_protection", true}, {"operation_type", "privacy_protection"}}));
        QCOMPARE(sim()->apiRequestCount(kBabyModeSetPath), baby);
    }

    void privacyDenied()
    {
        loginWithoutRight();
        const int before = sim()->apiRequestCount(kControlBtnSetPath);
        QCOMPARE(sendStripMode(&m_api, 0, ModePrivacy, true, relayTarget()), Outcome::Denied);
        QCOMPARE(sendStripMode(&m_api, 0, ModePrivacy, true, relayTarget(), true), Outcome::Denied);
        QVERIFY(flush());
        QCOMPARE(sim()->apiRequestCount(kControlBtnSetPath), before);
    }

    void cloudBodies()
    {
        const relayRequest lullaby = cloudModeRequest(ModeLullaby, 1, false);
        QCOMPARE(lullaby.path, QString(kCloudLullabySetPath));
        QCOMPARE(lullaby.body, parse(sq("{'version':'1.0','data':{'channel_info':{'CH2':{'operation_type':'play_stop','index':0}}}}")));
        QCOMPARE(cloudModeRequest(ModeVerticalMirror, 0, true).body,
                 parse(sq("{'version':'1.0','data':{'channel_info':{'CH1':{'vertical_mirror_enable':true}}}}")));
        QVERIFY(cloudModeRequest(ModePanorama, 0, true).path.isEmpty());
        QCOMPARE(babyModeCloudGetBody("IP_CH1"), parse(sq("{'version':'1.0','data':{'channel':['IP_CH1']}}")));
        QCOMPARE(doorBody(0, true), parse(sq("{'version':'1.0','data':{'channel_info':{'CH1':{'door_status':'Closed'}}}}")));
    }

    // ---- Door

    void door_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("lock");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QString>("status");
        QTest::newRow("lock without question") << true << true << false << int(Outcome::Sent) << 0 << "Closed";
        QTest::newRow("unlock confirmed") << true << false << true << int(Outcome::Sent) << 1 << "Unlock";
        QTest::newRow("unlock cancelled") << true << false << false << int(Outcome::Cancelled) << 1 << "";
        QTest::newRow("unlock without right") << false << false << true << int(Outcome::Denied) << 0 << "";
    }
    void door()
    {
        QFETCH(bool, right);
        QFETCH(bool, lock);
        QFETCH(bool, confirm);
        QFETCH(int, outcome);
        QFETCH(int, asked);
        QFETCH(QString, status);
        if (!right)
            loginWithoutRight();
        const int before = sim()->apiRequestCount(kDoorSetPath);
        int shown = 0;
        if (!lock && right)
            zqAnswerNextConfirmation(confirm, &shown);
        QSignalSpy answers(&m_api, &DeviceIteminfo::sendHttpObjSigPreviewPTZ);
        QCOMPARE(int(sendDoor(nullptr, &m_api, 0, lock, relayTarget())), outcome);
        QCOMPARE(shown, asked);
        if (status.isEmpty()) {
            QVERIFY(flush());
            QCOMPARE(sim()->apiRequestCount(kDoorSetPath), before);
            return;
        }
        QVERIFY(answers.wait(15000));
        QCOMPARE(answers.first().at(0).toInt(), int(DoorSet));
        QVERIFY(isGoodAnswer(answers.first().at(1).toJsonObject(), answers.first().at(2).toInt()));
        QCOMPARE(requestData(sim()->apiRequests(kDoorSetPath).back()),
                 QJsonObject({{"channel_info", QJsonObject{{"CH1", QJsonObject{{"door_status", status}}}}}}));
    }

    // A device removed while the unlock question is open gets nothing, and nothing touches it.
    void doorDeviceGone()
    {
        auto *dev = new DeviceIteminfo;
        dev->m_factoryType = DeviceIteminfo::kCloudSdk;
        dev->m_did = QStringLiteral("did-gone");
        int shown = 0;
        onNextModal<Widget_ConfirmBox>([&](zqdialogbase *, Widget_ConfirmBox *box) {
            delete dev;
            QMetaObject::invokeMethod(box, "yesRequest");
        }, &shown);
        QCOMPARE(sendDoor(nullptr, dev, 0, false, relayTarget()), Outcome::NotSent);
        QCOMPARE(shown, 1);
    }

    void doorPanel()
    {
        zqDoorControl panel;
        QSignalSpy chosen(&panel, &zqDoorControl::doorControlSig);
        panel.unlockButton()->click();
        panel.lockButton()->click();
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(chosen.at(0).at(0).toBool(), false);
        QCOMPARE(chosen.at(1).at(0).toBool(), true);
        QCOMPARE(panel.unlockButton()->toolTip(), getLangText(zqDoorControl::kUnlockText));
    }

    // ---- Mobile device

    void mobileDeviceMessages_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("text");
        QTest::addColumn<bool>("success");
        QTest::newRow("switched on") << true << "1" << 1149 << true;
        QTest::newRow("switched off") << true << "0" << 1150 << true;
        QTest::newRow("switching on failed") << false << "1" << 1152 << false;
        QTest::newRow("switching off failed") << false << "0" << 1151 << false;
    }
    void mobileDeviceMessages()
    {
        QFETCH(bool, ok);
        QFETCH(QString, value);
        QFETCH(int, text);
        QFETCH(bool, success);
        const message m = mobileDevResultMessage(ok, value);
        QCOMPARE(m.text, text);
        QCOMPARE(m.success, success);
    }

    void mobileDeviceOverHttp()
    {
        QCOMPARE(mobileDevValueFor(true), QStringLiteral("0"));
        sdkwrapper_async_param_request request;
        QByteArray json;
        const int before = sim()->apiRequestCount(kMobileDevSetPath);
        QCOMPARE(sendMobileDev(&m_api, mobileDevValueFor(true), request, json), Outcome::Sent);
        QVERIFY(QTest::qWaitFor([&] { return sim()->apiRequestCount(kMobileDevSetPath) == before + 1; }, 15000));
        const QJsonObject body = parse(QByteArray::fromStdString(sim()->apiRequests(kMobileDevSetPath).back().body));
        QCOMPARE(body, parse(sq("{'msgType':'setMobileDevInfo','data':{'MobileDevEnable':'0'}}")));
        loginWithoutRight();
        QCOMPARE(sendMobileDev(&m_api, "1", request, json), Outcome::Denied);
    }

    // Over the media port the device's answer reaches SetUsbJsonData; an answer that is not one says nothing.
    void mobileDeviceOverMediaPort_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("result");
        QTest::newRow("success") << QString::fromUtf8(sq("{'msgType':'setMobileDevInfo','data':{'result':'success'}}")) << 1;
        QTest::newRow("refused") << QString::fromUtf8(sq("{'msgType':'setMobileDevInfo','data':{'result':'fail'}}")) << 0;
        QTest::newRow("other message") << QString::fromUtf8(sq("{'msgType':'getMobileDevInfo','data':{'result':'success'}}")) << -1;
        QTest::newRow("empty data") << QString::fromUtf8(sq("{'msgType':'setMobileDevInfo','data':{}}")) << -1;
    }
    void mobileDeviceOverMediaPort()
    {
        QFETCH(QString, answer);
        QFETCH(int, result);
        zqMediaDeviceBed media;
        std::string error;
        QVERIFY2(media.start(zqTestDevice("ipc", 1), 82, &error), error.c_str());
        QVERIFY(media.login(1));
        media.sim->device(0)->setParamAnswer("setMobileDevInfo", answer.toStdString());
        QSignalSpy usb(media.device.get(), &DeviceIteminfo::SetUsbJsonData);
        sdkwrapper_async_param_request request;
        QByteArray json;
        QCOMPARE(sendMobileDev(media.device.get(), "1", request, json), Outcome::Sent);
        if (result >= 0) {
            QVERIFY(usb.wait(15000));
            QCOMPARE(usb.first().at(0).toBool(), result == 1);
        } else {
            // The set is logged by the device before it answers; the answer is then posted at once.
            QVERIFY(QTest::qWaitFor([&] {
                for (const std::string &line : media.sim->device(0)->log())
                    if (line.find("setMobileDevInfo") != std::string::npos)
                        return true;
                return false;
            }, 15000));
            QTest::qWait(200);
            QCOMPARE(usb.count(), 0);
        }
        QVERIFY(media.stop());
    }

    // ---- The live page's buttons

    // The manual alarm button of a device asks for its outputs and shows them; a flip sends them all.
    void pageManualAlarm()
    {
        zqpreview page;
        m_api.m_nConnStatus = DeviceIteminfo::StateOnline;
        const int before = sim()->apiRequestCount(kManualAlarmSetPath);
        int shown = 0;
        QStringList rows;
        onNextModal<zqmanualalarmwidget>([&](zqdialogbase *dialog, zqmanualalarmwidget *popup) {
            for (zqmanualitem *row : popup->orderedRows())
                rows << row->name();
            popup->rows().value("CH1->1")->switchButton()->setChecked(!popup->rows().value("CH1->1")->isOn());
            QTest::qWaitFor([&] { return sim()->apiRequestCount(kManualAlarmSetPath) == before + 1; }, 15000);
            dialog->closeDialog();
        }, &shown);
        page.onBtnManualAlarmClicked(&m_api);
        QTRY_COMPARE_WITH_TIMEOUT(shown, 1, 15000);
        m_api.m_nConnStatus = DeviceIteminfo::StateLoggedOut;
        QCOMPARE(rows, QStringList({"Local->1", "Local->2", "CH1->1"}));
        QCOMPARE(sim()->apiRequestCount(kManualAlarmSetPath), before + 1);
        QCOMPARE(requestData(sim()->apiRequests(kManualAlarmSetPath).back()).size(), 3);
    }

    void pageManualAlarmRefusals_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<bool>("outputs");
        QTest::addColumn<int>("text");
        QTest::newRow("offline") << false << int(DeviceIteminfo::ProtocolHttp) << true << 1720;
        QTest::newRow("media protocol") << true << int(DeviceIteminfo::ProtocolMedia) << true << 2514;
        QTest::newRow("no outputs") << true << int(DeviceIteminfo::ProtocolHttp) << false << 2514;
    }
    void pageManualAlarmRefusals()
    {
        QFETCH(bool, online);
        QFETCH(int, protocol);
        QFETCH(bool, outputs);
        QFETCH(int, text);
        zqpreview page;
        m_api.m_nConnStatus = online ? DeviceIteminfo::StateOnline : DeviceIteminfo::StateLoggedOut;
        m_api.m_protocol = protocol;
        m_api.m_supportManualAlarm = outputs;
        const int before = sim()->apiRequestCount(kManualAlarmGetPath);
        resetMessage();
        page.onBtnManualAlarmClicked(&m_api);
        m_api.m_nConnStatus = DeviceIteminfo::StateLoggedOut;
        m_api.m_protocol = DeviceIteminfo::ProtocolHttp;
        m_api.m_supportManualAlarm = true;
        QCOMPARE(lastMessage(), getLangText(text));
        QVERIFY(flush());
        QCOMPARE(sim()->apiRequestCount(kManualAlarmGetPath), before);
        // A good answer without outputs shows no popup.
        resetMessage();
        page.showManualAlarmPopup(&page, &m_api, QJsonObject{{"result", "success"}, {"data", QJsonObject()}});
        QCOMPARE(lastMessage(), getLangText(2514));
    }

    // The mobile-device switch asks for the device's password first and turns the function to the opposite of
    // what the tree shows.
    void pageMobileDevice_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("treeShowsOn");
        QTest::addColumn<QString>("sent");
        QTest::newRow("wrong password") << "nope" << false << "";
        QTest::newRow("switch on") << "admin123" << false << "1";
        QTest::newRow("switch off") << "admin123" << true << "0";
    }
    void pageMobileDevice()
    {
        QFETCH(QString, typed);
        QFETCH(bool, treeShowsOn);
        QFETCH(QString, sent);
        zqpreview::setMobileDevStateLookup([treeShowsOn](const DeviceIteminfo *) { return treeShowsOn; });
        zqpreview page;
        const int before = sim()->apiRequestCount(kMobileDevSetPath);
        int shown = 0;
        onNextModal<CheckCurrentPassword>([&](zqdialogbase *dialog, CheckCurrentPassword *check) {
            typePassword(dialog, check, typed);
            // A wrong password keeps the dialog open; it is closed by hand.
            if (sent.isEmpty())
                dialog->closeDialog();
        }, &shown);
        page.devUSBControl(&m_api);
        zqpreview::setMobileDevStateLookup(nullptr);
        QCOMPARE(shown, 1);
        if (sent.isEmpty()) {
            QVERIFY(flush());
            QCOMPARE(sim()->apiRequestCount(kMobileDevSetPath), before);
            return;
        }
        QCOMPARE(page.mobileDevValue(), sent);
        QVERIFY(QTest::qWaitFor([&] { return sim()->apiRequestCount(kMobileDevSetPath) == before + 1; }, 15000));
        QCOMPARE(requestData(sim()->apiRequests(kMobileDevSetPath).back()).value("MobileDevEnable").toString(), sent);
        emit m_api.SetUsbJsonData(true);
        QCOMPARE(lastMessage(), getLangText(sent == "1" ? 1149 : 1150));
    }

    void pageDeviceInformation_data()
    {
        QTest::addColumn<int>("sdk");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<int>("text");
        QTest::newRow("other maker's SDK") << 1 << int(DeviceIteminfo::ProtocolHttp) << 1822;
        QTest::newRow("media protocol") << 0 << int(DeviceIteminfo::ProtocolMedia) << 2031;
    }
    void pageDeviceInformation()
    {
        QFETCH(int, sdk);
        QFETCH(int, protocol);
        QFETCH(int, text);
        zqpreview page;
        resetMessage();
        page.onBtnDevInfoClicked();
        QCOMPARE(lastMessage(), getLangText(474));
        DeviceIteminfo dev;
        dev.m_factoryType = sdk;
        dev.m_protocol = protocol;
        page.onBtnDevInfoClicked(&dev);
        QCOMPARE(lastMessage(), getLangText(text));
    }

    // The information button opens the device's pages in the page; a second device is shown in the same panel.
    void pageDeviceInformationPanel()
    {
        zqpreview::setDevInfoFactory(
            [](DeviceIteminfo *device) -> QWidget * { return new zqdevbaseinfowidget(device); },
            [](QWidget *pages, DeviceIteminfo *device) { qobject_cast<zqdevbaseinfowidget *>(pages)->setDevice(device); });
        zqpreview page;
        page.resize(1000, 700);
        page.show();
        DeviceIteminfo camera;
        camera.m_protocol = DeviceIteminfo::ProtocolHttp;
        camera.m_devType = DeviceIteminfo::DevIpc;
        camera.m_name = QStringLiteral("<b>Gate</b>");
        camera.m_address = QStringLiteral("10.0.0.7");
        camera.m_p2pId = QString(45, QLatin1Char('7'));
        // The login's facts fill rows of their own keys; a number is not a text and shows nothing.
        camera.m_devInfo = QJsonObject{{"hardware_version", "HW-2"}, {"hdd_volume", 2048}, {"qrcode_str", "qr:payload"}};
        page.onBtnDevInfoClicked(&camera);
        auto *info = page.findChild<zqdevbaseinfowidget *>();
        QVERIFY(info);
        QVERIFY(info->isVisible());
        QCOMPARE(info->device(), &camera);
        QCOMPARE(info->baseRow("device_name")->value(), camera.m_name);
        QVERIFY(info->isRowShown(info->baseRow("ip_address")));
        QVERIFY(!info->isRowShown(info->baseRow("mac_address")));
        QVERIFY(info->isRowShown(info->baseRow("p2p_id")));
        QVERIFY(!info->baseRow("p2p_id")->qrButton()->isHidden());
        QCOMPARE(info->baseRow("hardware_version")->value(), QStringLiteral("HW-2"));
        QVERIFY(!info->isRowShown(info->baseRow("hdd_volume")));
        // The QR dialog shows the ID cut to 40 characters with the login's QR payload; the row keeps the cut ID.
        int shown = 0;
        QString caption, payload;
        onNextModal<Widget_QBarcode>(
            [&](zqdialogbase *dialog, Widget_QBarcode *code) {
                caption = code->shownText();
                payload = code->barcode()->text();
                dialog->close();
            },
            &shown);
        info->baseRow("p2p_id")->qrButton()->click();
        QCOMPARE(shown, 1);
        QCOMPARE(caption, QString(40, QLatin1Char('7')));
        QCOMPARE(payload, QStringLiteral("qr:payload"));
        QCOMPARE(info->baseRow("p2p_id")->value(), caption);
        QCOMPARE(info->baseRow("device_id")->caption(), getLangText(1319) + QStringLiteral("ID"));
        // A camera offers only the base tab.
        QVERIFY(!info->tabWidget()->isTabVisible(zqdevbaseinfowidget::kTabChannels));
        QCOMPARE(info->tabWidget()->currentIndex(), int(zqdevbaseinfowidget::kTabBase));

        {
            DeviceIteminfo recorder;
            recorder.m_protocol = DeviceIteminfo::ProtocolHttp;
            recorder.m_devType = DeviceIteminfo::DevNvr;
            recorder.m_name = QStringLiteral("Yard");
            recorder.m_mac = QStringLiteral("00:11:22:33:44:55");
            recorder.m_webPort = 8080;
            recorder.m_channelNum = 12;
            recorder.m_analogNum = 10;
            page.onBtnDevInfoClicked(&recorder);
            QCOMPARE(page.findChildren<zqdevbaseinfowidget *>().size(), 1);
            QCOMPARE(info->device(), &recorder);
            QCOMPARE(info->baseRow("device_name")->value(), QStringLiteral("Yard"));
            QVERIFY(info->isRowShown(info->baseRow("mac_address")));
            QVERIFY(!info->isRowShown(info->baseRow("ip_address")));
            QVERIFY(!info->isRowShown(info->baseRow("p2p_id")));
            QVERIFY(info->baseRow("p2p_id")->qrText().isEmpty());
            QVERIFY(!info->isRowShown(info->baseRow("hardware_version")));
            QVERIFY(info->baseRow("p2p_id")->qrButton()->isHidden());
            QVERIFY(info->tabWidget()->isTabVisible(zqdevbaseinfowidget::kTabNetwork));
            QVERIFY(info->isRowShown(info->networkRow("port")));
            QCOMPARE(info->networkRow("http_port")->value(), QStringLiteral("8080"));
            QVERIFY(!info->isRowShown(info->networkRow("client")));
            zqclientbasetablewidget *channels = info->channelTable();
            QCOMPARE(channels->rowCount(), 12);
            QCOMPARE(channels->item(1, 0)->text(), QStringLiteral("CH2"));
            QCOMPARE(channels->item(9, 0)->text(), QStringLiteral("CH10"));
            QCOMPARE(channels->item(10, 0)->text(), QStringLiteral("IP_CH1"));
            QVERIFY(channels->isColumnHidden(1));
            QCOMPARE(info->recordTable()->rowCount(), 12);
        }
        // The recorder is gone while the panel is kept: a refresh leaves every row hidden.
        QVERIFY(!info->device());
        info->refreshButton()->click();
        QVERIFY(!info->isRowShown(info->baseRow("device_name")));
    }

    void channelKeyOrder()
    {
        QStringList keys{"CH10", "IP_CH2", "CH2", "IP_CH10", "IP_CH1"};
        std::sort(keys.begin(), keys.end(), zqdevbaseinfowidget::lessChannelKey);
        QCOMPARE(keys, (QStringList{"CH2", "CH10", "IP_CH1", "IP_CH2", "IP_CH10"}));
        QVERIFY(!zqdevbaseinfowidget::lessChannelKey("IP_CHx", "CH1"));
        QVERIFY(zqdevbaseinfowidget::lessChannelKey("", "CH1"));
    }

    // The door popup of the page: a choice without a selected channel sends nothing and closes it.
    void pageDoorPopup()
    {
        zqpreview page;
        page.show();
        // The strip's door button reaches the page's door popup.
        page.RecvFlexClickSlot(TnMoreDoor, false);
        QVERIFY(page.doorControl()->isVisible());
        const int before = sim()->apiRequestCount(kDoorSetPath);
        page.doorControl()->lockButton()->click();
        QVERIFY(!page.doorControl()->isVisible());
        QVERIFY(flush());
        QCOMPARE(sim()->apiRequestCount(kDoorSetPath), before);
    }

    // ---- Through the loopback cloud

    void cloudRoad()
    {
        zqcloudsim cloud;
        QString error;
        const QString folder = QDir::temp().filePath(QStringLiteral("devout-cloud"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY2(cloud.start(folder, &error), qPrintable(error));
        cloud.configureClient();
        zqcloudmanage::getInstance()->CreateCloudQueue(QStringLiteral("us.cloud.test"), QStringLiteral("443"),
                                                       QStringLiteral("a06"));
        DeviceIteminfo dev;
        dev.m_factoryType = DeviceIteminfo::kCloudSdk;
        dev.m_did = QStringLiteral("did-9");
        dev.m_channelNum = 1;
        const QString normal = zqcloudmanage::kDevNormalPath;
        const relayTarget counted{&countRelayAnswer, this};

        // Every output goes out with each flip; a refusal is told.
        cloud.setReply(normal, "ok", QJsonObject{{"url", kCloudManualAlarmSetPath}, {"body", QJsonObject{{"result", "failed"}}}});
        {
            zqmanualalarmwidget popup;
            popup.setDevice(&dev, QJsonObject{{"Local->1", false}, {"CH1->1", true}});
            resetMessage();
            popup.rows().value("Local->1")->setState(true);
            QVERIFY(cloud.waitForRequests(normal, 1));
            const QJsonObject sent = cloud.received().first().body;
            QCOMPARE(sent.value("did").toString(), QStringLiteral("did-9"));
            QCOMPARE(sent.value("url").toString(), QString(kCloudManualAlarmSetPath));
            QCOMPARE(sent.value("body").toObject(),
                     alarmSetBody({{"CH1->1", true}, {"Local->1", true}}));
            QTRY_COMPARE_WITH_TIMEOUT(lastMessage(), getLangText(zqmanualalarmwidget::kSetFailedText), 10000);
        }

        // A popup gone before the answer hears nothing; a later call's answer shows the first one was handled.
        cloud.clearReceived();
        resetMessage();
        auto *gone = new zqmanualalarmwidget;
        gone->setDevice(&dev, QJsonObject{{"Local->1", false}});
        gone->rows().value("Local->1")->setState(true);
        delete gone;
        g_relayAnswers = 0;
        QCOMPARE(sendBabyMode(&dev, 0, true, counted), Outcome::Sent);
        QTRY_COMPARE_WITH_TIMEOUT(g_relayAnswers, 1, 10000);
        QCOMPARE(lastMessage(), QString(kSentinel));
        QVERIFY(cloud.waitForRequests(normal, 2));
        // The two calls go out at once and may arrive in either order.
        QJsonObject baby;
        for (const zqcloudsim::request &r : cloud.received())
            if (r.body.value("url").toString() == QLatin1String(kCloudBabyModeSetPath))
                baby = r.body.value("body").toObject();
        QCOMPARE(baby, babyModeCloudSetBody("CH1", true));

        // The door opens only after the question, also through the cloud.
        cloud.clearReceived();
        int shown = 0;
        zqAnswerNextConfirmation(true, &shown);
        QCOMPARE(sendDoor(nullptr, &dev, 0, false, counted), Outcome::Sent);
        QCOMPARE(shown, 1);
        QVERIFY(cloud.waitForRequests(normal, 1));
        QCOMPARE(cloud.received().first().body.value("url").toString(), QString(kCloudDoorSetPath));
        QCOMPARE(cloud.received().first().body.value("body").toObject(), doorBody(0, false));

        // The lullaby and mirrors exist only here; the lullaby always names sound 0.
        cloud.clearReceived();
        QCOMPARE(sendStripMode(&dev, 0, ModeLullaby, true, counted), Outcome::Sent);
        QVERIFY(cloud.waitForRequests(normal, 1));
        QCOMPARE(cloud.received().first().body.value("body").toObject(), cloudModeRequest(ModeLullaby, 0, true).body);
        QTRY_COMPARE_WITH_TIMEOUT(g_relayAnswers, 3, 10000);
        cloud.stop();
    }

    // ---- Answers from outside

    void malformedAnswers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("expected");
        QTest::newRow("baby good") << "baby" << QByteArray(sq("{'result':'success','data':{'channel':'CH1','enable':true}}")) << 1;
        QTest::newRow("baby enable as text") << "baby" << QByteArray(sq("{'result':'success','data':{'channel':'CH1','enable':'true'}}")) << -1;
        QTest::newRow("baby channel as number") << "baby" << QByteArray(sq("{'result':'success','data':{'channel':1,'enable':true}}")) << -1;
        QTest::newRow("baby failed") << "baby" << QByteArray(sq("{'result':'failed','data':{'channel':'CH1','enable':true}}")) << -1;
        QTest::newRow("baby data array") << "baby" << QByteArray(sq("{'result':'success','data':[1]}")) << -1;
        QTest::newRow("baby not json") << "baby" << QByteArray("<html>busy</html>") << -1;
        QTest::newRow("outputs good") << "outputs" << QByteArray(sq("{'result':'success','data':{'Local->1':true,'CH1->1':0}}")) << 2;
        QTest::newRow("outputs data text") << "outputs" << QByteArray(sq("{'result':'success','data':'Local->1'}")) << 0;
        QTest::newRow("outputs failed") << "outputs" << QByteArray(sq("{'result':'failed','data':{'Local->1':true}}")) << 0;
        QByteArray longName = sq("{'result':'success','data':{'") + QByteArray(200, 'x') + sq("':true,'':true,'Local->1':1}}");
        QTest::newRow("outputs odd names") << "outputs" << longName << 1;
        QByteArray many = sq("{'result':'success','data':{");
        for (int i = 0; i < 400; ++i)
            many += QStringLiteral("%1\"Local->%2\":true").arg(i ? "," : "").arg(i).toUtf8();
        many += "}}";
        QTest::newRow("outputs too many") << "outputs" << many << kMaxAlarmOutputs;
        QTest::newRow("mobile good") << "mobile" << QByteArray(sq("{'msgType':'setMobileDevInfo','data':{'result':'success'}}")) << 1;
        QTest::newRow("mobile result number") << "mobile" << QByteArray(sq("{'msgType':'setMobileDevInfo','data':{'result':1}}")) << 0;
        QTest::newRow("mobile no type") << "mobile" << QByteArray(sq("{'data':{'result':'success'}}")) << -1;
        QTest::newRow("mobile truncated") << "mobile" << QByteArray(sq("{'msgType':'setMobileDevInfo','data':{'res")) << -1;
        QTest::newRow("mobile too long") << "mobile"
                                         << QByteArray(sq("{'msgType':'setMobileDevInfo','data':{'result':'success'},'pad':'")) +
                                                QByteArray(DeviceIteminfo::kMaxMobileDevAnswer, 'a') + "\"}"
                                         << -1;
    }
    void malformedAnswers()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, answer);
        QFETCH(int, expected);
        if (kind == "baby") {
            const babyModeStatus s = readBabyModeStatus(parse(answer), 0, "CH1");
            QCOMPARE(s.valid ? int(s.enable) : -1, expected);
        } else if (kind == "outputs") {
            QCOMPARE(readAlarmOutputs(manualAlarmData(parse(answer))).size(), expected);
        } else {
            QCOMPARE(DeviceIteminfo::readMobileDevAnswer(answer), expected);
        }
    }
};

ZQ_TEST_MAIN(tst_deviceoutputs)
#include "tst_deviceoutputs.moc"
