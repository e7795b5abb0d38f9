#pragma once

#include "iwidgetbase.h"

#include <QTableWidget>

// Themed table with its own items; the look of zqclientbasetableview, single selection, no scroll bars.
class zqclientbasetablewidget : public QTableWidget, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientbasetablewidget(QWidget *parent = nullptr);

    void setColumnWidths(const QList<int> &widths, bool applyNow = false);
    void setRowHeight(double height);
    QFont baseFont() const { return m_baseFont; }
    void setCenterItem(int row, int column, QTableWidgetItem *item);
    double currentScale() const { return m_scale; }

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

private:
    QString m_background;
    QString m_alternate;
    QString m_selection;
    QString m_headerText;
    QString m_headerBackground;
    QString m_headerBorder;
    QFont m_baseFont;
    double m_scale = 1.0;
    double m_rowHeight = 34;
    double m_headerHeight = 32;
    double m_headerFontSize = 14;
    QList<int> m_columnWidths;
};
