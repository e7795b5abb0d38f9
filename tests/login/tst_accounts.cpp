#include "databasewrap.h"
#include "zqaccounttablemodel.h"
#include "zqcredentials.h"
#include "zqcurrentuser.h"
#include "zqdbtestutil.h"
#include "zqpasswordreset.h"
#include "zqremembertokens.h"
#include "zqrightsmodel.h"
#include "zqtesthome.h"
#include "zquserpwdtable.h"
#include "zqusertable.h"
#include "zqclienticonpushbtn.h"
#include "zqclientpasswordlineedit.h"
#include "zqverifypassword.h"

#include <QSignalSpy>
#include <QTemporaryDir>

// The account model: registration, login with a password, a remembered login and the automatic one,
// the visible accounts, deletion, and the administrator's password reset by the security answers.
class tst_accounts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void registrationOnFirstStartOnly();
    void login_data();
    void login();
    void rememberedAndAutomaticLogin();
    void switchOfAccount();
    void visibleAccounts();
    void deletion();
    void headerCheckState_data();
    void headerCheckState();
    void securityQuestionsAndReset_data();
    void securityQuestionsAndReset();

private:
    static zquser account(const QString &name, const QString &password, int type = 1);
    void registerAdministrator();
    QTemporaryDir m_dir;
    std::unique_ptr<zqrightsmodel> m_rights;
    std::unique_ptr<zqaccounttablemodel> m_accounts;
};

zquser tst_accounts::account(const QString &name, const QString &password, int type)
{
    zquser user;
    user.name = name;
    user.password = zqCredentials::hashSecret(password);
    user.pwdLength = password.size();
    user.type = type;
    return user;
}

void tst_accounts::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
}

void tst_accounts::init()
{
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    m_rights.reset(new zqrightsmodel);
    zqCurrentUser::setRightsModel(m_rights.get());
    m_rights->reload();
    m_accounts.reset(new zqaccounttablemodel);
    m_accounts->reloadUsers();
}

void tst_accounts::cleanup()
{
    zqCurrentUser::clear();
    m_accounts.reset();
    m_rights.reset();
}

void tst_accounts::cleanupTestCase() { QVERIFY(zqCloseDatabases()); }

void tst_accounts::registerAdministrator()
{
    QVERIFY(m_accounts->addUser(account(QStringLiteral("admin"), QStringLiteral("adminpass"), 0)));
}

void tst_accounts::registrationOnFirstStartOnly()
{
    // An empty TUser: nobody is current, every login fails, registration is due.
    QVERIFY(!zqCurrentUser::user());
    QVERIFY(!m_accounts->getSuperUser());
    QCOMPARE(m_accounts->login(QStringLiteral("admin"), QStringLiteral("adminpass"), false, false, false),
             zqaccounttablemodel::kWrongCredentials);
    QVERIFY(!m_accounts->addUser(account(QStringLiteral("admin"), QString(), 0)));
    registerAdministrator();
    QVERIFY(m_accounts->getSuperUser());
    // The next start finds it and makes it the current account.
    zqaccounttablemodel restarted;
    restarted.reloadUsers();
    QVERIFY(restarted.getSuperUser());
    QCOMPARE(zqCurrentUser::user()->name, QStringLiteral("admin"));
    QCOMPARE(restarted.rowCount(), 1);
}

void tst_accounts::login_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("result");
    QTest::newRow("right") << "admin" << "adminpass" << zqaccounttablemodel::kLoggedIn;
    QTest::newRow("wrong") << "admin" << "adminpasS" << zqaccounttablemodel::kWrongCredentials;
    QTest::newRow("empty") << "admin" << QString() << zqaccounttablemodel::kWrongCredentials;
    QTest::newRow("too long") << "admin" << QString(40, QLatin1Char('a')) << zqaccounttablemodel::kWrongCredentials;
}

void tst_accounts::login()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, result);
    registerAdministrator();
    QSignalSpy loggedIn(m_accounts.get(), &zqaccounttablemodel::userLoggedIn);
    QCOMPARE(m_accounts->login(name, password, false, false, false), result);
    QCOMPARE(loggedIn.size(), result == zqaccounttablemodel::kLoggedIn ? 1 : 0);
    const std::unique_ptr<zquser> admin = zqusertable().querySuperUser();
    QCOMPARE(admin->loginTimes, qint64(result == zqaccounttablemodel::kLoggedIn ? 1 : 0));
    if (result == zqaccounttablemodel::kLoggedIn)
        QCOMPARE(zqCurrentUser::user()->loginTimes, qint64(1));
}

void tst_accounts::rememberedAndAutomaticLogin()
{
    registerAdministrator();
    QCOMPARE(m_accounts->login(QStringLiteral("admin"), QStringLiteral("adminpass"), true, true, false),
             zqaccounttablemodel::kLoggedIn);
    const std::unique_ptr<zquser> admin = zqusertable().querySuperUser();
    QVERIFY(admin->autoLogin && admin->rememberPwd);
    // Neither file holds the password: the database keeps a verifier, the settings a random token.
    QVERIFY(!admin->lastLoginPwd.contains(QStringLiteral("adminpass")));
    const QByteArray token = zqRememberTokens::token(admin->id);
    QCOMPARE(token.size(), 32);
    QVERIFY(!QString::fromLatin1(token).contains(QStringLiteral("adminpass")));

    // The next start: the account that logged in last is current, and its automatic login holds.
    zqaccounttablemodel restarted;
    restarted.reloadUsers();
    QVERIFY(zqCurrentUser::user()->autoLogin);
    QVERIFY(restarted.isRememberedPwdValid(zqCurrentUser::user().get()));
    QCOMPARE(restarted.loginRemembered(QStringLiteral("admin"), true, true, false), zqaccounttablemodel::kLoggedIn);

    // A token from elsewhere does not log in.
    zqRememberTokens::setToken(admin->id, zqCredentials::newToken());
    QVERIFY(!restarted.isRememberedPwdValid(zqCurrentUser::user().get()));
    QCOMPARE(restarted.loginRemembered(QStringLiteral("admin"), true, true, false), zqaccounttablemodel::kWrongCredentials);
    zqRememberTokens::setToken(admin->id, token);
    QVERIFY(restarted.isRememberedPwdValid(zqCurrentUser::user().get()));

    // A new password ends the remembered login.
    std::unique_ptr<zquser> changed = zqusertable().querySuperUser();
    changed->password = zqCredentials::hashSecret(QStringLiteral("another1"));
    QVERIFY(zqusertable().updateUser(*changed));
    QVERIFY(!restarted.isRememberedPwdValid(changed.get()));
    QCOMPARE(restarted.loginRemembered(QStringLiteral("admin"), true, true, false), zqaccounttablemodel::kWrongCredentials);
    // Logging in without remember drops the token.
    QCOMPARE(restarted.login(QStringLiteral("admin"), QStringLiteral("another1"), false, false, false),
             zqaccounttablemodel::kLoggedIn);
    QVERIFY(zqRememberTokens::token(admin->id).isEmpty());
    QVERIFY(!restarted.isRememberedPwdValid(zqCurrentUser::user().get()));
}

void tst_accounts::switchOfAccount()
{
    registerAdministrator();
    QVERIFY(m_accounts->addUser(account(QStringLiteral("anna"), QStringLiteral("annapass1"))));
    QCOMPARE(m_accounts->login(QStringLiteral("admin"), QStringLiteral("adminpass"), false, false, false),
             zqaccounttablemodel::kLoggedIn);
    QSignalSpy changed(m_accounts.get(), &zqaccounttablemodel::curUserChangeSingal);
    QSignalSpy loggedOut(m_accounts.get(), &zqaccounttablemodel::userLoggedOut);
    QCOMPARE(m_accounts->login(QStringLiteral("admin"), QStringLiteral("adminpass"), false, false, true),
             zqaccounttablemodel::kLoggedIn);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(m_accounts->login(QStringLiteral("anna"), QStringLiteral("annapass1"), false, false, true),
             zqaccounttablemodel::kLoggedIn);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(loggedOut.size(), 1);
    QCOMPARE(loggedOut.first().first().toString(), QStringLiteral("admin"));
    QCOMPARE(zqCurrentUser::user()->name, QStringLiteral("anna"));

    // Password confirmations of the kit check the account logged in now, not the previous one.
    zqverifypassword confirm(nullptr, 0);
    QSignalSpy done(&confirm, &Widget_DialogBase::doneRequest);
    confirm.passwordEdit()->setText(QStringLiteral("adminpass"));
    confirm.okButton()->click();
    QCOMPARE(done.size(), 0);
    confirm.passwordEdit()->setText(QStringLiteral("annapass1"));
    confirm.okButton()->click();
    QCOMPARE(done.size(), 1);
    QVERIFY(confirm.isAccepted());
}

void tst_accounts::visibleAccounts()
{
    registerAdministrator();
    for (const char *name : {"anna", "bert"})
        QVERIFY(m_accounts->addUser(account(QLatin1String(name), QStringLiteral("password1"))));
    QCOMPARE(m_accounts->login(QStringLiteral("admin"), QStringLiteral("adminpass"), false, false, false), 0);
    QCOMPARE(m_accounts->rowCount(), 3);
    QCOMPARE(m_accounts->columnCount(), 6);
    QCOMPARE(m_accounts->data(m_accounts->index(0, 2)).toString(), QStringLiteral("admin"));
    QVERIFY(!m_accounts->data(m_accounts->index(0, 0), Qt::CheckStateRole).isValid());
    QVERIFY(m_accounts->data(m_accounts->index(1, 0), Qt::CheckStateRole).isValid());
    QCOMPARE(m_accounts->data(m_accounts->index(1, 4)).toString(), m_rights->rightAt(0)->name);
    QVERIFY(m_accounts->userNameExists(QStringLiteral("bert")));
    QVERIFY(!m_accounts->userNameExists(QStringLiteral("Bert")));

    QCOMPARE(m_accounts->login(QStringLiteral("anna"), QStringLiteral("password1"), false, false, false), 0);
    QCOMPARE(m_accounts->rowCount(), 1);
    QCOMPARE(m_accounts->columnCount(), 5);
    QVERIFY(!m_accounts->data(m_accounts->index(0, 0), Qt::CheckStateRole).isValid());
    QVERIFY(!m_accounts->getUserNameById(1));
    QVERIFY(m_accounts->getUserNameById(zqCurrentUser::user()->id));
}

void tst_accounts::deletion()
{
    registerAdministrator();
    for (const char *name : {"anna", "bert", "carl"})
        QVERIFY(m_accounts->addUser(account(QLatin1String(name), QStringLiteral("password1"))));
    QCOMPARE(m_accounts->login(QStringLiteral("admin"), QStringLiteral("adminpass"), false, false, false), 0);
    QVERIFY(!m_accounts->deleteUser(0)); // the administrator
    QSignalSpy deleted(m_accounts.get(), &zqaccounttablemodel::userDeleted);
    const qint64 annaId = m_accounts->userAt(1)->id;
    QVERIFY(m_accounts->deleteUser(1));
    QCOMPARE(deleted.size(), 1);
    QCOMPARE(deleted.first().first().toLongLong(), annaId);
    QVERIFY(!zqusertable().queryUserByName(QStringLiteral("anna")));
    // Checking all marks the administrator too; the checked deletion leaves it.
    m_accounts->checkStateChange(Qt::Checked);
    QVERIFY(m_accounts->deleteCheckedUsers());
    QCOMPARE(m_accounts->rowCount(), 1);
    QCOMPARE(zqusertable().queryAllUsers().size(), 1);
    QVERIFY(!m_accounts->deleteCheckedUsers());
}

void tst_accounts::headerCheckState_data()
{
    QTest::addColumn<int>("checked");
    QTest::addColumn<int>("expected");
    QTest::newRow("none") << 0 << int(Qt::Unchecked);
    QTest::newRow("one") << 1 << int(Qt::PartiallyChecked);
    QTest::newRow("two") << 2 << int(Qt::PartiallyChecked);
    QTest::newRow("three") << 3 << int(Qt::Checked);
}

void tst_accounts::headerCheckState()
{
    QFETCH(int, checked);
    QFETCH(int, expected);
    registerAdministrator();
    for (const char *name : {"anna", "bert", "carl"})
        QVERIFY(m_accounts->addUser(account(QLatin1String(name), QStringLiteral("password1"))));
    QSignalSpy header(m_accounts.get(), &zqaccounttablemodel::dataChangeToheader);
    m_accounts->updateHeaderCheckState();
    for (int row = 1; row <= checked; ++row)
        QVERIFY(m_accounts->setData(m_accounts->index(row, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(header.last().first().value<Qt::CheckState>(), Qt::CheckState(expected));
}

void tst_accounts::securityQuestionsAndReset_data()
{
    QTest::addColumn<QString>("answer1");
    QTest::addColumn<QString>("answer2");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<int>("answers");
    QTest::addColumn<int>("reset");
    QTest::newRow("right, spaces around") << "  Blue  " << "Rome " << "newpass1" << "newpass1" << int(zqpasswordreset::Ok)
                                          << int(zqpasswordreset::Ok);
    QTest::newRow("letter case differs") << "blue" << "Rome" << "newpass1" << "newpass1"
                                         << int(zqpasswordreset::WrongAnswers) << int(zqpasswordreset::WrongAnswers);
    QTest::newRow("one answer wrong") << "Blue" << "Paris" << "newpass1" << "newpass1"
                                      << int(zqpasswordreset::WrongAnswers) << int(zqpasswordreset::WrongAnswers);
    QTest::newRow("empty answer") << "Blue" << QString() << "newpass1" << "newpass1"
                                  << int(zqpasswordreset::WrongAnswers) << int(zqpasswordreset::WrongAnswers);
    QTest::newRow("seven characters") << "Blue" << "Rome" << "newpas1" << "newpas1" << int(zqpasswordreset::Ok)
                                      << int(zqpasswordreset::TooShort);
    QTest::newRow("confirmation differs") << "Blue" << "Rome" << "newpass1" << "newpass2" << int(zqpasswordreset::Ok)
                                          << int(zqpasswordreset::Mismatch);
    QTest::newRow("the current password") << "Blue" << "Rome" << "adminpass" << "adminpass" << int(zqpasswordreset::Ok)
                                          << int(zqpasswordreset::SameAsCurrent);
    QTest::newRow("longer than 32 bytes") << "Blue" << "Rome" << QString(33, QLatin1Char('n')) << QString(33, QLatin1Char('n'))
                                          << int(zqpasswordreset::Ok) << int(zqpasswordreset::TooLong);
}

void tst_accounts::securityQuestionsAndReset()
{
    QFETCH(QString, answer1);
    QFETCH(QString, answer2);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirm);
    QFETCH(int, answers);
    QFETCH(int, reset);
    registerAdministrator();
    QCOMPARE(zqpasswordreset::saveQuestions(2, QStringLiteral("Blue"), 2, QStringLiteral("Rome")), zqpasswordreset::SaveFailed);
    QCOMPARE(zqpasswordreset::saveQuestions(2, QStringLiteral("Blue"), 8, QString()), zqpasswordreset::EmptyAnswer);
    QCOMPARE(zqpasswordreset::saveQuestions(2, QStringLiteral(" Blue"), 8, QStringLiteral("Rome")), zqpasswordreset::Ok);
    QCOMPARE(m_accounts->login(QStringLiteral("admin"), QStringLiteral("adminpass"), true, true, false), 0);

    zqpasswordreset flow;
    QCOMPARE(flow.questionIds(), (QList<int>{2, 8}));
    QVERIFY(!zqpasswordreset::questionText(8).isEmpty());
    QCOMPARE(int(flow.setNewPassword(newPassword, confirm)), int(zqpasswordreset::WrongAnswers));
    QCOMPARE(int(flow.checkAnswers(answer1, answer2)), answers);
    QCOMPARE(int(flow.setNewPassword(newPassword, confirm)), reset);
    const bool changed = reset == zqpasswordreset::Ok;
    QCOMPARE(m_accounts->login(QStringLiteral("admin"), QStringLiteral("adminpass"), false, false, false),
             changed ? zqaccounttablemodel::kWrongCredentials : zqaccounttablemodel::kLoggedIn);
    if (changed) {
        QCOMPARE(m_accounts->login(QStringLiteral("admin"), newPassword, false, false, false), zqaccounttablemodel::kLoggedIn);
        QVERIFY(!m_accounts->isRememberedPwdValid(zqCurrentUser::user().get()));
    }
}

ZQ_TEST_MAIN(tst_accounts)
#include "tst_accounts.moc"
