#pragma once

#include "zqclientbasedelegate.h"

// The delegate of the live-view tree rows: the icon of a role beside the name.
class zqPreviewModelDelege : public ZQClientBaseDelegate
{
    Q_OBJECT
public:
    zqPreviewModelDelege(bool flag, int iconRole, QObject *parent = nullptr);

    int iconRole() const { return m_iconRole; }
    bool flag() const { return m_flag; }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    bool m_flag;
    int m_iconRole;
};
