#include "zqwebengineview.h"

#include "zqclientbaselabel.h"
#include "zqdevicenameform.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace {

constexpr int kMaxHostLength = 253;

bool isHostName(const QString &host)
{
    static const QRegularExpression name(QStringLiteral(
        "^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
    return host.size() <= kMaxHostLength && name.match(host).hasMatch();
}

} // namespace

zqwebengineview::zqwebengineview(QWidget *parent)
    : zqclientbasewidget(parent)
{
    m_address = zqBuildDeviceNameForm(this);
}

void zqwebengineview::load(const QUrl &url)
{
    m_url = url;
    m_address->setText(url.toDisplayString());
}

QUrl zqwebengineview::deviceHomeUrl(const QString &address)
{
    QString host = address.trimmed();
    int port = -1;
    QHostAddress ip;
    if (host.startsWith(QLatin1Char('['))) {
        // [IPv6] or [IPv6]:port
        const int close = host.indexOf(QLatin1Char(']'));
        if (close < 0)
            return QUrl();
        const QString rest = host.mid(close + 1);
        host = host.mid(1, close - 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return QUrl();
            bool ok = false;
            port = rest.mid(1).toInt(&ok);
            if (!ok)
                return QUrl();
        }
        if (!ip.setAddress(host) || ip.protocol() != QAbstractSocket::IPv6Protocol)
            return QUrl();
    } else if (!ip.setAddress(host)) {
        const int colon = host.lastIndexOf(QLatin1Char(':'));
        if (colon > 0 && host.indexOf(QLatin1Char(':')) == colon) {
            bool ok = false;
            port = host.mid(colon + 1).toInt(&ok);
            if (!ok)
                return QUrl();
            host.truncate(colon);
        }
        if (!ip.setAddress(host) && !isHostName(host))
            return QUrl();
    }
    if (port != -1 && (port < 1 || port > 65535))
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host, QUrl::StrictMode);
    if (port != -1)
        url.setPort(port);
    url.setPath(QStringLiteral("/"));
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}
