#pragma once

#include "zqclientbaseframe.h"

#include <QDate>

class JalaliDate;
class QPushButton;
class QVBoxLayout;

// One cell of a month calendar page: a day, a month or a year number on a push button styled by the cell's
// state, with a dot under the number when the day is marked.
class zqcalendarButton : public zqclientbaseframe
{
    Q_OBJECT
public:
    enum Kind { DayCell = 0, MonthCell = 1, YearCell = 2 };
    enum State { Unstyled = -1, Weekday = 0, Weekend = 1, Selected = 2, OtherMonth = 3 };

    zqcalendarButton(int index, QWidget *calendar, int kind);
    ~zqcalendarButton() override;

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    bool isAssigned() const { return m_assigned; }
    void setAssigned(bool assigned) { m_assigned = assigned; }
    int kind() const { return m_kind; }

    void setDate(const QDate &date);
    void setDate(int year, int month, int day) { setDate(QDate(year, month, day)); }
    QDate date() const { return m_date; }
    void setState(int state);
    int state() const { return m_state; }
    void setMarked(bool marked);
    bool isMarked() const { return m_marked; }
    void setPersian(bool persian);
    bool isPersian() const { return m_persian != nullptr; }
    QPushButton *button() const { return m_button; }
    QString text() const;

    void setScale(double scale) override;

signals:
    void BtnClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshButtonStyle();
    void refreshText();

    int m_index = 0;
    bool m_assigned = false;
    QColor m_colors[7];
    int m_kind = DayCell;
    QWidget *m_calendar = nullptr;
    bool m_marked = false;
    QDate m_date;
    JalaliDate *m_persian = nullptr;
    int m_state = Unstyled;
    QPushButton *m_button = nullptr;
    QVBoxLayout *m_layout = nullptr;
};
