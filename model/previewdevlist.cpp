#include "previewdevlist.h"

PreviewDevList::PreviewDevList(QWidget *parent)
    : zqclientbaselistwidget(parent)
{
}
