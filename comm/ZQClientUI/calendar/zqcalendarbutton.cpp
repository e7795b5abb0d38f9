#include "zqcalendarbutton.h"

#include "colormanager.h"
#include "ifontconfig.h"
#include "jalalidate.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr double kDayCellWidth = 20;
constexpr double kDayCellHeight = 26;
constexpr int kMarkStrip = 6;
constexpr int kCellFontSize = 14;
} // namespace

zqcalendarButton::zqcalendarButton(int index, QWidget *calendar, int kind)
    : zqclientbaseframe(calendar)
    , m_index(index)
    , m_kind(kind)
    , m_calendar(calendar)
{
    const int ids[7] = {ColorManager::CN_GLOBAL_TEXT,
                        ColorManager::CN_GLOBAL_TEXT,
                        ColorManager::CN_CALENDAR_CALBTN_TEXT_SELECT,
                        ColorManager::CN_CALENDAR_CALBTN_TEXT_PREV_OR_NEXT,
                        ColorManager::CN_CALENDAR_CALBTN_BACKGROUND_HOVER,
                        ColorManager::CN_CALENDAR_CALBTN_BACKGROUND_SELECT,
                        ColorManager::CN_CALENDAR_CALBTN_RECORD};
    for (int i = 0; i < 7; ++i)
        m_colors[i] = ColorManager::getColor(ids[i]);
    m_button = new QPushButton(this);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_button);
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    m_button->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    connect(m_button, &QPushButton::clicked, this, &zqcalendarButton::BtnClicked);
    if (kind == DayCell) {
        setBaseSize(kDayCellWidth, kDayCellHeight);
        m_layout->setContentsMargins(0, 0, 0, kMarkStrip);
    } else {
        setBaseSize(0, 0);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
}

zqcalendarButton::~zqcalendarButton() { delete m_persian; }

void zqcalendarButton::setDate(const QDate &date)
{
    m_date = date;
    if (m_persian && date.isValid())
        *m_persian = gregorianToJalali(date);
    refreshText();
}

void zqcalendarButton::refreshText()
{
    int value = 0;
    if (m_persian) {
        value = m_kind == DayCell ? m_persian->day() : m_kind == MonthCell ? m_persian->month() : m_persian->year();
    } else {
        value = m_kind == DayCell ? m_date.day() : m_kind == MonthCell ? m_date.month() : m_date.year();
    }
    m_button->setText(m_date.isValid() ? QString::number(value) : QString());
}

QString zqcalendarButton::text() const { return m_button->text(); }

void zqcalendarButton::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    if (state != Unstyled)
        refreshButtonStyle();
}

void zqcalendarButton::setMarked(bool marked)
{
    m_marked = marked;
    update();
}

void zqcalendarButton::setPersian(bool persian)
{
    if (persian) {
        if (!m_persian)
            m_persian = new JalaliDate;
        if (m_date.isValid())
            *m_persian = gregorianToJalali(m_date);
    } else {
        delete m_persian;
        m_persian = nullptr;
    }
    refreshText();
}

void zqcalendarButton::refreshButtonStyle()
{
    const double s = currentScale();
    const int state = qBound(0, m_state, 3);
    QString sheet = QStringLiteral("QPushButton{border-radius: %1px; color: %2;}QPushButton:disabled{color: %3}")
                        .arg(4 * s)
                        .arg(m_colors[state].name(), m_colors[3].name());
    if (m_state == Weekday || m_state == Weekend)
        sheet += QStringLiteral("QPushButton:hover{background-color: %1;}").arg(m_colors[4].name());
    else if (m_state == Selected)
        sheet += QStringLiteral("QPushButton{background-color: %1;}").arg(m_colors[5].name());
    m_button->setStyleSheet(sheet);
}

void zqcalendarButton::setScale(double s)
{
    zqclientbaseframe::setScale(s);
    if (m_kind == DayCell) {
        const int side = int(s * baseWidth());
        m_button->setFixedSize(side, side);
    }
    // The calendar's cell font is the default UI font.
    QFont font = IFontConfig::getInstance()->getDefaultFont();
    font.setPixelSize(int(kCellFontSize * s));
    m_button->setFont(font);
    if (m_state != Unstyled)
        refreshButtonStyle();
}

void zqcalendarButton::paintEvent(QPaintEvent *event)
{
    zqclientbaseframe::paintEvent(event);
    if (!m_marked)
        return;
    const double s = currentScale();
    const QColor dot = m_colors[6].isValid() ? m_colors[6] : ColorManager::getColor(ColorManager::CN_CALENDAR_CALBTN_RECORD);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(dot);
    painter.setBrush(dot);
    painter.drawEllipse(QRectF(8 * s, 20 * s, 3 * s, 4 * s));
}
