#pragma once

#include "iwidgetbase.h"

#include <QToolButton>

// The themed tool button: a theme icon with optional text and colours per state; flat and transparent
// by default, or the primary icon-button look after setDefaultColors.
class zqclienttoolbutton : public QToolButton, public IWidgetBase, public IStyleSheetBase, public IiconBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclienttoolbutton(QWidget *parent = nullptr);
    ~zqclienttoolbutton() override;

    void setIcon(const QString &path) override;
    void setDefaultColors();
    void setBackgroundColors(const QColor &normal, const QColor &hover = QColor(), const QColor &pressed = QColor(),
                             const QColor &disabled = QColor());
    void setPadding(double normal, double pressed);
    void setMargin(double normal, double pressed);
    void setBaseIconSize(const QSize &size) { m_iconBaseSize = size; }
    void setBaseFont(const QFont &font) { m_baseFont = font; }
    QFont getBaseFont() const { return m_baseFont; }
    void refreshStyleSheet() { updateStyleSheet(m_scale); }

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

private:
    bool m_iconButtonLook = false;
    QFont m_baseFont;
    QSize m_iconBaseSize{16, 16};
    QStringList m_textColors;
    QStringList m_backgrounds;
    QString m_borderColor;
    double m_borderWidth = 0;
    double m_borderRadius = 0;
    double m_padding[2] = {0, 1};
    double m_margin[2] = {0, 1};
    QPixmap *m_pixmap = nullptr;
    double m_scale = 1.0;
};
