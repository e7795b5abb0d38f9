#include "widget_account_info.h"
#include "widget_appconfirmbox.h"
#include "widget_confirmbox.h"
#include "widget_login_initialize.h"
#include "widget_newuserlogin.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclientconfig.h"
#include "zqclienticonpushbtn.h"
#include "zqclientpasswordlineedit.h"
#include "zqclientstackedwidget.h"
#include "zqcloudmanage.h"
#include "zqcloudsim.h"
#include "zqclouduserforcmslogin.h"
#include "zqdatabase.h"
#include "zqdbtestutil.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqlogintestutil.h"
#include "zqregionlist.h"
#include "zqtesthome.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

// The cloud page of the login dialog, the sign-up and recovery dialog and the account pop-up, driven through
// their real widgets against the loopback cloud on 127.0.0.1, with the remembered accounts on a real "base".
class tst_clouddialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void countryList();
    void countryListTestEntry();
    void regionChoice_data();
    void regionChoice();
    void loginSucceeds();
    void loginFails_data();
    void loginFails();
    void loginTimesOut();
    void staleAnswers_data();
    void staleAnswers();
    void foreignSignIn();
    void rememberedToken();
    void standInEdits_data();
    void standInEdits();
    void loginUnderWay();
    void codeLogin();
    void passwordRules_data();
    void passwordRules();
    void submitReplies_data();
    void submitReplies();
    void codeRequest();
    void submitTimesOut();
    void signUpFromLogin();
    void accountPopup();

private:
    std::unique_ptr<Widget_NewUserLogin> makeLogin(int mode = 0);
    QTemporaryDir m_dir;
    zqcloudsim m_sim;
    std::unique_ptr<zqclouduserforcmslogin> m_cloudUsers;
};

namespace {

const QString kEmail = QStringLiteral("ann@example.org");
const QString kPassword = QStringLiteral("Tulip-Garden-77");
const QString kOther = QStringLiteral("bob@example.org");
using namespace zqCloudPath;
const QString kDomain = QStringLiteral("cloud.test");
const int kWaitMs = 15000;

zqcloudmanage *session() { return zqcloudmanage::getInstance(); }

QString buttonText(QWidget *parent, const char *name) { return child<QAbstractButton>(parent, name)->text(); }

void chooseRegion(QWidget *parent, const char *name, const QString &code)
{
    auto *box = child<zqclientbasecombobox>(parent, name);
    box->setCurrentIndex(box->findData(code));
}

QSettings *settings() { return getMainSettings(); }

void fillLogin(QWidget *login, const QString &region, const QString &account, const QString &password)
{
    chooseRegion(login, "m_RegionCombobox", region);
    type(login, "m_CloudUserName", account);
    type(login, "m_CloudPassword", password);
}

} // namespace

void tst_clouddialogs::initTestCase()
{
    qRegisterMetaType<ResultType>("ResultType");
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    QString error;
    QVERIFY2(m_sim.start(m_dir.path(), &error), qPrintable(error));
    settings()->setValue(zqClientConfig::instance()->cloudDomains[0].key, kDomain);
    QVERIFY(!getLangText(2160).isEmpty());
}

void tst_clouddialogs::init()
{
    m_sim.configureClient();
    m_sim.clearScripts();
    m_sim.clearReceived();
    m_sim.setRetryAfterSecs(0);
    m_sim.addAccount(kEmail, kPassword);
    m_cloudUsers.reset(new zqclouduserforcmslogin);
    g_loginMode = -1;
    g_useLocalDb = true;
}

void tst_clouddialogs::cleanup()
{
    session()->LogoutCloud(false);
    m_cloudUsers.reset();
}

void tst_clouddialogs::cleanupTestCase()
{
    session()->shutdownCloud();
    m_sim.stop();
    QVERIFY(zqCloseDatabases());
}

std::unique_ptr<Widget_NewUserLogin> tst_clouddialogs::makeLogin(int mode)
{
    std::unique_ptr<Widget_NewUserLogin> login(new Widget_NewUserLogin(nullptr, true, true, mode, false));
    login->setCloudAccounts(m_cloudUsers.get());
    login->show();
    return login;
}

void tst_clouddialogs::countryList()
{
    auto login = makeLogin();
    auto *box = child<zqclientbasecombobox>(login.get(), "m_RegionCombobox");
    QCOMPARE(box->count(), zqRegionList::kFixedCount);
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(box->lineEdit()->placeholderText(), getLangText(2920));
    QCOMPARE(box->itemText(0), QStringLiteral("Afghanistan"));
    QCOMPARE(box->itemText(box->count() - 1), QStringLiteral("Zimbabwe"));
    for (const char *name : {"Åland Islands", "Côte d'Ivoire", "Curaçao", "Réunion", "St. Barthélemy"})
        QVERIFY2(box->findText(QString::fromUtf8(name)) >= 0, name);
    QCOMPARE(box->itemData(box->findText(QStringLiteral("Hong Kong,China"))).toString(), QStringLiteral("HK"));
    QCOMPARE(box->itemData(box->findText(QStringLiteral("United Kingdom"))).toString(), QStringLiteral("GB"));
    QCOMPARE(zqRegionList::serverHost(QStringLiteral("HK")), QStringLiteral("hk.") + kDomain);
    // Only listed codes become a host name.
    QVERIFY(zqRegionList::serverHost(QStringLiteral("CN")).isEmpty());
    QVERIFY(zqRegionList::serverHost(QStringLiteral("evil.example.org#")).isEmpty());

    QCOMPARE(g_regionList.size(), box->count());
    for (int i = 0; i < box->count(); ++i) {
        QCOMPARE(g_regionList.at(i).first, box->itemText(i));
        QCOMPARE(g_regionList.at(i).second, box->itemData(i).toString());
    }
    Widget_Login_Initialize signUp(Widget_Login_Initialize::SignUp);
    auto *offered = child<zqclientbasecombobox>(&signUp, "m_pBoxRegion");
    QCOMPARE(offered->count(), box->count());
    for (int i = 0; i < box->count(); ++i) {
        QCOMPARE(offered->itemText(i), box->itemText(i));
        QCOMPARE(offered->itemData(i), box->itemData(i));
    }
    QCOMPARE(offered->currentIndex(), -1);
    login.reset();
    QVERIFY(g_regionList.isEmpty());

    // A remembered region that differs from an entry only in case selects none.
    TNUserForCMSCloud *record = m_cloudUsers->find(0);
    QVERIFY(record);
    record->DnsName = QStringLiteral("hk");
    login = makeLogin();
    QCOMPARE(child<zqclientbasecombobox>(login.get(), "m_RegionCombobox")->currentIndex(), -1);
    record->DnsName = QStringLiteral("HK");
    login = makeLogin();
    QCOMPARE(child<zqclientbasecombobox>(login.get(), "m_RegionCombobox")->currentText(),
             QStringLiteral("Hong Kong,China"));
    record->DnsName.clear();
}

void tst_clouddialogs::countryListTestEntry()
{
    zqClientConfig::instance()->customer[zqRegionList::kTestRegionCustomer] = true;
    auto login = makeLogin();
    zqClientConfig::instance()->customer[zqRegionList::kTestRegionCustomer] = false;
    auto *box = child<zqclientbasecombobox>(login.get(), "m_RegionCombobox");
    QCOMPARE(box->count(), zqRegionList::kFixedCount + 1);
    QCOMPARE(box->itemText(box->count() - 1), QStringLiteral("CeShi"));
    QCOMPARE(box->itemData(box->count() - 1).toString(), QStringLiteral("CS"));
}

void tst_clouddialogs::regionChoice_data()
{
    QTest::addColumn<QString>("chosen"); // an entry chosen before typing
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("complete"); // pick the first entry the completer offers
    QTest::addColumn<int>("tipText");   // 0: the request went out
    QTest::newRow("nothing") << QString() << QString() << false << 3663;
    QTest::newRow("prefix typed, nothing chosen") << QString() << "Fra" << false << 3663;
    QTest::newRow("prefix typed over a choice") << "DE" << "Fra" << false << 2964;
    QTest::newRow("prefix completed") << QString() << "Fra" << true << 0;
    QTest::newRow("other case completed") << "DE" << "fRANCE" << true << 0;
}

void tst_clouddialogs::regionChoice()
{
    QFETCH(QString, chosen);
    QFETCH(QString, typed);
    QFETCH(bool, complete);
    QFETCH(int, tipText);
    m_sim.setSilent(kAuthPwd, true);
    auto login = makeLogin();
    auto *box = child<zqclientbasecombobox>(login.get(), "m_RegionCombobox");
    if (!chosen.isEmpty()) {
        chooseRegion(login.get(), "m_RegionCombobox", chosen);
        box->lineEdit()->clear();
    }
    if (!typed.isEmpty())
        QTest::keyClicks(box->lineEdit(), typed);
    if (complete) {
        QCompleter *completer = box->completer();
        QTRY_VERIFY(completer->popup()->isVisible());
        const QModelIndex first = completer->completionModel()->index(0, 0);
        QCOMPARE(first.data().toString(), QStringLiteral("France"));
        completer->popup()->setCurrentIndex(first);
        QTest::keyClick(completer->popup(), Qt::Key_Return);
        QCOMPARE(box->currentText(), QStringLiteral("France"));
    }
    type(login.get(), "m_CloudUserName", kEmail);
    type(login.get(), "m_CloudPassword", kPassword);
    login->loginResponse();
    if (tipText != 0) {
        QCOMPARE(labelText(login.get(), "m_pCloudLabTips"), getLangText(tipText));
        QVERIFY(!session()->IsLoginCloud());
        return;
    }
    QVERIFY(m_sim.waitForRequests(kAuthPwd, 1, kWaitMs));
    QCOMPARE(session()->currentServer(), QStringLiteral("fr.") + kDomain);
    QCOMPARE(buttonText(login.get(), "m_CloudLoginBtn"), getLangText(28));
    // The button again cancels; a region text that is no longer an entry does not.
    box->lineEdit()->setText(QStringLiteral("Fran"));
    login->loginResponse();
    QCOMPARE(labelText(login.get(), "m_pCloudLabTips"), getLangText(2964));
    QVERIFY(session()->IsLoginCloud());
    box->setCurrentIndex(box->findData(QStringLiteral("FR")));
    login->loginResponse();
    QCOMPARE(labelText(login.get(), "m_pCloudLabTips"), getLangText(896));
    QCOMPARE(buttonText(login.get(), "m_CloudLoginBtn"), getLangText(2160));
    QVERIFY(!session()->IsLoginCloud());
}

void tst_clouddialogs::loginSucceeds()
{
    settings()->setValue(zqClientConfig::instance()->lastCloudLoginType.key, false);
    zqCaptureLog();
    auto login = makeLogin();
    fillLogin(login.get(), QStringLiteral("DE"), kEmail, kPassword);
    child<zqclientbasecheckbox>(login.get(), "m_CheckCloudPassword")->setChecked(true);
    QSignalSpy done(login.get(), &Widget_DialogBase::doneRequest);
    login->loginResponse();
    QCOMPARE(labelText(login.get(), "m_pCloudLabTips"), getLangText(47));
    QVERIFY(m_sim.waitForRequests(kAuthPwd, 1, kWaitMs));
    QVERIFY(done.wait(kWaitMs));
    QCOMPARE(done.first().first().toInt(), 1);
    QCOMPARE(labelText(login.get(), "m_pCloudLabTips"), getLangText(361));
    QCOMPARE(g_loginMode, 2);
    QVERIFY(!g_useLocalDb);
    QCOMPARE(settings()->value(zqClientConfig::instance()->lastCloudLoginType.key).toBool(), true);
    // The remembered account, on file as well.
    m_cloudUsers.reset(new zqclouduserforcmslogin);
    const TNUserForCMSCloud *record = m_cloudUsers->find(0);
    QVERIFY(record);
    QCOMPARE(record->Email, kEmail);
    QCOMPARE(record->DnsName, QStringLiteral("DE"));
    QVERIFY(record->Repwd);
    QCOMPARE(record->Password, m_sim.tokenOf(kEmail));
    QCOMPARE(record->Uid, session()->uid());
    const QString log = zqTakeCapturedLog().join(QLatin1Char('\n'));
    QVERIFY(!log.contains(kPassword));
}

void tst_clouddialogs::loginFails_data()
{
    QTest::addColumn<QString>("path");   // scripted path, empty: the cloud's own behaviour
    QTest::addColumn<QString>("ret");
    QTest::addColumn<int>("count");      // "e_pwd_count" of a scripted "e_pwd", -1 none
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("tipText");
    QTest::addColumn<int>("followUp");   // 0 none, 1 recovery offer, 2 lock offer
    QTest::addColumn<bool>("codeMode");
    QTest::newRow("e_parm") << kAuthPwd << "e_parm" << -1 << kEmail << kPassword << 2923 << 0 << false;
    QTest::newRow("e_parm_email") << kAuthPwd << "e_parm_email" << -1 << kEmail << kPassword << 2923 << 0 << false;
    QTest::newRow("e_service_unreachable")
        << kAuthPwd << "e_service_unreachable" << -1 << kEmail << kPassword << 3041 << 0 << false;
    QTest::newRow("e_usr_not_exist") << QString() << QString() << -1 << kOther << kPassword << 301 << 0 << false;
    QTest::newRow("e_pwd") << QString() << QString() << -1 << kEmail << "Wrong-pass-1" << 2168 << 0 << false;
    QTest::newRow("e_pwd, fourth") << kAuthPwd << "e_pwd" << 4 << kEmail << kPassword << 2168 << 0 << false;
    QTest::newRow("e_pwd, fifth") << kAuthPwd << "e_pwd" << 5 << kEmail << kPassword << 2168 << 1 << false;
    QTest::newRow("e_pwd_locked") << kAuthPwd << "e_pwd_locked" << -1 << kEmail << kPassword << 2924 << 2 << true;
    QTest::newRow("e_mfa") << kAuthPwd << "e_mfa" << -1 << kEmail << kPassword << 2929 << 0 << true;
}

void tst_clouddialogs::loginFails()
{
    QFETCH(QString, path);
    QFETCH(QString, ret);
    QFETCH(int, count);
    QFETCH(QString, account);
    QFETCH(QString, password);
    QFETCH(int, tipText);
    QFETCH(int, followUp);
    QFETCH(bool, codeMode);
    if (!path.isEmpty())
        m_sim.setReply(path, ret, count < 0 ? QJsonObject() : QJsonObject{{QStringLiteral("e_pwd_count"), count}});
    auto login = makeLogin();
    fillLogin(login.get(), QStringLiteral("US"), account, password);
    bool offered = false;
    QString recoveryAccount;
    QString recoveryRegion;
    if (followUp == 1) {
        // The recovery offer, taken: the recovery dialog opens with the account and the region of the page.
        whenShown<Widget_ConfirmBox>([&](Widget_ConfirmBox *box) {
            offered = true;
            whenShown<Widget_Login_Initialize>([&](Widget_Login_Initialize *recovery) {
                recoveryAccount = child<QLineEdit>(recovery, "m_pEditAccount")->text();
                recoveryRegion = child<zqclientbasecombobox>(recovery, "m_pBoxRegion")->currentData().toString();
                click(recovery, "m_pBtnClose");
            });
            click(box, "m_pBtnYes");
        });
    } else if (followUp == 2) {
        whenShown<Widget_AppConfirmBox>([&offered](Widget_AppConfirmBox *box) {
            offered = true;
            child<QAbstractButton>(box, "m_confirm")->click();
        });
    }
    login->loginResponse();
    QTRY_COMPARE_WITH_TIMEOUT(labelText(login.get(), "m_pCloudLabTips"), getLangText(tipText), kWaitMs);
    QTRY_COMPARE(offered, followUp != 0);
    if (followUp == 1) {
        QTRY_COMPARE(recoveryAccount, account);
        QCOMPARE(recoveryRegion, QStringLiteral("US"));
    }
    QCOMPARE(buttonText(login.get(), "m_CloudLoginBtn"), getLangText(2160));
    QVERIFY(!session()->IsLoginCloud());
    QCOMPARE(child<QWidget>(login.get(), "m_pCodeFrame")->isVisibleTo(login.get()), codeMode);
    QCOMPARE(child<QWidget>(login.get(), "m_CloudUserName")->isEnabled(), !codeMode);
    QCOMPARE(child<QWidget>(login.get(), "m_RegionCombobox")->isEnabled(), !codeMode);
    if (followUp == 2) {
        // The lock offer's code login sends the code to the account of the failed attempt.
        QVERIFY(m_sim.waitForRequests(kSendEmail, 1, kWaitMs));
        QCOMPARE(m_sim.received().last().body.value(QStringLiteral("email")).toString(), account);
        QCOMPARE(m_sim.received().last().body.value(QStringLiteral("usage")).toString(), QStringLiteral("/usr/auth"));
    }
}

void tst_clouddialogs::loginTimesOut()
{
    // No answer at all, and an answer with a word the page does not know: both end in time with a message.
    for (const bool silent : {true, false}) {
        m_sim.clearScripts();
        if (silent)
            m_sim.setSilent(kAuthPwd, true);
        else
            m_sim.setReply(kAuthPwd, QStringLiteral("e_something_new"));
        auto login = makeLogin();
        login->setLoginWait(400);
        fillLogin(login.get(), QStringLiteral("US"), kEmail, kPassword);
        QSignalSpy done(login.get(), &Widget_DialogBase::doneRequest);
        login->loginResponse();
        QVERIFY(m_sim.waitForRequests(kAuthPwd, silent ? 1 : 2, kWaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(labelText(login.get(), "m_pCloudLabTips"), getLangText(2405), kWaitMs);
        QCOMPARE(buttonText(login.get(), "m_CloudLoginBtn"), getLangText(2160));
        QVERIFY(!session()->IsLoginCloud());
        QCOMPARE(done.size(), 0);
    }
    // The session's own time-out word ends the login at once.
    auto login = makeLogin();
    fillLogin(login.get(), QStringLiteral("US"), kEmail, kPassword);
    m_sim.setSilent(kAuthPwd, true);
    login->loginResponse();
    const QJsonObject head{{QStringLiteral("ret"), zqcloudmanage::kTimeoutWord}, {QStringLiteral("msg"), kAuthPwd}};
    emit session()->sendcloudinfosig(head, QJsonDocument(), zqcloudmanage::kTimeoutWord,
                                     QJsonObject{{QStringLiteral("email"), kEmail}}, QString());
    QCOMPARE(labelText(login.get(), "m_pCloudLabTips"), getLangText(2405));
    QCOMPARE(buttonText(login.get(), "m_CloudLoginBtn"), getLangText(2160));
}

void tst_clouddialogs::staleAnswers_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("loggingIn"); // the page has a login under way
    QTest::newRow("other account accepted") << kAuthPwd << kOther << QString() << true;
    QTest::newRow("other path accepted") << kAuthCode << kEmail << QString() << true;
    QTest::newRow("other account timed out") << kAuthPwd << kOther << zqcloudmanage::kTimeoutWord << true;
    QTest::newRow("account information unasked") << kSubUsrInfo << kEmail << QString() << true;
    QTest::newRow("time-out while idle") << kSendEmail << kEmail << zqcloudmanage::kTimeoutWord << false;
    QTest::newRow("accepted while idle") << kAuthPwd << kEmail << QString() << false;
}

void tst_clouddialogs::staleAnswers()
{
    QFETCH(QString, path);
    QFETCH(QString, email);
    QFETCH(QString, word);
    QFETCH(bool, loggingIn);
    m_sim.setSilent(kAuthPwd, true);
    auto login = makeLogin();
    fillLogin(login.get(), QStringLiteral("US"), kEmail, kPassword);
    if (loggingIn) {
        login->loginResponse();
        QVERIFY(m_sim.waitForRequests(kAuthPwd, 1, kWaitMs));
    }
    const QString tips = labelText(login.get(), "m_pCloudLabTips");
    const QString button = buttonText(login.get(), "m_CloudLoginBtn");
    QSignalSpy done(login.get(), &Widget_DialogBase::doneRequest);
    const QJsonObject head{{QStringLiteral("ret"), word.isEmpty() ? QStringLiteral("ok") : word},
                           {QStringLiteral("msg"), path}};
    const QJsonObject request = path == kSubUsrInfo ? QJsonObject() : QJsonObject{{QStringLiteral("email"), email}};
    emit session()->sendcloudinfosig(head, QJsonDocument(QJsonObject{{QStringLiteral("email"), email}}), word, request,
                                     QString());
    // Even the account information that follows only counts after this page's own sign-in was accepted.
    emit session()->sendcloudinfosig(
        QJsonObject{{QStringLiteral("ret"), QStringLiteral("ok")}, {QStringLiteral("msg"), kSubUsrInfo}},
        QJsonDocument(QJsonObject{{QStringLiteral("email"), email}}), QString(), QJsonObject(), QString());
    QCOMPARE(done.size(), 0);
    QCOMPARE(labelText(login.get(), "m_pCloudLabTips"), tips);
    QCOMPARE(buttonText(login.get(), "m_CloudLoginBtn"), button);
    QCOMPARE(session()->IsLoginCloud(), loggingIn);
}

void tst_clouddialogs::foreignSignIn()
{
    // Another sign-in of the session, for another account, is accepted by the cloud with its account information:
    // the page that asked for its own account does not count it as its login.
    m_sim.addAccount(kOther, kPassword);
    m_sim.setSilent(kAuthPwd, true);
    auto login = makeLogin();
    login->setLoginWait(3000);
    fillLogin(login.get(), QStringLiteral("US"), kEmail, kPassword);
    QSignalSpy done(login.get(), &Widget_DialogBase::doneRequest);
    QSignalSpy infos(session(), &zqcloudmanage::sendcloudinfosig);
    login->loginResponse();
    QVERIFY(m_sim.waitForRequests(kAuthPwd, 1, kWaitMs));
    m_sim.setSilent(kAuthPwd, false);
    session()->AuthByToken(QStringLiteral("t"), QString(), QString(), 30);
    session()->AuthByPassword(kOther, kPassword, QString(), QString(), QStringLiteral("desk"), 30);
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(infos.cbegin(), infos.cend(),
                                         [](const QList<QVariant> &args) {
                                             return args.at(0).toJsonObject().value(QStringLiteral("msg")).toString()
                                                    == kSubUsrInfo;
                                         }),
                             kWaitMs);
    QCOMPARE(done.size(), 0);
    QVERIFY(labelText(login.get(), "m_pCloudLabTips") != getLangText(361));
    // Its own wait still ends.
    QTRY_COMPARE_WITH_TIMEOUT(labelText(login.get(), "m_pCloudLabTips"), getLangText(2405), kWaitMs);
    QCOMPARE(done.size(), 0);
}

void tst_clouddialogs::rememberedToken()
{
    // A first login remembers the token.
    {
        auto login = makeLogin();
        fillLogin(login.get(), QStringLiteral("US"), kEmail, kPassword);
        child<zqclientbasecheckbox>(login.get(), "m_CheckCloudPassword")->setChecked(true);
        QSignalSpy done(login.get(), &Widget_DialogBase::doneRequest);
        login->loginResponse();
        QVERIFY(done.wait(kWaitMs));
    }
    session()->LogoutCloud(false);
    m_sim.clearReceived();
    // The next dialog signs in with it, without the password.
    {
        auto login = makeLogin();
        auto *field = child<zqclientpasswordlineedit>(login.get(), "m_CloudPassword");
        QCOMPARE(field->text().size(), 9);
        QVERIFY(!field->isEyeVisible());
        QCOMPARE(child<QLineEdit>(login.get(), "m_CloudUserName")->text(), kEmail);
        QCOMPARE(child<zqclientbasecombobox>(login.get(), "m_RegionCombobox")->currentText(),
                 QStringLiteral("United States"));
        QSignalSpy done(login.get(), &Widget_DialogBase::doneRequest);
        login->loginResponse();
        QVERIFY(done.wait(kWaitMs));
        QCOMPARE(m_sim.count(kAuthToken), 1);
        QCOMPARE(m_sim.count(kAuthPwd), 0);
    }
    session()->LogoutCloud(false);
    // A rejected token is forgotten, also on file; the password must be typed.
    m_sim.setReply(kAuthToken, QStringLiteral("e_auth_token_expired"));
    {
        auto login = makeLogin();
        login->loginResponse();
        QTRY_COMPARE_WITH_TIMEOUT(labelText(login.get(), "m_pCloudLabTips"), getLangText(3080), kWaitMs);
        auto *field = child<zqclientpasswordlineedit>(login.get(), "m_CloudPassword");
        QVERIFY(field->text().isEmpty());
        QVERIFY(field->isEyeVisible());
    }
    m_cloudUsers.reset(new zqclouduserforcmslogin);
    QVERIFY(m_cloudUsers->find(0)->Password.isEmpty());
}

void tst_clouddialogs::standInEdits_data()
{
    QTest::addColumn<int>("edit"); // 0 a character typed, 1 Backspace, 2 another account name
    QTest::addColumn<QString>("left");
    QTest::newRow("character") << 0 << "x";
    QTest::newRow("backspace") << 1 << QString();
    QTest::newRow("other account") << 2 << QString();
}

void tst_clouddialogs::standInEdits()
{
    // The first edit of the remembered sign-in's stand-in drops the token, also on file.
    QFETCH(int, edit);
    QFETCH(QString, left);
    TNUserForCMSCloud *record = m_cloudUsers->find(0);
    record->Email = kEmail;
    record->Repwd = true;
    record->Password = QStringLiteral("tok");
    {
        auto login = makeLogin();
        auto *field = child<zqclientpasswordlineedit>(login.get(), "m_CloudPassword");
        QCOMPARE(field->text().size(), 9);
        QVERIFY(!field->isEyeVisible());
        field->setFocus();
        field->end(false);
        if (edit == 0)
            QTest::keyClicks(field, QStringLiteral("x"));
        else if (edit == 1)
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            type(login.get(), "m_CloudUserName", kOther);
        QCOMPARE(field->text(), left);
        QVERIFY(field->isEyeVisible());
        // The remembered name typed back does not bring the stand-in back.
        type(login.get(), "m_CloudUserName", kEmail);
        QVERIFY(field->text().isEmpty());
    }
    m_cloudUsers.reset(new zqclouduserforcmslogin);
    QVERIFY(m_cloudUsers->find(0)->Password.isEmpty());
}

void tst_clouddialogs::loginUnderWay()
{
    // The session's own sign-in (the token sign-in after a local login) is under way when the dialog opens: the
    // dialog takes it over, with the answers the session kept.
    m_cloudUsers->find(1)->Email = kEmail;
    m_cloudUsers->find(1)->DnsName = QStringLiteral("US");
    // An earlier token sign-in of a dialog, rejected: its answer is not replayed to the next dialog.
    m_cloudUsers->find(1)->Repwd = true;
    m_cloudUsers->find(1)->Password = QStringLiteral("stale-token");
    m_sim.setReply(kAuthToken, QStringLiteral("e_auth_token"));
    {
        auto first = makeLogin(1);
        first->loginResponse();
        QTRY_COMPARE_WITH_TIMEOUT(labelText(first.get(), "m_pCloudLabTips"), getLangText(3080), kWaitMs);
    }
    QVERIFY(session()->getCachedReply(kAuthToken).isEmpty());
    session()->CreateCloudQueue(QStringLiteral("us.") + kDomain, QStringLiteral("443"), QStringLiteral("a06"));
    QSignalSpy infos(session(), &zqcloudmanage::sendcloudinfosig);
    session()->AuthByPassword(kEmail, kPassword, QString(), QString(), QStringLiteral("desk"), 30);
    QTRY_VERIFY_WITH_TIMEOUT(!session()->email().isEmpty(), kWaitMs);
    g_loginMode = 2;
    QVERIFY(session()->IsLoginCloud());
    QCOMPARE(session()->getCachedReply(kAuthPwd).value(QStringLiteral("ret")).toString(), QStringLiteral("ok"));
    QVERIFY(m_cloudUsers->find(1));
    auto login = makeLogin(1);
    QVERIFY(!child<QWidget>(login.get(), "m_CheckCloudPassword")->isVisibleTo(login.get()));
    QCOMPARE(buttonText(login.get(), "m_CloudLoginBtn"), getLangText(28));
    QVERIFY(session()->getCachedReply(kAuthPwd).isEmpty());
    QSignalSpy done(login.get(), &Widget_DialogBase::doneRequest);
    QVERIFY(done.wait(kWaitMs));
    QCOMPARE(done.first().first().toInt(), 1);
    QCOMPARE(g_loginMode, 0);
    QVERIFY(session()->IsLoginCloud());
    // In mode 1 the token is always kept.
    m_cloudUsers.reset(new zqclouduserforcmslogin);
    QCOMPARE(m_cloudUsers->find(1)->Password, m_sim.tokenOf(kEmail));
}

void tst_clouddialogs::codeLogin()
{
    m_sim.setReply(kAuthPwd, QStringLiteral("e_mfa"));
    m_sim.setRetryAfterSecs(3);
    auto login = makeLogin();
    fillLogin(login.get(), QStringLiteral("US"), kEmail, kPassword);
    login->loginResponse();
    QTRY_COMPARE_WITH_TIMEOUT(labelText(login.get(), "m_pCloudLabTips"), getLangText(2929), kWaitMs);
    auto *codeButton = child<zqclienticonpushbtn>(login.get(), "m_CodeBtn");
    codeButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(codeButton->text(), QStringLiteral("3s"), kWaitMs);
    QVERIFY(!codeButton->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(codeButton->text(), getLangText(2919), kWaitMs);
    QVERIFY(codeButton->isEnabled());
    // An empty code is refused; a wrong one and an expired one are told apart; the right one signs in.
    login->loginResponse();
    QCOMPARE(labelText(login.get(), "m_pCloudLabTips"), getLangText(2929));
    type(login.get(), "m_CloudCode", QStringLiteral("000000x"));
    login->loginResponse();
    QTRY_COMPARE_WITH_TIMEOUT(labelText(login.get(), "m_pCloudLabTips"), getLangText(2925), kWaitMs);
    m_sim.setReply(kAuthCode, QStringLiteral("e_code_expired"));
    login->loginResponse();
    QTRY_COMPARE_WITH_TIMEOUT(labelText(login.get(), "m_pCloudLabTips"), getLangText(2926), kWaitMs);
    m_sim.setReply(kAuthCode, QString());
    type(login.get(), "m_CloudCode", m_sim.lastCode(kEmail));
    QSignalSpy done(login.get(), &Widget_DialogBase::doneRequest);
    login->loginResponse();
    QVERIFY(done.wait(kWaitMs));
    QCOMPARE(labelText(login.get(), "m_pCloudLabTips"), getLangText(361));
}

void tst_clouddialogs::passwordRules_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<int>("text"); // 0 accepted
    QTest::newRow("three classes") << "Abcdefg1" << "Abcdefg1" << 0;
    QTest::newRow("two classes") << "abcdefg1" << "abcdefg1" << 3374;
    QTest::newRow("sixteen") << "Abcdefg1Abcdefg1" << "Abcdefg1Abcdefg1" << 1733;
    QTest::newRow("seven") << "Abcde1!" << "Abcde1!" << 1733;
    QTest::newRow("ends in number sign") << "Abcdefg1#" << "Abcdefg1#" << 0;
    QTest::newRow("ends in backtick") << "abcdefg1`" << "abcdefg1`" << 3373;
    QTest::newRow("number sign no class") << "abc#defg1" << "abc#defg1" << 3374;
    QTest::newRow("the e-mail") << "Ann@example.org" << "Ann@example.org" << 3370;
    QTest::newRow("blanks around") << " Abcdefg1 " << "Abcdefg1" << 0;
    QTest::newRow("mismatch") << "Abcdefg1" << "Abcdefg2" << 2005;
}

void tst_clouddialogs::passwordRules()
{
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(int, text);
    Widget_Login_Initialize dialog(Widget_Login_Initialize::SignUp);
    type(&dialog, "m_pEditAccount", QStringLiteral("Ann@example.org"));
    QString expected = text == 0 ? QString() : getLangText(text);
    if (text == 1733)
        expected = expected.arg(8).arg(15);
    if (text == 3374)
        expected = expected.arg(3);
    QCOMPARE(dialog.checkConfirmPassword(password.trimmed(), confirmation.trimmed()), expected);
}

void tst_clouddialogs::submitReplies_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("ret"); // scripted word, empty: the cloud's own behaviour
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("rightCode");
    QTest::addColumn<QString>("tip"); // empty: the success page
    const QString signUpAccount = QStringLiteral("new@example.org");
    QTest::newRow("sign-up") << 0 << QString() << signUpAccount << true << QString();
    QTest::newRow("recovery") << 1 << QString() << kEmail << true << QString();
    QTest::newRow("e_usr_existed") << 0 << QString() << kEmail << true << getLangText(3246);
    QTest::newRow("e_code") << 0 << QString() << "code@example.org" << false << getLangText(2925);
    QTest::newRow("e_usr_not_exist") << 1 << QString() << "nobody@example.org" << true
                                     << QStringLiteral("The account does not exist");
    QTest::newRow("e_code_expired") << 0 << "e_code_expired" << signUpAccount << true << getLangText(2926);
    QTest::newRow("e_service_unreachable") << 1 << "e_service_unreachable" << kEmail << true << getLangText(3041);
    QTest::newRow("e_unauth") << 0 << "e_unauth" << signUpAccount << true << getLangText(3042);
    QTest::newRow("e_parm_email") << 0 << "e_parm_email" << signUpAccount << true << getLangText(3361);
    QTest::newRow("e_parm_pwd") << 1 << "e_parm_pwd" << kEmail << true << getLangText(3043);
    QTest::newRow("unknown word") << 0 << "e_busy" << signUpAccount << true << getLangText(2393);
}

void tst_clouddialogs::submitReplies()
{
    QFETCH(int, mode);
    QFETCH(QString, ret);
    QFETCH(QString, email);
    QFETCH(bool, rightCode);
    QFETCH(QString, tip);
    const QString path = mode == 0 ? kReg : kForget;
    if (!ret.isEmpty())
        m_sim.setReply(path, ret);
    zqCaptureLog();
    auto login = makeLogin(); // the region list comes from a login dialog
    Widget_Login_Initialize dialog(mode);
    QCOMPARE(child<QWidget>(&dialog, "m_pCheckAgree")->isVisibleTo(&dialog), mode == 0);
    chooseRegion(&dialog, "m_pBoxRegion", QStringLiteral("GB"));
    type(&dialog, "m_pEditAccount", email);
    child<QAbstractButton>(&dialog, "m_pBtnCode")->click();
    QVERIFY(m_sim.waitForRequests(kSendEmail, 1, kWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(child<QAbstractButton>(&dialog, "m_pBtnCode")->isEnabled(), kWaitMs);
    const QString code = rightCode ? m_sim.lastCode(email) : QStringLiteral("999999x");
    const QString password = QStringLiteral("Fresh-Pass9");
    type(&dialog, "m_pEditCode", code);
    type(&dialog, "m_pEditPassword", password);
    type(&dialog, "m_pEditConfirm", password);
    auto *submit = child<QAbstractButton>(&dialog, "m_pBtnSubmit");
    submit->click();
    QVERIFY(!submit->isEnabled());
    QCOMPARE(labelText(&dialog, "m_pLabTips"), getLangText(47));
    QTRY_VERIFY_WITH_TIMEOUT(submit->isEnabled(), kWaitMs);
    auto *pages = child<zqclientstackedwidget>(&dialog, "m_stackedWidget");
    const zqcloudsim::request sent = m_sim.received().last();
    QCOMPARE(sent.path, path);
    QCOMPARE(sent.body.value(QStringLiteral("email")).toString(), email);
    if (!tip.isEmpty()) {
        QCOMPARE(labelText(&dialog, "m_pLabTips"), tip);
        QCOMPARE(pages->currentIndex(), int(Widget_Login_Initialize::kFormPage));
        QVERIFY(dialog.accountInfo().isEmpty());
    } else {
        QCOMPARE(pages->currentIndex(), int(Widget_Login_Initialize::kSuccessPage));
        QCOMPARE(m_sim.passwordOf(email), password);
        if (mode == 0) {
            QCOMPARE(dialog.accountInfo().value(QStringLiteral("email")).toString(), email);
            QCOMPARE(dialog.accountInfo().value(QStringLiteral("host")).toString(), QStringLiteral("gb.") + kDomain);
            QVERIFY(!dialog.accountInfo().value(QStringLiteral("uid")).toString().isEmpty());
        }
    }
    const QString log = zqTakeCapturedLog().join(QLatin1Char('\n'));
    QVERIFY(!log.contains(password));
    QVERIFY(code.isEmpty() || !log.contains(code));
}

void tst_clouddialogs::codeRequest()
{
    auto login = makeLogin();
    Widget_Login_Initialize dialog(Widget_Login_Initialize::Recovery);
    auto *button = child<zqclienticonpushbtn>(&dialog, "m_pBtnCode");
    button->click();
    QCOMPARE(labelText(&dialog, "m_pLabTips"), getLangText(3102));
    type(&dialog, "m_pEditAccount", kEmail);
    button->click();
    QCOMPARE(labelText(&dialog, "m_pLabTips"), getLangText(3663));
    QTest::keyClicks(child<zqclientbasecombobox>(&dialog, "m_pBoxRegion")->lineEdit(), QStringLiteral("Germ"));
    button->click();
    QCOMPARE(labelText(&dialog, "m_pLabTips"), getLangText(2964));
    chooseRegion(&dialog, "m_pBoxRegion", QStringLiteral("DE"));

    // A countdown from the cloud's wait; too many requests say how long.
    m_sim.setRetryAfterSecs(2);
    button->click();
    QCOMPARE(button->text(), getLangText(47));
    QTRY_COMPARE_WITH_TIMEOUT(button->text(), QStringLiteral("2s"), kWaitMs);
    QVERIFY(!button->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(button->text(), QStringLiteral("1s"), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(button->text(), getLangText(2919), kWaitMs);
    QVERIFY(button->isEnabled());
    QCOMPARE(m_sim.received().last().body.value(QStringLiteral("usage")).toString(), QStringLiteral("/usr/forgot_pwd"));
    m_sim.setReply(kSendEmail, QStringLiteral("e_limit_frequency"), QJsonObject{{QStringLiteral("retry_after_secs"), 60}});
    button->click();
    QTRY_COMPARE_WITH_TIMEOUT(button->text(), QStringLiteral("60s"), kWaitMs);
    QCOMPARE(labelText(&dialog, "m_pLabTips"), getLangText(3375).arg(60));
    // A reply of the login page's code request while nothing of this dialog is pending changes nothing here.
    Widget_Login_Initialize idle(Widget_Login_Initialize::SignUp);
    emit session()->sendcloudinfosig(
        QJsonObject{{QStringLiteral("ret"), QStringLiteral("e_code")}, {QStringLiteral("msg"), kReg}}, QJsonDocument(),
        QString(), QJsonObject{{QStringLiteral("email"), kEmail}}, QString());
    QVERIFY(labelText(&idle, "m_pLabTips").isEmpty());
}

void tst_clouddialogs::submitTimesOut()
{
    auto login = makeLogin();
    Widget_Login_Initialize dialog(Widget_Login_Initialize::Recovery);
    dialog.setRequestWait(400);
    chooseRegion(&dialog, "m_pBoxRegion", QStringLiteral("DE"));
    type(&dialog, "m_pEditAccount", kEmail);
    type(&dialog, "m_pEditCode", QStringLiteral("123456"));
    type(&dialog, "m_pEditPassword", QStringLiteral("Fresh-Pass9"));
    type(&dialog, "m_pEditConfirm", QStringLiteral("Fresh-Pass9"));
    m_sim.setSilent(kForget, true);
    auto *submit = child<QAbstractButton>(&dialog, "m_pBtnSubmit");
    submit->click();
    QVERIFY(!submit->isEnabled());
    QVERIFY(m_sim.waitForRequests(kForget, 1, kWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(submit->isEnabled(), kWaitMs);
    QCOMPARE(labelText(&dialog, "m_pLabTips"), getLangText(2405));
    QCOMPARE(child<zqclientstackedwidget>(&dialog, "m_stackedWidget")->currentIndex(),
             int(Widget_Login_Initialize::kFormPage));
}

void tst_clouddialogs::signUpFromLogin()
{
    const QString account = QStringLiteral("carl@example.org");
    const QString password = QStringLiteral("Fresh-Pass9");
    auto login = makeLogin();
    bool signedUp = false;
    whenShown<Widget_Login_Initialize>([&](Widget_Login_Initialize *dialog) {
        chooseRegion(dialog, "m_pBoxRegion", QStringLiteral("JP"));
        type(dialog, "m_pEditAccount", account);
        child<QAbstractButton>(dialog, "m_pBtnCode")->click();
        QVERIFY(m_sim.waitForRequests(kSendEmail, 1, kWaitMs));
        type(dialog, "m_pEditCode", m_sim.lastCode(account));
        type(dialog, "m_pEditPassword", password);
        type(dialog, "m_pEditConfirm", password);
        child<QAbstractButton>(dialog, "m_pBtnSubmit")->click();
        QTRY_COMPARE_WITH_TIMEOUT(child<zqclientstackedwidget>(dialog, "m_stackedWidget")->currentIndex(),
                                  int(Widget_Login_Initialize::kSuccessPage), kWaitMs);
        signedUp = true;
        child<QAbstractButton>(dialog, "m_pBtnClose")->click();
    });
    login->SignupAccountByCloud();
    QVERIFY(signedUp);
    QCOMPARE(child<QLineEdit>(login.get(), "m_CloudUserName")->text(), account);
    QCOMPARE(child<zqclientbasecombobox>(login.get(), "m_RegionCombobox")->currentText(), QStringLiteral("Japan"));
    const QJsonObject registered = m_sim.received().last().body;
    Q_UNUSED(registered)
    // The next login sends the uid and terminal of that sign-up.
    type(login.get(), "m_CloudPassword", password);
    QSignalSpy done(login.get(), &Widget_DialogBase::doneRequest);
    m_sim.clearReceived();
    login->loginResponse();
    QVERIFY(done.wait(kWaitMs));
    const zqcloudsim::request sent = m_sim.received().first();
    QCOMPARE(sent.path, kAuthPwd);
    QVERIFY(!sent.body.value(QStringLiteral("uid")).toString().isEmpty());
    QVERIFY(!sent.body.value(QStringLiteral("terminal_uuid")).toString().isEmpty());
    QCOMPARE(sent.body.value(QStringLiteral("uid")).toString(), session()->uid());
}

void tst_clouddialogs::accountPopup()
{
    {
        widget_account_info popup;
        QCOMPARE(labelText(&popup, "m_labAccount"), getLangText(1984) + QStringLiteral(": "));
    }
    auto login = makeLogin();
    fillLogin(login.get(), QStringLiteral("US"), kEmail, kPassword);
    QSignalSpy done(login.get(), &Widget_DialogBase::doneRequest);
    login->loginResponse();
    QVERIFY(done.wait(kWaitMs));
    widget_account_info popup;
    QCOMPARE(labelText(&popup, "m_labAccount"), getLangText(1984) + QStringLiteral(": ") + kEmail);
    QSignalSpy moved(&popup, &Widget_DialogBase::moveMainWindowRequest);
    QSignalSpy closed(&popup, &Widget_DialogBase::doneRequest);
    popup.show();
    const auto send = [&popup](QEvent::Type type, const QPoint &at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, popup.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, Qt::NoModifier);
        QApplication::sendEvent(&popup, &event);
    };
    send(QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(230, 170), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(230, 170), Qt::NoButton);
    send(QEvent::MouseMove, QPoint(260, 190), Qt::NoButton);
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.first().first().toPoint(), QPoint(30, 20));
    child<QAbstractButton>(&popup, "m_pBtnClose")->click();
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed.first().first().toInt(), -1);
}

QTEST_MAIN(tst_clouddialogs)
#include "tst_clouddialogs.moc"
