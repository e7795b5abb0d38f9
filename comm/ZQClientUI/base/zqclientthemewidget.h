#pragma once

#include "zqclientbasewidget.h"

class QHBoxLayout;
class zqclientbaselabel;

// The title row of a sub-module panel: a coloured square, a title and room for buttons at the right end.
class zqclientthemewidget : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit zqclientthemewidget(QWidget *parent = nullptr);

    void setText(const QString &text);
    void setSquareColor(const QString &colour);
    QHBoxLayout *getLayout() const { return m_layout; }
    // The 96-dpi width the row needs for its square and title.
    int titleWidth() const;
    zqclientbaselabel *titleLabel() const { return m_title; }

    void updateStyleSheet(double scale) override;

private:
    zqclientbaselabel *m_square = nullptr;
    zqclientbaselabel *m_title = nullptr;
    QHBoxLayout *m_layout = nullptr;
    QStringList m_colours;
    QString m_text;
    int m_borderWidth = 1;
    int m_radius = 8;
};
