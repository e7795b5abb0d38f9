#include "zqclientcheckcomboboxitem.h"

#include "zqclientbasecheckbox.h"
#include "zqclientbaselabel.h"

#include <QHBoxLayout>

namespace {
void toggle(zqclientbasecheckbox *check)
{
    // Partial and unchecked become checked; checked becomes unchecked.
    check->setCheckState(check->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}
} // namespace

zqclientcheckcomboboxitem::zqclientcheckcomboboxitem(QWidget *parent, int value, const QString &text, const QString &colour)
    : QWidget(parent)
    , m_value(value)
{
    m_check = new zqclientbasecheckbox(this);
    m_swatch = new zqclientbaselabel(this);
    m_swatch->setBaseSize(16, 16);
    if (colour.isEmpty())
        m_swatch->hide();
    else
        m_swatch->setBackgroundColor(QColor(colour));
    m_text = new zqclientbaselabel(this);
    m_text->setElideText(true, Qt::ElideRight);
    m_text->setText(text);
    m_layout = new QHBoxLayout(this);
    m_layout->addWidget(m_check);
    m_layout->addWidget(m_swatch);
    m_layout->addWidget(m_text, 1);
    m_layout->setContentsMargins(4, 0, 0, 0);
    m_layout->setSpacing(4);
    connect(m_check, &QCheckBox::clicked, this, &zqclientcheckcomboboxitem::CheckBoxStateChanged);
}

Qt::CheckState zqclientcheckcomboboxitem::checkState() const { return m_check->checkState(); }
bool zqclientcheckcomboboxitem::isChecked() const { return m_check->isChecked(); }
void zqclientcheckcomboboxitem::setCheckState(Qt::CheckState state) { m_check->setCheckState(state); }
QString zqclientcheckcomboboxitem::text() const { return m_text->getText().trimmed(); }

void zqclientcheckcomboboxitem::applyScale(double s)
{
    m_check->setScale(s);
    m_text->setScale(s);
    m_swatch->setScale(s);
    m_layout->setContentsMargins(int(4 * s), 0, 0, 0);
    m_layout->setSpacing(int(4 * s));
}

void zqclientcheckcomboboxitem::mouseReleaseEvent(QMouseEvent *)
{
    toggle(m_check);
    update();
    emit CheckBoxStateChanged();
}

zqClientMultipleComboBoxItem::zqClientMultipleComboBoxItem(QWidget *parent, int id, const QString &text)
    : QWidget(parent)
    , m_textValue(text)
    , m_id(quint8(id))
{
    m_check = new zqclientbasecheckbox(this);
    m_text = new zqclientbaselabel(this);
    m_text->setElideText(true, Qt::ElideRight);
    m_text->setText(text);
    m_text->setToolTip(text);
    m_layout = new QHBoxLayout(this);
    m_layout->addWidget(m_check);
    m_layout->addWidget(m_text);
    m_layout->setContentsMargins(4, 0, 0, 0);
    m_layout->setSpacing(4);
    connect(m_check, &QCheckBox::clicked, this, &zqClientMultipleComboBoxItem::CheckBoxStateChanged);
}

Qt::CheckState zqClientMultipleComboBoxItem::checkState() const { return m_check->checkState(); }
void zqClientMultipleComboBoxItem::setCheckState(Qt::CheckState state) { m_check->setCheckState(state); }

void zqClientMultipleComboBoxItem::mouseReleaseEvent(QMouseEvent *event)
{
    toggle(m_check);
    update();
    emit CheckBoxStateChanged();
    QWidget::mouseReleaseEvent(event);
}
