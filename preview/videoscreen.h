#pragma once

#include <QWidget>

// The render surface of a live window: the player draws into it. With the native-surface mark it paints
// nothing itself; otherwise it paints the customer logo (when loaded) or the video-loss look. GUI thread only.
class VideoScreen : public QWidget
{
    Q_OBJECT
public:
    explicit VideoScreen(QWidget *parent = nullptr);

    void setNativeSurface(bool on);
    bool isNativeSurface() const { return m_native; }
    void setLogoShown(bool on);
    bool isLogoShown() const { return m_logo; }
    void setVideoLoss(bool lost);
    bool isVideoLoss() const { return m_videoLoss; }

    // Pictures the player painted into this surface since it was made.
    quint64 framesShown() const { return m_framesShown; }

    // Loaded once for the process under the customers that have them.
    static bool customerPicturesLoaded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_native = false;
    bool m_logo = false;
    bool m_videoLoss = false;
    quint64 m_framesShown = 0;
};
