#include "zqcloudmanage.h"
#include "zqtracesink.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_tracefile : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        zqTraceSink::clear();
        zqTraceSink::setEnabled(true);
        setCloudLogDirectory(QString());
    }

    void recordsReachTheDaysFileWhileSet()
    {
        QTemporaryDir dir;
        setCloudLogDirectory(dir.path());
        QVERIFY(zqcloudmanage::getInstance()->Init(QDate(2026, 3, 7)));
        QVERIFY(zqTraceSink::isSet());
        zqTraceRecord(" first File:a.cpp, Line:1");
        zqTraceSink::setEnabled(false);
        zqTraceRecord(" while off");
        zqTraceSink::setEnabled(true);
        zqTraceRecord(" second\n");
        zqTraceSink::clear();
        zqTraceRecord(" after clear");

        QFile file(dir.filePath("2026-03-07.Glog"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  first File:a.cpp, Line:1$")
                    .match(QString::fromUtf8(lines[0]))
                    .hasMatch());
        QVERIFY(lines[1].endsWith(" second"));
        QVERIFY(lines[2].isEmpty());
    }

    void reopeningAppends()
    {
        QTemporaryDir dir;
        setCloudLogDirectory(dir.path());
        QVERIFY(zqcloudmanage::getInstance()->Init(QDate(2026, 3, 7)));
        zqTraceRecord(" one");
        QVERIFY(zqcloudmanage::getInstance()->Init(QDate(2026, 3, 7)));
        zqTraceRecord(" two");
        zqcloudmanage::getInstance()->shutdownCloud();
        QVERIFY(!zqTraceSink::isSet());
        QFile file(dir.filePath("2026-03-07.Glog"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count('\n'), 2);
    }

    void noFolderNoFile()
    {
        QVERIFY(!zqcloudmanage::getInstance()->Init());
        QVERIFY(!zqTraceSink::isSet());
        zqTraceRecord(" nowhere");

        QTemporaryDir dir;
        setCloudLogDirectory(dir.filePath("missing"));
        QVERIFY(!zqcloudmanage::getInstance()->Init());
        QVERIFY(!zqTraceSink::isSet());
    }
};

QTEST_GUILESS_MAIN(tst_tracefile)
#include "tst_tracefile.moc"
