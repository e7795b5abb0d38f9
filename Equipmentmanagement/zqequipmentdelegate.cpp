#include "zqequipmentdelegate.h"

#include "zqclientdelegatebtn.h"
#include "zqequipmentmodel.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QCursor>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>
#include <QToolTip>

namespace {
using Model = zqEquipmentModel;
constexpr int kStates = 4;
constexpr int kStrip = 2;
constexpr int kProgressInset = 8;
constexpr int kLoginStateBlocked = 16;
constexpr int kLoginStateLocked = 12;
constexpr int kLoginStateDoubleAuth = 20;
constexpr int kCloudSdk = 8;

const char *const kButtonImages[] = {"Equipmentmanagement/Edit",       "Equipmentmanagement/Setting",
                                     "Equipmentmanagement/logindev",   "Equipmentmanagement/delete",
                                     "Equipmentmanagement/paraExport", "Equipmentmanagement/Upgrade",
                                     "Equipmentmanagement/Key"};
const int kButtonTips[] = {2112, 212, 2546, 54, 2885, 1661, 1759};
constexpr int kLogoutTip = 2547;

// Tooltip of the status cell by login state 0 to 20; other states read as logged out.
const int kStateTips[] = {66, 68, 67, 63, 298, 302, 313, 64, 287, 301, 95,
                          125, 1192, 169, 171, 1693, 1698, 1749, 1750, 2031, 4166};
constexpr int kLoggedOutTip = 1006;
constexpr int kFirstLoginTip = 1693;
constexpr int kUpgradeTipFirst = 3458;
constexpr int kUpgradeTipLast = 20;
constexpr int kUpgradeTipDone = 3450;
// Cloud tooltips by cloud-add status 1 to 17; status 0 reads the icon kind instead.
const int kCloudStatusTips[] = {0, 3451, 3452, 3041, 3453, 3454, 3455, 3456, 3457, 2900, 2268, 2901, 78, 0, 2934,
                                3362, 1006, 3108};
const int kCloudIconTips[] = {2905, 2902, 2903, 2904, 2906, 3359};
const char *const kCloudImages[] = {"Equipmentmanagement/cloud_nosupport", "Equipmentmanagement/cloud_not",
                                    "Equipmentmanagement/cloud_on",        "Equipmentmanagement/cloud_fail",
                                    "Equipmentmanagement/cloud_loading",   "Equipmentmanagement/cloud_recorded"};

bool isMouse(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
}
} // namespace

zqEquipmentDelegate::zqEquipmentDelegate(QObject *parent)
    : ZQClientBaseDelegate(parent)
    , m_qr(new zqclientdelegatebtn(this))
    , m_status(new zqclientdelegatebtn(this))
    , m_cloud(new zqclientdelegatebtn(this))
    , m_check(new zqclientdelegatebtn(this))
    , m_doubleAuth(new zqclientdelegatebtn(this))
{
    for (const char *image : kButtonImages) {
        auto *button = new zqclientdelegatebtn(this);
        button->setImage(getSvgPath(QLatin1String(image)), kStates, kStrip);
        m_buttons << button;
    }
    m_doubleAuth->setImage(getSvgPath(QStringLiteral("Equipmentmanagement/FourEyeAuth")), kStates, kStrip);
}

zqEquipmentDelegate::~zqEquipmentDelegate() = default;

bool zqEquipmentDelegate::restoreCursor()
{
    if (!QApplication::overrideCursor() || QApplication::overrideCursor()->shape() == Qt::ArrowCursor)
        return false;
    QApplication::restoreOverrideCursor();
    return true;
}

QList<zqEquipmentDelegate::Button> zqEquipmentDelegate::buttons(const QModelIndex &index) const
{
    QList<Button> list{ModifyButton, RemoteButton};
    if (!index.data(Model::CloudKindRole).toBool())
        list << LoginButton;
    list << DeleteButton;
    if (index.data(Model::ConnectedRole).toBool() && index.data(Model::ParamExportRole).toBool())
        list << ExportButton;
    if (index.data(Model::FirmwareCheckRole).toInt() != 0)
        list << UpgradeButton;
    const int kind = index.data(Model::SdkKindRole).toInt();
    if (index.data(Model::RecoverPwdSettableRole).toBool() && kind != kCloudSdk)
        list << RecoverButton;
    return list;
}

QList<QRect> zqEquipmentDelegate::buttonRects(const QRect &cell, int count) const
{
    return layoutButtons(cell, count, m_scale);
}

QList<QRect> zqEquipmentDelegate::layoutButtons(const QRect &cell, int count, double scale)
{
    const double side = kIconSide * scale;
    const double gap = kSpacing * scale;
    const double x0 = (cell.width() - side * count - gap * (count - 1)) * 0.5;
    const int y = int(cell.top() + (cell.height() - side) * 0.5);
    QList<QRect> rects;
    for (int i = 0; i < count; ++i)
        rects << QRect(int(x0 + cell.left() + side * i + gap * i), y, int(side), int(side));
    return rects;
}

QRect zqEquipmentDelegate::iconRect(const QRect &cell) const
{
    const double side = kIconSide * m_scale;
    return QRect(int(cell.left() + (cell.width() - side) * 0.5), int(cell.top() + (cell.height() - side) * 0.5),
                 int(side), int(side));
}

QRect zqEquipmentDelegate::cloudRect(const QRect &cell) const
{
    const int side = int(kIconSide * m_scale);
    return QRect(cell.left() + (cell.width() - side) / 2, int(cell.top() + (cell.height() - kIconSide * m_scale) * 0.5),
                 side, side);
}

QString zqEquipmentDelegate::statusTip(const QModelIndex &index)
{
    if (index.data(Model::BatchUpgradeRole).toBool()) {
        const int status = index.data(Model::UpgradeStatusRole).toInt();
        if (status >= 0 && status <= kUpgradeTipLast)
            return getLangText(kUpgradeTipFirst + status);
        return status == kUpgradeTipLast + 1 ? getLangText(kUpgradeTipDone) : QString();
    }
    if (index.data(Model::FirstLoginRole).toBool())
        return getLangText(kFirstLoginTip);
    // Counters arrive as device text; only decimal numbers are shown.
    const QJsonObject status = index.data(Model::StatusRole).toJsonObject();
    const int state = status.value(QStringLiteral("m_nConnStatus")).toInt(-1);
    if (state < 0 || state >= int(sizeof kStateTips / sizeof *kStateTips))
        return getLangText(kLoggedOutTip);
    if (state != kLoginStateLocked)
        return getLangText(kStateTips[state]);
    bool countOk = false;
    bool secondsOk = false;
    const qlonglong count = status.value(QStringLiteral("loginlimitcount")).toString().toLongLong(&countOk);
    const qlonglong seconds = status.value(QStringLiteral("times")).toString().toLongLong(&secondsOk);
    return getLangText(kStateTips[state]).arg(countOk ? count : 0).arg(secondsOk ? seconds : 0);
}

QString zqEquipmentDelegate::cloudTip(int cloudStatus, int cloudIcon)
{
    if (cloudStatus == 0)
        return cloudIcon >= 0 && cloudIcon < int(sizeof kCloudIconTips / sizeof *kCloudIconTips)
                   ? getLangText(kCloudIconTips[cloudIcon])
                   : QString();
    if (cloudStatus < 0 || cloudStatus >= int(sizeof kCloudStatusTips / sizeof *kCloudStatusTips)
        || kCloudStatusTips[cloudStatus] == 0)
        return QString();
    return getLangText(kCloudStatusTips[cloudStatus]);
}

void zqEquipmentDelegate::paintIcon(zqclientdelegatebtn *icon, QPainter *painter, const QRect &rect,
                                    const QString &image)
{
    icon->setImage(getSvgPath(image), 1, kStrip);
    icon->paint(painter, rect, 0);
}

void zqEquipmentDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!index.isValid())
        return;
    drawItemPanel(painter, option);
    const QRect cell = option.rect;
    switch (index.column()) {
    case Model::ColOperation: {
        const QList<Button> kinds = buttons(index);
        const QList<QRect> rects = buttonRects(cell, kinds.size());
        const bool upgrading = index.data(Model::UpgradeStateRole).toInt() == 1;
        for (int i = 0; i < kinds.size(); ++i) {
            zqclientdelegatebtn *button = m_buttons.at(kinds.at(i));
            if (kinds.at(i) == LoginButton)
                button->setImage(getSvgPath(index.data(Model::ConnectedRole).toBool()
                                                ? QStringLiteral("Equipmentmanagement/logoutdev")
                                                : QStringLiteral("Equipmentmanagement/logindev")),
                                 kStates, kStrip);
            if (kinds.at(i) == UpgradeButton)
                button->setImage(getSvgPath(index.data(Model::FirmwareCheckRole).toInt() == 1
                                                ? QStringLiteral("Equipmentmanagement/Upgrade_on")
                                                : QStringLiteral("Equipmentmanagement/Upgrade")),
                                 kStates, kStrip);
            int state = rects.at(i).contains(m_hover) ? (m_pressed ? 2 : 1) : 0;
            if (upgrading || (kinds.at(i) == RemoteButton && !index.data(Model::RemoteSettingRole).toBool()))
                state = 3;
            button->paint(painter, rects.at(i), state);
        }
        return;
    }
    case Model::ColStatus: {
        const int upgrade = index.data(Model::UpgradeStateRole).toInt();
        if (upgrade == 1) {
            const QVariant progress = index.data(Model::UpgradeProgressRole);
            if (!progress.isValid())
                return;
            QStyleOptionProgressBar bar;
            bar.rect = cell.adjusted(kProgressInset, kProgressInset, -kProgressInset, -kProgressInset);
            bar.minimum = 0;
            bar.maximum = 100;
            bar.progress = progress.toInt();
            bar.text = QStringLiteral("%1%").arg(bar.progress);
            bar.textAlignment = Qt::AlignCenter;
            bar.textVisible = true;
            painter->save();
            painter->setPen(Qt::black);
            QProgressBar styleWidget;
            QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter, &styleWidget);
            painter->restore();
            return;
        }
        QString image;
        if (upgrade == 2)
            image = index.data(Model::UpgradeSucceededRole).toBool() ? QStringLiteral("Equipmentmanagement/UpdateSuccess")
                                                                     : QStringLiteral("Equipmentmanagement/UpdateFail");
        else if (index.data(Model::ConnectedRole).toBool())
            image = QStringLiteral("Equipmentmanagement/Online");
        else if (index.data(Model::FirstLoginRole).toBool())
            image = QStringLiteral("Equipmentmanagement/FirstLogin");
        else if (index.data(Model::LoginStateRole).toInt() == kLoginStateBlocked)
            image = QStringLiteral("Equipmentmanagement/Block");
        else if (index.data(Model::LoginStateRole).toInt() == kLoginStateDoubleAuth)
            image = QStringLiteral("Equipmentmanagement/DoubleAuthen");
        else
            image = QStringLiteral("Equipmentmanagement/Offline");
        paintIcon(m_status, painter, iconRect(cell), image);
        return;
    }
    case Model::ColCloud: {
        const int kind = index.data(Model::CloudIconRole).toInt();
        if (kind >= 0 && kind < int(sizeof kCloudImages / sizeof *kCloudImages))
            paintIcon(m_cloud, painter, cloudRect(cell), QLatin1String(kCloudImages[kind]));
        return;
    }
    case Model::ColP2p:
        if (index.data(Model::HasP2pRole).toBool())
            paintIcon(m_qr, painter, iconRect(cell),
                      iconRect(cell).contains(m_hover) ? QStringLiteral("Equipmentmanagement/QRsmall_hover")
                                                       : QStringLiteral("Equipmentmanagement/QRsmall"));
        return;
    case Model::ColDoubleAuth:
        if (index.data(Model::LoginStateRole).toInt() == kLoginStateDoubleAuth)
            m_doubleAuth->paint(painter, iconRect(cell), iconRect(cell).contains(m_hover) ? (m_pressed ? 2 : 1) : 0);
        return;
    case Model::ColCheck: {
        const int state = index.data(Qt::CheckStateRole).toInt();
        paintIcon(m_check, painter, iconRect(cell),
                  state == Qt::Checked            ? QStringLiteral("playback/Checkbox_selected")
                  : state == Qt::PartiallyChecked ? QStringLiteral("playback/Checkbox_partialselected")
                                                  : QStringLiteral("playback/Checkbox_unselected"));
        return;
    }
    default:
        QStyledItemDelegate::paint(painter, option, index);
    }
}

int zqEquipmentDelegate::sourceRow(const QModelIndex &index) const
{
    if (m_proxy && index.model() == m_proxy)
        return m_proxy->mapToSource(index).row();
    return index.row();
}

void zqEquipmentDelegate::emitButton(Button button, const QModelIndex &index)
{
    const int row = sourceRow(index);
    switch (button) {
    case ModifyButton:
        emit ModifyInfo(row);
        break;
    case RemoteButton:
        emit RemoteInfo(row);
        break;
    case LoginButton:
        emit LoginOrOutDev(row, index.data(Model::ConnectedRole).toBool());
        break;
    case DeleteButton:
        emit deleteInfo(row);
        break;
    case ExportButton:
        emit exportParameters(row);
        break;
    case UpgradeButton:
        emit upgradeDev(row);
        break;
    case RecoverButton:
        emit setRecoverWay(row);
        break;
    }
}

void zqEquipmentDelegate::showTip(const QPoint &globalPos, const QString &text)
{
    // Plain text: a device's answers never become markup here.
    if (!text.isEmpty())
        QToolTip::showText(globalPos, text.toHtmlEscaped(), nullptr, QRect(), kTipMilliseconds);
}

bool zqEquipmentDelegate::singleButtonEvent(QEvent *event, const QStyleOptionViewItem &option,
                                            const QModelIndex &index)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    const bool inside = iconRect(option.rect).contains(mouse->pos());
    m_hover = mouse->pos();
    m_handled = true;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_handled = false;
        if (mouse->button() == Qt::LeftButton && inside)
            m_pressed = true;
        return false;
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        if (mouse->button() == Qt::LeftButton && inside) {
            if (index.column() == Model::ColP2p)
                emit getP2PID(sourceRow(index));
            else
                emit SetDoubleAuthDev(sourceRow(index));
        }
        return true;
    default:
        if (inside)
            QApplication::setOverrideCursor(Qt::PointingHandCursor);
        return true;
    }
}

bool zqEquipmentDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEnabled) || !isMouse(event->type()))
        return false;
    restoreCursor();
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QEvent::Type type = event->type();
    const QRect icon = iconRect(option.rect);
    switch (index.column()) {
    case Model::ColCheck:
    case Model::ColAutoPreview:
        if (!(index.flags() & Qt::ItemIsUserCheckable) || type != QEvent::MouseButtonPress
            || mouse->button() != Qt::LeftButton || !icon.contains(mouse->pos()))
            return false;
        model->setData(index, index.data(Qt::CheckStateRole).toInt() != Qt::Checked, Qt::CheckStateRole);
        return true;
    case Model::ColStatus:
        if (!icon.contains(mouse->pos()))
            return false;
        if (type == QEvent::MouseMove) {
            QApplication::setOverrideCursor(Qt::PointingHandCursor);
            showTip(mouse->globalPos(), statusTip(index));
            return true;
        }
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            if (index.data(Model::FirstLoginRole).toBool())
                emit GetPasswordRuleSig(sourceRow(index));
            if (index.data(Model::LoginStateRole).toInt() == kLoginStateBlocked)
                emit reconnectSig(sourceRow(index));
        }
        return false;
    case Model::ColP2p:
        return index.data(Model::HasP2pRole).toBool() && singleButtonEvent(event, option, index);
    case Model::ColDoubleAuth:
        return index.data(Model::LoginStateRole).toInt() == kLoginStateDoubleAuth
               && singleButtonEvent(event, option, index);
    case Model::ColOperation: {
        m_hover = mouse->pos();
        if (index.data(Model::UpgradeStateRole).toInt() == 1)
            return m_handled;
        const QList<Button> kinds = buttons(index);
        const QList<QRect> rects = buttonRects(option.rect, kinds.size());
        const bool remoteOk = index.data(Model::RemoteSettingRole).toBool();
        for (int i = 0; i < kinds.size(); ++i) {
            if (kinds.at(i) == RemoteButton && !remoteOk)
                continue;
            const bool inside = rects.at(i).contains(m_hover);
            if (type == QEvent::MouseButtonPress) {
                m_handled = false;
                m_pressed = true;
                QToolTip::hideText();
            } else if (type == QEvent::MouseButtonRelease) {
                m_pressed = false;
                if (mouse->button() == Qt::LeftButton && inside)
                    emitButton(kinds.at(i), index);
            } else if (inside) {
                QApplication::setOverrideCursor(Qt::PointingHandCursor);
                if (!m_pressed) {
                    const int tip = kinds.at(i) == LoginButton && index.data(Model::ConnectedRole).toBool()
                                        ? kLogoutTip
                                        : kButtonTips[kinds.at(i)];
                    showTip(mouse->globalPos(), getLangText(tip));
                }
            }
        }
        return m_handled;
    }
    case Model::ColCloud:
        if (type != QEvent::MouseMove || !cloudRect(option.rect).contains(mouse->pos()))
            return false;
        QApplication::setOverrideCursor(Qt::PointingHandCursor);
        showTip(mouse->globalPos(), cloudTip(index.data(Model::CloudStatusRole).toInt(),
                                             index.data(Model::CloudIconRole).toInt()));
        return true;
    default:
        return false;
    }
}
