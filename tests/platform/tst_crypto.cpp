#include "zqcrypto.h"
#include "zqtesthome.h"

class tst_crypto : public QObject
{
    Q_OBJECT
private slots:
    void aesKnownAnswer();
    void aesLengthZeroMeansString();
    void aesWithKeyLeavesTheSetKey();
    void base64_data();
    void base64();
    void pbkdf2KnownAnswer();
};

void tst_crypto::aesKnownAnswer()
{
    const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    aes128SetKey(reinterpret_cast<const unsigned char *>(key.constData()));
    QByteArray block = QByteArray::fromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    aes128EncryptBuffer(reinterpret_cast<unsigned char *>(block.data()), block.size());
    QCOMPARE(block.toHex(), QByteArray("69c4e0d86a7b0430d8cdb78070b4c55a69c4e0d86a7b0430d8cdb78070b4c55a"));
    aes128DecryptBuffer(reinterpret_cast<unsigned char *>(block.data()), block.size());
    QCOMPARE(block.toHex(), QByteArray("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"));
}

void tst_crypto::aesLengthZeroMeansString()
{
    char text[32] = "seventeen chars!";
    aes128EncryptBuffer(reinterpret_cast<unsigned char *>(text), 0);
    QVERIFY(qstrncmp(text, "seventeen", 9) != 0);
    QVERIFY(QByteArray(text + 16, 16) != QByteArray(16, '\0')); // the terminator's block was encrypted too
    aes128DecryptBuffer(reinterpret_cast<unsigned char *>(text), 32);
    QCOMPARE(QByteArray(text), QByteArray("seventeen chars!"));
}

void tst_crypto::aesWithKeyLeavesTheSetKey()
{
    const QByteArray set = QByteArray::fromHex("ffeeddccbbaa99887766554433221100");
    aes128SetKey(reinterpret_cast<const unsigned char *>(set.constData()));
    const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QByteArray plain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    QByteArray block = plain;
    aes128EncryptBufferWithKey(reinterpret_cast<const unsigned char *>(key.constData()),
                               reinterpret_cast<unsigned char *>(block.data()), block.size());
    QCOMPARE(block.toHex(), QByteArray("69c4e0d86a7b0430d8cdb78070b4c55a"));
    QByteArray underSet = plain;
    aes128EncryptBuffer(reinterpret_cast<unsigned char *>(underSet.data()), underSet.size());
    QVERIFY(underSet != block);
    aes128DecryptBufferWithKey(reinterpret_cast<const unsigned char *>(key.constData()),
                               reinterpret_cast<unsigned char *>(block.data()), block.size());
    QCOMPARE(block, plain);
}

void tst_crypto::base64_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one") << QByteArray("f");
    QTest::newRow("two") << QByteArray("fo");
    QTest::newRow("three") << QByteArray("foo");
    QTest::newRow("binary") << QByteArray::fromHex("00fffe10");
}

void tst_crypto::base64()
{
    QFETCH(QByteArray, data);
    QByteArray text(4 * ((data.size() + 2) / 3) + 1, '\0');
    base64EncodeBuffer(text.data(), reinterpret_cast<const unsigned char *>(data.constData()), unsigned(data.size()));
    QCOMPARE(QByteArray(text.constData()), data.toBase64());
    QByteArray back(data.size() + 3, '\0');
    const int n = base64DecodeBuffer(reinterpret_cast<unsigned char *>(back.data()), text.constData());
    QCOMPARE(back.left(n), data);
    QCOMPARE(base64DecodeBuffer(reinterpret_cast<unsigned char *>(back.data()), "ab*c"), -1);
}

void tst_crypto::pbkdf2KnownAnswer()
{
    // RFC 7914 section 11 vector for PBKDF2-HMAC-SHA256.
    unsigned char out[64];
    QCOMPARE(zqPbkdf2Sha256(reinterpret_cast<const unsigned char *>("passwd"), 6,
                            reinterpret_cast<const unsigned char *>("salt"), 4, 1, out, sizeof out),
             0);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 16).toHex(), QByteArray("55ac046e56e3089fec1691c22544b605"));
    QVERIFY(zqConstantTimeEqual("abc", "abc", 3));
    QVERIFY(!zqConstantTimeEqual("abc", "abd", 3));
}

ZQ_TEST_MAIN(tst_crypto)
#include "tst_crypto.moc"
