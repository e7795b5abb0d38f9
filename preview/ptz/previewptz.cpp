#include "previewptz.h"

#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclientconfig.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclientslider.h"
#include "zqclientsvgpushbtn.h"
#include "zqdevparamwrap.h"
#include "zqlanguagetable.h"
#include "zqptzform.h"
#include "zqthemepath.h"

#include <QDebug>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kModesCustomer = 11;
constexpr int kZoomTextId = 315;
constexpr int kFocusTextId = 1704;
constexpr int kStepTextId = 1705;
constexpr int kAutoFocusTextId = 1634;
constexpr int kRestoreTextId = 218;
constexpr int kRefreshTextId = 1231;
constexpr int kNoPermissionTextId = 1972;
constexpr int kMessageSeconds = 6;
constexpr int kMaxReasonLength = 256;
constexpr int kMaxLogLength = 2048;
constexpr int kAfModeManual = 1;

enum LensCode {
    kCodeDefault = 0,
    kCodeZoomAdd = 10,
    kCodeZoomMinus = 11,
    kCodeFocusMinus = 12,
    kCodeFocusAdd = 13,
    kCodeAutoFocus = 19,
    kCodeRefresh = 20,
    kCodeZoomPosition = 21,
    kCodeFocusPosition = 22,
};

zqclientsvgpushbtn *makeStepButton(QWidget *parent, const char *name, const QString &icon)
{
    auto *button = new zqclientsvgpushbtn(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(getPngPath(icon), QString(), 4, 2);
    return button;
}

zqclientslider *makeSlider(QWidget *parent, const char *name)
{
    auto *slider = new zqclientslider(parent);
    slider->setObjectName(QLatin1String(name));
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->QSlider::setValue(50);
    return slider;
}

// A device answer is logged bounded; lens answers carry no secrets.
QString boundedLog(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact).left(kMaxLogLength));
}

bool isInteger(const QJsonValue &value)
{
    return value.isDouble() && value.toDouble() == double(qint64(value.toDouble())) && qAbs(value.toDouble()) < 1e9;
}
} // namespace

previewPTZ::previewPTZ(QWidget *parent)
    : zqclientbasewidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("previewPTZ"));
    buildForm();
    unlockTimer = new QTimer(this);
    unlockTimer->setSingleShot(true);
    unlockTimer->setInterval(kUnlockMs);
    connect(unlockTimer, &QTimer::timeout, this, &previewPTZ::zoomtimeout);

    const bool modes = zqClientConfig::customerFlagSet(kModesCustomer);
    m_panelHeight = modes ? kPanelHeightWithModes : kPanelHeight;
    for (QWidget *w : std::initializer_list<QWidget *>{m_labelAFMode, m_labelPowerMode, m_labelTDNAF, m_comboBoxAFMode,
                                                       m_comboBoxPowerMode, m_comboBoxTDNAF})
        w->setVisible(modes);

    for (QWidget *w : std::initializer_list<QWidget *>{m_HSZoStep, m_HSFoStep, m_pBtnZoStepAdd, m_pBtnZoStepRe,
                                                       m_pBtnFoStepAdd, m_pBtnFoStepRe})
        w->installEventFilter(this);
    connect(m_HSZoStep, &QSlider::valueChanged, this, &previewPTZ::on_m_HSZoStep_valueChanged);
    connect(m_HSFoStep, &QSlider::valueChanged, this, &previewPTZ::on_m_HSFoStep_valueChanged);
    connect(m_pBtnAutoFocus, &QPushButton::clicked, this,
            [this] { emitButton(kCodeAutoFocus, "Ptz_Btn_AutoFocus", true); });
    connect(m_pBtnRestore, &QPushButton::clicked, this, [this] { emitButton(kCodeDefault, "Ptz_Btn_Default", true); });
    connect(m_pBtnRefresh, &QPushButton::clicked, this, &previewPTZ::requestRefresh);
    for (zqclientbasecombobox *box : {m_comboBoxAFMode, m_comboBoxPowerMode, m_comboBoxTDNAF})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &previewPTZ::comboBoxSlot);
}

void previewPTZ::buildForm()
{
    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(12, 12, 12, 12);
    top->setSpacing(12);
    const auto group = [this, top](zqclientbaselabel *&title, int titleId, zqclientbaselabel *&stepLabel,
                                   zqclientbasecombobox *&steps, zqclientsvgpushbtn *&minus, zqclientslider *&slider,
                                   zqclientsvgpushbtn *&plus, const char *names[6]) {
        auto *box = new QVBoxLayout;
        box->setSpacing(6);
        title = new zqclientbaselabel(this);
        title->setObjectName(QLatin1String(names[0]));
        title->setText(getLangText(titleId));
        title->setFontWeight(57);
        title->setFontPixelSize(16);
        title->setBaseHeight(32);
        box->addWidget(title);
        auto *stepRow = new QHBoxLayout;
        stepRow->setSpacing(12);
        stepLabel = new zqclientbaselabel(this);
        stepLabel->setObjectName(QLatin1String(names[1]));
        stepLabel->setText(getLangText(kStepTextId));
        steps = zqPtzForm::makeCombo(this, names[2], {QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("20")}, 0);
        steps->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        stepRow->addWidget(stepLabel);
        stepRow->addWidget(steps);
        box->addLayout(stepRow);
        auto *sliderRow = new QHBoxLayout;
        minus = makeStepButton(this, names[3], QStringLiteral("playback/Zoom-Timeline"));
        slider = makeSlider(this, names[4]);
        plus = makeStepButton(this, names[5], QStringLiteral("playback/Zoom+Timeline"));
        sliderRow->addWidget(minus);
        sliderRow->addWidget(slider, 1);
        sliderRow->addWidget(plus);
        box->addLayout(sliderRow);
        top->addLayout(box);
    };
    const char *zoomNames[6] = {"m_LabZOOM", "m_LabZoStep", "m_CBxZoStepNum", "m_pBtnZoStepRe", "m_HSZoStep",
                                "m_pBtnZoStepAdd"};
    const char *focusNames[6] = {"m_LabFOCUS", "m_LabFoStep", "m_CBxFoStepNum", "m_pBtnFoStepRe", "m_HSFoStep",
                                 "m_pBtnFoStepAdd"};
    group(m_LabZOOM, kZoomTextId, m_LabZoStep, m_CBxZoStepNum, m_pBtnZoStepRe, m_HSZoStep, m_pBtnZoStepAdd, zoomNames);
    group(m_LabFOCUS, kFocusTextId, m_LabFoStep, m_CBxFoStepNum, m_pBtnFoStepRe, m_HSFoStep, m_pBtnFoStepAdd,
          focusNames);
    m_LabFoStep->setMinimumHeight(24);
    top->addStretch(1);

    auto *modes = new QGridLayout;
    m_labelAFMode = new QLabel(QStringLiteral("AF Mode"), this);
    m_labelPowerMode = new QLabel(QStringLiteral("Power Mode"), this);
    m_labelTDNAF = new QLabel(QStringLiteral("TDN AF"), this);
    zqPtzForm::makeAfCombos(this, m_comboBoxAFMode, m_comboBoxPowerMode, m_comboBoxTDNAF);
    modes->addWidget(m_labelAFMode, 0, 0);
    modes->addWidget(m_comboBoxAFMode, 0, 1);
    modes->addWidget(m_labelPowerMode, 1, 0);
    modes->addWidget(m_comboBoxPowerMode, 1, 1);
    modes->addWidget(m_labelTDNAF, 2, 0);
    modes->addWidget(m_comboBoxTDNAF, 2, 1);
    top->addLayout(modes);

    auto *buttons = new QVBoxLayout;
    m_pBtnAutoFocus = zqPtzForm::makeTextButton(this, "m_pBtnAutoFocus", kAutoFocusTextId);
    m_pBtnRestore = zqPtzForm::makeTextButton(this, "m_pBtnRestore", kRestoreTextId);
    m_pBtnRefresh = zqPtzForm::makeTextButton(this, "m_pBtnRefresh", kRefreshTextId);
    buttons->addWidget(m_pBtnAutoFocus);
    buttons->addWidget(m_pBtnRestore);
    buttons->addWidget(m_pBtnRefresh);
    top->addLayout(buttons);
}

void previewPTZ::setControlsLocked(bool locked, bool afModeEnabled)
{
    m_controlsLocked = locked;
    for (QWidget *w : std::initializer_list<QWidget *>{m_HSZoStep, m_HSFoStep, m_pBtnZoStepAdd, m_pBtnZoStepRe,
                                                       m_pBtnFoStepAdd, m_pBtnFoStepRe, m_CBxZoStepNum, m_CBxFoStepNum,
                                                       m_pBtnAutoFocus, m_pBtnRestore, m_pBtnRefresh})
        w->setEnabled(!locked);
    setModeControlsDisabled(locked);
    if (locked)
        unlockTimer->start();
    else
        unlockTimer->stop();
    m_comboBoxAFMode->setEnabled(afModeEnabled);
}

void previewPTZ::setModeControlsDisabled(bool disabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_labelAFMode, m_labelPowerMode, m_labelTDNAF, m_comboBoxPowerMode})
        w->setDisabled(disabled);
    m_comboBoxTDNAF->setDisabled(disabled || m_comboBoxAFMode->currentIndex() == kAfModeManual);
}

bool previewPTZ::unlockPending() const { return unlockTimer->isActive(); }

bool previewPTZ::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return zqclientbasewidget::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    const bool wasEnabled = widget->isEnabled();
    const bool press = type == QEvent::MouseButtonPress;
    if (!press)
        setControlsLocked(true, true);
    if (!wasEnabled)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const int x = mouse->pos().x();
    if (press) {
        pressTime = QDateTime::currentDateTime();
    } else {
        // A press and release within the same millisecond is a quick click too.
        const qint64 held = pressTime.isValid() ? pressTime.msecsTo(QDateTime::currentDateTime()) : kMinHoldMs;
        if (held >= 0 && held < kMinHoldMs) {
            const QPointer<previewPTZ> self(this);
            const QPointer<QWidget> target(widget);
            QEventLoop wait;
            QTimer::singleShot(int(kMinHoldMs - held), &wait, &QEventLoop::quit);
            wait.exec();
            // The nested loop may have closed the panel or its control.
            if (!self || !target)
                return true;
        }
    }
    if (auto *slider = qobject_cast<zqclientslider *>(widget)) {
        if (press)
            return false;
        const int width = qMax(1, slider->width());
        const int value = int(slider->minimum() + double(x) / width * (slider->maximum() - slider->minimum()));
        if (value != slider->sliderPosition()) {
            slider->setValue(value, true);
            slider->setToolTip(QString::number(slider->value()));
        }
        const bool zoom = slider == m_HSZoStep;
        emit NewptzNormalCtrl(zoom ? kCodeZoomPosition : kCodeFocusPosition, false, m_speed,
                              zoom ? QStringLiteral("Ptz_Zoom_Position") : QStringLiteral("Ptz_Focus_Position"));
        return false;
    }
    if (auto *button = qobject_cast<zqclientsvgpushbtn *>(widget))
        stepButton(button, press);
    return false;
}

void previewPTZ::stepButton(zqclientsvgpushbtn *button, bool start)
{
    const bool zoom = button == m_pBtnZoStepAdd || button == m_pBtnZoStepRe;
    const bool plus = button == m_pBtnZoStepAdd || button == m_pBtnFoStepAdd;
    zqclientbasecombobox *steps = zoom ? m_CBxZoStepNum : m_CBxFoStepNum;
    zqclientslider *slider = zoom ? m_HSZoStep : m_HSFoStep;
    static const int kSteps[] = {1, 5, 20};
    const int index = steps->currentIndex();
    if (index >= 0 && index < 3)
        stepAmount = kSteps[index];
    slider->setValue(slider->value() + (plus ? stepAmount : -stepAmount), true);
    slider->setToolTip(QString::number(slider->value()));
    int code = 0;
    QString command;
    if (zoom) {
        code = plus ? kCodeZoomAdd : kCodeZoomMinus;
        command = plus ? QStringLiteral("Ptz_Cmd_ZoomAdd") : QStringLiteral("Ptz_Cmd_ZoomMinus");
    } else {
        code = plus ? kCodeFocusAdd : kCodeFocusMinus;
        command = plus ? QStringLiteral("Ptz_Cmd_FocusAdd") : QStringLiteral("Ptz_Cmd_FocusMinus");
    }
    emit NewptzNormalCtrl(code, start, m_speed, command);
}

void previewPTZ::emitButton(int code, const char *command, bool lockAfter)
{
    emit NewptzNormalCtrl(code, true, m_speed, QLatin1String(command));
    if (lockAfter && lockAfterButtons)
        setControlsLocked(true, true);
}

void previewPTZ::requestRefresh() { emitButton(kCodeRefresh, "Ptz_Btn_Refresh", false); }

void previewPTZ::comboBoxSlot(int)
{
    const int af = m_comboBoxAFMode->currentIndex();
    const int power = m_comboBoxPowerMode->currentIndex();
    const int tdn = m_comboBoxTDNAF->currentIndex();
    setControlsLocked(af == 0, true);
    if (!deviceModel)
        return;
    if (deviceModel->isIpc()) {
        emit setPTZconSig(zqPtzForm::afModesJson(af, power, tdn));
    } else {
        emit setPTZJsonData(af, power, tdn);
    }
}

void previewPTZ::applyFocusModes(const QJsonObject &state)
{
    if (!deviceModel)
        return;
    const int af = zqPtzForm::showAfModes(state, deviceModel->isIpc(), m_comboBoxAFMode, m_comboBoxPowerMode,
                                          m_comboBoxTDNAF);
    setModeControlsDisabled(af == 0);
}

void previewPTZ::analyPTZData(const QJsonObject &data)
{
    qDebug() << "previewPTZ::analyPTZData" << boundedLog(data);
    const QJsonValue isctl = data.value(QStringLiteral("isctl"));
    if (isctl.isBool())
        setControlsLocked(!isctl.toBool(), true);
    const QJsonObject speed = data.value(QStringLiteral("speed")).toObject();
    if (isInteger(speed.value(QStringLiteral("min"))) && isInteger(speed.value(QStringLiteral("max"))))
        m_speed = int((qint64(speed.value(QStringLiteral("min")).toDouble()) +
                       qint64(speed.value(QStringLiteral("max")).toDouble())) / 2);
    if (data.contains(QStringLiteral("btn_autofocus")) || data.contains(QStringLiteral("btn_refresh")) ||
        data.contains(QStringLiteral("zoom_minus_add"))) {
        applyRangeAnswer(data);
        return;
    }
    const QJsonValue zoom = data.value(QStringLiteral("zoom_slider"));
    const QJsonValue focus = data.value(QStringLiteral("focus_slider"));
    if (isInteger(zoom) && isInteger(focus)) {
        m_HSZoStep->setValue(zoom.toInt(), true);
        m_HSFoStep->setValue(focus.toInt(), true);
    }
}

void previewPTZ::applyRangeAnswer(const QJsonObject &data)
{
    m_pBtnAutoFocus->hide();
    m_pBtnRestore->hide();
    m_pBtnRefresh->hide();
    fillSteps(m_CBxZoStepNum, m_LabZoStep, data.value(QStringLiteral("zoom_step")));
    applySlider(m_HSZoStep, data.value(QStringLiteral("zoom_slider")));
    fillSteps(m_CBxFoStepNum, m_LabFoStep, data.value(QStringLiteral("focus_step")));
    applySlider(m_HSFoStep, data.value(QStringLiteral("focus_slider")));
    const QList<QPair<const char *, zqclienticonpushbtn *>> shown{
        {"btn_autofocus", m_pBtnAutoFocus}, {"btn_default", m_pBtnRestore}, {"btn_refresh", m_pBtnRefresh}};
    for (const auto &entry : shown) {
        const QJsonValue value = data.value(QLatin1String(entry.first));
        if (value.isObject() && !value.toObject().isEmpty())
            entry.second->show();
    }
}

void previewPTZ::fillSteps(zqclientbasecombobox *list, zqclientbaselabel *label, const QJsonValue &steps)
{
    const QJsonArray items = steps.toObject().value(QStringLiteral("items")).toArray();
    const QSignalBlocker block(list);
    list->clear();
    for (const QJsonValue &item : items) {
        if (list->count() >= kMaxStepItems)
            break;
        if (isInteger(item))
            list->addItem(QString::number(qint64(item.toDouble())), list->count());
    }
    list->setVisible(list->count() > 0);
    label->setVisible(list->count() > 0);
    if (list->count() > 0)
        list->setCurrentIndex(0);
}

void previewPTZ::applySlider(zqclientslider *slider, const QJsonValue &range)
{
    const QJsonObject object = range.toObject();
    if (object.isEmpty()) {
        slider->hide();
        return;
    }
    slider->show();
    const int low = object.value(QStringLiteral("min")).toInt();
    const int high = object.value(QStringLiteral("max")).toInt();
    slider->setRange(qMin(low, high), qMax(low, high));
}

void previewPTZ::reportError(const QJsonObject &answer)
{
    QString text;
    if (answer.value(QStringLiteral("error_code")).toString().contains(QLatin1String("permission")))
        text = getLangText(kNoPermissionTextId);
    else if (answer.value(QStringLiteral("result")).toString() == QLatin1String("failed"))
        text = answer.value(QStringLiteral("reason")).toString().left(kMaxReasonLength);
    else
        return;
    zqclientmsgpopup::getInstance()->showMessage(text, false, 0, 0, kMessageSeconds);
}

void previewPTZ::updateButtonStatus(const QJsonObject &report)
{
    const int zoom = report.value(QStringLiteral("curZoomValue")).toInt();
    const int focus = report.value(QStringLiteral("curFocusValue")).toInt();
    const bool focusing = report.value(QStringLiteral("autoFocusState")).toInt() == 1;
    setControlsLocked(focusing, !focusing);
    m_HSZoStep->setValue(zoom, true);
    m_HSFoStep->setValue(focus, true);
    const int zoomStep = report.value(QStringLiteral("zoomStep")).toInt();
    const int focusStep = report.value(QStringLiteral("focusStep")).toInt();
    if (zoomStep >= 0 && zoomStep < m_CBxZoStepNum->count())
        m_CBxZoStepNum->setCurrentIndex(zoomStep);
    if (focusStep >= 0 && focusStep < m_CBxFoStepNum->count())
        m_CBxFoStepNum->setCurrentIndex(focusStep);
}

void previewPTZ::bindDeviceModel(zqdevparamwrap *model)
{
    if (deviceModel)
        disconnect(deviceModel, &zqdevparamwrap::updatePTZIpcStat, this, &previewPTZ::updateButtonStatus);
    deviceModel = model;
    if (!model)
        return;
    connect(model, &zqdevparamwrap::updatePTZIpcStat, this, &previewPTZ::updateButtonStatus, Qt::UniqueConnection);
    applyLensRanges(model->loginRsp().value(QStringLiteral("autoFocus")).toObject());
}

void previewPTZ::applyLensRanges(const QJsonObject &ranges)
{
    m_HSZoStep->setMaximum(ranges.value(QStringLiteral("maxZoomPosition")).toInt());
    m_HSZoStep->setMinimum(ranges.value(QStringLiteral("mixZoomPosition")).toInt());
    m_HSFoStep->setMinimum(ranges.value(QStringLiteral("mixFocusPosition")).toInt());
    m_HSFoStep->setMaximum(ranges.value(QStringLiteral("maxFocusPosition")).toInt());
}

void previewPTZ::zoomtimeout()
{
    qDebug() << "previewPTZ::zoomtimeout" << "zoomtimerout";
    setControlsLocked(false, true);
}

void previewPTZ::stopTimers()
{
    unlockTimer->stop();
    setControlsLocked(false, true);
}

previewPTZ::LensValues previewPTZ::lensValues() const
{
    LensValues values;
    values.zoomStep = m_CBxZoStepNum->currentText().toInt();
    values.zoomPosition = m_HSZoStep->isVisibleTo(this) ? m_HSZoStep->value() : 50;
    values.focusStep = m_CBxFoStepNum->currentText().toInt();
    values.focusPosition = m_HSFoStep->isVisibleTo(this) ? m_HSFoStep->value() : 50;
    return values;
}

void previewPTZ::setAfModeDisabled(bool disabled) { m_comboBoxAFMode->setDisabled(disabled); }

void previewPTZ::setModeRowsVisible(bool visible)
{
    if (zqClientConfig::customerFlagSet(kModesCustomer)) {
        for (QWidget *w : std::initializer_list<QWidget *>{m_labelAFMode, m_labelPowerMode, m_labelTDNAF,
                                                           m_comboBoxAFMode, m_comboBoxPowerMode, m_comboBoxTDNAF})
            w->setVisible(visible);
    }
    m_pBtnRestore->setVisible(visible);
    m_pBtnRefresh->setVisible(visible);
    m_pBtnAutoFocus->setVisible(visible);
}

void previewPTZ::on_m_HSZoStep_valueChanged(int value) { m_HSZoStep->setToolTip(QString::number(value)); }

void previewPTZ::on_m_HSFoStep_valueChanged(int value) { m_HSFoStep->setToolTip(QString::number(value)); }
