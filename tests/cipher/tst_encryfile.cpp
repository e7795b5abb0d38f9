#include "encryfile.h"
#include "x25519.h"
#include "zqtesthome.h"

class tst_encryfile : public QObject
{
    Q_OBJECT
private slots:
    void roundTripAsText();
    void eachSealingHasItsOwnNonce();
    void refusesAndLosesNothing_data();
    void refusesAndLosesNothing();
    void readsWhatTheBuiltInKeySealed();
    void keyRules();
};

namespace {

const QByteArray kKey(encryFile::kKeyBytes, '\x5a');

} // namespace

void tst_encryfile::roundTripAsText()
{
    encryFile cipher;
    QVERIFY(cipher.setKey(kKey));
    const QByteArray plain = QStringLiteral("Paßwort-雲").toUtf8();
    const QByteArray sealed = cipher.encrypt(plain);
    QVERIFY(!sealed.isEmpty());
    // Callers keep it as text and give back its UTF-8 bytes.
    const QByteArray stored = QString::fromUtf8(sealed).toUtf8();
    QCOMPARE(stored, sealed);
    encryFile other;
    QVERIFY(other.setKey(kKey));
    QCOMPARE(other.decrypt(stored), plain);
}

void tst_encryfile::eachSealingHasItsOwnNonce()
{
    encryFile cipher;
    QVERIFY(cipher.setKey(kKey));
    const QByteArray first = cipher.encrypt("token");
    const QByteArray second = cipher.encrypt("token");
    QVERIFY(first != second);
    // The nonce travels at the front of the sealed bytes: no two sealings share it.
    const QByteArray firstNonce = QByteArray::fromBase64(first).mid(1, 12);
    QCOMPARE(firstNonce.size(), 12);
    QVERIFY(firstNonce != QByteArray::fromBase64(second).mid(1, 12));
    QCOMPARE(cipher.decrypt(first), QByteArray("token"));
    QCOMPARE(cipher.decrypt(second), QByteArray("token"));
}

void tst_encryfile::refusesAndLosesNothing_data()
{
    QTest::addColumn<QByteArray>("openKey");
    QTest::addColumn<int>("changeAt");
    QTest::newRow("wrong key") << QByteArray(encryFile::kKeyBytes, '\x5b') << -1;
    QTest::newRow("changed text") << kKey << 20;
    QTest::newRow("cut short") << kKey << 0;
}

void tst_encryfile::refusesAndLosesNothing()
{
    QFETCH(QByteArray, openKey);
    QFETCH(int, changeAt);
    encryFile cipher;
    QVERIFY(cipher.setKey(kKey));
    QByteArray sealed = cipher.encrypt("cloud password");
    const QByteArray kept = sealed;
    if (changeAt > 0)
        sealed[changeAt] = sealed.at(changeAt) == 'A' ? 'B' : 'A';
    else if (changeAt == 0)
        sealed.chop(8);
    encryFile reader;
    QVERIFY(reader.setKey(openKey));
    QVERIFY(reader.decrypt(sealed).isEmpty());
    QCOMPARE(cipher.decrypt(kept), QByteArray("cloud password"));
}

void tst_encryfile::readsWhatTheBuiltInKeySealed()
{
    void *context = createX25519();
    std::string sealed;
    QVERIFY(encrypt256(context, encryFile::builtInKey().toStdString(), "123456789012", "earlier", sealed, true));
    destroyX25519(context);
    encryFile cipher;
    QVERIFY(cipher.setKey(kKey));
    QCOMPARE(cipher.decrypt(QByteArray::fromStdString(sealed)), QByteArray("earlier"));
}

void tst_encryfile::keyRules()
{
    encryFile cipher;
    QVERIFY(!cipher.hasKey());
    QVERIFY(cipher.encrypt("nothing without the installation's key").isEmpty());
    QCOMPARE(encryFile::builtInKey().size(), encryFile::kKeyBytes);
    QVERIFY(!cipher.setKey(encryFile::builtInKey()));
    QVERIFY(!cipher.setKey(QByteArray(16, 'k')));
    QVERIFY(!cipher.hasKey());
    QVERIFY(cipher.setKey(kKey));
    QVERIFY(cipher.hasKey());
}

ZQ_TEST_MAIN(tst_encryfile)
#include "tst_encryfile.moc"
