#include "zqonlinedevicesdelegate.h"

#include "tnonlinedevicesmodel.h"
#include "zqclientconfig.h"
#include "zqclientdelegatebtn.h"
#include "zqequipmentdelegate.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {
using Model = TNOnlineDevicesModel;
constexpr int kStates = 4;
constexpr int kStrip = 2;
constexpr int kDisabled = 3;
constexpr int kOwnSdk = 0;
constexpr int kCloudSdk = 8;
constexpr int kAddTip = 500;
constexpr int kEditTip = 74;
constexpr int kActivateTip = 2354;
constexpr int kRecoverTip = 1759;
const char *const kButtonImages[] = {"playback/Zoom+Timeline", "Equipmentmanagement/Edit", "Equipmentmanagement/Key"};
const char *const kCloudImages[] = {"Equipmentmanagement/cloud_nosupport", "Equipmentmanagement/cloud_not",
                                    "Equipmentmanagement/cloud_on",        "Equipmentmanagement/cloud_fail",
                                    "Equipmentmanagement/cloud_loading",   "Equipmentmanagement/cloud_recorded"};

bool isMouse(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ||
           type == QEvent::MouseButtonDblClick;
}

bool dovrel() { return zqClientConfig::customerFlagSet(CUSTOMER_DOVREL); }

// The search's kind, the two customer variants of the own protocol counted as it.
int sdkKind(const QModelIndex &index)
{
    const int kind = index.data(Model::SearchKindRole).toInt();
    return kind == 6 || kind == 7 ? kOwnSdk : kind;
}

bool modelBusy(const QModelIndex &index)
{
    const auto *model = qobject_cast<const Model *>(index.model());
    return model && model->busy();
}

// A cloud-add status that is shown as a text beside the icon; 0 for none.
int cloudStatusText(int status)
{
    switch (status) {
    case 9: return 2900;
    case 10: return 2268;
    case 11: return 2901;
    case 12: return 78;
    case 14: return 2934;
    case 15: return 3362;
    case 16: return 1006;
    case 17: return 3108;
    default: return 0;
    }
}
} // namespace

zqonlinedevicesdelegate::zqonlinedevicesdelegate(QObject *parent)
    : ZQClientBaseDelegate(parent)
    , m_qr(new zqclientdelegatebtn(this))
    , m_cloud(new zqclientdelegatebtn(this))
    , m_check(new zqclientdelegatebtn(this))
{
    for (const char *image : kButtonImages) {
        auto *button = new zqclientdelegatebtn(this);
        button->setImage(getSvgPath(QLatin1String(image)), kStates, kStrip);
        m_buttons << button;
    }
}

zqonlinedevicesdelegate::~zqonlinedevicesdelegate() = default;

QList<zqonlinedevicesdelegate::Button> zqonlinedevicesdelegate::buttons(const QModelIndex &index)
{
    QList<Button> list{AddButton, EditButton};
    if (index.data(Model::ProductClassRole).toString() != QLatin1String("SWITCH") &&
        index.data(Model::MulticastRole).toBool())
        list << RecoverButton;
    if (index.data(Model::AddedRole).toBool() || !index.data(Model::ActivatedRole).toBool()) {
        list = {EditButton};
        if (dovrel() && sdkKind(index) != kOwnSdk)
            list.clear();
    }
    return list;
}

QList<QRect> zqonlinedevicesdelegate::buttonRects(const QRect &cell, int count) const
{
    return zqEquipmentDelegate::layoutButtons(cell, count, m_scale);
}

bool zqonlinedevicesdelegate::isActive(Button button, const QModelIndex &index)
{
    const int kind = sdkKind(index);
    return !modelBusy(index) && (button == AddButton || kind == kOwnSdk || kind == kCloudSdk);
}

QRect zqonlinedevicesdelegate::cloudRect(const QRect &cell, int cloudStatus) const
{
    const int width = int((cloudStatus == 0 ? kIconSide : kIconSide + kCloudTextWidth + kSpacing) * m_scale);
    const int side = int(kIconSide * m_scale);
    return QRect(cell.left() + (cell.width() - width) / 2, int(cell.top() + (cell.height() - side) * 0.5), width,
                 side);
}

void zqonlinedevicesdelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    if (!index.isValid())
        return;
    drawItemPanel(painter, option);
    const QRect cell = option.rect;
    const QRect icon = getCenterRect(cell, kIconSide, kIconSide);
    switch (index.column()) {
    case Model::ColOperation: {
        const QList<Button> kinds = buttons(index);
        const QList<QRect> rects = buttonRects(cell, kinds.size());
        for (int i = 0; i < kinds.size(); ++i) {
            zqclientdelegatebtn *button = m_buttons.at(kinds.at(i));
            if (kinds.at(i) == EditButton)
                button->setImage(getSvgPath(index.data(Model::ActivatedRole).toBool()
                                                ? QStringLiteral("Equipmentmanagement/Edit")
                                                : QStringLiteral("Equipmentmanagement/initialization")),
                                 kStates, kStrip);
            int state = rects.at(i).contains(m_hover) ? (m_pressed ? 2 : 1) : 0;
            if (!isActive(kinds.at(i), index))
                state = kDisabled;
            button->paint(painter, rects.at(i), state);
        }
        return;
    }
    case Model::ColP2p:
        if (index.data(Model::HasP2pRole).toBool()) {
            m_qr->setImage(getSvgPath(icon.contains(m_hover) ? QStringLiteral("Equipmentmanagement/QRsmall_hover")
                                                             : QStringLiteral("Equipmentmanagement/QRsmall")),
                           1, kStrip);
            m_qr->paint(painter, icon, 0);
        }
        return;
    case Model::ColProcess: {
        const int status = index.data(Model::ProcessStatusRole).toInt();
        const int kind = index.data(Model::StateRole).toInt();
        const QRect area = cloudRect(cell, status);
        const QRect picture(area.left(), area.top(), int(kIconSide * m_scale), int(kIconSide * m_scale));
        if (kind >= 0 && kind < int(sizeof kCloudImages / sizeof *kCloudImages)) {
            m_cloud->setImage(getSvgPath(QLatin1String(kCloudImages[kind])), 1, kStrip);
            m_cloud->paint(painter, picture, 0);
        }
        const int text = cloudStatusText(status);
        if (text != 0) {
            const QRect textRect(picture.left() + int((kIconSide + kSpacing) * m_scale), picture.top(),
                                 int(kCloudTextWidth * m_scale), picture.height());
            painter->save();
            painter->setPen(option.palette.color(QPalette::Text));
            painter->drawText(textRect, Qt::AlignCenter, getLangText(text));
            painter->restore();
        }
        return;
    }
    case Model::ColCheck: {
        const QVariant check = index.data(Qt::CheckStateRole);
        if (!check.isValid())
            return;
        const int state = check.toInt();
        m_check->setImage(getSvgPath(state == Qt::Checked ? QStringLiteral("playback/Checkbox_selected")
                                                          : QStringLiteral("playback/Checkbox_unselected")),
                          1, kStrip);
        m_check->paint(painter, icon, 0);
        return;
    }
    default:
        QStyledItemDelegate::paint(painter, option, index);
    }
}

void zqonlinedevicesdelegate::emitButton(Button button, int row)
{
    switch (button) {
    case AddButton:
        emit AddDeviceRequest(row);
        break;
    case EditButton:
        emit EidtedDevInfoRequest(row);
        break;
    case RecoverButton:
        emit RecoverPwd(row);
        break;
    }
}

void zqonlinedevicesdelegate::showTip(const QPoint &globalPos, const QString &text, int milliseconds)
{
    // Plain text: a device's words never become markup here.
    if (!text.isEmpty())
        QToolTip::showText(globalPos, text.toHtmlEscaped(), nullptr, QRect(), milliseconds);
}

bool zqonlinedevicesdelegate::qrEvent(QEvent *event, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    const bool inside = getCenterRect(option.rect, kIconSide, kIconSide).contains(mouse->pos());
    m_hover = mouse->pos();
    if (event->type() == QEvent::MouseButtonPress) {
        if (mouse->button() == Qt::LeftButton && inside)
            m_pressed = true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_pressed = false;
        if (mouse->button() == Qt::LeftButton && inside)
            emit GetP2PIDInfoRequest(index.row());
    } else if (inside) {
        QApplication::setOverrideCursor(Qt::PointingHandCursor);
    }
    return true;
}

bool zqonlinedevicesdelegate::operationEvent(QEvent *event, const QStyleOptionViewItem &option,
                                             const QModelIndex &index)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    m_hover = mouse->pos();
    const QList<Button> kinds = buttons(index);
    const QList<QRect> rects = buttonRects(option.rect, kinds.size());
    for (int i = 0; i < kinds.size(); ++i) {
        if (!isActive(kinds.at(i), index))
            continue;
        const bool inside = rects.at(i).contains(m_hover);
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = true;
            QToolTip::hideText();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pressed = false;
            if (mouse->button() == Qt::LeftButton && inside)
                emitButton(kinds.at(i), index.row());
        } else if (inside) {
            QApplication::setOverrideCursor(Qt::PointingHandCursor);
            if (!m_pressed) {
                const int tip = kinds.at(i) == AddButton    ? kAddTip
                                : kinds.at(i) == RecoverButton ? kRecoverTip
                                : index.data(Model::ActivatedRole).toBool() ? kEditTip
                                                                            : kActivateTip;
                showTip(mouse->globalPos(), getLangText(tip), kTipMilliseconds);
            }
        }
    }
    return true;
}

bool zqonlinedevicesdelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                          const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!index.isValid() || !isMouse(event->type()))
        return false;
    if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() != Qt::ArrowCursor)
        QApplication::restoreOverrideCursor();
    if (!(index.flags() & Qt::ItemIsEnabled))
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonDblClick) {
        if (!dovrel() || mouse->button() != Qt::LeftButton || modelBusy(index))
            return false;
        if (!index.data(Model::AddedRole).toBool() && index.data(Model::ActivatedRole).toBool())
            emit AddDeviceRequest(index.row());
        return true;
    }
    switch (index.column()) {
    case Model::ColCheck: {
        const QVariant check = index.data(Qt::CheckStateRole);
        if (!check.isValid() || type != QEvent::MouseButtonPress || mouse->button() != Qt::LeftButton ||
            !getCenterRect(option.rect, kIconSide, kIconSide).contains(mouse->pos()))
            return false;
        model->setData(index, check.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        return true;
    }
    case Model::ColP2p:
        return index.data(Model::HasP2pRole).toBool() && qrEvent(event, option, index);
    case Model::ColOperation:
        return operationEvent(event, option, index);
    case Model::ColProcess: {
        const int status = index.data(Model::ProcessStatusRole).toInt();
        if (type != QEvent::MouseMove || !cloudRect(option.rect, status).contains(mouse->pos()))
            return false;
        const QString tip = zqEquipmentDelegate::cloudTip(status, index.data(Model::StateRole).toInt());
        if (tip.isEmpty())
            return false;
        QApplication::setOverrideCursor(Qt::PointingHandCursor);
        showTip(mouse->globalPos(), tip, kTipMilliseconds);
        return true;
    }
    case Model::ColActivation:
        if (type != QEvent::MouseMove)
            return false;
        showTip(mouse->globalPos(), index.data(Model::TransientTextRole).toString(), kActivationTipMilliseconds);
        return true;
    default:
        return false;
    }
}
