#pragma once

#include <QObject>

// The face search and face report requests of the AI pages.
class FaceOperateObj : public QObject
{
    Q_OBJECT
public:
    explicit FaceOperateObj(QObject *parent = nullptr);
};
