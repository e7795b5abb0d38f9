#pragma once

#include "zqclientbaselabel.h"

// A clickable numbered screen tile of the full-screen alarm settings; a selected tile is larger and coloured.
class zqScreenLabel : public zqclientbaselabel
{
    Q_OBJECT
public:
    explicit zqScreenLabel(int number, QWidget *parent = nullptr);

    void setSelected(bool selected, bool force);
    bool isSelected() const { return m_selected; }

signals:
    void sendClickedSig();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyLook(bool selected);

    bool m_selected = false;
};
