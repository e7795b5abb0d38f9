#include <QtTest>
class tst_zqdev : public QObject { Q_OBJECT };
QTEST_MAIN(tst_zqdev)
#include "tst_zqdev.moc"
