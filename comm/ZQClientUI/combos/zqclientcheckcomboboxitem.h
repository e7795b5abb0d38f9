#pragma once

#include <QWidget>

class QHBoxLayout;
class zqclientbasecheckbox;
class zqclientbaselabel;

// A row of the multi-select drop-downs: a check box, an optional colour swatch and an elided text. A click
// anywhere on the row toggles it.
class zqclientcheckcomboboxitem : public QWidget
{
    Q_OBJECT
public:
    zqclientcheckcomboboxitem(QWidget *parent, int value, const QString &text, const QString &colour);

    Qt::CheckState checkState() const;
    bool isChecked() const;
    void setCheckState(Qt::CheckState state);
    QString text() const;
    int value() const { return m_value; }
    zqclientbasecheckbox *checkBox() const { return m_check; }
    zqclientbaselabel *swatch() const { return m_swatch; }
    void applyScale(double scale);

signals:
    void CheckBoxStateChanged();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    zqclientbasecheckbox *m_check = nullptr;
    zqclientbaselabel *m_swatch = nullptr;
    zqclientbaselabel *m_text = nullptr;
    QHBoxLayout *m_layout = nullptr;
    int m_value = 0;
};

// A row of the multiple-choice drop-down: a check box and an elided text, with an 8-bit id.
class zqClientMultipleComboBoxItem : public QWidget
{
    Q_OBJECT
public:
    zqClientMultipleComboBoxItem(QWidget *parent, int id, const QString &text);

    Qt::CheckState checkState() const;
    void setCheckState(Qt::CheckState state);
    QString text() const { return m_textValue; }
    quint8 id() const { return m_id; }
    zqclientbasecheckbox *checkBox() const { return m_check; }
    zqclientbaselabel *textLabel() const { return m_text; }
    QHBoxLayout *rowLayout() const { return m_layout; }

signals:
    void CheckBoxStateChanged();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    zqclientbasecheckbox *m_check = nullptr;
    zqclientbaselabel *m_text = nullptr;
    QString m_textValue;
    QHBoxLayout *m_layout = nullptr;
    quint8 m_id = 0;
};
