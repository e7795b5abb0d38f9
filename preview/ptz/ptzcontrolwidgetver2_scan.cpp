// Line scan, trace and pattern scan pages of the version 2 PTZ panel.
#include "ptzcontrolwidgetver2.h"

#include "presetcruisemodel.h"
#include "presettourdelegate.h"
#include "presettourmodel.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselistwidget.h"
#include "zqclientbasetableview.h"
#include "zqclientstackedwidget.h"
#include "zqclientsvgpushbtn.h"
#include "zqlanguagetable.h"
#include "zqxpcombobox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidgetItem>
#include <QVBoxLayout>

namespace {
constexpr int kTraceText = 1897;
constexpr int kDwellText = 1898;
constexpr int kAreaScanText = 1899;
constexpr int kScanSpeedText = 1900;
constexpr int kCruiseText = 812;
constexpr int kRecordText = 204;
constexpr int kPointComboWidth = 125;
constexpr int kPointRowHeight = 35;
const QString kNo = QStringLiteral("no");

QString traceLabel(int number) { return getLangText(kTraceText) + QLatin1Char(' ') + QString::number(number); }
} // namespace

void PTZControlWidgetVer2::buildLineScanPage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    grid->setSpacing(12);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int column = 1; column <= 3; ++column)
        grid->setColumnStretch(column, 1);
    grid->addWidget(makeLabel(page, "m_pLabelAreaScan", getLangText(kAreaScanText)), 0, 0);
    grid->addWidget(makeButton("btn_LineScanSet", "preview/lineScanStart", 0), 0, 1);
    grid->addWidget(makeLabel(page, "m_pLabelSpeedLc", getLangText(kScanSpeedText)), 1, 0);
    m_comboxSpeedLc = makeCombo(page, "comboxSpeedLc");
    grid->addWidget(m_comboxSpeedLc, 1, 1, 1, 3);
    grid->addWidget(makeLabel(page, "m_pLabelCruiseLc", getLangText(kCruiseText)), 2, 0);
    grid->addWidget(makeButton("btn_LineScanSave", "preview/ptzsave", 0), 2, 1);
    grid->addWidget(makeButton("btn_LineScanCruise", "preview/ptzplay", 0), 2, 2);
    grid->setRowStretch(3, 1);
}

void PTZControlWidgetVer2::buildTracePage(QWidget *page)
{
    auto *column = new QVBoxLayout(page);
    column->setSpacing(12);
    column->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    grid->setColumnStretch(1, 1);
    grid->addWidget(makeLabel(page, "m_pLabelTrackSelect", getLangText(kTraceText)), 0, 0);
    m_comboxTrackTour = makeCombo(page, "comboxTrackTour");
    grid->addWidget(m_comboxTrackTour, 0, 1);
    m_pLabelTimeIntervalTour = makeLabel(page, "m_pLabelTimeIntervalTour", getLangText(kDwellText));
    grid->addWidget(m_pLabelTimeIntervalTour, 1, 0);
    m_comboxTimeIntervalTour = makeCombo(page, "comboxTimeIntervalTour");
    grid->addWidget(m_comboxTimeIntervalTour, 1, 1);
    m_pLabelTrackNo = makeLabel(page, "m_pLabelTrackNo", traceLabel(1));
    grid->addWidget(m_pLabelTrackNo, 2, 0);
    auto *edit = new QHBoxLayout;
    edit->setSpacing(4);
    edit->addStretch(1);
    edit->addWidget(makeButton("btn_addPreset", "preview/trace_add", 0));
    edit->addWidget(makeButton("btn_deletePreset", "preview/trace_delete", 0));
    edit->addWidget(makeButton("btn_moveUpPreset", "preview/trace_up", 0));
    edit->addWidget(makeButton("btn_moveDownPreset", "preview/trace_down", 0));
    grid->addLayout(edit, 2, 1);
    column->addLayout(grid);

    m_pointStack = new zqclientstackedwidget(page);
    m_pointStack->setObjectName(QStringLiteral("stackedWidget_2"));
    m_listWidget = new zqclientbaselistwidget(m_pointStack);
    m_listWidget->setObjectName(QStringLiteral("listWidget"));
    m_listWidget->setItemHeight(kPointRowHeight);
    m_listWidget->setContentsMargins(2, 2, 2, 2);
    m_pointStack->addWidget(m_listWidget);
    m_tourView = new zqclientbasetableview(m_pointStack);
    m_tourView->setObjectName(QStringLiteral("tableView_2"));
    m_tourView->setModel(m_tourModel);
    m_tourView->setItemDelegate(m_tourDelegate);
    m_tourView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tourView->setColumnWidth(presetTourModel::PresetColumn, 65);
    m_tourView->setColumnWidth(presetTourModel::SpeedColumn, 65);
    m_tourView->horizontalHeader()->setSectionResizeMode(presetTourModel::IntervalColumn, QHeaderView::Stretch);
    m_tourView->setContentsMargins(2, 2, 2, 2);
    m_pointStack->addWidget(m_tourView);
    column->addWidget(m_pointStack, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    bottom->addWidget(makeLabel(page, "m_pLabelStartCruiseTour", tr("Cruise")));
    bottom->addStretch(1);
    bottom->addWidget(makeButton("btn_TourSave", "preview/ptzsave", 0));
    bottom->addWidget(makeButton("btn_TourCruise", "preview/ptzplay", 0));
    column->addLayout(bottom);
}

void PTZControlWidgetVer2::buildPatternPage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    grid->setSpacing(12);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);
    grid->addWidget(makeLabel(page, "m_pLabelTrackPs", getLangText(kTraceText)), 0, 0);
    m_comboxTrackPs = makeCombo(page, "comboxTrackPs");
    grid->addWidget(m_comboxTrackPs, 0, 1, 1, 2);
    grid->addWidget(makeLabel(page, "m_pLabelRecord", getLangText(kRecordText)), 1, 0);
    grid->addWidget(makeButton("btn_PatternScanRecord", "preview/ptzplay", 0), 1, 1);
    grid->addWidget(makeLabel(page, "m_pLabelCruisePs", getLangText(kCruiseText)), 2, 0);
    grid->addWidget(makeButton("btn_PatternScanCruise", "preview/ptzplay", 0), 2, 1);
    m_pLabelDeletePs = makeLabel(page, "m_pLabelDeletePs", tr("Delete"));
    grid->addWidget(m_pLabelDeletePs, 3, 0);
    grid->addWidget(makeButton("btn_PatternScanDelete", "preview/ptzdelete", 0), 3, 1);
    grid->setRowStretch(4, 1);
}

// ---- Line scan

QString PTZControlWidgetVer2::lineScanSpeedWord() const { return m_comboxSpeedLc->currentData().toString(); }

void PTZControlWidgetVer2::setLineScanSetting(bool on)
{
    m_bLineScanSetting = on;
    setButtonIcon("btn_LineScanSet", on ? "preview/lineScanStop" : "preview/lineScanStart");
}

void PTZControlWidgetVer2::onLineScanSetClicked()
{
    PtzParamVer2 param;
    param.lineScanSpeed = lineScanSpeedWord();
    setLineScanSetting(!m_bLineScanSetting);
    if (m_bLineScanSetting) {
        param.cmd = QStringLiteral("Ptz_LineScan_StartPoint");
    } else {
        param.cmd = QStringLiteral("Ptz_LineScan_EndPoint");
        btn("btn_LineScanCruise")->setEnabled(true);
        m_bLineScanArea = true;
        if (watchModeKind() == QLatin1String("Mode_Line_Scan"))
            btn("btn_watchModeCruise")->setEnabled(true);
    }
    sendVer2(param);
}

void PTZControlWidgetVer2::onLineScanCruiseClicked()
{
    if (!m_bLineScanCruise && checkTimeUse(BeltWear))
        return;
    PtzParamVer2 param;
    param.lineScanSpeed = lineScanSpeedWord();
    const bool stop = m_bLineScanCruise;
    updateCruiseState(QStringLiteral("Mode_Line_Scan"), !stop);
    param.cmd = stop ? QStringLiteral("Ptz_LineScan_CruiseStop") : QStringLiteral("Ptz_LineScan_CruiseStart");
    sendVer2(param);
}

void PTZControlWidgetVer2::onLineScanSaveClicked()
{
    PtzParamVer2 param;
    param.cmd = QStringLiteral("Ptz_LineScan_Save");
    param.lineScanSpeed = lineScanSpeedWord();
    sendVer2(param);
}

// ---- Trace

int PTZControlWidgetVer2::traceDwell() const
{
    QString text = m_comboxTimeIntervalTour->currentText();
    text.chop(1);
    bool ok = false;
    const int dwell = text.toInt(&ok);
    return ok ? qMax(int(kMinTraceDwell), dwell) : kMinTraceDwell;
}

void PTZControlWidgetVer2::addTracePointRow(int number)
{
    const QJsonArray presets = m_presetModel->presets();
    if (presets.isEmpty())
        return;
    auto *box = new zqxpcombobox(m_listWidget);
    box->setBaseSize(kPointComboWidth, kPointRowHeight);
    box->installEventFilter(this);
    for (const QJsonValue &preset : presets)
        box->addItem(QString::number(preset.toObject().value(kNo).toInt()));
    if (number != -1) {
        const int at = box->findText(QString::number(number));
        if (at >= 0)
            box->setCurrentIndex(at);
    }
    connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index >= 0)
            btn("btn_TourCruise")->setEnabled(true);
    });
    auto *item = new QListWidgetItem(m_listWidget);
    item->setSizeHint(QSize(kPointComboWidth, kPointRowHeight));
    m_listWidget->setItemWidget(item, box);
    if (box->count() == 0)
        return;
    btn("btn_TourCruise")->setEnabled(true);
    const int t = m_comboxTrackTour->currentIndex();
    if (number == -1 && t >= 0 && t < m_traces.size()) {
        QJsonArray points = m_traces.at(t).toArray();
        points.append(box->currentText().toInt());
        m_traces.replace(t, points);
    }
    if (t >= 0 && watchModeKind() == QLatin1String("Mode_Trace"))
        addWatchTarget(t + 1);
}

void PTZControlWidgetVer2::openTourEditors()
{
    for (int row = 0; row < m_tourModel->rowCount(); ++row)
        for (int column = presetTourModel::PresetColumn; column <= presetTourModel::IntervalColumn; ++column)
            m_tourView->openPersistentEditor(m_tourModel->index(row, column));
}

// The editors stay open; what they show reaches the model only when the points are read.
void PTZControlWidgetVer2::commitTourEditors() const
{
    for (int row = 0; row < m_tourModel->rowCount(); ++row) {
        for (int column = presetTourModel::PresetColumn; column <= presetTourModel::IntervalColumn; ++column) {
            const QModelIndex index = m_tourModel->index(row, column);
            if (QWidget *editor = m_tourView->indexWidget(index))
                m_tourDelegate->setModelData(editor, m_tourModel, index);
        }
    }
}

QJsonArray PTZControlWidgetVer2::currentTracePoints() const
{
    if (m_ptzVersion == 3) {
        commitTourEditors();
        return m_tourModel->points();
    }
    QJsonArray points;
    for (int row = 0; row < m_listWidget->count(); ++row) {
        auto *box = qobject_cast<QComboBox *>(m_listWidget->itemWidget(m_listWidget->item(row)));
        if (box && box->currentIndex() >= 0)
            points.append(box->currentText().toInt());
    }
    return points;
}

void PTZControlWidgetVer2::onAddTraceClicked()
{
    if (m_ptzVersion != 3) {
        addTracePointRow(-1);
        return;
    }
    const QJsonArray presets = m_presetModel->presets();
    if (presets.isEmpty())
        return;
    commitTourEditors();
    const int first = presets.first().toObject().value(kNo).toInt();
    QJsonArray points = m_tourModel->points();
    if (points.size() >= kMaxTracePoints)
        return;
    points.append(QJsonObject{{QStringLiteral("trace_interval"), m_traceIntervalRange.value(QStringLiteral("default_value"))},
                              {QStringLiteral("trace_scan_speed"), m_traceSpeedRange.value(QStringLiteral("default_value"))},
                              {kNo, first}});
    m_tourDelegate->defaultPresetNo = first;
    m_tourModel->setPoints(points);
    openTourEditors();
    btn("btn_TourCruise")->setEnabled(true);
}

void PTZControlWidgetVer2::onDeleteTraceClicked()
{
    if (m_ptzVersion == 3) {
        const int row = m_tourView->currentIndex().row();
        if (row < 0)
            return;
        commitTourEditors();
        m_tourModel->removePoint(row);
        openTourEditors();
        if (m_tourModel->rowCount() == 0)
            btn("btn_TourCruise")->setEnabled(false);
        return;
    }
    const int row = m_listWidget->currentRow();
    if (row < 0)
        return;
    delete m_listWidget->takeItem(row);
    const int t = m_comboxTrackTour->currentIndex();
    if (m_listWidget->count() == 0) {
        btn("btn_TourCruise")->setEnabled(false);
        if (watchModeKind() == QLatin1String("Mode_Trace"))
            removeWatchTarget(t + 1);
    }
    if (t >= 0 && t < m_traces.size()) {
        QJsonArray points = m_traces.at(t).toArray();
        if (row < points.size())
            points.removeAt(row);
        m_traces.replace(t, points);
    }
}

void PTZControlWidgetVer2::onTraceUpClicked()
{
    if (m_ptzVersion == 3) {
        const int row = m_tourView->currentIndex().row();
        if (row < 0)
            return;
        commitTourEditors();
        const int moved = m_tourModel->moveUp(row);
        openTourEditors();
        m_tourView->selectRow(moved >= 0 ? moved : row);
        return;
    }
    const int row = m_listWidget->currentRow();
    if (row <= 0)
        return;
    auto *upper = qobject_cast<QComboBox *>(m_listWidget->itemWidget(m_listWidget->item(row - 1)));
    auto *lower = qobject_cast<QComboBox *>(m_listWidget->itemWidget(m_listWidget->item(row)));
    if (!upper || !lower)
        return;
    const int above = upper->currentIndex();
    upper->setCurrentIndex(lower->currentIndex());
    lower->setCurrentIndex(above);
    m_listWidget->setCurrentRow(row - 1);
}

void PTZControlWidgetVer2::onTraceDownClicked()
{
    if (m_ptzVersion == 3) {
        const int row = m_tourView->currentIndex().row();
        if (row < 0)
            return;
        commitTourEditors();
        const int moved = m_tourModel->moveDown(row);
        openTourEditors();
        m_tourView->selectRow(moved >= 0 ? moved : row);
        return;
    }
    const int row = m_listWidget->currentRow();
    if (row < 0 || row + 1 >= m_listWidget->count())
        return;
    auto *upper = qobject_cast<QComboBox *>(m_listWidget->itemWidget(m_listWidget->item(row)));
    auto *lower = qobject_cast<QComboBox *>(m_listWidget->itemWidget(m_listWidget->item(row + 1)));
    if (!upper || !lower)
        return;
    const int above = upper->currentIndex();
    upper->setCurrentIndex(lower->currentIndex());
    lower->setCurrentIndex(above);
    m_listWidget->setCurrentRow(row + 1);
}

void PTZControlWidgetVer2::onTraceIndexChanged(int index)
{
    if (index < 0)
        return;
    m_pLabelTrackNo->setText(traceLabel(index + 1));
    m_listWidget->clear();
    const QJsonArray points = index < m_traces.size() ? m_traces.at(index).toArray() : QJsonArray();
    btn("btn_TourCruise")->setEnabled(!points.isEmpty());
    if (m_ptzVersion == 3) {
        m_tourModel->setPoints(points);
        m_tourDelegate->setIntervalRange(m_traceIntervalRange);
        m_tourDelegate->setPresetList(m_presetModel->presets());
        m_tourDelegate->setSpeedRange(m_traceSpeedRange);
        openTourEditors();
        return;
    }
    for (const QJsonValue &point : points)
        addTracePointRow(point.toInt());
}

void PTZControlWidgetVer2::onTraceCruiseClicked()
{
    if (!m_bTraceCruise && checkTimeUse(BeltWear))
        return;
    const int t = m_comboxTrackTour->currentIndex();
    PtzParamVer2 param;
    param.traceNumber = t;
    if (m_bTraceCruise) {
        updateCruiseState(QStringLiteral("Mode_Trace"), false);
        param.cmd = QStringLiteral("Ptz_Tour_Stop");
        sendVer2(param);
        return;
    }
    // Without a current trace there is nothing to start.
    if (t < 0 || t >= m_traces.size())
        return;
    updateCruiseState(QStringLiteral("Mode_Trace"), true);
    m_traces.replace(t, currentTracePoints());
    param.cmd = QStringLiteral("Ptz_Tour_Start");
    param.traceInterval = traceDwell();
    param.tracePresetPoints = m_traces;
    sendVer2(param);
}

void PTZControlWidgetVer2::onTraceSaveClicked()
{
    const int t = m_comboxTrackTour->currentIndex();
    if (t < 0 || t >= m_traces.size())
        return;
    const QJsonArray points = currentTracePoints();
    if (points.isEmpty())
        btn("btn_TourCruise")->setEnabled(false);
    m_traces.replace(t, points);
    PtzParamVer2 param;
    param.cmd = QStringLiteral("Ptz_Tour_Save");
    param.traceNumber = t;
    param.traceInterval = traceDwell();
    param.tracePresetPoints = m_traces;
    sendVer2(param);
}

// ---- Pattern scan

bool PTZControlWidgetVer2::patternRecorded(int index) const
{
    return index >= 0 && index < m_patternSet.size() && m_patternSet.at(index) != 0;
}

void PTZControlWidgetVer2::update3DButtons()
{
    btn("btn_3dPostion")->setEnabled(!m_bHumanTrace && !m_bPatternRecording);
    btn("btn_ManualHumanTrace")->setEnabled(!m_b3DPosition);
}

void PTZControlWidgetVer2::onPatterScanIndexChanged(int index)
{
    if (index < 0 || index >= m_patternSet.size())
        return;
    const bool running = m_bPatternCruise && index == m_patternIndex;
    btn("btn_PatternScanRecord")->setEnabled(!running);
    setRunIcon("btn_PatternScanCruise", running);
    const bool recorded = patternRecorded(index);
    btn("btn_PatternScanDelete")->setEnabled(recorded);
    btn("btn_PatternScanCruise")->setEnabled(recorded);
}

void PTZControlWidgetVer2::onPatterScanRecordClicked()
{
    const int p = m_comboxTrackPs->currentIndex();
    PtzParamVer2 param;
    param.patternScanNumber = p;
    if (!m_bPatternRecording) {
        m_comboxTrackPs->setEnabled(false);
        btn("btn_PatternScanDelete")->setEnabled(false);
        btn("btn_PatternScanCruise")->setEnabled(false);
        m_bPatternRecording = true;
        setRunIcon("btn_PatternScanRecord", true);
        update3DButtons();
        param.cmd = QStringLiteral("Ptz_Pattern_RecordStart");
        sendVer2(param);
        return;
    }
    m_comboxTrackPs->setEnabled(true);
    btn("btn_PatternScanDelete")->setEnabled(true);
    btn("btn_PatternScanCruise")->setEnabled(true);
    m_bPatternRecording = false;
    setRunIcon("btn_PatternScanRecord", false);
    if (p >= 0 && p < m_patternSet.size()) {
        m_patternSet[p] = 1;
        if (watchModeKind() == QLatin1String("Mode_Pattern_Scan"))
            addWatchTarget(p + 1);
    }
    onPatterScanIndexChanged(p);
    update3DButtons();
    param.cmd = QStringLiteral("Ptz_Pattern_RecordStop");
    sendVer2(param);
}

void PTZControlWidgetVer2::onPatterScanCruiseClicked()
{
    const int p = m_comboxTrackPs->currentIndex();
    if (p < 0)
        return;
    const bool stop = m_bPatternCruise && p == m_patternIndex;
    if (!stop && checkTimeUse(BeltWear))
        return;
    m_patternIndex = p;
    updateCruiseState(QStringLiteral("Mode_Pattern_Scan"), !stop);
    PtzParamVer2 param;
    param.patternScanNumber = p;
    param.cmd = stop ? QStringLiteral("Ptz_Pattern_CruiseStop") : QStringLiteral("Ptz_Pattern_CruiseStart");
    sendVer2(param);
}

void PTZControlWidgetVer2::onPatternScanDeleteClicked()
{
    const int p = m_comboxTrackPs->currentIndex();
    if (p < 0 || p >= m_patternSet.size())
        return;
    btn("btn_PatternScanRecord")->setEnabled(true);
    btn("btn_PatternScanCruise")->setEnabled(false);
    setRunIcon("btn_PatternScanCruise", false);
    btn("btn_PatternScanDelete")->setEnabled(false);
    // Only a running pattern is stopped here; another mode's cruise keeps running.
    if (p == m_patternIndex && m_bPatternCruise)
        updateCruiseState(QStringLiteral("Mode_Pattern_Scan"), false);
    m_patternSet[p] = 0;
    PtzParamVer2 param;
    param.cmd = QStringLiteral("Ptz_Pattern_Delete");
    param.patternScanNumber = p;
    sendVer2(param);
}
