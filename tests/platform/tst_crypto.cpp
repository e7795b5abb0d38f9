#include "pbkdf.h"
#include "zqcrypto.h"
#include "zqtesthome.h"

class tst_crypto : public QObject
{
    Q_OBJECT
private slots:
    void aesKnownAnswer();
    void aesKeyScheduleAndBlock();
    void aesBufferLengths_data();
    void aesBufferLengths();
    void aesLengthZeroMeansString();
    void aesWithKeyLeavesTheSetKey();
    void base64_data();
    void base64();
    void base64Strict_data();
    void base64Strict();
    void base64Lenient_data();
    void base64Lenient();
    void storedPasswordText_data();
    void storedPasswordText();
    void pbkdf2KnownAnswer();
    void pbkdfDeriveKnownAnswer_data();
    void pbkdfDeriveKnownAnswer();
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

void tst_crypto::aesKeyScheduleAndBlock()
{
    // FIPS-197 appendices A.1 (key expansion) and B (cipher example).
    const QByteArray key = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    Aes128Context context;
    aes128ExpandKey(&context, reinterpret_cast<const unsigned char *>(key.constData()));
    QCOMPARE(int(context.sbox[0x00]), 0x63);
    QCOMPARE(int(context.sbox[0x53]), 0xed);
    QCOMPARE(int(context.inverseSbox[0xed]), 0x53);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(context.roundKeys) + 16, 16).toHex(),
             QByteArray("a0fafe1788542cb123a339392a6c7605"));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(context.roundKeys) + 160, 16).toHex(),
             QByteArray("d014f9a8c9ee2589e13f0cc8b6630ca6"));
    QByteArray block = QByteArray::fromHex("3243f6a8885a308d313198a2e0370734");
    aes128EncryptBlock(&context, reinterpret_cast<unsigned char *>(block.data()));
    QCOMPARE(block.toHex(), QByteArray("3925841d02dc09fbdc118597196a0b32"));
    aes128DecryptBlocks(&context, reinterpret_cast<unsigned char *>(block.data()), 1);
    QCOMPARE(block.toHex(), QByteArray("3243f6a8885a308d313198a2e0370734"));
}

void tst_crypto::aesBufferLengths_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("blocks");
    QTest::newRow("zero: the text and its terminator") << 0 << 1;
    QTest::newRow("seventeen") << 17 << 2;
    QTest::newRow("thirty-two") << 32 << 2;
    QTest::newRow("negative") << -1 << 0;
}

void tst_crypto::aesBufferLengths()
{
    QFETCH(int, length);
    QFETCH(int, blocks);
    const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    aes128SetKey(reinterpret_cast<const unsigned char *>(key.constData()));
    QByteArray plain(48, 'x');
    plain.replace(0, 4, QByteArray("abc\0", 4));
    QByteArray buffer = plain;
    aes128EncryptBuffer(reinterpret_cast<unsigned char *>(buffer.data()), length);
    for (int block = 0; block < 3; ++block)
        QCOMPARE(buffer.mid(16 * block, 16) != plain.mid(16 * block, 16), block < blocks);
    aes128DecryptBuffer(reinterpret_cast<unsigned char *>(buffer.data()), 0); // nothing to do
    QCOMPARE(buffer.mid(0, 16) != plain.mid(0, 16), blocks > 0);
    aes128DecryptBuffer(reinterpret_cast<unsigned char *>(buffer.data()), 16 * blocks);
    QCOMPARE(buffer, plain);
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
    // RFC 4648 section 10.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("f") << QByteArray("f") << QByteArray("Zg==");
    QTest::newRow("fo") << QByteArray("fo") << QByteArray("Zm8=");
    QTest::newRow("foo") << QByteArray("foo") << QByteArray("Zm9v");
    QTest::newRow("foob") << QByteArray("foob") << QByteArray("Zm9vYg==");
    QTest::newRow("fooba") << QByteArray("fooba") << QByteArray("Zm9vYmE=");
    QTest::newRow("foobar") << QByteArray("foobar") << QByteArray("Zm9vYmFy");
    QTest::newRow("binary") << QByteArray::fromHex("00fffe10") << QByteArray("AP/+EA==");
}

void tst_crypto::base64()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, text);
    QByteArray out(4 * ((data.size() + 2) / 3) + 1, '\x7f');
    base64EncodeBuffer(out.data(), reinterpret_cast<const unsigned char *>(data.constData()), unsigned(data.size()));
    QCOMPARE(out, text + '\0');
    QByteArray back(data.size() + 3, '\0');
    QCOMPARE(base64DecodeBuffer(reinterpret_cast<unsigned char *>(back.data()), text.constData()), data.size());
    QCOMPARE(back.left(data.size()), data);
    const std::string lenient = base64DecodeToString(text.constData(), text.size());
    QCOMPARE(QByteArray(lenient.data(), int(lenient.size())), data);
}

void tst_crypto::base64Strict_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("carriage return first") << QByteArray("\rZm9v") << 0 << QByteArray();
    QTest::newRow("blank inside") << QByteArray("Zm 9v") << -1 << QByteArray();
    QTest::newRow("plus and blank skipped") << QByteArray("+ Zm9v") << 3 << QByteArray("foo");
    QTest::newRow("ends at carriage return") << QByteArray("Zm9v\rYmFy") << 3 << QByteArray("foo");
    QTest::newRow("ends after padding") << QByteArray("Zm8=YmFy") << 2 << QByteArray("fo");
    QTest::newRow("written bytes stay") << QByteArray("Zm9vY*Fy") << -1 << QByteArray("foo");
    QTest::newRow("short group") << QByteArray("Zg") << -1 << QByteArray();
    QTest::newRow("padding too early") << QByteArray("Z===") << -1 << QByteArray();
    QTest::newRow("high byte") << QByteArray("Zm\x80v") << -1 << QByteArray();
}

void tst_crypto::base64Strict()
{
    QFETCH(QByteArray, text);
    QFETCH(int, result);
    QFETCH(QByteArray, bytes);
    QByteArray out(16, '\0');
    QCOMPARE(base64DecodeBuffer(reinterpret_cast<unsigned char *>(out.data()), text.constData()), result);
    QCOMPARE(out.left(bytes.size()), bytes);
}

void tst_crypto::base64Lenient_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("line breaks and blanks") << QByteArray("Zm9v\r\nYm Fy") << 100 << QByteArray("foobar");
    QTest::newRow("one character then one padding") << QByteArray("Zm9vY=") << 100 << QByteArray();
    QTest::newRow("padding after a whole group skipped") << QByteArray("Zm9v=") << 100 << QByteArray("foo");
    QTest::newRow("length bounds the text") << QByteArray("Zm9vYmFy") << 4 << QByteArray("foo");
    QTest::newRow("ends at the zero byte") << QByteArray("Zm9v\0YmFy", 9) << 9 << QByteArray("foo");
}

void tst_crypto::base64Lenient()
{
    QFETCH(QByteArray, text);
    QFETCH(int, length);
    QFETCH(QByteArray, bytes);
    const std::string out = base64DecodeToString(text.constData(), length);
    QCOMPARE(QByteArray(out.data(), int(out.size())), bytes);
}

void tst_crypto::storedPasswordText_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("stored");
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("one byte") << QByteArray("a") << true;
    QTest::newRow("32 bytes, read back whole") << QByteArray(32, 'p') << true;
    QTest::newRow("33 bytes") << QByteArray(33, 'p') << false;
    QTest::newRow("utf-8") << QStringLiteral("Paßwort").toUtf8() << true;
}

void tst_crypto::storedPasswordText()
{
    QFETCH(QByteArray, password);
    QFETCH(bool, stored);
    const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const std::string text = ::storedPasswordText(password.toStdString(), k);
    QCOMPARE(text.size(), stored ? size_t(44) : size_t(0));
    if (!stored)
        return;
    QCOMPARE(QByteArray::fromStdString(passwordFromStoredText(text, k)), password);
    // Damaged texts read as nothing or as other bytes, never past the buffer.
    QVERIFY(passwordFromStoredText(text.substr(0, 10) + "*" + text.substr(11), k).empty());
    QVERIFY(passwordFromStoredText(text + text, k).empty()); // longer than any stored text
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

void tst_crypto::pbkdfDeriveKnownAnswer_data()
{
    // RFC 7914 section 11, and RFC 6070's inputs under SHA-256.
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("derived");
    QTest::newRow("rfc7914 80000") << QByteArray("Password") << QByteArray("NaCl") << 80000
                                   << QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                                                 "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
    QTest::newRow("rfc6070 inputs 4096") << QByteArray("password") << QByteArray("salt") << 4096
                                         << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    QTest::newRow("rfc6070 zero bytes") << QByteArray("pass\0word", 9) << QByteArray("sa\0lt", 5) << 4096
                                        << QByteArray("89b69d0516f829893c696226650a8687");
}

void tst_crypto::pbkdfDeriveKnownAnswer()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, derived);
    QByteArray out(derived.size() / 2, '\0');
    QCOMPARE(pbkdfDerive(reinterpret_cast<const unsigned char *>(password.constData()), password.size(),
                         reinterpret_cast<const unsigned char *>(salt.constData()), salt.size(), iterations,
                         reinterpret_cast<unsigned char *>(out.data()), out.size()),
             0);
    QCOMPARE(out.toHex(), derived);
    QCOMPARE(pbkdfDerive(reinterpret_cast<const unsigned char *>(password.constData()), password.size(),
                         reinterpret_cast<const unsigned char *>(salt.constData()), salt.size(), 0,
                         reinterpret_cast<unsigned char *>(out.data()), out.size()),
             -1);
}

ZQ_TEST_MAIN(tst_crypto)
#include "tst_crypto.moc"
