#include "zqvideoscreenintercommenu.h"

#include "zqclientbaseaction.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"

namespace {
QString iconPath(const char *name) { return getPngPath(QLatin1String(name), true, QStringLiteral("svg")); }
} // namespace

zqvideoscreenintercommenu::zqvideoscreenintercommenu(QWidget *parent)
    : zqclientbasemenu(parent)
{
    setObjectName(QStringLiteral("intercomMenu"));
    // The actions add themselves to the menu.
    m_intercom = new ZQClientBaseAction(this, getLangText(kIntercomText), iconPath("preview/action_ipspeaker_intercom"));
    m_broadcast =
        new ZQClientBaseAction(this, getLangText(kBroadcastText), iconPath("preview/action_ipspeaker_voicebroadcast"));
    connect(m_intercom, &QAction::triggered, this, [this] { emit intercomTypeSig(true); });
    connect(m_broadcast, &QAction::triggered, this, [this] { emit intercomTypeSig(false); });
}
