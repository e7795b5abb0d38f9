#include "ptzcontrolwidgetver2.h"

#include "presetcruisedelegate.h"
#include "presetcruisemodel.h"
#include "presettourdelegate.h"
#include "presettourmodel.h"
#include "ptzpushbutton.h"
#include "ptzrequests.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclientbaseframe.h"
#include "zqclientbasetableview.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclientslider.h"
#include "zqclientstackedwidget.h"
#include "zqclientsvgpushbtn.h"
#include "zqclienttoolbutton.h"
#include "zqlanguagetable.h"
#include "zqptzform.h"
#include "zqthemepath.h"
#include "zqxpcombobox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProxyStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {
Q_LOGGING_CATEGORY(lcPtzVer2, "zq.preview.ptzver2")

constexpr int kDiscCell = 152;
// The picture a button shows, kept beside it for whoever reads the panel's state.
constexpr char kIconProperty[] = "zqIcon";
constexpr int kMessageSeconds = 6;
constexpr int kUtcText = 1519;
constexpr int kResetText = 1896;
constexpr int kResetTitle = 309;
constexpr int kResetWhileCruising = 4168;
constexpr int kNoPresetForCruise = 4169;
constexpr int kBeltWornOut = 4008;
constexpr int kBeltWearing = 4007;
constexpr int kPointWornOut = 3448;
constexpr int kPointWearing = 3449;
constexpr int kWearGoOn = 4009;
constexpr int kWearTitle = 107;
constexpr int kWornOut = 100;
constexpr int kWearing = 90;
constexpr int kCentre = 5;
const int kModeTexts[] = {1881, 1892, 1883, 1884, 1885};
const int kWatchModeTexts[] = {1903, 1882, 1883, 1884, 1885};
const char *const kModeWords[] = {"No_Cruise", "Mode_Watch_Mode", "Mode_Line_Scan", "Mode_Trace", "Mode_Pattern_Scan"};
const char *const kPageNames[] = {"m_pPresetCruise", "m_pWatchMode", "m_pLineScan", "m_pTour", "m_pPatternScan"};

struct Lens
{
    const char *name;
    const char *icon;
    int tipId;
    int code;
    const char *command;
    int column;
};

const Lens kLens[] = {
    {"PTZZoomOut", "preview/zoomout", 316, 11, "Ptz_Cmd_ZoomMinus", 0},
    {"PTZZoomIn", "preview/zoomin", 319, 10, "Ptz_Cmd_ZoomAdd", 0},
    {"PTZFocusNear", "preview/focusnear", 1878, 12, "Ptz_Cmd_FocusMinus", 1},
    {"PTZFocusFar", "preview/focusfar", 1877, 13, "Ptz_Cmd_FocusAdd", 1},
    {"PTZIRISMinus", "preview/irisminus", 1880, 15, "Ptz_Cmd_IrisMinus", 2},
    {"PTZIRISAdd", "preview/irisadd", 1879, 14, "Ptz_Cmd_IrisAdd", 2},
};

struct QuickUse
{
    const char *name;
    const char *icon;
    int tipId;
    bool checkable;
};

const QuickUse kQuickUse[] = {
    {"btn_3dPostion", "preview/3dpostion", 1888, true},   {"btn_AutoFocus", "preview/autofocus", 1889, false},
    {"btn_Reset", "preview/reset", 1891, false},          {"btn_WatchMode", "preview/watchmode", 1892, true},
    {"btn_lensReset", "preview/lensreset", 1890, false}, {"btn_ManualHumanTrace", "preview/humantrace", 1894, true},
};

// A click anywhere on the speed slider moves the handle there.
class mStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton | Qt::RightButton | Qt::MiddleButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

PTZControlWidgetVer2::PTZControlWidgetVer2(QWidget *parent)
    : zqclientbasewidget(parent)
{
    for (int id : kModeTexts)
        m_modeNames << getLangText(id);
    for (int id : kWatchModeTexts)
        m_watchModeNames << getLangText(id);
    buildForm();
    m_ipcCruiseTimer = new QTimer(this);
    m_ipcCruiseTimer->setSingleShot(true);

    connect(m_disc, &PTZPushButton::posPtzCurise, this, &PTZControlWidgetVer2::onDisc);
    connect(m_speedMinus, &QAbstractButton::clicked, this, [this] { m_slider->setValue(m_slider->value() - 1, true); });
    connect(m_speedPlus, &QAbstractButton::clicked, this, [this] { m_slider->setValue(m_slider->value() + 1, true); });
    connect(m_slider, &zqclientslider::sliderClickSig, this, [this](int value) { m_slider->setToolTip(QString::number(value)); });
    connect(button(QStringLiteral("btn_AutoFocus")), &QAbstractButton::clicked, this,
            [this] { emit ptzNormalCtrl(0, true, speed(), QStringLiteral("Ptz_QuickUse_AutoFocus")); });
    connect(button(QStringLiteral("btn_lensReset")), &QAbstractButton::clicked, this,
            [this] { emit ptzNormalCtrl(0, true, speed(), QStringLiteral("Ptz_QuickUse_LensReset")); });
    connect(button(QStringLiteral("btn_Reset")), &QAbstractButton::clicked, this, &PTZControlWidgetVer2::onPtzReset);
    connect(button(QStringLiteral("btn_oldCruise")), &QAbstractButton::clicked, this,
            &PTZControlWidgetVer2::onOldCruiseClicked);
    connect(m_comboxMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PTZControlWidgetVer2::recvStackIndexChanged);
    connect(m_pChkUtc, &QCheckBox::stateChanged, this, &PTZControlWidgetVer2::curutzStatus);
    connect(m_presetDelegate, &presetCruiseDelegate::addPoint, this, &PTZControlWidgetVer2::presetAdd);
    connect(m_presetDelegate, &presetCruiseDelegate::callPoint, this, &PTZControlWidgetVer2::presetCall);
    connect(m_presetDelegate, &presetCruiseDelegate::deletePoint, this, &PTZControlWidgetVer2::presetDelete);
    connect(m_presetDelegate, &presetCruiseDelegate::renamePoint, this, &PTZControlWidgetVer2::presetRename);
    connect(m_presetDelegate, &presetCruiseDelegate::changeCruiseTime, this,
            &PTZControlWidgetVer2::presetChangeCruiseTime);
    connect(m_ipcCruiseTimer, &QTimer::timeout, this, &PTZControlWidgetVer2::IpcCruiseSlot);
    connectPages();
}

zqclientsvgpushbtn *PTZControlWidgetVer2::makeButton(const char *name, const char *icon, int tipId)
{
    auto *b = new zqclientsvgpushbtn(this);
    b->setObjectName(QLatin1String(name));
    b->setIcon(getPngPath(QLatin1String(icon)), QString(), 4, 2);
    b->setProperty(kIconProperty, QLatin1String(icon));
    if (tipId)
        b->setToolTip(getLangText(tipId));
    m_buttons.insert(b->objectName(), b);
    return b;
}

void PTZControlWidgetVer2::buildForm()
{
    setObjectName(QStringLiteral("PTZControlWidgetVer2"));
    setWindowTitle(tr("Form"));
    resize(296, 639);
    auto *top = new QVBoxLayout(this);
    top->setSpacing(12);
    top->setContentsMargins(12, 12, 12, 12);

    m_disc = new PTZPushButton(this);
    m_disc->setObjectName(QStringLiteral("PtzDisc"));
    m_disc->setFixedSize(PTZPushButton::kBaseSide, PTZPushButton::kBaseSide);
    m_discImage = QStringLiteral("preview/PTZ_disc");
    m_disc->setImage(getPngPath(m_discImage), kDiscCell);
    top->addWidget(m_disc, 0, Qt::AlignHCenter);

    m_autoCalibration = new zqclienticonpushbtn(this);
    m_autoCalibration->setObjectName(QStringLiteral("PTZAutoCalibration"));
    m_autoCalibration->setText(QStringLiteral("Auto Calibration"));
    m_autoCalibration->hide();
    top->addWidget(m_autoCalibration, 0, Qt::AlignHCenter);

    auto *speedRow = new QHBoxLayout;
    speedRow->setSpacing(6);
    const auto speedButton = [this](const char *name, const char *icon) {
        auto *b = new zqclienttoolbutton(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(getPngPath(QLatin1String(icon)));
        return b;
    };
    m_speedMinus = speedButton("sliderminusButton", "preview/Speed-");
    m_slider = new zqclientslider(this);
    m_slider->setObjectName(QStringLiteral("ptzhorizontalSlider"));
    m_slider->setOrientation(Qt::Horizontal);
    m_slider->setRange(1, 10);
    m_slider->setMinimumSize(118, 24);
    m_slider->setMaximumHeight(24);
    // Without a base the proxy follows the application's style and does not take it over.
    auto *style = new mStyle;
    style->setParent(m_slider);
    m_slider->setStyle(style);
    m_speedPlus = speedButton("sliderplusButton", "preview/Speed+");
    speedRow->addWidget(m_speedMinus);
    speedRow->addWidget(m_slider, 1);
    speedRow->addWidget(m_speedPlus);
    top->addLayout(speedRow);

    auto *lensRow = new QHBoxLayout;
    lensRow->setSpacing(24);
    lensRow->setContentsMargins(40, 0, 40, 0);
    QVBoxLayout *columns[3] = {new QVBoxLayout, new QVBoxLayout, new QVBoxLayout};
    for (const Lens &l : kLens) {
        zqclientsvgpushbtn *b = makeButton(l.name, l.icon, l.tipId);
        b->installEventFilter(this);
        m_lensCodes.insert(b, l.code);
        columns[l.column]->addWidget(b);
    }
    for (QVBoxLayout *column : columns)
        lensRow->addLayout(column);
    top->addLayout(lensRow);

    auto *quickRow = new QHBoxLayout;
    quickRow->setSpacing(6);
    for (const QuickUse &q : kQuickUse) {
        zqclientsvgpushbtn *b = makeButton(q.name, q.icon, q.tipId);
        b->setCheckable(q.checkable);
        quickRow->addWidget(b);
    }
    top->addLayout(quickRow);

    m_frameUtc = new zqclientbaseframe(this);
    m_frameUtc->setObjectName(QStringLiteral("m_FrameUtc"));
    m_frameUtc->setFrameShape(QFrame::StyledPanel);
    m_frameUtc->setFrameShadow(QFrame::Raised);
    auto *utcRow = new QHBoxLayout(m_frameUtc);
    utcRow->setContentsMargins(0, 0, 0, 0);
    m_pChkUtc = new zqclientbasecheckbox(m_frameUtc);
    m_pChkUtc->setObjectName(QStringLiteral("m_pChkUtc"));
    m_pChkUtc->setText(getLangText(kUtcText));
    m_pComUtc = new zqxpcombobox(m_frameUtc);
    m_pComUtc->setObjectName(QStringLiteral("m_pComUtc"));
    m_pComUtc->setEnabled(false); // follows the switch, which starts off
    utcRow->addWidget(m_pChkUtc);
    utcRow->addWidget(m_pComUtc, 1);
    m_frameUtc->hide();
    top->addWidget(m_frameUtc);

    m_comboxMode = new zqclientbasecombobox(this);
    m_comboxMode->setObjectName(QStringLiteral("comboxMode"));
    m_comboxMode->installEventFilter(this);
    top->addWidget(m_comboxMode);

    m_pages = new zqclientstackedwidget(this);
    m_pages->setObjectName(QStringLiteral("stackedWidget"));
    for (const char *name : kPageNames) {
        auto *page = new QWidget(m_pages);
        page->setObjectName(QLatin1String(name));
        m_pages->addWidget(page);
    }
    QWidget *presetPage = m_pages->widget(PresetPage);
    auto *presetLayout = new QVBoxLayout(presetPage);
    presetLayout->setSpacing(12);
    presetLayout->setContentsMargins(0, 0, 0, 0);
    auto *cruiseRow = new QHBoxLayout;
    cruiseRow->addWidget(makeButton("btn_oldCruise", "preview/ptzplay", 0));
    cruiseRow->addStretch(1);
    presetLayout->addLayout(cruiseRow);
    m_presetModel = new presetCruiseModel(this);
    m_presetDelegate = new presetCruiseDelegate(this);
    m_tourModel = new presetTourModel(this);
    m_tourDelegate = new presetTourDelegate(this);
    m_tableView = new zqclientbasetableview(presetPage);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setModel(m_presetModel);
    m_tableView->setItemDelegate(m_presetDelegate);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setEditTriggers(QAbstractItemView::CurrentChanged);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setMouseTracking(true);
    m_tableView->horizontalHeader()->hide();
    m_tableView->setColumnWidth(presetCruiseModel::NumberColumn, 40);
    m_tableView->setColumnWidth(presetCruiseModel::TimeColumn, 40);
    m_tableView->horizontalHeader()->setSectionResizeMode(presetCruiseModel::NameColumn, QHeaderView::Stretch);
    m_tableView->horizontalHeader()->setSectionResizeMode(presetCruiseModel::OperationColumn, QHeaderView::Stretch);
    presetLayout->addWidget(m_tableView, 1);
    buildWatchModePage(m_pages->widget(WatchModePage));
    buildLineScanPage(m_pages->widget(LineScanPage));
    buildTracePage(m_pages->widget(TracePage));
    buildPatternPage(m_pages->widget(PatternScanPage));
    m_pages->setCurrentIndex(PresetPage);
    top->addWidget(m_pages, 1);
}

bool PTZControlWidgetVer2::isLineScanCommand(const QString &cmd) { return ptzreq::isLineScanCommand(cmd); }

bool PTZControlWidgetVer2::isPatternScanCommand(const QString &cmd) { return ptzreq::isPatternScanCommand(cmd); }

int PTZControlWidgetVer2::speed() const { return m_slider->value(); }

// A device that announces a wider speed range takes speeds up to its own maximum.
bool PTZControlWidgetVer2::speedSendable() const
{
    return speed() >= 0 && speed() <= qMax(int(kMaxSpeed), m_slider->maximum());
}

void PTZControlWidgetVer2::showMessage(int textId) const
{
    zqclientmsgpopup::getInstance()->showMessage(getLangText(textId), false, 0, 0, kMessageSeconds);
}

bool PTZControlWidgetVer2::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Wheel && qobject_cast<QComboBox *>(watched))
        return true;
    const auto lens = m_lensCodes.constFind(watched);
    if (lens != m_lensCodes.constEnd() && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
        for (const Lens &l : kLens) {
            if (l.code == lens.value())
                emit ptzNormalCtrl(l.code, type == QEvent::MouseButtonPress, speed(), QLatin1String(l.command));
        }
    }
    return zqclientbasewidget::eventFilter(watched, event);
}

void PTZControlWidgetVer2::onDisc(int code, bool pressed, const QString &command)
{
    if (m_bUtc) {
        if (code == kCentre || pressed)
            emit setPtzUtcProtocol(code, m_pComUtc->currentText());
        return;
    }
    if (speedSendable())
        emit ptzNormalCtrl(code, pressed, speed(), command);
}

void PTZControlWidgetVer2::curutzStatus(int state)
{
    m_bUtc = state != 0;
    m_pComUtc->setEnabled(m_bUtc);
    // Leaving coaxial control goes back to the picture of the device's own directions.
    m_disc->setImage(getPngPath(m_bUtc ? QStringLiteral("preview/Ptz_discUtc") : m_discImage), kDiscCell);
}

void PTZControlWidgetVer2::onPtzReset()
{
    if (!zqPtzForm::confirm(this, kResetText, kResetTitle))
        return;
    if (m_bIpc && m_bPointCruise) {
        showMessage(kResetWhileCruising);
        return;
    }
    emit ptzNormalCtrl(0, true, speed(), QStringLiteral("Ptz_QuickUse_PtzReset"));
}

void PTZControlWidgetVer2::setTimeUse(int belt, int point)
{
    m_BeltTimeUse = belt;
    m_PointTImeUse = point;
}

bool PTZControlWidgetVer2::checkTimeUse(Wear wear)
{
    const bool belt = wear == BeltWear;
    const int value = belt ? m_BeltTimeUse : m_PointTImeUse;
    if (value == kWornOut) {
        showMessage(belt ? kBeltWornOut : kPointWornOut);
        return true;
    }
    if (value >= kWearing)
        return !zqPtzForm::confirm(this, belt ? kBeltWearing : kPointWearing, kWearTitle, kWearGoOn);
    return false;
}

void PTZControlWidgetVer2::recvStackIndexChanged(int index)
{
    const QString word = m_comboxMode->itemData(index).toString();
    for (int page = 0; page < PageCount; ++page) {
        if (word == QLatin1String(kModeWords[page]))
            m_pages->setCurrentIndex(page);
    }
    if (m_pages->currentIndex() == WatchModePage)
        onWatchModeChanged(m_comboxModeWm->currentIndex());
}

void PTZControlWidgetVer2::presetAdd(int row, const QString &name, int time)
{
    if (speedSendable())
        emit ptzPresetCtrlReq(row, PresetAdd, time, speed(), name);
}

void PTZControlWidgetVer2::presetCall(int row, const QString &name, int time)
{
    if (checkTimeUse(PointWear))
        return;
    if (speedSendable())
        emit ptzPresetCtrlReq(row, PresetCall, time, speed(), name);
}

void PTZControlWidgetVer2::presetDelete(int row, const QString &name, int time)
{
    if (speedSendable())
        emit ptzPresetCtrlReq(row, PresetDelete, time, speed(), name);
}

void PTZControlWidgetVer2::presetRename(int row, const QString &name, int time)
{
    if (speedSendable())
        emit ptzPresetCtrlReq(row, PresetRename, time, speed(), name);
}

void PTZControlWidgetVer2::presetChangeCruiseTime(int row, const QString &name, int time)
{
    // An IP camera's times only pace this panel's own cruise.
    if (m_presetModel->isAdded(row) && speedSendable() && !m_bIpc)
        emit ptzPresetCtrlReq(row, PresetCruiseTime, time, speed(), name);
}

void PTZControlWidgetVer2::onOldCruiseClicked()
{
    if (m_bIpc && !m_bPointCruise) {
        bool anyAdded = false;
        for (int row = 0; row < m_presetModel->rowCount() && !anyAdded; ++row)
            anyAdded = m_presetModel->isAdded(row);
        if (!anyAdded) {
            showMessage(kNoPresetForCruise);
            return;
        }
    }
    setPresetCruise(!m_bPointCruise);
}

void PTZControlWidgetVer2::setPresetCruise(bool start)
{
    m_bPointCruise = start;
    if (start) {
        onStartOrStopUseWatchMode(false);
        SetPointOrWatchCruise(true);
    } else {
        setRunIcon("btn_oldCruise", false);
    }
    if (m_bIpc) {
        if (start) {
            IpcCruiseSlot();
        } else {
            m_ipcCruisePos = 0;
            m_ipcCruiseTimer->stop();
        }
        return;
    }
    emit ptzCruiseCtrl(kDeviceCruiseDwell, start, speed());
}

void PTZControlWidgetVer2::onStartOrStopUseWatchMode(bool start)
{
    PtzParamVer2 param;
    if (start) {
        setPresetCruise(false);
        updateCruiseState(QStringLiteral("Mode_Watch_Mode"), true);
        param.cmd = QStringLiteral("Ptz_QuickUse_WatchModeStart");
        sendVer2(param);
        return;
    }
    // Stopping what does not run would only add a request the device answers for nothing.
    if (!m_bWatchCruise)
        return;
    updateCruiseState(QStringLiteral("Mode_Watch_Mode"), false);
    param.cmd = QStringLiteral("Ptz_QuickUse_WatchModeStop");
    sendVer2(param);
}

void PTZControlWidgetVer2::SetPointOrWatchCruise(bool point)
{
    qCInfo(lcPtzVer2) << "SetPointOrWatchCruise:" << point;
    m_bPointCruise = point;
    m_bWatchCruise = !point;
    button(QStringLiteral("btn_WatchMode"))->setChecked(m_bWatchCruise);
    setRunIcon("btn_oldCruise", m_bPointCruise);
    setRunIcon("btn_watchModeCruise", m_bWatchCruise);
}

void PTZControlWidgetVer2::onDevicePresetCruising()
{
    onStartOrStopUseWatchMode(false);
    SetPointOrWatchCruise(true);
}

void PTZControlWidgetVer2::IpcCruiseSlot()
{
    const QJsonArray rows = m_presetModel->presets();
    if (rows.isEmpty() || !m_bPointCruise)
        return;
    // Unset presets are skipped: calling them would move the camera nowhere and waste a turn.
    for (int tries = 0; tries < rows.size(); ++tries) {
        if (m_ipcCruisePos >= rows.size())
            m_ipcCruisePos = 0;
        const QJsonObject object = rows.at(m_ipcCruisePos).toObject();
        const int target = object.contains(QStringLiteral("no")) ? object.value(QStringLiteral("no")).toInt() - 1
                                                                 : m_ipcCruisePos;
        ++m_ipcCruisePos;
        if (!m_presetModel->isAdded(target))
            continue;
        const int dwell = qMax(int(kIpcMinDwell), m_presetModel->cruiseTime(target));
        presetCall(target, object.value(QStringLiteral("name")).toString(), dwell);
        m_ipcCruiseTimer->start(dwell * 1000);
        return;
    }
    setPresetCruise(false);
}

zqclientbaselabel *PTZControlWidgetVer2::makeLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new zqclientbaselabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

zqclientbasecombobox *PTZControlWidgetVer2::makeCombo(QWidget *parent, const char *name)
{
    auto *box = new zqclientbasecombobox(parent);
    box->setObjectName(QLatin1String(name));
    box->installEventFilter(this);
    return box;
}

zqclientbasecombobox *PTZControlWidgetVer2::combo(const QString &name) const
{
    return findChild<zqclientbasecombobox *>(name);
}

zqclientsvgpushbtn *PTZControlWidgetVer2::btn(const char *name) const { return m_buttons.value(QLatin1String(name)); }

void PTZControlWidgetVer2::setButtonIcon(const char *name, const char *icon)
{
    zqclientsvgpushbtn *b = btn(name);
    if (!b)
        return;
    b->setIcon(getPngPath(QLatin1String(icon)), QString(), 4, 2);
    b->setProperty(kIconProperty, QLatin1String(icon));
}

void PTZControlWidgetVer2::setRunIcon(const char *name, bool running)
{
    setButtonIcon(name, running ? "preview/ptzstop" : "preview/ptzplay");
}

void PTZControlWidgetVer2::sendVer2(PtzParamVer2 &param)
{
    if (param.cmd != QLatin1String("Ptz_Cmd_AutoCalibration"))
        param.speed = speed();
    emit ptzNormalCtrlVer2(&param);
}

void PTZControlWidgetVer2::updateCruiseState(const QString &mode, bool running)
{
    m_bLineScanCruise = false;
    m_bPatternCruise = false;
    m_bTraceCruise = false;
    m_bWatchCruise = false;
    if (running) {
        if (mode == QLatin1String("Mode_Watch_Mode"))
            m_bWatchCruise = true;
        else if (mode == QLatin1String("Mode_Line_Scan"))
            m_bLineScanCruise = true;
        else if (mode == QLatin1String("Mode_Trace"))
            m_bTraceCruise = true;
        else if (mode == QLatin1String("Mode_Pattern_Scan"))
            m_bPatternCruise = true;
    }
    if (m_bWatchCruise)
        SetPointOrWatchCruise(false);
    else
        setRunIcon("btn_watchModeCruise", false);
    btn("btn_WatchMode")->setChecked(m_bWatchCruise);
    const std::pair<const char *, bool> runs[] = {{"btn_LineScanCruise", m_bLineScanCruise},
                                                  {"btn_TourCruise", m_bTraceCruise},
                                                  {"btn_PatternScanCruise", m_bPatternCruise}};
    for (const auto &run : runs) {
        setRunIcon(run.first, run.second);
        btn(run.first)->setChecked(run.second);
    }
    btn("btn_PatternScanRecord")->setEnabled(!m_bPatternCruise);
}
