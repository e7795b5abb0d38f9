#include "zqpreviewmodeldelege.h"

zqPreviewModelDelege::zqPreviewModelDelege(bool flag, int iconRole, QObject *parent)
    : ZQClientBaseDelegate(parent)
    , m_flag(flag)
    , m_iconRole(iconRole)
{
}

void zqPreviewModelDelege::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    ZQClientBaseDelegate::initStyleOption(option, index);
    const QVariant icon = index.data(m_iconRole);
    if (icon.canConvert<QIcon>() && !icon.value<QIcon>().isNull()) {
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = icon.value<QIcon>();
    }
}
