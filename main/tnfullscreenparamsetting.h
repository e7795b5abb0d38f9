#pragma once

#include "widget_dialogbase.h"

#include <QMap>

class zqScreenLabel;
class zqclientbasespinbox;

// The full-screen alarm settings: how long the full-screen alarm video stays up and on which screen.
// Ends with 1 after saving and -1 on cancel, when nothing is written.
class TNFullScreenParamSetting : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kMinSeconds = 1;
    static constexpr int kMaxSeconds = 300;
    static constexpr int kBaseHeight = 270;

    explicit TNFullScreenParamSetting(QWidget *parent = nullptr);

    // The content's base width for a desktop of that many screens.
    static int baseWidthFor(int screens);
    // The screen to select: the stored one while it exists, else the dialog's own.
    static int selectedScreenFor(int stored, int screens, int ownScreen);

    zqclientbasespinbox *timeSpinBox() const { return m_time; }
    zqScreenLabel *screenLabel(int screen) const { return m_screens.value(screen); }
    int screenCount() const { return m_screens.size(); }

public slots:
    void save();
    void cancel();

private:
    void selectScreen(int screen);

    zqclientbasespinbox *m_time = nullptr;
    QMap<int, zqScreenLabel *> m_screens;
};
