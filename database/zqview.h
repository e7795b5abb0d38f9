#pragma once

#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>

// One view of a tour: a split-screen layout shown for a dwell time, and the channel of each window.
class zqview : public QObject
{
    Q_OBJECT
public:
    // Streams of a window.
    static constexpr quint64 kMainStream = 0;
    static constexpr quint64 kSubStream = 1;
    static constexpr quint64 kMobileStream = 2;
    // Window index to (channel id, stream), in window order.
    using WindowMap = QMap<qint64, QPair<quint64, quint64>>;

    explicit zqview(QObject *parent = nullptr);

    qint64 id() const { return m_id; }
    void setId(qint64 id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    int layoutIndex() const { return m_layoutIndex; }
    void setLayoutIndex(int index) { m_layoutIndex = index; }
    int dwellTime() const { return m_dwellTime; }
    void setDwellTime(int seconds) { m_dwellTime = seconds; }
    // -1 until the view is placed in a plan.
    qint64 planId() const { return m_planId; }
    void setPlanId(qint64 id) { m_planId = id; }
    const WindowMap &windows() const { return m_windows; }
    WindowMap &windows() { return m_windows; }
    void setWindow(qint64 index, quint64 channelId, quint64 stream) { m_windows.insert(index, qMakePair(channelId, stream)); }

private:
    qint64 m_id = 0;
    QString m_name;
    int m_layoutIndex = 0;
    int m_dwellTime = 0;
    qint64 m_planId = -1;
    WindowMap m_windows;
};
