#include "repairrecfile.h"

#include "databasewrap.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
const char *const kConnection = "Local";
}

repairRecFile::repairRecFile(QObject *parent)
    : QObject(parent)
{
}

void repairRecFile::checkOpenFiles()
{
    QPointer<repairRecFile> self(this);
    const auto finish = [self] {
        if (!self)
            return;
        emit self->repairNullFsCount(0);
        emit self->sendRepairFishToUI();
    };
    // A job posted to a connection that is not open would never run, and start-up would wait for its end
    // until the limit.
    if (!DataBaseWrap::isConnectionRunning(QString::fromLatin1(kConnection))) {
        QMetaObject::invokeMethod(this, finish, Qt::QueuedConnection);
        return;
    }
    DataBaseWrap::getDataBase(QString::fromLatin1(kConnection))->postSql([finish](zqdatabase *) {
        // The record file tables take an entry only once it has its end, so none is left open there; files
        // without an index entry are not searched for yet.
        QMetaObject::invokeMethod(qApp, finish);
    });
}
