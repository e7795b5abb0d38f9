#pragma once

#include "iwidgetbase.h"

#include <QFrame>

class QBoxLayout;
class zqclientbaselabel;

// Tile of the home page: a rounded, bordered frame with a picture and a caption that reports a click with
// its id and caption. Kind 2 is a large square tile; any other kind a row button with a right arrow.
class zqclienthometoolbutton : public QFrame, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    static constexpr int kLargeTile = 2;

    zqclienthometoolbutton(int kind, QWidget *parent = nullptr);

    void setIcon(const QString &path);
    void setText(const QString &text);
    QString text() const { return m_caption; }
    void setId(int id) { m_id = id; }
    int id() const { return m_id; }
    zqclientbaselabel *pictureLabel() const { return m_picture; }

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

signals:
    void mouseClicked(int id, QString caption);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_kind;
    zqclientbaselabel *m_captionLabel = nullptr;
    zqclientbaselabel *m_picture = nullptr;
    zqclientbaselabel *m_arrow = nullptr;
    int m_id = 0;
    QString m_caption;
    int m_spacing;
    QMargins m_margins;
    QBoxLayout *m_layout = nullptr;
    QStringList m_colors; // border, background, hover background
    double m_borderWidth = 1;
    double m_borderRadius = 8;
};
