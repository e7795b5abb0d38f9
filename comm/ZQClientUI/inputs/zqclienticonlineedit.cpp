#include "zqclienticonlineedit.h"

#include "zqclientbaselabel.h"

#include <QHBoxLayout>

zqclienticonlineedit::zqclienticonlineedit(QWidget *parent)
    : zqclientbaselineedit(parent)
{
}

void zqclienticonlineedit::setIcon(const QString &path)
{
    if (path.isEmpty())
        return;
    if (!m_label) {
        m_label = new zqclientbaselabel(this);
        m_layout = new QHBoxLayout(this);
        m_layout->addStretch();
        m_layout->addWidget(m_label);
        m_layout->setAlignment(Qt::AlignRight);
        m_layout->setContentsMargins(0, 0, 4, 0);
    }
    m_label->setImage(path);
    m_label->setBaseWidth(m_iconSize.width());
    m_label->setBaseHeight(m_iconSize.height());
    QMargins margins = baseTextMargins();
    margins.setRight(m_iconSize.width() + margins.right() / 4);
    setTextMargins(margins);
}

void zqclienticonlineedit::setScale(double s)
{
    zqclientbaselineedit::setScale(s);
    if (m_label) {
        m_label->setScale(s);
        m_layout->setContentsMargins(0, 0, int(4 * s), 0);
    }
}
