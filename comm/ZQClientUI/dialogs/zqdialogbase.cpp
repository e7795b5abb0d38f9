#include "zqdialogbase.h"

#include "colormanager.h"
#include "zqclientsvgpushbtn.h"
#include "zqdialogbasetitlebar.h"
#include "zqkitcommon.h"
#include "zqlanguagetable.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
// Titles of the video dialogs, which are drawn opaque.
constexpr int kFisheyeTitle = 422;
constexpr int kVideoTitle = 2273;
} // namespace

zqdialogbase::zqdialogbase(QWidget *content, const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_content(content)
{
    m_titleBar = new zqDialogBaseTitleBar;
    m_background = ColorManager::getColorName(ColorManager::CN_CONTAINER_BACKGROUND);
    m_titleBackground = ColorManager::getColorName(ColorManager::CN_TITLEBAR_BACKGROUND);
    if (!title.isEmpty()) {
        m_titleBar->setTitle(title);
    } else {
        m_titleBar->hide();
        m_titleBarHeight = 0;
    }
    m_titleBar->setParent(this);
    m_panel = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("titleBar"));
    m_panel->setObjectName(QStringLiteral("dialog"));
    if (content) {
        content->setObjectName(QStringLiteral("main"));
        content->setParent(m_panel);
        if (IWidgetBase *kit = kitWidgetBase(content)) {
            const double w = kitIsZero(kit->baseWidth()) ? content->width() : kit->baseWidth();
            const double h = kitIsZero(kit->baseHeight()) ? content->height() : kit->baseHeight();
            IWidgetBase::setBaseSize(w, h + m_titleBarHeight);
        }
    }
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Dialog | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint);

    m_contentLayout = new QVBoxLayout;
    if (content)
        m_contentLayout->addWidget(content);
    m_contentLayout->setSpacing(0);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_innerLayout = new QVBoxLayout(m_panel);
    m_innerLayout->addWidget(m_titleBar);
    m_innerLayout->addLayout(m_contentLayout, 1);
    m_innerLayout->setSpacing(0);
    m_innerLayout->setContentsMargins(0, 0, 0, 0);
    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->addWidget(m_panel);
    m_outerLayout->setSpacing(0);
    m_outerLayout->setContentsMargins(m_shadowMargins);

    connect(m_titleBar, &zqDialogBaseTitleBar::closeRequest, this, &zqdialogbase::closeDialog);
    connect(m_titleBar, &zqDialogBaseTitleBar::moveWindowRequest, this, &zqdialogbase::MoveWindow);
    connect(m_titleBar, &zqDialogBaseTitleBar::miniRequest, this, &QWidget::showMinimized);
    if (auto *base = qobject_cast<Widget_DialogBase *>(content)) {
        connect(base, &Widget_DialogBase::moveMainWindowRequest, this, &zqdialogbase::MoveWindow);
        connect(base, &Widget_DialogBase::doneRequest, this, &zqdialogbase::doneResponse);
        connect(base, &Widget_DialogBase::changeSizeRequest, this, &zqdialogbase::changeSize);
    }
    if (!title.isEmpty() && (title == getLangText(kFisheyeTitle) || title == getLangText(kVideoTitle)))
        setShadowEnabled(false);
}

void zqdialogbase::setCloseButtonVisible(bool visible) { m_titleBar->closeButton()->setVisible(visible); }
void zqdialogbase::setMinimizeButtonVisible(bool visible) { m_titleBar->minimizeButton()->setVisible(visible); }

void zqdialogbase::setShadowEnabled(bool on)
{
    m_shadow = on;
    if (on)
        return;
    setAttribute(Qt::WA_TranslucentBackground, false);
    m_shadowMargins = QMargins(0, 0, 0, 0);
    m_outerLayout->setContentsMargins(m_shadowMargins);
    m_radius = 0;
    m_contentBorder = 1;
}

void zqdialogbase::setStayOnTop(bool on)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint;
    if (on)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
}

void zqdialogbase::detachAsWindow()
{
    setParent(nullptr);
    setWindowFlags(windowFlags() | Qt::Tool);
}

void zqdialogbase::setBaseHeight(double height)
{
    IWidgetBase::setBaseHeight(height <= m_titleBarHeight ? m_titleBarHeight + 1 : height);
}

void zqdialogbase::setScale(double s)
{
    if (kitIsZero(s))
        return;
    m_outerLayout->setContentsMargins(qRound(m_shadowMargins.left() * s), qRound(m_shadowMargins.top() * s),
                                      qRound(m_shadowMargins.right() * s), qRound(m_shadowMargins.bottom() * s));
    const int e = m_shadow ? 2 * kShadowMargin : 0;
    setFixedSize(int((baseWidth() + e) * s), int((baseHeight() + e) * s));
    m_panel->setFixedSize(int(baseWidth() * s), int(baseHeight() * s));
    if (kitSameScale(m_scale, s))
        return;
    m_scale = s;
    if (IWidgetBase *kit = kitWidgetBase(m_content))
        kit->setScale(s);
    m_titleBar->setScale(s);
    updateStyleSheet(s);
}

void zqdialogbase::updateStyleSheet(double s)
{
    kitApplyStyleSheet(m_panel, QStringLiteral("#dialog{border-radius: %1px;background: %2}").arg(m_radius * s).arg(m_background));
    kitApplyStyleSheet(m_titleBar, QStringLiteral("#titleBar{border-top-left-radius: %1px;border-top-right-radius: "
                                                  "%1px;background: %2;}")
                                       .arg(m_radius * s)
                                       .arg(m_titleBackground));
    if (m_content)
        kitApplyStyleSheet(m_content, QStringLiteral("#main{border: %1px solid %2;background: transparent;}")
                                          .arg(m_contentBorder * s)
                                          .arg(ColorManager::getColorName(ColorManager::CN_GROUPBOX_BORDER)));
}

void zqdialogbase::changeSize(qreal width, qreal height)
{
    // Before the first scale only the base size changes; the first scale applies it.
    const double s = m_scale;
    const bool scaled = s > 0;
    if (!qFuzzyIsNull(width)) {
        IWidgetBase::setBaseWidth(width);
        if (m_content && scaled)
            m_content->setFixedWidth(int(width * s));
    }
    if (!qFuzzyIsNull(height)) {
        IWidgetBase::setBaseHeight(m_titleBarHeight + height);
        if (m_content && scaled)
            m_content->setFixedHeight(int(height * s));
    }
    if (scaled)
        setScale(s);
}

// QDialog's own reject ends with 0, which callers read as "accepted"; a window closed any other way
// than through its content is cancelled.
void zqdialogbase::reject() { done(-1); }

void zqdialogbase::closeDialog()
{
    emit SendCloseReq();
    done(-1);
}

void zqdialogbase::MoveWindow(QPoint delta) { move(pos() + delta); }

void zqdialogbase::doneResponse(ResultType result, QObject *object)
{
    if (result == 1)
        m_resultObject = object;
    emit SendCloseReq();
    done(result);
}

void zqdialogbase::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void zqdialogbase::closeEvent(QCloseEvent *event) { QDialog::closeEvent(event); }

void zqdialogbase::showEvent(QShowEvent *event)
{
    setAttribute(Qt::WA_Mapped);
    activateWindow();
    raise();
    setFocus(Qt::ActiveWindowFocusReason);
    QDialog::showEvent(event);
}

void zqdialogbase::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_shadow)
        kitPaintShadowRings(this, int(kShadowMargin * m_scale), m_scale, m_radius * m_scale, false);
}

void zqdialogbase::moveEvent(QMoveEvent *event) { QWidget::moveEvent(event); }
