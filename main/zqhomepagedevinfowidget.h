#pragma once

#include "zqclientbaseframe.h"

class QColor;
class zqclientbaselabel;

// A small framed count tile: a title above a large number, coloured by its kind (0 total, 1 online,
// 2 offline) or by colours of the caller's own (kind 3).
class zqhomepagedevinfowidget : public zqclientbaseframe
{
    Q_OBJECT
public:
    enum Kind { KindTotal = 0, KindOnline = 1, KindOffline = 2, KindCustom = 3 };
    static constexpr int kBaseWidth = 84;
    static constexpr int kBaseHeight = 64;

    explicit zqhomepagedevinfowidget(QWidget *parent = nullptr);

    void setKind(int kind);
    int kind() const { return m_kind; }
    // Kinds 0 to 2 take their own colours (the kind is not stored); kind 3 takes text, background and border
    // from colours; any other kind changes only the title.
    void setInfo(int kind, const QString &title, const QColor &text, const QColor &background, const QColor &border);
    void setCount(int count);
    int getCount() const;
    QString title() const;
    QString backgroundColorName() const { return m_background; }
    QString borderColorName() const { return m_border; }

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

private:
    bool applyKindLook(int kind, bool withTitle);
    void applyColors(const QColor &text, const QColor &background, const QColor &border);

    int m_kind = KindTotal;
    zqclientbaselabel *m_title = nullptr;
    zqclientbaselabel *m_count = nullptr;
    QString m_background = QStringLiteral("#00000000");
    QString m_border = QStringLiteral("#00000000");
    double m_scale = 1.0;
};
