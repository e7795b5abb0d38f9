#include "zqaccounttablebtndelegate.h"

#include "zqaccounttablemodel.h"
#include "zqclientdelegatebtn.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QToolTip>

namespace {
const int kEditTipText = 2112;
const int kDeleteTipText = 54;
const int kButtonStates = 4;
const int kStripLayout = 2;
} // namespace

zqaccounttablebtndelegate::zqaccounttablebtndelegate(int mode, QObject *parent)
    : ZQClientBaseDelegate(parent)
    , m_mode(mode)
    , m_delete(new zqclientdelegatebtn(this))
    , m_edit(new zqclientdelegatebtn(this))
    , m_check(new zqclientdelegatebtn(this))
{
    m_delete->setImage(getSvgPath(QStringLiteral("Equipmentmanagement/delete")), kButtonStates, kStripLayout);
    m_edit->setImage(getSvgPath(QStringLiteral("Equipmentmanagement/Edit")), kButtonStates, kStripLayout);
}

QList<zqaccounttablebtndelegate::Button> zqaccounttablebtndelegate::buttons(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() != kButtonColumn)
        return {};
    if (m_mode == RightsMode)
        return index.row() == 0 ? QList<Button>() : QList<Button>{EditButton, DeleteButton};
    if (index.data(zqaccounttablemodel::kDeletableRole).toBool()
        || index.data(zqaccounttablemodel::kNotProtectedRole).toBool())
        return {EditButton, DeleteButton};
    return {EditButton};
}

QList<QRect> zqaccounttablebtndelegate::buttonRects(const QRect &cell, const QModelIndex &index) const
{
    const int n = buttons(index).size();
    const double side = kButtonSide * m_scale;
    const int x0 = int((cell.width() - side * n - (n - 1) * kButtonGap) / 2);
    const int y0 = int((cell.height() - side) / 2);
    QList<QRect> rects;
    for (int i = 0; i < n; ++i)
        rects << QRect(int(cell.left() + x0 + i * side + i * kButtonGap), cell.top() + y0, int(side), int(side));
    return rects;
}

void zqaccounttablebtndelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    if (!index.isValid())
        return;
    drawItemPanel(painter, option);
    if (index.column() == kButtonColumn) {
        const QList<Button> kinds = buttons(index);
        const QList<QRect> rects = buttonRects(option.rect, index);
        for (int i = 0; i < kinds.size(); ++i) {
            const bool over = rects.at(i).contains(m_mousePos);
            (kinds.at(i) == EditButton ? m_edit : m_delete)->paint(painter, rects.at(i), over ? (m_pressed ? 2 : 1) : 0);
        }
        return;
    }
    if (index.column() == kCheckColumn) {
        const QVariant state = index.data(Qt::CheckStateRole);
        if (!state.isValid())
            return;
        const int value = state.toInt();
        const QString image = value == Qt::Checked            ? QStringLiteral("playback/Checkbox_selected")
                              : value == Qt::PartiallyChecked ? QStringLiteral("playback/Checkbox_partialselected")
                                                              : QStringLiteral("playback/Checkbox_unselected");
        m_check->setImage(getSvgPath(image), 1, kStripLayout);
        m_check->paint(painter, getCenterRect(option.rect, kButtonSide, kButtonSide), 0);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

bool zqaccounttablebtndelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                            const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!index.isValid())
        return false;
    if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() != Qt::ArrowCursor)
        QApplication::restoreOverrideCursor();
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (index.column() == kCheckColumn) {
        if (type != QEvent::MouseButtonPress || mouse->button() != Qt::LeftButton
            || !getCenterRect(option.rect, kButtonSide, kButtonSide).contains(mouse->pos()))
            return false;
        const QVariant state = index.data(Qt::CheckStateRole);
        if (!state.isValid())
            return false;
        model->setData(index, state.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        return true;
    }
    if (index.column() != kButtonColumn)
        return false;
    m_mousePos = mouse->pos();
    const QList<Button> kinds = buttons(index);
    const QList<QRect> rects = buttonRects(option.rect, index);
    for (int i = 0; i < kinds.size(); ++i) {
        const bool inside = rects.at(i).contains(m_mousePos);
        if (type == QEvent::MouseButtonPress) {
            m_pressed = true;
            QToolTip::hideText();
        } else if (type == QEvent::MouseButtonRelease) {
            m_pressed = false;
            if (mouse->button() == Qt::LeftButton && inside) {
                if (kinds.at(i) == EditButton)
                    emit modUserRow(index.row());
                else
                    emit delUserRow(index.row());
            }
        } else if (inside) {
            QApplication::setOverrideCursor(Qt::PointingHandCursor);
            if (!m_pressed)
                QToolTip::showText(mouse->globalPos(),
                                   getLangText(kinds.at(i) == EditButton ? kEditTipText : kDeleteTipText), nullptr,
                                   QRect(), kTipMilliseconds);
        }
    }
    return false;
}
