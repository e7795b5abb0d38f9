#pragma once

#include "zqclientbaseframe.h"

// A small colour swatch: one filled rectangle with a thin black edge.
class Widget_Record_color : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit Widget_Record_color(QWidget *parent = nullptr);
    void setColor(const QColor &color) { m_color = color; }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};
