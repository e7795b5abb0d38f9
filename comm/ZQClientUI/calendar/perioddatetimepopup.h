#pragma once

#include <QDateTime>
#include <QFrame>

class QLabel;
class QTimeEdit;
class QVBoxLayout;
class zqcalendar;

// The pop-up of the period time edit: start and end times under captions, and a month calendar above
// them in the variant with date. Changes are reported at once; the period is reported when it closes.
class periodDateTimePopup : public QFrame
{
    Q_OBJECT
public:
    periodDateTimePopup(QWidget *parent, bool withDate);

    QTimeEdit *startEdit() const { return m_start; }
    QTimeEdit *endEdit() const { return m_end; }
    zqcalendar *calendar() const { return m_calendar; }

    static constexpr int kStartText = 264;
    static constexpr int kEndText = 77;

signals:
    void periodDateTimeClose(const QDateTime &start, const QDateTime &end);
    void curDateTimeChange(const QDateTime &start, const QDateTime &end);
    void periodTimeClose(const QTime &start, const QTime &end);
    void curTimeChange(const QTime &start, const QTime &end);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onChanged();

    QLabel *m_startCaption = nullptr;
    QLabel *m_endCaption = nullptr;
    QTimeEdit *m_start = nullptr;
    QTimeEdit *m_end = nullptr;
    zqcalendar *m_calendar = nullptr;
    QVBoxLayout *m_layout = nullptr;
    bool m_withDate = false;
};
