#pragma once

#include "widget_dialogbase.h"

class QPushButton;

// Copies settings of one source to other targets: option boxes (what to copy) and target boxes (where).
class zqsetupcopywidget : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit zqsetupcopywidget(QWidget *parent = nullptr);

    void setOptions(const QStringList &options);
    void setTargets(const QStringList &targets);
    // The item whose settings are copied; it cannot be a target.
    void setSource(const QString &source) { curItemChange(source); }
    QWidget *optionGroup() const { return m_options; }
    QWidget *targetGroup() const { return m_targets; }
    QPushButton *copyButton() const { return m_copy; }
    int uncheckedOptions() const { return m_unchecked; }

    // With this many options left unticked there is nothing to copy.
    static constexpr int kAllOptionsOff = 7;

signals:
    void copyRequest(const QString &source, const QStringList &options, const QStringList &targets);

private slots:
    void curItemChange(const QString &current);

private:
    QString m_source;
    int m_unchecked = 0;
    QWidget *m_options = nullptr;
    QWidget *m_targets = nullptr;
    QPushButton *m_copy = nullptr;
};
