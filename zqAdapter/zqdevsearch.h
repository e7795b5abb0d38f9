#pragma once

#include <QObject>

// One LAN device search through the SDK: what devBase::createSearch is given.
struct devSearchRequest
{
    int kind = 0;
    QObject *receiver = nullptr;
    void *owner = nullptr;
    const char *parameters = nullptr;  // UTF-8 JSON, read only while the search starts
};

// The receiver side of one SDK device search: results go to the receiver as events 1001.
class searchBase : public QObject
{
    Q_OBJECT
public:
    explicit searchBase(const devSearchRequest &request);

    virtual int startSearch(const char *parameters) = 0;
    virtual int modifyDevice(const char *settings) = 0;
    virtual int stopSearch() = 0;
    // A null text is the end of the search, posted without payload.
    virtual void onSearchResult(const char *text);

protected:
    int m_kind;
    QObject *m_receiver;
    void *m_owner;
    const char *m_parameters;
};

class zqdevsearch : public searchBase
{
    Q_OBJECT
public:
    using searchBase::searchBase;

    int startSearch(const char *parameters) override;
    int modifyDevice(const char *settings) override;
    int stopSearch() override;

    // Called on SDK threads; a search no longer registered gets nothing.
    static void searchResultCallback(const char *text, void *search);
};
