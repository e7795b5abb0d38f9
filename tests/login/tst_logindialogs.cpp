#include "colormanager.h"
#include "widget_cipherstrength.h"
#include "widget_newuserlogin.h"
#include "widget_resetpwd.h"
#include "widget_superuser_register.h"
#include "zqaccounttablemodel.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclientconfig.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclientpasswordlineedit.h"
#include "zqclientstackedwidget.h"
#include "zqcredentials.h"
#include "zqcurrentuser.h"
#include "zqdbtestutil.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqlogintestutil.h"
#include "zqpasswordreset.h"
#include "zqremembertokens.h"
#include "zqrightsmodel.h"
#include "zqtesthome.h"
#include "zquserpwdtable.h"
#include "zqusertable.h"
#include "zqxpcombobox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

// The login dialog, the administrator registration and the password reset, driven through their real
// widgets on a real encrypted "base" in a temporary folder; and the strength meter's levels.
class tst_logindialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void strengthLevels_data();
    void strengthLevels();
    void loginWithPassword_data();
    void loginWithPassword();
    void rememberedLogin();
    void accountSelection();
    void registrationPasswordPage_data();
    void registrationPasswordPage();
    void registrationQuestions();
    void resetByAnswers();
    void resetRefusals();

private:
    static zquser account(const QString &name, const QString &password, int type = 1);
    std::unique_ptr<Widget_NewUserLogin> makeLogin();
    QTemporaryDir m_dir;
    std::unique_ptr<zqrightsmodel> m_rights;
    std::unique_ptr<zqaccounttablemodel> m_accounts;
};

namespace {

const QString kAdminPassword = QStringLiteral("Admin-pass1");

// The pop-up keeps its last message; a marker stands for none.
const QString kNoPopup = QStringLiteral("(no message)");

QString popupText()
{
    const QString message = zqclientmsgpopup::getInstance()->message();
    return message == kNoPopup ? QString() : message;
}

void clearPopup()
{
    zqclientmsgpopup::getInstance()->showMessage(kNoPopup, false, 0, 0, 0);
    zqclientmsgpopup::getInstance()->close();
}

int currentPage(QWidget *content) { return child<zqclientstackedwidget>(content, "stackedWidget")->currentIndex(); }

} // namespace

zquser tst_logindialogs::account(const QString &name, const QString &password, int type)
{
    zquser user;
    user.name = name;
    user.password = zqCredentials::hashSecret(password);
    user.pwdLength = password.size();
    user.type = type;
    return user;
}

void tst_logindialogs::initTestCase()
{
    qRegisterMetaType<ResultType>("ResultType");
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
    QVERIFY(!getLangText(2160).isEmpty());
}

void tst_logindialogs::init()
{
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    m_rights.reset(new zqrightsmodel);
    zqCurrentUser::setRightsModel(m_rights.get());
    m_rights->reload();
    m_accounts.reset(new zqaccounttablemodel);
    QVERIFY(m_accounts->addUser(account(QStringLiteral("admin"), kAdminPassword, 0)));
    QVERIFY(m_accounts->addUser(account(QStringLiteral("anna"), QStringLiteral("annapass1"))));
    m_accounts->reloadUsers();
    clearPopup();
    g_loginMode = -1;
}

void tst_logindialogs::cleanup()
{
    zqCurrentUser::clear();
    m_accounts.reset();
    m_rights.reset();
}

void tst_logindialogs::cleanupTestCase() { QVERIFY(zqCloseDatabases()); }

std::unique_ptr<Widget_NewUserLogin> tst_logindialogs::makeLogin()
{
    std::unique_ptr<Widget_NewUserLogin> login(new Widget_NewUserLogin(nullptr, true, false, 0, false));
    login->setAccounts(m_accounts.get());
    return login;
}

void tst_logindialogs::strengthLevels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("level");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("four classes, short") << "aB3!" << 1;
    QTest::newRow("seven letters") << "abcdefg" << 1;
    QTest::newRow("eight lower") << "abcdefgh" << 1;
    QTest::newRow("lower and digit") << "abcdefg1" << 2;
    QTest::newRow("upper, lower, digit") << "Abcdefg1" << 3;
    QTest::newRow("lower and punctuation") << "abcdefg!" << 2;
    QTest::newRow("eight spaces") << "        " << 1;
    QTest::newRow("non-ASCII letters") << QString::fromUtf8("ääääöööö") << 1;
    QTest::newRow("non-ASCII and digit") << QString::fromUtf8("ääääöööö1") << 2;
    QTest::newRow("all four") << "Ab1!Ab1!" << 3;
}

void tst_logindialogs::strengthLevels()
{
    QFETCH(QString, text);
    QFETCH(int, level);
    Widget_CipherStrength meter;
    meter.onPasswordEditTextChange(QStringLiteral("Strong-one1"));
    meter.onPasswordEditTextChange(text);
    QCOMPARE(int(meter.level()), level);
    // Lit segments from the left, in the level's colour; the rest in the empty colour.
    const QColor unlit = ColorManager::getColor(ColorManager::CN_SLIDER_MAXSIDE);
    const int lit = level == 3 ? 3 : level == 2 ? 2 : level;
    for (int i = 0; i < Widget_CipherStrength::kSegmentCount; ++i)
        QCOMPARE(meter.segmentColor(i) == unlit, i >= lit);
}

void tst_logindialogs::loginWithPassword_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("tipText"); // 0: logged in
    QTest::newRow("right") << "admin" << kAdminPassword << 0;
    QTest::newRow("right, blanks around") << "admin" << "  " + kAdminPassword + " " << 0;
    QTest::newRow("other account") << "anna" << "annapass1" << 0;
    QTest::newRow("wrong") << "admin" << "Admin-pass2" << 890;
    QTest::newRow("another's password") << "anna" << kAdminPassword << 890;
    QTest::newRow("empty") << "admin" << QString() << 890;
    QTest::newRow("longer than the stored field") << "admin" << QString(20, QChar(0xe4)) << 890;
    QTest::newRow("unknown account") << "nobody" << kAdminPassword << 889;
}

void tst_logindialogs::loginWithPassword()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, tipText);
    getMainSettings()->setValue(zqClientConfig::instance()->lastCloudLoginType.key, true);
    auto login = makeLogin();
    QCOMPARE(login->currentPage(), int(Widget_NewUserLogin::kLocalPage));
    QSignalSpy done(login.get(), &Widget_DialogBase::doneRequest);
    auto *user = child<zqclientbasecombobox>(login.get(), "m_LocalUser");
    user->setEditText(name);
    auto *field = child<zqclientpasswordlineedit>(login.get(), "m_LocalPassword");
    field->setText(password);
    // Return in the password field logs in as the button does.
    QTest::keyClick(field, Qt::Key_Return);
    // Also a failed attempt leaves the local page as the next start's first.
    QCOMPARE(getMainSettings()->value(zqClientConfig::instance()->lastCloudLoginType.key).toBool(), false);
    QCOMPARE(g_loginMode, 0);
    if (tipText == 0) {
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.first().first().toInt(), 1);
        QCOMPARE(zqCurrentUser::user()->name, name);
        QCOMPARE(zqusertable().queryUserByName(name)->loginTimes, qint64(1));
    } else {
        QCOMPARE(done.size(), 0);
        QCOMPARE(labelText(login.get(), "m_pLabTips"), getLangText(tipText));
        const std::unique_ptr<zquser> stored = zqusertable().queryUserByName(name);
        QVERIFY(!stored || stored->loginTimes == 0);
    }
}

void tst_logindialogs::rememberedLogin()
{
    {
        auto login = makeLogin();
        child<zqclientbasecombobox>(login.get(), "m_LocalUser")->setEditText(QStringLiteral("admin"));
        child<zqclientpasswordlineedit>(login.get(), "m_LocalPassword")->setText(kAdminPassword);
        // Ticking the automatic login ticks remember too; unticking it leaves remember ticked.
        auto *remember = child<zqclientbasecheckbox>(login.get(), "m_CheckLocal");
        auto *automatic = child<zqclientbasecheckbox>(login.get(), "m_AutoLogin");
        QVERIFY(!remember->isChecked());
        automatic->click();
        QVERIFY(remember->isChecked());
        automatic->click();
        QVERIFY(remember->isChecked());
        automatic->click();
        QSignalSpy done(login.get(), &Widget_DialogBase::doneRequest);
        click(login.get(), "m_LocalLoginBtn");
        QCOMPARE(done.size(), 1);
    }
    // The next dialog shows the fixed mask, never the password, and the remembered login is accepted.
    {
        auto login = makeLogin();
        auto *field = child<zqclientpasswordlineedit>(login.get(), "m_LocalPassword");
        QCOMPARE(child<zqclientbasecombobox>(login.get(), "m_LocalUser")->currentText(), QStringLiteral("admin"));
        QVERIFY(!field->text().isEmpty());
        QVERIFY(field->text() != kAdminPassword);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QVERIFY(!field->isEyeVisible());
        QVERIFY(child<zqclientbasecheckbox>(login.get(), "m_CheckLocal")->isChecked());
        QVERIFY(child<zqclientbasecheckbox>(login.get(), "m_AutoLogin")->isChecked());
        QVERIFY(m_accounts->isRememberedPwdValid(zqCurrentUser::user().get()));
        QSignalSpy done(login.get(), &Widget_DialogBase::doneRequest);
        click(login.get(), "m_LocalLoginBtn");
        QCOMPARE(done.size(), 1);
        QCOMPARE(zqusertable().querySuperUser()->loginTimes, qint64(2));
    }
    // The first edit of the mask replaces it: typing leaves only what was typed, deleting empties it.
    {
        auto login = makeLogin();
        login->show();
        auto *field = child<zqclientpasswordlineedit>(login.get(), "m_LocalPassword");
        field->setFocus();
        field->setCursorPosition(field->text().size());
        QTest::keyClick(field, Qt::Key_X);
        QCOMPARE(field->text(), QStringLiteral("x"));
        QVERIFY(field->isEyeVisible());
        // A typed password after the mask is checked as typed.
        QSignalSpy done(login.get(), &Widget_DialogBase::doneRequest);
        click(login.get(), "m_LocalLoginBtn");
        QCOMPARE(labelText(login.get(), "m_pLabTips"), getLangText(890));
        child<zqclientbasecombobox>(login.get(), "m_LocalUser")->setEditText(QStringLiteral("anna"));
        child<zqclientbasecombobox>(login.get(), "m_LocalUser")->setEditText(QStringLiteral("admin"));
        field->setCursorPosition(field->text().size());
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(field->text().isEmpty());
        QCOMPARE(done.size(), 0);
    }
    // A new password ends the remembered login: the mask is still shown but refused.
    std::unique_ptr<zquser> admin = zqusertable().querySuperUser();
    admin->password = zqCredentials::hashSecret(QStringLiteral("Another-pass1"));
    QVERIFY(zqusertable().updateUser(*admin));
    {
        auto login = makeLogin();
        QVERIFY(!m_accounts->isRememberedPwdValid(zqCurrentUser::user().get()));
        QSignalSpy done(login.get(), &Widget_DialogBase::doneRequest);
        click(login.get(), "m_LocalLoginBtn");
        QCOMPARE(done.size(), 0);
        QCOMPARE(labelText(login.get(), "m_pLabTips"), getLangText(888));
        QVERIFY(zqRememberTokens::token(admin->id).size() > 0);
    }
}

void tst_logindialogs::accountSelection()
{
    QCOMPARE(m_accounts->login(QStringLiteral("anna"), QStringLiteral("annapass1"), false, true, false), 0);
    auto login = makeLogin();
    auto *user = child<zqclientbasecombobox>(login.get(), "m_LocalUser");
    auto *field = child<zqclientpasswordlineedit>(login.get(), "m_LocalPassword");
    QCOMPARE(user->count(), 2);
    QCOMPARE(user->currentText(), QStringLiteral("anna"));
    QVERIFY(!field->text().isEmpty());
    // Letter by letter: nothing is shown until the name is an account's.
    user->setEditText(QString());
    for (const QString &prefix : {QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("ann")}) {
        user->setEditText(prefix);
        QVERIFY(field->text().isEmpty());
        QVERIFY(!child<zqclientbasecheckbox>(login.get(), "m_CheckLocal")->isChecked());
    }
    user->setEditText(QStringLiteral("anna"));
    QVERIFY(!field->text().isEmpty());
    // The forgotten-password link: only for the administrator.
    login->openUrl(QString());
    QCOMPARE(labelText(login.get(), "m_pLabTips"), getLangText(892));
    user->setEditText(QStringLiteral("nobody"));
    login->openUrl(QString());
    QCOMPARE(labelText(login.get(), "m_pLabTips"), getLangText(891));
    // Pages and the close button.
    login->setPage(true);
    QCOMPARE(login->currentPage(), int(Widget_NewUserLogin::kCloudPage));
    login->loginResponse();
    QCOMPARE(labelText(login.get(), "m_pCloudLabTips"), getLangText(3663));
    QSignalSpy done(login.get(), &Widget_DialogBase::doneRequest);
    click(login.get(), "m_pBtnClose");
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.first().first().toInt(), -1);
    // With one page only, the other page's tab is hidden.
    Widget_NewUserLogin single(nullptr, false, false, 1, true);
    QVERIFY(!child<QWidget>(&single, "m_pTabCloud")->isVisibleTo(&single));
    QVERIFY(child<QWidget>(&single, "m_pTabAccount")->isVisibleTo(&single));
    QCOMPARE(single.baseWidth(), double(Widget_NewUserLogin::kBaseWidth));
}

void tst_logindialogs::registrationPasswordPage_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<int>("labelText");
    QTest::addColumn<int>("popupText");
    QTest::addColumn<int>("length"); // 0: stays on the first page
    QTest::newRow("exactly eight") << "abcdefgh" << "abcdefgh" << 0 << 0 << 8;
    QTest::newRow("blanks around") << "  abcdefgh  " << "abcdefgh " << 0 << 0 << 8;
    QTest::newRow("seven") << "abcdefg" << "abcdefg" << 0 << 1212 << 0;
    QTest::newRow("empty") << QString() << QString() << 0 << 1212 << 0;
    QTest::newRow("mismatch") << "abcdefgh" << "abcdefgH" << 852 << 0 << 0;
    QTest::newRow("empty confirmation") << "abcdefgh" << QString() << 852 << 0 << 0;
    QTest::newRow("longer than the stored field") << QString(20, QChar(0xe4)) << QString(20, QChar(0xe4)) << 0 << 5400
                                                  << 0;
}

void tst_logindialogs::registrationPasswordPage()
{
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(int, labelText);
    QFETCH(int, popupText);
    QFETCH(int, length);
    Widget_SuperUser_register wizard;
    child<zqclientpasswordlineedit>(&wizard, "m_pEdtPwd")->setText(password);
    child<zqclientpasswordlineedit>(&wizard, "m_pEdtPwdConfirm")->setText(confirm);
    QCOMPARE(int(child<Widget_CipherStrength>(&wizard, "widget")->level()),
             int(Widget_CipherStrength::passwordLevel(child<zqclientpasswordlineedit>(&wizard, "m_pEdtPwd")->text())));
    click(&wizard, "m_pBtnNext");
    QCOMPARE(currentPage(&wizard), length > 0 ? 1 : 0);
    QCOMPARE(::labelText(&wizard, "m_pLabSta1"), labelText ? getLangText(labelText) : QString());
    QCOMPARE(::popupText(), popupText ? getLangText(popupText) : QString());
    QCOMPARE(wizard.pwdLength(), length);
    if (length > 0) {
        QVERIFY(zqCredentials::verifySecret(password.trimmed(), wizard.encodedPassword()));
        QVERIFY(!wizard.encodedPassword().contains(password.trimmed()));
    } else {
        QVERIFY(wizard.encodedPassword().isEmpty());
    }
}

void tst_logindialogs::registrationQuestions()
{
    QVERIFY(zqpasswordreset::saveQuestions(1, QStringLiteral("old one"), 6, QStringLiteral("old two"))
            == zqpasswordreset::Ok);
    Widget_SuperUser_register wizard;
    auto *first = child<zqxpcombobox>(&wizard, "m_pComQ1");
    auto *second = child<zqxpcombobox>(&wizard, "m_pComQ2");
    // The two lists never share a question.
    QCOMPARE(first->count(), 5);
    QCOMPARE(second->count(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(first->itemData(i).toInt(), i);
        QCOMPARE(second->itemData(i).toInt(), i + 5);
        QCOMPARE(first->itemText(i), zqpasswordreset::questionText(i));
    }
    child<zqclientpasswordlineedit>(&wizard, "m_pEdtPwd")->setText(QStringLiteral("first-pass1"));
    child<zqclientpasswordlineedit>(&wizard, "m_pEdtPwdConfirm")->setText(QStringLiteral("first-pass1"));
    click(&wizard, "m_pBtnNext");
    QCOMPARE(currentPage(&wizard), 1);
    // Back, a new password: only the last accepted Next counts.
    click(&wizard, "m_pBtnPrevious");
    QCOMPARE(currentPage(&wizard), 0);
    child<zqclientpasswordlineedit>(&wizard, "m_pEdtPwd")->setText(QStringLiteral("second-pass2"));
    child<zqclientpasswordlineedit>(&wizard, "m_pEdtPwdConfirm")->setText(QStringLiteral("second-pass2"));
    click(&wizard, "m_pBtnNext");
    QCOMPARE(currentPage(&wizard), 1);
    QVERIFY(zqCredentials::verifySecret(QStringLiteral("second-pass2"), wizard.encodedPassword()));
    QCOMPARE(wizard.pwdLength(), 12);

    QSignalSpy done(&wizard, &Widget_DialogBase::doneRequest);
    // Missing answers leave the stored questions as they were.
    click(&wizard, "m_pBtnFinish");
    QCOMPARE(popupText(), getLangText(1691));
    child<zqclientbaselineedit>(&wizard, "m_pEdtAnswer1")->setText(QStringLiteral("Rex"));
    click(&wizard, "m_pBtnFinish");
    QCOMPARE(labelText(&wizard, "m_pLabSta2"), getLangText(881));
    QCOMPARE(zqpasswordreset().questionIds(), QList<int>({1, 6}));
    QCOMPARE(done.size(), 0);

    first->setCurrentIndex(3);
    second->setCurrentIndex(4);
    child<zqclientbaselineedit>(&wizard, "m_pEdtAnswer2")->setText(QStringLiteral("  Springfield "));
    click(&wizard, "m_pBtnFinish");
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.first().first().toInt(), 1);
    // Stored hashed, in order, and accepted again by the reset with the trimmed answers.
    const QList<zquserpwdquestion> stored = zquserpwdtable().queryQuestions();
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored.at(0).questionId, 3);
    QCOMPARE(stored.at(1).questionId, 9);
    QVERIFY(!stored.at(1).answer.contains(QStringLiteral("Springfield")));
    zqpasswordreset reset;
    QCOMPARE(reset.checkAnswers(QStringLiteral("Rex"), QStringLiteral("Springfield")), zqpasswordreset::Ok);
}

void tst_logindialogs::resetByAnswers()
{
    QCOMPARE(zqpasswordreset::saveQuestions(2, QStringLiteral("Paris"), 7, QStringLiteral("Dune")),
             zqpasswordreset::Ok);
    // A remembered login of the administrator, which the reset must end.
    QCOMPARE(m_accounts->login(QStringLiteral("admin"), kAdminPassword, false, true, false), 0);
    auto login = makeLogin();
    QCOMPARE(child<zqclientbasecombobox>(login.get(), "m_LocalUser")->currentText(), QStringLiteral("admin"));

    QStringList shownQuestions;
    QStringList steps;
    whenShown<Widget_ResetPwd>([&](Widget_ResetPwd *reset) {
        shownQuestions << child<QLineEdit>(reset, "m_pEdtQ1")->text() << child<QLineEdit>(reset, "m_pEdtQ2")->text();
        type(reset, "m_pEdtAnswer1", QStringLiteral("Paris"));
        type(reset, "m_pEdtAnswer2", QStringLiteral("dune"));
        click(reset, "m_pBtnNext");
        steps << labelText(reset, "m_Labsta1") + QString::number(currentPage(reset));
        type(reset, "m_pEdtAnswer2", QStringLiteral(" Dune  "));
        click(reset, "m_pBtnNext");
        steps << QString::number(currentPage(reset));
        const struct
        {
            const char *password;
            const char *confirm;
        } tries[] = {{"short1", "short1"}, {"New-pass1", "New-pass2"}, {"Admin-pass1", "Admin-pass1"}};
        for (const auto &attempt : tries) {
            type(reset, "m_pEdtPwd", QLatin1String(attempt.password));
            type(reset, "m_pEdtPwdConfirm", QLatin1String(attempt.confirm));
            click(reset, "m_pBtnFinish");
            steps << labelText(reset, "m_Labsta2");
        }
        type(reset, "m_pEdtPwd", QStringLiteral("New-pass1"));
        type(reset, "m_pEdtPwdConfirm", QStringLiteral("New-pass1"));
        click(reset, "m_pBtnFinish");
    });
    login->openUrl(QString());
    QCOMPARE(shownQuestions, QStringList({zqpasswordreset::questionText(2), zqpasswordreset::questionText(7)}));
    QCOMPARE(steps, QStringList({getLangText(877) + QStringLiteral("0"), QStringLiteral("1"), getLangText(1212),
                                 getLangText(2351), getLangText(2773)}));
    QCOMPARE(popupText(), getLangText(894));

    // The new password holds at once; the old one and every remembered login are refused.
    std::unique_ptr<zquser> admin = zqusertable().querySuperUser();
    QVERIFY(zqCredentials::verifySecret(QStringLiteral("New-pass1"), admin->password));
    QCOMPARE(admin->pwdLength, 9);
    QSignalSpy done(login.get(), &Widget_DialogBase::doneRequest);
    child<zqclientpasswordlineedit>(login.get(), "m_LocalPassword")->setText(kAdminPassword);
    click(login.get(), "m_LocalLoginBtn");
    QCOMPARE(labelText(login.get(), "m_pLabTips"), getLangText(890));
    child<zqclientpasswordlineedit>(login.get(), "m_LocalPassword")->setText(QStringLiteral("New-pass1"));
    click(login.get(), "m_LocalLoginBtn");
    QCOMPARE(done.size(), 1);
}

void tst_logindialogs::resetRefusals()
{
    const QString stored = zqusertable().querySuperUser()->password;
    // Without stored questions nothing can be answered.
    {
        Widget_ResetPwd reset;
        QCOMPARE(labelText(&reset, "m_Labsta1"), getLangText(5420));
        QVERIFY(!child<QWidget>(&reset, "m_pBtnNext")->isEnabled());
    }
    QCOMPARE(zqpasswordreset::saveQuestions(0, QStringLiteral("a"), 5, QStringLiteral("b")), zqpasswordreset::Ok);
    // Cancel writes nothing.
    {
        Widget_ResetPwd reset;
        QSignalSpy done(&reset, &Widget_DialogBase::doneRequest);
        click(&reset, "m_pBtnCancel");
        QCOMPARE(done.first().first().toInt(), -1);
    }
    // A save that fails is not reported as success: the account went away meanwhile.
    {
        Widget_ResetPwd reset;
        reset.setOldPassword(stored);
        QSignalSpy done(&reset, &Widget_DialogBase::doneRequest);
        child<QLineEdit>(&reset, "m_pEdtAnswer1")->setText(QStringLiteral("a"));
        child<QLineEdit>(&reset, "m_pEdtAnswer2")->setText(QStringLiteral("b"));
        click(&reset, "m_pBtnNext");
        QCOMPARE(currentPage(&reset), 1);
        QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("DELETE FROM TUser WHERE Type = 0")));
        child<QLineEdit>(&reset, "m_pEdtPwd")->setText(QStringLiteral("New-pass1"));
        child<QLineEdit>(&reset, "m_pEdtPwdConfirm")->setText(QStringLiteral("New-pass1"));
        click(&reset, "m_pBtnFinish");
        QCOMPARE(done.size(), 0);
        QCOMPARE(labelText(&reset, "m_Labsta2"), getLangText(5421));
    }
}

ZQ_TEST_MAIN(tst_logindialogs)
#include "tst_logindialogs.moc"
