#include "zqcloudptzwidget.h"

#include "presetcruisedelegate.h"
#include "presetcruisemodel.h"
#include "zqchanneldata.h"
#include "zqclientbasetableview.h"
#include "zqclientmsgpopup.h"
#include "zqclientslider.h"
#include "zqclientsvgpushbtn.h"
#include "zqclienttoolbutton.h"
#include "zqlanguagetable.h"
#include "zqptzform.h"
#include "zqthemepath.h"
#include "zqturnptzbutton.h"

#include <QAbstractItemView>
#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVBoxLayout>

namespace {

constexpr int kMargin = 12;
constexpr int kLensSpacing = 6;
constexpr int kSpriteFrames = 4;
constexpr int kTimeColumn = 2;
// Speeds of the PTZ vocabulary; a device-given range is kept inside them.
constexpr int kSpeedFloor = 0;
constexpr int kSpeedCeiling = 100;
constexpr int kWornOutText = 3448;
constexpr int kWearingText = 3449;
constexpr int kWearTitle = 107;
constexpr int kGoOnText = 4009;

struct LensLook
{
    int code;
    const char *name;
    const char *picture;
    int tip;
};

const LensLook kLensLooks[] = {
    {zqcloudptzwidget::ZoomIn, "zoomInButton", "preview/zoomin", 319},
    {zqcloudptzwidget::ZoomOut, "zoomOutButton", "preview/zoomout", 316},
    {zqcloudptzwidget::FocusNear, "focusNearButton", "preview/focusnear", 1878},
    {zqcloudptzwidget::FocusFar, "focusFarButton", "preview/focusfar", 1877},
    {zqcloudptzwidget::IrisOpen, "irisOpenButton", "preview/irisadd", 15},
    {zqcloudptzwidget::IrisClose, "irisCloseButton", "preview/irisminus", 16},
};

// Reported: present with a value other than null.
bool reported(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return !value.isUndefined() && !value.isNull();
}

QJsonObject member(const QJsonObject &object, const char *key) { return object.value(QLatin1String(key)).toObject(); }

int boundedSpeed(const QJsonValue &value) { return qBound(kSpeedFloor, value.toInt(), kSpeedCeiling); }

zqclienttoolbutton *makeSpeedButton(QWidget *parent, const char *name, const char *picture)
{
    auto *button = new zqclienttoolbutton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(getPngPath(QLatin1String(picture)));
    button->setBaseSize(zqcloudptzwidget::kSpeedButtonSide, zqcloudptzwidget::kSpeedButtonSide);
    button->setBaseIconSize(QSize(zqcloudptzwidget::kSpeedButtonSide, zqcloudptzwidget::kSpeedButtonSide));
    button->setFixedSize(zqcloudptzwidget::kSpeedButtonSide, zqcloudptzwidget::kSpeedButtonSide);
    return button;
}

} // namespace

zqcloudptzwidget::zqcloudptzwidget(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setObjectName(QStringLiteral("zqcloudptzwidget"));
    buildForm();

    connect(m_turntable, &zqturnptzbutton::posPtzCurise, this, [this](NewDirectionFlags direction, bool start) {
        emit sendcloudptzctrl(direction, start, m_hasSpeed ? m_speedSlider->value() : -1);
    });
    connect(m_presetDelegate, &presetCruiseDelegate::addPoint, this, &zqcloudptzwidget::AddPresetPoint);
    connect(m_presetDelegate, &presetCruiseDelegate::callPoint, this, &zqcloudptzwidget::CallPresetPoint);
    connect(m_presetDelegate, &presetCruiseDelegate::deletePoint, this, &zqcloudptzwidget::DeletePresetPoint);
    connect(m_presetDelegate, &presetCruiseDelegate::renamePoint, this, &zqcloudptzwidget::RenamePresetPoint);
    connect(m_speedSlider, &zqclientslider::sliderClickSig, this,
            [this](int position, bool) { m_speedSlider->setToolTip(QString::number(position)); });
    connect(m_speedDown, &QAbstractButton::clicked, this,
            [this] { m_speedSlider->setValue(m_speedSlider->value() - 1, true); });
    connect(m_speedUp, &QAbstractButton::clicked, this,
            [this] { m_speedSlider->setValue(m_speedSlider->value() + 1, true); });
}

void zqcloudptzwidget::buildForm()
{
    auto *top = new QVBoxLayout(this);
    top->setSpacing(0);
    top->setContentsMargins(kMargin, kMargin, kMargin, kMargin);

    auto *turnRow = new QHBoxLayout;
    turnRow->setSpacing(0);
    turnRow->setContentsMargins(0, 0, 0, 0);
    m_turntable = new zqturnptzbutton(this);
    m_turntable->setObjectName(QStringLiteral("turntable"));
    m_turntable->setBaseSize(kTurntableSide, kTurntableSide);
    m_turntable->setFixedSize(kTurntableSide, kTurntableSide);
    m_turntable->setImage(getPngPath(QStringLiteral("preview/turntableptz")), kTurntableSide);
    turnRow->addStretch(1);
    turnRow->addWidget(m_turntable);
    turnRow->addStretch(1);
    top->addLayout(turnRow);

    zqclientsvgpushbtn **members[] = {&m_zoomIn, &m_zoomOut, &m_focusNear, &m_focusFar, &m_irisOpen, &m_irisClose};
    int index = 0;
    for (const LensLook &look : kLensLooks) {
        auto *button = new zqclientsvgpushbtn(this);
        button->setObjectName(QLatin1String(look.name));
        button->setProperty("ptzCode", look.code);
        button->setIcon(getPngPath(QLatin1String(look.picture)), QString(), kSpriteFrames);
        button->setToolTip(getLangText(look.tip));
        button->setBaseSize(kLensButtonWidth, kLensButtonHeight);
        button->setFixedSize(kLensButtonWidth, kLensButtonHeight);
        button->installEventFilter(this);
        *members[index++] = button;
    }
    auto *lens = new QGridLayout;
    lens->setSpacing(kLensSpacing);
    lens->setContentsMargins(0, 0, 0, 0);
    lens->addWidget(m_zoomIn, 0, 0);
    lens->addWidget(m_zoomOut, 0, 1);
    lens->addWidget(m_focusFar, 1, 0);
    lens->addWidget(m_focusNear, 1, 1);
    lens->addWidget(m_irisOpen, 2, 0);
    lens->addWidget(m_irisClose, 2, 1);

    m_speedSlider = new zqclientslider(this);
    m_speedSlider->setObjectName(QStringLiteral("speedSlider"));
    m_speedSlider->setOrientation(Qt::Horizontal);

    m_presetTable = new zqclientbasetableview(this);
    m_presetTable->setObjectName(QStringLiteral("presetTable"));
    m_presetModel = new presetCruiseModel(this);
    m_presetDelegate = new presetCruiseDelegate(this);
    m_presetTable->setModel(m_presetModel);
    m_presetTable->setItemDelegate(m_presetDelegate);
    m_presetTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_presetTable->setEditTriggers(QAbstractItemView::CurrentChanged);
    m_presetTable->horizontalHeader()->hide();
    m_presetTable->setBaseHeight(kTableHeight);
    m_presetTable->setFixedHeight(kTableHeight);
    m_presetTable->setColumnWidths({60, 0, 0, 80}, true);

    m_speedDown = makeSpeedButton(this, "speedDownButton", "preview/Speed-");
    m_speedUp = makeSpeedButton(this, "speedUpButton", "preview/Speed+");

    top->addLayout(lens);
    auto *speedRow = new QHBoxLayout;
    speedRow->addWidget(m_speedDown);
    speedRow->addWidget(m_speedSlider, 1);
    speedRow->addWidget(m_speedUp);
    top->addLayout(speedRow);
    top->addWidget(m_presetTable);
    top->addStretch(1);
}

zqclientsvgpushbtn *zqcloudptzwidget::lensButton(int code) const
{
    for (zqclientsvgpushbtn *button : {m_zoomIn, m_zoomOut, m_focusNear, m_focusFar, m_irisOpen, m_irisClose}) {
        if (button->property("ptzCode").toInt() == code)
            return button;
    }
    return nullptr;
}

bool zqcloudptzwidget::eventFilter(QObject *watched, QEvent *event)
{
    const int code = watched->property("ptzCode").toInt();
    if (code) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_heldLens = code;
            emit ptzFocusCtrl(code, true);
            break;
        case QEvent::MouseButtonRelease:
            m_heldLens = 0;
            emit ptzFocusCtrl(code, false);
            break;
        case QEvent::Leave:
        case QEvent::FocusOut:
        case QEvent::Hide:
        case QEvent::EnabledChange:
            if (m_heldLens == code)
                stopHeldLens();
            break;
        default:
            break;
        }
    }
    return zqclientbasewidget::eventFilter(watched, event);
}

void zqcloudptzwidget::hideEvent(QHideEvent *event)
{
    stopHeldLens();
    zqclientbasewidget::hideEvent(event);
}

void zqcloudptzwidget::stopHeldLens()
{
    const int code = m_heldLens;
    m_heldLens = 0;
    if (code)
        emit ptzFocusCtrl(code, false);
}

int zqcloudptzwidget::speedValue() const { return m_speedSlider->value(); }

void zqcloudptzwidget::applyPtzRange(const QJsonObject &capabilities, zqchanneldata *channel)
{
    if (channel != m_lastChannel) {
        m_rangeReceived = true;
        m_lastChannel = channel;
    }
    qInfo() << "analysisptzset recvobj:" << QJsonDocument(capabilities).toJson(QJsonDocument::Compact).left(2048);
    m_presetTable->setColumnHidden(kTimeColumn, true);

    const QJsonObject ptz = member(member(capabilities, "ptz_operation"), "items");
    m_hasDirection = reported(ptz, "ptz_direction_control");
    m_hasZoom = reported(ptz, "zoom_minus_add");
    m_hasFocus = reported(ptz, "focus_minus_add");
    m_hasIris = reported(ptz, "iris_minus_add");
    m_turntable->setVisible(m_hasDirection);
    m_zoomIn->setVisible(m_hasZoom);
    m_zoomOut->setVisible(m_hasZoom);
    m_focusFar->setVisible(m_hasFocus);
    m_focusNear->setVisible(m_hasFocus);
    m_irisOpen->setVisible(m_hasIris);
    m_irisClose->setVisible(m_hasIris);

    int low = kDefaultSpeedMin, high = kDefaultSpeedMax;
    m_hasSpeed = false;
    if (reported(capabilities, "more_operation")) {
        const QJsonObject more = member(member(capabilities, "more_operation"), "items");
        m_hasSpeed = reported(more, "speed");
        if (m_hasSpeed) {
            const QJsonObject speed = member(more, "speed");
            low = boundedSpeed(speed.value(QStringLiteral("min")));
            high = qMax(low, boundedSpeed(speed.value(QStringLiteral("max"))));
        }
    }
    m_speedSlider->setRange(low, high);
    m_speedSlider->setVisible(m_hasSpeed);
    m_speedDown->setVisible(m_hasSpeed);
    m_speedUp->setVisible(m_hasSpeed);

    const QJsonValue presets = member(member(member(capabilities, "preset_point_operation"), "items"),
                                      "preset_point_obj")
                                   .value(QStringLiteral("items"));
    m_hasPresets = presets.isArray() && !presets.toArray().isEmpty();
    m_presetTable->setVisible(m_hasPresets);
}

void zqcloudptzwidget::applyPtzSettings(const QJsonObject &settings)
{
    if (reported(settings, "preset_point_operation")) {
        const QJsonValue rows = member(settings, "preset_point_operation").value(QStringLiteral("preset_point_obj"));
        // Rows that are not objects are no presets; the model cuts an overlong list.
        QJsonArray presets;
        for (const QJsonValue &row : rows.toArray()) {
            if (row.isObject())
                presets.append(row);
        }
        m_presetModel->setPresets(presets, m_rangeReceived);
    }
    if (reported(settings, "more_operation")) {
        const QJsonObject more = member(settings, "more_operation");
        if (reported(more, "speed"))
            m_speedSlider->setValue(more.value(QStringLiteral("speed")).toInt(), true);
    }
    m_pointUse = settings.value(QStringLiteral("point_times_use")).toInt();
    if (m_rangeReceived)
        m_presetTable->viewport()->update();
}

int zqcloudptzwidget::panelHeight() const
{
    int height = kBaseHeight;
    if (m_hasDirection)
        height += kTurntableSide;
    height += kLensButtonHeight * (int(m_hasZoom) + int(m_hasFocus) + int(m_hasIris));
    if (m_hasSpeed)
        height += kSliderHeight;
    if (m_hasPresets)
        height += kTableHeight;
    qInfo() << "zqcloudptzwidget h:" << height;
    return height;
}

void zqcloudptzwidget::AddPresetPoint(int row, const QString &name, int)
{
    emit ptzPresetCtrlReq(row, PresetAdd, speedValue(), name);
}

void zqcloudptzwidget::CallPresetPoint(int row, const QString &name, int)
{
    if (m_pointUse == kWornOut) {
        zqclientmsgpopup::getInstance()->showMessage(getLangText(kWornOutText));
        return;
    }
    if (m_pointUse >= kWearAsk) {
        const QPointer<zqcloudptzwidget> alive(this);
        const bool goOn = zqPtzForm::confirm(this, kWearingText, kWearTitle, kGoOnText);
        // The panel may have gone while the question was open.
        if (!alive || !goOn)
            return;
    }
    emit ptzPresetCtrlReq(row, PresetCall, speedValue(), name);
}

void zqcloudptzwidget::DeletePresetPoint(int row, const QString &name, int)
{
    emit ptzPresetCtrlReq(row, PresetDelete, speedValue(), name);
}

void zqcloudptzwidget::RenamePresetPoint(int row, const QString &name, int)
{
    emit ptzPresetCtrlReq(row, PresetRename, speedValue(), name);
}
