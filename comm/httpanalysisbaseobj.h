#pragma once

#include "zqhttptypes.h"

#include <QObject>

// Base of every owner of requests on the HTTP request engine: it receives their answers.
class httpAnalysisBaseObj : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Every answer, time-out and abandoned authentication of the owner's requests.
    virtual void analysisReply(HttpReplyData reply) = 0;
    // Upload progress of a byte-string body, in percent below 100.
    virtual void progressReply(int cmdId, int percent)
    {
        Q_UNUSED(cmdId)
        Q_UNUSED(percent)
    }
};
