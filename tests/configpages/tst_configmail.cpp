// The e-mail, hotkey and alarm sound settings and the export password dialog as a user meets them: a test mail
// through a real SMTP server on 127.0.0.1, settings stored in "base" and UserConfig and read back, and pictures of
// the pages in both themes when ZQ_SHOT_DIR is set.
#include "colormanager.h"
#include "hotkeyitemmodel.h"
#include "widget_config_database.h"
#include "widget_config_email.h"
#include "widget_config_hotkey.h"
#include "zqalarmsoundsettings.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclientconfig.h"
#include "zqclienticonpushbtn.h"
#include "zqclientpasswordlineedit.h"
#include "zqclientswitchbtn.h"
#include "zqdbtestutil.h"
#include "zqemailmanager.h"
#include "zqfilecombobox.h"
#include "zqlanguagetable.h"
#include "zqsmtpclient.h"
#include "zqsmtptestserver.h"
#include "zqtestprocess.h"
#include "zqtesthome.h"
#include "zqthemechild.h"
#include "zqthemepath.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QMediaPlayer>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString kUser = QStringLiteral("alarm@zq.test");
const QString kPassword = QStringLiteral("Mail-pass\u00e47");
constexpr int kResultWaitMs = 30000;

QString text(int id) { return getLangText(id); }

template <class T> T *child(QWidget *parent, const char *name)
{
    T *w = parent->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning() << "no child" << name;
    return w;
}

void fillEmailPage(Widget_Config_Email *page, quint16 port, int encryption, const QString &password)
{
    child<zqclientswitchbtn>(page, "m_SwitchBtn")->setChecked(true);
    child<QComboBox>(page, "m_ComboBoxEncryp")->setCurrentIndex(encryption);
    child<QSpinBox>(page, "m_SpinBoxPort")->setValue(port);
    child<QLineEdit>(page, "m_LineEditServer")->setText(QStringLiteral("127.0.0.1"));
    child<QLineEdit>(page, "m_LineEditUserName")->setText(kUser);
    child<QLineEdit>(page, "m_LineEditPassword")->setText(password);
    child<QLineEdit>(page, "m_LineEditSender")->setText(kUser);
    child<QLineEdit>(page, "m_LineEditReceiver2")->setText(QStringLiteral("two@zq.test"));
}

QString testResult(Widget_Config_Email *page) { return child<zqclientbaselabel>(page, "m_LabTest")->getText(); }

bool waitForManager()
{
    zqemailmanager *m = zqemailmanager::instance();
    return m && QTest::qWaitFor([m] { return m->isLoaded(); }, kResultWaitMs);
}

// Every file under the private home's settings folder that holds needle.
QStringList filesHolding(const QByteArray &needle)
{
    QStringList found;
    QDirIterator it(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
            found << f.fileName();
    }
    return found;
}

bool writeWave(const QString &path)
{
    // 0.1 s of silence, 8 kHz mono 8-bit.
    const quint32 samples = 800;
    QByteArray b("RIFF");
    auto u32 = [&b](quint32 v) { for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff)); };
    auto u16 = [&b](quint16 v) { b.append(char(v & 0xff)); b.append(char(v >> 8)); };
    u32(36 + samples);
    b.append("WAVEfmt ");
    u32(16); u16(1); u16(1); u32(8000); u32(8000); u16(1); u16(8);
    b.append("data");
    u32(samples);
    b.append(QByteArray(int(samples), char(0x80)));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}


} // namespace

class tst_configmail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void testMail_data();
    void testMail();
    void testMailOnceAtATime();
    void emailSwitchAndDefaults();
    void emailStoredWithoutClearPassword();
    void emailPasswordTooLong();
    void hotkeys_data();
    void hotkeys();
    void hotkeyModel();
    void soundPreviewOnePlayer();
    void soundDefaultsSaved();
    void exportPassword_data();
    void exportPassword();
    void screenshots_data();
    void screenshots();

private:
    QTemporaryDir m_dir;
};

void tst_configmail::initTestCase()
{
    qRegisterMetaType<ResultType>("ResultType");
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    zqemailmanager::setEnabled(true);
    QVERIFY(waitForManager());
    QVERIFY(!text(Widget_Config_Email::kSuccessText).isEmpty());
}

void tst_configmail::cleanupTestCase()
{
    zqemailmanager::release();
    QVERIFY(zqCloseDatabases());
}

void tst_configmail::testMail_data()
{
    QTest::addColumn<QStringList>("serverArgs");
    QTest::addColumn<int>("encryption");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("expectedText");
    QTest::addColumn<int>("mails");
    const QStringList auth{QStringLiteral("--user"), kUser, QStringLiteral("--password"), kPassword};
    QTest::newRow("sent") << auth << int(ZQSmtpClient::TcpConnection) << kPassword
                          << int(Widget_Config_Email::kSuccessText) << 1;
    QTest::newRow("login refused") << auth << int(ZQSmtpClient::TcpConnection) << QStringLiteral("wrong-pass")
                                   << int(Widget_Config_Email::kAuthenticationErrorText) << 0;
    QTest::newRow("TLS asked, server has none") << auth << int(ZQSmtpClient::TlsConnection) << kPassword
                                                << int(Widget_Config_Email::kConnectionErrorText) << 0;
}

void tst_configmail::testMail()
{
    QFETCH(QStringList, serverArgs);
    QFETCH(int, encryption);
    QFETCH(QString, password);
    ZQSmtpTestServer server;
    QVERIFY(server.start(serverArgs));
    Widget_Config_Email page;
    fillEmailPage(&page, server.port(), encryption, password);
    QTest::mouseClick(child<QPushButton>(&page, "m_BtnTest"), Qt::LeftButton);
    QVERIFY(page.isTestRunning());
    QVERIFY(testResult(&page).startsWith(text(Widget_Config_Email::kSendingText)));
    QTRY_VERIFY_WITH_TIMEOUT(!page.isTestRunning(), kResultWaitMs);
    QFETCH(int, expectedText);
    QCOMPARE(testResult(&page), text(expectedText));
    QFETCH(int, mails);
    QCOMPARE(server.records().size(), mails);
    if (mails) {
        const QJsonObject r = server.record(1);
        QCOMPARE(r.value(QStringLiteral("subject")).toString(), QLatin1String(Widget_Config_Email::kTestSubject));
        QCOMPARE(r.value(QStringLiteral("rcpt_tos")).toArray().size(), 1);
    }
    // The test stores nothing.
    QCOMPARE(zqemailmanager::instance()->settings().server, QString());
}

void tst_configmail::testMailOnceAtATime()
{
    ZQSmtpTestServer server;
    QVERIFY(server.start({}));
    Widget_Config_Email page;
    fillEmailPage(&page, server.port(), ZQSmtpClient::TcpConnection, QString());
    child<QLineEdit>(&page, "m_LineEditUserName")->clear();
    auto *button = child<QPushButton>(&page, "m_BtnTest");
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!page.isTestRunning(), kResultWaitMs);
    QCOMPARE(testResult(&page), text(Widget_Config_Email::kSuccessText));
    // A third test after the first ended is the next mail: only one came of the first two presses.
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!page.isTestRunning(), kResultWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(server.records().size(), 2, kResultWaitMs);
}

void tst_configmail::emailSwitchAndDefaults()
{
    Widget_Config_Email page;
    const QList<QWidget *> fields{child<QWidget>(&page, "m_SpinBoxPort"), child<QWidget>(&page, "m_LineEditServer"),
                    child<QLineEdit>(&page, "m_LineEditPassword"), child<QWidget>(&page, "m_LineEditReceiver3"),
                    child<QWidget>(&page, "m_ComboBoxInterval"), child<QWidget>(&page, "m_BtnTest")};
    for (QWidget *w : fields)
        QVERIFY(!w->isEnabled());
    fillEmailPage(&page, 2525, 1, kPassword);
    for (QWidget *w : fields)
        QVERIFY(w->isEnabled());
    auto *port = child<QSpinBox>(&page, "m_SpinBoxPort");
    QCOMPARE(port->minimum(), 1);
    QCOMPARE(port->maximum(), 65535);
    page.restoreDefaults();
    QCOMPARE(port->value(), 25);
    QCOMPARE(child<QLineEdit>(&page, "m_LineEditServer")->text(), QString());
    for (QWidget *w : fields)
        QVERIFY(!w->isEnabled());
    // Defaults only change the page.
    QCOMPARE(zqemailmanager::instance()->settings().port, quint16(25));
    QVERIFY(!zqemailmanager::instance()->isSwitchOn());
}

void tst_configmail::emailStoredWithoutClearPassword()
{
    zqCaptureLog();
    {
        Widget_Config_Email page;
        fillEmailPage(&page, 465, ZQSmtpClient::SslConnection, kPassword);
        child<QComboBox>(&page, "m_ComboBoxInterval")->setCurrentIndex(2);
        QVERIFY(page.saveSettings());
    }
    const QVariantList stored = zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT Password FROM EMailTable"));
    QCOMPARE(stored.size(), 1);
    QVERIFY(!stored.first().toString().isEmpty());
    QVERIFY(!stored.first().toString().contains(kPassword));
    QCOMPARE(filesHolding(kPassword.toUtf8()), QStringList());
    QVERIFY(!zqTakeCapturedLog().join(QLatin1Char('\n')).contains(kPassword));

    // A new manager reads the row back, as the next start does.
    zqemailmanager::release();
    QVERIFY(waitForManager());
    const MailInfo info = zqemailmanager::instance()->settings();
    QVERIFY(info.switchOn);
    QCOMPARE(info.password, kPassword);
    QCOMPARE(info.port, quint16(465));
    QCOMPARE(info.interval, quint8(2));
    QCOMPARE(info.receivers, (QStringList{QString(), QStringLiteral("two@zq.test"), QString()}));
    Widget_Config_Email page;
    QCOMPARE(child<QLineEdit>(&page, "m_LineEditPassword")->text(), kPassword);
    QCOMPARE(child<QComboBox>(&page, "m_ComboBoxEncryp")->currentIndex(), int(ZQSmtpClient::SslConnection));
    QVERIFY(child<QWidget>(&page, "m_LineEditServer")->isEnabled());
}

void tst_configmail::emailPasswordTooLong()
{
    const MailInfo before = zqemailmanager::instance()->settings();
    Widget_Config_Email page;
    fillEmailPage(&page, 25, 0, QString(20, QChar(0x00e4)));
    child<QLineEdit>(&page, "m_LineEditServer")->setText(QStringLiteral("changed.zq.test"));
    QVERIFY(!page.saveSettings());
    QCOMPARE(zqemailmanager::instance()->settings().server, before.server);
    QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT Server FROM EMailTable")),
             QVariantList{before.server});
}

void tst_configmail::hotkeys_data()
{
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<bool>("defaults");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QList<int>>("expected");
    const QList<int> defaults{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 29};
    QList<int> twoF5 = defaults;
    twoF5[0] = 4;
    QList<int> swapped = defaults;
    std::swap(swapped[1], swapped[2]);
    QList<int> outOfRange = defaults;
    outOfRange[3] = 38;
    QList<int> savedOutOfRange = defaults;
    savedOutOfRange[3] = -1;
    QTest::newRow("F5 twice is refused") << defaults << twoF5 << false << false << defaults;
    QTest::newRow("two keys swapped") << defaults << swapped << false << true << swapped;
    QTest::newRow("defaults then save") << swapped << QList<int>() << true << true << defaults;
    QTest::newRow("stored out of range") << outOfRange << QList<int>() << false << true << savedOutOfRange;
}

void tst_configmail::hotkeys()
{
    QFETCH(QList<int>, stored);
    QFETCH(QList<int>, chosen);
    const QList<const zqSettingItem *> items = widget_config_hotkey::actionItems();
    for (int i = 0; i < items.size(); ++i)
        getUserConfig()->setValue(items.at(i)->key, stored.at(i));
    getUserConfig()->sync();

    widget_config_hotkey page;
    const QList<zqclientbasecombobox *> boxes = page.keyBoxes();
    QCOMPARE(boxes.size(), widget_config_hotkey::kActionCount);
    QCOMPARE(boxes.first()->count(), widget_config_hotkey::kKeyCount);
    QCOMPARE(boxes.first()->itemText(4), QStringLiteral("F5"));
    QCOMPARE(boxes.first()->itemText(29), QStringLiteral("CTRL+R"));
    for (int i = 0; i < boxes.size(); ++i)
        QCOMPARE(boxes.at(i)->currentIndex(), stored.at(i) < widget_config_hotkey::kKeyCount ? stored.at(i) : -1);
    for (int i = 0; i < chosen.size(); ++i)
        boxes.at(i)->setCurrentIndex(chosen.at(i));
    QFETCH(bool, defaults);
    if (defaults)
        page.restoreDefaults();
    QTEST(page.saveSettings(), "saved");
    QFETCH(QList<int>, expected);
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(readUserConfigInt(*items.at(i)), expected.at(i));
}

// The model keeps one key per action row and ignores rows and keys outside the table.
void tst_configmail::hotkeyModel()
{
    HotkeyItemModel model;
    QCOMPARE(model.rowCount(), widget_config_hotkey::kActionCount);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.ModifyHotRes(2, 29);
    model.ModifyHotRes(widget_config_hotkey::kActionCount, 1);
    model.ModifyHotRes(0, widget_config_hotkey::kKeyCount);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.index(2, 0).data().toInt(), 29);
    QCOMPARE(model.index(0, 0).data().toInt(), -1);
}

void tst_configmail::soundPreviewOnePlayer()
{
    const QString motion = m_dir.filePath(QStringLiteral("motion.wav"));
    const QString intrusion = m_dir.filePath(QStringLiteral("intrusion.wav"));
    QVERIFY(writeWave(motion));
    QVERIFY(writeWave(intrusion));
    const zqClientConfig *config = zqClientConfig::instance();
    constexpr int kMotion = 2, kIntrusion = 23;
    getUserConfig()->setValue(config->alarmSounds[kMotion].key, motion);
    getUserConfig()->setValue(config->alarmSounds[kIntrusion].key, intrusion);
    getUserConfig()->sync();

    zqalarmsoundsettings page;
    QVERIFY(!page.isLoaded());
    page.show();
    QVERIFY(page.isLoaded());
    QCOMPARE(page.soundFile(kMotion), motion);
    QCOMPARE(page.soundBox(kIntrusion)->toolTip(), intrusion);
    QCOMPARE(page.soundBox(kMotion)->objectName(), QStringLiteral("configsoundMotion"));
    QVERIFY(page.player() == nullptr);

    QTest::mouseClick(page.playButton(kMotion), Qt::LeftButton);
    QMediaPlayer *player = page.player();
    QVERIFY(player);
    QCOMPARE(player->media().request().url(), QUrl::fromLocalFile(motion));
    QTest::mouseClick(page.playButton(kIntrusion), Qt::LeftButton);
    // Still the one player, now on the second file: the first sound was stopped for it.
    QCOMPARE(page.player(), player);
    QCOMPARE(page.findChildren<QMediaPlayer *>().size(), 1);
    QCOMPARE(player->media().request().url(), QUrl::fromLocalFile(intrusion));
    page.stopSound();
    QCOMPARE(player->state(), QMediaPlayer::StoppedState);
}

void tst_configmail::soundDefaultsSaved()
{
    const zqClientConfig *config = zqClientConfig::instance();
    getUserConfig()->setValue(config->alarmSounds[0].key, m_dir.filePath(QStringLiteral("x.wav")));
    getUserConfig()->sync();
    zqalarmsoundsettings page;
    // Nothing was loaded, so nothing is written.
    QVERIFY(page.saveSettings());
    QCOMPARE(readUserConfigString(config->alarmSounds[0]), m_dir.filePath(QStringLiteral("x.wav")));
    page.loadSoundFiles();
    page.restoreDefaults();
    QVERIFY(page.saveSettings());
    const QString wav = config->alarmSounds[0].def.toString();
    QVERIFY(wav.endsWith(QLatin1String("/Alarm.WAV")));
    for (int i = 0; i < kAlarmSoundCount; ++i)
        QCOMPARE(readUserConfigString(config->alarmSounds[i]), wav);
    // The person and sensor rows are hidden for every customer but one.
    QVERIFY(page.soundBox(3)->isHidden());
    QVERIFY(page.soundBox(19)->isHidden());
    QVERIFY(!page.soundBox(2)->isHidden());
}

void tst_configmail::exportPassword_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("four digits") << QStringLiteral("1234") << QStringLiteral("1234") << false;
    QTest::newRow("five digits") << QStringLiteral("12345") << QStringLiteral("12345") << true;
    QTest::newRow("letters dropped") << QStringLiteral("12a34b5") << QStringLiteral("12345") << true;
    QTest::newRow("ninth digit dropped") << QStringLiteral("123456789") << QStringLiteral("12345678") << true;
}

void tst_configmail::exportPassword()
{
    QFETCH(QString, typed);
    Widget_config_database dialog;
    QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
    QTest::keyClicks(dialog.passwordEdit(), typed);
    QTEST(dialog.password(), "kept");
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("m_pBtnOK")), Qt::LeftButton);
    QFETCH(bool, accepted);
    QCOMPARE(done.size(), accepted ? 1 : 0);
    if (accepted)
        QCOMPARE(done.first().first().toInt(), 1);
    QCOMPARE(dialog.getExportFlags(), 7);
}

void tst_configmail::screenshots_data()
{
    QTest::addColumn<int>("skin");
    QTest::newRow("light") << 0;
    QTest::newRow("dark") << 1;
}

// Each theme in a process of its own: the kit reads the theme's colours once.
void tst_configmail::screenshots()
{
    const QString out = qEnvironmentVariable("ZQ_SHOT_DIR");
    if (out.isEmpty())
        QSKIP("ZQ_SHOT_DIR is not set");
    QFETCH(int, skin);
    QTemporaryDir home;
    QProcessEnvironment env = zqHomeEnvironment(home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM")));
    const zqChildResult r = zqRunChild(QCoreApplication::applicationFilePath(),
                                       {QStringLiteral("--child"), QString::number(skin), out}, env, 300000);
    QVERIFY2(r.finished && r.exitCode == 0, r.output.constData());
}

int zqChildMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    const zqThemeChild themeChild = zqStartThemeChild(argv);
    const QString out = themeChild.folder;
    const QString theme = themeChild.theme();
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    const QColor background = ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND);
    auto shoot = [&](QWidget *w, const QString &name, const QSize &size) {
        // The configuration window scales its pages; that gives the kit widgets their themed look.
        if (auto *page = qobject_cast<zqclientbasewidget *>(w))
            page->setBackgroundColor(background);
        if (IWidgetBase *kit = kitWidgetBase(w))
            kit->setScale(1.0);
        for (QWidget *inner : w->findChildren<Widget_DialogBase *>())
            kitWidgetBase(inner)->setScale(1.0);
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, background);
        w->setPalette(p);
        w->resize(size);
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return false;
        QTest::qWait(50);
        const QImage picture = w->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); y += 3)
            for (int x = 0; x < picture.width(); x += 3)
                colours.insert(picture.pixel(x, y));
        const QString file = QStringLiteral("%1/%2_%3.png").arg(out, name, theme);
        std::printf("%s: %d colours\n", qPrintable(file), int(colours.size()));
        return colours.size() > 10 && picture.save(file);
    };
    Widget_Config_Email email;
    fillEmailPage(&email, 587, 2, kPassword);
    child<QLineEdit>(&email, "m_LineEditReceiver1")->setText(QStringLiteral("one@zq.test"));
    widget_config_hotkey hotkey;
    zqalarmsoundsettings sounds;
    QWidget frame;
    auto *dialog = new Widget_config_database(&frame);
    dialog->move(0, 0);
    dialog->resize(350, 150);
    const bool ok = shoot(&email, QStringLiteral("config_email"), QSize(880, 636))
                    && shoot(&hotkey, QStringLiteral("config_hotkey"), QSize(880, 636))
                    && shoot(&sounds, QStringLiteral("config_alarmsounds"), QSize(880, 1100))
                    && shoot(&frame, QStringLiteral("config_exportpassword"), QSize(350, 150));
    return ok ? 0 : 1;
}

ZQ_TEST_MAIN_WITH_CHILD(tst_configmail)
#include "tst_configmail.moc"
