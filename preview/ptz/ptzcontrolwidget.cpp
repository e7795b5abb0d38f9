#include "ptzcontrolwidget.h"

#include "colormanager.h"
#include "ptzpushbutton.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclientconfig.h"
#include "zqclienticonpushbtn.h"
#include "zqclientslider.h"
#include "zqclientsvgpushbtn.h"
#include "zqclienttoolbutton.h"
#include "zqlanguagetable.h"
#include "zqptzform.h"
#include "zqthemepath.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
constexpr int kModesCustomer = 11;
constexpr int kDiscCell = 152;
constexpr int kMaxSpeed = 100;
constexpr int kMaxProtocols = 64; // device-given names become combo items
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
    presetLayout->addStretch(1);
    top->addWidget(m_presetArea, 1);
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
