#pragma once

#include <QObject>
#include <QRectF>

class QPainter;
class QPixmap;
class QSvgRenderer;

// Draws one state of a button image strip inside a cell.
class zqclientdelegatebtn : public QObject
{
    Q_OBJECT
public:
    explicit zqclientdelegatebtn(QObject *parent = nullptr);
    ~zqclientdelegatebtn() override;

    void setImage(const QString &path, int stateCount, int stripLayout);
    void paint(QPainter *painter, const QRect &cell, int state);
    static void drawRoundRect(QPainter *painter, const QRect &rect, const QColor &color, double radius);

    QRectF sliceRect() const { return m_sliceRect; }
    QRectF imageRect() const { return m_imageRect; }

private:
    int m_stateCount = 1;
    int m_stripLayout = 2;
    int m_state = 0;
    double m_sliceWidth = 48;
    double m_sliceHeight = 48;
    QRectF m_imageRect;
    QRectF m_sliceRect;
    QSvgRenderer *m_svg = nullptr;
    QPixmap *m_pixmap = nullptr;
};
