#pragma once

#include "iwidgetbase.h"

#include <QCheckBox>

// The kit check box: theme indicator pictures, kit font and scaling, and a label elided to its space.
class zqclientbasecheckbox : public QCheckBox, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    zqclientbasecheckbox(const QString &text, QWidget *parent = nullptr);
    explicit zqclientbasecheckbox(QWidget *parent = nullptr);

    // Six theme picture names: unchecked, checked, partially checked, then the same three disabled.
    void setIndicatorImages(const QStringList &names);
    QFont getBaseFont() const { return m_baseFont; }
    void setBaseFont(const QFont &font) { m_baseFont = font; }

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void init();

    QFont m_baseFont;
    QString m_textColor;
    double m_indicatorSide = 20;
    QStringList m_images;
    QSize m_iconBaseSize{16, 16};
};
