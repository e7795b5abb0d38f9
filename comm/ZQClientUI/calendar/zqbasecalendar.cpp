#include "zqbasecalendar.h"

#include "colormanager.h"
#include "ifontconfig.h"
#include "zqcalendarbutton.h"
#include "zqclientbaselabel.h"
#include "zqclientbasewidget.h"
#include "zqclientstackedwidget.h"
#include "zqclienttoolbutton.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
bool g_weekStartsOnMonday = false;
constexpr int kDayPage = 0;
constexpr int kYearPage = 1;
constexpr int kMonthPage = 2;
constexpr int kYearsPerPage = 12;
} // namespace

void zqbasecalendar::setWeekStartsOnMonday(bool monday) { g_weekStartsOnMonday = monday; }
bool zqbasecalendar::weekStartsOnMonday() { return g_weekStartsOnMonday; }

zqbasecalendar::zqbasecalendar(const QDate &selected, QWidget *parent)
    : zqclientbaseframe(parent)
{
    buildForm();
    m_selected.append(selected);
    m_shownMonth = QDate(selected.year(), selected.month(), 1);
    initStyle();
}

zqbasecalendar::zqbasecalendar(QWidget *parent)
    : zqbasecalendar(QDate::currentDate(), parent)
{
}

zqbasecalendar::~zqbasecalendar() = default;

void zqbasecalendar::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("zqbasecalendar"));
    resize(278, 251);
    QFont family;
    family.setFamily(QStringLiteral("System"));
    setFont(family);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(14);
    outer->setContentsMargins(0, 14, 0, 8);

    m_title = new zqclientbasewidget(this);
    m_title->setObjectName(QStringLiteral("title"));
    auto *titleRow = new QHBoxLayout(m_title);
    titleRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    titleRow->setSpacing(12);
    titleRow->setContentsMargins(16, 0, 16, 0);
    QFont arial;
    arial.setFamily(QStringLiteral("Arial"));
    auto makeButton = [&](const char *name) {
        auto *b = new zqclienttoolbutton(m_title);
        b->setObjectName(QLatin1String(name));
        b->setFont(arial);
        titleRow->addWidget(b);
        return b;
    };
    m_yearPrevBtn = makeButton("m_pYearPrevBtn");
    m_monPrevBtn = makeButton("m_pMonPrevBtn");
    m_monthButton = makeButton("m_pMonthButton");
    m_yearButton = makeButton("m_pYearButton");
    m_monNextBtn = makeButton("m_pMonNextBtn");
    m_yearNextBtn = makeButton("m_pYearNextBtn");
    m_monthButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_yearButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    outer->addWidget(m_title);

    m_stack = new zqclientstackedwidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_dayPage = new zqclientbasewidget;
    m_dayPage->setObjectName(QStringLiteral("page"));
    auto *dayColumn = new QVBoxLayout(m_dayPage);
    dayColumn->setObjectName(QStringLiteral("verticalLayout"));
    dayColumn->setSpacing(12);
    dayColumn->setContentsMargins(0, 0, 0, 0);
    m_weekHeader = new zqclientbaseframe(m_dayPage);
    m_weekHeader->setObjectName(QStringLiteral("frame"));
    m_weekHeader->setMaximumHeight(20);
    auto *header = new QHBoxLayout(m_weekHeader);
    header->setObjectName(QStringLiteral("horizontalLayout_3"));
    header->setSpacing(0);
    header->setContentsMargins(0, 0, 0, 0);
    const char *letters[7] = {"S", "M", "T", "W", "T", "F", "S"};
    for (int i = 0; i < 7; ++i) {
        auto *label = new zqclientbaselabel(m_weekHeader);
        label->setObjectName(QStringLiteral("label_%1").arg(i + 1));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(arial);
        label->setText(QLatin1String(letters[i]));
        header->addWidget(label);
        m_weekLabels << label;
    }
    dayColumn->addWidget(m_weekHeader);
    m_dayGrid = new QGridLayout;
    m_dayGrid->setObjectName(QStringLiteral("gridLayout"));
    m_dayGrid->setHorizontalSpacing(0);
    m_dayGrid->setVerticalSpacing(6);
    m_dayGrid->setContentsMargins(0, 0, 0, 0);
    dayColumn->addLayout(m_dayGrid);
    m_stack->addWidget(m_dayPage);

    m_yearPage = new zqclientbasewidget;
    m_yearPage->setObjectName(QStringLiteral("page_year"));
    m_yearGrid = new QGridLayout(m_yearPage);
    m_yearGrid->setObjectName(QStringLiteral("gridLayout_2"));
    m_yearGrid->setSpacing(2);
    m_yearGrid->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_yearPage);

    m_monthPage = new zqclientbasewidget;
    m_monthPage->setObjectName(QStringLiteral("page_month"));
    m_monthGrid = new QGridLayout(m_monthPage);
    m_monthGrid->setObjectName(QStringLiteral("gridLayout_3"));
    m_monthGrid->setSpacing(2);
    m_monthGrid->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_monthPage);
    outer->addWidget(m_stack);
}

void zqbasecalendar::initStyle()
{
    setBaseSize(0, 0);
    m_cellFont = IFontConfig::getInstance()->getDefaultFont();
    m_cellFont.setPixelSize(14);
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_CALENDAR_BACKGROUND));
    setBorderRadius(6);
    for (zqclientbaselabel *label : qAsConst(m_weekLabels)) {
        label->setBaseWidth(20);
        label->setBaseHeight(20);
        label->setTextColor(ColorManager::getColor(ColorManager::CN_THEME));
        label->setBaseFont(m_cellFont);
    }
    m_yearPagePrev = new zqclienttoolbutton(this);
    m_yearPagePrev->setObjectName(QStringLiteral("m_pYearPagePrevBtn"));
    m_yearPagePrev->setIcon(getPngPath(QStringLiteral("playback/lastYear")));
    m_yearPageNext = new zqclienttoolbutton(this);
    m_yearPageNext->setObjectName(QStringLiteral("m_pYearPageNextBtn"));
    m_yearPageNext->setIcon(getPngPath(QStringLiteral("playback/nextYear")));
    m_monPrevBtn->setIcon(getPngPath(QStringLiteral("playback/lastMonth")));
    m_monNextBtn->setIcon(getPngPath(QStringLiteral("playback/nextMonth")));
    m_yearPrevBtn->setIcon(getPngPath(QStringLiteral("playback/lastYear")));
    m_yearNextBtn->setIcon(getPngPath(QStringLiteral("playback/nextYear")));
    for (zqclienttoolbutton *b : {m_yearPagePrev, m_yearPageNext, m_monPrevBtn, m_monNextBtn, m_yearPrevBtn, m_yearNextBtn}) {
        b->setBaseSize(20, 20);
        b->setBaseIconSize(QSize(20, 20));
        b->setPadding(0, 2);
        b->setMargin(0, 0);
    }
    QFont medium = IFontConfig::getInstance()->getDefaultFont();
    medium.setPixelSize(14);
    medium.setFamily(IFontConfig::getInstance()->getFontFamily(57));
    for (zqclienttoolbutton *b : {m_monthButton, m_yearButton}) {
        b->setBaseHeight(20);
        b->setPadding(0, 0);
        b->setMargin(0, 0);
        b->setBaseFont(medium);
    }
    m_weekHeader->setBaseHeight(20);
    createCells();
    m_stack->setCurrentIndex(kDayPage);
    m_stack->installEventFilter(this);
    m_firstDayOfWeek = weekStartsOnMonday() ? 1 : 7;
}

void zqbasecalendar::createCells()
{
    m_monthNames.clear();
    for (int i = 0; i < 12; ++i)
        m_monthNames << getLangText(kMonthNameFirstText + i);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 7; ++column) {
            auto *cell = new zqcalendarButton(row * 7 + column, this, zqcalendarButton::DayCell);
            m_dayGrid->addWidget(cell, row, column);
            m_dayCells << cell;
        }
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            auto *cell = new zqcalendarButton(row * 4 + column, this, zqcalendarButton::MonthCell);
            m_monthGrid->addWidget(cell, row, column);
            m_monthCells << cell;
        }
    }
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            auto *cell = new zqcalendarButton(row * 3 + column, this, zqcalendarButton::YearCell);
            m_yearGrid->addWidget(cell, row, column + 1);
            m_yearCells << cell;
        }
    }
    m_yearGrid->addWidget(m_yearPagePrev, 1, 0, 2, 1);
    m_yearGrid->addWidget(m_yearPageNext, 1, 4, 2, 1);
}

QString zqbasecalendar::monthName(int month) const { return m_monthNames.value(month - 1); }

void zqbasecalendar::setMonthButtonText(const QString &text) { m_monthButton->setText(text); }
void zqbasecalendar::setYearButtonText(const QString &text) { m_yearButton->setText(text); }

void zqbasecalendar::setWeekLabelTexts(const QStringList &texts)
{
    for (int i = 0; i < m_weekLabels.size() && i < texts.size(); ++i)
        m_weekLabels.at(i)->setText(texts.at(i));
}

zqclientbaselabel *zqbasecalendar::weekLabel(int column) const { return m_weekLabels.value(column); }

zqclienttoolbutton *zqbasecalendar::navigationButton(const char *name) const
{
    return findChild<zqclienttoolbutton *>(QLatin1String(name));
}

int zqbasecalendar::currentPage() const { return m_stack->currentIndex(); }

void zqbasecalendar::connectCommon(bool mirrored)
{
    connect(m_monPrevBtn, &QToolButton::clicked, this, mirrored ? &zqbasecalendar::ToNextMonth : &zqbasecalendar::ToPrevMonth);
    connect(m_monNextBtn, &QToolButton::clicked, this, mirrored ? &zqbasecalendar::ToPrevMonth : &zqbasecalendar::ToNextMonth);
    connect(m_yearPrevBtn, &QToolButton::clicked, this, mirrored ? &zqbasecalendar::ToNextYear : &zqbasecalendar::ToPrevYear);
    connect(m_yearNextBtn, &QToolButton::clicked, this, mirrored ? &zqbasecalendar::ToPrevYear : &zqbasecalendar::ToNextYear);
    connect(m_monthButton, &QToolButton::clicked, this, [this] { onMonthBtnClicked(); });
    connect(m_yearButton, &QToolButton::clicked, this, &zqbasecalendar::onYearBtnClicked);
    connect(m_yearPagePrev, &QToolButton::clicked, this, [this, mirrored] { stepYearPage(mirrored ? kYearsPerPage : -kYearsPerPage); });
    connect(m_yearPageNext, &QToolButton::clicked, this, [this, mirrored] { stepYearPage(mirrored ? -kYearsPerPage : kYearsPerPage); });
    connect(m_stack, &QStackedWidget::currentChanged, this, [this](int page) {
        if (page == kYearPage)
            m_yearAnchor = m_shownMonth;
    });
    for (zqcalendarButton *cell : qAsConst(m_yearCells))
        connect(cell, &zqcalendarButton::BtnClicked, this, &zqbasecalendar::onYearChanged);
    for (zqcalendarButton *cell : qAsConst(m_monthCells))
        connect(cell, &zqcalendarButton::BtnClicked, this, &zqbasecalendar::onMonthChanged);
    for (zqcalendarButton *cell : qAsConst(m_dayCells))
        connect(cell, &zqcalendarButton::BtnClicked, this, &zqbasecalendar::currentDateChanged);
}

void zqbasecalendar::stepYearPage(int years)
{
    m_yearAnchor = m_yearAnchor.addYears(years);
    changeYearPage(m_yearAnchor);
}

void zqbasecalendar::setNavigationVisible(bool monthArrows, bool yearArrows)
{
    m_monPrevBtn->setVisible(monthArrows);
    m_monNextBtn->setVisible(monthArrows);
    m_yearPrevBtn->setVisible(yearArrows);
    m_yearNextBtn->setVisible(yearArrows);
}

void zqbasecalendar::showPage(int page) { m_stack->setCurrentIndex(page); }

void zqbasecalendar::setSelectedDate(const QDate &date)
{
    if (!date.isValid())
        return;
    m_selected = {date};
    m_shownMonth = QDate(date.year(), date.month(), 1);
    updateDays(date, false);
    emit dateChanged(date);
}

void zqbasecalendar::setSelectedDates(const QList<QDate> &list)
{
    QList<QDate> dates;
    for (const QDate &d : list) {
        if (d.isValid())
            dates << d;
    }
    m_selected = dates;
    if (dates.isEmpty())
        return;
    const QDate first = dates.first();
    m_shownMonth = QDate(first.year(), first.month(), 1);
    updateDays(first, false);
    emit dateChanged(first);
}

QDate zqbasecalendar::selectedDate() const { return m_selected.isEmpty() ? QDate() : m_selected.first(); }

void zqbasecalendar::updateDays(const QDate &month, bool clearMarks)
{
    if (!month.isValid())
        return;
    if (clearMarks)
        clearDayMarks();
    setYearButtonText(QString::number(month.year()));
    setMonthButtonText(monthName(month.month()));
    for (zqcalendarButton *cell : qAsConst(m_dayCells))
        cell->setAssigned(false);

    const QDate first(month.year(), month.month(), 1);
    int e = first.dayOfWeek() - (m_firstDayOfWeek % 7);
    if (e - 1 < 0)
        e += 6;
    else
        e -= 1;
    const QDate selected = selectedDate();
    auto place = [this](int cellIndex, const QDate &date, int state) {
        if (cellIndex < 0 || cellIndex >= kDayCells)
            return;
        zqcalendarButton *cell = m_dayCells.at(cellIndex);
        cell->setDate(date);
        cell->setState(state);
        cell->setAssigned(true);
    };
    auto sameMonth = [](const QDate &a, const QDate &b) { return a.year() == b.year() && a.month() == b.month(); };

    if (selected.isValid() && sameMonth(selected, first)) {
        for (const QDate &d : qAsConst(m_selected)) {
            if (sameMonth(d, first))
                place(e + d.day(), d, zqcalendarButton::Selected);
        }
    }
    const int n = first.daysInMonth();
    for (int day = 1; day <= n; ++day) {
        const int index = e + day;
        if (index >= kDayCells || m_dayCells.at(index)->isAssigned())
            continue;
        const QDate d(first.year(), first.month(), day);
        place(index, d, d.dayOfWeek() >= 6 ? zqcalendarButton::Weekend : zqcalendarButton::Weekday);
    }

    const QDate previous = first.addMonths(-1);
    const int p = previous.daysInMonth();
    if (selected.isValid() && sameMonth(selected, previous)) {
        for (const QDate &d : qAsConst(m_selected)) {
            if (sameMonth(d, previous) && e - p + d.day() >= 0)
                place(e - p + d.day(), d, zqcalendarButton::Selected);
        }
    }
    for (int k = e; k >= 0; --k) {
        zqcalendarButton *cell = m_dayCells.at(k);
        cell->setDate(QDate(previous.year(), previous.month(), k + p - e));
        if (!cell->isAssigned()) {
            cell->setState(zqcalendarButton::OtherMonth);
            cell->setAssigned(true);
        }
    }

    const QDate next = first.addMonths(1);
    const int w = n + e + 1;
    const int r = kDayCells - w;
    if (selected.isValid() && sameMonth(selected, next)) {
        for (const QDate &d : qAsConst(m_selected)) {
            if (sameMonth(d, next) && d.day() <= r)
                place(w + d.day() - 1, d, zqcalendarButton::Selected);
        }
    }
    for (int day = 1; day <= r; ++day) {
        zqcalendarButton *cell = m_dayCells.at(w + day - 1);
        cell->setDate(QDate(next.year(), next.month(), day));
        if (!cell->isAssigned()) {
            cell->setState(zqcalendarButton::OtherMonth);
            cell->setAssigned(true);
        }
    }

    for (zqcalendarButton *cell : qAsConst(m_monthCells)) {
        cell->setState(zqcalendarButton::Weekday);
        cell->setAssigned(true);
    }
    for (zqcalendarButton *cell : qAsConst(m_yearCells)) {
        cell->setState(zqcalendarButton::Weekday);
        cell->setAssigned(true);
    }
    applyDateRange();
}

void zqbasecalendar::applyDateRange()
{
    if (!m_minimum.isValid() || !m_maximum.isValid() || m_maximum < m_minimum)
        return;
    for (zqcalendarButton *cell : qAsConst(m_dayCells))
        cell->setEnabled(cell->date() >= m_minimum && cell->date() <= m_maximum);
}

void zqbasecalendar::moveShownMonth(int months)
{
    m_shownMonth = m_shownMonth.addMonths(months);
    updateDays(m_shownMonth, true);
    emit monthChanged(m_shownMonth);
    emit dateChanged(m_shownMonth);
}

void zqbasecalendar::ToPrevMonth() { moveShownMonth(-1); }
void zqbasecalendar::ToNextMonth() { moveShownMonth(1); }
void zqbasecalendar::ToPrevYear() { moveShownMonth(-12); }
void zqbasecalendar::ToNextYear() { moveShownMonth(12); }

void zqbasecalendar::ToToday()
{
    const QDate today = QDate::currentDate();
    const QDate todayMonth(today.year(), today.month(), 1);
    if (selectedDate() == today && m_shownMonth == todayMonth)
        return;
    m_selected = {today};
    if (m_shownMonth == todayMonth) {
        updateDays(m_shownMonth, false);
    } else {
        m_shownMonth = todayMonth;
        updateDays(m_shownMonth, true);
        emit monthChanged(m_shownMonth);
    }
    emit dateChanged(today);
}

void zqbasecalendar::currentDateChanged()
{
    auto *cell = qobject_cast<zqcalendarButton *>(sender());
    if (!cell)
        return;
    const QDate date = cell->date();
    m_selected = {date};
    if (cell->state() == zqcalendarButton::OtherMonth) {
        m_shownMonth = m_shownMonth.addMonths(cell->index() > 20 ? 1 : -1);
        updateDays(m_shownMonth, true);
        emit monthChanged(m_shownMonth);
    } else {
        updateDays(m_shownMonth, false);
    }
    emit dateChanged(date);
}

void zqbasecalendar::onMonthBtnClicked()
{
    setNavigationVisible(false, false);
    for (int i = 0; i < m_monthCells.size(); ++i) {
        zqcalendarButton *cell = m_monthCells.at(i);
        cell->setDate(QDate(m_shownMonth.year(), i + 1, 1));
        cell->setAssigned(true);
        cell->setState(zqcalendarButton::Weekday);
    }
    showPage(kMonthPage);
}

void zqbasecalendar::onYearBtnClicked()
{
    setNavigationVisible(false, false);
    changeYearPage(m_shownMonth);
    showPage(kYearPage);
}

void zqbasecalendar::changeYearPage(const QDate &date)
{
    for (int i = 0; i < m_yearCells.size(); ++i) {
        zqcalendarButton *cell = m_yearCells.at(i);
        cell->setState(zqcalendarButton::Unstyled);
        const int year = date.year() + i - 6;
        const int day = qMin(date.day(), QDate(year, date.month(), 1).daysInMonth());
        cell->setDate(QDate(year, date.month(), day));
        cell->setAssigned(true);
        cell->setState(zqcalendarButton::Weekday);
    }
}

void zqbasecalendar::onMonthChanged()
{
    auto *cell = qobject_cast<zqcalendarButton *>(sender());
    if (!cell)
        return;
    setNavigationVisible(true, true);
    m_shownMonth = QDate(cell->date().year(), cell->date().month(), 1);
    updateDays(m_shownMonth, true);
    showPage(kDayPage);
    emit monthChanged(m_shownMonth);
    emit dateChanged(m_shownMonth);
}

void zqbasecalendar::onYearChanged()
{
    auto *cell = qobject_cast<zqcalendarButton *>(sender());
    if (!cell)
        return;
    setNavigationVisible(true, true);
    m_shownMonth = QDate(cell->date().year(), m_shownMonth.month(), 1);
    updateDays(m_shownMonth, true);
    showPage(kDayPage);
    emit monthChanged(m_shownMonth);
    emit dateChanged(m_shownMonth);
}

bool zqbasecalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_stack && event->type() == QEvent::Leave) {
        showPage(kDayPage);
        setNavigationVisible(true, true);
        return true;
    }
    return false;
}

void zqbasecalendar::markDay(const QDate &date)
{
    if (date < m_dayCells.first()->date() || date > m_dayCells.last()->date())
        return;
    for (zqcalendarButton *cell : qAsConst(m_dayCells)) {
        if (cell->date() == date) {
            cell->setMarked(true);
            return;
        }
    }
}

void zqbasecalendar::unmarkDay(const QDate &date)
{
    if (date < m_dayCells.first()->date() || date > m_dayCells.last()->date())
        return;
    for (zqcalendarButton *cell : qAsConst(m_dayCells)) {
        if (cell->date() == date) {
            cell->setMarked(false);
            return;
        }
    }
}

void zqbasecalendar::clearDayMarks()
{
    for (zqcalendarButton *cell : qAsConst(m_dayCells))
        cell->setMarked(false);
}

bool zqbasecalendar::isSelectedDateMarked() const
{
    const QDate selected = selectedDate();
    if (!selected.isValid())
        return false;
    for (zqcalendarButton *cell : m_dayCells) {
        if (cell->isMarked() && cell->date() == selected)
            return true;
    }
    return false;
}

bool zqbasecalendar::hasMarkedDay() const
{
    for (zqcalendarButton *cell : m_dayCells) {
        if (cell->isMarked())
            return true;
    }
    return false;
}

void zqbasecalendar::setDateRange(const QDate &minimum, const QDate &maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    updateDays(m_shownMonth, true);
}
