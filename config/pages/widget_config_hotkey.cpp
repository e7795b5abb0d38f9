#include "widget_config_hotkey.h"

#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqconfigpageform.h"
#include "zqlanguagetable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSettings>
#include <QVBoxLayout>

namespace {

constexpr int kLabelTexts[widget_config_hotkey::kActionCount] = {2743, 131, 213, 276, 4, 630, 843, 440, 274, 1411, 1042};
constexpr int kTourRow = 5;
constexpr int kDovrelTourText = 2625;
constexpr int kLabelHeight = 20;
constexpr int kBoxWidth = 400;
constexpr int kSpacing = 12;

} // namespace

widget_config_hotkey::widget_config_hotkey(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setObjectName(QStringLiteral("widget_config_hotkey"));
    initForm();
}

QStringList widget_config_hotkey::keyNames()
{
    QStringList names;
    for (int i = 1; i <= kFunctionKeys; ++i)
        names << QStringLiteral("F%1").arg(i);
    for (int i = 0; i < kLetterKeys; ++i)
        names << QStringLiteral("CTRL+") + QChar(QLatin1Char('A').unicode() + i);
    return names;
}

QList<const zqSettingItem *> widget_config_hotkey::actionItems()
{
    const zqClientConfig *c = zqClientConfig::instance();
    return {&c->hotkeyRecordType,  &c->hotkeyOpenPreview, &c->hotkeyOpenPlayBack, &c->hotkeyOpenSystem,
            &c->hotkeyOpenEvent,   &c->hotkeyOpenMoniton, &c->hotkeyOpenEquipment, &c->hotkeyLockScreen,
            &c->hotkeySwitchUser,  &c->hotkeyAlarmSound,  &c->hotkeyLocalRecord};
}

void widget_config_hotkey::initForm()
{
    const QStringList keys = keyNames();
    const QList<const zqSettingItem *> items = actionItems();
    const bool dovrel = zqClientConfig::instance()->isCustomer(CUSTOMER_DOVREL);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(48, 32, 0, 0);
    auto *column = new QVBoxLayout;
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(kSpacing);
    grid->setVerticalSpacing(kSpacing);
    column->addLayout(grid);
    column->addStretch();
    outer->addLayout(column);
    outer->addStretch();

    for (int row = 0; row < kActionCount; ++row) {
        const int text = row == kTourRow && dovrel ? kDovrelTourText : kLabelTexts[row];
        zqclientbaselabel *label = zqConfigPageForm::fieldLabel(this, "hotkeyLabel", text);
        label->setObjectName(QStringLiteral("hotkeyLabel%1").arg(row));
        label->setBaseHeight(kLabelHeight);
        auto *box = new zqclientbasecombobox(this);
        box->setObjectName(QStringLiteral("hotkeyBox%1").arg(row));
        box->setBaseWidth(kBoxWidth);
        box->setMinimumWidth(kBoxWidth);
        box->addItems(keys);
        const int stored = readUserConfigInt(*items.at(row));
        box->setCurrentIndex(stored >= 0 && stored < kKeyCount ? stored : -1);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        m_boxes << box;
    }
}

bool widget_config_hotkey::saveSettings()
{
    QList<int> taken;
    for (const zqclientbasecombobox *box : qAsConst(m_boxes)) {
        const int index = box->currentIndex();
        // Rows left without a key share nothing.
        if (index >= 0 && taken.contains(index)) {
            zqclientmsgpopup::getInstance()->showMessage(getLangText(kDuplicateText), false, 0, 0, kPopupSeconds);
            return false;
        }
        taken << index;
    }
    const QList<const zqSettingItem *> items = actionItems();
    QSettings *settings = getUserConfig();
    for (int row = 0; row < kActionCount; ++row)
        settings->setValue(items.at(row)->key, taken.at(row));
    settings->sync();
    if (settings->status() == QSettings::NoError)
        return true;
    zqclientmsgpopup::getInstance()->showMessage(getLangText(kWriteFailedText), false, 0, 0, kPopupSeconds);
    return false;
}

void widget_config_hotkey::restoreDefaults()
{
    const QList<const zqSettingItem *> items = actionItems();
    for (int row = 0; row < kActionCount; ++row)
        m_boxes.at(row)->setCurrentIndex(items.at(row)->def.toInt());
}
