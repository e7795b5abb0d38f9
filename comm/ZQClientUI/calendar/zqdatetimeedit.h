#pragma once

#include "zqclientbaselineedit.h"

#include <QDateTime>

class zqDateTimeEditPopup;
class zqcalendar;
class zqclienticonpushbtn;

// The kit's date or date-and-time field: a read-only line edit with a drop-down button that opens a
// calendar and half-hour pop-up. Changes made in the pop-up apply at once and are reported.
class zqdatetimeedit : public zqclientbaselineedit
{
    Q_OBJECT
public:
    explicit zqdatetimeedit(QWidget *parent = nullptr);
    ~zqdatetimeedit() override;

    void setDateTime(const QDateTime &value);
    void setDate(const QDate &date);
    void setDateOnly(bool on);
    bool isDateOnly() const { return m_dateOnly; }
    QDateTime dateTime() const { return m_dateTime; }
    QDate date() const { return m_date; }
    QTime time() const { return m_time; }

    void markDay(const QDate &day);
    void unmarkDay(const QDate &day);
    void clearDayMarks();
    bool isSelectedDateMarked() const;
    zqcalendar *calendar() const;
    zqDateTimeEditPopup *popup() const { return m_popup; }
    zqclienticonpushbtn *dropDownButton() const { return m_button; }

    void setScale(double scale) override;

    static constexpr int kReopenGuardMs = 300;

signals:
    void dateChangeEvent(const QDateTime &value);
    void monthChanged(const QDate &month);

public slots:
    void currentDateTimeChanged(const QDateTime &value);
    void popupShow();

private:
    bool m_dateOnly = false;
    zqDateTimeEditPopup *m_popup = nullptr;
    zqclienticonpushbtn *m_button = nullptr;
    QTime m_time;
    QDateTime m_dateTime;
    QDate m_date;
};
