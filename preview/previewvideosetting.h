#pragma once

#include "widget_dialogbase.h"

#include <QPointer>
#include <QSharedPointer>

class devBase;
class zqchanneldata;
class zqclientbaselabel;
class zqclienticonpushbtn;

// The live video settings of one window's channel, in the dialog the window opens. Its picture settings come
// with the video controls; it already names the channel and ends with its close button.
class PreviewVideoSetting : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit PreviewVideoSetting(QWidget *parent = nullptr);

    void setVideoInfo(const QSharedPointer<devBase> &adapter, zqchanneldata *channel);
    zqchanneldata *channel() const;
    zqclienticonpushbtn *closeButton() const { return m_close; }

private:
    QSharedPointer<devBase> m_adapter;
    QPointer<QObject> m_channel;
    zqclientbaselabel *m_name;
    zqclienticonpushbtn *m_close;
};
