// Dialog framework, confirmation box, message pop-up, waiting dialogs (with nested runs) and menus.
#include "actionwidget.h"
#include "adaptivedpiserver.h"
#include "waitingdialog.h"
#include "widget_confirmbox.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbaseaction.h"
#include "zqclientbaselabel.h"
#include "zqclientbasemenu.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclienttoolbutton.h"
#include "zqclientsvgpushbtn.h"
#include "zqclientwaitingdialog.h"
#include "zqcrypto.h"
#include "zqdialogbase.h"
#include "ifontconfig.h"
#include "zqfacepicwidget.h"
#include "zqlanguagetable.h"
#include "zqtesthome.h"
#include "zqthemepath.h"
#include "zqwaitingdialog.h"

#include <QElapsedTimer>
#include <QMovie>
#include <QPropertyAnimation>
#include <QSignalSpy>

class tst_kitdialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void dialogSizes();
    void dialogResults_data();
    void dialogResults();
    void dialogKeysAndDragging();
    void opaqueDialogAndChangeSize();
    void storedPasswords();
    void confirmBox();
    void confirmBoxAutoAnswer();
    void popupTypes_data();
    void popupTypes();
    void popupTiming();
    void popupPlacementAndFiles();
    void waitingStopAndTimeout();
    void waitingReentrancy();
    void waitingInsideDialog();
    void clientWaitingDialog();
    void menuGeometry();
    void menuPressAndRelease();
    void subMenuTiming();
    void checkableEntriesAndClearing();
};

namespace {
// Runs fn once the event loop is back, e.g. from inside an exec.
void later(int ms, const std::function<void()> &fn) { QTimer::singleShot(ms, qApp, fn); }

Widget_DialogBase *sizedContent(int w, int h)
{
    auto *content = new Widget_DialogBase;
    content->setBaseSize(w, h);
    return content;
}
} // namespace


void tst_kitdialogs::initTestCase()
{
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    QVERIFY(!getLangText(715).isEmpty());
}

void tst_kitdialogs::dialogSizes()
{
    zqdialogbase titled(sizedContent(400, 300), QStringLiteral("Title"));
    QCOMPARE(titled.baseWidth(), 400.0);
    QCOMPARE(titled.baseHeight(), 332.0);
    titled.setScale(1.5);
    QCOMPARE(titled.size(), QSize(624, 522));
    QCOMPARE(titled.findChild<QWidget *>(QStringLiteral("dialog"))->size(), QSize(600, 498));
    QCOMPARE(titled.getContent()->objectName(), QStringLiteral("main"));
    QCOMPARE(titled.getTitleBar()->height(), 48);
    QCOMPARE(titled.findChild<QWidget *>(QStringLiteral("dialog"))->styleSheet(),
             QStringLiteral("#dialog{border-radius: 0px;background: #ffffffff}"));
    titled.setBaseHeight(20);
    QCOMPARE(titled.baseHeight(), 33.0);

    zqdialogbase untitled(sizedContent(400, 300), QString());
    QVERIFY(untitled.getTitleBar()->isHidden());
    QCOMPARE(untitled.baseHeight(), 300.0);
    QCOMPARE(untitled.titleBarHeight(), 0);

    auto *plain = new QWidget;
    plain->resize(120, 80);
    zqdialogbase wrapped(plain, QStringLiteral("Plain"));
    QCOMPARE(wrapped.baseWidth(), 0.0); // not a kit widget: no base size taken
}

void tst_kitdialogs::dialogResults_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("keepsObject");
    QTest::newRow("accept") << 0 << 0 << false;
    QTest::newRow("accept with object") << 1 << 1 << true;
    QTest::newRow("cancel") << 2 << -1 << false;
    QTest::newRow("close button") << 3 << -1 << false;
    QTest::newRow("window closed") << 4 << -1 << false;
    QTest::newRow("other value") << 5 << 7 << false;
}

void tst_kitdialogs::dialogResults()
{
    QFETCH(int, action);
    QFETCH(int, result);
    QFETCH(bool, keepsObject);
    auto *content = sizedContent(200, 100);
    zqdialogbase dialog(content, QStringLiteral("Title"));
    QSignalSpy closing(&dialog, &zqdialogbase::SendCloseReq);
    QObject payload;
    later(0, [&] {
        switch (action) {
        case 0:
            emit content->doneRequest(0, &payload);
            break;
        case 1:
            emit content->doneRequest(1, &payload);
            break;
        case 2:
            emit content->doneRequest(-1, nullptr);
            break;
        case 3:
            dialog.getTitleBar()->closeButton()->click();
            break;
        case 4:
            dialog.close();
            break;
        default:
            emit content->doneRequest(7, nullptr);
        }
    });
    QCOMPARE(dialog.exec(), result);
    QCOMPARE(dialog.resultObject(), keepsObject ? &payload : nullptr);
    QCOMPARE(closing.count(), action == 4 ? 0 : 1);
}

void tst_kitdialogs::dialogKeysAndDragging()
{
    zqdialogbase dialog(sizedContent(200, 100), QStringLiteral("Title"));
    bool stillOpen = false;
    later(0, [&] {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Return);
        stillOpen = dialog.isVisible();
        const QPoint start = dialog.pos();
        QWidget *bar = dialog.getTitleBar();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(100, 100), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(25, 20), QPointF(120, 115), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(25, 20), QPointF(120, 115), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &release);
        if (dialog.pos() - start == QPoint(20, 15))
            dialog.closeDialog();
        else
            dialog.done(99);
    });
    QCOMPARE(dialog.exec(), -1);
    QVERIFY(stillOpen);
}

void tst_kitdialogs::opaqueDialogAndChangeSize()
{
    zqdialogbase video(sizedContent(300, 200), getLangText(422));
    QVERIFY(!video.shadowEnabled());
    QVERIFY(!video.testAttribute(Qt::WA_TranslucentBackground));
    video.setScale(1);
    QCOMPARE(video.size(), QSize(300, 232));
    QCOMPARE(video.layout()->contentsMargins(), QMargins());
    QVERIFY(video.getContent()->styleSheet().startsWith(QLatin1String("#main{border: 1px solid")));

    auto *content = sizedContent(300, 200);
    zqdialogbase dialog(content, QStringLiteral("Title"));
    emit content->changeSizeRequest(0, 250); // before the first scale: stored only
    QCOMPARE(dialog.baseHeight(), 282.0);
    dialog.setScale(1);
    emit content->changeSizeRequest(0, 100);
    QCOMPARE(dialog.baseWidth(), 300.0);
    QCOMPARE(dialog.baseHeight(), 132.0);
    QCOMPARE(content->height(), 100);
    QCOMPARE(dialog.height(), 148);
}

void tst_kitdialogs::storedPasswords()
{
    const QByteArray key = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    aes128SetKey(reinterpret_cast<const unsigned char *>(key.constData()));
    bool ok = true;
    QCOMPARE(Widget_DialogBase::encodePassword(QString(33, QLatin1Char('p')), &ok), QString());
    QVERIFY(!ok);
    QCOMPARE(Widget_DialogBase::encodePassword(QString(), &ok), QString());
    const QString stored = Widget_DialogBase::encodePassword(QStringLiteral("secret12"), &ok);
    QVERIFY(ok);
    QCOMPARE(stored.size(), 44);
    QVERIFY(stored.endsWith(QLatin1Char('=')) && !stored.endsWith(QLatin1String("==")));
    QVERIFY(!stored.contains(QLatin1String("secret")));
    QCOMPARE(Widget_DialogBase::decodePassword(stored), QStringLiteral("secret12"));
    const QString wide = QString(10, QChar(0x4e2d)) + QStringLiteral("ab"); // 32 bytes
    QCOMPARE(Widget_DialogBase::decodePassword(Widget_DialogBase::encodePassword(wide)), wide);
    QCOMPARE(Widget_DialogBase::decodePassword(QStringLiteral("not*base64")), QString());
    QCOMPARE(Widget_DialogBase::decodePassword(QString(65, QLatin1Char('A'))), QString());
}

void tst_kitdialogs::confirmBox()
{
    auto *box = new Widget_ConfirmBox(QStringLiteral("Delete the device?"));
    zqdialogbase dialog(box, QStringLiteral("Prompt"));
    QCOMPARE(dialog.baseWidth(), 330.0);
    QCOMPARE(dialog.baseHeight(), 152.0);
    auto *yes = box->findChild<zqclienticonpushbtn *>(QStringLiteral("m_pBtnYes"));
    auto *ok = box->findChild<zqclienticonpushbtn *>(QStringLiteral("m_pBtnOk"));
    auto *cancel = box->findChild<zqclienticonpushbtn *>(QStringLiteral("m_pBtnCancel"));
    QVERIFY(!yes->isHidden() && !cancel->isHidden() && ok->isHidden() && box->checkBox()->isHidden());
    QCOMPARE(yes->text(), getLangText(312));
    QCOMPARE(cancel->text(), getLangText(148));
    QCOMPARE(yes->baseWidth(), 96.0);
    later(0, [yes] { yes->click(); });
    QCOMPARE(dialog.exec(), 0);
    later(0, [cancel] { cancel->click(); });
    QCOMPARE(dialog.exec(), -1);

    QSignalSpy done(box, &Widget_DialogBase::doneRequest);
    later(0, [box] { QTest::keyClick(box, Qt::Key_Return); });
    QCOMPARE(dialog.exec(), 0);
    QCOMPARE(done.count(), 1);

    auto *single = new Widget_ConfirmBox(QStringLiteral("Done"), nullptr, true, QStringLiteral("Do not ask again"));
    zqdialogbase one(single, QStringLiteral("Prompt"));
    QVERIFY(!single->checkBox()->isHidden());
    single->setSingleButton();
    auto *only = single->findChild<zqclienticonpushbtn *>(QStringLiteral("m_pBtnCancel"));
    QCOMPARE(only->text(), getLangText(715));
    QVERIFY(single->findChild<zqclienticonpushbtn *>(QStringLiteral("m_pBtnYes"))->isHidden());
    later(0, [only] { only->click(); });
    QCOMPARE(one.exec(), -1);
}

void tst_kitdialogs::confirmBoxAutoAnswer()
{
    Widget_ConfirmBox waits(QStringLiteral("n"), nullptr, false, QString(), 0);
    QVERIFY(!waits.autoCloseTimer()->isActive());
    QVERIFY(waits.findChild<zqclienticonpushbtn *>(QStringLiteral("m_pBtnYes"))->isHidden());
    QVERIFY(waits.findChild<zqclienticonpushbtn *>(QStringLiteral("m_pBtnCancel"))->isHidden());
    Widget_ConfirmBox thirty(QStringLiteral("n"), nullptr, false, QString(), 30);
    QCOMPARE(thirty.autoCloseTimer()->interval(), 3000);
    QVERIFY(thirty.autoCloseTimer()->isActive());

    // The automatic answer's timer runs from the box's construction.
    QElapsedTimer clock;
    clock.start();
    auto *half = new Widget_ConfirmBox(QStringLiteral("n"), nullptr, false, QString(), 0.5f);
    QCOMPARE(half->autoCloseTimer()->interval(), 50);
    zqdialogbase dialog(half, QStringLiteral("Prompt"));
    QCOMPARE(dialog.exec(), -1);
    QVERIFY(clock.elapsed() >= 40);
}

void tst_kitdialogs::popupTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("caption");
    QTest::addColumn<int>("title");
    QTest::newRow("plain") << 0 << -1 << 1268;
    QTest::newRow("snapshot") << 1 << 3214 << 3357;
    QTest::newRow("recording") << 2 << 3215 << 3357;
    QTest::newRow("xlsx export") << 3 << 3216 << 3357;
    QTest::newRow("other export") << 4 << 3216 << 3357;
    QTest::newRow("picture") << 5 << 3403 << 3357;
    QTest::newRow("unknown type") << 9 << -1 << 1268;
}

void tst_kitdialogs::popupTypes()
{
    QFETCH(int, type);
    QFETCH(int, caption);
    QFETCH(int, title);
    zqclientmsgpopup *popup = zqclientmsgpopup::getInstance();
    const QString text = QStringLiteral("<b>/tmp/file.png</b>");
    popup->showMessage(text, type % 2 == 0, type, 42, 0);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->text(), caption < 0 ? text : getLangText(caption));
    QCOMPARE(popup->titleBar()->title(), getLangText(title));
    QCOMPARE(popup->openFileButton()->isHidden(), caption < 0);
    QCOMPARE(popup->pictureTile()->isHidden(), !(type == 1 || type == 2 || type == 5));
    QCOMPARE(popup->pictureTile()->isPlayable(), type == 2);
    QCOMPARE(popup->textLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(popup->message(), text);
    popup->showMessage(QString(), true, 0, 0, 6); // an empty text changes nothing
    QCOMPARE(popup->message(), text);
    popup->close();
}

void tst_kitdialogs::popupTiming()
{
    zqclientmsgpopup *popup = zqclientmsgpopup::getInstance();
    for (quint8 seconds : {quint8(0), quint8(1)}) {
        popup->showMessage(QStringLiteral("stays"), true, 0, 0, seconds);
        QVERIFY(!popup->autoCloseTimer()->isActive());
    }
    popup->showMessage(QStringLiteral("two seconds"), true, 0, 0, 2);
    QCOMPARE(popup->tickCount(), quint8(0));
    QTRY_COMPARE_WITH_TIMEOUT(popup->fadeAnimation()->state(), QAbstractAnimation::Running, 1500);
    QVERIFY(popup->isVisible());
    QEvent enter(QEvent::Enter); // hovering in the last second stops the fade
    QCoreApplication::sendEvent(popup, &enter);
    QCOMPARE(popup->fadeAnimation()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(popup->windowOpacity(), 1.0);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(popup, &leave);
    QCOMPARE(popup->tickCount(), quint8(0));
    popup->showMessage(QStringLiteral("replaced"), false, 0, 0, 2);
    QCOMPARE(popup->text(), QStringLiteral("replaced"));
    QTRY_VERIFY_WITH_TIMEOUT(!popup->isVisible(), 3500);
}

void tst_kitdialogs::popupPlacementAndFiles()
{
    const QRect area(100, 50, 1820, 1000);
    QCOMPARE(zqclientmsgpopup::placement(area, QSize(320, 240), 1), QRect(1599, 810, 320, 240));
    QCOMPARE(zqclientmsgpopup::placement(area, QSize(480, 360), 1.5), QRect(1438, 690, 480, 360));

    QTemporaryDir dir;
    const QString recording = dir.filePath(QStringLiteral("ch1.mp4"));
    QFile file(recording);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QImage preview(64, 36, QImage::Format_RGB32);
    preview.fill(Qt::darkCyan);
    QVERIFY(preview.save(dir.filePath(QStringLiteral("ch1.png"))));
    QVERIFY(zqclientmsgpopup::canShowInFolder(2, recording));
    QVERIFY(!zqclientmsgpopup::canShowInFolder(0, recording));
    QVERIFY(!zqclientmsgpopup::canShowInFolder(6, recording));
    QVERIFY(!zqclientmsgpopup::canShowInFolder(1, dir.path()));
    QVERIFY(!zqclientmsgpopup::canShowInFolder(1, recording + QStringLiteral(".missing")));
    QVERIFY(!zqclientmsgpopup::canShowInFolder(1, QStringLiteral("x; rm -rf /")));

    QString played;
    zqclientmsgpopup::setLocalPlayer([&played](const QString &path) { played = path; });
    zqclientmsgpopup *popup = zqclientmsgpopup::getInstance();
    popup->showMessage(recording, true, 2, 0, 0);
    QCOMPARE(popup->pictureTile()->picture().size(), QSize(64, 36));
    popup->OpenPlayWidget();
    QCOMPARE(played, recording);
    zqclientmsgpopup::setLocalPlayer(nullptr);
    // Shown by itself on the offscreen screen: scaled for that screen, never by the scaling service.
    QCOMPARE(popup->currentScale(), 0.6);
    QCOMPARE(popup->size(), QSize(192, 144));
    popup->close();
}

void tst_kitdialogs::waitingStopAndTimeout()
{
    zqwaitingdialog waiting;
    waiting.stopWaiting(); // without a start: nothing to end
    later(50, [&] { waiting.stopWaiting(); });
    QElapsedTimer clock;
    clock.start();
    waiting.startWaiting(nullptr, 60);
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(!waiting.dialog()->isVisible());

    clock.restart();
    waiting.startWaiting(nullptr, 1); // ends by its time-out
    QVERIFY(clock.elapsed() >= 900);
    QVERIFY(!waiting.isWaiting());

    bool timerActive = true;
    later(20, [&] {
        timerActive = waiting.timeoutTimer()->isActive();
        QTest::keyClick(waiting.dialog(), Qt::Key_Escape); // swallowed
        if (waiting.dialog()->isVisible())
            waiting.stopWaiting();
    });
    waiting.startWaitingAt(400, 300, 3000000); // 3e9 ms does not fit a timer: no time-out
    QVERIFY(!timerActive);
    QCOMPARE(zqwaitingdialog::timeoutMs(3000000), qint64(3000000000));

    WaitingDialog box;
    box.setScale(1.5);
    QCOMPARE(box.size(), QSize(210, 150));
    QCOMPARE(box.imageLabel()->size(), QSize(48, 48));
    QCOMPARE(box.movie()->scaledSize(), QSize(48, 48));
    QVERIFY(box.movie()->isValid());
}

// Answers that arrive while the box is up run inside the wait: a start then returns at once, and a stop
// followed by a new start in the same handler runs a fresh wait without deadlock.
void tst_kitdialogs::waitingReentrancy()
{
    zqwaitingdialog waiting;
    QStringList steps;
    later(20, [&] {
        waiting.startWaiting(nullptr, 60); // already shown: returns at once
        steps << QStringLiteral("second start returned");
        later(20, [&] {
            waiting.stopWaiting();
            later(20, [&] { waiting.stopWaiting(); });
            waiting.startWaiting(nullptr, 60); // the first wait is still unwinding
            steps << QStringLiteral("nested wait ended");
        });
    });
    waiting.startWaiting(nullptr, 60);
    steps << QStringLiteral("outer wait ended");
    QCOMPARE(steps, QStringList({QStringLiteral("second start returned"), QStringLiteral("nested wait ended"),
                                 QStringLiteral("outer wait ended")}));
    QVERIFY(!waiting.isWaiting());
}

void tst_kitdialogs::waitingInsideDialog()
{
    zqwaitingdialog waiting;
    auto *content = sizedContent(200, 100);
    zqdialogbase dialog(content, QStringLiteral("Title"));
    bool waited = false;
    later(0, [&] {
        later(30, [&] { waiting.stopWaiting(); }); // the device answer
        waiting.startWaiting(&dialog, 60);
        waited = true;
        emit content->doneRequest(0, nullptr);
    });
    QCOMPARE(dialog.exec(), 0);
    QVERIFY(waited);
}

void tst_kitdialogs::clientWaitingDialog()
{
    QWidget target;
    target.resize(300, 200);
    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    ZQClientWaitingDialog dialog(nullptr, &target, 60, true);
    QVERIFY(dialog.veil()->isHidden());
    QSignalSpy byButton(&dialog, &ZQClientWaitingDialog::CloseBtnStopSig);
    QSignalSpy byTimeout(&dialog, &ZQClientWaitingDialog::TimeOutStopSig);
    QSignalSpy byCaller(&dialog, &ZQClientWaitingDialog::StopWaitingSig);
    QRect veilWhileRunning;
    bool veilShown = false;
    later(20, [&] {
        target.resize(400, 250);
        veilWhileRunning = dialog.veil()->geometry();
        veilShown = dialog.veil()->isVisible();
        dialog.StartWaiting(); // already running
        dialog.closeButton()->click();
    });
    dialog.StartWaiting();
    QCOMPARE(veilWhileRunning, QRect(0, 0, 400, 250));
    QVERIFY(veilShown);
    QCOMPARE(byButton.count(), 1);
    QVERIFY(dialog.veil()->isHidden());

    later(20, [&] { dialog.StopWaiting(); });
    dialog.StartWaiting();
    QCOMPARE(byCaller.count(), 1);

    ZQClientWaitingDialog quick(nullptr, nullptr, 1, false);
    QSignalSpy quickTimeout(&quick, &ZQClientWaitingDialog::TimeOutStopSig);
    quick.StartWaiting();
    QCOMPARE(quickTimeout.count(), 1);
    QCOMPARE(byTimeout.count(), 0);
    quick.StopWaiting(); // not running: nothing
    QCOMPARE(quickTimeout.count(), 1);

    ZQClientWaitingDialog endless(nullptr, nullptr, std::numeric_limits<int>::max(), true);
    bool active = true;
    later(20, [&] {
        active = endless.timeoutTimer()->isActive();
        endless.StopWaiting();
    });
    endless.StartWaiting();
    QVERIFY(!active);
    endless.setScale(1.5);
    QCOMPARE(endless.size(), QSize(210, 150));
}

void tst_kitdialogs::menuGeometry()
{
    zqclientbasemenu menu;
    QCOMPARE(menu.baseWidth(), 250.0);
    menu.setScale(1);
    QCOMPARE(menu.width(), 258);
    menu.setScale(1.5);
    QCOMPARE(menu.width(), 387);
    menu.setScale(1);
    ZQClientBaseAction *entry = menu.addAction(QStringLiteral("Open"));
    ZQClientBaseAction *separator = menu.addSeparator();
    QVERIFY(separator->isSeparator() && !separator->isEnabled());
    menu.setScale(1);
    QCOMPARE(entry->actionWidget()->height(), 40);
    QCOMPARE(separator->actionWidget()->height(), 12);
    QCOMPARE(separator->actionWidget()->label()->height(), 1);
    QCOMPARE(separator->actionWidget()->layout()->contentsMargins(), QMargins(12, 0, 12, 0));
    QCOMPARE(menu.styleSheet(), QStringLiteral("QMenu{margin: 6px;border-radius: 6px;background-color: #00000000;}"));

    const QString wide = QStringLiteral("An entry whose text is far wider than the menu's usual width of two hundred");
    zqclientbasemenu fitted;
    fitted.setScale(1);
    fitted.addAction(wide);
    fitted.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&fitted));
    const QFontMetricsF metrics(IFontConfig::getInstance()->getDefaultFont());
    const double expected = std::ceil(metrics.horizontalAdvance(wide)) + 72;
    QCOMPARE(fitted.baseWidth(), expected);
    QCOMPARE(fitted.width(), int(expected + 8));
    QVERIFY(fitted.bottomSpacer());
    QCOMPARE(fitted.bottomSpacer()->height(), 6);
    fitted.close();
}

void tst_kitdialogs::menuPressAndRelease()
{
    zqclientbasemenu menu;
    ZQClientBaseAction *entry = menu.addAction(QStringLiteral("Entry"));
    ZQClientBaseAction *separator = menu.addSeparator();
    ZQClientBaseAction *parent = menu.addAction(QStringLiteral("More"));
    zqclientbasemenu sub;
    sub.addAction(QStringLiteral("Inner"));
    parent->setSubMenu(&sub);
    menu.setScale(1);
    QSignalSpy triggered(entry, &QAction::triggered);
    QSignalSpy parentTriggered(parent, &QAction::triggered);
    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    const QRect separatorRect = menu.actionGeometry(separator);
    QTest::mouseClick(&menu, Qt::LeftButton, {}, separatorRect.center());
    QVERIFY(menu.isVisible());
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(menu.actions().first()).center());
    QVERIFY(menu.isVisible());
    QTest::mouseClick(parent->actionWidget(), Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(parentTriggered.count(), 0);
    sub.close();
    menu.close();

    zqclientbasemenu plainMenu;
    ZQClientBaseAction *only = plainMenu.addAction(QStringLiteral("Only"));
    QSignalSpy onlyTriggered(only, &QAction::triggered);
    plainMenu.setScale(1);
    plainMenu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&plainMenu));
    QTest::mouseClick(only->actionWidget(), Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(onlyTriggered.count(), 1);
    QTRY_VERIFY(!plainMenu.isVisible());
    QCOMPARE(triggered.count(), 0);
    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QTest::mouseClick(&menu, Qt::LeftButton, {}, QPoint(menu.width() + 50, 5));
    QTRY_VERIFY(!menu.isVisible());
}

void tst_kitdialogs::subMenuTiming()
{
    zqclientbasemenu menu;
    menu.addAction(QStringLiteral("First"));
    ZQClientBaseAction *parent = menu.addAction(QStringLiteral("More"));
    zqclientbasemenu sub;
    sub.addAction(QStringLiteral("Inner"));
    parent->setSubMenu(&sub);
    menu.setScale(1);
    sub.setScale(1);
    menu.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    ActionWidget *row = parent->actionWidget();
    QCursor::setPos(row->mapToGlobal(row->rect().center()));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(row, &enter);
    QVERIFY(row->hoverTimer()->isActive());
    QTest::qWait(120);
    QVERIFY(!sub.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(sub.isVisible(), 1000);
    QCOMPARE(sub.x(), row->mapToGlobal(row->rect().topRight()).x()); // opens to the right of the row
    QCursor::setPos(QPoint(700, 590)); // outside the row and the sub-menu
    QTRY_VERIFY_WITH_TIMEOUT(!sub.isVisible(), 400);
    QVERIFY(!row->hoverTimer()->isActive());
    // A sub-menu that does not fit on the right opens to the left.
    const QPoint left = row->subMenuPosition(5000);
    QCOMPARE(left.x(), row->mapToGlobal(QPoint(0, 0)).x() - 5000);
    menu.close();
}

void tst_kitdialogs::checkableEntriesAndClearing()
{
    zqclientbasemenu menu;
    ZQClientBaseAction *plain = menu.addAction(QStringLiteral("Grid"));
    ZQClientBaseAction *withIcon = menu.addAction(QStringLiteral("Mark"));
    withIcon->setIcon(QStringLiteral("common/MenuSelected"));
    plain->setCheckable(true);
    withIcon->setCheckable(true);
    menu.setScale(1);
    plain->setChecked(true);
    QCOMPARE(plain->actionWidget()->iconButton()->iconPath(), getPngPath(QStringLiteral("common/MenuSelected")));
    QVERIFY(plain->actionWidget()->label()->styleSheet().contains(QLatin1String("QLabel::enabled{color: #ff438dec;}")));
    plain->setChecked(false);
    QVERIFY(plain->actionWidget()->iconButton()->iconPath().isEmpty());
    withIcon->setChecked(false);
    QCOMPARE(withIcon->actionWidget()->iconButton()->iconPath(), getPngPath(QStringLiteral("common/MenuSelected")));

    plain->setText(QStringLiteral("Renamed"));
    QCOMPARE(plain->getText(), QStringLiteral("Grid"));
    QCOMPARE(plain->actionWidget()->label()->getText(), QStringLiteral("Renamed"));

    menu.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    menu.close();
    QVERIFY(menu.bottomSpacer());
    menu.clearActions();
    QCOMPARE(menu.actions().size(), 1);
    QVERIFY(!menu.bottomSpacer());
    menu.addAction(QStringLiteral("Again"));
    menu.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QVERIFY(menu.bottomSpacer());
    QCOMPARE(menu.actions().size(), 3);
    menu.close();
}

ZQ_TEST_MAIN(tst_kitdialogs)
#include "tst_kitdialogs.moc"
