#include "widget_video_controlbar_menu.h"

#include "colormanager.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
QList<QPointer<QWidget>> guarded(const QList<QWidget *> &widgets)
{
    QList<QPointer<QWidget>> out;
    for (QWidget *w : widgets)
        out << w;
    return out;
}
} // namespace

Widget_Video_Controlbar_Menu::Widget_Video_Controlbar_Menu(QWidget *parent, const QList<QWidget *> &row1,
                                                           const QList<QWidget *> &row2)
    : zqclientbaseframe(parent)
    , m_row1(guarded(row1))
    , m_row2(guarded(row2))
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(0);
    m_row1Layout = new QHBoxLayout;
    m_row1Layout->setContentsMargins(0, 0, 0, 0);
    m_row1Layout->setSpacing(0);
    m_row2Layout = new QHBoxLayout;
    m_row2Layout->setContentsMargins(0, 0, 0, 0);
    m_row2Layout->setSpacing(0);
    m_layout->addLayout(m_row1Layout);
    m_layout->addLayout(m_row2Layout);
    setShadow();
    // The shadow set-up moves the rows into an inner frame; that frame carries the bar's colour.
    if (auto *inner = findChild<zqclientbaseframe *>(QString(), Qt::FindDirectChildrenOnly)) {
        inner->setBackgroundColor(ColorManager::getColor(ColorManager::CN_VIDEO_CTRLBAR_BACKGROUND));
        inner->refreshStyleSheet();
    }
    rebuild();
}

void Widget_Video_Controlbar_Menu::setButtons(const QList<QWidget *> &row1, const QList<QWidget *> &row2)
{
    m_row1 = guarded(row1);
    m_row2 = guarded(row2);
    rebuild();
}

QList<QWidget *> Widget_Video_Controlbar_Menu::row1() const
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &w : m_row1) {
        if (w)
            out << w.data();
    }
    return out;
}

void Widget_Video_Controlbar_Menu::rebuild()
{
    clearLayout(m_row1Layout);
    clearLayout(m_row2Layout);
    for (const QPointer<QWidget> &w : qAsConst(m_row1)) {
        if (!w)
            continue;
        const bool visible = ownerVisible(w);
        m_row1Layout->addWidget(w.data());
        if (visible)
            w->show();
    }
    for (const QPointer<QWidget> &w : qAsConst(m_row2)) {
        if (!w)
            continue;
        m_row2Layout->addWidget(w.data());
        w->show();
    }
}

void Widget_Video_Controlbar_Menu::clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0))
        delete item;
}

bool Widget_Video_Controlbar_Menu::ownerVisible(const QWidget *widget)
{
    return widget && !(widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

void Widget_Video_Controlbar_Menu::closeEvent(QCloseEvent *event)
{
    event->ignore();
    hide();
}
