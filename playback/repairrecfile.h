#pragma once

#include <QObject>

// Finds the record files that an earlier run left without an end; the start splash shows its progress.
class repairRecFile : public QObject
{
    Q_OBJECT
public:
    explicit repairRecFile(QObject *parent = nullptr);
    // Queued behind the jobs on "Local"; the count, each file repaired and the end come as the signals below.
    void checkOpenFiles();

signals:
    void repairNullFsCount(int count);
    void repairCurNullFsNumber(int number);
    void sendRepairFishToUI();
};
