#include "localrecshowmodel.h"

LocalRecShowModel *LocalRecShowModel::instance()
{
    static LocalRecShowModel model;
    return &model;
}

void LocalRecShowModel::InsertRecChnInfo(zqchanneldata *channel) { Q_UNUSED(channel) }
