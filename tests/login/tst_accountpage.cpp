#include "widget_account_add.h"
#include "widget_account_table.h"
#include "widget_confirmbox.h"
#include "widget_rights_add.h"
#include "zqaccounttablebtndelegate.h"
#include "zqclientbasetableview.h"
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
#include <QTabWidget>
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
    void pageForTheAdministrator();
    void pageForAnOrdinaryUser();
    void addThroughThePage();
    void modifyThroughThePage_data();
    void modifyThroughThePage();
    void deleteCheckedUsers();
    void rightsGroupsThroughThePage();
    void resizeSetsBothTables();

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
    QVERIFY(m_dir.isValid());
    QVERIFY(openDatabases(m_dir.path()));
}

void tst_accountpage::init()
{
    QVERIFY(clearAccountTables());
    m_groupId = addGroup(QStringLiteral("Guards"));
    QVERIFY(m_groupId > 0);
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

void tst_accountpage::pageForTheAdministrator()
{
    Widget_Account_Table page(m_accounts.get(), m_rights.get());
    QTabWidget *tabs = page.tabWidget();
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(1), getLangText(3226));
    auto *users = child<zqclientbasetableview>(&page, "tableView");
    QVERIFY(!users->isColumnHidden(0));
    QVERIFY(child<QWidget>(&page, "m_pBtnAdd")->isVisibleTo(&page));
    QVERIFY(child<QWidget>(&page, "m_pBtnDel")->isVisibleTo(&page));
    auto *delegate = qobject_cast<zqaccounttablebtndelegate *>(users->itemDelegate());
    QVERIFY(delegate);
    using Kinds = QList<zqaccounttablebtndelegate::Button>;
    // The administrator's own row: edit, no delete, no check box.
    QCOMPARE(delegate->buttons(m_accounts->index(0, 5)), Kinds{zqaccounttablebtndelegate::EditButton});
    QVERIFY(!m_accounts->data(m_accounts->index(0, 0), Qt::CheckStateRole).isValid());
    QCOMPARE(delegate->buttons(m_accounts->index(1, 5)).size(), 2);
    auto *groups = child<zqclientbasetableview>(&page, "m_rightTableView");
    QVERIFY(groups->isColumnHidden(3));
    auto *groupDelegate = qobject_cast<zqaccounttablebtndelegate *>(groups->itemDelegate());
    QVERIFY(groupDelegate->buttons(m_rights->index(0, 5)).isEmpty());
    QCOMPARE(groupDelegate->buttons(m_rights->index(1, 5)).size(), 2);

    // A change of account to an ordinary user takes the rights tab away at once; the change back returns it.
    QCOMPARE(m_accounts->login(QStringLiteral("anna"), kAnnaPassword, false, false, true), 0);
    QCOMPARE(tabs->count(), 1);
    QVERIFY(users->isColumnHidden(0));
    QCOMPARE(m_accounts->login(QStringLiteral("admin"), kAdminPassword, false, false, true), 0);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(1), getLangText(3226));
}

void tst_accountpage::pageForAnOrdinaryUser()
{
    logIn(QStringLiteral("anna"), kAnnaPassword);
    Widget_Account_Table page(m_accounts.get(), m_rights.get());
    QCOMPARE(page.tabWidget()->count(), 1);
    QVERIFY(child<zqclientbasetableview>(&page, "tableView")->isColumnHidden(0));
    QVERIFY(!child<QWidget>(&page, "m_pBtnAdd")->isVisibleTo(&page));
    QVERIFY(!child<QWidget>(&page, "m_pBtnDel")->isVisibleTo(&page));
    QCOMPARE(m_accounts->columnCount(), 5);
    // The actions refuse by themselves, whatever button reached them.
    for (const char *slot : {"OnAddUserBtnClicked", "onDelUserBtnClicked", "OnAddRightBtnClicked",
                             "onDelRightBtnClicked"}) {
        clearPopup();
        QVERIFY(QMetaObject::invokeMethod(&page, slot));
        QCOMPARE(popupText(), getLangText(5442));
    }
    clearPopup();
    QVERIFY(QMetaObject::invokeMethod(&page, "deleteUser", Q_ARG(int, 0)));
    QCOMPARE(popupText(), getLangText(5442));
    QCOMPARE(m_accounts->rowCount(), 1);
}

void tst_accountpage::addThroughThePage()
{
    Widget_Account_Table page(m_accounts.get(), m_rights.get());
    whenShown<Widget_Account_Add>([](Widget_Account_Add *dialog) {
        fill(dialog, QStringLiteral("bob"), QStringLiteral("bobpass12"), QStringLiteral("bobpass12"));
        ok(dialog);
    });
    child<QAbstractButton>(&page, "m_pBtnAdd")->click();
    QCOMPARE(m_accounts->rowCount(), 3);
    QCOMPARE(m_accounts->userAt(2)->name, QStringLiteral("bob"));
    const std::unique_ptr<zquser> stored = zqusertable().queryUserByName(QStringLiteral("bob"));
    QVERIFY(stored);
    QVERIFY(zqCredentials::verifySecret(QStringLiteral("bobpass12"), stored->password));
    QCOMPARE(stored->type, 1);
}

void tst_accountpage::modifyThroughThePage_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<int>("restarts");
    QTest::newRow("own account, name unchanged") << 0 << false << 1;
    QTest::newRow("another account") << 1 << false << 0;
    QTest::newRow("own account, save fails") << 0 << true << 0;
}

void tst_accountpage::modifyThroughThePage()
{
    QFETCH(int, row);
    QFETCH(bool, saveFails);
    QFETCH(int, restarts);
    if (saveFails)
        QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON TUser "
                                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    Widget_Account_Table page(m_accounts.get(), m_rights.get());
    QSignalSpy reboot(&page, &Widget_Account_Table::rebootduechangepwd);
    const zquser before = *m_accounts->userAt(row);
    whenShown<Widget_Account_Add>([](Widget_Account_Add *dialog) {
        if (child<QWidget>(dialog, "m_pEdtCurPwd")->isVisibleTo(dialog))
            type(dialog, "m_pEdtCurPwd", kAdminPassword);
        type(dialog, "m_pEdtNewPwd", QStringLiteral("changed12"));
        type(dialog, "m_pEdtConfirm", QStringLiteral("changed12"));
        ok(dialog);
    });
    QVERIFY(QMetaObject::invokeMethod(&page, "modifyUser", Q_ARG(int, row)));
    if (saveFails)
        QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("DROP TRIGGER refuse")));
    QCOMPARE(reboot.count(), restarts);
    QCOMPARE(popupText(), getLangText(saveFails ? 5440 : 273));
    const std::unique_ptr<zquser> stored = zqusertable().queryUserByName(before.name);
    QVERIFY(stored);
    QCOMPARE(zqCredentials::verifySecret(QStringLiteral("changed12"), stored->password), !saveFails);
    QCOMPARE(m_accounts->userAt(row)->password == before.password, saveFails);
}

void tst_accountpage::deleteCheckedUsers()
{
    QVERIFY(m_accounts->addUser(account(QStringLiteral("bob"), QStringLiteral("bobpass12"))));
    Widget_Account_Table page(m_accounts.get(), m_rights.get());
    child<QAbstractButton>(&page, "m_pBtnDel")->click();
    QCOMPARE(popupText(), getLangText(855));
    QVERIFY(m_accounts->setData(m_accounts->index(2, 0), Qt::Checked, Qt::CheckStateRole));
    // Cancelled first, then confirmed.
    for (const char *answer : {"m_pBtnCancel", "m_pBtnYes"}) {
        whenShown<Widget_ConfirmBox>([answer](Widget_ConfirmBox *box) { child<QAbstractButton>(box, answer)->click(); });
        child<QAbstractButton>(&page, "m_pBtnDel")->click();
    }
    QCOMPARE(m_accounts->rowCount(), 2);
    QVERIFY(!zqusertable().queryUserByName(QStringLiteral("bob")));
    QVERIFY(zqusertable().queryUserByName(QStringLiteral("anna")));
}

void tst_accountpage::rightsGroupsThroughThePage()
{
    Widget_Account_Table page(m_accounts.get(), m_rights.get());
    QCOMPARE(m_rights->rightAt(1)->id, m_groupId);
    whenShown<Widget_ConfirmBox>([](Widget_ConfirmBox *box) { child<QAbstractButton>(box, "m_pBtnYes")->click(); });
    QVERIFY(QMetaObject::invokeMethod(&page, "deleteRight", Q_ARG(int, 1)));
    QCOMPARE(popupText(), getLangText(5443));
    QCOMPARE(m_rights->rowCount(), 2);
    // The built-in group is not the editor's.
    clearPopup();
    QVERIFY(QMetaObject::invokeMethod(&page, "modifyRight", Q_ARG(int, 0)));
    QCOMPARE(popupText(), getLangText(5442));
    // A group without a device of the list is not opened.
    clearPopup();
    QVERIFY(QMetaObject::invokeMethod(&page, "modifyRight", Q_ARG(int, 1)));
    QCOMPARE(popupText(), getLangText(3493));
    // A new group joins the list once it is saved.
    whenShown<Widget_Rights_Add>([](Widget_Rights_Add *editor) {
        type(editor, "m_pEditName", QStringLiteral("Night"));
        child<QAbstractButton>(editor, "m_pBtnChSave")->click();
    });
    child<QAbstractButton>(&page, "m_pBtnRightAdd")->click();
    QCOMPARE(m_rights->rowCount(), 3);
    QCOMPARE(m_rights->rightAt(2)->name, QStringLiteral("Night"));
    QVERIFY(m_rights->rightAt(2)->id > m_groupId);
    // Cancelled: nothing joins.
    whenShown<Widget_Rights_Add>([](Widget_Rights_Add *editor) { emit editor->doneRequest(-1, nullptr); });
    child<QAbstractButton>(&page, "m_pBtnRightAdd")->click();
    QCOMPARE(m_rights->rowCount(), 3);
}

void tst_accountpage::resizeSetsBothTables()
{
    Widget_Account_Table page(m_accounts.get(), m_rights.get());
    page.resize(1000, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *users = child<zqclientbasetableview>(&page, "tableView");
    auto *groups = child<zqclientbasetableview>(&page, "m_rightTableView");
    users->resize(890, 400);
    const int each = (int(users->contentsRect().width() / users->currentScale()) - 190) / 3;
    QCOMPARE(users->columnWidths(), (QList<int>{40, 50, each, each, each, 100}));
    QCOMPARE(groups->columnWidths().size(), 6);
    QCOMPARE(groups->columnWidths().value(5), 100);

    // The delegate: a click on a row's check box checks it; its delete button asks before deleting.
    QTest::mouseClick(users->viewport(), Qt::LeftButton, Qt::NoModifier, users->visualRect(m_accounts->index(1, 0)).center());
    QCOMPARE(m_accounts->data(m_accounts->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    auto *delegate = qobject_cast<zqaccounttablebtndelegate *>(users->itemDelegate());
    const QModelIndex buttons = m_accounts->index(1, 5);
    const QRect remove = delegate->buttonRects(users->visualRect(buttons), buttons).value(1);
    QSignalSpy deleting(delegate, &zqaccounttablebtndelegate::delUserRow);
    bool asked = false;
    whenShown<Widget_ConfirmBox>([&asked](Widget_ConfirmBox *box) {
        asked = true;
        child<QAbstractButton>(box, "m_pBtnCancel")->click();
    });
    QTest::mouseClick(users->viewport(), Qt::LeftButton, Qt::NoModifier, remove.center());
    QCOMPARE(deleting.count(), 1);
    QCOMPARE(deleting.at(0).at(0).toInt(), 1);
    QTRY_VERIFY(asked);
    QCOMPARE(m_accounts->rowCount(), 2);
}

QTEST_MAIN(tst_accountpage)
#include "tst_accountpage.moc"
