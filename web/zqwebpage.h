#pragma once

#include "zqclientbasewidget.h"

#include <QPointer>

class DeviceIteminfo;
class zqclientbaselabel;

// The window of one device's web configuration pages. It shows the bound device's name until the pages are
// built.
class zqwebpage : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit zqwebpage(QWidget *parent = nullptr);

    // The widget over whose window the busy indicator shows.
    void setOwner(QWidget *owner) { m_owner = owner; }
    QWidget *owner() const { return m_owner; }
    // False when the page cannot be opened for that device.
    bool setDevice(DeviceIteminfo *device);
    DeviceIteminfo *device() const { return m_device; }
    // clientType -1 takes the client type from the vendor name.
    void startPage(int sdkKind, const QString &vendorName, const QString &language, int clientType);
    bool isStarted() const { return m_started; }
    // Stops (true) or restarts (false) the page's live stream.
    void pauseStream(bool pause);

signals:
    void webPageClose(DeviceIteminfo *device);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<QWidget> m_owner;
    DeviceIteminfo *m_device = nullptr;
    zqclientbaselabel *m_name = nullptr;
    bool m_started = false;
    QString m_language;
};
