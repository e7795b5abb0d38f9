#pragma once

#include "zqclientbaseframe.h"

#include <QList>
#include <QPointer>

class QHBoxLayout;
class Widget_Video_Controlbar_Menu;
class zqclientsvgpushbtn;

// Strip of icon buttons laid over the bottom of a video window. The owner creates the buttons, decides in
// its updateBtnStatus() slot which are shown and handles their clicks; the bar only places the shown ones in
// a centred row and moves those that do not fit into a popup opened by a "more" button.
class Widget_Video_Controlbar : public zqclientbaseframe
{
    Q_OBJECT
public:
    // Fit metrics in 96-dpi pixels; the fit uses the nominal width for every button.
    static constexpr int kMargin = 4;
    static constexpr int kSpacing = 4;
    static constexpr int kButtonWidth = 24;
    static constexpr int kBaseHeight = 30;
    static constexpr int kFirstShowDelayMs = 50;

    Widget_Video_Controlbar(QWidget *parent, const QList<zqclientsvgpushbtn *> &buttons);

    void relayoutButtons();
    void removeButtons(const QList<zqclientsvgpushbtn *> &buttons);
    bool isMenuShown() const;
    QRect menuGeometry() const;
    void hideMenu();

    // How many buttons fit in a bar of the given width at the given scale, the "more" button included.
    static int fitCount(int width, double scale);
    zqclientsvgpushbtn *moreButton() const { return m_moreButton; }

signals:
    void controlBarWasHiden();
    void updateBtnStatus();

public slots:
    void showMenu();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    double effectiveScale() const;

    QHBoxLayout *m_layout = nullptr;
    // Guarded: an owner may delete a button it handed over.
    QList<QPointer<zqclientsvgpushbtn>> m_buttons;
    zqclientsvgpushbtn *m_moreButton = nullptr;
    Widget_Video_Controlbar_Menu *m_menu = nullptr;
    bool m_firstShowPending = true;
};
