#include "ptzcontrolwidget.h"

#include "colormanager.h"
#include "presetcruisedelegate.h"
#include "presetcruisemodel.h"
#include "ptzpushbutton.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclientbasespinbox.h"
#include "zqclientbasetablewidget.h"
#include "zqclientbasetableview.h"
#include "zqclientconfig.h"
#include "zqclienticonpushbtn.h"
#include "zqclientslider.h"
#include "zqclientsvgpushbtn.h"
#include "zqclienttoolbutton.h"
#include "zqlanguagetable.h"
#include "zqptzform.h"
#include "zqthemepath.h"

#include <QGridLayout>
#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStackedWidget>
#include <QJsonArray>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
constexpr int kModesCustomer = 11;
constexpr int kDiscCell = 152;
constexpr int kMaxSpeed = 100;
constexpr int kMaxProtocols = 64; // device-given names become combo items
constexpr int kPresetText = 106;
constexpr int kClearAllTip = 1265;
constexpr int kSetTip = 238;
constexpr int kDeleteTip = 39;
constexpr int kCallTip = 27;
constexpr int kIntervalText = 810;
constexpr int kRangeText = 813;
constexpr int kCruiseText = 811;
constexpr int kCruisePlayTip = 258;
constexpr int kCruiseStopTip = 267;
constexpr int kNumberHeader = 154;
constexpr int kTimeHeader = 482;
constexpr int kStateHeader = 265;
constexpr int kHeldText = 199;
constexpr int kConfirmText = 23;
constexpr int kConfirmTitle = 58;
constexpr int kIntervalMax = 255;
constexpr int kIntervalShortMax = 240;
constexpr int kIntervalOtherSdkMax = 3600;
constexpr int kSectionHeights[PTZControlWidget::SectionCount] = {145, 30, 60, 80, 110, 285};

enum Code {
    kCodeDefault = 0,
    kCodeCentre = 5,
    kCodeZoomIn = 10,
    kCodeZoomOut = 11,
    kCodeFocusNear = 12,
    kCodeFocusFar = 13,
    kCodeIrisOpen = 14,
    kCodeIrisClose = 15,
    kCodeAutoFocus = 19,
    kCodeRefresh = 20,
};

struct LensButton
{
    int code;
    const char *name;
    const char *icon;
    int tipId;
    const char *command;
    int row;
    int column;
};

const LensButton kLensButtons[] = {
    {kCodeZoomOut, "PTZZoomOut", "preview/zoomout", 318, "Ptz_Cmd_ZoomMinus", 0, 0},
    {kCodeZoomIn, "PTZZoomIn", "preview/zoomin", 317, "Ptz_Cmd_ZoomAdd", 1, 0},
    {kCodeFocusNear, "PTZFocusNear", "preview/focusnear", 90, "Ptz_Cmd_FocusMinus", 0, 1},
    {kCodeFocusFar, "PTZFocusFar", "preview/focusfar", 89, "Ptz_Cmd_FocusAdd", 1, 1},
    {kCodeIrisClose, "PTZIRISClose", "preview/irisminus", 16, "Ptz_Cmd_IrisMinus", 0, 2},
    {kCodeIrisOpen, "PTZIRISOpen", "preview/irisadd", 15, "Ptz_Cmd_IrisAdd", 1, 2},
};

bool present(const QJsonObject &range, const char *key)
{
    const QJsonValue value = range.value(QLatin1String(key));
    return value.isObject() && !value.toObject().isEmpty();
}

zqclientbaselabel *makeLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new zqclientbaselabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setText(text);
    return label;
}

zqclientsvgpushbtn *makeIconButton(QWidget *parent, const char *name, const char *icon, int tipId, int side)
{
    auto *button = new zqclientsvgpushbtn(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(getPngPath(QLatin1String(icon)), QString(), 4, 2);
    button->setToolTip(getLangText(tipId));
    button->setFixedSize(side, side);
    return button;
}

// Rows 32, 33 and 91 to 98 are the presets the devices keep for their own functions.
bool settableRow(int row)
{
    return (row >= 0 && row <= 31) || (row >= 34 && row <= 90) || row >= 99;
}

QString rangeText(int max) { return QStringLiteral("(%1~%2)S").arg(PTZControlWidget::kIntervalMin).arg(max); }
} // namespace

PTZControlWidget::PTZControlWidget(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setObjectName(QStringLiteral("PTZControlWidget"));
    resize(296, 751);
    setMinimumWidth(240);
    buildForm();
    for (int section = 0; section < SectionCount; ++section)
        m_sectionVisible.insert(section, true);
    if (!zqClientConfig::customerFlagSet(kModesCustomer)) {
        for (QWidget *w : sectionWidgets(AfSection))
            w->hide();
        m_btnRestore->hide();
        m_sectionVisible[AfSection] = false;
    }
    presetRows.clear();

    connect(m_speedPlus, &QAbstractButton::clicked, this, [this] { m_slider->setValue(m_slider->value() + 1, true); });
    connect(m_speedMinus, &QAbstractButton::clicked, this, [this] { m_slider->setValue(m_slider->value() - 1, true); });
    connect(m_disc, &PTZPushButton::posPtzCurise, this, &PTZControlWidget::onDisc);
    connect(m_btnRestore, &QAbstractButton::clicked, this,
            [this] { emit ptzNormalCtrl(kCodeDefault, true, commandSpeed(), QStringLiteral("Ptz_Btn_Default")); });
    connect(m_btnAutoFocus, &QAbstractButton::clicked, this,
            [this] { emit ptzNormalCtrl(kCodeAutoFocus, true, commandSpeed(), QStringLiteral("Ptz_Btn_AutoFocus")); });
    connect(m_btnRefresh, &QAbstractButton::clicked, this,
            [this] { emit ptzNormalCtrl(kCodeRefresh, true, commandSpeed(), QStringLiteral("Ptz_Btn_Refresh")); });
    for (zqclientbasecombobox *box : {m_comboBoxAFMode, m_comboBoxPowerMode, m_comboBoxTDNAF})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &PTZControlWidget::comboBoxSlot);
    connect(m_slider, &zqclientslider::sliderClickSig, this, [this](int value) { m_slider->setToolTip(QString::number(value)); });
    connect(m_chkUtcProtocol, &QCheckBox::stateChanged, this, &PTZControlWidget::curutzStatus);
    for (zqclientsvgpushbtn *button : qAsConst(m_lensButtons))
        button->installEventFilter(this);
    m_slider->installEventFilter(this);
}

void PTZControlWidget::buildForm()
{
    auto *top = new QVBoxLayout(this);
    auto *discRow = new QHBoxLayout;
    m_disc = new PTZPushButton(this);
    m_disc->setObjectName(QStringLiteral("PtzDisc"));
    m_disc->setFixedSize(PTZPushButton::kBaseSide, PTZPushButton::kBaseSide);
    m_disc->setImage(getPngPath(QStringLiteral("preview/PTZ_disc")), kDiscCell);
    discRow->addStretch(1);
    discRow->addWidget(m_disc);
    discRow->addStretch(1);
    top->addLayout(discRow);

    auto *speedRow = new QHBoxLayout;
    const auto speedButton = [this](const char *name, const QString &icon) {
        auto *button = new zqclienttoolbutton(this);
        button->setObjectName(QLatin1String(name));
        button->setIcon(getPngPath(icon));
        button->setBaseIconSize(QSize(24, 24));
        button->setFixedHeight(24);
        return button;
    };
    m_speedMinus = speedButton("sliderminusButton", QStringLiteral("preview/Speed-"));
    m_slider = new zqclientslider(this);
    m_slider->setObjectName(QStringLiteral("ptzhorizontalSlider"));
    m_slider->setOrientation(Qt::Horizontal);
    m_slider->setMinimumWidth(118);
    m_slider->setFixedHeight(24);
    m_slider->setRange(1, kMaxSpeed);
    m_slider->QSlider::setValue(50);
    m_slider->setToolTip(QStringLiteral("50"));
    m_speedPlus = speedButton("sliderplusButton", QStringLiteral("preview/Speed+"));
    speedRow->addWidget(m_speedMinus);
    speedRow->addWidget(m_slider, 1);
    speedRow->addWidget(m_speedPlus);
    top->addLayout(speedRow);

    auto *lens = new QGridLayout;
    for (const LensButton &b : kLensButtons) {
        auto *button = new zqclientsvgpushbtn(this);
        button->setObjectName(QLatin1String(b.name));
        button->setIcon(getPngPath(QLatin1String(b.icon)), QString(), 4, 2);
        button->setToolTip(getLangText(b.tipId));
        lens->addWidget(button, b.row, b.column);
        m_lensButtons.insert(b.code, button);
    }
    top->addLayout(lens);

    auto *functions = new QGridLayout;
    m_btnAutoFocus = zqPtzForm::makeTextButton(this, "btn_AutoFocus", 1634);
    m_btnRestore = zqPtzForm::makeTextButton(this, "btn_restore", 218);
    m_btnRefresh = zqPtzForm::makeTextButton(this, "btn_Refresh", 1231);
    int row = 0;
    for (zqclienticonpushbtn *button : {m_btnAutoFocus, m_btnRestore, m_btnRefresh}) {
        button->setMinimumHeight(25);
        button->setAttribute(Qt::WA_LayoutUsesWidgetRect);
        functions->addWidget(button, row++, 0, 1, 2);
    }
    top->addLayout(functions);

    auto *af = new QGridLayout;
    m_label4 = makeLabel(this, "label_4", QStringLiteral("AF Mode"));
    m_label5 = makeLabel(this, "label_5", QStringLiteral("Power Mode"));
    m_label6 = makeLabel(this, "label_6", QStringLiteral("TDN AF"));
    zqPtzForm::makeAfCombos(this, m_comboBoxAFMode, m_comboBoxPowerMode, m_comboBoxTDNAF);
    row = 0;
    for (const auto &pair : {qMakePair(m_label4, m_comboBoxAFMode), qMakePair(m_label5, m_comboBoxPowerMode),
                             qMakePair(m_label6, m_comboBoxTDNAF)}) {
        pair.second->setMinimumHeight(35);
        af->addWidget(pair.first, row, 0);
        af->addWidget(pair.second, row++, 1);
    }
    top->addLayout(af);

    m_presetArea = new zqclientbasewidget(this);
    m_presetArea->setObjectName(QStringLiteral("PTZwidget"));
    m_presetArea->setBorderWidth(1);
    m_presetArea->setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    auto *presetLayout = new QVBoxLayout(m_presetArea);
    auto *utcRow = new QHBoxLayout;
    m_chkUtcProtocol = new zqclientbasecheckbox(m_presetArea);
    m_chkUtcProtocol->setObjectName(QStringLiteral("m_chkUtcProtocol"));
    m_chkUtcProtocol->setText(getLangText(1519));
    m_chkUtcProtocol->hide();
    m_ComUtcProtocol = new zqclientbasecombobox(m_presetArea);
    m_ComUtcProtocol->setObjectName(QStringLiteral("m_ComUtcProtocol"));
    m_ComUtcProtocol->setMinimumHeight(35);
    m_ComUtcProtocol->setEnabled(false);
    m_ComUtcProtocol->hide();
    utcRow->addWidget(m_chkUtcProtocol);
    utcRow->addWidget(m_ComUtcProtocol, 1);
    presetLayout->addLayout(utcRow);
    buildPresetArea(presetLayout);
    top->addWidget(m_presetArea, 1);
}

void PTZControlWidget::buildPresetArea(QVBoxLayout *layout)
{
    QWidget *area = m_presetArea;
    auto *buttons = new QHBoxLayout;
    m_presetLabel = makeLabel(area, "label", getLangText(kPresetText));
    m_clearAll = makeIconButton(area, "m_clearall_preset", "preview/preset_delete", kClearAllTip, 20);
    m_clearAll->hide();
    m_presetSet = makeIconButton(area, "m_preset_set", "preview/Add", kSetTip, 24);
    m_presetDelete = makeIconButton(area, "m_preset_delete", "Equipmentmanagement/delete", kDeleteTip, 24);
    m_presetCall = makeIconButton(area, "m_preset_call", "preview/action_forward", kCallTip, 24);
    buttons->addWidget(m_presetLabel, 1);
    for (QWidget *w : {m_clearAll, m_presetSet, m_presetDelete, m_presetCall})
        buttons->addWidget(w);
    layout->addLayout(buttons);

    auto *interval = new QHBoxLayout;
    m_intervalLabel = makeLabel(area, "label_7", getLangText(kIntervalText));
    m_intervals = new zqclientbasespinbox(area);
    m_intervals->setObjectName(QStringLiteral("PTZ_Intervals"));
    m_intervals->setMinimumSize(50, 25);
    m_intervals->setRange(kIntervalMin, kIntervalMax);
    m_intervals->setValue(kIntervalMin);
    m_rangeLabel = makeLabel(area, "label_8", getLangText(kRangeText));
    interval->addWidget(m_intervalLabel);
    interval->addWidget(m_intervals, 1);
    interval->addWidget(m_rangeLabel);
    layout->addLayout(interval);

    auto *cruise = new QHBoxLayout;
    cruise->addWidget(makeLabel(area, "ptzWidget_label", getLangText(kCruiseText)), 1);
    m_patrolPlay = makeIconButton(area, "m_patrol_play", "preview/CruisePlay", kCruisePlayTip, 24);
    m_patrolStop = makeIconButton(area, "m_patrol_stop", "preview/stop", kCruiseStopTip, 24);
    m_patrolStop->setEnabled(false);
    cruise->addWidget(m_patrolPlay);
    cruise->addWidget(m_patrolStop);
    layout->addLayout(cruise);

    m_presetPages = new QStackedWidget(area);
    m_presetPages->setObjectName(QStringLiteral("stackedWidget"));
    auto *page = new QWidget(m_presetPages);
    page->setObjectName(QStringLiteral("page"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_presetTable = new zqclientbasetablewidget(page);
    m_presetTable->setObjectName(QStringLiteral("presettable"));
    m_presetTable->setColumnCount(3);
    m_presetTable->setRowCount(kPresetRows);
    QFont headerFont = m_presetTable->horizontalHeader()->font();
    headerFont.setFamily(QStringLiteral("Helvetica"));
    const int headers[] = {kNumberHeader, kTimeHeader, kStateHeader};
    for (int c = 0; c < 3; ++c) {
        auto *item = new QTableWidgetItem(getLangText(headers[c]));
        item->setFont(headerFont);
        m_presetTable->setHorizontalHeaderItem(c, item);
    }
    m_presetTable->verticalHeader()->hide();
    m_presetTable->setMinimumHeight(165);
    m_presetTable->setColumnWidth(PresetNumberColumn, 30);
    m_presetTable->setColumnWidth(PresetTimeColumn, 40);
    m_presetTable->setColumnWidth(PresetStateColumn, 115);
    m_presetTable->horizontalHeader()->setStretchLastSection(true);
    m_presetTable->setShowGrid(false);
    m_presetTable->setFocusPolicy(Qt::NoFocus);
    m_presetTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_presetTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_presetTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_presetTable->setAlternatingRowColors(true);
    for (int r = 0; r < kPresetRows; ++r) {
        for (int c = 0; c < 3; ++c) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            if (c == PresetNumberColumn)
                item->setText(r < 9 ? QStringLiteral("0%1").arg(r + 1) : QString::number(r + 1));
            m_presetTable->setItem(r, c, item);
        }
    }
    m_presetTable->setCurrentCell(0, 0);
    m_presetTable->selectRow(0);
    pageLayout->addWidget(m_presetTable);
    m_presetPages->addWidget(page);

    auto *page2 = new QWidget(m_presetPages);
    page2->setObjectName(QStringLiteral("page_2"));
    auto *page2Layout = new QVBoxLayout(page2);
    page2Layout->setContentsMargins(0, 0, 0, 0);
    m_presetModel = new presetCruiseModel(this);
    m_presetDelegate = new presetCruiseDelegate(this);
    m_presetList = new zqclientbasetableview(page2);
    m_presetList->setObjectName(QStringLiteral("onvifpresettable"));
    m_presetList->setModel(m_presetModel);
    m_presetList->setItemDelegate(m_presetDelegate);
    const int widths[] = {30, 50, 50, 80};
    for (int c = 0; c < presetCruiseModel::ColumnCount; ++c)
        m_presetList->setColumnWidth(c, widths[c]);
    m_presetList->setFocusPolicy(Qt::NoFocus);
    m_presetList->setSelectionMode(QAbstractItemView::NoSelection);
    m_presetList->setMouseTracking(true);
    m_presetList->setMinimumHeight(145);
    m_presetList->setAlternatingRowColors(true);
    page2Layout->addWidget(m_presetList);
    m_presetPages->addWidget(page2);
    m_presetPages->setCurrentWidget(page);
    layout->addWidget(m_presetPages, 1);

    connect(m_presetSet, &QAbstractButton::clicked, this, &PTZControlWidget::presetSite);
    connect(m_presetCall, &QAbstractButton::clicked, this, &PTZControlWidget::presetCall);
    connect(m_presetDelete, &QAbstractButton::clicked, this, &PTZControlWidget::presetClear);
    connect(m_clearAll, &QAbstractButton::clicked, this, &PTZControlWidget::clearAllPreviewPoint);
    connect(m_patrolPlay, &QAbstractButton::clicked, this, &PTZControlWidget::CurisePlay);
    connect(m_patrolStop, &QAbstractButton::clicked, this, &PTZControlWidget::CuriseStop);
    connect(m_presetDelegate, &presetCruiseDelegate::addPoint, this, &PTZControlWidget::presetAdd);
    connect(m_presetDelegate, &presetCruiseDelegate::callPoint, this, &PTZControlWidget::presetCall1);
    connect(m_presetDelegate, &presetCruiseDelegate::deletePoint, this, &PTZControlWidget::presetDelete);
    connect(m_presetDelegate, &presetCruiseDelegate::renamePoint, this, &PTZControlWidget::presetRename);
    connect(m_presetDelegate, &presetCruiseDelegate::changeCruiseTime, this, &PTZControlWidget::presetChangeCruiseTime);
}

bool PTZControlWidget::isListMode() const { return m_presetPages->currentIndex() == 1; }

void PTZControlWidget::setPresetMode(bool listTable, int sdkKind)
{
    otherSdk = sdkKind != 0;
    for (QWidget *w : QList<QWidget *>{m_presetLabel, m_presetSet, m_presetCall, m_presetDelete, m_intervalLabel,
                                       m_rangeLabel, m_intervals})
        w->setVisible(!listTable);
    m_presetPages->setCurrentIndex(listTable ? 1 : 0);
}

void PTZControlWidget::updateIntervalRange(bool shortRange)
{
    const int max = otherSdk ? kIntervalOtherSdkMax : shortRange ? kIntervalShortMax : kIntervalMax;
    const int value = m_intervals->value();
    m_intervals->setRange(kIntervalMin, max);
    m_intervals->setValue(value < kIntervalMin || value > max ? kIntervalMin : value);
    m_rangeLabel->setText(rangeText(max));
}

int PTZControlWidget::storedSeconds(int row) const
{
    const QTableWidgetItem *item = m_presetTable->item(row, PresetTimeColumn);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

bool PTZControlWidget::rowHoldsPreset(int row) const
{
    const QTableWidgetItem *item = m_presetTable->item(row, PresetStateColumn);
    return item && !item->text().isEmpty();
}

void PTZControlWidget::showPresetRow(int row, bool held, int seconds)
{
    m_presetTable->item(row, PresetTimeColumn)->setText(held ? QStringLiteral("%1s").arg(seconds) : QString());
    m_presetTable->item(row, PresetStateColumn)->setText(held ? getLangText(kHeldText) : QString());
}

bool PTZControlWidget::confirmPresetChange() { return zqPtzForm::confirm(this, kConfirmText, kConfirmTitle); }

void PTZControlWidget::presetSite()
{
    const int row = m_presetTable->currentRow();
    if (otherSdk || !settableRow(row) || row >= kPresetRows || !speedSendable())
        return;
    emit ptzPresetCtrlReq(row, PresetSet, m_intervals->value(), commandSpeed(), 0, QString());
}

void PTZControlWidget::presetCall()
{
    const int row = m_presetTable->currentRow();
    if (otherSdk || row < 0 || !speedSendable())
        return;
    emit ptzPresetCtrlReq(row, PresetCall, storedSeconds(row), commandSpeed(), 0, QString());
}

void PTZControlWidget::presetClear()
{
    const int row = m_presetTable->currentRow();
    if (otherSdk || row < 0 || !rowHoldsPreset(row) || !speedSendable())
        return;
    if (confirmPresetChange())
        emit ptzPresetCtrlReq(row, PresetClear, storedSeconds(row), commandSpeed(), 0, QString());
}

void PTZControlWidget::clearAllPreviewPoint()
{
    if (confirmPresetChange())
        emit ptzPresetCtrlReq(0, PresetClearAll, 0, 0, 0, QString());
}

void PTZControlWidget::markPresetSet(int row)
{
    if (otherSdk) {
        m_presetModel->setAdded(row, true);
        return;
    }
    QTableWidgetItem *time = m_presetTable->item(row, PresetTimeColumn);
    if (!time || !time->text().isEmpty())
        return;
    const int seconds = m_intervals->value();
    time->setData(Qt::UserRole, seconds);
    showPresetRow(row, true, seconds);
    presetRows.append(row);
    std::sort(presetRows.begin(), presetRows.end());
}

void PTZControlWidget::markPresetCleared(int row)
{
    if (otherSdk) {
        m_presetModel->setAdded(row, false);
        return;
    }
    if (row < 0 || row >= kPresetRows || !rowHoldsPreset(row))
        return;
    showPresetRow(row, false, 0);
    presetRows.removeOne(row);
}

void PTZControlWidget::markPresetRenamed(int row, const QString &name)
{
    if (!m_presetModel->setPresetName(row, name))
        return;
    for (PtzPresetInfo &info : presetInfos) {
        if (info.row == row) {
            info.name = name;
            break;
        }
    }
}

void PTZControlWidget::setPresetTimes(const QMap<int, int> &times)
{
    for (int row = 0; row < kPresetRows; ++row) {
        const auto it = times.constFind(row + 1);
        showPresetRow(row, it != times.constEnd(), it != times.constEnd() ? it.value() : 0);
    }
}

void PTZControlWidget::loadPresetList(const QList<PtzPresetInfo> &presets, int count)
{
    // The list comes from the device; its size is bounded by what the table can hold.
    presetInfos = presets.mid(0, presetCruiseModel::kMaxPresets);
    count = qMin(count, int(presetCruiseModel::kMaxPresets));
    const auto modelRow = [](int i, const QString &name, bool added) {
        return QJsonObject{{QStringLiteral("no"), i}, {QStringLiteral("name"), name}, {QStringLiteral("add"), added},
                           {QStringLiteral("time"), presetCruiseModel::kDefaultTime}};
    };
    QJsonArray rows;
    if (count <= 0) {
        for (int i = 0; i < presetInfos.size(); ++i) {
            presetInfos[i].row = i;
            rows.append(modelRow(i, presetInfos.at(i).name, true));
        }
    } else {
        const int copied = presetInfos.size();
        int cursor = 0;
        for (int i = 0; i < count; ++i) {
            bool ok = false;
            if (cursor < copied && presetInfos.at(cursor).token.toInt(&ok) == i + 1 && ok) {
                presetInfos[cursor].row = i;
                rows.append(modelRow(i, presetInfos.at(cursor).name, true));
                ++cursor;
            } else {
                PtzPresetInfo placeholder{QStringLiteral("point %1").arg(i + 1), QStringLiteral("0"), i};
                rows.append(modelRow(i, placeholder.name, false));
                presetInfos.append(placeholder);
            }
        }
    }
    m_presetModel->setPresets(rows, true);
}

const PtzPresetInfo *PTZControlWidget::listRecord(int row) const
{
    if (row == -1)
        return nullptr;
    for (const PtzPresetInfo &info : presetInfos) {
        if (info.row == row)
            return &info;
    }
    return nullptr;
}

void PTZControlWidget::sendListAction(int row, int operation, const QString &name, int time)
{
    const PtzPresetInfo *record = listRecord(row);
    if (!record || !speedSendable())
        return;
    const int token = record->token.toInt();
    if (operation == PresetClear && !confirmPresetChange())
        return;
    emit ptzPresetCtrlReq(row, operation, time, commandSpeed(), token, name);
}

void PTZControlWidget::presetAdd(int row, const QString &name, int time) { sendListAction(row, PresetSet, name, time); }

void PTZControlWidget::presetCall1(int row, const QString &name, int time) { sendListAction(row, PresetCall, name, time); }

void PTZControlWidget::presetDelete(int row, const QString &name, int time)
{
    sendListAction(row, PresetClear, name, time);
}

void PTZControlWidget::presetRename(int row, const QString &name, int)
{
    if (!otherSdk || name.size() > kMaxRenameLength || !speedSendable())
        return;
    if (const PtzPresetInfo *record = listRecord(row))
        emit changeHikName(record->token.toInt(), name);
}

void PTZControlWidget::presetChangeCruiseTime(int, const QString &, int) {}

void PTZControlWidget::CurisePlay()
{
    if (speedSendable())
        emit ptzCruiseCtrl(storedSeconds(0), true, commandSpeed());
}

void PTZControlWidget::CuriseStop()
{
    if (!speedSendable())
        return;
    const int time = otherSdk ? kIntervalMin : storedSeconds(qMax(0, m_presetTable->currentRow()));
    emit ptzCruiseCtrl(time, false, commandSpeed());
}

void PTZControlWidget::setCruiseRunning(bool running)
{
    m_patrolPlay->setEnabled(!running);
    m_patrolStop->setEnabled(running);
}

QList<QWidget *> PTZControlWidget::sectionWidgets(int section) const
{
    switch (section) {
    case DiscSection: return {m_disc};
    case SpeedSection: return {m_speedMinus, m_slider, m_speedPlus};
    case LensSection: {
        QList<QWidget *> out;
        for (zqclientsvgpushbtn *button : m_lensButtons)
            out << button;
        return out;
    }
    case FunctionSection: return {m_btnAutoFocus, m_btnRestore, m_btnRefresh};
    case AfSection: return {m_label4, m_label5, m_label6, m_comboBoxAFMode, m_comboBoxPowerMode, m_comboBoxTDNAF};
    case PresetSection: return {m_presetArea};
    default: return {};
    }
}

void PTZControlWidget::setSectionShown(int section, bool visible)
{
    for (QWidget *w : sectionWidgets(section))
        w->setVisible(visible);
    m_sectionVisible[section] = visible;
}

int PTZControlWidget::panelHeight() const
{
    int height = kBaseHeight;
    for (int section = 0; section < SectionCount; ++section) {
        if (m_sectionVisible.value(section))
            height += kSectionHeights[section];
    }
    return height;
}

int PTZControlWidget::commandSpeed() const { return m_slider->value(); }

bool PTZControlWidget::speedSendable() const
{
    // The slider's range is the device's own, so a device counting beyond 100 is driven in its own units.
    const int speed = commandSpeed();
    return speed >= 0 && speed <= qMax(kMaxSpeed, m_slider->maximum());
}

void PTZControlWidget::onDisc(int code, bool pressed, const QString &command)
{
    if (utcMode) {
        if (code == kCodeCentre || pressed)
            emit setPtzUtcProtocol(code, m_ComUtcProtocol->currentText());
        return;
    }
    if (speedSendable())
        emit ptzNormalCtrl(code, pressed, commandSpeed(), command);
}

void PTZControlWidget::updateStyleSheet(double scale)
{
    zqclientbasewidget::updateStyleSheet(scale);
    if (m_presetTable)
        m_presetTable->setScale(scale);
}

bool PTZControlWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (!controlsEnabled)
        return zqclientbasewidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress;
    const bool release = type == QEvent::MouseButtonRelease;
    if (watched == m_slider) {
        if (!press && !release && type != QEvent::MouseMove)
            return zqclientbasewidget::eventFilter(watched, event);
        if (!press) {
            const int x = static_cast<QMouseEvent *>(event)->pos().x();
            const int width = qMax(1, m_slider->width());
            const int value = int(m_slider->minimum() + double(x) / width * (m_slider->maximum() - m_slider->minimum()));
            if (value != m_slider->sliderPosition())
                m_slider->setValue(value, true);
        }
        return true;
    }
    if (!press && !release)
        return zqclientbasewidget::eventFilter(watched, event);
    for (const LensButton &b : kLensButtons) {
        if (m_lensButtons.value(b.code) == watched && speedSendable())
            emit ptzNormalCtrl(b.code, press, commandSpeed(), QLatin1String(b.command));
    }
    return false;
}

void PTZControlWidget::comboBoxSlot(int)
{
    const int a = m_comboBoxAFMode->currentIndex();
    const int b = m_comboBoxPowerMode->currentIndex();
    const int c = m_comboBoxTDNAF->currentIndex();
    applyAfEnabling(a);
    if (afNewKeys)
        emit setPTZconSig(zqPtzForm::afModesJson(a, b, c));
    else
        emit setPTZJsonData(a, b, c);
}

void PTZControlWidget::applyAfEnabling(int afMode)
{
    setControlsDisabled(afMode == 0);
    if (afMode == 1)
        m_comboBoxTDNAF->setEnabled(false);
}

void PTZControlWidget::setControlsDisabled(bool disabled)
{
    controlsEnabled = !disabled;
    QList<QWidget *> widgets{m_disc, m_label4, m_label5, m_label6, m_speedMinus, m_slider, m_speedPlus, m_presetArea,
                             m_btnAutoFocus, m_btnRestore, m_btnRefresh, m_comboBoxPowerMode, m_comboBoxTDNAF};
    for (zqclientsvgpushbtn *button : qAsConst(m_lensButtons))
        widgets << button;
    for (QWidget *w : qAsConst(widgets))
        w->setDisabled(disabled);
}

void PTZControlWidget::setAfModeDisabled(bool disabled) { m_comboBoxAFMode->setDisabled(disabled); }

void PTZControlWidget::setAfInfo(const QJsonObject &af)
{
    if (af.isEmpty()) {
        setSectionShown(AfSection, false);
        setControlsDisabled(false);
        return;
    }
    setSectionShown(AfSection, true);
    afNewKeys = af.contains(QStringLiteral("AFMode"));
    const int a = zqPtzForm::showAfModes(af, afNewKeys, m_comboBoxAFMode, m_comboBoxPowerMode, m_comboBoxTDNAF);
    applyAfEnabling(a);
}

void PTZControlWidget::curutzStatus(int state)
{
    utcMode = state != 0;
    m_ComUtcProtocol->setEnabled(utcMode);
    m_disc->setImage(getPngPath(utcMode ? QStringLiteral("preview/Ptz_discUtc") : QStringLiteral("preview/PTZ_disc")),
                     kDiscCell);
}

void PTZControlWidget::setUtcVisible(bool visible)
{
    m_chkUtcProtocol->setVisible(visible);
    m_ComUtcProtocol->setVisible(visible);
    if (!visible)
        m_chkUtcProtocol->setChecked(false);
}

void PTZControlWidget::setAllSectionsVisible(bool visible)
{
    for (int section : {DiscSection, PresetSection, SpeedSection, FunctionSection, LensSection})
        setSectionShown(section, visible);
    if (zqClientConfig::customerFlagSet(kModesCustomer))
        setSectionShown(AfSection, visible);
}

void PTZControlWidget::applyPtzRange(const QJsonObject &range)
{
    setAllSectionsVisible(false);
    setControlsDisabled(false);
    if (present(range, "ptz_direction_control"))
        setSectionShown(DiscSection, true);
    const QList<QPair<const char *, QWidget *>> functions{
        {"btn_default", m_btnRestore}, {"btn_autofocus", m_btnAutoFocus}, {"btn_refresh", m_btnRefresh}};
    for (const auto &f : functions) {
        if (present(range, f.first)) {
            f.second->show();
            m_sectionVisible[FunctionSection] = true;
        }
    }
    const QList<QPair<const char *, QList<int>>> pairs{{"zoom_minus_add", {kCodeZoomIn, kCodeZoomOut}},
                                                       {"focus_minus_add", {kCodeFocusNear, kCodeFocusFar}},
                                                       {"iris_minus_add", {kCodeIrisOpen, kCodeIrisClose}}};
    for (const auto &pair : pairs) {
        if (!present(range, pair.first))
            continue;
        for (int code : pair.second)
            m_lensButtons.value(code)->show();
        m_sectionVisible[LensSection] = true;
    }
    if (present(range, "speed")) {
        setSectionShown(SpeedSection, true);
        const QJsonObject speed = range.value(QStringLiteral("speed")).toObject();
        const int low = speed.value(QStringLiteral("min")).toInt();
        const int high = qMax(low, speed.value(QStringLiteral("max")).toInt());
        m_slider->setRange(low, high);
        m_slider->setValue(qMax(low, int((qint64(low) + high) / 2)), true);
    }
    if (present(range, "preset_point"))
        setSectionShown(PresetSection, true);
    if (present(range, "utc_protocol")) {
        m_chkUtcProtocol->show();
        m_ComUtcProtocol->show();
        m_ComUtcProtocol->clear();
        const QJsonArray items = range.value(QStringLiteral("utc_protocol")).toObject().value(QStringLiteral("items")).toArray();
        for (const QJsonValue &item : items) {
            if (m_ComUtcProtocol->count() >= kMaxProtocols)
                break;
            m_ComUtcProtocol->addItem(item.toString(), m_ComUtcProtocol->count());
        }
    } else {
        m_chkUtcProtocol->hide();
        m_ComUtcProtocol->hide();
        m_chkUtcProtocol->setChecked(false);
    }
}
