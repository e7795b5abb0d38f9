#pragma once

#include "iwidgetbase.h"

#include <QTableView>

class QVBoxLayout;
class zqclientbaselabel;

// Themed table over a page's model: coloured header, 34-pixel alternating rows, whole-row selection,
// column widths in 96-dpi pixels (0 stretches) and an optional "no data" display.
class zqclientbasetableview : public QTableView, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientbasetableview(QWidget *parent = nullptr);

    void setColumnWidths(const QList<int> &widths, bool applyNow = false);
    QList<int> columnWidths() const { return m_columnWidths; }
    void setRowHeight(double height);
    QFont baseFont() const { return m_baseFont; }
    void setBorderRadius(int radius) { m_borderRadius = radius; }
    void setModel(QAbstractItemModel *model) override;
    zqclientbaselabel *noDataText() const { return m_noDataText; }
    zqclientbaselabel *noDataPicture() const { return m_noDataPicture; }
    double currentScale() const { return m_scale; }

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

private slots:
    void rowsAboutToBeInsertedSlot();
    void rowsRemovedSlot();

private:
    QString m_background;
    QString m_alternate;
    QString m_selection;
    QString m_headerText;
    QString m_headerBackground;
    QString m_headerBorder;
    QString m_hover{QStringLiteral("#00000000")};
    QFont m_baseFont;
    double m_scale = 1.0;
    double m_rowHeight = 34;
    double m_headerHeight = 32;
    double m_headerFontSize = 14;
    QList<int> m_columnWidths;
    int m_borderRadius = 6;
    QVBoxLayout *m_noDataLayout = nullptr;
    zqclientbaselabel *m_noDataText = nullptr;
    zqclientbaselabel *m_noDataPicture = nullptr;
};
