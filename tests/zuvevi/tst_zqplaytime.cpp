#include "zqtesthome.h"
class tst_zqplaytime : public QObject
{
    Q_OBJECT
};
ZQ_TEST_MAIN(tst_zqplaytime)
#include "tst_zqplaytime.moc"
