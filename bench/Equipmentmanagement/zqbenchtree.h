#pragma once

// What both device benchmarks share: a private home with a real encrypted database, devices written in one batch,
// and the start-up load of the device list and the shared tree.

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class DeviceIteminfo;
class QTemporaryDir;
class zqEquipmentModel;
class zqtreemodel;

// One device to store with its device group under the device root and its channels.
struct zqBenchDevice
{
    QString name;
    QString address = QStringLiteral("127.0.0.1");
    int mediaPort = 0;
    int webPort = 0;
    int devType = 0;
    QString user = QStringLiteral("admin");
    QString password = QStringLiteral("admin123");
    QStringList channelNames;
};

// Before the application object: a private home, the offscreen platform unless another is named, quiet logs.
void zqBenchPrepare();
// After it: the database connections in dir and the local account mode. False with a message.
bool zqBenchOpen(const QString &dir);
void zqBenchClose();

// Writes the devices as one add batch of the client; false when the batch failed.
bool zqBenchStoreDevices(const std::vector<zqBenchDevice> &devices);

// Runs the event loop until done() holds or the time is up; false then.
bool zqBenchSpin(const std::function<bool()> &done, int timeoutMs);

// Milliseconds of each step of the start-up load, from the first query on.
struct zqBenchLoadSteps
{
    double devicesRead = 0, devicesLoaded = 0, groupsBuilt = 0, channelsBuilt = 0, rootsBuilt = 0;
};

// The service locator's start-up chain: devices read and taken into the list, groups read and built, channels
// read and built, roots made. False when a step did not answer.
bool zqBenchLoad(zqEquipmentModel &list, zqtreemodel &tree, zqBenchLoadSteps *steps);

double zqBenchMedian(std::vector<double> values);

// Lowers the priority of this process's threads whose name starts with prefix; the threads they start later inherit
// it. The number of threads changed.
int zqBenchNiceThreads(const char *prefix, int nice);
