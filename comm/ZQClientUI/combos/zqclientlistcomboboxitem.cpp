#include "zqclientlistcomboboxitem.h"

#include "zqclientbaselabel.h"
#include "zqclientsvgpushbtn.h"
#include "zqkitcommon.h"
#include "zqthemepath.h"

#include <QHBoxLayout>

zqClientListComboBoxItem::zqClientListComboBoxItem(qlonglong id, const QString &text, bool removable, QWidget *parent)
    : zqclientbasewidget(parent)
    , m_id(id)
    , m_text(text)
{
    m_label = new zqclientbaselabel(this);
    m_label->setElideText(true, Qt::ElideRight);
    m_label->setText(text);
    m_remove = new zqclientsvgpushbtn(this);
    m_remove->setIcon(getPngPath(QStringLiteral("common/tab_close")), QString(), 4, 2);
    m_remove->setBaseWidth(16);
    m_remove->setBaseHeight(16);
    m_remove->setVisible(removable);
    m_layout = new QHBoxLayout(this);
    m_layout->addWidget(m_label);
    m_layout->addStretch();
    m_layout->addWidget(m_remove);
    m_layout->setContentsMargins(10, 0, 6, 0);
    m_layout->setSpacing(2);
    connect(m_remove, &QPushButton::clicked, this, [this] { emit SignalRemoveItem(m_id); });
}

zqClientListComboBoxItem::~zqClientListComboBoxItem() { kitLog("zqClientListComboBoxItem::~zqClientListComboBoxItem\n"); }

void zqClientListComboBoxItem::mousePressEvent(QMouseEvent *) { emit SignalShowItem(m_id); }
