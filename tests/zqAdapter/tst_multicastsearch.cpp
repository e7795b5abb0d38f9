#include "multicast.pb.h"
#include "searchwork.h"
#include "zqdevsim.h"
#include "zqdevsimdevice.h"
#include "zqmulticastdevice.h"
#include "zqmulticastframe.h"
#include "zqmulticastsearch.h"
#include "zqmulticastsession.h"
#include "zqmulticasttestcipher.h"
#include "zqmulticastx25519.h"
#include "zqtestprocess.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtTest>

namespace {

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
    // Two interfaces with multicast, the first with two addresses.
    m_noNetns = zqEnterTestNetworkNamespace({
        {"tuntap", "add", "mc0", "mode", "tap"},
        {"link", "set", "mc0", "multicast", "on", "up"},
        {"addr", "add", "10.77.1.1/24", "dev", "mc0"},
        {"addr", "add", "10.77.1.2/24", "dev", "mc0"},
        {"tuntap", "add", "mc1", "mode", "tap"},
        {"link", "set", "mc1", "multicast", "on", "up"},
        {"addr", "add", "10.77.2.1/24", "dev", "mc1"},
    });
    m_netns = m_noNetns.isEmpty();
    if (!m_netns)
        qWarning("%s", qPrintable(m_noNetns));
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
    zqdevsim sim(zqTestMulticastFleet({"10.77.1.1", "10.77.2.1"}));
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
    // The key exchange of both sides is the real one.
    zqMulticastX25519 cipher;
    QVERIFY(cipher.valid());
    zqmulticastsession session(&cipher);
    connect(&search, &zqmulticastsearch::resvData, &session, &zqmulticastsession::receive);
    connect(&session, &zqmulticastsession::sendDatagram, &search, &zqmulticastsearch::sendSearchData);
    QSignalSpy ready(&search, &zqmulticastsearch::socketsReady);
    QSignalSpy replies(&search, &zqmulticastsearch::resvData);
    QMap<QString, zqMulticastDevice> found;
    connect(&session, &zqmulticastsession::deviceFound, this,
            [&](const zqMulticastDevice &d) { found.insert(d.name, d); });
    QVERIFY(ready.wait());
    QCOMPARE(ready[0][0].toStringList(), (QStringList{"10.77.1.1", "10.77.2.1"}));

    // Each device answers the copy of each interface, each answer sealed with its own nonce: no two are alike,
    // so the page sees all four, and keeps each device once.
    const QByteArray request = session.searchDatagram();
    search.sendSearchData(QByteArray());  // sends nothing: the first copy seen is the real request's
    for (int round = 1; round <= 2; ++round) {
        search.sendSearchData(request);
        QTRY_COMPARE(requests.count(), 2 * round);
        QCOMPARE(requests.first(), request);
        QCOMPARE(requests.last(), request);
        QTRY_COMPARE(replies.count(), 4 * round);
    }
    QCOMPARE(found.keys(), (QStringList{"Camera B", "Recorder A"}));
    QVERIFY(found["Recorder A"].activated);
    QVERIFY(!found["Camera B"].activated);
    QCOMPARE(found["Recorder A"].channels, 4);
    QCOMPARE(found["Recorder A"].mediaPort, quint16(sim.device(0)->mediaPort()));
    QCOMPARE(found["Camera B"].publicKey.size(), 44);
    QVERIFY(found["Camera B"].publicKey != found["Recorder A"].publicKey);

    QSignalSpy activated(&session, &zqmulticastsession::activated);
    search.sendSearchData(session.activate(found["Camera B"], "short"));
    QTRY_COMPARE(activated.count(), 1);
    QCOMPARE(activated[0][1].toInt(), int(multicast::SET_PWD_RULE_NOT_MET));
    search.sendSearchData(session.activate(found["Camera B"], "Good#pass1"));
    QTRY_COMPARE(activated.count(), 2);
    QVERIFY(zqmulticastsession::activationSucceeded(activated[1][1].toInt()));

    QSignalSpy changed(&session, &zqmulticastsession::networkChanged);
    const zqMulticastDevice a = found["Recorder A"];
    search.sendSearchData(session.changeNetwork(a, "admin", "wrong", "10.77.1.50", "255.255.255.0", "10.77.1.254", false));
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(changed[0][1].toInt(), int(multicast::UPDATE_AUTH_FAILED));
    search.sendSearchData(
        session.changeNetwork(a, "admin", "admin123", "10.77.1.50", "255.255.255.0", "10.77.1.254", false));
    QTRY_COMPARE(changed.count(), 2);
    QVERIFY(zqmulticastsession::networkChangeSucceeded(changed[1][1].toInt()));

    found.clear();
    search.sendSearchData(session.searchDatagram());
    QTRY_COMPARE(found.count(), 2);
    QVERIFY(found["Camera B"].activated);
    QCOMPARE(found["Recorder A"].ip, QString("10.77.1.50"));
    QCOMPARE(found["Recorder A"].gateway, QString("10.77.1.254"));
}

QTEST_GUILESS_MAIN(tst_multicastsearch)
#include "tst_multicastsearch.moc"
