#pragma once

#include "zqclientbaseframe.h"

#include <QPointer>

class zqchanneldata;

// The panorama popup over the live page's tool bar, bound to the selected window's channel.
class PanoramaPopupWidget : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit PanoramaPopupWidget(QWidget *parent = nullptr);

    void setChannel(zqchanneldata *channel);
    zqchanneldata *channel() const;

signals:
    void ResizeReq();
    void Hidden();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QPointer<QObject> m_channel;
};
