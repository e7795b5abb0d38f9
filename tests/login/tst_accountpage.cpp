#include "widget_account_add.h"
#include "zqaccounttablemodel.h"
#include "zqaccountstestwidgets.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"
#include "zqcredentials.h"
#include "zqcurrentuser.h"
#include "zqdbtestutil.h"
#include "zqlanguagetable.h"
#include "zqrighttable.h"
#include "zqrightsmodel.h"
#include "zqusertable.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace zqAccountsTest;

// The account dialog and the accounts page on real widgets over a real "base", as the administrator and as an
// ordinary user.
class tst_accountpage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void addAccount();
    void addRefusals_data();
    void addRefusals();
    void nameRule();
    void modifyOtherAccount();
    void modifyAdministrator_data();
    void modifyAdministrator();
    void ordinaryUserOwnAccount();

private:
    void logIn(const QString &name, const QString &password);
    static zquser account(const QString &name, const QString &password, int type = 1, quint64 rightId = 1);
    QTemporaryDir m_dir;
    std::unique_ptr<zqrightsmodel> m_rights;
    std::unique_ptr<zqaccounttablemodel> m_accounts;
    qint64 m_groupId = 0;
};

namespace {
const QString kAdminPassword = QStringLiteral("Admin-pass1");
const QString kAnnaPassword = QStringLiteral("annapass1");

QString tips(QWidget *dialog) { return child<zqclientbaselabel>(dialog, "m_pLabTips")->getText(); }

void fill(QWidget *dialog, const QString &name, const QString &password, const QString &confirm)
{
    type(dialog, "m_pEdtUserName", name);
    type(dialog, "m_pEdtNewPwd", password);
    type(dialog, "m_pEdtConfirm", confirm);
}

void ok(QWidget *dialog) { child<QAbstractButton>(dialog, "m_pBtnOk")->click(); }
} // namespace

zquser tst_accountpage::account(const QString &name, const QString &password, int type, quint64 rightId)
{
    zquser user;
    user.name = name;
    user.password = zqCredentials::hashSecret(password);
    user.pwdLength = password.size();
    user.type = type;
    user.rightId = rightId;
    return user;
}

void tst_accountpage::logIn(const QString &name, const QString &password)
{
    QCOMPARE(m_accounts->login(name, password, false, false, false), zqaccounttablemodel::kLoggedIn);
}

void tst_accountpage::initTestCase()
{
    qRegisterMetaType<ResultType>("ResultType");
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
}

void tst_accountpage::init()
{
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("DELETE FROM TUser")));
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("DELETE FROM TChannelRight")));
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("DELETE FROM TRight WHERE ID <> 1")));
    TNRight group;
    group.name = QStringLiteral("Guards");
    QVERIFY(zqrighttable().addRight(group));
    m_groupId = group.id;
    m_rights.reset(new zqrightsmodel);
    zqCurrentUser::setRightsModel(m_rights.get());
    m_rights->reload();
    m_accounts.reset(new zqaccounttablemodel);
    QVERIFY(m_accounts->addUser(account(QStringLiteral("admin"), kAdminPassword, 0)));
    QVERIFY(m_accounts->addUser(account(QStringLiteral("anna"), kAnnaPassword, 1, quint64(m_groupId))));
    m_accounts->reloadUsers();
    logIn(QStringLiteral("admin"), kAdminPassword);
    clearPopup();
}

void tst_accountpage::cleanup()
{
    zqCurrentUser::clear();
    m_accounts.reset();
    m_rights.reset();
}

void tst_accountpage::cleanupTestCase() { QVERIFY(zqCloseDatabases()); }

void tst_accountpage::addAccount()
{
    Widget_Account_Add dialog(m_accounts.get());
    QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
    QVERIFY(dialog.isAddMode());
    QVERIFY(!child<QWidget>(&dialog, "m_pEdtCurPwd")->isVisibleTo(&dialog));
    QCOMPARE(child<zqclientbaselabel>(&dialog, "m_pLabNewPwd")->getText(), getLangText(174));
    QCOMPARE(child<zqclientbaselabel>(&dialog, "m_pLabRoleRight")->getText(), getLangText(688));
    auto *groups = child<zqclientbasecombobox>(&dialog, "m_pBoxGroup");
    QCOMPARE(groups->count(), 2);
    QCOMPARE(groups->itemText(0), getLangText(3231));
    QCOMPARE(groups->currentIndex(), 0);
    groups->setCurrentIndex(1);
    const QString name = QStringLiteral("Abcdefghijklmnopqrstuvwxyz012345");
    fill(&dialog, name, QStringLiteral("12345678"), QStringLiteral("12345678"));
    ok(&dialog);
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toInt(), 1);
    const zquser &made = dialog.account();
    QCOMPARE(made.name, name);
    QCOMPARE(made.type, 1);
    QCOMPARE(made.rightId, quint64(m_groupId));
    QVERIFY(made.changePwd);
    QCOMPARE(made.pwdLength, 8);
    QVERIFY(zqCredentials::verifySecret(QStringLiteral("12345678"), made.password));
}

void tst_accountpage::addRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<int>("text");
    QTest::newRow("seven characters") << "bob" << "1234567" << "1234567" << 1212;
    QTest::newRow("confirmation differs") << "bob" << "12345678" << "12345679" << 852;
    QTest::newRow("confirmation empty") << "bob" << "12345678" << QString() << 852;
    QTest::newRow("name taken") << "anna" << "12345678" << "12345678" << 2214;
    QTest::newRow("name of another case") << "Anna" << "12345678" << "12345678" << 0;
    QTest::newRow("empty name") << QString() << "12345678" << "12345678" << 576;
    QTest::newRow("blank password") << "bob" << "        " << "        " << 1212;
}

void tst_accountpage::addRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(int, text);
    Widget_Account_Add dialog(m_accounts.get());
    QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
    fill(&dialog, name, password, confirm);
    ok(&dialog);
    if (text == 0) {
        QCOMPARE(done.count(), 1);
        return;
    }
    QCOMPARE(done.count(), 0);
    QCOMPARE(tips(&dialog), getLangText(text));
    // The typed texts stay for a correction.
    QCOMPARE(child<zqclientbaselineedit>(&dialog, "m_pEdtUserName")->text(), name);
}

void tst_accountpage::nameRule()
{
    Widget_Account_Add dialog(m_accounts.get());
    auto *edit = child<zqclientbaselineedit>(&dialog, "m_pEdtUserName");
    type(&dialog, "m_pEdtUserName", QStringLiteral("ab c"));
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(QChar(0xe9)), Qt::NoModifier);
    QTest::keyClicks(edit, QStringLiteral("d9"));
    QCOMPARE(edit->text(), QStringLiteral("abcd9"));
    type(&dialog, "m_pEdtUserName", QString(40, QLatin1Char('x')));
    QCOMPARE(child<zqclientbaselineedit>(&dialog, "m_pEdtUserName")->text().size(), 32);
}

void tst_accountpage::modifyOtherAccount()
{
    zquser *anna = m_accounts->userAt(1);
    QVERIFY(anna);
    const zquser before = *anna;
    {
        Widget_Account_Add dialog(m_accounts.get(), anna);
        QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
        QVERIFY(!child<QWidget>(&dialog, "m_pEdtCurPwd")->isVisibleTo(&dialog));
        QVERIFY(child<QLineEdit>(&dialog, "m_pEdtNewPwd")->text().isEmpty());
        auto *groups = child<zqclientbasecombobox>(&dialog, "m_pBoxGroup");
        QVERIFY(groups->isEnabled());
        QCOMPARE(groups->currentData().toLongLong(), m_groupId);
        // Only the group changes: the stored password stays; the own name is not taken.
        groups->setCurrentIndex(0);
        ok(&dialog);
        QCOMPARE(done.count(), 1);
        QCOMPARE(dialog.account().rightId, quint64(1));
        QCOMPARE(dialog.account().password, before.password);
        QCOMPARE(dialog.account().name, before.name);
        // The model's record is not touched by the dialog.
        QCOMPARE(anna->rightId, before.rightId);
    }
    {
        Widget_Account_Add dialog(m_accounts.get(), anna);
        QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
        type(&dialog, "m_pEdtNewPwd", QStringLiteral("newpass12"));
        ok(&dialog);
        QCOMPARE(tips(&dialog), getLangText(852));
        type(&dialog, "m_pEdtConfirm", QStringLiteral("newpass12"));
        ok(&dialog);
        QCOMPARE(done.count(), 1);
        QVERIFY(zqCredentials::verifySecret(QStringLiteral("newpass12"), dialog.account().password));
    }
}

void tst_accountpage::modifyAdministrator_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("text");
    QTest::newRow("no current password") << QString() << 851;
    QTest::newRow("wrong current password") << "Admin-pass2" << 851;
    QTest::newRow("right current password") << kAdminPassword << 0;
}

void tst_accountpage::modifyAdministrator()
{
    QFETCH(QString, current);
    QFETCH(int, text);
    zquser *admin = m_accounts->userAt(0);
    QCOMPARE(admin->type, 0);
    Widget_Account_Add dialog(m_accounts.get(), admin);
    QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
    QVERIFY(!child<QWidget>(&dialog, "m_pEdtUserName")->isEnabled());
    QVERIFY(!child<QWidget>(&dialog, "m_pBoxGroup")->isEnabled());
    QVERIFY(child<QWidget>(&dialog, "m_pEdtCurPwd")->isVisibleTo(&dialog));
    QCOMPARE(child<zqclientbaselabel>(&dialog, "m_pLabRoleRight")->getText(), getLangText(647));
    type(&dialog, "m_pEdtCurPwd", current);
    type(&dialog, "m_pEdtNewPwd", QStringLiteral("Admin-pass9"));
    type(&dialog, "m_pEdtConfirm", QStringLiteral("Admin-pass9"));
    ok(&dialog);
    if (text != 0) {
        QCOMPARE(done.count(), 0);
        QCOMPARE(tips(&dialog), getLangText(text));
        return;
    }
    QCOMPARE(done.count(), 1);
    QCOMPARE(dialog.account().name, QStringLiteral("admin"));
    QCOMPARE(dialog.account().rightId, admin->rightId);
    QVERIFY(zqCredentials::verifySecret(QStringLiteral("Admin-pass9"), dialog.account().password));
}

void tst_accountpage::ordinaryUserOwnAccount()
{
    logIn(QStringLiteral("anna"), kAnnaPassword);
    zquser *anna = m_accounts->userAt(0);
    QCOMPARE(anna->name, QStringLiteral("anna"));
    for (bool mayChange : {false, true}) {
        anna->changePwd = mayChange;
        Widget_Account_Add dialog(m_accounts.get(), anna);
        QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
        QCOMPARE(child<QWidget>(&dialog, "m_pBtnOk")->isEnabled(), mayChange);
        QVERIFY(!child<QWidget>(&dialog, "m_pBoxGroup")->isEnabled());
        // The name of the administrator is taken although the user's list holds only itself.
        type(&dialog, "m_pEdtCurPwd", kAnnaPassword);
        type(&dialog, "m_pEdtUserName", QStringLiteral("admin"));
        QVERIFY(QMetaObject::invokeMethod(&dialog, "OnBtnOk"));
        QCOMPARE(done.count(), 0);
        QCOMPARE(tips(&dialog), getLangText(mayChange ? 2214 : 5442));
        if (!mayChange)
            continue;
        // Its own group stays whatever the list shows.
        auto *groups = child<zqclientbasecombobox>(&dialog, "m_pBoxGroup");
        groups->setCurrentIndex(0);
        type(&dialog, "m_pEdtUserName", QStringLiteral("anna2"));
        ok(&dialog);
        QCOMPARE(done.count(), 1);
        QCOMPARE(dialog.account().name, QStringLiteral("anna2"));
        QCOMPARE(dialog.account().rightId, quint64(m_groupId));
    }
}

QTEST_MAIN(tst_accountpage)
#include "tst_accountpage.moc"
