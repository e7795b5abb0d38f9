#pragma once

#include "zqclientbaseheaderview.h"

class QSvgRenderer;

// A header with a tri-state select-all check box in one section.
class zqclientcheckheaderview : public ZQClientBaseHeaderView
{
    Q_OBJECT
public:
    zqclientcheckheaderview(int checkColumn, Qt::Orientation orientation, QWidget *parent = nullptr);
    ~zqclientcheckheaderview() override;

    Qt::CheckState getCheckState() const { return m_state; }
    void setStateImage(int state, const QString &path);
    void clearStateImages();
    QRect checkBoxRect(int logicalIndex) const;
    double checkBoxSide() const { return m_side; }

    void setScale(double scale) override;

signals:
    void CheckStateChangeSig(Qt::CheckState state);

public slots:
    void onCheckStateChangeToTable(Qt::CheckState state);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Qt::CheckState m_state = Qt::Unchecked;
    int m_checkColumn;
    double m_side = 20;
    double m_baseSide = 20;
    QList<QSvgRenderer *> m_renderers;
    QList<QPixmap *> m_pixmaps;
};
