#pragma once

#include <QWidget>

// A picture switch of fixed size: one of two pictures, flipped by every mouse press.
class zqswitchcontrol : public QWidget
{
    Q_OBJECT
public:
    explicit zqswitchcontrol(QWidget *parent = nullptr);

    void setImages(const QString &offPath, const QString &onPath);
    void setChecked(bool checked, bool notify);
    bool isChecked() const { return m_checked; }

signals:
    void checkedChanged(bool checked);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_checked = false;
    QString m_off;
    QString m_on;
};
