#pragma once

#include "zqclientbaseframe.h"

class QColor;

// Three segments under a password field that rate its text as empty, weak, medium or strong. It only
// informs: the dialogs check passwords by their own rules.
class Widget_CipherStrength : public zqclientbaseframe
{
    Q_OBJECT
public:
    enum Level { Empty = 0, Weak = 1, Medium = 2, Strong = 3 };
    static constexpr int kSegmentCount = 3;
    // Below this length every text is weak, whatever its characters.
    static constexpr int kMediumLength = 8;

    explicit Widget_CipherStrength(QWidget *parent = nullptr);

    static Level passwordLevel(const QString &text);
    Level level() const { return m_level; }
    QColor segmentColor(int index) const;

public slots:
    void onPasswordEditTextChange(const QString &text);

private:
    zqclientbaseframe *m_segments[kSegmentCount] = {};
    QColor m_colors[4]; // empty, weak, medium, strong
    Level m_level = Empty;
};
