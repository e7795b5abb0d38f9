// Password line edits, the password and name dialogs and the period time edit.
#include "perioddatetimeedit.h"
#include "perioddatetimepopup.h"
#include "zqcalendar.h"
#include "zqclientbaseframe.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"
#include "zqclientbasetablewidget.h"
#include "zqclienticonpushbtn.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqclientpasswordlineedit.h"
#include "zqclientpwdhideeyelineedit.h"
#include "zqcredentialverifier.h"
#include "zqinputpsdwidget.h"
#include "zqlanguagetable.h"
#include "zqlineedit.h"
#include "zqmodifynamedialog.h"
#include "zqtesthome.h"
#include "zqthemepath.h"
#include "zqverifypassword.h"

#include <QAction>
#include <QSignalSpy>
#include <QTimeEdit>

class tst_kitforms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void passwordFilter_data();
    void passwordFilter();
    void passwordLimitsAndEye();
    void passwordKeys();
    void storedDevicePassword();
    void smallEyeEdit();
    void inputPasswordDialog();
    void verifyPassword();
    void modifyName();
    void periodTimeEdit();
};

namespace {

void type(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
    }
}

QString lastPopupText() { return zqclientmsgpopup::getInstance()->message(); }

class FixedVerifier : public IUserCredentialVerifier
{
public:
    bool verifyCurrentUserPassword(const QString &password) const override { return password == QLatin1String("admin12345"); }
};

} // namespace

void tst_kitforms::initTestCase()
{
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    qRegisterMetaType<ResultType>("ResultType");
}

void tst_kitforms::passwordFilter_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::newRow("letter after digits") << "[0-9]+$" << "12" << 2 << "a" << "12";
    QTest::newRow("letter between digits") << "[0-9]+$" << "12" << 1 << "a" << "12";
    QTest::newRow("digit in the middle") << "[0-9]+$" << "12" << 1 << "5" << "152";
    QTest::newRow("blank at the end") << "^[^\\s]*$" << "abc" << 3 << " " << "abc";
    QTest::newRow("blank at the start") << "^[^\\s]*$" << "abc" << 0 << " " << "abc";
    QTest::newRow("no pattern") << "" << "ab" << 1 << " " << "a b";
}

// The filter takes out the character it refuses, wherever it was typed, not the last one.
void tst_kitforms::passwordFilter()
{
    QFETCH(QString, pattern);
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    zqclientpasswordlineedit edit;
    edit.setRegExp(pattern);
    edit.setText(start);
    edit.setCursorPosition(cursor);
    QSignalSpy changes(&edit, &zqclientpasswordlineedit::pwdChanged);
    type(&edit, typed);
    QCOMPARE(edit.text(), result);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().at(0).toString(), result);
}

void tst_kitforms::passwordLimitsAndEye()
{
    zqclientpasswordlineedit edit;
    type(&edit, QString(33, QLatin1Char('x')));
    QCOMPARE(edit.text().size(), 32); // the 33rd is refused by the byte limit

    QSignalSpy changes(&edit, &zqclientpasswordlineedit::pwdChanged);
    edit.setText(QString(34, QLatin1Char('y')));
    QCOMPARE(edit.text(), QString(32, QLatin1Char('y')));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().at(0).toString(), QString(32, QLatin1Char('y')));

    edit.setPassword(QString(40, QLatin1Char('z')));
    QCOMPARE(edit.text().size(), 32);
    edit.setLengthLimitEnabled(false);
    edit.setPassword(QString(40, QLatin1Char('z')));
    QCOMPARE(edit.text().size(), 40);

    // Secrets are read as typed.
    edit.setText(QStringLiteral("  pw  "));
    QCOMPARE(edit.text(), QStringLiteral("  pw  "));

    QCOMPARE(edit.echoMode(), QLineEdit::Password);
    QCOMPARE(edit.eyeButton()->iconPath(), getPngPath(QStringLiteral("login/Invisible")));
    edit.eyeButton()->click();
    QCOMPARE(edit.echoMode(), QLineEdit::Normal);
    QCOMPARE(edit.eyeButton()->iconPath(), getPngPath(QStringLiteral("login/Visible")));
    edit.eyeButton()->click();
    QCOMPARE(edit.echoMode(), QLineEdit::Password);
    edit.setScale(1.5);
    QCOMPARE(edit.layout()->contentsMargins().right(), 6);
    QCOMPARE(edit.baseTextMargins().right(), qRound(edit.eyeButton()->baseWidth() + 6));
}

void tst_kitforms::passwordKeys()
{
    zqclientpasswordlineedit edit;
    edit.setText(QStringLiteral("secret"));
    edit.setCursorPosition(3);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!edit.hasSelectedText());
    QTest::keyClick(&edit, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(edit.cursorPosition(), 2);
    QVERIFY(!edit.hasSelectedText());
    QTest::keyClick(&edit, Qt::Key_End);
    QCOMPARE(edit.cursorPosition(), 6);
    QTest::keyClick(&edit, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(edit.cursorPosition(), 0);
    QVERIFY(!edit.hasSelectedText());
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("secret"));
    edit.setCopyEnabled(true);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(edit.hasSelectedText());
}

void tst_kitforms::storedDevicePassword()
{
    zqclientpwdhideeyelineedit edit;
    edit.show();
    edit.setDevicePassword(QStringLiteral("stored12"));
    QVERIFY(!edit.isEyeVisible());
    edit.setCursorPosition(8);
    type(&edit, QStringLiteral("k"));
    QCOMPARE(edit.text(), QStringLiteral("k"));
    QVERIFY(edit.isEyeVisible());

    // A new stored password starts over: masked, no eye, even after an earlier edit and a shown text.
    edit.ShowPassword();
    edit.setDevicePassword(QStringLiteral("another9"));
    QVERIFY(!edit.isEdited());
    QVERIFY(!edit.isEyeVisible());
    QCOMPARE(edit.echoMode(), QLineEdit::Password);
    // Typed in the middle: only the typed character stays, nothing of the stored one.
    edit.setCursorPosition(3);
    type(&edit, QStringLiteral("q"));
    QCOMPARE(edit.text(), QStringLiteral("q"));
    QVERIFY(edit.isEyeVisible());

    edit.setDevicePassword(QStringLiteral("third123"));
    edit.setCursorPosition(8);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QVERIFY(edit.text().isEmpty());
    QVERIFY(edit.isEyeVisible());
}

void tst_kitforms::smallEyeEdit()
{
    zqlineedit edit;
    QCOMPARE(edit.echoMode(), QLineEdit::Password);
    edit.ShowpassWord();
    QCOMPARE(edit.echoMode(), QLineEdit::Normal);
    QCOMPARE(edit.eyeIconName(), QStringLiteral("login/Visible"));
    edit.ShowpassWord();
    QCOMPARE(edit.eyeIconName(), QStringLiteral("login/Invisible"));
    edit.setEchoMode(QLineEdit::PasswordEchoOnEdit);
    edit.ShowpassWord();
    QCOMPARE(edit.echoMode(), QLineEdit::PasswordEchoOnEdit);
    QSignalSpy changes(&edit, &zqlineedit::pwdChanged);
    edit.setText(QStringLiteral("x"));
    QCOMPARE(changes.size(), 1);
}

void tst_kitforms::inputPasswordDialog()
{
    zqinputpsdwidget dialog;
    dialog.setLengthRange(8, 16);
    const QString range = getLangText(2400).arg(8).arg(16);
    QCOMPARE(dialog.passwordEdit()->toolTip(), range);
    QCOMPARE(dialog.okButton()->baseWidth(), dialog.cancelButton()->baseWidth());
    QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
    dialog.passwordEdit()->setText(QStringLiteral("1234567"));
    dialog.okButton()->click();
    QCOMPARE(done.size(), 0);
    QCOMPARE(lastPopupText(), range);
    dialog.passwordEdit()->setText(QStringLiteral(" abcdefg "));
    dialog.okButton()->click();
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.first().at(0).toInt(), 1);
    QCOMPARE(dialog.password(), QStringLiteral(" abcdefg "));
    dialog.cancelButton()->click();
    QCOMPARE(done.last().at(0).toInt(), -1);
    // Only printable ASCII can be typed.
    zqinputpsdwidget ascii;
    ascii.passwordEdit()->clear();
    type(ascii.passwordEdit(), QStringLiteral("ab\u00e9c"));
    QCOMPARE(ascii.passwordEdit()->text(), QStringLiteral("abc"));
    zqclientmsgpopup::getInstance()->close();
}

void tst_kitforms::verifyPassword()
{
    {
        // Nothing to compare against: refused.
        zqverifypassword dialog(nullptr, 0);
        QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
        dialog.passwordEdit()->setText(QStringLiteral("anything"));
        dialog.okButton()->click();
        QCOMPARE(done.size(), 0);
        QCOMPARE(lastPopupText(), getLangText(853));
        dialog.passwordEdit()->clear();
        dialog.okButton()->click();
        QCOMPARE(lastPopupText(), getLangText(1671));
        dialog.passwordEdit()->setText(QStringLiteral("abcd"));
        dialog.okButton()->click();
        QCOMPARE(lastPopupText(), getLangText(2716));
    }
    {
        // The current user's own password, through the accounts code.
        FixedVerifier verifier;
        zqverifypassword::setCredentialVerifier(&verifier);
        zqverifypassword dialog(nullptr, 0);
        QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
        dialog.passwordEdit()->setText(QStringLiteral("admin1234"));
        dialog.okButton()->click();
        QCOMPARE(done.size(), 0);
        dialog.passwordEdit()->setText(QStringLiteral("admin12345"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &enter);
        QVERIFY(!enter.isAccepted()); // it travels on to the dialog
        QCOMPARE(done.size(), 1);
        QVERIFY(dialog.isAccepted());
        QCOMPARE(dialog.password(), QStringLiteral("admin12345"));
        zqverifypassword::setCredentialVerifier(nullptr);
    }
    {
        // A known password: only an equal entry.
        zqverifypassword dialog(nullptr, 0);
        dialog.setPassword(QStringLiteral("device99"));
        dialog.setPassword(QString());
        QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
        dialog.passwordEdit()->setText(QStringLiteral("device98"));
        dialog.okButton()->click();
        QCOMPARE(done.size(), 0);
        dialog.passwordEdit()->setText(QStringLiteral("device99"));
        dialog.okButton()->click();
        QCOMPARE(done.size(), 1);
    }
    {
        zqverifypassword digits(nullptr, 0);
        digits.setDigitsOnly();
        QCOMPARE(digits.passwordEdit()->toolTip(), getLangText(2716));
        type(digits.passwordEdit(), QStringLiteral("12a34567890"));
        QCOMPARE(digits.passwordEdit()->text(), QStringLiteral("12345678"));
    }
    zqclientmsgpopup::getInstance()->close();
}

void tst_kitforms::modifyName()
{
    zqModifyNameDialog dialog;
    dialog.setName({QStringLiteral("Plan1"), QStringLiteral("Plan2")}, QStringLiteral("Plan2"));
    QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
    dialog.okButton()->click();
    QCOMPARE(done.size(), 0);
    QCOMPARE(lastPopupText(), getLangText(283));
    dialog.nameEdit()->setText(QStringLiteral("plan1"));
    dialog.okButton()->click();
    QCOMPARE(done.size(), 1);
    QCOMPARE(dialog.getName(), QStringLiteral("plan1"));
    dialog.nameEdit()->setText(QStringLiteral("   "));
    dialog.okButton()->click();
    QCOMPARE(done.size(), 1);
    dialog.nameEdit()->clear();
    type(dialog.nameEdit(), QStringLiteral("a-b"));
    QCOMPARE(dialog.nameEdit()->QLineEdit::text(), QStringLiteral("ab"));
    QVERIFY(!dialog.nameEdit()->QLineEdit::text().contains(QLatin1Char('-')));

    QVERIFY(dialog.relatedFrame()->isHidden());
    dialog.setRelatedNames({}, {});
    QCOMPARE(dialog.baseHeight(), 232.0);
    QStringList first, second;
    for (int i = 0; i < 7; ++i)
        first << QStringLiteral("cruise %1").arg(i);
    for (int i = 0; i < 5; ++i)
        second << QStringLiteral("group %1").arg(i);
    dialog.setRelatedNames(first, second);
    QCOMPARE(dialog.relatedFrame()->baseHeight(), 304.0);
    QCOMPARE(dialog.baseHeight(), 500.0);
    QVERIFY(!dialog.relatedFrame()->isHidden());
    QCOMPARE(dialog.relatedTable()->rowCount(), 12);
    QCOMPARE(dialog.relatedTable()->item(11, 0)->text(), QStringLiteral("12"));
    QCOMPARE(dialog.relatedTable()->item(7, 1)->text(), QStringLiteral("group 0"));
    zqclientmsgpopup::getInstance()->close();
}

void tst_kitforms::periodTimeEdit()
{
    QWidget window;
    window.resize(400, 100);
    auto *edit = new periodDateTimeEdit(&window, true);
    edit->move(10, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(edit->QLineEdit::text(), QStringLiteral("00:00:00 -- 23:59:59"));
    QCOMPARE(edit->popup()->size(), QSize(300, 400));
    periodDateTimePopup *popup = edit->popup();
    QCursor::setPos(window.mapToGlobal(QPoint(390, 95)));
    edit->dropDownAction()->trigger();
    QVERIFY(popup->isVisible());
    // To the right of the field, ending level with its top (the pop-up's frame may add a pixel or two).
    const QPoint expected = window.mapToGlobal(QPoint(10 + edit->width() + 5, 40 - popup->height()));
    QVERIFY((popup->geometry().topLeft() - expected).manhattanLength() <= 4);
    popup->startEdit()->setTime(QTime(8, 0));
    QCOMPARE(edit->startTime(), QTime(8, 0));
    QCOMPARE(edit->QLineEdit::text(), QStringLiteral("00:00:00 -- 23:59:59"));
    popup->calendar()->setSelectedDate(QDate(2024, 2, 2));
    popup->close();
    QCOMPARE(edit->QLineEdit::text(), QStringLiteral("08:00:00 -- 23:59:59"));
    QCOMPARE(edit->startTimeText(), QStringLiteral("08:00:00"));
    QVERIFY(!edit->isPopupOpen());
    // Closed with the cursor elsewhere: the next toggle opens it again.
    edit->dropDownAction()->trigger();
    QVERIFY(popup->isVisible());
    popup->close();

    periodDateTimeEdit orphan(nullptr, false);
    QCOMPARE(orphan.popup()->size(), QSize(300, 130));
    orphan.dropDownAction()->trigger();
    QVERIFY(!orphan.popup()->isVisible());
    QVERIFY(orphan.popup()->calendar()->isHidden());

    zqClientConfig::instance()->customer[CUSTOMER_HARLIN] = true;
    periodDateTimeEdit harlin(nullptr, true);
    zqClientConfig::instance()->customer[CUSTOMER_HARLIN] = false;
    QVERIFY(harlin.popup()->minimumSize() != harlin.popup()->maximumSize());
    QCOMPARE(harlin.popup()->layout()->contentsMargins(), QMargins());
    QCOMPARE(harlin.popup()->styleSheet(), QStringLiteral("periodDateTimePopup{border: 0px;}"));
}

ZQ_TEST_MAIN(tst_kitforms)
#include "tst_kitforms.moc"
