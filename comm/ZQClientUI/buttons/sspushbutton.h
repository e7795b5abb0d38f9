#pragma once

#include <QPushButton>

// A push button styled by border images cut from one sprite picture, one slice per state; item delegates
// keep one to let the style paint their cell buttons. It can also swap its icon on hover, press and check.
class SSPushButton : public QPushButton
{
public:
    explicit SSPushButton(QWidget *parent = nullptr);

    void setBorderImageStyle(const QString &spritePath, int stripLayout, int frameSize, int styleKind, int firstSlice);
    void setHoverImage(const QString &path) { m_hover = path; }
    void setCheckedImage(const QString &path) { m_checkedImage = path; }
    QString normalImage() const { return m_normal; }
    // The slices "top right bottom left" of each frame of a sprite, in frame order.
    static QStringList borderSlices(const QSize &sprite, int stripLayout, int frameSize);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_normal;
    QString m_hover;
    QString m_checkedImage;
    bool m_checkedShown = false;
};
