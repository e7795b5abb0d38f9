#pragma once

#include "iwidgetbase.h"

#include <QScrollBar>

// The themed scroll bar every kit scroll area and item view installs for both orientations.
class zqclientscrollbar : public QScrollBar, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientscrollbar(QWidget *parent = nullptr);

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

private:
    QString m_track;
    QString m_handle;
    QString m_handlePressed;
};
