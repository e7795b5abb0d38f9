#pragma once

#include "zqclienticonpushbtn.h"

// A small tile button that each click selects or deselects; the look follows the selection.
class zqchannelchoosebtn : public zqclienticonpushbtn
{
    Q_OBJECT
public:
    explicit zqchannelchoosebtn(QWidget *parent = nullptr);

    void setSelectedState(bool selected);
    bool isSelected() const { return m_selected; }

signals:
    void selectedStateChanged(bool selected);

private:
    void applyScheme();
    void rescale();

    bool m_selected = false;
};
