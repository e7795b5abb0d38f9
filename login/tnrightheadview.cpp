#include "tnrightheadview.h"

#include "zqclientbaseaction.h"
#include "zqclientbasemenu.h"
#include "zqclientdelegatebtn.h"
#include "zqthemepath.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const char *const kOn = "ON";
const char *const kOff = "OFF";
} // namespace

TNRightHeadView::TNRightHeadView(Qt::Orientation orientation, QWidget *parent)
    : ZQClientBaseHeaderView(orientation, parent)
    , m_arrow(new zqclientdelegatebtn(this))
{
    m_arrow->setImage(getSvgPath(QStringLiteral("login/WhiteDownInput")), 1, 2);
    m_menu = makeSwitchMenu(this, [this](bool on) {
        if (m_section >= kFirstMenuSection)
            emit AlarmChange(m_section, on ? 1 : 0);
    });
}

zqclientbasemenu *TNRightHeadView::makeSwitchMenu(QWidget *parent, const std::function<void(bool)> &chosen)
{
    auto *menu = new zqclientbasemenu(parent);
    menu->setObjectName(QStringLiteral("switchMenu"));
    menu->setBaseWidth(kMenuWidth);
    // The menu's spacer rows are actions too: only the two entries answer.
    QObject::connect(menu->addAction(QLatin1String(kOn)), &QAction::triggered, menu, [chosen] { chosen(true); });
    QObject::connect(menu->addAction(QLatin1String(kOff)), &QAction::triggered, menu, [chosen] { chosen(false); });
    return menu;
}

void TNRightHeadView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    ZQClientBaseHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (logicalIndex >= kFirstMenuSection)
        m_arrow->paint(painter, sectionIconRect(logicalIndex, kArrowSide), 0);
}

void TNRightHeadView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const int section = logicalIndexAt(event->pos());
        if (section >= 0 && sectionIconRect(section, kArrowSide).contains(event->pos())) {
            m_section = section;
            if (section >= kFirstMenuSection) {
                const int right = sectionViewportPosition(section) + sectionSize(section);
                const int width = int(kMenuWidth * m_scale);
                m_menu->popup(mapToGlobal(QPoint(right - width, height())));
            }
        }
    }
    ZQClientBaseHeaderView::mouseReleaseEvent(event);
}
