#include "zqchannelrightsdelegate.h"

#include "colormanager.h"
#include "tnrightheadview.h"
#include "zqchannelrightsmodel.h"
#include "zqclientbasemenu.h"
#include "zqclientdelegatebtn.h"
#include "zqthemepath.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>

namespace {
const int kDeviceColumn = 1;
const int kSeparatorColour = 43;
} // namespace

zqchannelrightsdelegate::zqchannelrightsdelegate(QObject *parent)
    : ZQClientBaseDelegate(parent)
    , m_arrow(new zqclientdelegatebtn(this))
    , m_switchOn(new zqclientdelegatebtn(this))
    , m_switchOff(new zqclientdelegatebtn(this))
{
    m_arrow->setImage(getSvgPath(QStringLiteral("login/DownInput")), 1, 2);
    m_switchOn->setImage(getSvgPath(QStringLiteral("common/switch_on")), 1, 2);
    m_switchOff->setImage(getSvgPath(QStringLiteral("common/switch_off")), 1, 2);
    auto *view = qobject_cast<QWidget *>(parent);
    m_menu = TNRightHeadView::makeSwitchMenu(view, [this](bool on) { emit AlarmChange(m_row, on); });
}

QRect zqchannelrightsdelegate::arrowRect(const QRect &cell) const
{
    const int side = int(kArrowSide * m_scale);
    return QRect(cell.right() + 1 - side, cell.top() + (cell.height() - side) / 2, side, side);
}

void zqchannelrightsdelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    if (!index.isValid())
        return;
    drawItemPanel(painter, option);
    const int column = index.column();
    if (column >= zqchannelrightsmodel::kFirstRightColumn) {
        const QRect rect = getCenterRect(option.rect, kSwitchWidth, kSwitchHeight);
        (index.data(Qt::EditRole).toBool() ? m_switchOn : m_switchOff)->paint(painter, rect, 0);
        return;
    }
    if (column != kDeviceColumn) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem text(option);
    initStyleOption(&text, index);
    const int room = option.rect.width() - int((kArrowSide + kArrowGap) * m_scale);
    text.text = option.fontMetrics.elidedText(text.text, Qt::ElideMiddle, qMax(0, room));
    text.rect.setWidth(qMax(0, room));
    painter->save();
    painter->setFont(text.font);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(text.rect, Qt::AlignCenter, text.text);
    const QRect arrow = arrowRect(option.rect);
    painter->setPen(QPen(ColorManager::getColor(kSeparatorColour), 1));
    painter->drawLine(arrow.topLeft(), arrow.bottomLeft());
    painter->restore();
    m_arrow->paint(painter, arrow, 0);
}

bool zqchannelrightsdelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                          const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!index.isValid() || event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    m_row = index.row();
    const int column = index.column();
    if (column == kDeviceColumn && arrowRect(option.rect).contains(mouse->pos())) {
        auto *view = qobject_cast<QAbstractItemView *>(const_cast<QWidget *>(option.widget));
        if (view) {
            auto *table = qobject_cast<QTableView *>(view);
            const int header = table ? table->horizontalHeader()->height() : 0;
            const int width = int(TNRightHeadView::kMenuWidth * m_scale);
            const QPoint at(option.rect.right() + 1 - width, option.rect.bottom() + 1 + header);
            m_menu->popup(view->mapToGlobal(at));
        }
        return true;
    }
    if (column >= zqchannelrightsmodel::kFirstRightColumn) {
        model->setData(index, !index.data(Qt::EditRole).toBool(), Qt::EditRole);
        return true;
    }
    return false;
}
