#pragma once

#include <QJsonObject>
#include <QString>

// The first record of a transfer-key answer's data."Key_lists" ("key_lists" on the cloud road). present is false
// when the list is missing or empty or the key is no text; the key is cut to maxLength.
struct zqTransferKey
{
    bool present = false;
    QString key;
    int seq = 0;
    int iter = 0;
};
zqTransferKey zqFirstTransferKey(const QJsonObject &answer, int maxLength);
