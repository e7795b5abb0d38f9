#include "zqmulticastsearch.h"

#include <QDebug>

zqmulticastsearch::zqmulticastsearch(QObject *parent, zqMulticastInterfaceSource source)
    : QObject(parent), m_worker(new SearchWork(std::move(source)))
{
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(&m_thread, &QThread::started, m_worker, &SearchWork::init_udp);
    connect(this, &zqmulticastsearch::sendData, m_worker, &SearchWork::sendWorkRes);
    connect(m_worker, &SearchWork::recvDataSig, this, &zqmulticastsearch::recvSearchWork);
    connect(this, &zqmulticastsearch::stopSendInfo, m_worker, &SearchWork::stoprecvData);
    connect(m_worker, &SearchWork::udpReady, this, &zqmulticastsearch::socketsReady);
    m_thread.start(QThread::HighestPriority);
}

zqmulticastsearch::~zqmulticastsearch()
{
    m_thread.quit();
    m_thread.wait();
}

void zqmulticastsearch::sendSearchData(const QByteArray &request)
{
    m_passingOn = true;
    qDebug() << "zqmulticastsearch::sendSearchData" << request.size();
    emit sendData(request);
}

void zqmulticastsearch::stopSearch()
{
    m_passingOn = false;
    emit stopSendInfo();
}

void zqmulticastsearch::recvSearchWork(QByteArray data, QHostAddress from)
{
    if (!m_passingOn)
        return;
    emit resvData(data);
    emit resvDatagram(data, from);
}
