#include "searchwork.h"

#include "zqmulticastframe.h"

#include <QDateTime>
#include <QDebug>
#include <QRandomGenerator>
#include <QUdpSocket>

namespace {
constexpr quint16 kPortBase = 10000;
constexpr quint32 kPortSpan = 40000;
constexpr int kMaxPortAttempts = 999;
constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;
const QAbstractSocket::BindMode kBindMode = QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;
}  // namespace

SearchWork::SearchWork(zqMulticastInterfaceSource source) : m_source(std::move(source))
{
    qRegisterMetaType<QHostAddress>();
}

QList<zqMulticastInterface> SearchWork::hostInterfaces()
{
    QList<zqMulticastInterface> out;
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : all) {
        zqMulticastInterface entry{i, i.name(), i.hardwareAddress(), {}};
        const auto entries = i.addressEntries();
        for (const QNetworkAddressEntry &e : entries)
            entry.addresses.append(e.ip());
        out.append(entry);
    }
    return out;
}

void SearchWork::init_udp()
{
    const QHostAddress group(QString::fromLatin1(zqmulticast::kGroup));
    const QList<zqMulticastInterface> interfaces = m_source ? m_source() : hostInterfaces();
    quint16 port = 0;
    QStringList bound;
    for (const zqMulticastInterface &i : interfaces) {
        for (const QHostAddress &address : i.addresses) {
            if (address.protocol() != QAbstractSocket::IPv4Protocol || address.toString() == QLatin1String("127.0.0.1"))
                continue;
            auto *socket = new QUdpSocket(this);
            int count = 0;
            bool ok = false;
            if (port) {
                ok = socket->bind(address, port, kBindMode);
            } else {
                QRandomGenerator random(quint32(QTime(0, 0).secsTo(QTime::currentTime())));
                for (int attempt = 1; attempt <= kMaxPortAttempts && !ok; ++attempt) {
                    const auto candidate = quint16(kPortBase + random.generate() % kPortSpan);
                    ok = socket->bind(address, candidate, kBindMode);
                    if (ok) {
                        port = candidate;
                        count = attempt;
                    }
                }
            }
            qDebug() << "SearchWork::init_udp" << "ip:" << address.toString() << "result:" << ok;
            if (!ok) {
                delete socket;
                continue;
            }
            m_sockets.append(socket);
            bound.append(address.toString());
            const bool joined = socket->joinMulticastGroup(group, i.interface);
            qDebug() << "SearchWork::init_udp" << "MulticastGroup:" << joined;
            socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBufferBytes);
            connect(socket, &QUdpSocket::readyRead, this, &SearchWork::readPendingDatagrams);
            qDebug() << "SearchWork::init_udp" << "ip:" << address.toString() << "LocalPort:" << port
                     << "count:" << count << "name:" << i.name << "mac:" << i.mac;
            break;
        }
    }
    emit udpReady(bound, port);
}

void SearchWork::stoprecvData() {}

void SearchWork::sendWorkRes(QByteArray request)
{
    if (request.isEmpty())
        return;
    m_received.clear();
    const QHostAddress group(QString::fromLatin1(zqmulticast::kGroup));
    for (QUdpSocket *socket : qAsConst(m_sockets)) {
        const qint64 written = socket->writeDatagram(request, group, zqmulticast::kPort);
        qDebug() << request.toHex()
                 << QStringLiteral("send data len:%1 time:%2")
                        .arg(written)
                        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    }
}

void SearchWork::readPendingDatagrams()
{
    auto *socket = qobject_cast<QUdpSocket *>(sender());
    if (!socket || !socket->hasPendingDatagrams())
        return;
    QByteArray data(int(qMax<qint64>(socket->pendingDatagramSize(), 0)), '\0');
    QHostAddress from;
    quint16 fromPort = 0;
    const qint64 n = socket->readDatagram(data.data(), data.size(), &from, &fromPort);
    if (n < 0)
        return;
    data.truncate(int(n));
    if (m_received.contains(data))
        return;
    m_received.append(data);
    emit recvDataSig(data, from);
}
