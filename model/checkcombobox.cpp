#include "checkcombobox.h"

#include "widget_playback_checkbox.h"
#include "zqclientconfig.h"
#include "zqlanguagetable.h"

#include <QLineEdit>
#include <QStyledItemDelegate>

constexpr uint CheckComboBox::kGroupBits[3];
constexpr int CheckComboBox::kGroupTexts[3];

namespace {

struct GroupLayout
{
    QList<int> standard;
    QList<int> alternate;
};

// The bits counted for each group when a mask is handed in; group C's click mask also has bit 6.
const GroupLayout kCounted[3] = {{{0, 18}, {0, 13}},
                                 {{2, 3, 16, 22}, {1, 2, 10, 14}},
                                 {{4, 5, 9, 12, 13, 14, 17, 20, 23, 24, 25, 26}, {3, 4, 6, 7, 8, 9, 12, 15, 16, 17, 18, 20}}};
const int kGroupASize = 2;

} // namespace

void RecordTypeListWidget::hideEvent(QHideEvent *event)
{
    QListWidget::hideEvent(event);
    emit listWidgetHide();
}

CheckComboBox::CheckComboBox(QWidget *parent)
    : zqbasecombobox(parent)
{
    m_list = new RecordTypeListWidget(this);
    const QColor colours[4] = {QColor(16, 170, 16), QColor(0, 128, 0), QColor(255, 120, 0), QColor(0, 180, 255)};
    const int texts[4] = {kAllText, kGroupTexts[GroupA], kGroupTexts[GroupB], kGroupTexts[GroupC]};
    for (int i = 0; i < 4; ++i) {
        auto *item = new QListWidgetItem(m_list);
        item->setSizeHint(QSize(180, i == 3 ? 25 : 35));
        item->setToolTip(getLangText(texts[i]));
        auto *row = new Widget_Playback_CheckBox(m_list);
        row->setChecked(true);
        row->setCheckInfo(getLangText(texts[i]), colours[i], i == 0);
        m_list->setItemWidget(item, row);
        m_rows[i] = row;
    }
    m_list->setCurrentRow(0);
    m_groups = {m_rows[2], m_rows[3], m_rows[1]};
    setItemDelegate(new QStyledItemDelegate(this));
    setModel(m_list->model());
    setView(m_list);
    setEditable(true);
    const zqClientConfig *config = zqClientConfig::instance();
    m_groupCSize = config && config->isCustomer(CUSTOMER_HARLIN) ? 1 : 12;
    m_groupBSize = 4;
    connect(m_rows[0], &Widget_Playback_CheckBox::checkAll, this, &CheckComboBox::recvChkAll);
    for (int i = 1; i < 4; ++i)
        connect(m_rows[i], &Widget_Playback_CheckBox::checked, this, &CheckComboBox::recvChkOne);
}

void CheckComboBox::setText(const QString &text)
{
    if (QLineEdit *edit = lineEdit()) {
        edit->setText(text);
        edit->setReadOnly(true);
    }
}

void CheckComboBox::recvChkAll(bool on)
{
    m_mask = on ? kAllTypes : 0;
    for (int i = 1; i < 4; ++i) {
        m_rows[i]->setChecked(on);
        m_rows[i]->update();
    }
}

void CheckComboBox::updateAllRow()
{
    int checkedGroups = 0;
    for (int i = 1; i < 4; ++i)
        checkedGroups += m_rows[i]->checkState() == Qt::Checked;
    m_rows[0]->setCheckState(checkedGroups == 0 ? Qt::Unchecked : checkedGroups == 3 ? Qt::Checked : Qt::PartiallyChecked);
}

void CheckComboBox::recvChkOne(bool on)
{
    auto *row = qobject_cast<Widget_Playback_CheckBox *>(sender());
    for (int group = 0; group < 3; ++group) {
        if (row == m_rows[1 + group])
            m_mask = on ? (m_mask | kGroupBits[group]) : (m_mask & ~kGroupBits[group]);
    }
    updateAllRow();
}

QString CheckComboBox::summaryText() const
{
    if (m_rows[0]->checkState() == Qt::Checked)
        return getLangText(kAllText);
    auto ticked = [this](int group) { return m_rows[1 + group]->checkState() != Qt::Unchecked; };
    QString text;
    if (ticked(GroupB))
        text += getLangText(kGroupTexts[GroupB]) + QStringLiteral("; ");
    if (ticked(GroupA))
        text += getLangText(kGroupTexts[GroupA]) + QStringLiteral("; ");
    if (ticked(GroupC))
        text += getLangText(kGroupTexts[GroupC]);
    return text;
}

void CheckComboBox::hidePopup()
{
    setText(summaryText());
    emit chkChange(m_mask);
    QComboBox::hidePopup();
}

void CheckComboBox::showPopup()
{
    setText(QString());
    QComboBox::showPopup();
}

void CheckComboBox::showEvent(QShowEvent *event)
{
    zqbasecombobox::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        setText(getLangText(kAllText));
    }
}

void CheckComboBox::setRecordTypes(uint mask, bool alternateLayout)
{
    m_mask = mask;
    if (mask == kAllTypes) {
        m_rows[0]->setCheckState(Qt::Checked);
        emit m_rows[0]->checkAll(true);
        setText(getLangText(kAllText));
        return;
    }
    if (mask == 0) {
        m_rows[0]->setCheckState(Qt::Unchecked);
        emit m_rows[0]->checkAll(false);
        m_mask = 0;
        setText(QStringLiteral(" "));
        return;
    }
    const int expected[3] = {kGroupASize, m_groupBSize, m_groupCSize};
    for (int group = 0; group < 3; ++group) {
        const QList<int> &bits = alternateLayout ? kCounted[group].alternate : kCounted[group].standard;
        int count = 0;
        for (int bit : bits)
            count += (mask >> bit) & 1;
        Qt::CheckState state = Qt::Unchecked;
        if (count == expected[group])
            state = Qt::Checked;
        else if (count > 0 && count < expected[group])
            state = Qt::PartiallyChecked;
        m_rows[1 + group]->setCheckState(state);
    }
    updateAllRow();
    setText(summaryText());
}
