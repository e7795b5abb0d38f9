// Filling the version 2 PTZ panel from the device's PTZ range and state. Both come from the device: every
// value is type-checked, lists are cut and spans that become combo items are bounded before use.
#include "ptzcontrolwidgetver2.h"

#include "deviceiteminfo.h"
#include "presetcruisemodel.h"
#include "presettourdelegate.h"
#include "presettourmodel.h"
#include "previewvideo.h"
#include "ptzpushbutton.h"
#include "ptzreqanswers.h"
#include "zqchanneldata.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaseframe.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselistwidget.h"
#include "zqclientbasetableview.h"
#include "zqclienticonpushbtn.h"
#include "zqclientslider.h"
#include "zqclientstackedwidget.h"
#include "zqclientsvgpushbtn.h"
#include "zqclienttoolbutton.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"
#include "zqxpcombobox.h"

#include <QLoggingCategory>
#include <QSignalBlocker>

#include <cmath>
#include <climits>

namespace {
Q_LOGGING_CATEGORY(lcPtzFill, "zq.preview.ptzver2")

constexpr int kDiscCell = 152;
constexpr int kFourWayWords = 5;
constexpr int kMaxWordLength = 64;
constexpr int kLowText = 129;
constexpr int kMiddleText = 1901;
constexpr int kHighText = 1902;
constexpr int kTraceText = 1897;
const char *const kModeWords[] = {"Mode_Preset_Point", "Mode_Watch_Mode", "Mode_Line_Scan", "Mode_Trace",
                                  "Mode_Pattern_Scan"};
const char *const kWatchKinds[] = {"Mode_Default_Cruise", "Mode_Watch_Point", "Mode_Line_Scan", "Mode_Trace",
                                   "Mode_Pattern_Scan"};
const QString kItems = QStringLiteral("items");
const QString kMin = QStringLiteral("min");
const QString kMax = QStringLiteral("max");
const QString kDefault = QStringLiteral("default_value");

bool has(const QJsonObject &o, const char *key) { return o.contains(QLatin1String(key)); }
QJsonValue at(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)); }

using ptzreq::readInt;

// The words of an {"items": [...]} object: texts only, bounded in number and length.
QStringList itemWords(const QJsonValue &value)
{
    QStringList words;
    const QJsonValue items = value.toObject().value(kItems);
    for (const QJsonValue &item : items.toArray()) {
        if (words.size() >= PTZControlWidgetVer2::kMaxListWords)
            break;
        if (item.isString() && item.toString().size() <= kMaxWordLength)
            words << item.toString();
    }
    return words;
}

QJsonArray toArray(const QStringList &words)
{
    QJsonArray array;
    for (const QString &w : words)
        array.append(w);
    return array;
}

void selectText(QComboBox *box, const QString &text) { box->setCurrentIndex(box->findText(text)); }
} // namespace

void PTZControlWidgetVer2::fillSpanCombo(zqclientbasecombobox *box, const QJsonValue &value, bool dwell)
{
    box->clear();
    ptzreq::Span span = ptzreq::readSpan(value);
    if (!span.valid)
        return;
    if (dwell && span.min < kMinTraceDwell) {
        span.min = kMinTraceDwell;
        if (span.max < span.min)
            return;
    }
    for (int v = span.min; v <= span.max; ++v)
        box->addItem(QString::number(v) + QLatin1Char('s'));
    // A default outside the list leaves no item current.
    int def = 0;
    box->setCurrentIndex(readInt(value.toObject().value(kDefault), def) ? box->findText(QString::number(def) + 's') : -1);
}

void PTZControlWidgetVer2::setPtzRange(const QJsonObject &range, zqchanneldata *channel)
{
    if (channel) {
        if (channel != m_channel) {
            // The panel's own cruise must not go on calling presets on another channel; a cruise the old
            // device runs by itself is that device's, and the new one reports its own in its state.
            if (m_bPointCruise) {
                m_bPointCruise = false;
                m_ipcCruisePos = 0;
                m_ipcCruiseTimer->stop();
                setRunIcon("btn_oldCruise", false);
            }
            m_bKeepPresetTimes = true;
        }
        m_channel = channel;
        if (const DeviceIteminfo *device = channel->getDevItem())
            m_bIpc = device->isIpc();
    }

    const struct
    {
        const char *key;
        const char *first;
        const char *second;
    } lens[] = {{"zoom_minus_add", "PTZZoomOut", "PTZZoomIn"},
                {"focus_minus_add", "PTZFocusFar", "PTZFocusNear"},
                {"iris_minus_add", "PTZIRISAdd", "PTZIRISMinus"}};
    for (const auto &pair : lens) {
        const bool shown = has(range, pair.key);
        const QJsonValue disable = at(range, pair.key).toObject().value(QStringLiteral("disable"));
        const bool enabled = !(disable.isBool() && disable.toBool());
        for (const char *name : {pair.first, pair.second}) {
            btn(name)->setVisible(shown);
            btn(name)->setEnabled(enabled);
        }
    }

    const QString version = at(range, "ptz_version").toString();
    m_ptzVersion = version == QLatin1String("1.0") ? 1 : version == QLatin1String("2.0") ? 2
                                                     : version == QLatin1String("3.0") ? 3 : 0;

    const QJsonValue direction = at(range, "ptz_direction_control");
    const bool discShown = has(range, "ptz_direction_control") && !direction.isNull();
    const QStringList directions = discShown ? itemWords(direction) : QStringList();
    m_disc->setVisible(discShown);
    m_disc->setSupportedCommands(toArray(directions));
    m_discImage = directions.size() > kFourWayWords ? QStringLiteral("preview/PTZ_disc")
                                                    : QStringLiteral("preview/Ptz_discUtc");
    m_disc->setImage(getPngPath(m_discImage), kDiscCell);

    int mask = presetCruiseModel::AllButtons;
    if (has(range, "cmd") && !at(range, "cmd").isNull()) {
        const QStringList words = itemWords(at(range, "cmd"));
        mask = (words.contains(QLatin1String("Ptz_Cmd_CallPreset")) ? presetCruiseModel::CallButton : 0) |
               (words.contains(QLatin1String("Ptz_Cmd_AddPreset")) ? presetCruiseModel::AddButton : 0) |
               (words.contains(QLatin1String("Ptz_Cmd_ClearPreset")) ? presetCruiseModel::DeleteButton : 0);
    }
    m_presetModel->setButtonMask(mask);

    m_bUtc = false;
    m_pChkUtc->setChecked(false);
    if (has(range, "utc_protocol")) {
        m_frameUtc->show();
        m_pComUtc->clear();
        const QStringList words = itemWords(at(range, "utc_protocol"));
        for (const char *protocol : {"COAX1", "COAX2"})
            if (words.contains(QLatin1String(protocol)))
                m_pComUtc->addItem(QLatin1String(protocol));
    } else {
        m_frameUtc->hide();
    }

    ptzreq::Span speedSpan;
    if (has(range, "speed")) {
        speedSpan = ptzreq::readSpan(at(range, "speed"), INT_MAX);
        if (speedSpan.valid && speedSpan.min >= 0 && speedSpan.max <= kMaxDeviceSpeed) {
            m_slider->setRange(speedSpan.min, speedSpan.max);
            m_slider->setValue(qMax(speedSpan.min, (speedSpan.min + speedSpan.max) / 2), true);
        } else {
            qCWarning(lcPtzFill) << "PTZControlWidgetVer2::setPtzRange speed range not usable, kept";
            speedSpan.valid = false;
        }
    }
    for (QWidget *w : {static_cast<QWidget *>(m_speedMinus), static_cast<QWidget *>(m_slider),
                       static_cast<QWidget *>(m_speedPlus)})
        w->setVisible(speedSpan.valid);

    const bool advanced = has(range, "advanced_mode");
    const QStringList modes = itemWords(at(range, "advanced_mode"));
    if (advanced) {
        const QSignalBlocker blocker(m_comboxMode);
        m_comboxMode->clear();
        for (int k = 0; k < PageCount; ++k) {
            if (modes.contains(QLatin1String(kModeWords[k])))
                m_comboxMode->addItem(m_modeNames.value(k),
                                      k == 0 ? QStringLiteral("No_Cruise") : QLatin1String(kModeWords[k]));
        }
    }
    if (advanced)
        recvStackIndexChanged(m_comboxMode->currentIndex());
    m_comboxMode->setVisible(advanced);
    m_pages->setVisible(advanced);
    m_panelHeight = advanced ? kPanelHeightFull : kPanelHeightBasic;

    bool cruiseHidden = true;
    if (m_bIpc) {
        cruiseHidden = !advanced || !modes.contains(QLatin1String("Mode_Trace"));
    } else if (has(range, "preset_point_cruise_btn") &&
               !at(range, "preset_point_cruise_btn").toObject().value(kItems).isNull()) {
        cruiseHidden = !itemWords(at(range, "preset_point_cruise_btn")).contains(QLatin1String("Ptz_Cmd_Cruise"));
    }
    m_tableView->setColumnHidden(presetCruiseModel::TimeColumn, cruiseHidden);
    btn("btn_oldCruise")->setVisible(!cruiseHidden);

    if (has(range, "x1") && has(range, "y1")) {
        if (!ptzreq::readRange3D(range, m_xRange, m_yRange)) {
            qCWarning(lcPtzFill) << "PTZControlWidgetVer2::setPtzRange 3D range not usable";
            m_xRange = m_yRange = 0;
        }
    }

    if (has(range, "line_scan_speed")) {
        m_comboxSpeedLc->clear();
        const QStringList words = itemWords(at(range, "line_scan_speed"));
        m_lineScanSpeeds = toArray(words);
        const std::pair<const char *, int> speeds[] = {{"low", kLowText}, {"middle", kMiddleText}, {"high", kHighText}};
        for (const auto &s : speeds)
            if (words.contains(QLatin1String(s.first)))
                m_comboxSpeedLc->addItem(getLangText(s.second), QLatin1String(s.first));
    }

    if (has(range, "trace_interval")) {
        const QJsonValue value = at(range, "trace_interval");
        fillSpanCombo(m_comboxTimeIntervalTour, value, true);
        // The point editors offer the same dwell times as the list.
        const ptzreq::Span span = ptzreq::readSpan(value);
        m_traceIntervalRange = QJsonObject();
        if (span.valid && span.max >= kMinTraceDwell) {
            const int min = qMax(int(kMinTraceDwell), span.min);
            m_traceIntervalRange = QJsonObject{{kMin, min}, {kMax, span.max},
                                               {kDefault, qBound(min, span.defaultValue, span.max)}};
        }
    }
    if (has(range, "trace_scan_speed")) {
        const ptzreq::Span span = ptzreq::readSpan(at(range, "trace_scan_speed"));
        m_traceSpeedRange = span.valid ? QJsonObject{{kMin, span.min}, {kMax, span.max}, {kDefault, span.defaultValue}}
                                       : QJsonObject();
    }
    if (has(range, "watch_mode_time"))
        fillSpanCombo(m_comboxTimeIntervalWm, at(range, "watch_mode_time"), false);

    if (has(range, "watch_mode_mode")) {
        const QSignalBlocker blocker(m_comboxModeWm);
        m_comboxModeWm->clear();
        const QStringList kinds = itemWords(at(range, "watch_mode_mode"));
        for (int k = 0; k < int(sizeof(kWatchKinds) / sizeof(kWatchKinds[0])); ++k)
            if (kinds.contains(QLatin1String(kWatchKinds[k])))
                m_comboxModeWm->addItem(m_watchModeNames.value(k), QLatin1String(kWatchKinds[k]));
    }

    const bool quick = has(range, "quick_use");
    const QStringList quickWords = itemWords(at(range, "quick_use"));
    const std::pair<const char *, const char *> quickButtons[] = {
        {"btn_3dPostion", "Ptz_QuickUse_3DPosition"}, {"btn_AutoFocus", "Ptz_QuickUse_AutoFocus"},
        {"btn_WatchMode", "Ptz_QuickUse_WatchMode"},  {"btn_Reset", "Ptz_QuickUse_PtzReset"},
        {"btn_lensReset", "Ptz_QuickUse_LensReset"},  {"btn_ManualHumanTrace", "Ptz_QuickUse_ManualHumanTrace"}};
    for (const auto &q : quickButtons)
        btn(q.first)->setVisible(quick && quickWords.contains(QLatin1String(q.second)));

    if (has(range, "preset_point_obj")) {
        const QJsonObject time = at(range, "preset_point_obj").toObject().value(kItems).toObject()
                                     .value(QStringLiteral("time")).toObject();
        int min = 0, max = 0;
        if (readInt(time.value(kMin), min) && readInt(time.value(kMax), max))
            m_presetModel->setTimeRange(min, max);
    }

    m_autoCalibration->setVisible(at(range, "support_autoCalibration").toBool());
}

void PTZControlWidgetVer2::setVideoWindow(PreviewVideo *video)
{
    m_pVideo = video;
    setLineScanSetting(false);
}

void PTZControlWidgetVer2::setPtzState(const QJsonObject &state)
{
    m_bPatternCruise = false;
    const bool v3 = m_ptzVersion == 3;
    btn("btn_PatternScanDelete")->setVisible(v3);
    m_pLabelDeletePs->setVisible(v3);
    btn("btn_watchModeSave")->setVisible(v3);
    m_pLabelSaveWm->setVisible(v3);

    int value = 0;
    if (readInt(at(state, "speed"), value))
        m_slider->setValue(value, true);

    // A list that is not a list keeps what the panel shows rather than emptying it.
    if (at(state, "preset_point_obj").isArray())
        m_presetModel->setPresets(at(state, "preset_point_obj").toArray(), m_bKeepPresetTimes);

    if (at(state, "pattern_scan_number_isset").isArray()) {
        m_patternSet.clear();
        const QJsonArray flags = at(state, "pattern_scan_number_isset").toArray();
        for (const QJsonValue &flag : flags) {
            if (m_patternSet.size() >= kMaxPatterns)
                break;
            m_patternSet.append(flag.isBool() ? char(flag.toBool()) : char(flag.toDouble() != 0));
        }
        int current = 0;
        if (!readInt(at(state, "pattern_scan_number"), current) || current == -1)
            current = 0;
        // A number the list does not hold names no pattern.
        if (current < 0 || current >= m_patternSet.size())
            current = -1;
        m_patternIndex = current;
        {
            const QSignalBlocker blocker(m_comboxTrackPs);
            m_comboxTrackPs->clear();
            for (int p = 0; p < m_patternSet.size(); ++p)
                m_comboxTrackPs->addItem(QString::number(p + 1));
            m_comboxTrackPs->setCurrentIndex(current);
        }
        btn("btn_PatternScanDelete")->setEnabled(patternRecorded(current));
        btn("btn_PatternScanCruise")->setEnabled(patternRecorded(current));
    }

    if (at(state, "trace_preset_point").isArray())
        fillTracesFromState(state);

    if (has(state, "line_scan_area")) {
        m_bLineScanArea = at(state, "line_scan_area").toBool();
        btn("btn_LineScanCruise")->setEnabled(m_bLineScanArea);
        if (has(state, "line_scan_speed")) {
            const int found = m_comboxSpeedLc->findData(at(state, "line_scan_speed").toString());
            if (found >= 0)
                m_comboxSpeedLc->setCurrentIndex(found);
        }
    }

    if (has(state, "current_cruise_mode"))
        fillCruiseFromState(state);

    int belt = 0, point = 0;
    readInt(at(state, "belt_times_use"), belt);
    readInt(at(state, "point_times_use"), point);
    setTimeUse(belt, point);
    qCInfo(lcPtzFill) << "m_BeltTimeUse:" << m_BeltTimeUse;
    qCInfo(lcPtzFill) << "m_PointTImeUse:" << m_PointTImeUse;

    m_tableView->viewport()->update();
}

void PTZControlWidgetVer2::fillTracesFromState(const QJsonObject &state)
{
    const bool v3 = m_ptzVersion == 3;
    // Points are preset numbers below version 3 and objects from version 3 on; others are dropped.
    QJsonArray traces;
    for (const QJsonValue &trace : at(state, "trace_preset_point").toArray()) {
        if (traces.size() >= kMaxTraces)
            break;
        QJsonArray points;
        for (const QJsonValue &point : trace.toArray()) {
            if (points.size() >= kMaxTracePoints)
                break;
            int number = 0;
            if (!v3) {
                if (readInt(point, number))
                    points.append(number);
                continue;
            }
            QJsonObject object = point.toObject();
            if (!readInt(object.value(QStringLiteral("no")), number))
                continue;
            // A dwell of 0 would step the camera on at once.
            int dwell = 0;
            if (!readInt(object.value(QStringLiteral("trace_interval")), dwell) || dwell < kMinTraceDwell)
                object.insert(QStringLiteral("trace_interval"), int(kMinTraceDwell));
            points.append(object);
        }
        traces.append(points);
    }
    m_traces = traces;
    m_listWidget->clear();
    {
        const QSignalBlocker blocker(m_comboxTrackTour);
        m_comboxTrackTour->clear();
        for (int t = 0; t < m_traces.size(); ++t)
            m_comboxTrackTour->addItem(QString::number(t + 1));
        int number = -1;
        if (readInt(at(state, "trace_number"), number) && number >= 0 && number < m_traces.size()) {
            m_comboxTrackTour->setCurrentIndex(number);
            m_pLabelTrackNo->setText(getLangText(kTraceText) + QLatin1Char(' ') + QString::number(number + 1));
        }
    }
    const int t = m_comboxTrackTour->currentIndex();
    const QJsonArray points = t >= 0 && t < m_traces.size() ? m_traces.at(t).toArray() : QJsonArray();
    btn("btn_TourCruise")->setEnabled(!points.isEmpty());
    m_comboxTimeIntervalTour->setVisible(!v3);
    m_pLabelTimeIntervalTour->setVisible(!v3);
    if (v3) {
        m_pointStack->setCurrentIndex(1);
        m_tourModel->setPoints(points);
        m_tourDelegate->setIntervalRange(m_traceIntervalRange);
        m_tourDelegate->setPresetList(m_presetModel->presets());
        m_tourDelegate->setSpeedRange(m_traceSpeedRange);
        openTourEditors();
    } else {
        m_pointStack->setCurrentIndex(0);
        for (const QJsonValue &point : points)
            addTracePointRow(point.toInt());
    }
    int dwell = 0;
    if (has(state, "trace_interval"))
        selectText(m_comboxTimeIntervalTour,
                   readInt(at(state, "trace_interval"), dwell) ? QString::number(dwell) + QLatin1Char('s') : QString());
}

void PTZControlWidgetVer2::fillCruiseFromState(const QJsonObject &state)
{
    const QString mode = at(state, "current_cruise_mode").toString();
    if (mode == QLatin1String("Mode_Preset_Point"))
        SetPointOrWatchCruise(true);
    updateCruiseState(mode, false);
    m_disc->setCenterLatched(mode == QLatin1String("Mode_Auto_Scan"));

    const int found = m_comboxMode->findData(mode);
    {
        const QSignalBlocker blocker(m_comboxMode);
        m_comboxMode->setCurrentIndex(found >= 0 ? found : 0);
    }
    recvStackIndexChanged(m_comboxMode->currentIndex());
    if (found >= 0) {
        if (mode == QLatin1String("Mode_Watch_Mode")) {
            SetPointOrWatchCruise(false);
        } else if (mode == QLatin1String("Mode_Line_Scan")) {
            setRunIcon("btn_LineScanCruise", true);
            m_bLineScanCruise = true;
        } else if (mode == QLatin1String("Mode_Trace")) {
            setRunIcon("btn_TourCruise", true);
            m_bTraceCruise = true;
        } else if (mode == QLatin1String("Mode_Pattern_Scan")) {
            setRunIcon("btn_PatternScanCruise", true);
            m_bPatternCruise = true;
            btn("btn_PatternScanRecord")->setEnabled(false);
        }
    }

    const int kind = m_comboxModeWm->findData(at(state, "watch_mode_mode").toString());
    if (kind >= 0) {
        {
            const QSignalBlocker blocker(m_comboxModeWm);
            m_comboxModeWm->setCurrentIndex(kind);
        }
        onWatchModeChanged(kind);
    }
    int idle = 0;
    if (readInt(at(state, "watch_mode_time"), idle)) {
        const int found = m_comboxTimeIntervalWm->findText(QString::number(idle) + QLatin1Char('s'));
        if (found >= 0)
            m_comboxTimeIntervalWm->setCurrentIndex(found);
    }
    const QJsonValue target = at(state, "watch_mode_num");
    for (int i = 0; i < m_comboxVariableWm->count(); ++i) {
        const QVariant data = m_comboxVariableWm->itemData(i);
        int number = 0;
        const bool same = readInt(target, number) ? (data.type() == QVariant::Int && data.toInt() == number)
                                                  : (target.isString() && data.type() == QVariant::String &&
                                                     data.toString() == target.toString());
        if (same) {
            m_comboxVariableWm->setCurrentIndex(i);
            break;
        }
    }
}
