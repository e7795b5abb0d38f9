#pragma once

#include <QAbstractTableModel>

// Base of the client's table models; rowCount, columnCount and data stay for the derived models.
class zqtablemodel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit zqtablemodel(QObject *parent = nullptr);

protected:
    int m_value = -1;
};
