#pragma once

#include <QObject>

// Base of the client's data objects: a type given when made and a flag.
class zqModel_Base : public QObject
{
    Q_OBJECT
public:
    zqModel_Base(int type, QObject *parent = nullptr);

    virtual bool setFlag(bool flag);
    bool flag() const { return m_flag; }
    int type() const { return m_type; }

signals:
    void destroyedRequest(QObject *sender);

private:
    bool m_flag = false;
    int m_type;
};
