#pragma once

#include "zqbasecombobox.h"

#include <QListWidget>

class Widget_Playback_CheckBox;

// The popup list of the record-type filter; tells when it hides, that is when the popup closes.
class RecordTypeListWidget : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    void listWidgetHide();

protected:
    void hideEvent(QHideEvent *event) override;
};

// The record-type filter of the playback pages: "all" and three record-type groups, each a fixed set of
// bits of the 32-bit record-type mask. The mask is reported when the popup closes.
class CheckComboBox : public zqbasecombobox
{
    Q_OBJECT
public:
    explicit CheckComboBox(QWidget *parent = nullptr);

    void setRecordTypes(uint mask, bool alternateLayout);
    uint recordTypes() const { return m_mask; }
    Widget_Playback_CheckBox *allRow() const { return m_rows[0]; }
    Widget_Playback_CheckBox *groupRow(int group) const { return m_rows[1 + group]; }
    QString summaryText() const;

    void showPopup() override;
    void hidePopup() override;

    enum Group { GroupA = 0, GroupB = 1, GroupC = 2 };
    static constexpr uint kAllTypes = 0xFFFFFFFFu;
    static constexpr uint kGroupBits[3] = {0x40001u, 0x41000Cu, 0x7927270u};
    static constexpr int kAllText = 14;
    static constexpr int kGroupTexts[3] = {156, 1, 2028};

signals:
    void chkChange(uint mask);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void recvChkAll(bool on);
    void recvChkOne(bool on);

private:
    void setText(const QString &text);
    void updateAllRow();

    RecordTypeListWidget *m_list = nullptr;
    Widget_Playback_CheckBox *m_rows[4] = {};
    QList<Widget_Playback_CheckBox *> m_groups; // B, C, A
    uint m_mask = kAllTypes;
    bool m_shown = false;
    int m_groupCSize = 12;
    int m_groupBSize = 4;
};
