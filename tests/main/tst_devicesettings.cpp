// The device settings entry points of the service locator: which window a device's kind opens, one window of
// each kind, and the device password asked of everyone but the administrator.

#include "deviceiteminfo.h"
#include "model_servicelocator.h"
#include "widget_remote_advancedsetting.h"
#include "zqclientbaselabel.h"
#include "zqclienticonpushbtn.h"
#include "zqclientpasswordlineedit.h"
#include "zqcurrentuser.h"
#include "zqdbtestutil.h"
#include "zqdialogbase.h"
#include "zqremoteswitchsetting.h"
#include "zqtesthome.h"
#include "zquser.h"
#include "zqverifypassword.h"
#include "zqwebengineview.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(Model_ServiceLocator::DeviceSettingsKind)

namespace {

std::unique_ptr<DeviceIteminfo> makeDevice(const QString &name, int devType, int factoryType,
                                           const QString &password = QStringLiteral("device1"))
{
    auto device = std::make_unique<DeviceIteminfo>();
    device->m_name = name;
    device->m_address = QStringLiteral("127.0.0.1");
    device->m_devType = devType;
    device->m_factoryType = factoryType;
    device->m_password = password;
    return device;
}

void logIn(const QString &name, int type, quint64 rightId)
{
    auto user = std::make_shared<zquser>();
    user->id = 7;
    user->name = name;
    user->type = type;
    user->rightId = rightId;
    zqCurrentUser::set(user);
}

// Runs act on the next modal dialog once it shows; exec returns only after act closed it.
void whenModal(const std::function<void(zqdialogbase *)> &act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *dialog = qobject_cast<zqdialogbase *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

QString shownName(QWidget *window)
{
    auto *label = window ? window->findChild<zqclientbaselabel *>(QStringLiteral("deviceName")) : nullptr;
    return label ? label->getText() : QString();
}

} // namespace

class tst_devicesettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void kindByDevice_data();
    void kindByDevice();
    void administratorTest_data();
    void administratorTest();
    void deviceHomeUrl_data();
    void deviceHomeUrl();
    void oneWindowOfEachKind();
    void modalWindowsShowTheDevice();
    void passwordGate_data();
    void passwordGate();
    void noStoredPasswordOpensNothing();

private:
    QTemporaryDir m_dir;
};

void tst_devicesettings::initTestCase()
{
    qRegisterMetaType<ResultType>("ResultType");
    zqDbTestInit();
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
}

void tst_devicesettings::cleanup()
{
    for (QWidget *window : {Model_ServiceLocator::webPageWindow(), Model_ServiceLocator::onvifParamWindow(),
                            Model_ServiceLocator::remoteSettingWindow()}) {
        if (window)
            window->close();
    }
    QTRY_VERIFY(!Model_ServiceLocator::webPageWindow() && !Model_ServiceLocator::onvifParamWindow()
                && !Model_ServiceLocator::remoteSettingWindow());
    zqCurrentUser::clear();
}

void tst_devicesettings::kindByDevice_data()
{
    QTest::addColumn<int>("devType");
    QTest::addColumn<int>("factoryType");
    QTest::addColumn<Model_ServiceLocator::DeviceSettingsKind>("kind");
    QTest::newRow("web address only") << 1000 << 0 << Model_ServiceLocator::SettingsBrowser;
    QTest::newRow("web address only, ONVIF") << 1000 << 3 << Model_ServiceLocator::SettingsBrowser;
    QTest::newRow("ONVIF") << 0 << 3 << Model_ServiceLocator::SettingsOnvif;
    QTest::newRow("ONVIF switch") << 7 << 3 << Model_ServiceLocator::SettingsOnvif;
    QTest::newRow("PoE switch") << 7 << 0 << Model_ServiceLocator::SettingsSwitch;
    QTest::newRow("own family") << 0 << 0 << Model_ServiceLocator::SettingsWebPage;
    QTest::newRow("own family, kind 6") << 0 << 6 << Model_ServiceLocator::SettingsWebPage;
    QTest::newRow("cloud") << 0 << DeviceIteminfo::kCloudSdk << Model_ServiceLocator::SettingsWebPage;
}

void tst_devicesettings::kindByDevice()
{
    QFETCH(int, devType);
    QFETCH(int, factoryType);
    QFETCH(Model_ServiceLocator::DeviceSettingsKind, kind);
    QCOMPARE(Model_ServiceLocator::deviceSettingsKind(*makeDevice(QStringLiteral("d"), devType, factoryType)), kind);
}

void tst_devicesettings::administratorTest_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<quint64>("rightId");
    QTest::addColumn<bool>("free");
    QTest::newRow("nobody logged in") << false << QString() << 1 << quint64(1) << false;
    QTest::newRow("administrator") << true << QStringLiteral("boss") << 0 << quint64(5) << true;
    QTest::newRow("built-in group") << true << QStringLiteral("anna") << 1 << quint64(1) << true;
    QTest::newRow("other group") << true << QStringLiteral("anna") << 1 << quint64(5) << false;
    QTest::newRow("named admin, other group") << true << QStringLiteral("admin") << 1 << quint64(5) << false;
}

void tst_devicesettings::administratorTest()
{
    QFETCH(bool, loggedIn);
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(quint64, rightId);
    QFETCH(bool, free);
    if (loggedIn)
        logIn(name, type, rightId);
    QCOMPARE(Model_ServiceLocator::settingsNeedNoPassword(), free);
}

void tst_devicesettings::deviceHomeUrl_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("url");
    QTest::newRow("IPv4") << QStringLiteral("127.0.0.1") << QStringLiteral("http://127.0.0.1/");
    QTest::newRow("blanks") << QStringLiteral(" 127.0.0.1 ") << QStringLiteral("http://127.0.0.1/");
    QTest::newRow("name and port") << QStringLiteral("cam-1.example:8080") << QStringLiteral("http://cam-1.example:8080/");
    QTest::newRow("IPv6") << QStringLiteral("::1") << QStringLiteral("http://[::1]/");
    QTest::newRow("IPv6 and port") << QStringLiteral("[::1]:81") << QStringLiteral("http://[::1]:81/");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("path") << QStringLiteral("127.0.0.1/admin") << QString();
    QTest::newRow("user") << QStringLiteral("me@127.0.0.1") << QString();
    QTest::newRow("scheme") << QStringLiteral("http://127.0.0.1") << QString();
    QTest::newRow("fragment") << QStringLiteral("a.example#@b.example") << QString();
    QTest::newRow("port too big") << QStringLiteral("127.0.0.1:70000") << QString();
    QTest::newRow("port zero") << QStringLiteral("127.0.0.1:0") << QString();
    QTest::newRow("blank inside") << QStringLiteral("a b") << QString();
    QTest::newRow("bracket unclosed") << QStringLiteral("[::1:80") << QString();
    QTest::newRow("too long") << QString(300, QLatin1Char('a')) << QString();
}

void tst_devicesettings::deviceHomeUrl()
{
    QFETCH(QString, address);
    QFETCH(QString, url);
    const QUrl built = zqwebengineview::deviceHomeUrl(address);
    QCOMPARE(built.isValid() ? built.toString() : QString(), url);
}

void tst_devicesettings::oneWindowOfEachKind()
{
    logIn(QStringLiteral("boss"), 0, 5);
    auto recorder = makeDevice(QStringLiteral("Recorder"), 0, 0);
    auto onvif = makeDevice(QStringLiteral("Camera"), 0, 3);

    Model_ServiceLocator::openDeviceWebOrRemoteSetting(recorder.get());
    QWidget *page = Model_ServiceLocator::webPageWindow();
    QVERIFY(page && page->isVisible());
    QCOMPARE(shownName(page), QStringLiteral("Recorder"));

    // A second device only brings the open web page forward.
    Model_ServiceLocator::openDeviceWebOrRemoteSetting(onvif.get());
    QCOMPARE(Model_ServiceLocator::webPageWindow(), page);
    QVERIFY(!Model_ServiceLocator::onvifParamWindow());

    QPointer<QWidget> closing = page;
    page->close();
    QTRY_VERIFY(!closing);
    QVERIFY(!Model_ServiceLocator::webPageWindow());

    Model_ServiceLocator::openDeviceWebOrRemoteSetting(onvif.get());
    QWidget *parameters = Model_ServiceLocator::onvifParamWindow();
    QVERIFY(parameters && parameters->isVisible());
    QCOMPARE(shownName(parameters), QStringLiteral("Camera"));
    Model_ServiceLocator::openDeviceWebOrRemoteSetting(recorder.get());
    QVERIFY(!Model_ServiceLocator::webPageWindow());
    QCOMPARE(Model_ServiceLocator::onvifParamWindow(), parameters);

    Model_ServiceLocator::openRemoteSettingDialog(recorder.get());
    QWidget *advanced = Model_ServiceLocator::remoteSettingWindow();
    QVERIFY(advanced && advanced->isVisible());
    QCOMPARE(shownName(advanced), QStringLiteral("Recorder"));
    Model_ServiceLocator::openRemoteSettingDialog(onvif.get());
    QCOMPARE(Model_ServiceLocator::remoteSettingWindow(), advanced);
    QCOMPARE(shownName(advanced), QStringLiteral("Recorder"));

    Model_ServiceLocator::openDeviceWebOrRemoteSetting(nullptr);
    Model_ServiceLocator::openRemoteSettingDialog(nullptr);
    QCOMPARE(Model_ServiceLocator::remoteSettingWindow(), advanced);
}

void tst_devicesettings::modalWindowsShowTheDevice()
{
    logIn(QStringLiteral("boss"), 0, 5);
    auto poe = makeDevice(QStringLiteral("Switch"), 7, 0);
    QString seen;
    whenModal([&seen](zqdialogbase *dialog) {
        seen = qobject_cast<zqremoteswitchsetting *>(dialog->getContent()) ? shownName(dialog) : QString();
        dialog->closeDialog();
    });
    Model_ServiceLocator::openDeviceWebOrRemoteSetting(poe.get());
    QCOMPARE(seen, QStringLiteral("Switch"));

    auto webOnly = makeDevice(QStringLiteral("Door"), 1000, 0);
    webOnly->m_address = QStringLiteral("door.example:8081");
    QUrl loaded;
    whenModal([&loaded](zqdialogbase *dialog) {
        if (auto *view = qobject_cast<zqwebengineview *>(dialog->getContent()))
            loaded = view->url();
        dialog->closeDialog();
    });
    Model_ServiceLocator::openDeviceWebOrRemoteSetting(webOnly.get());
    QCOMPARE(loaded, QUrl(QStringLiteral("http://door.example:8081/")));
}

void tst_devicesettings::passwordGate_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("opens");
    QTest::newRow("right password") << QStringList{QStringLiteral("device1")} << true;
    QTest::newRow("wrong, then right") << QStringList{QStringLiteral("device2"), QStringLiteral("device1")} << true;
    QTest::newRow("wrong, then closed") << QStringList{QStringLiteral("device2")} << false;
    QTest::newRow("closed") << QStringList() << false;
}

// An ordinary user types the device's password; a wrong one keeps the prompt open and opens nothing.
void tst_devicesettings::passwordGate()
{
    QFETCH(QStringList, entries);
    QFETCH(bool, opens);
    logIn(QStringLiteral("anna"), 1, 5);
    auto recorder = makeDevice(QStringLiteral("Recorder"), 0, 0);
    for (bool webPage : {true, false}) {
        bool prompted = false;
        whenModal([&prompted, entries](zqdialogbase *dialog) {
            auto *prompt = qobject_cast<zqverifypassword *>(dialog->getContent());
            prompted = prompt != nullptr;
            for (const QString &entry : entries) {
                if (!prompt || !dialog->isVisible())
                    break;
                prompt->passwordEdit()->setText(entry);
                prompt->okButton()->click();
            }
            if (dialog->isVisible())
                dialog->closeDialog();
        });
        if (webPage)
            Model_ServiceLocator::openDeviceWebOrRemoteSetting(recorder.get());
        else
            Model_ServiceLocator::openRemoteSettingDialog(recorder.get());
        QVERIFY(prompted);
        QWidget *window = webPage ? Model_ServiceLocator::webPageWindow() : Model_ServiceLocator::remoteSettingWindow();
        QCOMPARE(window != nullptr, opens);
    }
}

void tst_devicesettings::noStoredPasswordOpensNothing()
{
    logIn(QStringLiteral("anna"), 1, 5);
    auto recorder = makeDevice(QStringLiteral("Recorder"), 0, 0, QString());
    // No prompt can show: with nothing to compare against the gate refuses before it asks.
    Model_ServiceLocator::openDeviceWebOrRemoteSetting(recorder.get());
    Model_ServiceLocator::openRemoteSettingDialog(recorder.get());
    QVERIFY(!Model_ServiceLocator::webPageWindow());
    QVERIFY(!Model_ServiceLocator::remoteSettingWindow());

    // A cloud device is reached through the cloud account, not its stored password.
    recorder->m_factoryType = DeviceIteminfo::kCloudSdk;
    Model_ServiceLocator::openDeviceWebOrRemoteSetting(recorder.get());
    QVERIFY(Model_ServiceLocator::webPageWindow());
}

ZQ_TEST_MAIN(tst_devicesettings)
#include "tst_devicesettings.moc"
