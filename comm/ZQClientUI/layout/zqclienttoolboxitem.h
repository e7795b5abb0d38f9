#pragma once

#include "zqclientbaseframe.h"

class QHBoxLayout;
class zqclientbaselabel;

// The header row of one tool box page: a title and an open or closed arrow.
class zqClientToolBoxItem : public zqclientbaseframe
{
    Q_OBJECT
public:
    zqClientToolBoxItem(const QString &title, int index, QWidget *parent = nullptr);

    void setExpanded(bool open);
    bool isExpanded() const { return m_open; }
    int index() const { return m_index; }
    QString title() const { return m_title; }
    zqclientbaselabel *arrowLabel() const { return m_arrow; }

signals:
    void itemClicked(int index);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    zqclientbaselabel *m_titleLabel = nullptr;
    zqclientbaselabel *m_arrow = nullptr;
    QHBoxLayout *m_row = nullptr;
    QString m_title;
    int m_index;
    bool m_open = false;
};
