#include "perioddatetimeedit.h"

#include "perioddatetimepopup.h"
#include "zqclientconfig.h"
#include "zqdateformat.h"
#include "zqthemepath.h"

#include <QAction>
#include <QCursor>

periodDateTimeEdit::periodDateTimeEdit(QWidget *parent, bool withDate)
    : zqclientbaselineedit(parent)
    , m_withDate(withDate)
{
    m_popup = new periodDateTimePopup(nullptr, withDate);
    m_action = new QAction(QIcon(getSvgPath(QStringLiteral("common/datetime-drop-down"))), QString(), this);
    m_action->setCheckable(true);
    addAction(m_action, QLineEdit::TrailingPosition);
    const zqClientConfig *config = zqClientConfig::instance();
    if (!config || !config->isCustomer(CUSTOMER_HARLIN))
        m_popup->setFixedSize(300, withDate ? 400 : 130);
    connect(m_popup, &periodDateTimePopup::periodTimeClose, this, &periodDateTimeEdit::updatePeriod);
    connect(m_popup, &periodDateTimePopup::periodDateTimeClose, this,
            [this](const QDateTime &start, const QDateTime &end) { updatePeriod(start.time(), end.time()); });
    connect(m_popup, &periodDateTimePopup::curTimeChange, this, [this](const QTime &start, const QTime &end) {
        m_start = start;
        m_end = end;
    });
    connect(m_popup, &periodDateTimePopup::curDateTimeChange, this, [this](const QDateTime &start, const QDateTime &end) {
        m_start = start.time();
        m_end = end.time();
    });
    connect(m_action, &QAction::toggled, this, &periodDateTimeEdit::showPopup);
    setReadOnly(true);
    setText(QStringLiteral("%1 -- %2").arg(startTimeText(), endTimeText()));
}

periodDateTimeEdit::~periodDateTimeEdit() { delete m_popup; }

QString periodDateTimeEdit::startTimeText() const { return formatTime(m_start, QStringLiteral("hh:mm:ss")); }
QString periodDateTimeEdit::endTimeText() const { return formatTime(m_end, QStringLiteral("hh:mm:ss")); }

void periodDateTimeEdit::updatePeriod(const QTime &start, const QTime &end)
{
    m_start = start;
    m_end = end;
    setText(QStringLiteral("%1 -- %2").arg(startTimeText(), endTimeText()));
    if (QWidget *owner = parentWidget()) {
        QRect area = geometry();
        area.moveTopLeft(owner->mapToGlobal(pos()));
        // A close by a click on this field keeps the flag, so that the same click does not reopen it.
        if (!area.contains(QCursor::pos()))
            m_popupOpen = false;
    }
}

void periodDateTimeEdit::showPopup()
{
    QWidget *owner = parentWidget();
    if (!owner)
        return;
    QPoint p = owner->mapToGlobal(pos());
    p.rx() += width() + 5;
    p.ry() -= m_popup->height();
    m_popup->move(p);
    if (m_popupOpen) {
        m_popupOpen = false;
        return;
    }
    m_popup->show();
    m_popupOpen = true;
}
