#pragma once

#include "fisheyecombtype.h"
#include "zqclientbasewidget.h"

#include <QList>
#include <QMap>

class zqclientbaseframe;
class zqclientbaseradiobtn;
class zqclientstackedwidget;
class zqclientsvgpushbtn;

// The fisheye mode selector: mount tabs over pages of view-combination buttons; it only reports the choice.
class zqfisheyemodewidget : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit zqfisheyemodewidget(QWidget *parent = nullptr);

    void setFisheyeMode(FISHEYE_COMB_TYPE_E value);
    void resetToDefault();

    zqclientsvgpushbtn *modeButton(int value) const { return modeButtons.value(value); }
    const QList<zqclientbaseradiobtn *> &tabs() const { return tabButtons; }
    zqclientstackedwidget *pages() const { return m_stackedWidget; }

signals:
    void setFisheyeModeReq(FISHEYE_COMB_TYPE_E value);
    void hideFisheye();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void onModeClicked(int value, bool checked);
    zqclientbasewidget *buildPage(const QString &name, const QString &prefix, const QList<int> &values,
                                  QList<zqclientsvgpushbtn *> &pageButtons);

    QList<zqclientbaseradiobtn *> tabButtons;
    QList<zqclientsvgpushbtn *> ceilButtons;
    QList<zqclientsvgpushbtn *> wallButtons;
    QList<zqclientsvgpushbtn *> desktopButtons;
    QList<zqclientsvgpushbtn *> tiltButtons;
    zqclientbaseframe *m_pTabBar = nullptr;
    zqclientstackedwidget *m_stackedWidget = nullptr;
    QMap<int, zqclientsvgpushbtn *> modeButtons;
};
