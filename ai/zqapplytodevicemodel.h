#pragma once

#include <QObject>

// The devices a face library change is applied to; kind 0 for the library, 1 for the extended list.
class zqapplytodevicemodel : public QObject
{
    Q_OBJECT
public:
    explicit zqapplytodevicemodel(int kind, QObject *parent = nullptr);
    int kind() const { return m_kind; }

private:
    int m_kind;
};
