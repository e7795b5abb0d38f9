#include "tnfullscreenparamsetting.h"

#include "zqclientbaselabel.h"
#include "zqclientbasespinbox.h"
#include "zqclientconfig.h"
#include "zqclienticonpushbtn.h"
#include "zqlanguagetable.h"
#include "zqscreenlabel.h"

#include <QGuiApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

namespace {

constexpr int kDurationText = 2340;
constexpr int kScreenText = 2341;
constexpr int kSaveText = 715;
constexpr int kCancelText = 28;
constexpr int kSpinBaseWidth = 56;
constexpr int kButtonBaseWidth = 80;
constexpr int kMinBaseWidth = 320;
constexpr int kWidthPerScreen = 98;
constexpr int kWidthReserve = 44;

zqclientbaselabel *label(QWidget *parent, const QString &text)
{
    auto *item = new zqclientbaselabel(parent);
    item->setText(text);
    return item;
}

zqclienticonpushbtn *button(QWidget *parent, const QString &name, int text)
{
    auto *item = new zqclienticonpushbtn(getLangText(text), parent);
    item->setObjectName(name);
    item->setBaseWidth(kButtonBaseWidth);
    return item;
}

} // namespace

TNFullScreenParamSetting::TNFullScreenParamSetting(QWidget *parent)
    : Widget_DialogBase(parent)
{
    setObjectName(QStringLiteral("TNFullScreenParamSetting"));
    const zqClientConfig *config = zqClientConfig::instance();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);

    auto *timeRow = new QHBoxLayout;
    timeRow->setSpacing(8);
    timeRow->setContentsMargins(0, 0, 0, 0);
    m_time = new zqclientbasespinbox(this);
    m_time->setObjectName(QStringLiteral("m_spinTime"));
    m_time->setBaseWidth(kSpinBaseWidth);
    m_time->setRange(kMinSeconds, kMaxSeconds);
    m_time->setValue(readUserConfigInt(config->alarmPopupTime));
    timeRow->addWidget(label(this, getLangText(kDurationText)));
    timeRow->addWidget(m_time);
    timeRow->addWidget(label(this, QStringLiteral("(%1~%2)").arg(kMinSeconds).arg(kMaxSeconds)));
    timeRow->addStretch();
    layout->addLayout(timeRow);

    const QList<QScreen *> screens = QGuiApplication::screens();
    const int count = screens.size();
    if (count >= 1) {
        zqclientbaselabel *title = label(this, getLangText(kScreenText));
        title->setBaseHeight(kSpinBaseWidth);
        layout->addWidget(title);
        auto *screenRow = new QHBoxLayout;
        screenRow->setSpacing(8);
        for (int i = 0; i < count; ++i) {
            auto *tile = new zqScreenLabel(i + 1, this);
            m_screens.insert(i, tile);
            screenRow->addWidget(tile);
            connect(tile, &zqScreenLabel::sendClickedSig, this, [this, i] { selectScreen(i); });
        }
        layout->addLayout(screenRow, 1);
        const int own = qMax(0, screens.indexOf(screen()));
        const int selected = selectedScreenFor(readUserConfigInt(config->alarmPopupPosition), count, own);
        for (auto it = m_screens.cbegin(); it != m_screens.cend(); ++it)
            it.value()->setSelected(it.key() == selected, false);
    }

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->setContentsMargins(0, 0, 0, 0);
    zqclienticonpushbtn *saveButton = button(this, QStringLiteral("m_btnSave"), kSaveText);
    zqclienticonpushbtn *cancelButton = button(this, QStringLiteral("m_btnCancel"), kCancelText);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(saveButton, &QPushButton::clicked, this, &TNFullScreenParamSetting::save);
    connect(cancelButton, &QPushButton::clicked, this, &TNFullScreenParamSetting::cancel);

    setBaseSize(baseWidthFor(count), kBaseHeight);
}

int TNFullScreenParamSetting::baseWidthFor(int screens)
{
    return qMax(kWidthPerScreen * screens + kWidthReserve, kMinBaseWidth);
}

int TNFullScreenParamSetting::selectedScreenFor(int stored, int screens, int ownScreen)
{
    return stored < 0 || stored >= screens ? ownScreen : stored;
}

void TNFullScreenParamSetting::selectScreen(int screen)
{
    for (auto it = m_screens.cbegin(); it != m_screens.cend(); ++it)
        it.value()->setSelected(it.key() == screen, false);
}

void TNFullScreenParamSetting::save()
{
    const zqClientConfig *config = zqClientConfig::instance();
    QSettings *settings = getUserConfig();
    if (!settings) {
        qWarning() << "TNFullScreenParamSetting::save: the user settings are closed";
        emit doneRequest(-1, nullptr);
        return;
    }
    settings->setValue(config->alarmPopupTime.key, m_time->value());
    for (auto it = m_screens.cbegin(); it != m_screens.cend(); ++it) {
        if (it.value()->isSelected()) {
            settings->setValue(config->alarmPopupPosition.key, it.key());
            break;
        }
    }
    settings->sync();
    if (settings->status() != QSettings::NoError) {
        qWarning() << "TNFullScreenParamSetting::save: the user settings could not be written";
        emit doneRequest(-1, nullptr);
        return;
    }
    emit doneRequest(1, nullptr);
}

void TNFullScreenParamSetting::cancel() { emit doneRequest(-1, nullptr); }
