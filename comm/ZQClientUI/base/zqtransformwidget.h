#pragma once

#include <QMap>
#include <QPointer>
#include <QWidget>

class QPropertyAnimation;

// Turns between a front and a back page with a rotation about the vertical axis, like a card.
class zqtransformwidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double tranformY READ tranformY WRITE setTranformY NOTIFY tranformYChanged)
public:
    explicit zqtransformwidget(QWidget *parent = nullptr);

    void setFrontWidget(QWidget *page);
    void setBackWidget(QWidget *page);
    void startFlip();
    double tranformY() const { return m_angle; }
    void setTranformY(double angle);
    QPropertyAnimation *flipAnimation() const { return m_animation; }
    // The page shown at an angle: the back one between 90 and 180 and between 270 and 360 degrees.
    static bool showsBack(double angle);
    QWidget *pageAt(double angle) const;

    static constexpr int kFlipMs = 2000;

signals:
    void tranformYChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_angle = 0;
    QPropertyAnimation *m_animation = nullptr;
    QMap<QString, QPointer<QWidget>> m_pages;
};
