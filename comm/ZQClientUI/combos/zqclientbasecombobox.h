#pragma once

#include "iwidgetbase.h"

#include <QComboBox>

// The themed drop-down list: current text in a read-only line edit that shows its beginning, the box's
// tool tip equal to the current text, and every entry's tool tip equal to its text.
class zqclientbasecombobox : public QComboBox, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientbasecombobox(QWidget *parent = nullptr);

    QFont getBaseFont() const { return m_baseFont; }
    void setTextEditable();
    double currentScale() const { return m_scale; }

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

protected:
    // 96-dpi text margins: left, top, right, bottom.
    int m_textMargins[4] = {10, 0, 0, 0};

private:
    int entryIndent() const;

    double m_scale = 1.0;
    bool m_homeConnected = true;
    QMetaObject::Connection m_homeConnection;
    QFont m_baseFont;
    QStringList m_colors;
    QList<double> m_metrics;
    QSize m_iconBaseSize{24, 24};
};
