#include "checkcurrentpassword.h"
#include "foureyeloginwidget.h"
#include "widget_account_lock.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclientpasswordlineedit.h"
#include "zqcredentialverifier.h"
#include "zqcredentials.h"
#include "zqcurrentuser.h"
#include "zqdatabase.h"
#include "databasewrap.h"
#include "zqdbtestutil.h"
#include "zqdevforcmslogintable.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqtesthome.h"
#include "zquser.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolTip>

// The lock strip, the password re-entry and four-eyes dialogs through their real widgets, and the start-up
// upgrade of the remembered device logins on a real encrypted "base".
class tst_lockscreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void unlock_data();
    void unlock();
    void detachedStripShowsOnlyThePicture();
    void dragging();
    void reentry_data();
    void reentry();
    void reentryCancel();
    void reentrySize_data();
    void reentrySize();
    void fourEyes_data();
    void fourEyes();
    void rememberedDevicesUpgrade_data();
    void rememberedDevicesUpgrade();

private:
    QTemporaryDir m_dir;
};

namespace {

const QString kAnnaPassword = QStringLiteral("annapass1");
const QString kAdminPassword = QStringLiteral("Admin-pass1");
const QString kSessionPassword = QStringLiteral("cloud-lock1");
const int kDeviceLoginMode = 1;

template <typename T> T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

QPushButton *buttonWithText(QWidget *parent, int textId)
{
    for (QPushButton *button : parent->findChildren<QPushButton *>()) {
        if (button->text() == getLangText(textId))
            return button;
    }
    qWarning("no button of text %d", textId);
    return nullptr;
}

std::shared_ptr<zquser> account(const QString &name, const QString &password)
{
    auto user = std::make_shared<zquser>();
    user->name = name;
    user->password = password.isEmpty() ? QString() : zqCredentials::hashSecret(password);
    return user;
}

// The secret of a cloud or single-device session, as the code of that login would check it.
class SessionVerifier : public IUserCredentialVerifier
{
public:
    bool verifyCurrentUserPassword(const QString &password) const override { return password == kSessionPassword; }
};

// The pop-up keeps its last message; a marker stands for none.
const QString kNoPopup = QStringLiteral("(no message)");

void clearPopup()
{
    zqclientmsgpopup::getInstance()->showMessage(kNoPopup, false, 0, 0, 0);
    zqclientmsgpopup::getInstance()->close();
}

QString popupText()
{
    const QString message = zqclientmsgpopup::getInstance()->message();
    return message == kNoPopup ? QString() : message;
}

// Moves carry the held button, as the platform sends them while a button is down.
void sendMouse(QWidget *widget, QEvent::Type type, Qt::MouseButton button, const QPoint &globalPos)
{
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, widget->mapFromGlobal(globalPos), globalPos, changed, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

QStringList columnsOf(const QString &table)
{
    QStringList names;
    DataBaseWrap::getDataBase(QStringLiteral("base"))->sendSql([&](zqdatabase *db) {
        if (!db || !db->exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            return;
        while (db->getQuery().next())
            names << db->getQuery().value(1).toString();
    });
    return names;
}

} // namespace

void tst_lockscreen::initTestCase()
{
    qRegisterMetaType<ResultType>("ResultType");
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    QVERIFY(!getLangText(Widget_Account_Lock::kUnlockText).isEmpty());
}

void tst_lockscreen::cleanup()
{
    zqCurrentUser::clear();
    Widget_Account_Lock::setSessionVerifier(nullptr);
    g_loginMode = 0;
    QToolTip::hideText();
    clearPopup();
}

void tst_lockscreen::cleanupTestCase() { QVERIFY(zqCloseDatabases()); }

void tst_lockscreen::unlock_data()
{
    QTest::addColumn<int>("loginMode");
    QTest::addColumn<QString>("storedPassword"); // of the logged-in local account; "-" for none logged in
    QTest::addColumn<bool>("sessionVerifier");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("unlocks");
    QTest::newRow("right") << 0 << kAnnaPassword << false << kAnnaPassword << false << true;
    QTest::newRow("right, by Enter") << 0 << kAnnaPassword << false << kAnnaPassword << true << true;
    QTest::newRow("right, blanks around") << 0 << kAnnaPassword << false << "  " + kAnnaPassword + " " << false << true;
    QTest::newRow("wrong") << 0 << kAnnaPassword << false << "annapass2" << true << false;
    QTest::newRow("other user's password") << 0 << kAnnaPassword << false << kAdminPassword << false << false;
    QTest::newRow("empty") << 0 << kAnnaPassword << false << QString() << false << false;
    QTest::newRow("empty stored secret, empty typed") << 0 << QString() << false << QString() << false << false;
    QTest::newRow("empty stored secret, any typed") << 0 << QString() << false << "anything1" << false << false;
    QTest::newRow("no account logged in") << 0 << "-" << false << kAnnaPassword << false << false;
    QTest::newRow("cloud session") << kCloudLoginMode << kAnnaPassword << true << kSessionPassword << false << true;
    QTest::newRow("cloud session, local password") << kCloudLoginMode << kAnnaPassword << true << kAnnaPassword << false
                                                   << false;
    QTest::newRow("cloud session, nothing to check against") << kCloudLoginMode << kAnnaPassword << false
                                                             << kSessionPassword << false << false;
    QTest::newRow("single device") << kDeviceLoginMode << QString() << true << kSessionPassword << true << true;
}

void tst_lockscreen::unlock()
{
    QFETCH(int, loginMode);
    QFETCH(QString, storedPassword);
    QFETCH(bool, sessionVerifier);
    QFETCH(QString, typed);
    QFETCH(bool, byKey);
    QFETCH(bool, unlocks);
    // The administrator logs in first and another account takes over: only the latest one's password counts.
    zqCurrentUser::set(account(QStringLiteral("admin"), kAdminPassword));
    if (storedPassword == QLatin1String("-"))
        zqCurrentUser::clear();
    else
        zqCurrentUser::set(account(QStringLiteral("anna"), storedPassword));
    g_loginMode = loginMode;
    static const SessionVerifier verifier;
    Widget_Account_Lock::setSessionVerifier(sessionVerifier ? &verifier : nullptr);

    Widget_Account_Lock strip;
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    QSignalSpy unlocked(&strip, &Widget_Account_Lock::UnlockApp);
    auto *field = child<zqclientpasswordlineedit>(&strip, "m_pEdtPassword");
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    field->setText(typed);
    if (byKey)
        QTest::keyClick(field, Qt::Key_Return);
    else
        child<zqclienticonpushbtn>(&strip, "m_pBtnLogin")->click();
    QCOMPARE(unlocked.size(), unlocks ? 1 : 0);
    if (!unlocks) {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), getLangText(Widget_Account_Lock::kWrongPasswordText));
        // The field keeps what was typed until the window locks again.
        QCOMPARE(field->text(), typed);
    }
    strip.clearPassword();
    QVERIFY(field->text().isEmpty());
}

void tst_lockscreen::detachedStripShowsOnlyThePicture()
{
    Widget_Account_Lock strip;
    strip.hidePasswordInput();
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    QVERIFY(child<zqclientbaselabel>(&strip, "m_pLabPic")->isVisible());
    for (const char *name : {"label_2", "m_pEdtPassword", "m_pBtnLogin"})
        QVERIFY2(!child<QWidget>(&strip, name)->isVisible(), name);
}

void tst_lockscreen::dragging()
{
    Widget_Account_Lock strip;
    QSignalSpy moved(&strip, &Widget_Account_Lock::moveWindowRequest);
    sendMouse(&strip, QEvent::MouseButtonPress, Qt::RightButton, QPoint(100, 100));
    sendMouse(&strip, QEvent::MouseMove, Qt::RightButton, QPoint(130, 90));
    sendMouse(&strip, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(130, 90));
    QCOMPARE(moved.size(), 0);
    sendMouse(&strip, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(100, 100));
    sendMouse(&strip, QEvent::MouseMove, Qt::LeftButton, QPoint(130, 90));
    sendMouse(&strip, QEvent::MouseMove, Qt::LeftButton, QPoint(131, 95));
    sendMouse(&strip, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(131, 95));
    // After the release a move with another button held drags nothing.
    sendMouse(&strip, QEvent::MouseMove, Qt::RightButton, QPoint(200, 200));
    QCOMPARE(moved.size(), 2);
    QCOMPARE(moved.at(0).at(0).toPoint(), QPoint(30, -10));
    QCOMPARE(moved.at(1).at(0).toPoint(), QPoint(1, 5));
}

void tst_lockscreen::reentry_data()
{
    QTest::addColumn<bool>("collect");
    QTest::addColumn<QString>("password"); // the one whose hash is stored; empty for none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirmed");
    const QString secret = QStringLiteral("device-pw1");
    QTest::newRow("right") << false << secret << secret << true;
    QTest::newRow("a space added") << false << secret << secret + " " << false;
    QTest::newRow("wrong") << false << secret << QStringLiteral("device-pw2") << false;
    QTest::newRow("empty typed") << false << secret << QString() << false;
    // The field takes 16 characters, so a longer password can never be confirmed.
    QTest::newRow("longer than the field") << false << QStringLiteral("0123456789abcdefXY")
                                           << QStringLiteral("0123456789abcdefXY") << false;
    QTest::newRow("empty stored secret, empty typed") << false << QString() << QString() << false;
    QTest::newRow("empty stored secret, any typed") << false << QString() << secret << false;
    QTest::newRow("collecting, any") << true << QString() << QStringLiteral(" any thing ") << true;
    QTest::newRow("collecting, empty") << true << QString() << QString() << true;
}

void tst_lockscreen::reentry()
{
    QFETCH(bool, collect);
    QFETCH(QString, password);
    QFETCH(QString, typed);
    QFETCH(bool, confirmed);
    const QString stored = password.isEmpty() ? QString() : zqCredentials::hashSecret(password);
    std::unique_ptr<CheckCurrentPassword> dialog(collect ? new CheckCurrentPassword(nullptr)
                                                         : new CheckCurrentPassword(nullptr, stored));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QSignalSpy done(dialog.get(), &Widget_DialogBase::doneRequest);
    auto *field = child<QLineEdit>(dialog.get(), "lineEdit");
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QTest::keyClicks(field, typed);
    buttonWithText(dialog.get(), CheckCurrentPassword::kOkText)->click();
    if (confirmed) {
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.first().at(0).toInt(), 1);
        QCOMPARE(dialog->password(), typed);
    } else {
        QCOMPARE(done.size(), 0);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), getLangText(CheckCurrentPassword::kWrongText));
        QVERIFY(dialog->password().isEmpty());
    }
}

void tst_lockscreen::reentryCancel()
{
    CheckCurrentPassword dialog(nullptr, zqCredentials::hashSecret(QStringLiteral("device-pw1")));
    QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
    child<QLineEdit>(&dialog, "lineEdit")->setText(QStringLiteral("device-pw1"));
    buttonWithText(&dialog, CheckCurrentPassword::kCancelText)->click();
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.first().at(0).toInt(), -1);
    QVERIFY(dialog.password().isEmpty());
}

void tst_lockscreen::reentrySize_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("fixed");
    QTest::newRow("3840 x 2160") << QSize(3840, 2160) << QSize(930, 307);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QSize();
    QTest::newRow("2560 x 1440") << QSize(2560, 1440) << QSize();
    QTest::newRow("5760 x 3240") << QSize(5760, 3240) << QSize(5760 * 614 / 2534, 3240 * 179 / 1259);
}

void tst_lockscreen::reentrySize()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, fixed);
    QCOMPARE(CheckCurrentPassword::fixedSizeFor(screen, QSize(CheckCurrentPassword::kBaseWidth, CheckCurrentPassword::kBaseHeight)),
             fixed);
}

void tst_lockscreen::fourEyes_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("choose");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("message"); // 0: accepted
    const QStringList names{QStringLiteral("first"), QStringLiteral("second")};
    QTest::newRow("second user") << names << 1 << QStringLiteral(" pw of second ") << 0;
    QTest::newRow("first user") << names << 0 << QStringLiteral("pw1") << 0;
    QTest::newRow("no names") << QStringList() << -1 << QStringLiteral("pw1") << FourEyeLoginWidget::kNoUserText;
    QTest::newRow("empty password") << names << 0 << QString() << FourEyeLoginWidget::kNoPasswordText;
    QTest::newRow("spaces only") << names << 0 << QStringLiteral("   ") << FourEyeLoginWidget::kNoPasswordText;
}

void tst_lockscreen::fourEyes()
{
    QFETCH(QStringList, names);
    QFETCH(int, choose);
    QFETCH(QString, typed);
    QFETCH(int, message);
    FourEyeLoginWidget dialog(names);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *combo = child<zqclientbasecombobox>(&dialog, "m_ComUserName");
    QCOMPARE(combo->count(), names.size());
    combo->setCurrentIndex(choose);
    dialog.focusPassword();
    auto *field = child<zqclientpasswordlineedit>(&dialog, "m_LinePwd");
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, typed);
    QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
    child<zqclienticonpushbtn>(&dialog, "m_btnok")->click();
    if (message == 0) {
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.first().at(0).toInt(), 1);
        QCOMPARE(dialog.userName(), names.at(choose));
        QCOMPARE(dialog.password(), typed.trimmed());
        QVERIFY(popupText().isEmpty());
    } else {
        QCOMPARE(done.size(), 0);
        QCOMPARE(popupText(), getLangText(message));
        QVERIFY(dialog.userName().isEmpty());
    }
    // Both buttons are as wide as the wider of the two.
    QCOMPARE(child<zqclienticonpushbtn>(&dialog, "m_btnok")->baseWidth(),
             child<zqclienticonpushbtn>(&dialog, "m_btncancel")->baseWidth());
    child<zqclienticonpushbtn>(&dialog, "m_btncancel")->click();
    QCOMPARE(done.last().at(0).toInt(), -1);
}

void tst_lockscreen::rememberedDevicesUpgrade_data()
{
    QTest::addColumn<QString>("create"); // the table as the file has it; empty for none
    QTest::addColumn<QStringList>("columns");
    const QStringList earlier{"ID", "IP", "Port", "User", "Password", "RemeberPwd", "LastLogin"};
    const QStringList later{"newP2PID", "realport", "WebPort", "MediaPort", "LoginPortType"};
    QTest::newRow("earlier table") << "CREATE TABLE TDevForCMSLogin(ID INTEGER PRIMARY KEY AUTOINCREMENT, IP TEXT, "
                                      "Port INTEGER, User TEXT, Password TEXT, RemeberPwd BOOL, LastLogin BOOL)"
                                   << earlier + later;
    QTest::newRow("two of the later columns") << "CREATE TABLE TDevForCMSLogin(ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                                 "IP TEXT, Port INTEGER, User TEXT, Password TEXT, RemeberPwd BOOL, "
                                                 "LastLogin BOOL, newP2PID TEXT, realport INTEGER)"
                                              << earlier + later;
    QTest::newRow("as the template ships it") << QString() << earlier + later;
}

void tst_lockscreen::rememberedDevicesUpgrade()
{
    QFETCH(QString, create);
    QFETCH(QStringList, columns);
    const QString base = QStringLiteral("base");
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    if (!create.isEmpty()) {
        QVERIFY(zqExec(base, QStringLiteral("DROP TABLE TDevForCMSLogin")));
        QVERIFY(zqExec(base, create));
    }
    QVERIFY(zqExec(base, QStringLiteral("INSERT INTO TDevForCMSLogin(IP, Port, User, Password) VALUES(?, ?, ?, ?)"),
                   {QStringLiteral("127.0.0.1"), 34567, encodeDeviceText(QStringLiteral("admin")),
                    encodeDeviceText(QStringLiteral("admin123"))}));
    bool ok = false;
    QVERIFY(DataBaseWrap::getDataBase(base)->sendSql([&](zqdatabase *db) { ok = zqdevforcmslogintable::checkTable(db); }));
    QVERIFY(ok);
    QCOMPARE(columnsOf(QStringLiteral("TDevForCMSLogin")), columns);
    const QString schema =
        zqQueryColumn(base, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'TDevForCMSLogin'")).value(0).toString();
    // A second start finds every column and changes nothing.
    QVERIFY(DataBaseWrap::getDataBase(base)->sendSql([&](zqdatabase *db) { ok = zqdevforcmslogintable::checkTable(db); }));
    QVERIFY(ok);
    QCOMPARE(zqQueryColumn(base, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'TDevForCMSLogin'")).value(0).toString(),
             schema);
    // The row that was there reads NULL in the added columns; its account is kept in the stored form.
    const QVariantList added = zqQueryColumn(base, QStringLiteral("SELECT LoginPortType IS NULL AND WebPort IS NULL AND "
                                                                  "MediaPort IS NULL FROM TDevForCMSLogin"));
    QCOMPARE(added, QVariantList{1});
    const QString storedPassword = zqQueryColumn(base, QStringLiteral("SELECT Password FROM TDevForCMSLogin")).value(0).toString();
    QVERIFY(storedPassword != QLatin1String("admin123"));
    QCOMPARE(decodeDeviceText(storedPassword), QStringLiteral("admin123"));
}

ZQ_TEST_MAIN(tst_lockscreen)
#include "tst_lockscreen.moc"
