#pragma once

#include "zqclientbaseframe.h"

#include <QDateTime>

class QListWidgetItem;
class zqcalendar;
class zqclientbaselabel;
class zqclientbaselistwidget;
class zqclientbasetimeedit;

// The drop-down of the date-time edit: a month calendar, the 48 half hours of a day and an exact time.
// Every change is reported at once; there is no confirm button.
class zqDateTimeEditPopup : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit zqDateTimeEditPopup(QWidget *parent = nullptr);

    void setDateOnly(bool on);
    bool isDateOnly() const { return m_dateOnly; }
    QDateTime lastHidden() const { return m_lastHidden; }
    zqcalendar *calendar() const { return m_calendar; }
    zqclientbaselistwidget *halfHourList() const { return m_list; }
    zqclientbasetimeedit *timeEdit() const { return m_timeEdit; }
    zqclientbaseframe *sidePanel() const { return m_sidePanel; }

    static constexpr int kCaptionText = 201;

signals:
    void currentDateTimeChanged(const QDateTime &value);
    void monthChanged(const QDate &month);

private slots:
    void currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void yesResponse();

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QDateTime compose(const QDate &date, bool withTime) const;

    QDateTime m_lastHidden;
    bool m_dateOnly = false;
    zqcalendar *m_calendar = nullptr;
    zqclientbaselabel *m_caption = nullptr;
    zqclientbaselistwidget *m_list = nullptr;
    zqclientbasetimeedit *m_timeEdit = nullptr;
    zqclientbaseframe *m_sidePanel = nullptr;
};
