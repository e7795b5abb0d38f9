#pragma once

#include "zqclientbaseframe.h"

#include <QList>
#include <QPointer>

class QHBoxLayout;
class QLayout;
class QVBoxLayout;

// Popup of a control bar's buttons that do not fit in the bar: two rows, the bar fills only the first.
class Widget_Video_Controlbar_Menu : public zqclientbaseframe
{
    Q_OBJECT
public:
    Widget_Video_Controlbar_Menu(QWidget *parent, const QList<QWidget *> &row1, const QList<QWidget *> &row2);

    void setButtons(const QList<QWidget *> &row1, const QList<QWidget *> &row2);
    void rebuild();
    QList<QWidget *> row1() const;
    // Whether the owner left the widget shown: reparenting hides a widget, but only an explicit hide counts.
    static bool ownerVisible(const QWidget *widget);
    // Takes every item out of a layout; the widgets stay alive.
    static void clearLayout(QLayout *layout);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Guarded: an owner may delete a button while it sits here.
    QList<QPointer<QWidget>> m_row1;
    QList<QPointer<QWidget>> m_row2;
    QVBoxLayout *m_layout = nullptr;
    QHBoxLayout *m_row1Layout = nullptr;
    QHBoxLayout *m_row2Layout = nullptr;
};
