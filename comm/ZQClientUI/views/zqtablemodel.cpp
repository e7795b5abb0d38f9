#include "zqtablemodel.h"

zqtablemodel::zqtablemodel(QObject *parent)
    : QAbstractTableModel(parent)
{
}
