#pragma once

#include <QObject>
#include <QSize>

class QScreen;

// Decides the scale of every kit window from its screen and keeps it right when the window moves to
// another screen or a screen's scaling or size changes.
class adaptiveDpiServer : public QObject
{
    Q_OBJECT
public:
    static adaptiveDpiServer *getInstance();
    static adaptiveDpiServer *instance() { return getInstance(); }
    void start();
    void watchScreens() { start(); }

    static double getScale(QScreen *screen);
    static double calcScale(QScreen *screen);
    // The rule behind calcScale: logical dpi, screen size and work area size in device pixels.
    static double calcScaleFor(double logicalDpi, const QSize &screenSize, const QSize &availableSize);

    static constexpr double kReferenceDpi = 96;
    static constexpr int kReferenceWidth = 1920;
    static constexpr int kReferenceHeight = 1080;
    static constexpr int kMinWindowWidth = 1280;
    static constexpr int kMinWindowHeight = 800;
    static constexpr double kSmallestScale = 0.6;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void updateWindowScaleByScreen(QScreen *screen);
    void logicalDpiChange(double dpi);
    void availableGeometryChangedSlot(const QRect &rect);
    void screenAddedSlot(QScreen *screen);
    void screenRemovedSlot(QScreen *screen);
    void screenChangedSlot(QScreen *screen);

private:
    adaptiveDpiServer();
    void connectScreen(QScreen *screen);

    bool m_started = false;
};
