#pragma once

#include "zqclientbasewidget.h"

#include <QUrl>

class zqclientbaselabel;

// The browser view of a device reached only by its web address. It shows the address it was given to load
// until the web engine draws the page.
class zqwebengineview : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit zqwebengineview(QWidget *parent = nullptr);

    void load(const QUrl &url);
    QUrl url() const { return m_url; }

    // "http://" and the device's address (a host name or an IPv4 or IPv6 address, with an optional port);
    // an invalid URL for anything else, so that no path, user or second URL can ride along.
    static QUrl deviceHomeUrl(const QString &address);

private:
    QUrl m_url;
    zqclientbaselabel *m_address = nullptr;
};
