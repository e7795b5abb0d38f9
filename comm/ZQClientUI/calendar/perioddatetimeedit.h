#pragma once

#include "zqclientbaselineedit.h"

#include <QTime>

class QAction;
class periodDateTimePopup;

// A read-only field that shows a period of one day as "start -- end" and opens a pop-up to edit it. Only
// the two times are kept.
class periodDateTimeEdit : public zqclientbaselineedit
{
    Q_OBJECT
public:
    periodDateTimeEdit(QWidget *parent, bool withDate);
    ~periodDateTimeEdit() override;

    QString startTimeText() const;
    QString endTimeText() const;
    QTime startTime() const { return m_start; }
    QTime endTime() const { return m_end; }
    periodDateTimePopup *popup() const { return m_popup; }
    QAction *dropDownAction() const { return m_action; }
    bool isPopupOpen() const { return m_popupOpen; }

private:
    void updatePeriod(const QTime &start, const QTime &end);
    void showPopup();

    QTime m_start{0, 0, 0};
    QTime m_end{23, 59, 59};
    QAction *m_action = nullptr;
    periodDateTimePopup *m_popup = nullptr;
    bool m_popupOpen = false;
    bool m_withDate = false;
};
