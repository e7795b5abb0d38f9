#pragma once

#include "zqclientbaselineedit.h"

class QHBoxLayout;
class zqclientbaselabel;

// A line edit with a picture inside its right end.
class zqclienticonlineedit : public zqclientbaselineedit, public IiconBase
{
    Q_OBJECT
public:
    explicit zqclienticonlineedit(QWidget *parent = nullptr);

    void setIcon(const QString &path) override;
    zqclientbaselabel *iconLabel() const { return m_label; }

    void setScale(double scale) override;

private:
    zqclientbaselabel *m_label = nullptr;
    QHBoxLayout *m_layout = nullptr;
    QSize m_iconSize{20, 20};
};
