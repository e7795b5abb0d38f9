#pragma once

#include "iwidgetbase.h"

#include <QPixmap>
#include <QSplashScreen>
#include <QTimer>

class QVBoxLayout;
class zqclientbaselabel;

// The start splash shown while the main window loads its data; it also shows the repair of record files that
// an earlier run left open.
class zqsplashscreen : public QSplashScreen, public IWidgetBase
{
    Q_OBJECT
public:
    static constexpr int kDotIntervalMs = 1000;
    static constexpr int kLoadingText = 124;
    static constexpr int kRepairText = 1053;

    zqsplashscreen();
    void setScale(double scale) override;
    QString text() const;
    QString progressText() const;
    bool isProgressShown() const;

public slots:
    void updateRepairLocalRecFiles(int total);
    void updateCurRepairLocalRecFile(int current);

private:
    void nextDots();

    QPixmap m_background;
    zqclientbaselabel *m_text = nullptr;
    zqclientbaselabel *m_progress = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QString m_progressFormat;
    int m_total = 0;
    int m_dots = 0;
    QTimer m_dotTimer;
};

// A kit label of the splashes: base height 20, 16 pixels, theme colour 2, weight 57.
zqclientbaselabel *newSplashLabel(QWidget *parent);
// The text followed by one to three dots, by the counter; the counter goes on.
QString splashDots(const QString &text, int *counter);
