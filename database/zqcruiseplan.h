#pragma once

#include <QList>
#include <QObject>
#include <QString>

class zqview;

// One tour (cruise plan) of the live view and its views, which it owns.
class zqcruiseplan : public QObject
{
    Q_OBJECT
public:
    explicit zqcruiseplan(QObject *parent = nullptr);

    qint64 id() const { return m_id; }
    void setId(qint64 id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    bool isDefault() const { return m_default; }
    void setDefault(bool on) { m_default = on; }

    const QList<zqview *> &views() const { return m_views; }
    zqview *view(qint64 id) const;
    // Takes the view over.
    void appendView(zqview *view);
    // Deletes the view; false when the plan has none of that id.
    bool removeView(qint64 id);

private:
    qint64 m_id = 0;
    QString m_name;
    bool m_default = false;
    QList<zqview *> m_views;
};
