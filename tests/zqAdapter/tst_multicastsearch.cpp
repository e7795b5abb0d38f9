#include "multicast.pb.h"
#include "searchwork.h"
#include "zqdevsim.h"
#include "zqdevsimdevice.h"
#include "zqdevsimmulticast.h"
#include "zqmulticastdevice.h"
#include "zqmulticastframe.h"
#include "zqmulticastsearch.h"
#include "zqtestprocess.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtTest>

#include <sched.h>

#include <cstring>

namespace {
// A stand-in key exchange: the transport never looks into the bytes, so any reversible sealing serves.
std::string xorWith(const std::string &key, std::string data)
{
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = char(data[i] ^ key[i % key.size()]);
    return data;
}

class testCipher : public zqdevsimmcastcipher
{
public:
    std::string publicKey(int device) override { return "device-key-" + std::to_string(device); }
    bool seal(int, const std::string &peer, const std::string &plain, std::string *cipher) override
    {
        if (peer.empty())
            return false;
        *cipher = xorWith(peer, plain);
        return true;
    }
    bool open(int, const std::string &peer, const std::string &cipher, std::string *plain) override
    {
        return seal(0, peer, cipher, plain);
    }
};

const std::string kClientKey = "client-key";

QList<zqMulticastInterface> loopbackEntries(const QList<QStringList> &perInterface)
{
    QList<zqMulticastInterface> out;
    for (const QStringList &addresses : perInterface) {
        zqMulticastInterface i{QNetworkInterface::interfaceFromName(QStringLiteral("lo")), QStringLiteral("lo"),
                               QString(), {}};
        for (const QString &a : addresses)
            i.addresses.append(QHostAddress(a));
        out.append(i);
    }
    return out;
}

QByteArray searchDatagram()
{
    std::string datagram;
    zqmulticast::frame(zqmulticast::searchRequest("00000000-0000-0000-0000-000000000001", kClientKey, ""), &datagram);
    return QByteArray::fromStdString(datagram);
}
}  // namespace

class tst_multicastsearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void oneSocketPerInterface();
    void duplicatesDroppedUntilNextRequest();
    void passingOnFollowsStopAndSend();
    void searchInNamespace();

private:
    bool m_netns = false;
    QString m_noNetns;
};

// Everything runs in a network namespace of the test's own, so no datagram reaches a real network.
void tst_multicastsearch::initTestCase()
{
    if (::unshare(CLONE_NEWNET) != 0) {
        m_noNetns = QStringLiteral("no network namespace (%1); runs on loopback only").arg(strerror(errno));
        qWarning("%s", qPrintable(m_noNetns));
        return;
    }
    const QList<QStringList> setup = {
        {"link", "set", "lo", "up"},
        {"tuntap", "add", "mc0", "mode", "tap"},
        {"link", "set", "mc0", "multicast", "on", "up"},
        {"addr", "add", "10.77.1.1/24", "dev", "mc0"},
        {"addr", "add", "10.77.1.2/24", "dev", "mc0"},
        {"tuntap", "add", "mc1", "mode", "tap"},
        {"link", "set", "mc1", "multicast", "on", "up"},
        {"addr", "add", "10.77.2.1/24", "dev", "mc1"},
    };
    for (const QStringList &args : setup) {
        const zqChildResult r = zqRunChild(QStringLiteral("ip"), args);
        if (!r.finished || r.exitCode != 0) {
            QVERIFY2(args[2] != QLatin1String("lo"), "the loopback of the new namespace does not come up");
            m_noNetns = QStringLiteral("ip %1 failed: %2").arg(args.join(' '), QString::fromLocal8Bit(r.output));
            return;
        }
    }
    m_netns = true;
}

void tst_multicastsearch::oneSocketPerInterface()
{
    SearchWork work(
        [] { return loopbackEntries({{"127.0.0.1", "127.0.0.2", "127.0.0.3"}, {"::1", "127.0.0.4"}}); });
    QSignalSpy ready(&work, &SearchWork::udpReady);
    work.init_udp();
    QCOMPARE(ready.count(), 1);
    QCOMPARE(ready[0][0].toStringList(), (QStringList{"127.0.0.2", "127.0.0.4"}));
    const quint16 port = ready[0][1].value<quint16>();
    QVERIFY2(port >= 10000 && port < 50000, qPrintable(QString::number(port)));
}

void tst_multicastsearch::duplicatesDroppedUntilNextRequest()
{
    SearchWork work([] { return loopbackEntries({{"127.0.0.2"}, {"127.0.0.4"}}); });
    QSignalSpy ready(&work, &SearchWork::udpReady);
    QSignalSpy received(&work, &SearchWork::recvDataSig);
    work.init_udp();
    const quint16 port = ready[0][1].value<quint16>();
    QUdpSocket device;
    QVERIFY(device.bind(QHostAddress(QStringLiteral("127.0.0.5")), 0));
    // A reply on both sockets, then a marker behind it on the second: when the marker is in, so is the copy.
    auto answerTwice = [&](const QByteArray &reply, const QByteArray &marker) {
        device.writeDatagram(reply, QHostAddress(QStringLiteral("127.0.0.2")), port);
        device.writeDatagram(reply, QHostAddress(QStringLiteral("127.0.0.4")), port);
        device.writeDatagram(marker, QHostAddress(QStringLiteral("127.0.0.4")), port);
        QTRY_VERIFY(!received.isEmpty() && received.last()[0].toByteArray() == marker);
    };
    answerTwice("reply", "m1");
    QCOMPARE(received.count(), 2);
    QCOMPARE(received[0][0].toByteArray(), QByteArray("reply"));

    work.sendWorkRes(QByteArray());  // empty: sends nothing and keeps the filter
    answerTwice("reply", "m2");
    QCOMPARE(received.count(), 3);

    work.sendWorkRes("request");
    answerTwice("reply", "m3");
    QCOMPARE(received.count(), 5);
    QCOMPARE(received[3][0].toByteArray(), QByteArray("reply"));
}

void tst_multicastsearch::passingOnFollowsStopAndSend()
{
    zqmulticastsearch search(nullptr, [] { return QList<zqMulticastInterface>(); });
    QSignalSpy passed(&search, &zqmulticastsearch::resvData);
    search.recvSearchWork("a");
    search.stopSearch();
    search.recvSearchWork("b");
    search.sendSearchData(QByteArray());
    search.recvSearchWork("c");
    QCOMPARE(passed.count(), 2);
    QCOMPARE(passed[0][0].toByteArray(), QByteArray("a"));
    QCOMPARE(passed[1][0].toByteArray(), QByteArray("c"));
}

void tst_multicastsearch::searchInNamespace()
{
    if (!m_netns)
        QSKIP(qPrintable(m_noNetns));
    auto cipher = std::make_shared<testCipher>();
    zqdevsimconfig config;
    zqdevsimdeviceconfig recorder;
    recorder.name = "Recorder A";
    recorder.channels = 4;
    zqdevsimdeviceconfig camera;
    camera.name = "Camera B";
    camera.kind = "ipc";
    camera.channels = 1;
    camera.activated = false;
    config.devices = {recorder, camera};
    config.multicastInterfaces = {"10.77.1.1", "10.77.2.1"};
    config.multicastCipher = cipher;
    zqdevsim sim(config);
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());

    // Sees each request as the devices do: one copy from each interface.
    QUdpSocket listener;
    QVERIFY(listener.bind(QHostAddress::AnyIPv4, zqmulticast::kPort, QUdpSocket::ShareAddress));
    for (const char *name : {"mc0", "mc1"})
        QVERIFY(listener.joinMulticastGroup(QHostAddress(zqmulticast::kGroup), QNetworkInterface::interfaceFromName(name)));
    QList<QByteArray> requests;
    connect(&listener, &QUdpSocket::readyRead, this, [&] {
        while (listener.hasPendingDatagrams())
            requests.append(listener.receiveDatagram().data());
    });

    zqmulticastsearch search;
    QSignalSpy ready(&search, &zqmulticastsearch::socketsReady);
    QSignalSpy replies(&search, &zqmulticastsearch::resvData);
    QVERIFY(ready.wait());
    QCOMPARE(ready[0][0].toStringList(), (QStringList{"10.77.1.1", "10.77.2.1"}));

    const QByteArray request = searchDatagram();
    for (int round = 1; round <= 2; ++round) {
        search.sendSearchData(request);
        QTRY_COMPARE(requests.count(), 2 * round);
        QCOMPARE(requests.last(), request);
        QTRY_COMPARE(replies.count(), 2 * round);
    }
    QMap<QString, zqMulticastDevice> found;
    for (const QList<QVariant> &r : qAsConst(replies)) {
        multicast::Multicast envelope;
        QVERIFY(zqmulticast::unframe(r[0].toByteArray().toStdString(), &envelope));
        QCOMPARE(envelope.body_case(), multicast::Multicast::kReply);
        multicast::DecReply plain;
        QVERIFY(plain.ParseFromString(xorWith(kClientKey, envelope.reply().cipher_data())));
        zqMulticastDevice d;
        QVERIFY(zqMulticastDevice::read(plain, QByteArray::fromStdString(envelope.public_key()), &d));
        found.insert(d.name, d);
    }
    QCOMPARE(found.keys(), (QStringList{"Camera B", "Recorder A"}));
    QVERIFY(found["Recorder A"].activated);
    QVERIFY(!found["Camera B"].activated);
    QCOMPARE(found["Recorder A"].channels, 4);
    QCOMPARE(found["Recorder A"].mediaPort, quint16(sim.device(0)->mediaPort()));
    QCOMPARE(found["Camera B"].publicKey, QByteArray("device-key-1"));
}

QTEST_GUILESS_MAIN(tst_multicastsearch)
#include "tst_multicastsearch.moc"
