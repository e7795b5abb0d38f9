#pragma once

#include "iwidgetbase.h"

#include <QLineEdit>

class zqbytelengthvalidator;

// The kit's single-line input and base of every kit line edit: scaled font, margins and style sheet, and
// a UTF-8 byte limit (32 bytes by default). text() returns the text trimmed at both ends.
class zqclientbaselineedit : public QLineEdit, public IStyleSheetBase, public IWidgetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientbaselineedit(QWidget *parent = nullptr);

    void setMaxByteLength(int bytes);
    void setByteLimitEnabled(bool on);
    void setTextMargins(const QMargins &margins);
    void setTextMargins(int left, int top, int right, int bottom);
    QMargins baseTextMargins() const { return m_baseMargins; }
    void setBorderColors(const QColor &border, const QColor &hoverFocusBorder, const QColor &background);
    void setBorder(double width, double radius);
    void setBaseFont(const QFont &font) { m_baseFont = font; }
    QFont getBaseFont() const { return m_baseFont; }
    QString text() const;
    zqbytelengthvalidator *byteValidator() const { return m_validator; }
    double currentScale() const { return m_scale; }

    QSize sizeHint() const override;
    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QMargins m_baseMargins{10, 0, 10, 0};
    double m_scale = 1.0;
    QFont m_baseFont;
    QStringList m_colors; // border, border hovered or focused, background, text
    double m_metrics[2] = {1, 6};
    bool m_firstShow = true;
    zqbytelengthvalidator *m_validator = nullptr;
};
