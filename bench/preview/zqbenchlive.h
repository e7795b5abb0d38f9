#pragma once

// What the live wall benchmarks share: the pictures the live windows painted, and the machine's load.

#include "zqvideosurface.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace zqbench {

// Counts the pictures the windows painted: a repaint that the player asked for is one picture shown.
class shownCounter : public QObject
{
public:
    shownCounter() { qApp->installEventFilter(this); }
    ~shownCounter() override { qApp->removeEventFilter(this); }

    void restart()
    {
        m_perSurface.clear();
        m_asked.clear();
        m_total = 0;
        m_counting = true;
    }
    void stop() { m_counting = false; }
    int total() const { return m_total; }
    // Whether a window painted a picture in it since the restart.
    bool shownIn(const QWidget *window) const
    {
        for (auto it = m_perSurface.cbegin(); it != m_perSurface.cend(); ++it) {
            const QWidget *surface = qobject_cast<const QWidget *>(it.key());
            if (surface && (surface == window || window->isAncestorOf(surface)))
                return true;
        }
        return false;
    }
    // Fewest and most pictures a window showed while counting; windows that showed none count as well.
    std::pair<int, int> spread(int windows) const
    {
        int least = m_perSurface.size() < windows ? 0 : INT32_MAX, most = 0;
        for (int n : m_perSurface) {
            least = std::min(least, n);
            most = std::max(most, n);
        }
        return {least == INT32_MAX ? 0 : least, most};
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == zqplay::VideoSurface::updateEventType()) {
            m_asked.insert(watched);
        } else if (event->type() == QEvent::Paint && m_asked.remove(watched) && m_counting) {
            ++m_total;
            ++m_perSurface[watched];
        }
        return false;
    }

private:
    int m_total = 0;
    QSet<QObject *> m_asked;
    QHash<QObject *, int> m_perSurface;
    bool m_counting = false;
};

inline std::string loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readLine().simplified().toStdString() : std::string("?");
}

}  // namespace zqbench
