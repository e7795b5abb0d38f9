#include "deviceiteminfo.h"
#include "pswrulecheck.h"
#include "widget_changepwd.h"
#include "widget_device_add.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"
#include "zqclientconfig.h"
#include "zqcloudgroupmodel.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclientpasswordlineedit.h"
#include "zqcloudmanage.h"
#include "zqcloudsim.h"
#include "zqdevkeypair.h"
#include "zqdevpassword.h"
#include "zqdevsession.h"
#include "zqequipmentmodel.h"
#include "zqhttptestkit.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqtesthome.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using namespace zqDevPassword;

QString popupText() { return zqclientmsgpopup::getInstance()->message(); }

QJsonObject keyAnswer(const QJsonValue &list)
{
    return QJsonObject{{"result", "success"}, {"data", QJsonObject{{"Key_lists", list}}}};
}

}  // namespace

// The add-device dialog, its first-password step and cloud add, the device password requests and the key
// pair they travel under.
class tst_deviceadd : public QObject
{
    Q_OBJECT

    std::unique_ptr<zqHttpTestBed> bed;
    QTemporaryDir cloudDir;
    zqcloudsim cloud;
    bool cloudSignedIn = false;
    // A virtual device that reports a cloud code of its own.
    std::unique_ptr<zqdevsim> coded;
    const QString kCode = QStringLiteral("CB0A1B2C3D4E5F6A7B");

    // The form of an add by address, pointed at a virtual device on this machine.
    void fillLocal(Widget_Device_Add &d, const QString &password = QStringLiteral("Secret-1"), bool withCode = false)
    {
        fill(d, QStringLiteral("Yard"), QStringLiteral("127.0.0.1"), 0, QStringLiteral("admin"), password);
        d.portEdit()->setText(withCode ? QString::number(coded->device(0)->httpPort()) : bed->port(0));
    }
    Json::Value codedCommand(Json::Value c)
    {
        c["device"] = 0;
        return coded->command(c);
    }
    QStringList codedLog()
    {
        Json::Value c;
        c["command"] = "log";
        c["device"] = 0;
        const Json::Value answer = coded->command(c);
        QStringList lines;
        for (const Json::Value &line : answer["log"])
            lines << QString::fromStdString(line.asString());
        return lines;
    }

    void pointAt(DeviceIteminfo &device)
    {
        device.m_name = QStringLiteral("Recorder");
        device.m_address = QStringLiteral("127.0.0.1");
        device.m_webPort = quint16(bed->port(0).toInt());
        device.m_protocol = DeviceIteminfo::ProtocolHttp;
        device.m_user = QStringLiteral("admin");
        device.m_password = QStringLiteral("admin123");
    }
    static void fill(Widget_Device_Add &d, const QString &name, const QString &address, int agreement,
                     const QString &user, const QString &password)
    {
        d.nameEdit()->setText(name);
        d.addressEdit()->setText(address);
        d.agreementCombo()->setCurrentIndex(d.agreementCombo()->findData(agreement));
        d.portEdit()->setText(QStringLiteral("9000"));
        d.userEdit()->setText(user);
        d.passwordEdit()->setText(password);
    }
    void signInCloud()
    {
        if (cloudSignedIn)
            return;
        cloud.addAccount(QStringLiteral("ann@example.org"), QStringLiteral("Tulip-Garden-77"));
        QSignalSpy status(zqcloudmanage::getInstance(), &zqcloudmanage::sendcloudloginstatussig);
        zqcloudmanage::getInstance()->CreateCloudQueue(QStringLiteral("us.cloud.test"), QStringLiteral("443"),
                                                        getCloudAppName());
        zqcloudmanage::getInstance()->AuthByPassword(QStringLiteral("ann@example.org"),
                                                     QStringLiteral("Tulip-Garden-77"), QString(), QString(),
                                                     QStringLiteral("desk"), 30);
        QVERIFY(status.wait(20000));
        cloudSignedIn = true;
    }

private slots:
    void initTestCase()
    {
        zqCaptureLog();
        qRegisterMetaType<QJsonObject>();
        qRegisterMetaType<ResultType>("ResultType");
        qRegisterMetaType<DeviceIteminfo *>();
        loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
        QVERIFY(!getLangText(2906).isEmpty());
        bed = std::make_unique<zqHttpTestBed>();
        QVERIFY(bed->started);
        QString why;
        QVERIFY2(cloud.start(cloudDir.path(), &why), qPrintable(why));
        cloud.configureClient();
        getMainSettings()->setValue(zqClientConfig::instance()->cloudDomains[0].key, QStringLiteral("cloud.test"));
        // The account's groups: two of its own (one unnamed) and one shared with it by another account.
        cloud.setGroups(QJsonArray{QJsonObject{{"group_id", 7}, {"name", "Home"}},
                                   QJsonObject{{"group_id", 9}, {"name", "Friend's"}, {"from_id", "u-2"}},
                                   QJsonObject{{"group_id", 11}, {"name", ""}}});
        zqdevsimdeviceconfig withCode = zqHttpTestDevice();
        withCode.cloudId = kCode.toStdString();
        zqdevsimconfig config;
        config.devices = {withCode};
        coded = std::make_unique<zqdevsim>(config);
        std::string failure;
        QVERIFY2(coded->start(&failure), failure.c_str());
        zqdevsession::instance();
    }
    void cleanupTestCase()
    {
        if (coded)
            coded->stop();
    }
    void cleanup()
    {
        g_loginMode = kLocalLoginMode;
        bed->command({{"command", "clear http faults"}});
        cloud.clearScripts();
    }

    // ---- Key pair and salted secrets

    void keyPairRoundTrip()
    {
        zqDevKeyPair client;
        zqDevKeyPair device;
        QVERIFY(client.valid());
        QString cipher;
        QVERIFY(client.encrypt(device.publicKey(), QStringLiteral("Plarix-Ä9"), &cipher));
        QString plain;
        QVERIFY(device.decrypt(client.publicKey(), cipher, &plain));
        QCOMPARE(plain, QStringLiteral("Plarix-Ä9"));
        QVERIFY(!client.encrypt(QString(), QStringLiteral("x"), &cipher));

        const QString before = client.publicKey();
        client.renew();
        QVERIFY(client.publicKey() != before);
        QVERIFY(!device.decrypt(client.publicKey(), cipher, &plain));

        const QByteArray key(32, 'k');
        QByteArray sealed;
        QVERIFY(client.seal(key, "list file", &sealed));
        QCOMPARE(sealed.at(0), zqDevKeyPair::kSealMark);
        QByteArray opened;
        QVERIFY(device.open(key, sealed, &opened));
        QCOMPARE(opened, QByteArray("list file"));
        QVERIFY(!device.open(QByteArray(32, 'x'), sealed, &opened));
        QVERIFY(!client.seal(QByteArray(16, 'k'), "x", &sealed));

        const QByteArray salt(32, 's');
        const QString salted = zqSaltedSecret(QStringLiteral("admin123"), salt, 1000);
        QCOMPARE(QByteArray::fromBase64(salted.toLatin1()).size(), 32);
        QCOMPARE(zqSaltedSecret(QStringLiteral("admin123"), salt, 1000), salted);
        QVERIFY(zqSaltedSecret(QStringLiteral("admin124"), salt, 1000) != salted);
        QVERIFY(zqSaltedSecret(QStringLiteral("admin123"), QByteArray(31, 's'), 1000).isEmpty());
        QVERIFY(zqSaltedSecret(QStringLiteral("admin123"), salt, 0).isEmpty());
    }

    // ---- Requests and answers

    void readRequests_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::newRow("login range") << int(CmdLoginRange) << "/API/Login/Range" << "{}";
        QTest::newRow("account rules") << int(CmdAccountRules) << "/API/AccountRules/Get" << R"({"version":"1.0"})";
        QTest::newRow("public key") << int(CmdTransKey) << "/API/Login/TransKey/Get"
                                    << R"({"data":{"type":["base_x_public"]},"version":"1.0"})";
        QTest::newRow("salt") << int(CmdSaltKey) << "/API/Login/TransKey/Get"
                              << R"({"data":{"type":["base_salt"]},"version":"1.0"})";
        QTest::newRow("maintenance salt") << int(CmdMaintenanceSalt) << "/API/Maintenance/TransKey/Get"
                                          << R"({"data":{"type":["base_salt"]},"version":"1.0"})";
        QTest::newRow("recover range") << int(CmdRecoverRange) << "/API/RecoverPassword/Range" << "{}";
        QTest::newRow("auth range") << int(CmdRecoverAuthRange) << "/API/RecoverPassword/Authorization/Range"
                                    << "{}";
        QTest::newRow("auth get") << int(CmdRecoverAuthGet) << "/API/RecoverPassword/Authorization/Get" << "{}";
        QTest::newRow("first password: no fixed body") << int(CmdFirstPassword) << "" << "{}";
    }
    void readRequests()
    {
        QFETCH(int, command);
        QFETCH(QString, path);
        QFETCH(QString, body);
        const Request r = request(command);
        QCOMPARE(r.path, path);
        QCOMPARE(QString::fromUtf8(QJsonDocument(r.body).toJson(QJsonDocument::Compact)), body);
    }

    void keyRecords_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("seq");
        QTest::newRow("first of two") << keyAnswer(QJsonArray{QJsonObject{{"key", "AAA"}, {"seq", 4}, {"iter", 9}},
                                                              QJsonObject{{"key", "BBB"}, {"seq", 5}}})
                                      << true << 4;
        QTest::newRow("empty list") << keyAnswer(QJsonArray()) << false << 0;
        QTest::newRow("not a list") << keyAnswer(QJsonObject{{"key", "AAA"}}) << false << 0;
        QTest::newRow("key a number") << keyAnswer(QJsonArray{QJsonObject{{"key", 5}, {"seq", 4}}}) << false << 0;
        QTest::newRow("record a text") << keyAnswer(QJsonArray{"AAA"}) << false << 0;
        QTest::newRow("no data") << QJsonObject{{"result", "success"}} << false << 0;
    }
    void keyRecords()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(bool, present);
        QFETCH(int, seq);
        const KeyRecord r = firstKey(answer);
        QCOMPARE(r.present, present);
        QCOMPARE(r.seq, seq);
    }

    void malformedAnswers()
    {
        LoginRange range;
        QVERIFY(!parseLoginRange(QJsonObject{{"data", "text"}}, &range));
        QVERIFY(parseLoginRange(QJsonObject{{"data", QJsonObject{{"password_enc", "yes"},
                                                                 {"first_login_flag", true},
                                                                 {"password", QJsonObject{{"min_len", -5},
                                                                                          {"max_len", 1e12}}}}}},
                                &range));
        QVERIFY(!range.passwordEnc);
        QVERIFY(range.firstLogin);
        QVERIFY(range.minLength >= 1 && range.maxLength <= kLongestText);

        QJsonArray many;
        for (int i = 1; i <= 40; ++i)
            many.append(i);
        many.append("seven");
        RecoverRange recover;
        QVERIFY(parseRecoverRange(
            QJsonObject{{"data", QJsonObject{{"answer_flag", false},
                                             {"answers", QJsonObject{{"items", QJsonArray{QJsonObject{{"min_len", 2}}}}}},
                                             {"enc_answers", QJsonObject{{"items", QJsonArray{QJsonObject{
                                                                                 {"min_len", 3}, {"max_len", 30}}}}}},
                                             {"questions", QJsonObject{{"items", QJsonArray{QJsonObject{
                                                                               {"items", many}}}}}}}}},
            &recover));
        QVERIFY(recover.answers);
        QVERIFY(!recover.certificate);
        QCOMPARE(recover.answerMin, 3);
        QCOMPARE(recover.answerMax, 30);
        QCOMPARE(recover.questions.size(), kMostQuestions);

        AuthInfo info;
        QVERIFY(parseAuthInfo(QJsonObject{{"data", QJsonObject{{"mode", "Certificate"}, {"questions", QJsonArray{1, 2}},
                                                               {"mac_address", QString(5000, 'm')}}}},
                              &info));
        QVERIFY(info.questions.isEmpty());
        QCOMPARE(info.mac.size(), kLongestText);
        AuthRange auth;
        QVERIFY(parseAuthRange(QJsonObject{{"data", QJsonObject{{"mode", QJsonObject{{"items", QJsonArray{"Answer", 3}}}},
                                                                {"super_pwd", QJsonObject{{"max_len", 12}}}}}},
                               &auth));
        QCOMPARE(auth.modes, QStringList{"Answer"});
        QCOMPARE(auth.superPwd.max, 0);
    }

    void authSetMessages_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("foundDevice");
        QTest::addColumn<int>("text");
        QTest::newRow("success") << QJsonObject{{"result", "success"}} << false << 273;
        QTest::newRow("table order") << QJsonObject{{"result", "failed"}, {"error_code", "param_error: Not support"}}
                                     << false << 2514;
        QTest::newRow("case matters") << QJsonObject{{"result", "failed"}, {"error_code", "not support"}} << false << 0;
        QTest::newRow("rules") << QJsonObject{{"error_code", "The password is not conform to rules"}} << false << 2962;
        QTest::newRow("data error, list device") << QJsonObject{{"error_code", "data_error"}} << false << 0;
        QTest::newRow("data error, found device") << QJsonObject{{"error_code", "data_error"}} << true << 2529;
        QTest::newRow("no phrase") << QJsonObject{{"error_code", "busy"}} << false << 0;
    }
    void authSetMessages()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(bool, foundDevice);
        QFETCH(int, text);
        QCOMPARE(authSetMessage(answer, foundDevice), text);
    }

    void firstPasswordForms()
    {
        FirstPassword input;
        input.password = QStringLiteral("Garden-2024");
        input.syncActivation = false;
        input.activationPassword = QStringLiteral("Camera-77");
        const QJsonObject plain = firstPasswordPlain(input, nullptr);
        QCOMPARE(plain.value("password").toString(), input.password);
        QCOMPARE(plain.value("confirm_password").toString(), input.password);
        const QJsonObject activation = plain.value("activation_pwd").toObject();
        QCOMPARE(activation.value("cipher").toString(), input.activationPassword);
        QCOMPARE(activation.value("peer_key").toString(), QString());
        QCOMPARE(activation.value("seq").toInt(), 0);

        zqDevKeyPair device;
        PswRuleCheck rules;
        QJsonObject data;
        QString message;
        QVERIFY(!firstPasswordEncrypted(input, rules, &data, &message));  // no device key: nothing sealed
        QVERIFY(message.isEmpty());
        rules.parseAccountRules(QJsonObject{{"min_length", 8}, {"max_length", 16}, {"character_combinations_num", 2},
                                            {"character_combinations", QJsonArray{"ALPHA", "digit"}},
                                            {"deny_password", QJsonArray{"Password1"}}});
        rules.setPeerKey(device.publicKey(), 9);
        input.deviceHasActivationPwd = true;
        QVERIFY(firstPasswordEncrypted(input, rules, &data, &message));
        const QJsonObject sealed = data.value("base_enc_password").toObject();
        QCOMPARE(sealed.value("seq").toInt(), 9);
        QString opened;
        QVERIFY(device.decrypt(sealed.value("peer_key").toString(), sealed.value("cipher").toString(), &opened));
        QCOMPARE(opened, input.password);
        QVERIFY(!data.contains("password"));
        const QJsonObject camera = data.value("activation_pwd").toObject();
        QVERIFY(camera.value("peer_key").toString() != sealed.value("peer_key").toString());
        QVERIFY(device.decrypt(camera.value("peer_key").toString(), camera.value("cipher").toString(), &opened));
        QCOMPARE(opened, input.activationPassword);

        input.password = QStringLiteral("Password1");
        QVERIFY(!firstPasswordEncrypted(input, rules, &data, &message));
        QVERIFY(!message.isEmpty());
        input.password = QStringLiteral("lowercaseonly");
        QVERIFY(!firstPasswordEncrypted(input, rules, &data, &message));
        QVERIFY(!message.isEmpty());

        QCOMPARE(QString::fromUtf8(QJsonDocument(recoveryWaysOff()).toJson(QJsonDocument::Compact)),
                 QStringLiteral(R"({"answer_flag":0,"certificate_flag":0,"email_flag":0,"super_pwd_flag":0})"));
    }

    void secondaryAuthenticationForms()
    {
        QJsonObject data;
        QVERIFY(!secondaryAuthentication("admin123", keyAnswer(QJsonArray()), false, &data));
        QVERIFY(data.isEmpty());
        QVERIFY(secondaryAuthentication("admin123", keyAnswer(QJsonArray()), true, &data));
        QCOMPARE(data.value("secondary_authentication").toString(), QStringLiteral("admin123"));
        const QByteArray salt(32, 'q');
        const QJsonObject answer =
            keyAnswer(QJsonArray{QJsonObject{{"key", QString::fromLatin1(salt.toBase64())}, {"seq", 3}, {"iter", 50}}});
        QVERIFY(secondaryAuthentication("admin123", answer, false, &data));
        const QJsonObject sealed = data.value("base_secondary_authentication").toObject();
        QCOMPARE(sealed.value("seq").toInt(), 3);
        QCOMPARE(sealed.value("cipher").toString(), zqSaltedSecret("admin123", salt, 50));
        const QJsonObject shortSalt =
            keyAnswer(QJsonArray{QJsonObject{{"key", QString::fromLatin1(QByteArray(8, 'q').toBase64())}, {"iter", 50}}});
        QVERIFY(!secondaryAuthentication("admin123", shortSalt, true, &data));
    }

    // A second user's authorisation: sealed under the device key, never in clear and never without a key.
    void doubleAuthorisationForms()
    {
        QJsonObject data;
        QVERIFY(!doubleAuthorisation("second", "Second-pass-7", keyAnswer(QJsonArray()), &data));
        QVERIFY(data.isEmpty());
        zqDevKeyPair device;
        const QJsonObject answer = keyAnswer(QJsonArray{QJsonObject{{"key", device.publicKey()}, {"seq", 7}}});
        QVERIFY(!doubleAuthorisation("second", QString(), answer, &data));
        QVERIFY(doubleAuthorisation("second", "Second-pass-7", answer, &data));
        QCOMPARE(data.value("user_name").toString(), QStringLiteral("second"));
        const QJsonObject sealed = data.value("base_enc_password").toObject();
        QCOMPARE(sealed.value("seq").toInt(), 7);
        QVERIFY(!QJsonDocument(data).toJson().contains("Second-pass-7"));
        QString plain;
        QVERIFY(device.decrypt(sealed.value("peer_key").toString(), sealed.value("cipher").toString(), &plain));
        QCOMPARE(plain, QStringLiteral("Second-pass-7"));
    }

    // ---- The dialog's input checks

    void inputChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("loginType");
        QTest::addColumn<int>("agreement");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("storedAddress");
        QTest::addColumn<int>("connectType");
        QTest::newRow("accepted") << "Lobby" << "192.168.001.010" << 0 << 0 << "admin" << 0 << "192.168.1.10" << 0;
        QTest::newRow("empty name") << "  " << "10.0.0.1" << 0 << 0 << "admin" << 573 << "" << 0;
        QTest::newRow("apostrophe") << "Bob's" << "10.0.0.1" << 0 << 0 << "admin" << 577 << "" << 0;
        QTest::newRow("name used") << "Existing" << "10.0.0.1" << 0 << 0 << "admin" << 578 << "" << 0;
        QTest::newRow("empty address") << "Lobby" << " " << 0 << 0 << "admin" << 574 << "" << 0;
        QTest::newRow("empty user") << "Lobby" << "10.0.0.1" << 0 << 0 << "" << 576 << "" << 0;
        QTest::newRow("onvif domain") << "Lobby" << "cam.example.org" << 0 << 3 << "admin" << 2339 << "" << 0;
        QTest::newRow("onvif no dot") << "Lobby" << "camera" << 0 << 3 << "admin" << 2339 << "" << 0;
        QTest::newRow("onvif 256") << "Lobby" << "10.0.0.256" << 0 << 3 << "admin" << 2339 << "" << 0;
        QTest::newRow("onvif ipv4") << "Lobby" << "10.0.0.7" << 0 << 3 << "admin" << 0 << "10.0.0.7" << 0;
        QTest::newRow("same login") << "Lobby" << "10.1.1.1" << 0 << 0 << "admin" << 579 << "" << 0;
        QTest::newRow("dot in P2P type") << "Lobby" << "10.0.0.9" << 1 << 0 << "admin" << 0 << "10.0.0.9" << 0;
    }
    void inputChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(int, loginType);
        QFETCH(int, agreement);
        QFETCH(QString, user);
        QFETCH(int, error);
        QFETCH(QString, storedAddress);
        QFETCH(int, connectType);

        zqEquipmentModel model;
        auto *existing = new DeviceIteminfo;
        existing->m_id = 7;
        existing->m_name = QStringLiteral("Existing");
        existing->m_address = QStringLiteral("10.1.1.1");
        existing->m_port = 9000;
        existing->m_user = QStringLiteral("admin");
        QList<DeviceIteminfo *> list{existing};
        model.loadDevices(list);

        Widget_Device_Add dialog(nullptr);
        dialog.setEquipmentModel(&model);
        dialog.show();
        fill(dialog, name, address, agreement, user, QStringLiteral("  Secret-1  "));
        dialog.loginTypeCombo()->setCurrentIndex(loginType);
        QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
        dialog.addButton()->click();
        QCOMPARE(dialog.lastInputError(), error);
        if (error) {
            QCOMPARE(done.count(), 0);
            if (error == 579)
                QCOMPARE(popupText(), QStringLiteral("Existing %1").arg(getLangText(579)));
            return;
        }
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), 1);
        auto *device = qobject_cast<DeviceIteminfo *>(done.at(0).at(1).value<QObject *>());
        QCOMPARE(device, dialog.device());
        QCOMPARE(device->m_address, storedAddress);
        QCOMPARE(device->m_loginType, connectType);
        QCOMPARE(device->m_password, QStringLiteral("Secret-1"));
        QCOMPARE(device->m_port, quint16(9000));
        delete device;  // handed over: the caller owns it
    }

    void editNeverShowsStoredPassword()
    {
        DeviceIteminfo device;
        device.m_id = 3;
        device.m_name = QStringLiteral("Hall");
        device.m_address = QStringLiteral("10.2.2.2");
        device.m_port = 9000;
        device.m_user = QStringLiteral("admin");
        device.m_password = QStringLiteral("Stored-Secret-9");
        Widget_Device_Add dialog(&device);
        dialog.show();
        QVERIFY(dialog.passwordEdit()->text().isEmpty());
        QCOMPARE(dialog.tabWidget()->count(), 1);
        QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
        dialog.nameEdit()->setText(QStringLiteral("Hall 2"));
        dialog.addButton()->click();
        QCOMPARE(done.count(), 1);
        QCOMPARE(device.m_password, QStringLiteral("Stored-Secret-9"));  // untouched field keeps it
        QVERIFY(dialog.nameChanged());

        Widget_Device_Add again(&device);
        again.show();
        QTest::keyClicks(again.passwordEdit(), QStringLiteral("New-Secret-1"));
        again.addButton()->click();
        QCOMPARE(device.m_password, QStringLiteral("New-Secret-1"));
    }

    void editForms_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("portType");
        QTest::addColumn<bool>("fixedPort");
        QTest::addColumn<int>("label");
        QTest::addColumn<bool>("portTypeRow");
        QTest::newRow("own, https") << 0 << 1 << true << 2604 << true;
        QTest::newRow("own, media") << 0 << 2 << true << 582 << true;
        QTest::newRow("own, http") << 0 << 0 << false << 2030 << true;
        QTest::newRow("onvif") << 3 << 0 << false << 2030 << false;
        QTest::newRow("hikvision") << 1 << 0 << false << 582 << false;
        QTest::newRow("cloud") << int(DeviceIteminfo::kCloudSdk) << 0 << false << 1753 << false;
    }
    void editForms()
    {
        QFETCH(int, kind);
        QFETCH(int, portType);
        QFETCH(bool, fixedPort);
        QFETCH(int, label);
        QFETCH(bool, portTypeRow);
        DeviceIteminfo device;
        device.m_id = 4;
        device.m_name = QStringLiteral("Shed");
        device.m_address = QStringLiteral("10.5.5.5");
        device.m_port = 443;
        device.m_user = QStringLiteral("admin");
        device.m_factoryType = kind;
        device.m_loginPortType = portType;
        device.m_checkSelPortType = fixedPort;
        Widget_Device_Add dialog(&device);
        dialog.show();
        QCOMPARE(dialog.portLabel()->text(), QStringLiteral("%1:").arg(getLangText(label)));
        QCOMPARE(dialog.findChild<QWidget *>("m_pWidgetPortType")->isVisibleTo(&dialog), portTypeRow);
        QVERIFY(!dialog.loginTypeCombo()->isEnabled());
        if (kind == DeviceIteminfo::kCloudSdk) {
            QVERIFY(!dialog.addressEdit()->isEnabled());
            QCOMPARE(dialog.agreementCombo()->count(), 1);
            dialog.nameEdit()->setText(QStringLiteral("Shed 2"));
            dialog.addButton()->click();
            QCOMPARE(device.m_name, QStringLiteral("Shed 2"));
            QCOMPARE(device.m_address, QStringLiteral("10.5.5.5"));
            return;
        }
        if (portTypeRow) {
            auto *portTypes = dialog.findChild<QComboBox *>("m_pComPortType");
            portTypes->setCurrentIndex(portType == 2 ? 1 : 2);
            QCOMPARE(dialog.portEdit()->text(), portType == 2 ? QStringLiteral("443") : QStringLiteral("9000"));
        }
    }

    // ---- First password against a virtual device

    void firstPassword_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<bool>("consent");
        QTest::addColumn<QString>("faultReason");
        QTest::addColumn<int>("faultStatus");
        QTest::addColumn<QString>("logged");
        QTest::newRow("sealed") << true << false << "" << 0 << "first password set sealed";
        QTest::newRow("plain with consent") << false << true << "" << 0 << "first password set plain";
        QTest::newRow("plain refused") << false << false << "" << 0 << "";
        QTest::newRow("device refuses") << true << false << "<b>Rule broken</b>" << 0 << "";
        QTest::newRow("request fails") << true << false << "" << 500 << "";
    }
    void firstPassword()
    {
        QFETCH(bool, encrypted);
        QFETCH(bool, consent);
        QFETCH(QString, faultReason);
        QFETCH(int, faultStatus);
        QFETCH(QString, logged);
        const QString path = QStringLiteral("/API/FirstLogin/Password/Set");
        if (!faultReason.isEmpty())
            bed->command({{"command", "http fault"}, {"path", path}, {"result", "failed"}, {"reason", faultReason}});
        if (faultStatus)
            bed->command({{"command", "http fault"}, {"path", path}, {"status", faultStatus}});
        bed->command({{"command", "log"}, {"clear", true}});
        zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));

        zqTakeCapturedLog();
        DeviceIteminfo device;
        pointAt(device);
        device.m_passwordEnc = encrypted ? 1 : 0;
        Widget_Device_Add dialog(&device);
        int consentAsked = 0;
        dialog.setPlainPasswordConsent([&](DeviceIteminfo *) {
            ++consentAsked;
            return consent;
        });
        dialog.show();
        dialog.activateButton()->click();
        QCOMPARE(dialog.stackedWidget()->currentIndex(), 1);
        widget_ChangePwd *page = dialog.changePwdPage();
        // The rules arrive before the typed password is checked.
        QTRY_VERIFY_WITH_TIMEOUT(page->activationEdit()->parentWidget()->isVisibleTo(page), 10000);
        page->passwordEdit()->setText(QStringLiteral("Garden-2024"));
        page->confirmEdit()->setText(QStringLiteral("Garden-2024"));
        page->okButton()->click();
        if (!encrypted && !consent) {
            QCOMPARE(consentAsked, 1);
            QCOMPARE(device.m_password, QStringLiteral("admin123"));
            QCOMPARE(popupText(), getLangText(2506));
            return;
        }
        if (!logged.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(popupText(), getLangText(2356), 10000);
            QCOMPARE(device.m_password, QStringLiteral("Garden-2024"));
            QCOMPARE(dialog.stackedWidget()->currentIndex(), 0);
            const Json::Value log = bed->command({{"command", "log"}})["log"];
            bool found = false;
            for (const Json::Value &line : log)
                found = found || QString::fromStdString(line.asString()).startsWith(logged);
            QVERIFY(found);
            QCOMPARE(consentAsked, encrypted ? 0 : 1);
            const Json::Value sent = bed->command({{"command", "http requests"}, {"path", path}, {"clear", true}})["requests"];
            QCOMPARE(int(sent.size()), 1);
            // On the wire: the sealed form never carries the password itself.
            QCOMPARE(QString::fromStdString(sent[0]["body"].asString()).contains("Garden-2024"), !encrypted);
            return;
        }
        const QString expected = faultReason.isEmpty() ? getLangText(2506) : faultReason;
        QTRY_COMPARE_WITH_TIMEOUT(popupText(), expected, 10000);
        QCOMPARE(zqclientmsgpopup::getInstance()->textLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(device.m_password, QStringLiteral("admin123"));  // not saved before the device took it
        QCOMPARE(dialog.lastResult(), -1);
    }
    void emptyTransferKeyNeedsConsent()
    {
        const QString transKey = QStringLiteral("/API/Login/TransKey/Get");
        bed->command({{"command", "http fault"}, {"path", transKey}, {"status", 500}});
        bed->command({{"command", "http requests"}, {"clear", true}});
        DeviceIteminfo device;
        pointAt(device);
        device.m_passwordEnc = 1;
        Widget_Device_Add dialog(&device);
        int consentAsked = 0;
        dialog.setPlainPasswordConsent([&](DeviceIteminfo *) {
            ++consentAsked;
            return false;
        });
        dialog.show();
        dialog.activateButton()->click();
        widget_ChangePwd *page = dialog.changePwdPage();
        QTRY_VERIFY_WITH_TIMEOUT(page->activationEdit()->parentWidget()->isVisibleTo(page), 10000);
        page->passwordEdit()->setText(QStringLiteral("Garden-2024"));
        page->confirmEdit()->setText(QStringLiteral("Garden-2024"));
        page->okButton()->click();
        // A device that lists no transfer key would get the password in plain: only with consent.
        dialog.recaddHttpResp(Widget_Device_Add::kCmdTransKey, keyAnswer(QJsonArray()), 0);
        QCOMPARE(consentAsked, 1);
        zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));
        // The device's own (failed) transfer key answer comes after; by then nothing may have been sent.
        QTRY_COMPARE_WITH_TIMEOUT(popupText(), getLangText(2506), 10000);
        const Json::Value sent = bed->command({{"command", "http requests"},
                                               {"path", "/API/FirstLogin/Password/Set"}})["requests"];
        QCOMPARE(int(sent.size()), 0);
        QCOMPARE(device.m_password, QStringLiteral("admin123"));
    }
    void firstPasswordNeverLogged()
    {
        for (const QString &line : zqTakeCapturedLog())
            QVERIFY2(!line.contains(QLatin1String("Garden-2024")), qPrintable(line));
    }

    // ---- Waiting for the handed-over device (one customer's flow)

    void connectionWait_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("text");
        QTest::newRow("online") << 1 << 0 << 0;
        QTest::newRow("locked") << 15 << -1 << 1693;
        QTest::newRow("wrong password") << 6 << -1 << 2775;
        QTest::newRow("no answer: countdown ends") << -2 << -1 << 2775;
    }
    void connectionWait()
    {
        QFETCH(int, status);
        QFETCH(int, result);
        QFETCH(int, text);
        zqClientConfig::instance()->customer[5] = true;
        zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));
        Widget_Device_Add dialog(nullptr);
        zqClientConfig::instance()->customer[5] = false;
        dialog.setCountdownTickMs(5);
        dialog.show();
        QCOMPARE(dialog.loginTypeCombo()->currentIndex(), 1);
        fill(dialog, QStringLiteral("Porch"), QStringLiteral("10.4.4.4"), 0, QStringLiteral("admin"),
             QStringLiteral("Secret-1"));
        dialog.loginTypeCombo()->setCurrentIndex(0);
        QSignalSpy handed(&dialog, &Widget_Device_Add::SendAddDevSig);
        QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
        if (status != -2)
            dialog.setCountdownTickMs(60000);
        zqClientConfig::instance()->customer[5] = true;
        dialog.addButton()->click();
        zqClientConfig::instance()->customer[5] = false;
        QCOMPARE(handed.count(), 1);
        QVERIFY(!dialog.addButton()->isEnabled());
        // Handed over: the receiver owns it.
        std::unique_ptr<DeviceIteminfo> device(dialog.device());
        QCOMPARE(qvariant_cast<QObject *>(handed.at(0).at(0)), static_cast<QObject *>(device.get()));
        if (status != -2) {
            device->m_nConnStatus = 0;  // still logging in: nothing ends
            emit device->webConnectstatus(0);
            QCOMPARE(done.count(), 0);
            device->m_nConnStatus = status;
            emit device->webConnectstatus(status);
        }
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 5000);
        QCOMPARE(done.at(0).at(0).toInt(), result);
        QVERIFY(!done.at(0).at(1).value<QObject *>());
        QCOMPARE(popupText(), text ? getLangText(text) : QStringLiteral("-"));
    }

    void cloudDeviceArrives()
    {
        signInCloud();
        cloud.setSilent(zqCloudPath::kAddDevV2, true);
        zqEquipmentModel model;
        Widget_Device_Add dialog(nullptr);
        dialog.setEquipmentModel(&model);
        dialog.show();
        dialog.cloudMethodCombo()->setCurrentIndex(1);
        dialog.cloudIdEdit()->setText(QStringLiteral("cb0777"));
        dialog.cloudCodeEdit()->setText(QStringLiteral("1234"));
        dialog.cloudAddButton()->click();
        QVERIFY(dialog.dynamicTimer()->isActive());
        QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
        DeviceIteminfo other;
        other.m_factoryType = DeviceIteminfo::kCloudSdk;
        other.m_cloudId = QStringLiteral("cb0778");
        emit model.addDev(&other);
        QCOMPARE(done.count(), 0);
        DeviceIteminfo added;
        added.m_factoryType = DeviceIteminfo::kCloudSdk;
        added.m_cloudId = QStringLiteral("CB0777");
        emit model.addDev(&added);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), -1);
        QVERIFY(!dialog.dynamicTimer()->isActive());
        // The held request ends (or is sent again and answered) before the next test counts requests.
        QSignalSpy answers(zqcloudmanage::getInstance(), &zqcloudmanage::sendcloudinfosig);
        cloud.setSilent(zqCloudPath::kAddDevV2, false);
        QTRY_VERIFY_WITH_TIMEOUT(!answers.isEmpty(), 20000);
    }

    // ---- Cloud add

    void cloudWords_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("text");
        QTest::newRow("static existed") << "static" << "e_cloud_id_existed" << 2892;
        QTest::newRow("static timeout") << "static" << "e_timeout" << 2405;
        QTest::newRow("static unknown") << "static" << "e_whatever" << 46;
        QTest::newRow("static inactivated") << "static" << "e_inactivated" << 1802;
        QTest::newRow("static no tunnel") << "static" << "e_p2p_unavailable" << 9611;
        QTest::newRow("p2p existed") << "p2p" << "e_p2p_id_existed" << 579;
        QTest::newRow("p2p cloud id word") << "p2p" << "e_cloud_id_existed" << 46;
        QTest::newRow("p2p unauth") << "p2p" << "e_unauth" << 3042;
    }
    void cloudWords()
    {
        QFETCH(QString, slot);
        QFETCH(QString, word);
        QFETCH(int, text);
        g_loginMode = kCloudLoginMode;
        Widget_Device_Add dialog(nullptr);
        dialog.show();
        fillLocal(dialog);
        dialog.addButton()->click();
        QVERIFY(dialog.staticTimer() && dialog.staticTimer()->isActive());
        QVERIFY(!dialog.addButton()->isEnabled());
        if (slot == QLatin1String("static"))
            dialog.cloudServerAddStaticRsp(word);
        else
            dialog.cloudServerAddP2PRsp(word);
        QVERIFY(!dialog.staticTimer()->isActive());
        QVERIFY(dialog.addButton()->isEnabled());
        QCOMPARE(dialog.statusLabel()->text(), getLangText(text));
        QCOMPARE(dialog.activateButton()->isVisibleTo(&dialog), word == QLatin1String("e_inactivated"));
        dialog.cloudServerAddStaticRsp(QStringLiteral("e_lock"));  // after the end: changes nothing
        QCOMPARE(dialog.statusLabel()->text(), getLangText(text));
    }

    void staticAddSucceeds()
    {
        g_loginMode = kCloudLoginMode;
        Widget_Device_Add dialog(nullptr);
        dialog.setCloudAddTimeoutMs(150);
        dialog.show();
        fillLocal(dialog);
        dialog.addButton()->click();
        QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
        dialog.cloudServerAddP2PRsp(QStringLiteral("ok"));
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), 1);
        QCOMPARE(dialog.device()->cloudBindState(), 5);
        delete done.at(0).at(1).value<QObject *>();

        Widget_Device_Add late(nullptr);
        late.setCloudAddTimeoutMs(100);
        late.show();
        fillLocal(late);
        late.addButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(late.statusLabel()->text(), getLangText(2405), 5000);
        late.cloudServerAddP2PRsp(QStringLiteral("ok"));  // after the time-out: ignored
        QCOMPARE(late.lastResult(), -1);
    }

    void cloudIdChecks_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("error");
        QTest::newRow("empty") << 0 << " " << "" << 1778;
        QTest::newRow("prefix") << 0 << "ab0123456789012345" << "" << 3453;
        QTest::newRow("17 characters") << 0 << "cb012345678901234" << "" << 4174;
        QTest::newRow("19 characters") << 0 << "cb01234567890123456" << "" << 4174;
        QTest::newRow("dynamic without code") << 1 << "CB0123" << "" << 1778;
    }
    void cloudIdChecks()
    {
        QFETCH(int, method);
        QFETCH(QString, id);
        QFETCH(QString, code);
        QFETCH(int, error);
        Widget_Device_Add dialog(nullptr);
        dialog.show();
        dialog.cloudMethodCombo()->setCurrentIndex(method);
        dialog.cloudIdEdit()->setText(id);
        dialog.cloudCodeEdit()->setText(code);
        dialog.cloudAddButton()->click();
        QCOMPARE(dialog.lastInputError(), error);
        QVERIFY(!dialog.dynamicTimer());
    }

    void cloudIdAdds_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("statusRet");
        QTest::addColumn<QString>("v3Ret");
        QTest::addColumn<QString>("tokenRet");
        QTest::addColumn<QString>("v2Ret");
        QTest::addColumn<int>("text");
        QTest::newRow("dynamic: code expired") << 1 << "" << "" << "" << "e_code_expired" << 2893;
        QTest::newRow("dynamic: silent, time-out") << 1 << "" << "" << "" << "silent" << 2896;
        QTest::newRow("normal: region does not know it") << 0 << "e_no" << "" << "" << "" << 3834;
        QTest::newRow("normal: group shared") << 0 << "ok" << "e_group_is_share" << "" << "" << 3291;
        QTest::newRow("normal: token refused") << 0 << "ok" << "ok" << "e_token" << "" << 3835;
        QTest::newRow("normal: password asked, cancelled") << 0 << "ok-active" << "" << "" << "" << 46;
    }
    void cloudIdAdds()
    {
        QFETCH(int, method);
        QFETCH(QString, statusRet);
        QFETCH(QString, v3Ret);
        QFETCH(QString, tokenRet);
        QFETCH(QString, v2Ret);
        QFETCH(int, text);
        signInCloud();
        const QString app = getCloudAppName();
        // Two regions route to the same service: the first status answer "ok" wins.
        cloud.setRawReply(QStringLiteral("/zq/platform/%1/regions.json").arg(app),
                          QJsonObject{{"eu", QJsonArray{""}}, {"us", QJsonArray{}}, {"note", "not a region"}});
        cloud.setRawReply(QStringLiteral("/zq/cs/%1").arg(app),
                          QJsonObject{{"domain_prefixes", QJsonArray{"eu-dev"}}, {"port", 443}});
        if (!statusRet.isEmpty())
            cloud.setRawReply(QStringLiteral("/zq/API/get_dev_status"),
                              QJsonObject{{"ret", statusRet.startsWith("ok") ? "ok" : statusRet},
                                          {"activation_status", statusRet == "ok-active" ? 1 : 0}});
        if (!v3Ret.isEmpty())
            cloud.setReply(zqCloudPath::kAddDevV3, v3Ret, QJsonObject{{"token", "tk-1"}});
        if (!tokenRet.isEmpty())
            cloud.setRawReply(QStringLiteral("/zq/API/token_add_dev"), QJsonObject{{"ret", tokenRet}});
        if (v2Ret == QLatin1String("silent"))
            cloud.setSilent(zqCloudPath::kAddDevV2, true);
        else if (!v2Ret.isEmpty())
            cloud.setReply(zqCloudPath::kAddDevV2, v2Ret);
        cloud.clearReceived();

        Widget_Device_Add dialog(nullptr);
        dialog.setCloudAddTimeoutMs(v2Ret == QLatin1String("silent") ? 300 : 20000);
        int asked = 0;
        dialog.setPasswordAsker([&](QString *) {
            ++asked;
            return false;
        });
        dialog.show();
        dialog.cloudMethodCombo()->setCurrentIndex(method);
        dialog.cloudIdEdit()->setText(QStringLiteral("CB0123456789ABCDEF"));
        dialog.cloudCodeEdit()->setText(QStringLiteral("4711"));
        dialog.cloudAddButton()->click();
        QCOMPARE(dialog.lastInputError(), 0);
        QVERIFY(!dialog.cloudAddButton()->isEnabled());
        QVERIFY(!dialog.tabWidget()->isTabEnabled(0));
        QTRY_COMPARE_WITH_TIMEOUT(dialog.cloudStatusLabel()->text(), getLangText(text), 20000);
        QVERIFY(dialog.cloudAddButton()->isEnabled());
        QVERIFY(dialog.tabWidget()->isTabEnabled(0));
        QCOMPARE(asked, statusRet == QLatin1String("ok-active") ? 1 : 0);
        if (method == 1) {
            QCOMPARE(cloud.count(zqCloudPath::kAddDevV2), 1);
            QCOMPARE(cloud.received().last().body.value("cloud_id").toString(), QStringLiteral("cb0123456789abcdef"));
        }
        if (!tokenRet.isEmpty()) {
            QCOMPARE(cloud.count(QStringLiteral("/zq/API/token_add_dev")), 1);
            QCOMPARE(cloud.count(zqCloudPath::kAddDevV3), 1);
            QCOMPARE(cloud.count(QStringLiteral("/zq/API/get_dev_status")), 2);
        }
        cloud.setSilent(zqCloudPath::kAddDevV2, false);
    }

    // ---- Add by address through the device itself

    void cloudGroupsFill()
    {
        signInCloud();
        QTRY_COMPARE_WITH_TIMEOUT(zqcloudgroupmodel::getInstance()->getOwnGroups().size(), 2, 20000);
        g_loginMode = kCloudLoginMode;
        Widget_Device_Add dialog(nullptr);
        for (const char *name : {"m_ComboBoxCloudGrp", "m_ComboBoxCloudGrp_d"}) {
            auto *combo = dialog.findChild<QComboBox *>(QLatin1String(name));
            QVERIFY(combo);
            QCOMPARE(combo->count(), 2);
            QCOMPARE(combo->itemText(0), QStringLiteral("Home"));
            QCOMPARE(combo->itemData(0).toString(), QStringLiteral("7"));
            QCOMPARE(combo->itemText(1), getLangText(zqcloudgroupmodel::kUnnamedGroupText));
            QCOMPARE(combo->itemData(1).toString(), QStringLiteral("11"));
        }
    }

    void staticCloudAdd_data()
    {
        QTest::addColumn<bool>("withCode");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("accountWord");
        QTest::addColumn<int>("text");  // 0: the add succeeds
        QTest::addColumn<bool>("noKey");  // the device lists no cloud key
        QTest::newRow("code: the device takes the account") << true << "admin123" << "ok" << 0 << false;
        QTest::newRow("code: the account refuses") << true << "admin123" << "e_add_by_others" << 2895 << false;
        QTest::newRow("code: the device refuses the password") << true << "Wrong-pass-1" << "ok" << 853 << false;
        QTest::newRow("code: no cloud key, nothing in clear") << true << "admin123" << "ok" << 46 << true;
        QTest::newRow("no code: P2P record taken") << false << "admin123" << "ok" << 0 << false;
        QTest::newRow("no code: P2P record refused") << false << "admin123" << "e_p2p_id_existed" << 579 << false;
    }
    void staticCloudAdd()
    {
        QFETCH(bool, withCode);
        QFETCH(QString, password);
        QFETCH(QString, accountWord);
        QFETCH(int, text);
        QFETCH(bool, noKey);
        signInCloud();
        const char *keyPath = "/API/Cloud/NetworkCfg/TransKey/Get";
        const char *paramPath = "/API/Cloud/NetworkCfg/NetParam/Set";
        Json::Value fault;
        fault["command"] = noKey ? "http fault" : "clear http faults";
        fault["path"] = keyPath;
        fault["result"] = "failed";
        codedCommand(fault);
        Json::Value requests;
        requests["command"] = "http requests";
        requests["clear"] = true;
        codedCommand(requests);
        const QString path = withCode ? zqCloudPath::kAddDev : zqCloudPath::kAddP2pDev;
        cloud.setReply(path, accountWord, withCode ? QJsonObject{{"did", "did-9"}} : QJsonObject());
        cloud.setReply(zqCloudPath::kSetDevName, QStringLiteral("ok"));
        cloud.clearReceived();
        g_loginMode = kCloudLoginMode;
        zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));

        zqEquipmentModel model;
        Widget_Device_Add dialog(nullptr);
        dialog.setEquipmentModel(&model);
        dialog.show();
        fillLocal(dialog, password, withCode);
        QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
        dialog.addButton()->click();
        QVERIFY(dialog.staticTimer()->isActive());
        QCOMPARE(dialog.statusLabel()->text(), getLangText(2906));
        QVERIFY(cloud.waitForRequests(path, 1));
        QJsonObject sent;
        for (const zqcloudsim::request &r : cloud.received())
            if (r.path == path)
                sent = r.body;
        QCOMPARE(sent.value("group_id").toString(), QStringLiteral("7"));  // the account's first own group
        if (withCode) {
            QCOMPARE(sent.value("cloud_id").toString(), kCode.toLower());
        } else {
            const QJsonObject info = sent.value("p2ps").toArray().first().toObject().value("info").toObject();
            QCOMPARE(info.value("p2p_id").toString(), QStringLiteral("127.0.0.1"));
            QCOMPARE(info.value("port").toInt(), bed->port(0).toInt());
        }
        if (text) {
            QTRY_COMPARE_WITH_TIMEOUT(dialog.statusLabel()->text(), getLangText(text), 20000);
            QVERIFY(dialog.addButton()->isEnabled());
            QVERIFY(!dialog.staticTimer()->isActive());
            QCOMPARE(done.count(), 0);
            // Without the device's key the password is not sent at all.
            requests["path"] = paramPath;
            const Json::Value sentParams = codedCommand(requests)["requests"];
            QCOMPARE(int(sentParams.size()), noKey ? 0 : int(withCode && text == 853));
            // On the wire the password travels sealed only.
            for (const Json::Value &r : sentParams)
                QVERIFY(!QString::fromStdString(r["body"].asString()).contains(password));
            fault["command"] = "clear http faults";
            codedCommand(fault);
            return;
        }
        if (!withCode) {
            QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
            QCOMPARE(done.at(0).at(0).toInt(), 1);
            std::unique_ptr<QObject> handed(done.at(0).at(1).value<QObject *>());
            QCOMPARE(static_cast<DeviceIteminfo *>(handed.get())->cloudBindState(), 5);
            QCOMPARE(popupText(), getLangText(1172));
            return;
        }
        // The device got the account's data with the password it accepted.
        const QString handOver = QStringLiteral("cloud net param did=did-9 uid=%1 host=us.cloud.test port=443")
                                     .arg(zqcloudmanage::getInstance()->uid());
        QTRY_VERIFY_WITH_TIMEOUT(codedLog().contains(handOver), 20000);
        QCOMPARE(dialog.device()->m_cloudStaticCode, kCode.toLower());
        QCOMPARE(done.count(), 0);
        // The account now holds the device, and its list announces it.
        auto *held = new DeviceIteminfo;
        held->m_id = 901;
        held->m_name = QStringLiteral("cloud 901");
        held->m_factoryType = DeviceIteminfo::kCloudSdk;
        held->m_cloudId = kCode.toLower();
        held->m_did = QStringLiteral("did-9");
        QSignalSpy answers(zqcloudmanage::getInstance(), &zqcloudmanage::sendcloudinfosig);
        QVERIFY(model.insertDevice(held, false));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 5000);
        QCOMPARE(done.at(0).at(0).toInt(), -1);
        QCOMPARE(held->m_name, QStringLiteral("Yard"));
        QCOMPARE(popupText(), getLangText(1172));
        // The account is told the name the operator gave.
        QTRY_VERIFY_WITH_TIMEOUT(!answers.isEmpty() && answers.last().at(0).toJsonObject().value("msg")
                                                           == zqCloudPath::kSetDevName, 20000);
        QCOMPARE(cloud.received().last().body, (QJsonObject{{"did", "did-9"}, {"name", "Yard"}}));
    }
    void staticCloudAddNeverLogsPassword()
    {
        for (const QString &line : zqTakeCapturedLog())
            QVERIFY2(!line.contains(QLatin1String("Wrong-pass-1")), qPrintable(line));
    }
    void staticAddByP2pIdOnly()
    {
        zqEquipmentModel::installCloudLink();
        DeviceIteminfo device;
        device.m_hasP2pId = true;
        device.m_p2pId = QStringLiteral("ZQ0123456789ABCD");
        QSignalSpy word(&device, &DeviceIteminfo::staticCloudAddRspSig);
        device.addToCloudByStatic(QString());
        QCOMPARE(device.m_cloudGroupId, QStringLiteral("1"));
        QTRY_COMPARE(word.count(), 1);
        QCOMPARE(word.at(0).at(0).toString(), DeviceIteminfo::kCloudWordNoTunnel);
    }

    // An add by static code waits 45 seconds per device (shortened here); meanwhile it is not started again.
    void cloudAddGuard()
    {
        signInCloud();
        cloud.setSilent(zqCloudPath::kAddDev, true);
        cloud.clearReceived();
        DeviceIteminfo::setCloudAddGuardMs(200);
        zqEquipmentModel model;
        auto *device = new DeviceIteminfo;
        device->m_id = 950;
        device->m_name = QStringLiteral("Guarded");
        device->m_address = QStringLiteral("127.0.0.1");
        device->m_port = 9;
        device->m_user = QStringLiteral("admin");
        device->m_nConnStatus = DeviceIteminfo::StateOnline;
        device->m_cloudStaticCode = QStringLiteral("CB0GUARD");
        device->setCloudBindState(1);
        QVERIFY(model.insertDevice(device, false));
        model.startCloudBind(device, QStringLiteral("7"));
        QCOMPARE(device->m_cloudAddState, 0);
        QVERIFY(device->cloudAddGuardRunning());
        model.startCloudBind(device, QStringLiteral("8"));
        QCOMPARE(device->m_cloudGroupId, QStringLiteral("7"));
        QTRY_COMPARE_WITH_TIMEOUT(device->m_cloudAddState, int(DeviceIteminfo::CloudAddTimedOut), 5000);
        model.startCloudBind(device, QStringLiteral("9"));
        QCOMPARE(device->m_cloudGroupId, QStringLiteral("9"));
        QCOMPARE(device->m_cloudAddState, 0);
        QVERIFY(cloud.waitForRequests(zqCloudPath::kAddDev, 2));
        QStringList groups;
        for (const zqcloudsim::request &r : cloud.received())
            if (r.path == zqCloudPath::kAddDev)
                groups << r.body.value("group_id").toString();
        groups.sort();
        QCOMPARE(groups, (QStringList{"7", "9"}));
        DeviceIteminfo::setCloudAddGuardMs(0);
        // The held requests end now; the session answers both before the next test.
        QSignalSpy answers(zqcloudmanage::getInstance(), &zqcloudmanage::sendcloudinfosig);
        cloud.setSilent(zqCloudPath::kAddDev, false);
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 2, 20000);
    }
};

ZQ_TEST_MAIN(tst_deviceadd)
#include "tst_deviceadd.moc"
