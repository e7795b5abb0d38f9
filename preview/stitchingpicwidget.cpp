#include "stitchingpicwidget.h"

#include "deviceiteminfo.h"
#include "stitchdoublespinbox.h"
#include "zqchanneldata.h"
#include "zqclientbaselabel.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqlanguagetable.h"

#include <QGridLayout>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {
constexpr int kTitleText = 3442;
constexpr int kUnitText = 3445;
constexpr int kReadFailedText = 3444;
constexpr int kSavedText = 2502;
constexpr int kSaveText = 221;
constexpr int kCancelText = 28;
constexpr int kTimeoutSeconds = 60;
constexpr int kMessageSeconds = 6;
constexpr double kBoxMaximum = double(std::numeric_limits<quint32>::max());
const char kReadPath[] = "/API/SystemConfig/ImageStitching/Get";
const char kWritePath[] = "/API/SystemConfig/ImageStitching/Set";

zqclienticonpushbtn *button(QWidget *parent, const char *name, int textId)
{
    auto *b = new zqclienticonpushbtn(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(getLangText(textId));
    b->setBaseSize(96, 28);
    return b;
}

// Device numbers are untrusted: only finite values the box can hold.
bool saneNumber(const QJsonValue &value)
{
    return value.isDouble() && std::isfinite(value.toDouble()) && value.toDouble() >= 0
           && value.toDouble() <= kBoxMaximum;
}

bool isGood(const QJsonObject &answer, int result)
{
    return result == 0 && answer.value(QStringLiteral("result")).toString() == QLatin1String("success");
}

void showMessage(int textId, bool success)
{
    zqclientmsgpopup::getInstance()->showMessage(getLangText(textId), success, 0, 0, kMessageSeconds);
}
} // namespace

StitchingPicWidget::StitchingPicWidget(zqchanneldata *channel, DeviceIteminfo *device, QWidget *parent)
    : Widget_DialogBase(parent)
    , m_channel(channel)
    , m_device(device)
{
    setObjectName(QStringLiteral("StitchingPicWidget"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(12);
    auto *title = new zqclientbaselabel(this);
    title->setObjectName(QStringLiteral("m_titlelab"));
    title->setText(getLangText(kTitleText));
    grid->addWidget(title, 0, 0);
    m_distance = new stitchdoublespinbox(this);
    m_distance->setObjectName(QStringLiteral("m_doubleSpinBox"));
    m_distance->setBaseSize(100, 32);
    m_distance->setDecimals(1);
    // Typed values are limited only when saved; the arrows stop at the device's range.
    m_distance->setRange(0, kBoxMaximum);
    grid->addWidget(m_distance, 0, 1);
    m_range = new zqclientbaselabel(this);
    m_range->setObjectName(QStringLiteral("m_rangeinfolab"));
    m_range->setTextFormat(Qt::PlainText);
    grid->addWidget(m_range, 0, 2, 1, 2);
    m_save = button(this, "m_savebtn", kSaveText);
    m_cancel = button(this, "m_cancelbtn", kCancelText);
    grid->addWidget(m_save, 1, 2);
    grid->addWidget(m_cancel, 1, 3);
    setDistanceRange(kMinDistance, kMaxDistance);
    m_distance->setValue(kMinDistance);
    if (device)
        connect(device, &DeviceIteminfo::SendtHttpStitchSig, this, &StitchingPicWidget::RecvHttpObjSigHttpStitch,
                Qt::UniqueConnection);
    connect(m_save, &QPushButton::clicked, this, &StitchingPicWidget::ChangeStitchValue, Qt::UniqueConnection);
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit doneRequest(-1, nullptr); });
    // Nothing can be saved before the device has told its distance; the frame's close still works.
    setEnabled(false);
    setBaseSize(474, 181);
    setScale(1.0);
    queryStitchDistance();
}

zqchanneldata *StitchingPicWidget::channel() const { return static_cast<zqchanneldata *>(m_channel.data()); }

DeviceIteminfo *StitchingPicWidget::device() const { return static_cast<DeviceIteminfo *>(m_device.data()); }

double StitchingPicWidget::roundToTenth(double value) { return std::round(value * 10) / 10; }

void StitchingPicWidget::setDistanceRange(double min, double max)
{
    if (!(min < max))
        return;
    m_lower = int(min);
    m_upper = int(max);
    m_distance->setStepBounds(m_lower, m_upper);
    m_range->setText(QStringLiteral("(%1~%2)%3")
                         .arg(QString::number(min, 'g'), QString::number(max, 'g'), getLangText(kUnitText)));
}

QString StitchingPicWidget::channelKey() const
{
    return device() && channel() ? device()->getDefaultChnName(channel()->m_channelNo) : QString();
}

void StitchingPicWidget::send(const QString &path, const QJsonObject &data, int command)
{
    DeviceIteminfo *d = device();
    zqdevsessionengine *engine = DeviceIteminfo::sessionEngine();
    // The cloud relay's road is not offered here: a cloud device's dialog stays disabled.
    if (!d || !channel() || d->isCloudDevice() || !engine)
        return;
    const QJsonObject body{{QStringLiteral("version"), QStringLiteral("1.0")}, {QStringLiteral("data"), data}};
    if (engine->sendApi(*d, path, body, command, kTimeoutSeconds))
        m_pending = command;
}

void StitchingPicWidget::queryStitchDistance()
{
    send(QLatin1String(kReadPath), QJsonObject{{QStringLiteral("channel"), channelKey()}}, kReadCommand);
}

void StitchingPicWidget::ChangeStitchValue()
{
    double value = m_distance->value();
    if (value < m_lower)
        value = m_lower;
    else if (value > m_upper)
        value = m_upper;
    const QJsonObject info{{channelKey(), QJsonObject{{QStringLiteral("ds_distance"), roundToTenth(value)}}}};
    send(QLatin1String(kWritePath), QJsonObject{{QStringLiteral("channel_info"), info}}, kWriteCommand);
}

void StitchingPicWidget::applyStitchInfo(const QJsonObject &answer)
{
    const QJsonObject infos =
        answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("channel_info")).toObject();
    const QJsonValue entry = infos.value(channelKey());
    if (entry.isObject()) {
        const QJsonObject info = entry.toObject();
        const QJsonValue distance = info.value(QStringLiteral("ds_distance"));
        if (saneNumber(distance))
            m_distance->setValue(roundToTenth(distance.toDouble()));
        const QJsonObject range = info.value(QStringLiteral("ds_distance_range")).toObject();
        const QJsonValue min = range.value(QStringLiteral("min"));
        const QJsonValue max = range.value(QStringLiteral("max"));
        if (saneNumber(min) && saneNumber(max))
            setDistanceRange(min.toDouble(), max.toDouble());
    }
    setEnabled(true);
}

void StitchingPicWidget::RecvHttpObjSigHttpStitch(int command, QJsonObject answer, int result)
{
    // The device's answers reach every dialog of the device: only the one that asked takes it.
    if (command != m_pending)
        return;
    m_pending = 0;
    if (command == kReadCommand) {
        const QJsonValue data = answer.value(QStringLiteral("data"));
        if (isGood(answer, result) && data.isObject() && !data.toObject().isEmpty()) {
            applyStitchInfo(answer);
            return;
        }
        showMessage(kReadFailedText, false);
        emit doneRequest(-1, nullptr);
    } else if (command == kWriteCommand) {
        if (isGood(answer, result))
            showMessage(kSavedText, true);
        emit doneRequest(1, nullptr);
    }
}
