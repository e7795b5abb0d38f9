#include "databasewrap.h"
#include "tnright.h"
#include "zqclientconfig.h"
#include "zqcredentials.h"
#include "zqdbtestutil.h"
#include "zqtesthome.h"
#include "zquserpwdtable.h"
#include "zqusertable.h"

#include <QTemporaryDir>

// TUser, TUserPwdSecurity and the stored forms of credentials, on real encrypted files.
class tst_usertable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void storedForms_data();
    void storedForms();
    void addAndQuery();
    void addRefusesPlainOrEmptyPassword_data();
    void addRefusesPlainOrEmptyPassword();
    void updateAndDeleteById();
    void login_data();
    void login();
    void rememberedToken();
    void namesByLastLogin();
    void upgradeOfAnOlderFile();
    void legacyUsers();
    void securityQuestions();
    void newRightFlags_data();
    void newRightFlags();

private:
    static zquser account(const QString &name, const QString &password, int type = 1);
    QTemporaryDir m_dir;
};

zquser tst_usertable::account(const QString &name, const QString &password, int type)
{
    zquser user;
    user.name = name;
    user.password = zqCredentials::hashSecret(password);
    user.pwdLength = password.size();
    user.type = type;
    return user;
}

void tst_usertable::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
}

void tst_usertable::init() { QVERIFY(zqOpenFreshDatabases(m_dir.path())); }

void tst_usertable::cleanupTestCase() { QVERIFY(zqCloseDatabases()); }

void tst_usertable::storedForms_data()
{
    QTest::addColumn<QString>("secret");
    QTest::addColumn<bool>("stored");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("eight letters") << "password" << true;
    QTest::newRow("32 bytes") << QString(32, QLatin1Char('x')) << true;
    QTest::newRow("33 bytes") << QString(33, QLatin1Char('x')) << false;
    QTest::newRow("11 three-byte characters") << QString(11, QChar(0x4E2D)) << false;
}

void tst_usertable::storedForms()
{
    QFETCH(QString, secret);
    QFETCH(bool, stored);
    const QString hashed = zqCredentials::hashSecret(secret);
    QCOMPARE(!hashed.isEmpty(), stored);
    QCOMPARE(encodeDeviceText(secret).isEmpty(), !stored);
    if (!stored)
        return;
    QVERIFY(!hashed.contains(secret));
    QVERIFY(hashed != zqCredentials::hashSecret(secret)); // salted
    QVERIFY(zqCredentials::verifySecret(secret, hashed));
    QVERIFY(!zqCredentials::verifySecret(secret + QLatin1Char('!'), hashed));
    QVERIFY(!zqCredentials::verifySecret(QString(), hashed));
    QCOMPARE(decodeDeviceText(encodeDeviceText(secret)), secret);
}

void tst_usertable::addAndQuery()
{
    zqusertable table;
    QVERIFY(!table.querySuperUser());
    zquser admin = account(QStringLiteral("admin"), QStringLiteral("adminpass"), 0);
    QVERIFY(table.addUser(admin));
    QCOMPARE(admin.id, qint64(1));
    zquser user = account(QStringLiteral("anna"), QStringLiteral("annapass1"));
    user.rightId = 3;
    user.changePwd = true;
    QVERIFY(table.addUser(user));
    QCOMPARE(table.queryAllUsers().size(), 2);
    QCOMPARE(table.queryUsersByType().size(), 1);
    const std::unique_ptr<zquser> super = table.querySuperUser();
    QVERIFY(super);
    QCOMPARE(super->name, QStringLiteral("admin"));
    const std::unique_ptr<zquser> anna = table.queryUserByName(QStringLiteral("anna"));
    QVERIFY(anna);
    QCOMPARE(anna->rightId, quint64(3));
    QVERIFY(anna->changePwd);
    QCOMPARE(anna->pwdLength, 9);
    QVERIFY(!table.queryUserByName(QStringLiteral("Anna")));
    // Names and passwords reach the database only as values.
    zquser odd = account(QStringLiteral("o'brien\"; DROP TABLE TUser; --"), QStringLiteral("password1"));
    QVERIFY(table.addUser(odd));
    QVERIFY(table.queryUserByName(odd.name));
    QCOMPARE(table.queryAllUsers().size(), 3);
}

void tst_usertable::addRefusesPlainOrEmptyPassword_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::newRow("empty password") << "bob" << QString();
    QTest::newRow("plain password") << "bob" << "password1";
    QTest::newRow("reversible form") << "bob" << encodeDeviceText(QStringLiteral("password1"));
    QTest::newRow("empty name") << QString() << zqCredentials::hashSecret(QStringLiteral("password1"));
}

void tst_usertable::addRefusesPlainOrEmptyPassword()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    zquser user;
    user.name = name;
    user.password = password;
    zqusertable table;
    QVERIFY(!table.addUser(user));
    QCOMPARE(user.id, qint64(0));
    QVERIFY(table.queryAllUsers().isEmpty());
}

void tst_usertable::updateAndDeleteById()
{
    zqusertable table;
    zquser first = account(QStringLiteral("same"), QStringLiteral("password1"));
    zquser second = account(QStringLiteral("other"), QStringLiteral("password2"));
    QVERIFY(table.addUser(first) && table.addUser(second));
    second.name = QStringLiteral("renamed");
    second.type = 0; // Type never changes
    QVERIFY(table.updateUser(second));
    const std::unique_ptr<zquser> renamed = table.queryUserByName(QStringLiteral("renamed"));
    QVERIFY(renamed);
    QCOMPARE(renamed->type, 1);
    zquser missing = second;
    missing.id = 99;
    QVERIFY(!table.updateUser(missing));
    QVERIFY(table.deleteUser(first.id));
    QVERIFY(!table.deleteUser(first.id));
    QCOMPARE(table.queryAllUsers().size(), 1);
}

void tst_usertable::login_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right") << "anna" << "annapass1" << true;
    QTest::newRow("wrong password") << "anna" << "annapass2" << false;
    QTest::newRow("other case of name") << "Anna" << "annapass1" << false;
    QTest::newRow("empty password") << "anna" << QString() << false;
    QTest::newRow("unknown account") << "nobody" << "annapass1" << false;
    QTest::newRow("password of the other account") << "anna" << "bertpass1" << false;
}

void tst_usertable::login()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    zqusertable table;
    zquser anna = account(QStringLiteral("anna"), QStringLiteral("annapass1"));
    zquser bert = account(QStringLiteral("bert"), QStringLiteral("bertpass1"));
    QVERIFY(table.addUser(anna) && table.addUser(bert));
    QByteArray token;
    const std::unique_ptr<zquser> user = table.login(name, password, true, false, &token);
    QCOMPARE(user != nullptr, accepted);
    const std::unique_ptr<zquser> stored = table.queryUserByName(QStringLiteral("anna"));
    QCOMPARE(stored->loginTimes, qint64(accepted ? 1 : 0));
    QCOMPARE(stored->autoLogin, accepted);
    QCOMPARE(stored->lastLoginTime.isEmpty(), !accepted);
    QVERIFY(token.isEmpty());
    if (accepted)
        QCOMPARE(QDateTime::fromString(stored->lastLoginTime, QStringLiteral("yyyy-MM-dd hh:mm:ss")).date(),
                 QDate::currentDate());
}

void tst_usertable::rememberedToken()
{
    zqusertable table;
    zquser anna = account(QStringLiteral("anna"), QStringLiteral("annapass1"));
    QVERIFY(table.addUser(anna));
    QByteArray token;
    QVERIFY(table.login(QStringLiteral("anna"), QStringLiteral("annapass1"), false, true, &token));
    QCOMPARE(token.size(), 32);
    std::unique_ptr<zquser> stored = table.queryUserByName(QStringLiteral("anna"));
    QVERIFY(stored->rememberPwd);
    QVERIFY(!stored->lastLoginPwd.isEmpty());
    QVERIFY(!stored->lastLoginPwd.contains(QString::fromLatin1(token.toBase64())));

    QByteArray kept;
    QVERIFY(!table.loginWithToken(QStringLiteral("anna"), zqCredentials::newToken(), false, true, &kept));
    QVERIFY(table.loginWithToken(QStringLiteral("anna"), token, true, true, &kept));
    QCOMPARE(kept, token);
    // A new password ends the remembered login.
    stored = table.queryUserByName(QStringLiteral("anna"));
    stored->password = zqCredentials::hashSecret(QStringLiteral("newpass12"));
    QVERIFY(table.updateUser(*stored));
    QVERIFY(!table.loginWithToken(QStringLiteral("anna"), token, false, true, &kept));
    // A login without remember clears the verifier.
    QVERIFY(table.login(QStringLiteral("anna"), QStringLiteral("newpass12"), false, false, &token));
    QVERIFY(token.isEmpty());
    stored = table.queryUserByName(QStringLiteral("anna"));
    QVERIFY(!stored->rememberPwd);
    QVERIFY(stored->lastLoginPwd.isEmpty());
}

void tst_usertable::namesByLastLogin()
{
    zqusertable table;
    for (const char *name : {"never", "early", "late"}) {
        zquser user = account(QLatin1String(name), QStringLiteral("password1"));
        QVERIFY(table.addUser(user));
    }
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("UPDATE TUser SET LastLoginTime = ? WHERE Name = ?"),
                   {QStringLiteral("2026-01-02 03:04:05"), QStringLiteral("early")}));
    QVERIFY(table.login(QStringLiteral("late"), QStringLiteral("password1"), false, false, nullptr));
    QCOMPARE(zqusertable().queryUserNames(), (QStringList{"late", "early", "never"}));
    QCOMPARE(zqusertable().getUserNamesByLastLogin(), 3);
}

void tst_usertable::upgradeOfAnOlderFile()
{
    // A TUser of an earlier version: no RightID, no ChangePwd, passwords in the reversible form.
    const QStringList older{
        QStringLiteral("DROP TABLE TUser"),
        QStringLiteral("CREATE TABLE TUser(ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Password TEXT, Type INTEGER, "
                       "LoginTimes INTEGER, LastLoginTime TEXT, AutoLogin BOOL, RememberPwd BOOL, PwdLength INTEGER, "
                       "LastLoginPwd TEXT)"),
    };
    for (const QString &sql : older)
        QVERIFY2(zqExec(QStringLiteral("base"), sql), qPrintable(sql));
    const QString legacy = encodeDeviceText(QStringLiteral("oldpass12"));
    QVERIFY(zqExec(QStringLiteral("base"),
                   QStringLiteral("INSERT INTO TUser(Name, Password, Type, RememberPwd, LastLoginPwd) VALUES(?, ?, 0, 1, ?)"),
                   {QStringLiteral("admin"), legacy, legacy}));
    QVERIFY(zqExec(QStringLiteral("base"),
                   QStringLiteral("INSERT INTO TUser(Name, Password, Type) VALUES('unreadable', 'not base64 *', 1)")));
    bool upgraded = false;
    for (int run = 0; run < 2; ++run) {
        DataBaseWrap::getDataBase(QStringLiteral("base"))->sendSql([&](zqdatabase *db) { upgraded = zqusertable::checkTable(db); });
        QVERIFY(upgraded);
    }
    zqusertable table;
    const std::unique_ptr<zquser> admin = table.querySuperUser();
    QCOMPARE(admin->rightId, quint64(1));
    QVERIFY(admin->changePwd);
    QVERIFY(zqCredentials::isHashedSecret(admin->password));
    QVERIFY(!admin->rememberPwd);
    QVERIFY(table.login(QStringLiteral("admin"), QStringLiteral("oldpass12"), false, false, nullptr));
    const std::unique_ptr<zquser> locked = table.queryUserByName(QStringLiteral("unreadable"));
    QCOMPARE(locked->password, QString::fromLatin1(zqusertable::lockedPassword()));
    QVERIFY(!table.login(QStringLiteral("unreadable"), QStringLiteral("not base64 *"), false, false, nullptr));
    QVERIFY(!table.login(QStringLiteral("unreadable"), QStringLiteral("!"), false, false, nullptr));
}

void tst_usertable::legacyUsers()
{
    const QString legacyPath = zqCopyTemplate(QStringLiteral("Alarm"), m_dir.path(), QStringLiteral("legacy.db"));
    QVERIFY(zqOpenConnection(QStringLiteral("dovrel security"), legacyPath));
    const QString create = QStringLiteral("CREATE TABLE TUser(ID INTEGER PRIMARY KEY, Name TEXT, Password TEXT, Type INTEGER, "
                                          "LoginTimes INTEGER, LastLoginTime TEXT, AutoLogin BOOL, RememberPwd BOOL, "
                                          "PwdLength INTEGER, LastLoginPwd TEXT)");
    QVERIFY(zqExec(QStringLiteral("dovrel security"), create));
    for (int id : {1, 7}) {
        QVERIFY(zqExec(QStringLiteral("dovrel security"),
                       QStringLiteral("INSERT INTO TUser(ID, Name, Password, Type, LoginTimes) VALUES(?, ?, ?, ?, 4)"),
                       {id, QStringLiteral("user%1").arg(id),
                        encodeDeviceText(QStringLiteral("legacy%1pw").arg(id), builtInPasswordKey()),
                        id == 1 ? 0 : 1}));
    }
    zquser taken = account(QStringLiteral("present"), QStringLiteral("password1"));
    QVERIFY(zqusertable().addUser(taken)); // holds ID 1 already
    zqusertable table;
    QList<zquser> old = table.queryOldUsers();
    QCOMPARE(old.size(), 2);
    QVERIFY(old.first().changePwd);
    QVERIFY(!table.addAllOldUsers(old));
    QCOMPARE(old.size(), 1);
    QCOMPARE(old.first().id, qint64(7));
    const std::unique_ptr<zquser> migrated = table.queryUserByName(QStringLiteral("user7"));
    QCOMPARE(migrated->id, qint64(7));
    QCOMPARE(migrated->loginTimes, qint64(4));
    QCOMPARE(migrated->rightId, quint64(1));
    QVERIFY(table.login(QStringLiteral("user7"), QStringLiteral("legacy7pw"), false, false, nullptr));
}

void tst_usertable::securityQuestions()
{
    zquserpwdtable table;
    QVERIFY(table.queryQuestions().isEmpty());
    const QString a = zqCredentials::hashSecret(QStringLiteral("Answer A"));
    const QString b = zqCredentials::hashSecret(QStringLiteral("Answer B"));
    QVERIFY(zquserpwdtable().saveQuestions({{3, a}, {7, b}}));
    const QList<zquserpwdquestion> stored = zquserpwdtable().queryQuestions();
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored.at(0).questionId, 3);
    QCOMPARE(stored.at(1).questionId, 7);
    QVERIFY(zquserpwdtable().answersMatch({QStringLiteral("Answer A"), QStringLiteral("Answer B")}));
    QVERIFY(!zquserpwdtable().answersMatch({QStringLiteral("answer a"), QStringLiteral("Answer B")}));
    QVERIFY(!zquserpwdtable().answersMatch({QStringLiteral("Answer A"), QString()}));
    // Plain answers and ids outside the catalogue are refused and change nothing.
    QVERIFY(!zquserpwdtable().replaceQuestions({{1, QStringLiteral("plain")}, {6, b}}));
    QVERIFY(!zquserpwdtable().replaceQuestions({{1, a}, {10, b}}));
    // A replace whose insert fails keeps the old questions.
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON TUserPwdSecurity "
                                                          "WHEN NEW.QuestionID = 9 BEGIN SELECT RAISE(ABORT, 'no'); END")));
    QVERIFY(!zquserpwdtable().replaceQuestions({{0, a}, {9, b}}));
    QCOMPARE(zquserpwdtable().queryQuestions().size(), 2);
    QCOMPARE(zquserpwdtable().queryQuestions().first().questionId, 3);
    QVERIFY(zquserpwdtable().replaceQuestions({{0, a}, {5, b}}));
    QCOMPARE(zquserpwdtable().queryQuestions().first().questionId, 0);
    QVERIFY(zquserpwdtable().deleteQuestions());
    QVERIFY(zquserpwdtable().queryQuestions().isEmpty());
    QVERIFY(!zquserpwdtable().answersMatch({QStringLiteral("Answer A"), QStringLiteral("Answer B")}));
}

void tst_usertable::newRightFlags_data()
{
    QTest::addColumn<int>("customer");
    QTest::addColumn<QList<int>>("cleared");
    QTest::newRow("plain build") << 0 << QList<int>{12, 15};
    QTest::newRow("Dovrel") << int(CUSTOMER_DOVREL) << QList<int>{1, 2, 9, 10, 12, 15};
    QTest::newRow("Fennox keeps the topology right") << int(CUSTOMER_FENNOX) << QList<int>{15};
}

void tst_usertable::newRightFlags()
{
    QFETCH(int, customer);
    QFETCH(QList<int>, cleared);
    zqClientConfig *config = zqClientConfig::instance();
    config->customer[customer] = customer != 0;
    const TNRight right;
    config->customer[customer] = false;
    for (int bit = 0; bit < 32; ++bit)
        QCOMPARE(right.hasRight(bit), !cleared.contains(bit));
    for (int bit = 32; bit < 64; ++bit)
        QVERIFY(!right.hasRight(bit));
    TNRight::setCurUserRightCheck([](int bit) { return bit != TNRight::kTopologyBit; });
    config->customer[CUSTOMER_FENNOX] = true;
    const TNRight limited;
    config->customer[CUSTOMER_FENNOX] = false;
    TNRight::setCurUserRightCheck(std::function<bool(int)>());
    QVERIFY(!limited.hasRight(TNRight::kTopologyBit));
}

ZQ_TEST_MAIN(tst_usertable)
#include "tst_usertable.moc"
