#pragma once

#include "iwidgetbase.h"

#include <QMargins>
#include <QPoint>
#include <QPushButton>

class QFrame;
class QHBoxLayout;
class QPropertyAnimation;
class zqclientbaseframe;
class zqclientbaselabel;
class zqclientbaselineedit;
class zqclientsvgpushbtn;

// One page tab of a title bar: icon, title, optional inline title editor and close button. It follows the
// mouse sideways while dragged and glides back home when released; the title bar decides where home is.
class zqtitlebartabbtn : public QPushButton, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqtitlebartabbtn(QWidget *parent = nullptr);

    void setIcons(const QString &checkedIcon, const QString &normalIcon);
    QString icon(bool checked) const { return checked ? m_checkedIcon : m_normalIcon; }
    void setText(const QString &text);
    QString text() const { return m_text; }
    void setCloseVisible(bool visible);
    bool isCloseVisible() const { return m_closeShown; }
    void setEditable(bool editable);
    bool isEditable() const { return m_editShown; }
    void setMovable(bool movable) { m_movable = movable; }
    bool isMovable() const { return m_movable; }
    void setHomePos(const QPoint &pos) { m_homePos = pos; }
    QPoint homePos() const { return m_homePos; }
    void animateHome();
    void setLines(bool left, bool right);
    int preferredWidth() const { return m_preferredWidth; }
    // The icon path shown now.
    QString currentIcon() const { return m_currentIcon; }
    zqclientbaselineedit *titleEditor() const { return m_editor; }

    QSize sizeHint() const override;
    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

    static constexpr int kBaseHeight = 36;
    static constexpr int kIconSize = 24;
    static constexpr int kButtonWidth = 16;
    static constexpr int kExtraWidth = 26;
    static constexpr int kHomeAnimationMs = 200;

signals:
    void moveTab(QPoint globalPos);
    void presseTab(QPoint globalPos);
    void CloseRequested();
    void BtnTextChanged();

public slots:
    void UpdateBtnIcon();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void updatePreferredWidth();
    void startEditing();
    void onUserChanged();

    bool m_movable = false;
    bool m_pressed = false;
    QPoint m_homePos;
    QPoint m_pressPos;
    int m_frameSpacing = 8;
    QMargins m_frameMargins{10, 0, 10, 0};
    int m_preferredWidth = 0;
    double m_scale = 1.0;
    QString m_currentIcon;
    QString m_normalIcon;
    QString m_checkedIcon;
    QString m_text;
    QPropertyAnimation *m_homeAnimation = nullptr;
    zqclientbaselineedit *m_editor = nullptr;
    bool m_editShown = false;
    bool m_closeShown = true;

    QHBoxLayout *horizontalLayout = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    zqclientbaselabel *m_leftSpacer = nullptr;
    zqclientbaselabel *m_rightSpacer = nullptr;
    zqclientbaselabel *m_LabLineLeft = nullptr;
    zqclientbaselabel *m_LabLineRight = nullptr;
    zqclientbaseframe *m_Frame = nullptr;
    zqclientbaselabel *m_LabIcon = nullptr;
    zqclientbaselabel *m_LabText = nullptr;
    zqclientsvgpushbtn *m_ToolBtnEdit = nullptr;
    zqclientsvgpushbtn *m_ToolBtnClose = nullptr;
};
