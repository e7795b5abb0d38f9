#pragma once

#include <QString>
#include <QVariant>

// One persistent setting: its ini key and its default, whose type is the type of the value read.
struct zqSettingItem
{
    QString key;
    QVariant def;
};
