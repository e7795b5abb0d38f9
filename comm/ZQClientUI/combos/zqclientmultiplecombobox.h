#pragma once

#include "zqclientbasecombobox.h"

#include <QMap>

class zqClientMultipleComboBoxItem;
class zqclientbaselistwidget;

// One choice of the multiple-choice drop-down.
struct MultipleComboBoxEntry
{
    quint8 id = 0;
    QString text;
    bool checked = false;
};

// A drop-down whose popup stays open while rows are ticked; the summary is shown when it closes and the
// result is a map from id to ticked state.
class zqclientmultiplecombobox : public zqclientbasecombobox
{
    Q_OBJECT
public:
    explicit zqclientmultiplecombobox(QWidget *parent = nullptr);

    // Called once after construction. The list holds at most kMaxRows rows, the "all" row included.
    void setEntries(const QString &allText, const QList<MultipleComboBoxEntry> &entries);
    QMap<quint8, bool> getCheckStates() const;
    QList<zqClientMultipleComboBoxItem *> rows() const { return m_rows; }

    void setScale(double scale) override;
    void showPopup() override;
    void hidePopup() override;

    static constexpr int kMaxRows = 255;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private slots:
    void CheckClickSlot();

private:
    void showSummary(QStringList list);

    zqclientbaselistwidget *m_list = nullptr;
    QList<zqClientMultipleComboBoxItem *> m_rows;
};
