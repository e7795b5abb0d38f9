#include "zqtreeviewmodel.h"

zqTreeViewModel::zqTreeViewModel(QObject *parent)
    : QObject(parent)
{
}
