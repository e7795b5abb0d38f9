#pragma once

#include <QObject>

// The live view's tree of views and tours.
class zqTreeViewModel : public QObject
{
    Q_OBJECT
public:
    explicit zqTreeViewModel(QObject *parent = nullptr);
};
