#include "deviceiteminfo.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QJsonDocument>
#include <QPointer>

namespace {

// Tickets handed to the adapter, on the GUI thread only; the adapter's thread sees numbers, never devices.
QHash<quintptr, QPointer<DeviceIteminfo>> &tickets()
{
    static QHash<quintptr, QPointer<DeviceIteminfo>> map;
    return map;
}

quintptr nextTicket()
{
    static quintptr next = 0;
    return ++next;
}

} // namespace

void *DeviceIteminfo::mobileDevTicket()
{
    const quintptr ticket = nextTicket();
    tickets().insert(ticket, this);
    return reinterpret_cast<void *>(ticket);
}

int DeviceIteminfo::readMobileDevAnswer(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > kMaxMobileDevAnswer)
        return -1;
    const QJsonObject answer = QJsonDocument::fromJson(text).object();
    const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    if (answer.value(QStringLiteral("msgType")).toString() != QLatin1String("setMobileDevInfo") || data.isEmpty())
        return -1;
    return data.value(QStringLiteral("result")).toString() == QLatin1String("success") ? 1 : 0;
}

int DeviceIteminfo::mobileDevAnswer(const char *data, int length, void *user)
{
    // The adapter's buffer is read no further than its length and a sane bound.
    const int size = data && length > 0 ? qMin(length, kMaxMobileDevAnswer + 1) : 0;
    const int result = readMobileDevAnswer(QByteArray(data, size));
    const quintptr ticket = reinterpret_cast<quintptr>(user);
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return 0;
    QMetaObject::invokeMethod(app, [ticket, result] {
        const QPointer<DeviceIteminfo> device = tickets().take(ticket);
        if (!device || result < 0) {
            qInfo() << "DeviceIteminfo::mobileDevAnswer dropped, device" << (device ? "present" : "gone")
                    << "result" << result;
            return;
        }
        emit device->SetUsbJsonData(result == 1);
    }, Qt::QueuedConnection);
    return 0;
}
