#include "widget_playback_checkbox.h"

#include "widget_record_color.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbaselabel.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

Widget_Playback_CheckBox::Widget_Playback_CheckBox(QWidget *parent)
    : zqclientbasewidget(parent)
{
    m_check = new zqclientbasecheckbox(this);
    m_swatch = new Widget_Record_color(this);
    m_swatch->setBaseSize(12, 12);
    m_label = new zqclientbaselabel(this);
    m_label->setWordWrap(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 4, 0);
    row->setSpacing(6);
    row->addWidget(m_check);
    row->addWidget(m_swatch);
    row->addWidget(m_label, 1);
    connect(m_check, &QCheckBox::clicked, this, &Widget_Playback_CheckBox::report);
}

void Widget_Playback_CheckBox::setCheckInfo(const QString &text, const QColor &colour, bool allBox)
{
    m_label->setText(text);
    m_check->setTristate(allBox);
    m_swatch->setColor(colour);
    m_allBox = allBox;
}

bool Widget_Playback_CheckBox::isChecked() const
{
    return m_allBox ? m_check->checkState() == Qt::Checked : m_check->isChecked();
}

void Widget_Playback_CheckBox::setChecked(bool on) { m_check->setChecked(on); }
void Widget_Playback_CheckBox::setCheckState(Qt::CheckState state) { m_check->setCheckState(state); }
Qt::CheckState Widget_Playback_CheckBox::checkState() const { return m_check->checkState(); }
QString Widget_Playback_CheckBox::text() const { return m_label->getText(); }

void Widget_Playback_CheckBox::mouseReleaseEvent(QMouseEvent *)
{
    m_check->setCheckState(m_check->isChecked() ? Qt::Unchecked : Qt::Checked);
    report();
}

void Widget_Playback_CheckBox::report()
{
    if (m_check->checkState() == Qt::PartiallyChecked) {
        const QSignalBlocker block(m_check);
        m_check->setCheckState(Qt::Checked);
    }
    const bool on = m_check->checkState() == Qt::Checked;
    if (m_allBox)
        emit checkAll(on);
    else
        emit checked(on);
}
