#pragma once

#include "zqclientbaseframe.h"

#include <QDate>
#include <QVector>

class QGridLayout;
class zqcalendarButton;
class zqclientbaselabel;
class zqclientbasewidget;
class zqclientstackedwidget;
class zqclienttoolbutton;

// The kit's month calendar: a title row of navigation buttons over three pages (the day grid of one month,
// twelve years, twelve months) and a selection of dates. Subclasses give the week header, the connections
// and the month range; every date kept, selected, marked or emitted is Gregorian.
class zqbasecalendar : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit zqbasecalendar(const QDate &selected, QWidget *parent = nullptr);
    explicit zqbasecalendar(QWidget *parent = nullptr);
    ~zqbasecalendar() override;

    virtual void setSelectedDate(const QDate &date);
    virtual void setSelectedDates(const QList<QDate> &dates);
    virtual void monthRange(QDate &first, QDate &last) const = 0;
    virtual void markDay(const QDate &date);
    virtual void updateDays(const QDate &month, bool clearMarks);

    void setDateRange(const QDate &minimum, const QDate &maximum);
    void clearDayMarks();
    void unmarkDay(const QDate &date);
    bool isSelectedDateMarked() const;
    bool hasMarkedDay() const;
    // The first selected date; an invalid date when nothing is selected.
    QDate selectedDate() const;
    QList<QDate> selectedDates() const { return m_selected; }
    QDate shownMonth() const { return m_shownMonth; }
    int firstDayOfWeek() const { return m_firstDayOfWeek; }
    int currentPage() const;

    const QVector<zqcalendarButton *> &dayCells() const { return m_dayCells; }
    const QVector<zqcalendarButton *> &monthCells() const { return m_monthCells; }
    const QVector<zqcalendarButton *> &yearCells() const { return m_yearCells; }
    zqclienttoolbutton *navigationButton(const char *name) const;
    zqclienttoolbutton *yearPagePrevButton() const { return m_yearPagePrev; }
    zqclienttoolbutton *yearPageNextButton() const { return m_yearPageNext; }
    zqclientbaselabel *weekLabel(int column) const;

    // Some customers start the week on Monday; read once by each calendar when it is made.
    static void setWeekStartsOnMonday(bool monday);
    static bool weekStartsOnMonday();

    static constexpr int kDayCells = 42;
    static constexpr int kMonthNameFirstText = 509;

signals:
    void dateChanged(const QDate &date);
    void monthChanged(const QDate &month);

protected slots:
    void ToPrevMonth();
    void ToNextMonth();
    void ToPrevYear();
    void ToNextYear();
    void ToToday();
    virtual void onMonthBtnClicked();
    void onYearBtnClicked();
    void changeYearPage(const QDate &date);
    void currentDateChanged();
    void onMonthChanged();
    void onYearChanged();

protected:
    virtual void initWeekLabels() = 0;
    virtual void initConnections() = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Connections shared by both calendars; mirrored swaps the meaning of each pair of arrows.
    void connectCommon(bool mirrored);
    void setNavigationVisible(bool monthArrows, bool yearArrows);
    void showPage(int page);
    void moveShownMonth(int months);
    void setMonthButtonText(const QString &text);
    void setYearButtonText(const QString &text);
    void applyDateRange();
    QString monthName(int month) const;
    void setWeekLabelTexts(const QStringList &texts);
    void stepYearPage(int years);

    QVector<zqcalendarButton *> m_dayCells;
    QVector<zqcalendarButton *> m_monthCells;
    QVector<zqcalendarButton *> m_yearCells;
    QList<QDate> m_selected;
    QDate m_shownMonth;
    QDate m_yearAnchor;
    QDate m_minimum;
    QDate m_maximum;
    int m_firstDayOfWeek = 7;

private:
    void buildForm();
    void initStyle();
    void createCells();

    QStringList m_monthNames;
    QFont m_cellFont;
    zqclientbasewidget *m_title = nullptr;
    zqclienttoolbutton *m_yearPrevBtn = nullptr;
    zqclienttoolbutton *m_monPrevBtn = nullptr;
    zqclienttoolbutton *m_monthButton = nullptr;
    zqclienttoolbutton *m_yearButton = nullptr;
    zqclienttoolbutton *m_monNextBtn = nullptr;
    zqclienttoolbutton *m_yearNextBtn = nullptr;
    zqclienttoolbutton *m_yearPagePrev = nullptr;
    zqclienttoolbutton *m_yearPageNext = nullptr;
    zqclientstackedwidget *m_stack = nullptr;
    zqclientbasewidget *m_dayPage = nullptr;
    zqclientbasewidget *m_yearPage = nullptr;
    zqclientbasewidget *m_monthPage = nullptr;
    zqclientbaseframe *m_weekHeader = nullptr;
    QList<zqclientbaselabel *> m_weekLabels;
    QGridLayout *m_dayGrid = nullptr;
    QGridLayout *m_yearGrid = nullptr;
    QGridLayout *m_monthGrid = nullptr;
};
