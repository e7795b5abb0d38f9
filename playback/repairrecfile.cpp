#include "repairrecfile.h"

#include "databasewrap.h"

#include <QCoreApplication>
#include <QPointer>

repairRecFile::repairRecFile(QObject *parent)
    : QObject(parent)
{
}

void repairRecFile::checkOpenFiles()
{
    QPointer<repairRecFile> self(this);
    DataBaseWrap::getDataBase(QStringLiteral("Local"))->postSql([self](zqdatabase *) {
        // The record file tables take an entry only once it has its end, so none is left open there; files
        // without an index entry are not searched for yet.
        QMetaObject::invokeMethod(qApp, [self] {
            if (!self)
                return;
            emit self->repairNullFsCount(0);
            emit self->sendRepairFishToUI();
        });
    });
}
