#include "zqtesthome.h"
class tst_zqplayfiles : public QObject
{
    Q_OBJECT
};
ZQ_TEST_MAIN(tst_zqplayfiles)
#include "tst_zqplayfiles.moc"
