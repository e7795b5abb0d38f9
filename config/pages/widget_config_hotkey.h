#pragma once

#include "zqclientbasewidget.h"

#include <QList>
#include <QStringList>

class zqclientbasecombobox;
struct zqSettingItem;

// The hotkey tab of the configuration window: one key of F1-F12 and Ctrl+A-Ctrl+Z for each action of the main
// window, stored as key indices in UserConfig; two actions on one key are refused.
class widget_config_hotkey : public zqclientbasewidget
{
    Q_OBJECT
public:
    static constexpr int kTabText = 1415;
    static constexpr int kActionCount = 11;
    static constexpr int kFunctionKeys = 12;
    static constexpr int kLetterKeys = 26;
    static constexpr int kKeyCount = kFunctionKeys + kLetterKeys;
    static constexpr int kDuplicateText = 3692;
    static constexpr int kWriteFailedText = 5771;
    static constexpr int kPopupSeconds = 6;

    explicit widget_config_hotkey(QWidget *parent = nullptr);

    // "F1" to "F12", then "CTRL+A" to "CTRL+Z": the value stored is the index in this list.
    static QStringList keyNames();
    // The setting of each action, in row order.
    static QList<const zqSettingItem *> actionItems();

    // False, with nothing written, when two rows use one key.
    bool saveSettings();
    // Only the controls change; nothing is stored until saved.
    void restoreDefaults();

    QList<zqclientbasecombobox *> keyBoxes() const { return m_boxes; }

private:
    void initForm();

    QList<zqclientbasecombobox *> m_boxes;
};
