#include "presetcruisedelegate.h"

#include "colormanager.h"
#include "presetcruisemodel.h"
#include "zqclientdelegatebtn.h"
#include "zqclientmsgpopup.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {
constexpr int kSpriteFrames = 4;
constexpr int kSpriteLayout = 2;
enum PaintState { NormalState = 0, HoverState = 1, PressedState = 2 };
} // namespace

presetCruiseDelegate::presetCruiseDelegate(QObject *parent)
    : ZQClientBaseDelegate(parent)
    , m_addButton(new zqclientdelegatebtn(this))
    , m_deleteButton(new zqclientdelegatebtn(this))
    , m_callButton(new zqclientdelegatebtn(this))
{
    m_addButton->setImage(getPngPath(QStringLiteral("preview/preset_add")), kSpriteFrames, kSpriteLayout);
    m_deleteButton->setImage(getPngPath(QStringLiteral("preview/preset_delete")), kSpriteFrames, kSpriteLayout);
    m_callButton->setImage(getPngPath(QStringLiteral("preview/preset_call")), kSpriteFrames, kSpriteLayout);
}

QVector<presetCruiseDelegate::Button> presetCruiseDelegate::buttons(const QRect &cell, int mask) const
{
    QVector<ButtonKind> kinds;
    if (mask & presetCruiseModel::CallButton)
        kinds << CallKind;
    if (mask & presetCruiseModel::AddButton)
        kinds << AddKind;
    if (mask & presetCruiseModel::DeleteButton)
        kinds << DeleteKind;
    const int n = kinds.size();
    const int w = int(kButtonWidth * m_scale);
    const int h = int(kButtonHeight * m_scale);
    const int gap = int(kButtonSpacing * m_scale);
    int left = cell.left() + (cell.width() - gap * (n - 1) - n * w) / 2;
    const int top = cell.top() + (cell.height() - h) / 2;
    QVector<Button> out;
    for (ButtonKind kind : qAsConst(kinds)) {
        out.append({kind, QRect(left, top, w, h)});
        left += w + gap;
    }
    return out;
}

void presetCruiseDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    drawItemPanel(painter, option);
    QStyleOptionViewItem copy(option);
    copy.state &= ~QStyle::State_HasFocus;
    if (index.data(presetCruiseModel::AddedRole).toBool())
        painter->fillRect(option.rect, ColorManager::getColor(ColorManager::CN_THEME));
    QStyledItemDelegate::paint(painter, copy, index);
    if (index.column() != presetCruiseModel::OperationColumn)
        return;
    const int mask = index.data(presetCruiseModel::ButtonMaskRole).toInt();
    for (const Button &b : buttons(option.rect, mask)) {
        const bool over = b.rect.contains(lastMousePos);
        const int state = over ? (buttonPressed ? PressedState : HoverState) : NormalState;
        zqclientdelegatebtn *painterButton =
            b.kind == CallKind ? m_callButton : (b.kind == AddKind ? m_addButton : m_deleteButton);
        painterButton->paint(painter, b.rect, state);
    }
}

QWidget *presetCruiseDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    if (index.column() != presetCruiseModel::NameColumn && index.column() != presetCruiseModel::TimeColumn)
        return nullptr;
    auto *edit = new QLineEdit(parent);
    edit->setFocus();
    return edit;
}

void presetCruiseDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(index.data(Qt::EditRole).toString());
}

void presetCruiseDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    auto *presets = qobject_cast<presetCruiseModel *>(model);
    if (!edit || !presets)
        return;
    const int row = index.row();
    if (index.column() == presetCruiseModel::NameColumn) {
        const QString name = edit->text();
        if (name.trimmed().isEmpty()) {
            zqclientmsgpopup::getInstance()->showMessage(getLangText(kEmptyNameText));
            return;
        }
        // The name is stored once the device has taken it: a refused rename leaves the row as it was.
        if (name != presets->presetName(row))
            emit const_cast<presetCruiseDelegate *>(this)->renamePoint(row, name, presets->cruiseTime(row));
        return;
    }
    if (index.column() == presetCruiseModel::TimeColumn) {
        const int typed = edit->text().toInt();
        const int time = presets->clampTime(typed);
        if (time != typed)
            edit->setText(QString::number(time));
        presets->setData(index, time, Qt::EditRole);
        emit const_cast<presetCruiseDelegate *>(this)->changeCruiseTime(row, presets->presetName(row), time);
    }
}

bool presetCruiseDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                       const QModelIndex &index)
{
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEnabled) ||
        index.column() != presetCruiseModel::OperationColumn)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);

    auto *mouse = static_cast<QMouseEvent *>(event);
    auto *view = qobject_cast<QAbstractItemView *>(const_cast<QWidget *>(option.widget));
    QWidget *surface = view ? view->viewport() : const_cast<QWidget *>(option.widget);
    lastMousePos = mouse->pos();
    const int row = index.row();
    const QString name = index.siblingAtColumn(presetCruiseModel::NameColumn).data(Qt::EditRole).toString();
    const int time = index.siblingAtColumn(presetCruiseModel::TimeColumn).data(Qt::EditRole).toInt();
    m_handled = true;
    const QVector<Button> offered = buttons(option.rect, index.data(presetCruiseModel::ButtonMaskRole).toInt());
    bool overAny = false;
    // A button acts only on a release that ends a left press on that same button of that same row.
    const bool wasPressed = buttonPressed;
    if (type == QEvent::MouseButtonRelease)
        buttonPressed = false;
    for (const Button &b : offered) {
        const bool inside = b.rect.contains(lastMousePos);
        overAny = overAny || inside;
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            // The view still gets the press, so that the row is selected.
            m_handled = false;
            if (inside && mouse->button() == Qt::LeftButton) {
                buttonPressed = true;
                m_pressedKind = b.kind;
                m_pressedRow = row;
            }
        } else if (type == QEvent::MouseButtonRelease) {
            if (!inside || mouse->button() != Qt::LeftButton || !wasPressed || m_pressedKind != b.kind ||
                m_pressedRow != row)
                continue;
            if (b.kind == CallKind)
                emit callPoint(row, name, time);
            else if (b.kind == AddKind)
                emit addPoint(row, name, time);
            else
                emit deletePoint(row, name, time);
        } else if (inside) {
            const int tip = b.kind == CallKind ? kCallTipText : (b.kind == AddKind ? kAddTipText : kDeleteTipText);
            QToolTip::showText(mouse->globalPos(), getLangText(tip), surface, b.rect, kToolTipMs);
        }
    }
    if (type == QEvent::MouseMove && !overAny)
        QToolTip::hideText();
    if (surface)
        surface->update(option.rect);
    return m_handled;
}
