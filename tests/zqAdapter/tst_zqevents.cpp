// The payload rules of the custom events: copies, caps, terminators and the defaults of each form.

#include "qdatabaseevent.h"
#include "qdevdataevent.h"
#include "qlocalpbdataevent.h"

#include <QtTest>

#include <memory>

class tst_zqevents : public QObject
{
    Q_OBJECT

private slots:
    void devData_data();
    void devData();
    void alarmCap();
    void otherForms();
};

void tst_zqevents::devData_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("value1");
    QTest::addColumn<int>("value2");
    const QByteArray big(QDevDataEvent::kMaxText + 10, 'x');
    QTest::newRow("text with integers") << 0 << QByteArray("{\"a\":1}") << 7 << 5 << 9;
    QTest::newRow("text capped at 4 MiB") << 0 << big << QDevDataEvent::kMaxText << 5 << 9;
    QTest::newRow("null text") << 0 << QByteArray() << 0 << 5 << 9;
    QTest::newRow("named bytes keep zeros, no cap") << 1 << (QByteArray("a\0b", 3) + big) << big.size() + 3 << 0 << -1;
    QTest::newRow("named bytes, count 0") << 1 << QByteArray("") << 0 << 0 << -1;
    QTest::newRow("text form") << 2 << QByteArray("status") << 6 << 0 << -1;
    QTest::newRow("bytes, null source") << 3 << QByteArray() << 0 << 0 << -1;
}

void tst_zqevents::devData()
{
    QFETCH(int, form);
    QFETCH(QByteArray, payload);
    QFETCH(int, length);
    QFETCH(int, value1);
    QFETCH(int, value2);
    int owner = 0;
    const char *p = payload.isNull() ? nullptr : payload.constData();
    std::unique_ptr<QDevDataEvent> e;
    if (form == 0)
        e.reset(new QDevDataEvent(1027, 5, 9, p, &owner));
    else if (form == 1)
        e.reset(new QDevDataEvent(1033, "Face", p, payload.size(), &owner));
    else if (form == 2)
        e.reset(new QDevDataEvent(1000, p, &owner));
    else
        e.reset(new QDevDataEvent(1034, p, payload.size(), &owner));
    QCOMPARE(e->length(), length);
    QCOMPARE(e->value1(), value1);
    QCOMPARE(e->value2(), value2);
    QCOMPARE(e->owner(), static_cast<void *>(&owner));
    QCOMPARE(e->name(), form == 1 ? QString("Face") : QString());
    if (!length) {
        QVERIFY(!e->data());
        return;
    }
    QCOMPARE(QByteArray(e->data(), length), payload.left(length));
    QCOMPARE(e->data()[length], '\0');
    QCOMPARE(e->data()[length + 1], '\0');
}

void tst_zqevents::alarmCap()
{
    const QByteArray big(QAlaramEvent::kMaxBytes + 1, 'y');
    QAlaramEvent e(1007, 610, big.constData(), big.size(), this);
    QCOMPARE(e.alarmType(), 610);
    QCOMPARE(e.length(), QAlaramEvent::kMaxBytes);
    QCOMPARE(e.data()[e.length()], '\0');
    QAlaramEvent none(1007, 114, nullptr, 10, this);
    QVERIFY(!none.data());
    QCOMPARE(none.length(), 0);
}

void tst_zqevents::otherForms()
{
    QDataBaseEvent db(1030, 3, true, this);
    QCOMPARE(db.operation(), 3);
    QVERIFY(db.success());
    QVERIFY(db.text().isEmpty() && db.list().isEmpty());

    QLocalPbDataEvent step(1047, 7, 8, this);
    QCOMPARE(step.receiver(), static_cast<QObject *>(this));
    QCOMPARE(step.second(), 8);
    QVERIFY(!step.date().isValid());
    QLocalPbDataEvent info(1048, 7, QDate(2026, 1, 2), QVariant(3));
    QVERIFY(!info.receiver());
    QCOMPARE(info.data().toInt(), 3);

    const char picture[4] = {1, 0, 2, 0};
    int holder = 0;
    QPicDataEvent pic(1037, picture, 4, nullptr, &holder);
    QCOMPARE(QByteArray(pic.data(), pic.length()), QByteArray(picture, 4));
    QCOMPARE(pic.holder(), static_cast<void *>(&holder));
}

QTEST_GUILESS_MAIN(tst_zqevents)
#include "tst_zqevents.moc"
