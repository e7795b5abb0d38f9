// The preset area of the classic PTZ panel: numbered and list tables, their commands and the device's answers,
// the dwell range and the cruise.
#include "presetcruisedelegate.h"
#include "zqconfirmanswer.h"
#include "presetcruisemodel.h"
#include "colormanager.h"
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

#include "presettourmodel.h"
#include "zqchanneldata.h"
#include "zqclientbaselistwidget.h"
#include "zqclientstackedwidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QTableView>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

namespace {

QString cell(PTZControlWidget &panel, int row, int column) { return panel.presetTable()->item(row, column)->text(); }

zqclientsvgpushbtn *button(PTZControlWidget &panel, const char *name)
{
    return panel.findChild<zqclientsvgpushbtn *>(QLatin1String(name));
}

PtzPresetInfo preset(const char *name, const char *token) { return PtzPresetInfo{QLatin1String(name), QLatin1String(token), -5}; }

// A version 2 device offering everything, and the state it starts in.
const char kVer2Range[] = R"({"channel": "CH1", "ptz_version": "2.0", "zoom_minus_add": {}, "focus_minus_add": {"disable": true},
  "iris_minus_add": {}, "ptz_direction_control": {"items": ["Ptz_Cmd_Up", "Ptz_Cmd_UpRight", "Ptz_Cmd_Right",
  "Ptz_Cmd_DownRight", "Ptz_Cmd_CircleCenter", "Ptz_Cmd_Down", "Ptz_Cmd_DownLeft", "Ptz_Cmd_Left", "Ptz_Cmd_UpLeft"]},
  "speed": {"min": 1, "max": 8}, "advanced_mode": {"items": ["Mode_Preset_Point", "Mode_Watch_Mode", "Mode_Line_Scan",
  "Mode_Trace", "Mode_Pattern_Scan"]}, "x1": {"min": 0, "max": 10000}, "y1": {"min": 0, "max": 10000},
  "line_scan_speed": {"items": ["low", "middle", "high"]}, "trace_interval": {"min": 1, "max": 60, "default_value": 15},
  "trace_scan_speed": {"min": 1, "max": 10, "default_value": 5}, "watch_mode_time": {"min": 5, "max": 60, "default_value": 30},
  "watch_mode_mode": {"items": ["Mode_Default_Cruise", "Mode_Watch_Point", "Mode_Line_Scan", "Mode_Trace", "Mode_Pattern_Scan"]},
  "quick_use": {"items": ["Ptz_QuickUse_3DPosition", "Ptz_QuickUse_AutoFocus", "Ptz_QuickUse_WatchMode",
  "Ptz_QuickUse_PtzReset", "Ptz_QuickUse_LensReset", "Ptz_QuickUse_ManualHumanTrace"]}, "support_autoCalibration": true})";
const char kVer2State[] = R"({"preset_point_obj": [{"no": 1, "name": "a", "add": true}, {"no": 2, "name": "b", "add": true},
  {"no": 3, "name": "c", "add": true}], "pattern_scan_number_isset": [true, false, true], "pattern_scan_number": -1,
  "trace_preset_point": [[1, 2], []], "trace_number": 0, "trace_interval": 15, "line_scan_area": false,
  "current_cruise_mode": "No_Cruise", "watch_mode_mode": "Mode_Default_Cruise", "watch_mode_time": 30})";

QJsonObject json(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonObject object = QJsonDocument::fromJson(text, &error).object();
    if (error.error != QJsonParseError::NoError)
        qFatal("test JSON: %s", qPrintable(error.errorString()));
    return object;
}

QJsonObject merged(QJsonObject base, const QJsonObject &over)
{
    for (auto it = over.begin(); it != over.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

QString compact(const QJsonArray &array) { return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)); }

// What a receiver of a version 2 record reads of it: the fields its command names.
QString describe(const PtzParamVer2 &p)
{
    QString s = p.cmd + QStringLiteral(" speed=") + QString::number(p.speed);
    if (PTZControlWidgetVer2::isLineScanCommand(p.cmd)) {
        s += QStringLiteral(" line=") + p.lineScanSpeed;
    } else if (PTZControlWidgetVer2::isPatternScanCommand(p.cmd)) {
        s += QStringLiteral(" pattern=") + QString::number(p.patternScanNumber);
    } else if (p.cmd.startsWith(QLatin1String("Ptz_Tour_"))) {
        s += QStringLiteral(" trace=") + QString::number(p.traceNumber);
        if (p.cmd != QLatin1String("Ptz_Tour_Stop"))
            s += QStringLiteral(" dwell=%1 points=%2").arg(p.traceInterval).arg(compact(p.tracePresetPoints));
    } else if (p.cmd.startsWith(QLatin1String("Ptz_WatchMode_"))) {
        s += QStringLiteral(" mode=%1 num=%2 time=%3").arg(p.watchModeMode, p.watchModeNum).arg(p.watchModeTime);
    } else if (p.cmd == QLatin1String("Ptz_QuickUse_3DPosition") || p.cmd == QLatin1String("Ptz_QuickUse_ManualHumanTrace")) {
        s = p.cmd + QStringLiteral(" rect=%1,%2,%3,%4 dir=%5")
                        .arg(p.rect.left()).arg(p.rect.top()).arg(p.rect.right()).arg(p.rect.bottom()).arg(p.rectDirection);
    }
    return s;
}

QStringList comboData(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << (box->itemData(i).isValid() ? box->itemData(i).toString() : box->itemText(i));
    return out;
}

QString running(const PTZControlWidgetVer2 &panel)
{
    QStringList out;
    if (panel.pointCruising())
        out << QStringLiteral("point");
    if (panel.watchCruising())
        out << QStringLiteral("watch");
    if (panel.lineScanCruising())
        out << QStringLiteral("line");
    if (panel.traceCruising())
        out << QStringLiteral("trace");
    if (panel.patternCruising())
        out << QStringLiteral("pattern");
    return out.join(QLatin1Char(','));
}

QStringList listPoints(PTZControlWidgetVer2 &panel)
{
    auto *list = panel.findChild<QListWidget *>(QStringLiteral("listWidget"));
    QStringList out;
    for (int row = 0; row < list->count(); ++row)
        out << qobject_cast<QComboBox *>(list->itemWidget(list->item(row)))->currentText();
    return out;
}

// One observation of a filled panel, by name.
QVariant observe(PTZControlWidgetVer2 &panel, const QString &what)
{
    const auto hidden = [&panel](const char *name) { return panel.findChild<QWidget *>(QLatin1String(name))->isHidden(); };
    zqclientslider *slider = panel.speedSlider();
    if (what == "speedShown")
        return !hidden("ptzhorizontalSlider") && !hidden("sliderminusButton") && !hidden("sliderplusButton");
    if (what == "speed")
        return QStringLiteral("%1..%2 at %3").arg(slider->minimum()).arg(slider->maximum()).arg(slider->value());
    if (what == "discSends") {
        QSignalSpy sent(&panel, &PTZControlWidgetVer2::ptzNormalCtrl);
        emit panel.disc()->posPtzCurise(1, true, QStringLiteral("Ptz_Cmd_Up"));
        return sent.count() == 1 && sent.at(0).at(2).toInt() == slider->value();
    }
    if (what == "modes")
        return comboData(panel.modeBox()).join(QLatin1Char(','));
    if (what == "height")
        return panel.panelHeight();
    if (what == "dwell" || what == "idle") {
        QComboBox *box = panel.combo(what == "dwell" ? QStringLiteral("comboxTimeIntervalTour") : QStringLiteral("comboxTimeIntervalWm"));
        return QStringLiteral("%1 %2..%3 at %4").arg(box->count()).arg(box->itemText(0), box->itemText(box->count() - 1),
                                                                    box->currentText());
    }
    if (what == "range3d")
        return QStringLiteral("%1x%2").arg(panel.rangeX()).arg(panel.rangeY());
    if (what == "lineSpeeds")
        return comboData(panel.combo(QStringLiteral("comboxSpeedLc"))).join(QLatin1Char(','));
    if (what == "kinds")
        return comboData(panel.combo(QStringLiteral("comboxModeWm"))).join(QLatin1Char(','));
    if (what == "utc")
        return hidden("m_FrameUtc") ? QStringLiteral("hidden")
                                    : comboData(panel.findChild<QComboBox *>(QStringLiteral("m_pComUtc"))).join(QLatin1Char(','));
    if (what == "mask")
        return panel.presetModel()->buttonMask();
    if (what == "disc")
        return !panel.disc()->isHidden();
    if (what == "lens")
        return QStringLiteral("%1%2%3").arg(hidden("PTZZoomIn") ? '-' : panel.button("PTZZoomIn")->isEnabled() ? 'Z' : 'z')
            .arg(hidden("PTZFocusFar") ? '-' : panel.button("PTZFocusFar")->isEnabled() ? 'F' : 'f')
            .arg(hidden("PTZIRISAdd") ? '-' : panel.button("PTZIRISAdd")->isEnabled() ? 'I' : 'i');
    if (what == "quick") {
        QStringList shown;
        for (const char *name : {"btn_3dPostion", "btn_AutoFocus", "btn_Reset", "btn_WatchMode", "btn_lensReset", "btn_ManualHumanTrace"})
            if (!hidden(name))
                shown << QLatin1String(name);
        return shown.join(QLatin1Char(','));
    }
    if (what == "cruiseShown")
        return !hidden("btn_oldCruise");
    if (what == "autoCal")
        return !hidden("PTZAutoCalibration");
    if (what == "page")
        return panel.pages()->currentIndex();
    if (what == "running")
        return running(panel);
    if (what == "patterns") {
        QStringList flags;
        for (int p = 0; p < PTZControlWidgetVer2::kMaxPatterns + 1; ++p)
            if (p < panel.combo(QStringLiteral("comboxTrackPs"))->count())
                flags << QString::number(panel.patternRecorded(p));
        return flags.join(QLatin1Char(','));
    }
    if (what == "pattern") {
        QComboBox *box = panel.combo(QStringLiteral("comboxTrackPs"));
        return QStringLiteral("%1 cruise=%2 delete=%3 record=%4").arg(box->currentIndex())
            .arg(panel.button("btn_PatternScanCruise")->isEnabled()).arg(panel.button("btn_PatternScanDelete")->isEnabled())
            .arg(panel.button("btn_PatternScanRecord")->isEnabled());
    }
    if (what == "trace")
        return QStringLiteral("%1 of %2 \"%3\" [%4] %5").arg(panel.combo(QStringLiteral("comboxTrackTour"))->currentIndex())
            .arg(panel.combo(QStringLiteral("comboxTrackTour"))->count())
            .arg(panel.findChild<zqclientbaselabel *>(QStringLiteral("m_pLabelTrackNo"))->getText(), listPoints(panel).join(QLatin1Char(',')),
                 compact(panel.traces()));
    if (what == "target")
        return panel.combo(QStringLiteral("comboxVariableWm"))->currentData().toString();
    qFatal("unknown observation %s", qPrintable(what));
    return {};
}

void compareObservations(PTZControlWidgetVer2 &panel, const QVariantMap &expect)
{
    for (auto it = expect.begin(); it != expect.end(); ++it) {
        const QVariant seen = observe(panel, it.key());
        if (seen.toString() != it.value().toString())
            QFAIL(qPrintable(QStringLiteral("%1: got \"%2\", expected \"%3\"").arg(it.key(), seen.toString(), it.value().toString())));
    }
}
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
    void ver2RangeFill_data();
    void ver2RangeFill();
    void ver2StateFill_data();
    void ver2StateFill();
    void ver2PageActions_data();
    void ver2PageActions();
    void ver2PositioningWaitsForRange();
    void ver2OtherChannelEndsOwnCruise();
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

    // The table lies in a plain page, out of the kit's reach: the panel's scale must still theme it.
    QVERIFY(table->styleSheet().isEmpty());
    panel.setScale(1.5);
    QVERIFY(table->styleSheet().contains(ColorManager::getColorName(ColorManager::CN_INPUT_BACKGROUND)));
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
    zqAnswerNextConfirmation(true, &shown);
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
    zqAnswerNextConfirmation(false, &shown);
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
    zqAnswerNextConfirmation(false, &shown);
    panel.clearAllPreviewPoint();
    QCOMPARE(requests.count(), 0);
    zqAnswerNextConfirmation(true, &shown);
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
    zqAnswerNextConfirmation(false, &shown);
    emit delegate->deletePoint(0, QStringLiteral("door"), 15);
    QCOMPARE(requests.count(), 0);
    zqAnswerNextConfirmation(true, &shown);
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
        zqAnswerNextConfirmation(answer == 1, &shown);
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

void tst_ptzpanels::ver2RangeFill_data()
{
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<QVariantMap>("expect");
    const QString all = QStringLiteral("btn_3dPostion,btn_AutoFocus,btn_Reset,btn_WatchMode,btn_lensReset,btn_ManualHumanTrace");
    QTest::newRow("everything") << QByteArray(kVer2Range)
        << QVariantMap{{"speedShown", true}, {"speed", "1..8 at 4"}, {"discSends", true},
                       {"modes", "No_Cruise,Mode_Watch_Mode,Mode_Line_Scan,Mode_Trace,Mode_Pattern_Scan"}, {"height", 750},
                       {"dwell", "60 1s..60s at 15s"}, {"idle", "56 5s..60s at 30s"}, {"range3d", "10000x10000"},
                       {"lineSpeeds", "low,middle,high"}, {"mask", 7}, {"disc", true}, {"lens", "ZfI"}, {"quick", all},
                       {"autoCal", true}, {"utc", "hidden"}, {"cruiseShown", false},
                       {"kinds", "Mode_Default_Cruise,Mode_Watch_Point,Mode_Line_Scan,Mode_Trace,Mode_Pattern_Scan"}};
    QTest::newRow("nothing") << QByteArray("{}")
        << QVariantMap{{"speedShown", false}, {"speed", "1..10 at 1"}, {"height", 310}, {"disc", false}, {"lens", "---"},
                       {"quick", ""}, {"mask", 7}, {"autoCal", false}, {"range3d", "0x0"}, {"cruiseShown", false}};
    QTest::newRow("speed range above 100 still moves") << QByteArray(R"({"speed": {"min": 1, "max": 255}})")
        << QVariantMap{{"speedShown", true}, {"speed", "1..255 at 128"}, {"discSends", true}};
    QTest::newRow("speed as text") << QByteArray(R"({"speed": {"min": "1", "max": 8}})")
        << QVariantMap{{"speedShown", false}, {"speed", "1..10 at 1"}};
    QTest::newRow("speed reversed") << QByteArray(R"({"speed": {"min": 9, "max": 1}})")
        << QVariantMap{{"speedShown", false}, {"speed", "1..10 at 1"}};
    QTest::newRow("speed beyond any device") << QByteArray(R"({"speed": {"min": 0, "max": 1e12}})")
        << QVariantMap{{"speedShown", false}, {"speed", "1..10 at 1"}};
    QTest::newRow("no clear preset") << QByteArray(R"({"cmd": {"items": ["Ptz_Cmd_CallPreset", "Ptz_Cmd_AddPreset", 4]}})")
        << QVariantMap{{"mask", 3}};
    QTest::newRow("dwell default outside") << QByteArray(R"({"trace_interval": {"min": 1, "max": 3, "default_value": 5}})")
        << QVariantMap{{"dwell", "3 1s..3s at "}};
    QTest::newRow("dwell of 0 not offered") << QByteArray(R"({"trace_interval": {"min": 0, "max": 3, "default_value": 0}})")
        << QVariantMap{{"dwell", "3 1s..3s at "}};
    QTest::newRow("huge dwell span cut") << QByteArray(R"({"trace_interval": {"min": 1, "max": 2000000000, "default_value": 1}})")
        << QVariantMap{{"dwell", "3600 1s..3600s at 1s"}};
    QTest::newRow("dwell not whole") << QByteArray(R"({"trace_interval": {"min": 1.5, "max": 3}})")
        << QVariantMap{{"dwell", "0 .. at "}};
    QTest::newRow("presets and trace") << QByteArray(R"({"advanced_mode": {"items": ["Mode_Trace", "Mode_Preset_Point", 7, null]}})")
        << QVariantMap{{"modes", "No_Cruise,Mode_Trace"}, {"height", 750}, {"page", 0}};
    QTest::newRow("modes not a list") << QByteArray(R"({"advanced_mode": {"items": "Mode_Trace"}})")
        << QVariantMap{{"modes", ""}, {"height", 750}};
    QTest::newRow("3D range as text") << QByteArray(R"({"x1": {"min": 0, "max": "9"}, "y1": {"min": 0, "max": 10}})")
        << QVariantMap{{"range3d", "0x0"}};
    QTest::newRow("3D range empty") << QByteArray(R"({"x1": {"min": 5, "max": 5}, "y1": {"min": 0, "max": 10}})")
        << QVariantMap{{"range3d", "0x0"}};
    QTest::newRow("line speeds high and low") << QByteArray(R"({"line_scan_speed": {"items": ["high", "low", "fast", 3]}})")
        << QVariantMap{{"lineSpeeds", "low,high"}};
    QTest::newRow("one quick button") << QByteArray(R"({"quick_use": {"items": ["Ptz_QuickUse_3DPosition"]}})")
        << QVariantMap{{"quick", "btn_3dPostion"}};
    QTest::newRow("ip camera without modes") << QByteArray(R"({"_ipc": true, "preset_point_cruise_btn": {"items": ["Ptz_Cmd_Cruise"]}})")
        << QVariantMap{{"cruiseShown", false}};
    QTest::newRow("ip camera with trace mode") << QByteArray(R"({"_ipc": true, "advanced_mode": {"items": ["Mode_Trace"]}})")
        << QVariantMap{{"cruiseShown", true}};
    QTest::newRow("device cruise button") << QByteArray(R"({"preset_point_cruise_btn": {"items": ["Ptz_Cmd_Cruise"]}})")
        << QVariantMap{{"cruiseShown", true}};
    QTest::newRow("calibration as text") << QByteArray(R"({"support_autoCalibration": "true"})") << QVariantMap{{"autoCal", false}};
    QTest::newRow("coaxial protocols") << QByteArray(R"({"utc_protocol": {"items": ["COAX2", "COAX1", "COAX9"]}})")
        << QVariantMap{{"utc", "COAX1,COAX2"}};
    QTest::newRow("two watch kinds") << QByteArray(R"({"watch_mode_mode": {"items": ["Mode_Trace", "Mode_Watch_Point"]}})")
        << QVariantMap{{"kinds", "Mode_Watch_Point,Mode_Trace"}};
}

void tst_ptzpanels::ver2RangeFill()
{
    QFETCH(QByteArray, range);
    QFETCH(QVariantMap, expect);
    PTZControlWidgetVer2 panel;
    const QJsonObject data = json(range);
    panel.setIpcCamera(data.value(QStringLiteral("_ipc")).toBool());
    panel.setPtzRange(data, nullptr);
    compareObservations(panel, expect);
}

void tst_ptzpanels::ver2StateFill_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<QVariantMap>("expect");
    QTest::newRow("start") << QByteArray("{}")
        << QVariantMap{{"page", 0}, {"running", ""}, {"patterns", "1,0,1"}, {"pattern", "0 cruise=1 delete=1 record=1"},
                       {"trace", "0 of 2 \"No. 1\" [1,2] [[1,2],[]]"}};
    QTest::newRow("no cruise keeps the preset cruise")
        << QByteArray(R"({"current_cruise_mode": "Mode_Trace", "_then": {"current_cruise_mode": "No_Cruise"}, "_point": true})")
        << QVariantMap{{"page", 0}, {"running", "point"}};
    QTest::newRow("trace runs") << QByteArray(R"({"current_cruise_mode": "Mode_Trace"})")
        << QVariantMap{{"page", 3}, {"running", "trace"}};
    QTest::newRow("pattern 2 runs") << QByteArray(R"({"current_cruise_mode": "Mode_Pattern_Scan", "pattern_scan_number_isset": [1, 1], "pattern_scan_number": 1})")
        << QVariantMap{{"page", 4}, {"running", "pattern"}, {"pattern", "1 cruise=1 delete=1 record=0"}};
    QTest::newRow("pattern below -1 names none") << QByteArray(R"({"pattern_scan_number_isset": [1, 1], "pattern_scan_number": -7})")
        << QVariantMap{{"pattern", "-1 cruise=0 delete=0 record=1"}};
    QTest::newRow("pattern beyond the list") << QByteArray(R"({"pattern_scan_number_isset": [1], "pattern_scan_number": 5})")
        << QVariantMap{{"pattern", "-1 cruise=0 delete=0 record=1"}};
    QTest::newRow("pattern flags of any type") << QByteArray(R"({"pattern_scan_number_isset": [true, "x", 0, 2, null], "pattern_scan_number": 3})")
        << QVariantMap{{"patterns", "1,0,0,1,0"}, {"pattern", "3 cruise=1 delete=1 record=1"}};
    QTest::newRow("trace -1 keeps the first") << QByteArray(R"({"trace_preset_point": [[1], [2, 3]], "trace_number": -1})")
        << QVariantMap{{"trace", "0 of 2 \"No. 1\" [1] [[1],[2,3]]"}};
    QTest::newRow("second trace") << QByteArray(R"({"trace_preset_point": [[1], [2, 3]], "trace_number": 1})")
        << QVariantMap{{"trace", "1 of 2 \"No. 2\" [2,3] [[1],[2,3]]"}};
    QTest::newRow("malformed traces") << QByteArray(R"({"trace_preset_point": [[1, "2", null, 3.5, {"no": 1}], "x", [2]], "trace_number": 9})")
        << QVariantMap{{"trace", "0 of 3 \"No. 1\" [1] [[1],[],[2]]"}};
    QTest::newRow("lists that are not lists") << QByteArray(R"({"trace_preset_point": "x", "pattern_scan_number_isset": {}, "preset_point_obj": 5})")
        << QVariantMap{{"trace", "0 of 2 \"No. 1\" [1,2] [[1,2],[]]"}, {"patterns", "1,0,1"}};
    QTest::newRow("watch mode on a trace") << QByteArray(R"({"current_cruise_mode": "Mode_Watch_Mode", "watch_mode_mode": "Mode_Trace", "watch_mode_num": 2, "trace_preset_point": [[1], [2]]})")
        << QVariantMap{{"page", 1}, {"running", "watch"}, {"target", "2"}};
    QTest::newRow("watch mode on a line scan speed") << QByteArray(R"({"current_cruise_mode": "Mode_Line_Scan", "line_scan_area": true, "watch_mode_mode": "Mode_Line_Scan", "watch_mode_num": "high"})")
        << QVariantMap{{"page", 2}, {"running", "line"}, {"target", "high"}};
    QTest::newRow("watch target number as text") << QByteArray(R"({"current_cruise_mode": "No_Cruise", "watch_mode_mode": "Mode_Watch_Point", "watch_mode_num": "3"})")
        << QVariantMap{{"target", "1"}};
}

void tst_ptzpanels::ver2StateFill()
{
    QFETCH(QByteArray, state);
    QFETCH(QVariantMap, expect);
    PTZControlWidgetVer2 panel;
    panel.setPtzRange(json(kVer2Range), nullptr);
    panel.setPtzState(json(kVer2State));
    const QJsonObject data = json(state);
    if (data.value(QStringLiteral("_point")).toBool())
        panel.SetPointOrWatchCruise(true);
    panel.setPtzState(data);
    if (data.contains(QStringLiteral("_then")))
        panel.setPtzState(data.value(QStringLiteral("_then")).toObject());
    compareObservations(panel, expect);
}

void tst_ptzpanels::ver2PageActions_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("records");
    QTest::newRow("line scan area") << QStringList{"disabled:btn_LineScanCruise", "click:btn_LineScanSet", "disabled:btn_LineScanCruise",
                                                   "click:btn_LineScanSet", "enabled:btn_LineScanCruise", "pick:comboxModeWm=Mode_Line_Scan",
                                                   "enabled:btn_watchModeCruise"}
        << QStringList{"Ptz_LineScan_StartPoint speed=4 line=low", "Ptz_LineScan_EndPoint speed=4 line=low"};
    QTest::newRow("line scan speed and cruise") << QStringList{"pick:comboxSpeedLc=high", "click:btn_LineScanSave", "state:{\"line_scan_area\": true}",
                                                               "click:btn_LineScanCruise", "running:line", "click:btn_LineScanCruise", "running:"}
        << QStringList{"Ptz_LineScan_Save speed=4 line=high", "Ptz_LineScan_CruiseStart speed=4 line=high",
                       "Ptz_LineScan_CruiseStop speed=4 line=high"};
    QTest::newRow("worn belt starts nothing") << QStringList{"wear:100", "click:btn_TourCruise", "running:", "click:btn_WatchMode", "unchecked:btn_WatchMode"}
        << QStringList{};
    QTest::newRow("trace start sends every trace") << QStringList{"click:btn_addPreset", "click:btn_TourCruise", "running:trace", "click:btn_TourCruise"}
        << QStringList{"Ptz_Tour_Start speed=4 trace=0 dwell=15 points=[[1,2,1],[]]", "Ptz_Tour_Stop speed=4 trace=0"};
    QTest::newRow("point added to an empty trace is a watch target")
        << QStringList{"pick:comboxModeWm=Mode_Trace", "targets:1", "pick:comboxTrackTour=2", "disabled:btn_TourCruise", "click:btn_addPreset",
                       "enabled:btn_TourCruise", "targets:1,2", "pick:comboxTimeIntervalTour=20s", "click:btn_TourSave"}
        << QStringList{"Ptz_Tour_Save speed=4 trace=1 dwell=20 points=[[1,2],[1]]"};
    QTest::newRow("empty trace saved") << QStringList{"row:0", "click:btn_deletePreset", "row:0", "click:btn_deletePreset", "click:btn_TourSave",
                                                      "disabled:btn_TourCruise"}
        << QStringList{"Ptz_Tour_Save speed=4 trace=0 dwell=15 points=[[],[]]"};
    QTest::newRow("first row up changes nothing") << QStringList{"row:0", "click:btn_moveUpPreset", "row:1", "click:btn_moveDownPreset", "click:btn_TourSave"}
        << QStringList{"Ptz_Tour_Save speed=4 trace=0 dwell=15 points=[[1,2],[]]"};
    QTest::newRow("rows swapped") << QStringList{"row:0", "click:btn_moveDownPreset", "click:btn_TourSave", "row:1", "click:btn_moveUpPreset", "click:btn_TourSave"}
        << QStringList{"Ptz_Tour_Save speed=4 trace=0 dwell=15 points=[[2,1],[]]", "Ptz_Tour_Save speed=4 trace=0 dwell=15 points=[[1,2],[]]"};
    QTest::newRow("trace dwell of 0 waits the least")
        << QStringList{"state:{\"trace_preset_point\": [[1]], \"trace_interval\": 0}", "click:btn_TourCruise"}
        << QStringList{"Ptz_Tour_Start speed=4 trace=0 dwell=1 points=[[1]]"};
    QTest::newRow("pattern recorded") << QStringList{"pick:comboxTrackPs=2", "disabled:btn_PatternScanCruise", "pick:comboxModeWm=Mode_Pattern_Scan",
                                                     "targets:1,3", "click:btn_PatternScanRecord", "disabled:btn_3dPostion",
                                                     "disabled:comboxTrackPs", "click:btn_PatternScanRecord", "enabled:btn_3dPostion",
                                                     "enabled:btn_PatternScanCruise", "targets:1,3,2"}
        << QStringList{"Ptz_Pattern_RecordStart speed=4 pattern=1", "Ptz_Pattern_RecordStop speed=4 pattern=1"};
    QTest::newRow("another pattern while one runs") << QStringList{"click:btn_PatternScanCruise", "pick:comboxTrackPs=3", "click:btn_PatternScanCruise",
                                                                   "running:pattern", "click:btn_PatternScanCruise", "running:"}
        << QStringList{"Ptz_Pattern_CruiseStart speed=4 pattern=0", "Ptz_Pattern_CruiseStart speed=4 pattern=2",
                       "Ptz_Pattern_CruiseStop speed=4 pattern=2"};
    QTest::newRow("deleting the running pattern") << QStringList{"click:btn_PatternScanCruise", "click:btn_PatternScanDelete", "running:",
                                                                 "unrecorded:0", "disabled:btn_PatternScanCruise"}
        << QStringList{"Ptz_Pattern_CruiseStart speed=4 pattern=0", "Ptz_Pattern_Delete speed=4 pattern=0"};
    QTest::newRow("deleting another pattern") << QStringList{"click:btn_PatternScanCruise", "pick:comboxTrackPs=3", "click:btn_PatternScanDelete",
                                                             "running:pattern"}
        << QStringList{"Ptz_Pattern_CruiseStart speed=4 pattern=0", "Ptz_Pattern_Delete speed=4 pattern=2"};
    QTest::newRow("deleting a pattern leaves a trace running")
        << QStringList{"click:btn_TourCruise", "click:btn_PatternScanDelete", "running:trace"}
        << QStringList{"Ptz_Tour_Start speed=4 trace=0 dwell=15 points=[[1,2],[]]", "Ptz_Pattern_Delete speed=4 pattern=0"};
    QTest::newRow("watch point") << QStringList{"pick:comboxModeWm=Mode_Watch_Point", "targets:1,2,3", "pick:comboxVariableWm=2",
                                                "click:btn_watchModeCruise", "running:watch", "checked:btn_WatchMode", "click:btn_watchModeCruise"}
        << QStringList{"Ptz_WatchMode_CruiseStart speed=4 mode=Mode_Watch_Point num=2 time=30",
                       "Ptz_WatchMode_CruiseStop speed=4 mode=Mode_Watch_Point num=2 time=30"};
    QTest::newRow("watch point without presets") << QStringList{"state:{\"preset_point_obj\": []}", "pick:comboxModeWm=Mode_Watch_Point",
                                                                "targets:", "disabled:btn_watchModeCruise", "disabled:btn_watchModeSave"}
        << QStringList{};
    QTest::newRow("watch line scan before any area") << QStringList{"pick:comboxModeWm=Mode_Line_Scan", "disabled:btn_watchModeCruise"} << QStringList{};
    QTest::newRow("watch line scan speed") << QStringList{"state:{\"line_scan_area\": true}", "pick:comboxModeWm=Mode_Line_Scan",
                                                          "pick:comboxVariableWm=middle", "pick:comboxTimeIntervalWm=45s", "click:btn_watchModeSave"}
        << QStringList{"Ptz_WatchMode_Save speed=4 mode=Mode_Line_Scan num=middle time=45"};
    QTest::newRow("watch default cruise") << QStringList{"hidden:comboxVariableWm", "click:btn_watchModeCruise"}
        << QStringList{"Ptz_WatchMode_CruiseStart speed=4 mode=Mode_Default_Cruise num= time=30"};
    QTest::newRow("quick watch mode") << QStringList{"click:btn_WatchMode", "checked:btn_WatchMode", "running:watch", "click:btn_WatchMode", "running:"}
        << QStringList{"Ptz_QuickUse_WatchModeStart speed=4", "Ptz_QuickUse_WatchModeStop speed=4"};
    QTest::newRow("3D positioning") << QStringList{"click:btn_3dPostion", "disabled:btn_ManualHumanTrace", "rect:10,20,110,220,1000,500,0",
                                                   "click:btn_3dPostion", "enabled:btn_ManualHumanTrace"}
        << QStringList{"Ptz_QuickUse_3DPosition rect=100,400,1100,4400 dir=0"};
    QTest::newRow("human trace") << QStringList{"click:btn_ManualHumanTrace", "disabled:btn_3dPostion", "rect:0,0,500,250,1000,500,2",
                                                "click:btn_ManualHumanTrace", "rect:0,0,500,250,1000,500,2"}
        << QStringList{"Ptz_QuickUse_ManualHumanTrace rect=0,0,5000,5000 dir=2"};
    QTest::newRow("window without size") << QStringList{"click:btn_3dPostion", "rect:0,0,5,5,0,500,0"} << QStringList{};
    const QString first = QStringLiteral("{\"no\":2,\"trace_interval\":5,\"trace_scan_speed\":3}");
    const QString added = QStringLiteral("{\"no\":1,\"trace_interval\":15,\"trace_scan_speed\":5}");
    QTest::newRow("version 3 trace points") << QStringList{"v3", "hidden:comboxTimeIntervalTour", "shown:btn_watchModeSave",
                                                           "shown:btn_PatternScanDelete", "click:btn_addPreset", "click:btn_TourCruise"}
        << QStringList{QStringLiteral("Ptz_Tour_Start speed=4 trace=0 dwell=15 points=[[%1,%2],[]]").arg(first, added)};
    QTest::newRow("version 3 point moved and deleted") << QStringList{"v3", "click:btn_addPreset", "v3row:1", "click:btn_moveUpPreset",
                                                                      "click:btn_TourSave", "v3row:1", "click:btn_deletePreset",
                                                                      "click:btn_TourSave"}
        << QStringList{QStringLiteral("Ptz_Tour_Save speed=4 trace=0 dwell=15 points=[[%1,%2],[]]").arg(added, first),
                       QStringLiteral("Ptz_Tour_Save speed=4 trace=0 dwell=15 points=[[%1],[]]").arg(added)};
    QTest::newRow("version 3 points checked") << QStringList{"v3:[[{\"no\": 2, \"trace_interval\": 0, \"trace_scan_speed\": 3}, {\"trace_interval\": 5}, 7]]",
                                                             "click:btn_TourCruise"}
        << QStringList{QStringLiteral("Ptz_Tour_Start speed=4 trace=0 dwell=15 points=[[{\"no\":2,\"trace_interval\":1,\"trace_scan_speed\":3}]]")};
    QTest::newRow("drag beyond the window") << QStringList{"click:btn_3dPostion", "rect:-50,-20,2000,600,1000,500,3"}
        << QStringList{"Ptz_QuickUse_3DPosition rect=0,0,10000,10000 dir=3"};
    QTest::newRow("auto calibration") << QStringList{"click:PTZAutoCalibration"} << QStringList{"Ptz_Cmd_AutoCalibration speed=50"};
}

void tst_ptzpanels::ver2PageActions()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, records);
    PTZControlWidgetVer2 panel;
    panel.setPtzRange(json(kVer2Range), nullptr);
    panel.setPtzState(json(kVer2State));
    QStringList sent;
    connect(&panel, &PTZControlWidgetVer2::ptzNormalCtrlVer2, this, [&sent](PtzParamVer2 *p) { sent << describe(*p); });
    for (const QString &step : steps) {
        const QString verb = step.section(QLatin1Char(':'), 0, 0);
        const QString arg = step.section(QLatin1Char(':'), 1);
        const QString name = arg.section(QLatin1Char('='), 0, 0);
        QWidget *widget = panel.findChild<QWidget *>(name);
        if (verb == "click") {
            QVERIFY2(widget, qPrintable(step));
            qobject_cast<QAbstractButton *>(widget)->click();
        } else if (verb == "pick") {
            auto *box = qobject_cast<QComboBox *>(widget);
            const QString value = arg.section(QLatin1Char('='), 1);
            int at = box->findData(value);
            if (at < 0)
                at = box->findText(value);
            QVERIFY2(at >= 0, qPrintable(step));
            box->setCurrentIndex(at);
        } else if (verb == "row") {
            panel.findChild<QListWidget *>(QStringLiteral("listWidget"))->setCurrentRow(arg.toInt());
        } else if (verb == "enabled" || verb == "disabled") {
            QVERIFY2(widget && widget->isEnabled() == (verb == "enabled"), qPrintable(step));
        } else if (verb == "v3") {
            panel.setPtzRange(merged(json(kVer2Range), json(R"({"ptz_version": "3.0"})")), nullptr);
            const QByteArray traces = arg.isEmpty() ? QByteArray(R"([[{"no": 2, "trace_interval": 5, "trace_scan_speed": 3}], []])")
                                                    : arg.toUtf8();
            panel.setPtzState(merged(json(kVer2State), json("{\"trace_preset_point\": " + traces + "}")));
        } else if (verb == "v3row") {
            auto *view = panel.findChild<QTableView *>(QStringLiteral("tableView_2"));
            view->setCurrentIndex(view->model()->index(arg.toInt(), 0));
        } else if (verb == "shown") {
            QVERIFY2(widget && !widget->isHidden(), qPrintable(step));
        } else if (verb == "hidden") {
            QVERIFY2(widget && widget->isHidden(), qPrintable(step));
        } else if (verb == "checked" || verb == "unchecked") {
            QVERIFY2(qobject_cast<QAbstractButton *>(widget)->isChecked() == (verb == "checked"), qPrintable(step));
        } else if (verb == "running") {
            QCOMPARE(running(panel), arg);
        } else if (verb == "targets") {
            QCOMPARE(comboData(panel.combo(QStringLiteral("comboxVariableWm"))).join(QLatin1Char(',')), arg);
        } else if (verb == "unrecorded") {
            QVERIFY(!panel.patternRecorded(arg.toInt()));
        } else if (verb == "state") {
            panel.setPtzState(json(arg.toUtf8()));
        } else if (verb == "wear") {
            panel.setTimeUse(arg.toInt(), 0);
        } else if (verb == "rect") {
            const QStringList v = arg.split(QLatin1Char(','));
            panel.recvPtzBoundRect(QRect(QPoint(v[0].toInt(), v[1].toInt()), QPoint(v[2].toInt(), v[3].toInt())), v[4].toInt(),
                                   v[5].toInt(), v[6].toInt());
        } else {
            QFAIL(qPrintable(step));
        }
    }
    QCOMPARE(sent, records);
}

void tst_ptzpanels::ver2PositioningWaitsForRange()
{
    PTZControlWidgetVer2 panel;
    QSignalSpy switched(&panel, &PTZControlWidgetVer2::ptz3dButtonClick);
    QSignalSpy sent(&panel, &PTZControlWidgetVer2::ptzNormalCtrlVer2);
    panel.button(QStringLiteral("btn_3dPostion"))->click();
    QVERIFY(panel.positioning3D());
    QCOMPARE(switched.count(), 1);
    const QRect dragged(QPoint(10, 20), QPoint(110, 220));
    panel.recvPtzBoundRect(dragged, 1000, 500, 0);
    QCOMPARE(sent.count(), 0);
    // A range the device got wrong is no range either.
    panel.setPtzRange(json(R"({"x1": {"min": 0, "max": 1e300}, "y1": {"min": 0, "max": 10000}})"), nullptr);
    panel.recvPtzBoundRect(dragged, 1000, 500, 0);
    QCOMPARE(sent.count(), 0);
    panel.setPtzRange(json(R"({"x1": {"min": -5000, "max": 5000}, "y1": {"min": 0, "max": 10000}})"), nullptr);
    panel.recvPtzBoundRect(dragged, 1000, 500, 0);
    QCOMPARE(sent.count(), 1);
    // The manager's own 3D button turns the panel's off; a later rectangle aims nothing.
    panel.set3DPositionChecked(false);
    QVERIFY(!panel.button(QStringLiteral("btn_3dPostion"))->isChecked());
    panel.recvPtzBoundRect(dragged, 1000, 500, 0);
    QCOMPARE(sent.count(), 1);
}

void tst_ptzpanels::ver2OtherChannelEndsOwnCruise()
{
    PTZControlWidgetVer2 panel;
    panel.setIpcCamera(true);
    zqchanneldata first, second;
    panel.setPtzRange(json(kVer2Range), &first);
    panel.presetModel()->setPresets({QJsonObject{{"no", 1}, {"name", "a"}, {"add", true}, {"time", 5}}}, false);
    QSignalSpy calls(&panel, &PTZControlWidgetVer2::ptzPresetCtrlReq);
    QSignalSpy deviceCruise(&panel, &PTZControlWidgetVer2::ptzCruiseCtrl);
    panel.button(QStringLiteral("btn_oldCruise"))->click();
    QVERIFY(panel.pointCruising() && panel.ipcCruiseTimer()->isActive());
    // The same channel answering again keeps the cruise going.
    panel.setPtzRange(json(kVer2Range), &first);
    QVERIFY(panel.pointCruising() && panel.ipcCruiseTimer()->isActive());
    panel.setPtzRange(json(kVer2Range), &second);
    QVERIFY(!panel.pointCruising());
    QVERIFY(!panel.ipcCruiseTimer()->isActive());
    QCOMPARE(calls.count(), 1);
    QCOMPARE(deviceCruise.count(), 0);
}

ZQ_TEST_MAIN(tst_ptzpanels)
#include "tst_ptzpanels.moc"
