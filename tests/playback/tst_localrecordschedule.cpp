#include "localrecordschedulemodelmng.h"
#include "zqalarmandmanualschedule.h"
#include "zqdbtestutil.h"
#include "zqlocalalarmrecordfileinfotable.h"
#include "zqlocalmanualrecordfileinfotable.h"
#include "zqlocalrecordfileinfo.h"
#include "zqlocalrecordplan.h"
#include "zqtesthome.h"

#include <QTemporaryDir>

// The local-recording schedule registers each channel whose files the record file tables index, once.
class tst_localrecordschedule : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void channelsAreRegisteredOnce();
    void withoutTable();

private:
    QTemporaryDir m_dir;
};

void tst_localrecordschedule::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
    QVERIFY(zqOpenConnection(QStringLiteral("Local"), zqCopyTemplate(QStringLiteral("Local"), m_dir.path())));
}

void tst_localrecordschedule::cleanupTestCase() { QVERIFY(zqCloseDatabases()); }

void tst_localrecordschedule::channelsAreRegisteredOnce()
{
    localrecordscheduleModelMng manager(new zqalarmandmanualschedule);
    QVERIFY(manager.plans().isEmpty());
    zqlocalalarmrecordfileinfotable alarms;
    zqlocalmanualrecordfileinfotable manual;
    for (zqLocalRecordFileIndex *table : {static_cast<zqLocalRecordFileIndex *>(&alarms),
                                          static_cast<zqLocalRecordFileIndex *>(&manual)})
        connect(table, &zqLocalRecordFileIndex::planRequested, &manager, &localrecordscheduleModelMng::addPlan);
    const QDateTime start = QDateTime::currentDateTime().addSecs(-30);
    for (quint64 channel : {4ULL, 4ULL, 9ULL}) {
        auto *info = new zqLocalRecordFileInfo;
        info->ChannelId = channel;
        info->filePath = m_dir.filePath(start.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("/f.zqmr"));
        info->StartTime = start;
        alarms.registerFileInfo(info);
    }
    alarms.closeAll();
    auto *info = new zqLocalRecordFileInfo;
    info->ChannelId = 9;
    info->StartTime = start;
    manual.registerFileInfo(info);
    manual.closeFileInfo(9, QDateTime::currentDateTime());
    QCOMPARE(manager.plans().size(), 2);
    QCOMPARE(zqQueryColumn(QStringLiteral("Local"), QStringLiteral("SELECT ChannelID || ',' || IsChecked || ',' || IsStart "
                                                                   "FROM TAlarmAndManualSchedule ORDER BY rowid")),
             QVariantList({"4,1,0", "9,1,0"}));

    // A later run starts from the stored channels.
    localrecordscheduleModelMng again(new zqalarmandmanualschedule);
    QCOMPARE(again.plans().size(), 2);
    again.addPlan(9, true);
    QCOMPARE(zqQueryColumn(QStringLiteral("Local"), QStringLiteral("SELECT count(*) FROM TAlarmAndManualSchedule")),
             QVariantList({2}));
}

void tst_localrecordschedule::withoutTable()
{
    localrecordscheduleModelMng manager(nullptr);
    manager.addPlan(1, false);
    manager.addPlan(1, true);
    QCOMPARE(manager.plans().size(), 1);
    QCOMPARE(manager.plans().first()->IsChecked, quint8(0));
    QVERIFY(!manager.scheduleTable());
}

ZQ_TEST_MAIN(tst_localrecordschedule)
#include "tst_localrecordschedule.moc"
