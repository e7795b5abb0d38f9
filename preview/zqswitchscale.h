#pragma once

#include "zqclientbaseframe.h"

class QHBoxLayout;
class zqclientsvgpushbtn;

// The aspect-ratio pop-up: stretched to the window, original proportion, 4:3 or 16:9. It only reports the choice.
class zqswitchscale : public zqclientbaseframe
{
    Q_OBJECT
public:
    enum Mode { Stretch = 0, Original = 1, Scale43 = 2, Scale169 = 3 };
    static constexpr int kStretchTip = 2717;
    static constexpr int kOriginalTip = 2718;
    static constexpr int kScale43Tip = 2719;
    static constexpr int kScale169Tip = 2720;

    explicit zqswitchscale(QWidget *parent = nullptr);

    zqclientsvgpushbtn *button(Mode mode) const;

signals:
    void switchScale(int mode);

public slots:
    void onStretchClicked();
    void onOriginalClicked();
    void onScale43Clicked();
    void onScale169Clicked();

private:
    QHBoxLayout *horizontalLayout = nullptr;
    zqclientsvgpushbtn *m_pBtnStretch = nullptr;
    zqclientsvgpushbtn *m_pBtnOriginal = nullptr;
    zqclientsvgpushbtn *m_pBtnScale43 = nullptr;
    zqclientsvgpushbtn *m_pBtnScale169 = nullptr;
};
