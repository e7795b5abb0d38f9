// Watch mode, 3D positioning, manual human trace and auto calibration of the version 2 PTZ panel, and the
// wiring of its mode pages.
#include "ptzcontrolwidgetver2.h"

#include "presetcruisemodel.h"
#include "previewvideo.h"
#include "ptzreqanswers.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclienticonpushbtn.h"
#include "zqclientsvgpushbtn.h"
#include "zqlanguagetable.h"

#include <QGridLayout>
#include <QJsonObject>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcPtzWatch, "zq.preview.ptzver2")

constexpr int kIdleTimeText = 1898;
constexpr int kKindText = 801;
constexpr int kCruiseText = 812;
constexpr int kSaveText = 221;
constexpr int kPresetTargetText = 1895;
constexpr int kNumberTargetText = 1897;
constexpr int kLineScanTargetText = 1900;
constexpr int kCalibrationSpeed = 50;
} // namespace

void PTZControlWidgetVer2::buildWatchModePage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    grid->setSpacing(12);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);
    grid->addWidget(makeLabel(page, "m_pLabelTimeIntervalWm", getLangText(kIdleTimeText)), 0, 0);
    m_comboxTimeIntervalWm = makeCombo(page, "comboxTimeIntervalWm");
    grid->addWidget(m_comboxTimeIntervalWm, 0, 1, 1, 2);
    grid->addWidget(makeLabel(page, "m_pLabelMode", getLangText(kKindText)), 1, 0);
    m_comboxModeWm = makeCombo(page, "comboxModeWm");
    grid->addWidget(m_comboxModeWm, 1, 1, 1, 2);
    m_pLabelVariableWm = makeLabel(page, "m_pLabelVariableWm", tr("Speed"));
    grid->addWidget(m_pLabelVariableWm, 2, 0);
    m_comboxVariableWm = makeCombo(page, "comboxVariableWm");
    grid->addWidget(m_comboxVariableWm, 2, 1, 1, 2);
    grid->addWidget(makeLabel(page, "m_pLabelCruiseWm", getLangText(kCruiseText)), 3, 0);
    grid->addWidget(makeButton("btn_watchModeCruise", "preview/ptzplay", 0), 3, 1);
    m_pLabelSaveWm = makeLabel(page, "m_pLabelSaveWm", getLangText(kSaveText));
    grid->addWidget(m_pLabelSaveWm, 4, 0);
    grid->addWidget(makeButton("btn_watchModeSave", "preview/ptzsave", 0), 4, 1);
    grid->setRowStretch(5, 1);
}

void PTZControlWidgetVer2::connectPages()
{
    const auto click = [this](const char *name, void (PTZControlWidgetVer2::*slot)()) {
        connect(btn(name), &QAbstractButton::clicked, this, slot);
    };
    click("btn_LineScanSet", &PTZControlWidgetVer2::onLineScanSetClicked);
    click("btn_LineScanCruise", &PTZControlWidgetVer2::onLineScanCruiseClicked);
    click("btn_LineScanSave", &PTZControlWidgetVer2::onLineScanSaveClicked);
    click("btn_addPreset", &PTZControlWidgetVer2::onAddTraceClicked);
    click("btn_deletePreset", &PTZControlWidgetVer2::onDeleteTraceClicked);
    click("btn_moveUpPreset", &PTZControlWidgetVer2::onTraceUpClicked);
    click("btn_moveDownPreset", &PTZControlWidgetVer2::onTraceDownClicked);
    click("btn_TourCruise", &PTZControlWidgetVer2::onTraceCruiseClicked);
    click("btn_TourSave", &PTZControlWidgetVer2::onTraceSaveClicked);
    click("btn_PatternScanRecord", &PTZControlWidgetVer2::onPatterScanRecordClicked);
    click("btn_PatternScanCruise", &PTZControlWidgetVer2::onPatterScanCruiseClicked);
    click("btn_PatternScanDelete", &PTZControlWidgetVer2::onPatternScanDeleteClicked);
    click("btn_watchModeCruise", &PTZControlWidgetVer2::onWatchModeCruise);
    click("btn_watchModeSave", &PTZControlWidgetVer2::onWatchModeSaveClicked);
    click("btn_WatchMode", &PTZControlWidgetVer2::onQuickUseWatchMode);
    click("btn_3dPostion", &PTZControlWidgetVer2::onBtn3dPositionClicked);
    click("btn_ManualHumanTrace", &PTZControlWidgetVer2::onHumanTraceClicked);
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(m_comboxTrackTour, indexChanged, this, &PTZControlWidgetVer2::onTraceIndexChanged);
    connect(m_comboxTrackPs, indexChanged, this, &PTZControlWidgetVer2::onPatterScanIndexChanged);
    connect(m_comboxModeWm, indexChanged, this, &PTZControlWidgetVer2::onWatchModeChanged);
    connect(m_autoCalibration, &QAbstractButton::clicked, this, &PTZControlWidgetVer2::OnAutoCalibrationSlot,
            Qt::UniqueConnection);
}

// ---- Watch mode

QString PTZControlWidgetVer2::watchModeKind() const { return m_comboxModeWm->currentData().toString(); }

void PTZControlWidgetVer2::setWatchVariableVisible(bool visible)
{
    m_comboxVariableWm->setVisible(visible);
    m_pLabelVariableWm->setVisible(visible);
    m_comboxVariableWm->clear();
}

void PTZControlWidgetVer2::setWatchButtonsEnabled(bool enabled)
{
    btn("btn_watchModeCruise")->setEnabled(enabled);
    btn("btn_watchModeSave")->setEnabled(enabled);
}

void PTZControlWidgetVer2::addWatchTarget(int number)
{
    if (number < 1 || m_comboxVariableWm->findData(number) >= 0)
        return;
    m_comboxVariableWm->addItem(QString::number(number), number);
}

void PTZControlWidgetVer2::removeWatchTarget(int number)
{
    const int at = m_comboxVariableWm->findData(number);
    if (at >= 0)
        m_comboxVariableWm->removeItem(at);
}

void PTZControlWidgetVer2::onWatchModeChanged(int index)
{
    if (index < 0 || index >= m_comboxModeWm->count())
        return;
    const QString kind = m_comboxModeWm->itemData(index).toString();
    if (kind == QLatin1String("Mode_Default_Cruise")) {
        setWatchVariableVisible(false);
        setWatchButtonsEnabled(true);
        return;
    }
    if (kind == QLatin1String("Mode_Watch_Point")) {
        setWatchVariableVisible(true);
        m_pLabelVariableWm->setText(getLangText(kPresetTargetText));
        const QJsonArray presets = m_presetModel->presets();
        for (const QJsonValue &preset : presets) {
            const int no = preset.toObject().value(QStringLiteral("no")).toInt();
            m_comboxVariableWm->addItem(QString::number(no), no);
        }
        setWatchButtonsEnabled(!presets.isEmpty());
    } else if (kind == QLatin1String("Mode_Line_Scan")) {
        setWatchVariableVisible(true);
        m_pLabelVariableWm->setText(getLangText(kLineScanTargetText));
        for (int i = 0; i < m_comboxSpeedLc->count(); ++i)
            m_comboxVariableWm->addItem(m_comboxSpeedLc->itemText(i), m_comboxSpeedLc->itemData(i));
        setWatchButtonsEnabled(m_bLineScanArea);
    } else if (kind == QLatin1String("Mode_Trace")) {
        setWatchVariableVisible(true);
        m_pLabelVariableWm->setText(getLangText(kNumberTargetText));
        for (int t = 0; t < m_traces.size(); ++t) {
            if (!m_traces.at(t).toArray().isEmpty())
                addWatchTarget(t + 1);
        }
        setWatchButtonsEnabled(m_comboxVariableWm->count() > 0);
    } else if (kind == QLatin1String("Mode_Pattern_Scan")) {
        setWatchVariableVisible(true);
        m_pLabelVariableWm->setText(getLangText(kNumberTargetText));
        for (int p = 0; p < m_patternSet.size(); ++p) {
            if (patternRecorded(p))
                addWatchTarget(p + 1);
        }
        setWatchButtonsEnabled(m_comboxVariableWm->count() > 0);
    }
}

PtzParamVer2 PTZControlWidgetVer2::watchModeParam() const
{
    PtzParamVer2 param;
    param.watchModeMode = watchModeKind();
    QString idle = m_comboxTimeIntervalWm->currentText();
    idle.chop(1);
    param.watchModeTime = idle.toInt();
    param.watchModeNum = param.watchModeMode == QLatin1String("Mode_Line_Scan")
                             ? m_comboxVariableWm->currentData().toString()
                             : m_comboxVariableWm->currentText();
    return param;
}

void PTZControlWidgetVer2::onWatchModeCruise()
{
    if (!m_bWatchCruise && checkTimeUse(BeltWear))
        return;
    PtzParamVer2 param = watchModeParam();
    const bool stop = m_bWatchCruise;
    updateCruiseState(QStringLiteral("Mode_Watch_Mode"), !stop);
    param.cmd = stop ? QStringLiteral("Ptz_WatchMode_CruiseStop") : QStringLiteral("Ptz_WatchMode_CruiseStart");
    sendVer2(param);
}

void PTZControlWidgetVer2::onWatchModeSaveClicked()
{
    PtzParamVer2 param = watchModeParam();
    param.cmd = QStringLiteral("Ptz_WatchMode_Save");
    sendVer2(param);
}

void PTZControlWidgetVer2::onQuickUseWatchMode()
{
    if (!m_bWatchCruise && checkTimeUse(BeltWear)) {
        btn("btn_WatchMode")->setChecked(false);
        return;
    }
    onStartOrStopUseWatchMode(!m_bWatchCruise);
}

// ---- 3D positioning and manual human trace

void PTZControlWidgetVer2::onBtn3dPositionClicked()
{
    m_b3DPosition = !m_b3DPosition;
    btn("btn_3dPostion")->setChecked(m_b3DPosition);
    update3DButtons();
    if (m_pVideo)
        m_pVideo->set3DPositionMode(m_b3DPosition);
    emit ptz3dButtonClick();
}

void PTZControlWidgetVer2::onHumanTraceClicked()
{
    m_bHumanTrace = !m_bHumanTrace;
    btn("btn_ManualHumanTrace")->setChecked(m_bHumanTrace);
    update3DButtons();
    if (m_pVideo)
        m_pVideo->set3DPositionMode(m_bHumanTrace);
}

void PTZControlWidgetVer2::set3DPositionChecked(bool on)
{
    m_b3DPosition = on;
    btn("btn_3dPostion")->setChecked(on);
    update3DButtons();
}

void PTZControlWidgetVer2::recvPtzBoundRect(const QRect &rect, int width, int height, int direction)
{
    qCInfo(lcPtzWatch) << "recvPtzBoundRect";
    qCInfo(lcPtzWatch) << "recv 3d postion rect: " << rect;
    PtzParamVer2 param;
    if (m_b3DPosition)
        param.cmd = QStringLiteral("Ptz_QuickUse_3DPosition");
    else if (m_bHumanTrace)
        param.cmd = QStringLiteral("Ptz_QuickUse_ManualHumanTrace");
    else
        return;
    // A drag that left the window aims no further than its edge, never beyond the device's range.
    const auto within = [](int v, int limit) { return qBound(0, v, qMax(0, limit)); };
    const QRect inWindow(QPoint(within(rect.left(), width), within(rect.top(), height)),
                         QPoint(within(rect.right(), width), within(rect.bottom(), height)));
    // Until the device's coordinate range is known a rectangle would aim at the origin.
    if (!ptzreq::scale3DRect(inWindow, width, height, m_xRange, m_yRange, param.rect)) {
        qCWarning(lcPtzWatch) << "PTZControlWidgetVer2::recvPtzBoundRect no device range or window size, ignored";
        return;
    }
    param.rectDirection = direction;
    emit ptzNormalCtrlVer2(&param);
}

void PTZControlWidgetVer2::OnAutoCalibrationSlot()
{
    PtzParamVer2 param;
    param.cmd = QStringLiteral("Ptz_Cmd_AutoCalibration");
    param.speed = kCalibrationSpeed;
    sendVer2(param);
}
