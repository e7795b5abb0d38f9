#pragma once

#include <QObject>

// The table of repeat visitors of the face analytics.
class zqrepeatvisitorstablemodel : public QObject
{
    Q_OBJECT
public:
    explicit zqrepeatvisitorstablemodel(QObject *parent = nullptr);
};
