// Persian calendar arithmetic, the month calendars in both calendars, the wrapper and the holiday calendar.
#include "jalalidate.h"
#include "zqbasecalendar.h"
#include "zqcalendar.h"
#include "zqcalendarbutton.h"
#include "zqclientbaselabel.h"
#include "zqclientconfig.h"
#include "zqclienttoolbutton.h"
#include "zqdateformat.h"
#include "zqholidaycalendarbutton.h"
#include "zqlanguagetable.h"
#include "zqnormalcalendar.h"
#include "zqpersiancalendar.h"
#include "zqpersianholidaycalendar.h"
#include "zqtesthome.h"

#include <QCalendar>
#include <QPushButton>
#include <QSignalSpy>

Q_DECLARE_METATYPE(JalaliDate)

class tst_kitcalendar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void conversions_data();
    void conversions();
    void wholeRangeIsExact();
    void agreesWithQtJalali();
    void monthLengthsAndLeapYears_data();
    void monthLengthsAndLeapYears();
    void addMonths_data();
    void addMonths();
    void nthWeekday_data();
    void nthWeekday();
    void textConversion_data();
    void textConversion();
    void gregorianGrid_data();
    void gregorianGrid();
    void gregorianNavigation();
    void yearAndMonthPages();
    void marksAndRange();
    void emptySelection();
    void persianGrid_data();
    void persianGrid();
    void persianNavigationAndPages();
    void persianMirroring();
    void persianMarks();
    void wrapperChoosesByLanguage();
    void holidayCalendar();
};

namespace {
void setLanguage(unsigned int code)
{
    getMainSettings()->setValue(zqClientConfig::instance()->languageCurrent.key, code);
}
} // namespace

void tst_kitcalendar::initTestCase()
{
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    QCOMPARE(getLangText(509), QStringLiteral("January"));
    setLanguage(1);
}

void tst_kitcalendar::conversions_data()
{
    QTest::addColumn<QDate>("gregorian");
    QTest::addColumn<int>("jy");
    QTest::addColumn<int>("jm");
    QTest::addColumn<int>("jd");
    QTest::newRow("epoch") << QDate(1600, 3, 20) << 979 << 1 << 1;
    QTest::newRow("1403-01-02") << QDate(2024, 3, 21) << 1403 << 1 << 2;
    QTest::newRow("1403-01-13") << QDate(2024, 4, 1) << 1403 << 1 << 13;
    QTest::newRow("leap day 1403") << QDate(2025, 3, 20) << 1403 << 12 << 30;
    QTest::newRow("1404-01-01") << QDate(2025, 3, 21) << 1404 << 1 << 1;
    QTest::newRow("1403-10-05") << QDate(2024, 12, 25) << 1403 << 10 << 5;
    QTest::newRow("before 1600") << QDate(1599, 3, 21) << 978 << 1 << 1;
    QTest::newRow("far future") << QDate(3000, 1, 1) << 2378 << 10 << 11;
}

void tst_kitcalendar::conversions()
{
    QFETCH(QDate, gregorian);
    QFETCH(int, jy);
    QFETCH(int, jm);
    QFETCH(int, jd);
    const JalaliDate j = gregorianToJalali(gregorian);
    QCOMPARE(j, JalaliDate(jy, jm, jd));
    QCOMPARE(jalaliToGregorian(jy, jm, jd), gregorian);
    QCOMPARE(j.toGregorian(), gregorian);
}

// Every day from 1 January 1000 to 31 December 3000 converts to a real Persian date and back to itself,
// consecutive days give consecutive Persian days, and years and months have the lengths of the leap rule.
void tst_kitcalendar::wholeRangeIsExact()
{
    const QDate end(3000, 12, 31);
    JalaliDate previous = gregorianToJalali(QDate(999, 12, 31));
    for (QDate d(1000, 1, 1); d <= end; d = d.addDays(1)) {
        const JalaliDate j = gregorianToJalali(d);
        if (j.month() < 1 || j.month() > 12 || j.day() < 1 || j.day() > j.daysInMonth())
            QFAIL(qPrintable(d.toString(Qt::ISODate)));
        if (j.toGregorian() != d)
            QFAIL(qPrintable(d.toString(Qt::ISODate)));
        const bool nextDay = j.day() == previous.day() + 1 && j.month() == previous.month() && j.year() == previous.year();
        const bool nextMonth = j.day() == 1 && previous.day() == previous.daysInMonth() &&
                               ((j.month() == previous.month() + 1 && j.year() == previous.year()) ||
                                (j.month() == 1 && previous.month() == 12 && j.year() == previous.year() + 1));
        if (!nextDay && !nextMonth)
            QFAIL(qPrintable(d.toString(Qt::ISODate)));
        previous = j;
    }
}

// Qt's Jalali calendar counts leap years by another rule; over the years where both rules agree the two
// conversions must agree day for day.
void tst_kitcalendar::agreesWithQtJalali()
{
    const QCalendar qt(QCalendar::System::Jalali);
    int agreeing = 0;
    for (int year = 1300; year <= 1435; ++year) {
        QCOMPARE(isJalaliLeapYear(year), qt.isLeapYear(year));
        ++agreeing;
    }
    QVERIFY(agreeing > 100);
    for (QDate d = qt.dateFromParts(1300, 1, 1); d < qt.dateFromParts(1436, 1, 1); d = d.addDays(1)) {
        const QCalendar::YearMonthDay parts = qt.partsFromDate(d);
        if (gregorianToJalali(d) != JalaliDate(parts.year, parts.month, parts.day))
            QFAIL(qPrintable(d.toString(Qt::ISODate)));
    }
    // Where the rules part, the difference is the leap rule only.
    QVERIFY(isJalaliLeapYear(1436) != qt.isLeapYear(1436));
}

void tst_kitcalendar::monthLengthsAndLeapYears_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");
    QTest::newRow("1402 Esfand") << 1402 << 12 << 29;
    QTest::newRow("1403 Esfand") << 1403 << 12 << 30;
    QTest::newRow("Farvardin") << 1403 << 1 << 31;
    QTest::newRow("Shahrivar") << 1403 << 6 << 31;
    QTest::newRow("Mehr") << 1403 << 7 << 30;
    QTest::newRow("month 0") << 1403 << 0 << 0;
    QTest::newRow("month 13") << 1403 << 13 << 0;
}

void tst_kitcalendar::monthLengthsAndLeapYears()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, days);
    QCOMPARE(JalaliDate(year, month, 1).daysInMonth(), days);
    QVERIFY(isJalaliLeapYear(1403));
    QVERIFY(!isJalaliLeapYear(1402));
    QCOMPARE(JalaliDate(1403, 1, 1).dayOfWeek(), 4); // Wednesday 20 March 2024
    // A day that does not exist counts on into the next month.
    QCOMPARE(jalaliToGregorian(1402, 12, 30), jalaliToGregorian(1403, 1, 1));
}

void tst_kitcalendar::addMonths_data()
{
    QTest::addColumn<JalaliDate>("from");
    QTest::addColumn<int>("months");
    QTest::addColumn<JalaliDate>("to");
    QTest::newRow("back into a short Esfand") << JalaliDate(1403, 1, 31) << -1 << JalaliDate(1402, 12, 29);
    QTest::newRow("leap Esfand a year on") << JalaliDate(1403, 12, 30) << 12 << JalaliDate(1404, 12, 29);
    QTest::newRow("into a leap Esfand") << JalaliDate(1402, 12, 29) << 12 << JalaliDate(1403, 12, 29);
    QTest::newRow("into Mehr") << JalaliDate(1403, 6, 31) << 1 << JalaliDate(1403, 7, 30);
    QTest::newRow("13 back from month 1") << JalaliDate(1403, 1, 10) << -13 << JalaliDate(1401, 12, 10);
    QTest::newRow("plain") << JalaliDate(1403, 3, 15) << 2 << JalaliDate(1403, 5, 15);
}

void tst_kitcalendar::addMonths()
{
    QFETCH(JalaliDate, from);
    QFETCH(int, months);
    QFETCH(JalaliDate, to);
    QCOMPARE(from.addMonths(months), to);
}

void tst_kitcalendar::nthWeekday_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("weekday");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("day");
    // Farvardin 1403 begins on a Wednesday (weekday index 4, so weekday 5 here).
    QTest::newRow("first Wednesday") << 1403 << 1 << 5 << 1 << 1;
    QTest::newRow("first Saturday") << 1403 << 1 << 1 << 1 << 4;
    QTest::newRow("second Saturday") << 1403 << 1 << 1 << 2 << 11;
    QTest::newRow("fifth Wednesday") << 1403 << 1 << 5 << 5 << 29;
    QTest::newRow("no fifth Saturday") << 1403 << 1 << 1 << 5 << -1;
    QTest::newRow("month 13") << 1403 << 13 << 1 << 1 << -1;
    QTest::newRow("year 0") << 0 << 1 << 1 << 1 << -1;
    // Mehr 1403 begins on a Sunday; its fifth Monday is day 30, the last day.
    QTest::newRow("last day") << 1403 << 7 << 3 << 5 << 30;
}

void tst_kitcalendar::nthWeekday()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, weekday);
    QFETCH(int, n);
    QFETCH(int, day);
    QCOMPARE(jalaliNthWeekday(year, month, weekday, n), day);
}

void tst_kitcalendar::textConversion_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("gregorian");
    QTest::addColumn<QString>("persian");
    QTest::addColumn<bool>("reversible");
    QTest::newRow("date and time") << "yyyy-MM-dd hh:mm:ss" << "2024-12-25 10:00:00" << "1403-10-05 10:00:00" << true;
    QTest::newRow("short fields") << "yyyy-M-d" << "2024-12-25" << "1403-10-5" << false;
    QTest::newRow("short fields, one-digit month") << "yyyy-M-d" << "2024-10-25" << "1403-8-4" << false;
    QTest::newRow("two-digit year") << "yy-MM-dd" << "24-12-25" << "03-10-05" << false;
    QTest::newRow("month first") << "MM/dd/yyyy" << "12/25/2024" << "10/05/1403" << true;
    QTest::newRow("not a date") << "yyyy-MM-dd" << "tomorrow" << "tomorrow" << false;
}

void tst_kitcalendar::textConversion()
{
    QFETCH(QString, format);
    QFETCH(QString, gregorian);
    QFETCH(QString, persian);
    QFETCH(bool, reversible);
    QCOMPARE(formatCalendarDateTime(gregorian, format), persian);
    if (reversible)
        QCOMPARE(persianTextToGregorian(persian, format), gregorian);
    QCOMPARE(persianTextToGregorian(QStringLiteral("1403-10"), QStringLiteral("yyyy-MM")), QString());
}

void tst_kitcalendar::gregorianGrid_data()
{
    QTest::addColumn<QDate>("selected");
    QTest::addColumn<bool>("monday");
    QTest::addColumn<int>("firstDayCell");
    QTest::addColumn<QString>("header");
    // 1 September 2024 is a Sunday, 1 April 2024 a Monday.
    QTest::newRow("Sunday first, month on Sunday") << QDate(2024, 9, 10) << false << 7 << "Su Mo Tu We Th Fr Sa";
    QTest::newRow("Sunday first, month on Monday") << QDate(2024, 4, 10) << false << 1 << "Su Mo Tu We Th Fr Sa";
    QTest::newRow("Monday first, month on Monday") << QDate(2024, 4, 10) << true << 7 << "Mo Tu We Th Fr Sa Su";
    QTest::newRow("Monday first, month on Sunday") << QDate(2024, 9, 10) << true << 6 << "Mo Tu We Th Fr Sa Su";
    // February 2015 begins on a Sunday: rows 2 to 5, then March.
    QTest::newRow("February of a common year") << QDate(2015, 2, 3) << false << 7 << "Su Mo Tu We Th Fr Sa";
}

void tst_kitcalendar::gregorianGrid()
{
    QFETCH(QDate, selected);
    QFETCH(bool, monday);
    QFETCH(int, firstDayCell);
    QFETCH(QString, header);
    zqbasecalendar::setWeekStartsOnMonday(monday);
    zqnormalcalendar calendar(selected);
    zqbasecalendar::setWeekStartsOnMonday(false);
    QStringList labels;
    for (int i = 0; i < 7; ++i)
        labels << calendar.weekLabel(i)->getText();
    QCOMPARE(labels.join(QLatin1Char(' ')), header);
    const QVector<zqcalendarButton *> &cells = calendar.dayCells();
    const QDate first(selected.year(), selected.month(), 1);
    QCOMPARE(cells.at(firstDayCell)->date(), first);
    for (int i = 0; i < zqbasecalendar::kDayCells; ++i) {
        const QDate d = first.addDays(i - firstDayCell);
        QCOMPARE(cells.at(i)->date(), d);
        int state = d.month() != first.month() ? 3 : d.dayOfWeek() >= 6 ? 1 : 0;
        if (d == selected)
            state = 2;
        QCOMPARE(cells.at(i)->state(), state);
    }
    QCOMPARE(calendar.navigationButton("m_pMonthButton")->text(), getLangText(508 + selected.month()));
    QCOMPARE(calendar.navigationButton("m_pYearButton")->text(), QString::number(selected.year()));
    QDate from, to;
    calendar.monthRange(from, to);
    QCOMPARE(from, first);
    QCOMPARE(to, QDate(first.year(), first.month(), first.daysInMonth()));
}

void tst_kitcalendar::gregorianNavigation()
{
    zqnormalcalendar calendar(QDate(2024, 5, 17));
    calendar.markDay(QDate(2024, 5, 20));
    QVERIFY(calendar.hasMarkedDay());
    QStringList order;
    connect(&calendar, &zqbasecalendar::monthChanged, this, [&](const QDate &d) { order << QStringLiteral("month ") + d.toString(Qt::ISODate); });
    connect(&calendar, &zqbasecalendar::dateChanged, this, [&](const QDate &d) { order << QStringLiteral("date ") + d.toString(Qt::ISODate); });

    calendar.navigationButton("m_pMonNextBtn")->click();
    QCOMPARE(order, QStringList({"month 2024-06-01", "date 2024-06-01"}));
    QCOMPARE(calendar.selectedDate(), QDate(2024, 5, 17)); // navigation leaves the selection
    QVERIFY(!calendar.hasMarkedDay());
    order.clear();
    calendar.navigationButton("m_pYearPrevBtn")->click();
    QCOMPARE(order, QStringList({"month 2023-06-01", "date 2023-06-01"}));

    // A previous-month day in the first row moves back and selects it.
    order.clear();
    zqcalendarButton *lead = calendar.dayCells().at(0);
    QCOMPARE(lead->state(), 3);
    const QDate leadDate = lead->date();
    lead->button()->click();
    QCOMPARE(order, QStringList({QStringLiteral("month ") + QDate(leadDate.year(), leadDate.month(), 1).toString(Qt::ISODate),
                                 QStringLiteral("date ") + leadDate.toString(Qt::ISODate)}));
    QCOMPARE(calendar.selectedDate(), leadDate);
    QCOMPARE(calendar.shownMonth(), QDate(leadDate.year(), leadDate.month(), 1));
    // A next-month day in the last rows moves on.
    order.clear();
    zqcalendarButton *trail = calendar.dayCells().at(41);
    const QDate trailDate = trail->date();
    trail->button()->click();
    QCOMPARE(calendar.shownMonth(), QDate(trailDate.year(), trailDate.month(), 1));
    QCOMPARE(order.size(), 2);
    // A day of the shown month only selects.
    order.clear();
    zqcalendarButton *inside = calendar.dayCells().at(20);
    inside->button()->click();
    QCOMPARE(order, QStringList({QStringLiteral("date ") + inside->date().toString(Qt::ISODate)}));
    QCOMPARE(inside->state(), 2);

    // Today: selection and month follow, and nothing happens the second time.
    order.clear();
    QMetaObject::invokeMethod(&calendar, "ToToday");
    QCOMPARE(calendar.selectedDate(), QDate::currentDate());
    QCOMPARE(order.last(), QStringLiteral("date ") + QDate::currentDate().toString(Qt::ISODate));
    order.clear();
    QMetaObject::invokeMethod(&calendar, "ToToday");
    QVERIFY(order.isEmpty());
}

void tst_kitcalendar::yearAndMonthPages()
{
    zqnormalcalendar calendar(QDate(2024, 5, 17));
    calendar.navigationButton("m_pYearButton")->click();
    QCOMPARE(calendar.currentPage(), 1);
    QVERIFY(calendar.navigationButton("m_pMonPrevBtn")->isHidden());
    QStringList years;
    for (zqcalendarButton *cell : calendar.yearCells())
        years << cell->text();
    QCOMPARE(years.first(), QStringLiteral("2018"));
    QCOMPARE(years.last(), QStringLiteral("2029"));
    calendar.yearPageNextButton()->click();
    QCOMPARE(calendar.yearCells().first()->text(), QStringLiteral("2030"));
    QCOMPARE(calendar.yearCells().last()->text(), QStringLiteral("2041"));
    QSignalSpy months(&calendar, &zqbasecalendar::monthChanged);
    calendar.yearCells().at(2)->button()->click(); // 2032
    QCOMPARE(calendar.currentPage(), 0);
    QCOMPARE(calendar.shownMonth(), QDate(2032, 5, 1));
    QCOMPARE(months.size(), 1);
    QVERIFY(!calendar.navigationButton("m_pMonPrevBtn")->isHidden());

    calendar.navigationButton("m_pMonthButton")->click();
    QCOMPARE(calendar.currentPage(), 2);
    QCOMPARE(calendar.monthCells().at(0)->date(), QDate(2032, 1, 1));
    calendar.monthCells().at(10)->button()->click();
    QCOMPARE(calendar.shownMonth(), QDate(2032, 11, 1));

    // Leaving the page stack returns to the day page.
    calendar.navigationButton("m_pYearButton")->click();
    auto *stack = calendar.findChild<QWidget *>(QStringLiteral("stackedWidget"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(stack, &leave);
    QCOMPARE(calendar.currentPage(), 0);
    QVERIFY(!calendar.navigationButton("m_pYearNextBtn")->isHidden());
}

void tst_kitcalendar::marksAndRange()
{
    zqnormalcalendar calendar(QDate(2024, 1, 15));
    calendar.markDay(QDate(2025, 1, 1)); // outside the six weeks
    QVERIFY(!calendar.hasMarkedDay());
    const QDate trailing = calendar.dayCells().last()->date();
    QCOMPARE(trailing.month(), 2);
    calendar.markDay(trailing);
    QVERIFY(calendar.dayCells().last()->isMarked());
    calendar.unmarkDay(trailing);
    QVERIFY(!calendar.hasMarkedDay());
    calendar.markDay(QDate(2024, 1, 15));
    QVERIFY(calendar.isSelectedDateMarked());
    calendar.clearDayMarks();
    QVERIFY(!calendar.isSelectedDateMarked());

    calendar.setDateRange(QDate(2024, 1, 10), QDate(2024, 1, 20));
    for (zqcalendarButton *cell : calendar.dayCells())
        QCOMPARE(cell->isEnabled(), cell->date() >= QDate(2024, 1, 10) && cell->date() <= QDate(2024, 1, 20));
    // A range with maximum before minimum leaves the cells alone.
    calendar.setDateRange(QDate(2024, 1, 20), QDate(2024, 1, 10));
    QVERIFY(!calendar.dayCells().at(0)->isEnabled());
}

void tst_kitcalendar::emptySelection()
{
    zqnormalcalendar calendar(QDate(2024, 1, 15));
    calendar.setSelectedDates({});
    QVERIFY(calendar.selectedDates().isEmpty());
    QVERIFY(!calendar.selectedDate().isValid());
    QVERIFY(!calendar.isSelectedDateMarked());
    calendar.setSelectedDate(QDate()); // refused: the selection stays empty and nothing breaks
    QVERIFY(!calendar.selectedDate().isValid());
    QSignalSpy dates(&calendar, &zqbasecalendar::dateChanged);
    calendar.setSelectedDates({QDate(2024, 3, 3), QDate(2024, 3, 5)});
    QCOMPARE(dates.size(), 1);
    QCOMPARE(calendar.selectedDate(), QDate(2024, 3, 3));
    int selected = 0;
    for (zqcalendarButton *cell : calendar.dayCells())
        selected += cell->state() == 2;
    QCOMPARE(selected, 2);
}

void tst_kitcalendar::persianGrid_data()
{
    QTest::addColumn<QDate>("selected");
    QTest::addColumn<QDate>("shownMonth");
    QTest::addColumn<QString>("monthName");
    QTest::addColumn<QString>("year");
    QTest::newRow("early Farvardin") << QDate(2024, 3, 21) << QDate(2024, 4, 1) << getLangText(509) << "1403";
    QTest::newRow("Farvardin") << QDate(2024, 4, 10) << QDate(2024, 4, 1) << getLangText(509) << "1403";
    QTest::newRow("Ordibehesht") << QDate(2024, 4, 25) << QDate(2024, 5, 1) << getLangText(510) << "1403";
    QTest::newRow("Esfand 1403") << QDate(2025, 3, 10) << QDate(2025, 3, 1) << getLangText(520) << "1403";
}

void tst_kitcalendar::persianGrid()
{
    QFETCH(QDate, selected);
    QFETCH(QDate, shownMonth);
    QFETCH(QString, monthName);
    QFETCH(QString, year);
    zqpersiancalendar calendar(selected);
    QCOMPARE(calendar.shownMonth(), shownMonth);
    QCOMPARE(calendar.navigationButton("m_pMonthButton")->text(), monthName);
    QCOMPARE(calendar.navigationButton("m_pYearButton")->text(), year);
    const JalaliDate shown = gregorianToJalali(shownMonth);
    const JalaliDate first(shown.year(), shown.month(), 1);
    const int lead = first.dayOfWeek();
    for (int i = 0; i < zqbasecalendar::kDayCells; ++i) {
        zqcalendarButton *cell = calendar.dayCells().at(i);
        const QDate d = first.toGregorian().addDays(i - lead);
        QCOMPARE(cell->date(), d);
        QCOMPARE(cell->text(), QString::number(gregorianToJalali(d).day()));
        int state = gregorianToJalali(d).month() != shown.month() ? 3 : d.dayOfWeek() == Qt::Friday ? 1 : 0;
        if (d == selected)
            state = 2;
        QCOMPARE(cell->state(), state);
    }
    QDate from, to;
    calendar.monthRange(from, to);
    QCOMPARE(from, first.toGregorian());
    QCOMPARE(gregorianToJalali(to).day(), first.daysInMonth());
}

void tst_kitcalendar::persianNavigationAndPages()
{
    zqpersiancalendar calendar(QDate(2024, 4, 10));
    QStringList labels;
    for (int i = 0; i < 7; ++i)
        labels << calendar.weekLabel(i)->getText();
    QCOMPARE(labels.join(QString()), QStringLiteral("FTWTMSS"));
    // Farvardin 1403 begins on a Wednesday: Esfand 1402 days 26..29 in the first four cells from the right.
    QStringList lead;
    for (int i = 0; i < 5; ++i)
        lead << calendar.dayCells().at(i)->text();
    QCOMPARE(lead, QStringList({"26", "27", "28", "29", "1"}));

    // The left arrow goes forward in the Persian calendar.
    QSignalSpy months(&calendar, &zqbasecalendar::monthChanged);
    calendar.navigationButton("m_pMonPrevBtn")->click();
    QCOMPARE(months.takeFirst().at(0).toDate(), QDate(2024, 5, 1));
    QCOMPARE(calendar.navigationButton("m_pMonthButton")->text(), getLangText(510));
    calendar.navigationButton("m_pMonNextBtn")->click();
    QCOMPARE(calendar.shownMonth(), QDate(2024, 4, 1));
    calendar.navigationButton("m_pYearPrevBtn")->click();
    QCOMPARE(calendar.navigationButton("m_pYearButton")->text(), QStringLiteral("1404"));
    calendar.navigationButton("m_pYearNextBtn")->click();

    // Month page: Farvardin .. Esfand 1403, the year arrows stay.
    calendar.navigationButton("m_pMonthButton")->click();
    QVERIFY(calendar.navigationButton("m_pMonPrevBtn")->isHidden());
    QVERIFY(!calendar.navigationButton("m_pYearPrevBtn")->isHidden());
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(calendar.monthCells().at(i)->text(), QString::number(i + 1));
        QCOMPARE(calendar.monthCells().at(i)->date(), QDate(2024, 1, 1).addMonths(i + 3));
    }
    calendar.monthCells().at(11)->button()->click(); // Esfand, shown through March 2025
    QCOMPARE(calendar.shownMonth(), QDate(2025, 3, 1));
    QCOMPARE(calendar.navigationButton("m_pMonthButton")->text(), getLangText(520));
    int esfandDays = 0;
    for (zqcalendarButton *cell : calendar.dayCells())
        esfandDays += cell->state() != 3;
    QCOMPARE(esfandDays, 30);

    // Year page in Persian years.
    calendar.navigationButton("m_pYearButton")->click();
    QCOMPARE(calendar.yearCells().at(6)->text(), QStringLiteral("1403"));
    calendar.yearPageNextButton()->click(); // mirrored: twelve years back
    QCOMPARE(calendar.yearCells().at(6)->text(), QStringLiteral("1391"));
}

void tst_kitcalendar::persianMirroring()
{
    zqpersiancalendar calendar(QDate(2024, 4, 10));
    calendar.resize(400, 320);
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    const QVector<zqcalendarButton *> &cells = calendar.dayCells();
    for (int row = 0; row < 6; ++row) {
        for (int c = 0; c + 1 < 7; ++c) {
            zqcalendarButton *a = cells.at(row * 7 + c);
            zqcalendarButton *b = cells.at(row * 7 + c + 1);
            QCOMPARE(a->index(), row * 7 + c);
            QVERIFY(a->x() > b->x()); // later dates to the left
            QCOMPARE(a->y(), b->y());
        }
    }
    QVERIFY(calendar.weekLabel(6)->x() > calendar.weekLabel(0)->x());
    // Nothing is mirrored by Qt's layout direction.
    QCOMPARE(calendar.layoutDirection(), Qt::LeftToRight);
}

void tst_kitcalendar::persianMarks()
{
    // 20 April 2024 is 1403-01-31, the last day of Farvardin; 21 April is shown in a trailing cell.
    zqpersiancalendar persian(QDate(2024, 4, 10));
    persian.setSelectedDates({QDate(2024, 4, 10), QDate(2024, 4, 21)});
    persian.markDay(QDate(2024, 4, 21));
    QVERIFY(!persian.hasMarkedDay());
    persian.markDay(QDate(2024, 4, 10));
    QVERIFY(persian.isSelectedDateMarked());

    zqnormalcalendar gregorian(QDate(2024, 1, 15));
    gregorian.setSelectedDates({QDate(2024, 1, 15), QDate(2024, 2, 2)});
    gregorian.markDay(QDate(2024, 2, 2));
    QVERIFY(gregorian.hasMarkedDay());
}

void tst_kitcalendar::wrapperChoosesByLanguage()
{
    setLanguage(kLanguagePersian);
    zqcalendar persian(QDate(2024, 3, 25), 1, 0);
    QVERIFY(persian.isPersian());
    QCOMPARE(persian.shownMonth(), QDate(2024, 4, 1));
    QSignalSpy dates(&persian, &zqcalendar::dateChanged);
    QSignalSpy months(&persian, &zqcalendar::monthChanged);
    persian.innerCalendar()->navigationButton("m_pMonPrevBtn")->click();
    QCOMPARE(months.size(), 1);
    QCOMPARE(months.first().at(0).toDate(), QDate(2024, 5, 1));
    QCOMPARE(dates.first().at(0).toDate(), QDate(2024, 5, 1));
    setLanguage(1);
    zqcalendar gregorian(QDate(2024, 3, 25), 1, 1);
    QVERIFY(!gregorian.isPersian());
    QCOMPARE(gregorian.shownMonth(), QDate(2024, 3, 1));
    gregorian.setSelectedDate(QDate(2024, 7, 4));
    QCOMPARE(gregorian.selectedDate(), QDate(2024, 7, 4));
    gregorian.markDay(QDate(2024, 7, 4));
    QVERIFY(gregorian.isSelectedDateMarked());
    gregorian.setScale(1.5);
    QCOMPARE(gregorian.innerCalendar()->dayCells().at(0)->button()->width(), 30);
}

void tst_kitcalendar::holidayCalendar()
{
    zqpersianholidaycalendar calendar(QDate(2024, 4, 19)); // 1403-01-31
    QCOMPARE(calendar.yearText(), QStringLiteral("1403"));
    QCOMPARE(calendar.weekLabel(0)->getText(), getLangText(1219));
    QCOMPARE(calendar.weekLabel(6)->getText(), getLangText(1220));
    // Four leading Esfand cells at the right end of the first row.
    QCOMPARE(calendar.dayCells().at(3)->shownDay(), 29);
    QCOMPARE(calendar.dayCells().at(3)->status(), 3);
    QCOMPARE(calendar.dayCells().at(4)->shownDay(), 1);
    for (zqHolidayCalendarButton *cell : calendar.dayCells()) {
        if (cell->status() == 3 || cell->status() == 2)
            continue;
        QCOMPARE(cell->status(), cell->date().dayOfWeek() == Qt::Friday ? 1 : 0);
    }
    QSignalSpy dates(&calendar, &zqbaseholidaycalendar::dateChanged);
    QMetaObject::invokeMethod(&calendar, "ToPrevMonth");
    QCOMPARE(calendar.currentDate(), jalaliToGregorian(1402, 12, 29));
    QCOMPARE(dates.size(), 1);

    zqpersianholidaycalendar leap(jalaliToGregorian(1403, 12, 30));
    QMetaObject::invokeMethod(&leap, "ToNextYear");
    QCOMPARE(gregorianToJalali(leap.currentDate()), JalaliDate(1404, 12, 29));

    // A move past the upper limit is refused.
    zqpersianholidaycalendar last(QDate(2050, 12, 20));
    QSignalSpy none(&last, &zqbaseholidaycalendar::dateChanged);
    QMetaObject::invokeMethod(&last, "ToNextMonth");
    QCOMPARE(last.currentDate(), QDate(2050, 12, 20));
    QCOMPARE(none.size(), 0);
    // The left arrow moves forward.
    zqpersianholidaycalendar arrows(QDate(2024, 4, 19));
    arrows.findChild<zqclienttoolbutton *>(QStringLiteral("toolButton_monL"))->click();
    QCOMPARE(gregorianToJalali(arrows.currentDate()), JalaliDate(1403, 2, 31));

    // Holidays: names inside the days they cover; a yearly one comes back.
    zqHoliday nowruz{QStringLiteral("Nowruz"), QDate(2023, 3, 21), 4, true};
    calendar.setHolidays({nowruz});
    QCOMPARE(calendar.getHolidayName(QDate(2025, 3, 24)), QStringLiteral("Nowruz"));
    QCOMPARE(calendar.getHolidayName(QDate(2025, 3, 25)), QString());
    QCOMPARE(calendar.getHolidayName(QDate(2022, 3, 22)), QString());
    zqHoliday leapDay{QStringLiteral("Leap"), QDate(2024, 2, 29), 1, true};
    calendar.setHolidays({leapDay});
    QCOMPARE(calendar.getHolidayName(QDate(2025, 2, 28)), QString());
    QCOMPARE(calendar.getHolidayName(QDate(2028, 2, 29)), QStringLiteral("Leap"));
    // Clicking a day in the limits makes it current.
    calendar.dayCells().at(10)->clicked();
    QCOMPARE(calendar.currentDate(), calendar.dayCells().at(10)->date());
}

ZQ_TEST_MAIN(tst_kitcalendar)
#include "tst_kitcalendar.moc"
