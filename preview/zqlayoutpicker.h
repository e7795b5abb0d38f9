#pragma once

#include "zqclientbasewidget.h"

#include <QMap>
#include <QPair>

class zqclientbaseframe;
class zqclientsvgpushbtn;
class QGridLayout;

// The pop-up from which the operator picks a split-screen layout; it only reports the layout index.
class zqVideoScreenLayoutMenu : public zqclientbasewidget
{
    Q_OBJECT
public:
    static constexpr int kCustomButtonCount = 5;
    // Custom slots end at the manager's last layout; anything stored beyond it is not a layout.
    static constexpr int kLayoutLimit = 26;

    explicit zqVideoScreenLayoutMenu(QWidget *parent = nullptr);

    void setMaxLayout(int maxWindows);
    void updateCustomButtons();

    zqclientsvgpushbtn *editButton() const { return m_pBtnEdit; }
    zqclientsvgpushbtn *customButton(int k) const { return m_customButtons.value(k); }

signals:
    void currentIndexChanged(int index);
    void CustomLayRes(int index);

private slots:
    void LayoutResponse();
    void CustomEdit();
    void CustombtnResponse();

private:
    zqclientbaseframe *m_Frame = nullptr;
    QGridLayout *m_grid = nullptr;
    zqclientsvgpushbtn *m_pBtnEdit = nullptr;
    QList<zqclientsvgpushbtn *> m_customButtons;
    QMap<zqclientsvgpushbtn *, QPair<int, int>> fixedButtons; // window count, layout index
    QMap<zqclientsvgpushbtn *, int> customButtons;
};
