#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>

#include <map>

class httpAnalysisBaseObj;

// Integer keys (known request headers) before text keys, each group in its own order.
struct HttpHeaderKeyLess
{
    bool operator()(const QVariant &a, const QVariant &b) const
    {
        const bool ai = a.type() == QVariant::Int, bi = b.type() == QVariant::Int;
        if (ai != bi)
            return ai;
        return ai ? a.toInt() < b.toInt() : a.toByteArray() < b.toByteArray();
    }
};
using HttpHeaderTable = std::map<QVariant, QVariant, HttpHeaderKeyLess>;

// One request of an owner; shared by its builder, the owner's queue and the engine's reply table.
struct HttpRequestData
{
    enum Method { Post = 0, Get = 1 };

    bool parallel = true;
    bool gzip = false;
    int cmdId = -1;
    int timeoutSec = 20;
    QString path;       // API path, or a whole URL when it begins with "http"
    QVariant body;      // JSON object, byte string or nothing
    QVariant param;     // the owner's, returned in the answer
    HttpHeaderTable headers;
    int method = Post;
    httpAnalysisBaseObj *owner = nullptr;
    // Credentials of this request alone, for owners that speak for many devices; they answer challenges
    // of the request's own URL only.
    QString user;
    QString password;
};

// What the engine keeps of one owner.
struct HttpHostInfo
{
    int webProtocol = 0;  // 0 http, 1 https, 2 media (no HTTP API)
    QString user;
    QString password;
    QString host;
    QString port;
    QMap<QByteArray, QByteArray> loginHeaders;
    int authCount = 0;
    QDateTime firstAuthTime;
    QDateTime lastAuthTime;
    QString deviceName;        // names the device in certificate messages
    QByteArray certificatePin; // hex SHA-256 of the accepted public key; empty until one is accepted
    QString credentialOrigin;  // where the credentials may go when no host is stored
};

// One answer, time-out or abandoned authentication, passed by value to the owner.
struct HttpReplyData
{
    enum Status { NotOk = -1, Ok = 0, NotJson = 1, TimedOut = 2, AuthAbandoned = 3 };

    int cmdId = -1;
    QString path;
    QVariant body;
    QVariant param;
    QByteArray text;  // body after gzip decoding, as UTF-8
    QByteArray raw;   // body after gzip decoding, before the charset conversion
    QJsonObject json;
    int status = NotOk;
    int networkError = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QString certificateError;  // why the device's certificate was refused, empty otherwise
};
