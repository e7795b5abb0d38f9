#include "x25519.h"
#include "zqtesthome.h"

namespace {

std::string raw(const char *hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QByteArray hexOf(const std::string &s) { return QByteArray(s.data(), int(s.size())).toHex(); }

const char kAlicePrivate[] = "77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a";
const char kAlicePublic[] = "8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a";
const char kBobPrivate[] = "5dab087e624a8a4b79e17f8b83800ee66f3bb1292618b6fd1c2f8b27ff88e0eb";
const char kBobPublic[] = "de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f";
const char kShared[] = "4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742";

struct Owner
{
    void *context = createX25519();
    ~Owner() { destroyX25519(context); }
};

} // namespace

class tst_x25519 : public QObject
{
    Q_OBJECT
private slots:
    void knownAnswer_data();
    void knownAnswer();
    void encryptBetweenTwoPairs();
    void seal_data();
    void seal();
    void sealRefusesAndKeepsOut_data();
    void sealRefusesAndKeepsOut();
    void base64();
};

void tst_x25519::knownAnswer_data()
{
    // RFC 7748 sections 5.2 and 6.1; the base point 9 gives the public key.
    QTest::addColumn<QByteArray>("scalar");
    QTest::addColumn<QByteArray>("point");
    QTest::addColumn<QByteArray>("result");
    const QByteArray basePoint = QByteArray("09") + QByteArray(62, '0');
    QTest::newRow("5.2 first") << QByteArray("a546e36bf0527c9d3b16154b82465edd62144c0ac1fc5a18506a2244ba449ac4")
                               << QByteArray("e6db6867583030db3594c1a424b15f7c726624ec26b3353b10a903a6d0ab1c4c")
                               << QByteArray("c3da55379de9c6908e94ea4df28d084f32eccf03491c71f754b4075577a28552");
    QTest::newRow("alice public") << QByteArray(kAlicePrivate) << basePoint << QByteArray(kAlicePublic);
    QTest::newRow("bob public") << QByteArray(kBobPrivate) << basePoint << QByteArray(kBobPublic);
    QTest::newRow("alice shared") << QByteArray(kAlicePrivate) << QByteArray(kBobPublic) << QByteArray(kShared);
    QTest::newRow("bob shared") << QByteArray(kBobPrivate) << QByteArray(kAlicePublic) << QByteArray(kShared);
    QTest::newRow("small-order point") << QByteArray(kAlicePrivate) << QByteArray(64, '0') << QByteArray();
}

void tst_x25519::knownAnswer()
{
    QFETCH(QByteArray, scalar);
    QFETCH(QByteArray, point);
    QFETCH(QByteArray, result);
    std::string shared;
    QCOMPARE(x25519Agree(raw(scalar.constData()), raw(point.constData()), shared), !result.isEmpty());
    QCOMPARE(hexOf(shared), result);
}

void tst_x25519::encryptBetweenTwoPairs()
{
    Owner client;
    Owner device;
    Owner stranger;
    QVERIFY(client.context && device.context && stranger.context);
    const std::string clientKey = getPublicKey(client.context, true);
    const std::string deviceKey = getPublicKey(device.context, true);
    QCOMPARE(clientKey.size(), size_t(44));
    QVERIFY(clientKey != deviceKey);

    const std::string plain("admin123\0with a zero byte", 25);
    std::string cipher;
    QVERIFY(encrypt(client.context, deviceKey, plain, cipher, true));
    QVERIFY(std::all_of(cipher.begin(), cipher.end(), [](char c) { return c > ' ' && c < 127; }));
    std::string opened;
    QVERIFY(decrypt(device.context, clientKey, cipher, opened));
    QCOMPARE(opened, plain);
    // And back, as a device answers.
    std::string answer;
    QVERIFY(encrypt(device.context, clientKey, "reply", answer, true));
    QVERIFY(decrypt(client.context, deviceKey, answer, opened));
    QCOMPARE(opened, std::string("reply"));

    std::string untouched = "kept";
    QVERIFY(!decrypt(stranger.context, clientKey, cipher, untouched));
    std::string changed = cipher;
    changed[10] = changed[10] == 'A' ? 'B' : 'A';
    QVERIFY(!decrypt(device.context, clientKey, changed, untouched));
    QVERIFY(!encrypt(client.context, "not a key", plain, untouched, true));
    QCOMPARE(untouched, std::string("kept"));
}

void tst_x25519::seal_data()
{
    QTest::addColumn<bool>("asText");
    QTest::newRow("bytes") << false;
    QTest::newRow("text") << true;
}

void tst_x25519::seal()
{
    QFETCH(bool, asText);
    Owner owner;
    const std::string key(32, 'k');
    const std::string nonce = "123456789012";
    const std::string plain = "cloud session token";
    std::string first;
    std::string second;
    QVERIFY(encrypt256(owner.context, key, nonce, plain, first, asText));
    QVERIFY(encrypt256(owner.context, key, nonce, plain, second, asText));
    QVERIFY(first != second); // each sealing has its own nonce
    if (asText) {
        const QByteArray utf8(first.data(), int(first.size()));
        QCOMPARE(QString::fromUtf8(utf8).toUtf8(), utf8);
    } else {
        QCOMPARE(static_cast<unsigned char>(first[0]), 0xB0);
    }
    std::string opened;
    Owner other; // the key alone opens it
    QVERIFY(decrypt256(other.context, key, first, opened));
    QCOMPARE(opened, plain);
    QVERIFY(decrypt256(owner.context, key, second, opened));
    QCOMPARE(opened, plain);
}

void tst_x25519::sealRefusesAndKeepsOut_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("wrong key") << 0;
    QTest::newRow("changed byte") << 1;
    QTest::newRow("cut short") << 2;
    QTest::newRow("mark missing") << 3;
}

void tst_x25519::sealRefusesAndKeepsOut()
{
    QFETCH(int, change);
    Owner owner;
    std::string key(32, 'k');
    std::string sealed;
    QVERIFY(encrypt256(owner.context, key, "123456789012", "secret", sealed, false));
    switch (change) {
    case 0: key[31] = 'j'; break;
    case 1: sealed[sealed.size() / 2] ^= 1; break;
    case 2: sealed.resize(20); break;
    default: sealed.erase(0, 1); break;
    }
    std::string out = "kept";
    QVERIFY(!decrypt256(owner.context, key, sealed, out));
    QCOMPARE(out, std::string("kept"));
}

void tst_x25519::base64()
{
    std::string text;
    QVERIFY(base64_encode(nullptr, std::string("\0\xff\xfe", 3), text));
    QCOMPARE(text, std::string("AP/+"));
    std::string bytes;
    QVERIFY(base64_decode(nullptr, "Zm9v\r\nYmFy", bytes));
    QCOMPARE(bytes, std::string("foobar"));
    for (const char *bad : {"Zm9", "Zm9v*", "Zg==Zm9v", "Zg=A"})
        QVERIFY2(!base64_decode(nullptr, bad, bytes), bad);
    QCOMPARE(bytes, std::string("foobar"));
}

ZQ_TEST_MAIN(tst_x25519)
#include "tst_x25519.moc"
