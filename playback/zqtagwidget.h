#pragma once

#include "widget_dialogbase.h"

class zqclientbaselabel;
class zqclientbaselineedit;
class zqclienticonpushbtn;

// The add-tag dialog content: the channel and the device time it tags, and the tag's name. Saving ends the
// dialog with 0, cancelling with -1; an empty name cannot be saved.
class zqtagwidget : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit zqtagwidget(QWidget *parent = nullptr);

    void setNameMaxLength(int length);
    void setTagInfo(const QString &channelName, const QString &timeText, const QString &tagName);
    QString getTagName() const;

    zqclientbaselineedit *nameEdit() const { return m_name; }
    zqclienticonpushbtn *saveButton() const { return m_save; }
    zqclienticonpushbtn *cancelButton() const { return m_cancel; }
    QString channelText() const;
    QString timeText() const;

private:
    zqclientbaselabel *m_channel;
    zqclientbaselabel *m_time;
    zqclientbaselineedit *m_name;
    zqclienticonpushbtn *m_save;
    zqclienticonpushbtn *m_cancel;
};
