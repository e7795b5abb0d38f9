#include "zqtesthome.h"
class tst_zqplaytalk : public QObject
{
    Q_OBJECT
};
ZQ_TEST_MAIN(tst_zqplaytalk)
#include "tst_zqplaytalk.moc"
