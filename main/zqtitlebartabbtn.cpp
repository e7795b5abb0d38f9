#include "zqtitlebartabbtn.h"

#include "colormanager.h"
#include "model_servicelocator.h"
#include "zqaccounttablemodel.h"
#include "zqclientbaseframe.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"
#include "zqclientsvgpushbtn.h"
#include "zqthemepath.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>

namespace {

zqclientbaselabel *divider(QWidget *parent, const QColor &colour)
{
    auto *label = new zqclientbaselabel(parent);
    label->setBaseSize(1, 16);
    label->setFixedSize(1, 16);
    label->setBackgroundColor(colour);
    label->refreshStyleSheet();
    return label;
}

} // namespace

zqtitlebartabbtn::zqtitlebartabbtn(QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("zqtitlebartabbtn"));
    resize(243, 40);
    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    const QColor line = ColorManager::getColor(ColorManager::CN_TITLEBARTAB_SPLITLINE);
    m_leftSpacer = divider(this, QColor(0, 0, 0, 0));
    m_LabLineLeft = divider(this, line);
    m_LabLineLeft->setObjectName(QStringLiteral("m_LabLineLeft"));
    m_LabLineRight = divider(this, line);
    m_LabLineRight->setObjectName(QStringLiteral("m_LabLineRight"));
    m_rightSpacer = divider(this, QColor(0, 0, 0, 0));
    m_leftSpacer->hide();
    m_rightSpacer->hide();

    m_Frame = new zqclientbaseframe(this);
    m_Frame->setObjectName(QStringLiteral("m_Frame"));
    m_Frame->setFrameShape(QFrame::StyledPanel);
    m_Frame->setFrameShadow(QFrame::Raised);
    horizontalLayout_2 = new QHBoxLayout(m_Frame);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(m_frameSpacing);
    horizontalLayout_2->setContentsMargins(m_frameMargins);
    m_LabIcon = new zqclientbaselabel(m_Frame);
    m_LabIcon->setObjectName(QStringLiteral("m_LabIcon"));
    m_LabIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_LabText = new zqclientbaselabel(m_Frame);
    m_LabText->setObjectName(QStringLiteral("m_LabText"));
    m_LabText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ToolBtnEdit = new zqclientsvgpushbtn(m_Frame);
    m_ToolBtnEdit->setObjectName(QStringLiteral("m_ToolBtnEdit"));
    m_ToolBtnClose = new zqclientsvgpushbtn(m_Frame);
    m_ToolBtnClose->setObjectName(QStringLiteral("m_ToolBtnClose"));
    horizontalLayout_2->addWidget(m_LabIcon);
    horizontalLayout_2->addWidget(m_LabText, 1);
    horizontalLayout_2->addWidget(m_ToolBtnEdit);
    horizontalLayout_2->addWidget(m_ToolBtnClose);

    horizontalLayout->addWidget(m_leftSpacer);
    horizontalLayout->addWidget(m_LabLineLeft);
    horizontalLayout->addWidget(m_Frame, 1);
    horizontalLayout->addWidget(m_LabLineRight);
    horizontalLayout->addWidget(m_rightSpacer);

    setBaseWidth(0);
    setBaseHeight(kBaseHeight);
    m_LabText->setBaseHeight(0);
    for (zqclientsvgpushbtn *button : {m_ToolBtnEdit, m_ToolBtnClose}) {
        button->setBaseSize(kButtonWidth, kButtonWidth);
        button->setFixedSize(kButtonWidth, kButtonWidth);
    }
    m_ToolBtnEdit->setIcon(getSvgPath(QStringLiteral("home/Header/TabEdit")), QString(), 4, 2);
    m_ToolBtnClose->setIcon(getSvgPath(QStringLiteral("home/Header/TabClose")), QString(), 4, 2);
    m_ToolBtnEdit->setVisible(m_editShown);
    m_ToolBtnClose->setVisible(m_closeShown);

    setCheckable(true);
    m_LabText->setText(QString());
    m_LabText->hide();
    updatePreferredWidth();

    m_homeAnimation = new QPropertyAnimation(this, "geometry", this);
    connect(m_ToolBtnClose, &QPushButton::clicked, this, &zqtitlebartabbtn::CloseRequested);
    connect(this, &QPushButton::toggled, this, &zqtitlebartabbtn::UpdateBtnIcon);
    connect(m_ToolBtnEdit, &QPushButton::clicked, this, &zqtitlebartabbtn::startEditing);
    if (zqaccounttablemodel *accounts = Model_ServiceLocator::getAccountTableModel())
        connect(accounts, &zqaccounttablemodel::curUserChangeSingal, this, &zqtitlebartabbtn::onUserChanged);
    updateStyleSheet(m_scale);
}

void zqtitlebartabbtn::setIcons(const QString &checkedIcon, const QString &normalIcon)
{
    m_checkedIcon = checkedIcon;
    m_normalIcon = normalIcon;
    UpdateBtnIcon();
}

void zqtitlebartabbtn::UpdateBtnIcon()
{
    const QString wanted = isChecked() ? m_checkedIcon : m_normalIcon;
    if (wanted == m_currentIcon)
        return;
    m_currentIcon = wanted;
    m_LabIcon->setImage(wanted, QRect());
    m_LabIcon->setBaseSize(kIconSize, kIconSize);
    m_LabIcon->setFixedSize(int(kIconSize * m_scale), int(kIconSize * m_scale));
    update();
}

void zqtitlebartabbtn::setText(const QString &text)
{
    m_text = text;
    m_LabText->setText(text);
    m_LabText->setVisible(!text.isEmpty());
    updatePreferredWidth();
}

void zqtitlebartabbtn::setCloseVisible(bool visible)
{
    m_closeShown = visible;
    m_ToolBtnClose->setVisible(visible);
    updatePreferredWidth();
}

void zqtitlebartabbtn::setEditable(bool editable)
{
    if (editable && !m_editor) {
        m_editor = new zqclientbaselineedit(this);
        m_editor->setObjectName(QStringLiteral("m_titleEditor"));
        m_editor->setBaseSize(0, 0);
        m_editor->setTextMargins(0, 0, 0, 0);
        m_editor->setBorderColors(QColor(0, 0, 0, 0), QColor(0, 0, 0, 0), QColor(0, 0, 0, 0));
        m_editor->setBorder(0, 0);
        horizontalLayout_2->insertWidget(1, m_editor);
        m_editor->hide();
        m_editor->installEventFilter(this);
    } else if (!editable && m_editor) {
        delete m_editor;
        m_editor = nullptr;
    }
    m_editShown = editable;
    m_ToolBtnEdit->setVisible(editable);
    updatePreferredWidth();
}

void zqtitlebartabbtn::startEditing()
{
    if (!m_editor)
        return;
    m_editor->setText(m_text);
    m_editor->show();
    m_LabText->hide();
    m_editor->setFocus();
}

bool zqtitlebartabbtn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && m_editor->isVisible()) {
        const bool keyEnd = event->type() == QEvent::KeyPress &&
                            (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
                             static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
        if (keyEnd || event->type() == QEvent::FocusOut) {
            const QString typed = m_editor->text();
            m_editor->hide();
            if (!typed.isEmpty())
                setText(typed);
            m_LabText->show();
            setFocus();
            emit BtnTextChanged();
            return true;
        }
    }
    return QPushButton::eventFilter(watched, event);
}

void zqtitlebartabbtn::updatePreferredWidth()
{
    int width = 0;
    if (!m_text.isEmpty()) {
        width = QFontMetrics(m_LabText->getBaseFont()).horizontalAdvance(m_text) + m_frameSpacing;
        if (m_editShown)
            width += m_frameSpacing + kButtonWidth;
        if (m_closeShown)
            width += m_frameSpacing + kButtonWidth;
    }
    m_preferredWidth = width + m_frameMargins.left() + m_frameMargins.right() + kExtraWidth;
}

void zqtitlebartabbtn::setLines(bool left, bool right)
{
    m_LabLineLeft->setVisible(left);
    m_LabLineRight->setVisible(right);
    m_leftSpacer->setVisible(!left);
    m_rightSpacer->setVisible(!right);
}

QSize zqtitlebartabbtn::sizeHint() const { return QWidget::sizeHint(); }

void zqtitlebartabbtn::setScale(double scale)
{
    m_scale = scale;
    if (qAbs(baseWidth()) > 1e-12)
        setFixedWidth(int(baseWidth() * scale));
    if (qAbs(baseHeight()) > 1e-12)
        setFixedHeight(int(baseHeight() * scale));
    const QList<QWidget *> children = findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (IWidgetBase *kit = kitWidgetBase(child))
            kit->setScale(scale);
    }
    updateStyleSheet(scale);
}

void zqtitlebartabbtn::updateStyleSheet(double scale)
{
    setStyleSheet(QStringLiteral("zqtitlebartabbtn{border-top-left-radius: %1px;border-top-right-radius: %1px;"
                                 "background-color: %2;}zqtitlebartabbtn:hover{background-color: %3;}"
                                 "zqtitlebartabbtn:pressed, zqtitlebartabbtn:checked{background-color: %4;}")
                      .arg(6 * scale)
                      .arg(ColorManager::getColorName(ColorManager::CN_TITLEBAR_BACKGROUND),
                           ColorManager::getColorName(ColorManager::CN_TITLEBARTAB_BACKGROUND_HOVER),
                           ColorManager::getColorName(ColorManager::CN_THEME_BACKGROUND)));
}

void zqtitlebartabbtn::mousePressEvent(QMouseEvent *event)
{
    // Presses never click: the title bar selects tabs itself.
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_pressPos = event->pos();
    raise();
    emit presseTab(event->globalPos());
}

void zqtitlebartabbtn::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !m_movable)
        return;
    move(x() + event->pos().x() - m_pressPos.x(), y());
    raise();
    emit moveTab(event->globalPos());
}

void zqtitlebartabbtn::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    animateHome();
}

void zqtitlebartabbtn::moveEvent(QMoveEvent *event)
{
    QPushButton::moveEvent(event);
    if (!m_pressed)
        m_homePos = pos();
}

void zqtitlebartabbtn::animateHome()
{
    if (m_pressed)
        return;
    m_homeAnimation->stop();
    m_homeAnimation->setDuration(kHomeAnimationMs);
    m_homeAnimation->setStartValue(geometry());
    m_homeAnimation->setEndValue(
        QRect(m_homePos, QSize(int(baseWidth() * m_scale), int(baseHeight() * m_scale))));
    m_homeAnimation->start();
}

void zqtitlebartabbtn::onUserChanged()
{
    if (!m_text.isEmpty())
        emit CloseRequested();
}
