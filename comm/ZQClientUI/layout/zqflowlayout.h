#pragma once

#include <QLayout>
#include <QStyle>

// Places its items left to right and wraps; margins and spacings follow the kit's scale.
class zqFlowlayout : public QLayout
{
    Q_OBJECT
public:
    zqFlowlayout(QWidget *parent, int margin = -1, int hSpacing = -1, int vSpacing = -1);
    explicit zqFlowlayout(int margin = -1, int hSpacing = -1, int vSpacing = -1);
    ~zqFlowlayout() override;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    virtual void setScale(double scale);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &rect) override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    int horizontalSpacing() const;
    int verticalSpacing() const;
    void setRowMode(bool on) { m_rowMode = on; }
    double scale() const { return m_scale; }

private:
    int doLayout(const QRect &rect, bool place) const;
    int doLayoutImmediate(const QRect &effective, const QRect &rect, bool place) const;
    int doLayoutRows(const QRect &effective, const QRect &rect, bool place) const;
    int smartSpacing(QStyle::PixelMetric metric) const;

    QList<QLayoutItem *> m_items;
    bool m_rowMode = false;
    int m_hSpace;
    int m_vSpace;
    QMargins m_baseMargins;
    double m_scale = 1.0;
};
