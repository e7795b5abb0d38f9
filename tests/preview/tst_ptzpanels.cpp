// The preset area of the classic PTZ panel: numbered and list tables, their commands and the device's answers,
// the dwell range and the cruise.
#include "presetcruisedelegate.h"
#include "presetcruisemodel.h"
#include "ptzcontrolwidget.h"
#include "ptzcontrolwidgetver2.h"
#include "ptzpushbutton.h"
#include "ptzrequests.h"
#include "widget_confirmbox.h"
#include "zqclientbasespinbox.h"
#include "zqclientbasetablewidget.h"
#include "zqclientbaselabel.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbasecombobox.h"
#include "zqclientmsgpopup.h"
#include "zqclientslider.h"
#include "zqclientsvgpushbtn.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"
#include "zqtesthome.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

namespace {
// Answers the next confirmation, once it shows; exec returns only after that.
void answerNextConfirmation(bool yes, int *shown)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, yes, shown] {
        auto *dialog = qobject_cast<zqdialogbase *>(QApplication::activeModalWidget());
        auto *box = dialog ? dialog->findChild<Widget_ConfirmBox *>() : nullptr;
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        ++*shown;
        QMetaObject::invokeMethod(box, yes ? "yesRequest" : "cancelRequest");
    });
    timer->start();
}

QString cell(PTZControlWidget &panel, int row, int column) { return panel.presetTable()->item(row, column)->text(); }

zqclientsvgpushbtn *button(PTZControlWidget &panel, const char *name)
{
    return panel.findChild<zqclientsvgpushbtn *>(QLatin1String(name));
}

PtzPresetInfo preset(const char *name, const char *token) { return PtzPresetInfo{QLatin1String(name), QLatin1String(token), -5}; }
} // namespace

class tst_ptzpanels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void numberedTableForm();
    void setSendsRowOfSettableNumbers_data();
    void setSendsRowOfSettableNumbers();
    void numberedTableChangesOnlyOnTheDevicesYes();
    void cancelledClearSendsNothing();
    void clearAllAsksFirst();
    void presetTimesFromTheDevice();
    void intervalRange_data();
    void intervalRange();
    void listTableRowsAndPlaceholders();
    void listActionsCarryTokenAndName();
    void listAnswersAppliedByTheOwner();
    void renameOnlyForOtherSdks();
    void cruiseDwell_data();
    void cruiseDwell();
    void ver2LensAndWheel();
    void ver2CoaxialDisc();
    void ver2PresetsSendWithoutMarking();
    void ver2WearCheck_data();
    void ver2WearCheck();
    void ver2IpcCruiseSkipsUnsetAndWaits();
    void ver2DeviceCruise();
    void ver2CommandRecords_data();
    void ver2CommandRecords();
};

void tst_ptzpanels::initTestCase()
{
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    QVERIFY(!getLangText(199).isEmpty());
}

void tst_ptzpanels::numberedTableForm()
{
    PTZControlWidget panel;
    zqclientbasetablewidget *table = panel.presetTable();
    QCOMPARE(table->rowCount(), PTZControlWidget::kPresetRows);
    QCOMPARE(cell(panel, 0, 0), QStringLiteral("01"));
    QCOMPARE(cell(panel, 8, 0), QStringLiteral("09"));
    QCOMPARE(cell(panel, 9, 0), QStringLiteral("10"));
    QCOMPARE(cell(panel, 254, 0), QStringLiteral("255"));
    QCOMPARE(table->currentRow(), 0);
    QVERIFY(!panel.isListMode());
    QVERIFY(panel.presetRowList().isEmpty());
    QVERIFY(button(panel, "m_patrol_play")->isEnabled());
    QVERIFY(!button(panel, "m_patrol_stop")->isEnabled());
    QVERIFY(button(panel, "m_clearall_preset")->isHidden());
    QCOMPARE(panel.intervalBox()->value(), 15);
    QCOMPARE(panel.findChild<zqclientbaselabel *>(QStringLiteral("label_8"))->text(), getLangText(813));

    panel.setPresetMode(true, 1);
    QVERIFY(panel.isListMode());
    QVERIFY(button(panel, "m_preset_set")->isHidden());
    QVERIFY(panel.intervalBox()->isHidden());
    panel.setPresetMode(false, 0);
    QVERIFY(!panel.isListMode());
    QVERIFY(!button(panel, "m_preset_set")->isHidden());
}

void tst_ptzpanels::setSendsRowOfSettableNumbers_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("sdkKind");
    QTest::addColumn<bool>("sent");
    QTest::newRow("preset 1") << 0 << 0 << true;
    QTest::newRow("preset 32") << 31 << 0 << true;
    QTest::newRow("preset 33 kept by the device") << 32 << 0 << false;
    QTest::newRow("preset 34 kept by the device") << 33 << 0 << false;
    // The IP camera's limit is the request side's, for new presets only.
    QTest::newRow("preset 35") << 34 << 0 << true;
    QTest::newRow("preset 91") << 90 << 0 << true;
    QTest::newRow("preset 92 kept by the device") << 91 << 0 << false;
    QTest::newRow("preset 99 kept by the device") << 98 << 0 << false;
    QTest::newRow("preset 100") << 99 << 0 << true;
    QTest::newRow("preset 255") << 254 << 0 << true;
    QTest::newRow("other sdk uses its list") << 0 << 2 << false;
}

void tst_ptzpanels::setSendsRowOfSettableNumbers()
{
    QFETCH(int, row);
    QFETCH(int, sdkKind);
    QFETCH(bool, sent);
    PTZControlWidget panel;
    panel.setPresetMode(false, sdkKind);
    panel.intervalBox()->setValue(40);
    panel.speedSlider()->QSlider::setValue(30);
    QSignalSpy requests(&panel, &PTZControlWidget::ptzPresetCtrlReq);
    panel.presetTable()->setCurrentCell(row, 0);
    button(panel, "m_preset_set")->click();
    if (!sent) {
        QCOMPARE(requests.count(), 0);
        return;
    }
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0), (QVariantList{row, 16, 40, 30, 0, QString()}));
}

void tst_ptzpanels::numberedTableChangesOnlyOnTheDevicesYes()
{
    PTZControlWidget panel;
    panel.intervalBox()->setValue(20);
    QSignalSpy requests(&panel, &PTZControlWidget::ptzPresetCtrlReq);
    panel.presetTable()->setCurrentCell(4, 0);
    button(panel, "m_preset_set")->click();
    QCOMPARE(requests.count(), 1);
    // Sent, but the device has not answered: nothing is marked.
    QCOMPARE(cell(panel, 4, PTZControlWidget::PresetStateColumn), QString());
    QVERIFY(panel.presetRowList().isEmpty());

    panel.markPresetSet(4);
    QCOMPARE(cell(panel, 4, PTZControlWidget::PresetTimeColumn), QStringLiteral("20s"));
    QCOMPARE(cell(panel, 4, PTZControlWidget::PresetStateColumn), getLangText(199));
    panel.intervalBox()->setValue(60);
    panel.markPresetSet(4);
    QCOMPARE(cell(panel, 4, PTZControlWidget::PresetTimeColumn), QStringLiteral("20s"));
    panel.markPresetSet(1);
    QCOMPARE(panel.presetRowList(), (QVector<int>{1, 4}));

    // A call carries the stored seconds; a row never set reads 0.
    requests.clear();
    button(panel, "m_preset_call")->click();
    panel.presetTable()->setCurrentCell(7, 0);
    button(panel, "m_preset_call")->click();
    QCOMPARE(requests.count(), 2);
    QCOMPARE(requests.at(0).mid(0, 3), (QVariantList{4, 18, 20}));
    QCOMPARE(requests.at(1).mid(0, 3), (QVariantList{7, 18, 0}));

    // A clear asks, sends, and unmarks only on the device's yes; the seconds stay.
    requests.clear();
    int shown = 0;
    panel.presetTable()->setCurrentCell(4, 0);
    answerNextConfirmation(true, &shown);
    button(panel, "m_preset_delete")->click();
    QCOMPARE(shown, 1);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).mid(0, 3), (QVariantList{4, 17, 20}));
    QCOMPARE(cell(panel, 4, PTZControlWidget::PresetStateColumn), getLangText(199));
    panel.markPresetCleared(4);
    QCOMPARE(cell(panel, 4, PTZControlWidget::PresetTimeColumn), QString());
    QCOMPARE(cell(panel, 4, PTZControlWidget::PresetStateColumn), QString());
    QCOMPARE(panel.presetRowList(), (QVector<int>{1}));
    QCOMPARE(panel.presetTable()->item(4, PTZControlWidget::PresetTimeColumn)->data(Qt::UserRole).toInt(), 20);

    // An empty row has nothing to clear: no question, no request.
    requests.clear();
    button(panel, "m_preset_delete")->click();
    QCOMPARE(requests.count(), 0);
}

void tst_ptzpanels::cancelledClearSendsNothing()
{
    PTZControlWidget panel;
    panel.markPresetSet(2);
    panel.presetTable()->setCurrentCell(2, 0);
    QSignalSpy requests(&panel, &PTZControlWidget::ptzPresetCtrlReq);
    int shown = 0;
    answerNextConfirmation(false, &shown);
    button(panel, "m_preset_delete")->click();
    QCOMPARE(shown, 1);
    QCOMPARE(requests.count(), 0);
    QCOMPARE(cell(panel, 2, PTZControlWidget::PresetStateColumn), getLangText(199));
    QCOMPARE(panel.presetRowList(), (QVector<int>{2}));
}

void tst_ptzpanels::clearAllAsksFirst()
{
    PTZControlWidget panel;
    QSignalSpy requests(&panel, &PTZControlWidget::ptzPresetCtrlReq);
    int shown = 0;
    answerNextConfirmation(false, &shown);
    panel.clearAllPreviewPoint();
    QCOMPARE(requests.count(), 0);
    answerNextConfirmation(true, &shown);
    panel.clearAllPreviewPoint();
    QCOMPARE(shown, 2);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0), (QVariantList{0, 26, 0, 0, 0, QString()}));
}

void tst_ptzpanels::presetTimesFromTheDevice()
{
    PTZControlWidget panel;
    panel.markPresetSet(9);
    panel.setPresetTimes({{1, 30}, {255, 100}});
    QCOMPARE(cell(panel, 0, PTZControlWidget::PresetTimeColumn), QStringLiteral("30s"));
    QCOMPARE(cell(panel, 0, PTZControlWidget::PresetStateColumn), getLangText(199));
    QCOMPARE(cell(panel, 254, PTZControlWidget::PresetTimeColumn), QStringLiteral("100s"));
    QCOMPARE(cell(panel, 9, PTZControlWidget::PresetStateColumn), QString());
    QCOMPARE(panel.presetRowList(), (QVector<int>{9}));
}

void tst_ptzpanels::intervalRange_data()
{
    QTest::addColumn<int>("sdkKind");
    QTest::addColumn<bool>("shortRange");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("kept");
    QTest::newRow("own sdk") << 0 << false << 200 << 255 << 200;
    QTest::newRow("own sdk, short") << 0 << true << 250 << 240 << 15;
    QTest::newRow("other sdk") << 3 << true << 250 << 3600 << 250;
}

void tst_ptzpanels::intervalRange()
{
    QFETCH(int, sdkKind);
    QFETCH(bool, shortRange);
    QFETCH(int, value);
    QFETCH(int, maximum);
    QFETCH(int, kept);
    PTZControlWidget panel;
    panel.setPresetMode(false, sdkKind);
    panel.intervalBox()->setValue(value);
    panel.updateIntervalRange(shortRange);
    QCOMPARE(panel.intervalBox()->maximum(), maximum);
    QCOMPARE(panel.intervalBox()->minimum(), 15);
    QCOMPARE(panel.intervalBox()->value(), kept);
    QCOMPARE(panel.findChild<zqclientbaselabel *>(QStringLiteral("label_8"))->text(),
             QStringLiteral("(15~%1)S").arg(maximum));
}

void tst_ptzpanels::listTableRowsAndPlaceholders()
{
    PTZControlWidget panel;
    panel.setPresetMode(true, 1);
    panel.loadPresetList({preset("door", "1"), preset("gate", "3"), preset("stray", "9")}, 4);
    presetCruiseModel *model = panel.presetModel();
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->presetName(0), QStringLiteral("door"));
    QCOMPARE(model->presetName(1), QStringLiteral("point 2"));
    QCOMPARE(model->presetName(2), QStringLiteral("gate"));
    QCOMPARE(model->presetName(3), QStringLiteral("point 4"));
    QCOMPARE(model->data(model->index(2, presetCruiseModel::NumberColumn)).toInt(), 2);
    QVERIFY(model->isAdded(0) && !model->isAdded(1) && model->isAdded(2) && !model->isAdded(3));
    const QList<PtzPresetInfo> &infos = panel.presetList();
    QCOMPARE(infos.size(), 5);
    QCOMPARE(infos.at(2).row, -5); // matched no row
    QCOMPARE(infos.at(3).token, QStringLiteral("0"));
    QCOMPARE(infos.at(3).row, 1);

    // Without a count every record is a set preset, in order.
    panel.loadPresetList({preset("a", "7"), preset("b", "x")}, 0);
    QCOMPARE(model->rowCount(), 2);
    QVERIFY(model->isAdded(1));
    QCOMPARE(panel.presetList().at(1).row, 1);
}

void tst_ptzpanels::listActionsCarryTokenAndName()
{
    PTZControlWidget panel;
    panel.setPresetMode(true, 1);
    panel.speedSlider()->QSlider::setValue(25);
    panel.loadPresetList({preset("door", "1"), preset("gate", "3")}, 3);
    QSignalSpy requests(&panel, &PTZControlWidget::ptzPresetCtrlReq);
    presetCruiseDelegate *delegate = panel.presetDelegate();
    emit delegate->addPoint(2, QStringLiteral("gate"), 30);
    emit delegate->callPoint(0, QStringLiteral("door"), 15);
    emit delegate->addPoint(1, QStringLiteral("point 2"), 15);
    emit delegate->callPoint(-1, QStringLiteral("none"), 15);
    emit delegate->addPoint(7, QStringLiteral("none"), 15);
    QCOMPARE(requests.count(), 3);
    QCOMPARE(requests.at(0), (QVariantList{2, 16, 30, 25, 3, QStringLiteral("gate")}));
    QCOMPARE(requests.at(1), (QVariantList{0, 18, 15, 25, 1, QStringLiteral("door")}));
    QCOMPARE(requests.at(2), (QVariantList{1, 16, 15, 25, 0, QStringLiteral("point 2")}));

    requests.clear();
    int shown = 0;
    answerNextConfirmation(false, &shown);
    emit delegate->deletePoint(0, QStringLiteral("door"), 15);
    QCOMPARE(requests.count(), 0);
    answerNextConfirmation(true, &shown);
    emit delegate->deletePoint(0, QStringLiteral("door"), 15);
    QCOMPARE(shown, 2);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0), (QVariantList{0, 17, 15, 25, 1, QStringLiteral("door")}));
}

void tst_ptzpanels::listAnswersAppliedByTheOwner()
{
    PTZControlWidget panel;
    panel.setPresetMode(true, 1);
    panel.loadPresetList({preset("door", "1")}, 2);
    presetCruiseModel *model = panel.presetModel();
    emit panel.presetDelegate()->addPoint(1, QStringLiteral("point 2"), 15);
    // Refused or unanswered: the table stays as it was.
    QVERIFY(!model->isAdded(1));
    panel.markPresetSet(1);
    QVERIFY(model->isAdded(1));
    panel.markPresetCleared(0);
    QVERIFY(!model->isAdded(0));

    emit panel.presetDelegate()->renamePoint(1, QStringLiteral("yard"), 15);
    QCOMPARE(model->presetName(1), QStringLiteral("point 2"));
    panel.markPresetRenamed(1, QStringLiteral("yard"));
    QCOMPARE(model->presetName(1), QStringLiteral("yard"));
    QCOMPARE(panel.presetList().at(1).name, QStringLiteral("yard"));
    panel.markPresetRenamed(1, QString());
    QCOMPARE(model->presetName(1), QStringLiteral("yard"));
}

void tst_ptzpanels::renameOnlyForOtherSdks()
{
    PTZControlWidget panel;
    panel.loadPresetList({preset("door", "12")}, 0);
    QSignalSpy renames(&panel, &PTZControlWidget::changeHikName);
    presetCruiseDelegate *delegate = panel.presetDelegate();
    panel.setPresetMode(true, 0);
    emit delegate->renamePoint(0, QStringLiteral("yard"), 15);
    QCOMPARE(renames.count(), 0);
    panel.setPresetMode(true, 1);
    emit delegate->renamePoint(0, QString(17, QLatin1Char('n')), 15);
    QCOMPARE(renames.count(), 0);
    emit delegate->renamePoint(0, QString(16, QLatin1Char('n')), 15);
    emit delegate->renamePoint(-1, QStringLiteral("yard"), 15);
    QCOMPARE(renames.count(), 1);
    QCOMPARE(renames.at(0), (QVariantList{12, QString(16, QLatin1Char('n'))}));
}

void tst_ptzpanels::cruiseDwell_data()
{
    QTest::addColumn<int>("sdkKind");
    QTest::addColumn<int>("firstRowSeconds"); // 0: row 0 holds no preset
    QTest::addColumn<int>("currentRowSeconds");
    QTest::addColumn<int>("startTime");
    QTest::addColumn<int>("stopTime");
    QTest::newRow("first preset unset") << 0 << 0 << 40 << 0 << 40;
    QTest::newRow("first preset 20 s") << 0 << 20 << 40 << 20 << 40;
    QTest::newRow("other sdk") << 2 << 0 << 0 << 0 << 15;
}

void tst_ptzpanels::cruiseDwell()
{
    QFETCH(int, sdkKind);
    QFETCH(int, firstRowSeconds);
    QFETCH(int, currentRowSeconds);
    QFETCH(int, startTime);
    QFETCH(int, stopTime);
    PTZControlWidget panel;
    if (firstRowSeconds) {
        panel.intervalBox()->setValue(firstRowSeconds);
        panel.markPresetSet(0);
    }
    if (currentRowSeconds) {
        panel.intervalBox()->setValue(currentRowSeconds);
        panel.markPresetSet(5);
    }
    panel.presetTable()->setCurrentCell(5, 0);
    panel.setPresetMode(sdkKind != 0, sdkKind);
    panel.speedSlider()->QSlider::setValue(60);
    QSignalSpy cruise(&panel, &PTZControlWidget::ptzCruiseCtrl);
    button(panel, "m_patrol_play")->click();
    QCOMPARE(cruise.count(), 1);
    QCOMPARE(cruise.at(0), (QVariantList{startTime, true, 60}));
    // A dwell of 0 reaches the device as its minimum wait, never as no wait.
    QVERIFY(ptzreq::dwellTime(cruise.at(0).at(0).toInt(), false) >= PTZControlWidget::kIntervalMin);
    QVERIFY(ptzreq::dwellTime(cruise.at(0).at(0).toInt(), true) > 0);

    panel.setCruiseRunning(true);
    QVERIFY(!button(panel, "m_patrol_play")->isEnabled());
    button(panel, "m_patrol_stop")->click();
    QCOMPARE(cruise.count(), 2);
    QCOMPARE(cruise.at(1), (QVariantList{stopTime, false, 60}));
    panel.setCruiseRunning(false);
    QVERIFY(button(panel, "m_patrol_play")->isEnabled());
    QVERIFY(!button(panel, "m_patrol_stop")->isEnabled());
}

void tst_ptzpanels::ver2LensAndWheel()
{
    PTZControlWidgetVer2 panel;
    panel.speedSlider()->QSlider::setValue(4);
    QSignalSpy commands(&panel, &PTZControlWidgetVer2::ptzNormalCtrl);
    zqclientsvgpushbtn *zoomIn = panel.button(QStringLiteral("PTZZoomIn"));
    QTest::mousePress(zoomIn, Qt::LeftButton);
    QTest::mouseRelease(zoomIn, Qt::LeftButton);
    QCOMPARE(commands.count(), 2);
    QCOMPARE(commands.at(0), (QVariantList{10, true, 4, QStringLiteral("Ptz_Cmd_ZoomAdd")}));
    QCOMPARE(commands.at(1), (QVariantList{10, false, 4, QStringLiteral("Ptz_Cmd_ZoomAdd")}));

    zqclientbasecombobox *mode = panel.modeBox();
    mode->addItems({QStringLiteral("a"), QStringLiteral("b")});
    mode->setCurrentIndex(0);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(mode, &wheel);
    QCOMPARE(mode->currentIndex(), 0);

    // The plus button stops at the slider's maximum.
    panel.speedSlider()->QSlider::setValue(10);
    panel.findChild<QAbstractButton *>(QStringLiteral("sliderplusButton"))->click();
    QCOMPARE(panel.speedSlider()->value(), 10);
}

void tst_ptzpanels::ver2CoaxialDisc()
{
    PTZControlWidgetVer2 panel;
    QSignalSpy coaxial(&panel, &PTZControlWidgetVer2::setPtzUtcProtocol);
    QSignalSpy commands(&panel, &PTZControlWidgetVer2::ptzNormalCtrl);
    panel.findChild<zqclientbasecheckbox *>(QStringLiteral("m_pChkUtc"))->setChecked(true);
    emit panel.disc()->posPtzCurise(1, true, QStringLiteral("Ptz_Cmd_Up"));
    emit panel.disc()->posPtzCurise(1, false, QStringLiteral("Ptz_Cmd_Up"));
    emit panel.disc()->posPtzCurise(5, true, QStringLiteral("Ptz_Cmd_CircleCenter"));
    emit panel.disc()->posPtzCurise(5, false, QStringLiteral("Ptz_Cmd_CircleCenter"));
    QCOMPARE(coaxial.count(), 3);
    QCOMPARE(commands.count(), 0);
}

void tst_ptzpanels::ver2PresetsSendWithoutMarking()
{
    PTZControlWidgetVer2 panel;
    panel.speedSlider()->QSlider::setValue(6);
    presetCruiseModel *model = panel.presetModel();
    model->setPresets({QJsonObject{{"no", 1}, {"name", "door"}, {"add", false}, {"time", 15}}}, false);
    QSignalSpy requests(&panel, &PTZControlWidgetVer2::ptzPresetCtrlReq);
    presetCruiseDelegate *delegate = panel.presetDelegate();
    emit delegate->addPoint(0, QStringLiteral("door"), 20);
    emit delegate->renamePoint(0, QStringLiteral("gate"), 20);
    emit delegate->changeCruiseTime(0, QStringLiteral("door"), 30); // not added yet
    QCOMPARE(requests.count(), 2);
    QCOMPARE(requests.at(0), (QVariantList{0, 16, 20, 6, QStringLiteral("door")}));
    QCOMPARE(requests.at(1), (QVariantList{0, 23, 20, 6, QStringLiteral("gate")}));
    // Until the owner reports the device's yes, the table is as it was.
    QVERIFY(!model->isAdded(0));
    QCOMPARE(model->presetName(0), QStringLiteral("door"));
    model->setAdded(0, true);
    emit delegate->changeCruiseTime(0, QStringLiteral("door"), 30);
    emit delegate->deletePoint(0, QStringLiteral("door"), 30);
    QCOMPARE(requests.count(), 4);
    QCOMPARE(requests.at(2).at(1), QVariant(25));
    QCOMPARE(requests.at(3).at(1), QVariant(17));
    QVERIFY(model->isAdded(0));
    // An IP camera's dwell only paces the panel's own cruise.
    panel.setIpcCamera(true);
    emit delegate->changeCruiseTime(0, QStringLiteral("door"), 40);
    QCOMPARE(requests.count(), 4);
}

void tst_ptzpanels::ver2WearCheck_data()
{
    QTest::addColumn<int>("belt");
    QTest::addColumn<int>("answer"); // -1: no question expected, 0 no, 1 yes
    QTest::addColumn<bool>("abandoned");
    QTest::addColumn<QString>("message");
    QTest::newRow("worn out") << 100 << -1 << true << getLangText(4008);
    QTest::newRow("95, declined") << 95 << 0 << true << QString();
    QTest::newRow("95, confirmed") << 95 << 1 << false << QString();
    QTest::newRow("101 asks") << 101 << 1 << false << QString();
    QTest::newRow("89 goes ahead") << 89 << -1 << false << QString();
}

void tst_ptzpanels::ver2WearCheck()
{
    QFETCH(int, belt);
    QFETCH(int, answer);
    QFETCH(bool, abandoned);
    QFETCH(QString, message);
    PTZControlWidgetVer2 panel;
    panel.setTimeUse(belt, 0);
    zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));
    int shown = 0;
    if (answer >= 0)
        answerNextConfirmation(answer == 1, &shown);
    QCOMPARE(panel.checkTimeUse(PTZControlWidgetVer2::BeltWear), abandoned);
    QCOMPARE(shown, answer >= 0 ? 1 : 0);
    if (!message.isEmpty())
        QCOMPARE(zqclientmsgpopup::getInstance()->message(), message);
}

void tst_ptzpanels::ver2IpcCruiseSkipsUnsetAndWaits()
{
    PTZControlWidgetVer2 panel;
    panel.setIpcCamera(true);
    presetCruiseModel *model = panel.presetModel();
    QSignalSpy requests(&panel, &PTZControlWidgetVer2::ptzPresetCtrlReq);
    QSignalSpy deviceCruise(&panel, &PTZControlWidgetVer2::ptzCruiseCtrl);
    zqclientsvgpushbtn *cruise = panel.button(QStringLiteral("btn_oldCruise"));

    // Nothing set: the cruise does not start.
    model->setPresets({QJsonObject{{"no", 1}, {"name", "a"}, {"add", false}}}, false);
    zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));
    cruise->click();
    QVERIFY(!panel.pointCruising());
    QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(4169));

    model->setPresets({QJsonObject{{"no", 1}, {"name", "a"}, {"add", true}, {"time", 5}},
                       QJsonObject{{"no", 2}, {"name", "b"}, {"add", false}},
                       QJsonObject{{"no", 3}, {"name", "c"}, {"add", true}, {"time", 0}}},
                      false);
    cruise->click();
    QVERIFY(panel.pointCruising());
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0), (QVariantList{0, 18, 5, panel.speedSlider()->value(), QStringLiteral("a")}));
    QCOMPARE(panel.ipcCruiseTimer()->interval(), 5000);
    QVERIFY(panel.ipcCruiseTimer()->isActive());

    QMetaObject::invokeMethod(&panel, "IpcCruiseSlot");
    QCOMPARE(requests.count(), 2);
    QCOMPARE(requests.at(1).mid(0, 3), (QVariantList{2, 18, PTZControlWidgetVer2::kIpcMinDwell}));
    QCOMPARE(panel.ipcCruiseTimer()->interval(), PTZControlWidgetVer2::kIpcMinDwell * 1000);
    QMetaObject::invokeMethod(&panel, "IpcCruiseSlot");
    QCOMPARE(requests.at(2).mid(0, 1), (QVariantList{0}));

    cruise->click();
    QVERIFY(!panel.pointCruising());
    QVERIFY(!panel.ipcCruiseTimer()->isActive());
    QCOMPARE(deviceCruise.count(), 0);
}

void tst_ptzpanels::ver2DeviceCruise()
{
    PTZControlWidgetVer2 panel;
    panel.speedSlider()->QSlider::setValue(7);
    QSignalSpy deviceCruise(&panel, &PTZControlWidgetVer2::ptzCruiseCtrl);
    zqclientsvgpushbtn *cruise = panel.button(QStringLiteral("btn_oldCruise"));
    cruise->click();
    cruise->click();
    QCOMPARE(deviceCruise.count(), 2);
    QCOMPARE(deviceCruise.at(0), (QVariantList{15, true, 7}));
    QCOMPARE(deviceCruise.at(1), (QVariantList{15, false, 7}));
}

void tst_ptzpanels::ver2CommandRecords_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<bool>("lineScan");
    QTest::addColumn<bool>("patternScan");
    QTest::newRow("line scan start point") << "Ptz_LineScan_StartPoint" << true << false;
    QTest::newRow("line scan speed") << "Ptz_Cmd_LineScanSetSpeed" << true << false;
    QTest::newRow("line scan, other case") << "ptz_linescan_save" << false << false;
    QTest::newRow("pattern delete") << "Ptz_Pattern_Delete" << false << true;
    QTest::newRow("trace") << "Ptz_Tour_Start" << false << false;
}

void tst_ptzpanels::ver2CommandRecords()
{
    QFETCH(QString, cmd);
    QFETCH(bool, lineScan);
    QFETCH(bool, patternScan);
    QCOMPARE(PTZControlWidgetVer2::isLineScanCommand(cmd), lineScan);
    QCOMPARE(PTZControlWidgetVer2::isPatternScanCommand(cmd), patternScan);

    // Starting the preset cruise stops a running watch mode with a record the receiver copies during the call.
    PTZControlWidgetVer2 panel;
    panel.speedSlider()->QSlider::setValue(3);
    QList<PtzParamVer2> records;
    connect(&panel, &PTZControlWidgetVer2::ptzNormalCtrlVer2, this, [&records](PtzParamVer2 *p) { records << *p; });
    panel.SetPointOrWatchCruise(false);
    QVERIFY(panel.button(QStringLiteral("btn_WatchMode"))->isChecked());
    panel.button(QStringLiteral("btn_oldCruise"))->click();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0).cmd, QStringLiteral("Ptz_QuickUse_WatchModeStop"));
    QCOMPARE(records.at(0).speed, 3);
    QVERIFY(panel.pointCruising() && !panel.watchCruising());
    QVERIFY(!panel.button(QStringLiteral("btn_WatchMode"))->isChecked());
}

ZQ_TEST_MAIN(tst_ptzpanels)
#include "tst_ptzpanels.moc"
