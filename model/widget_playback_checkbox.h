#pragma once

#include "zqclientbasewidget.h"

class Widget_Record_color;
class zqclientbasecheckbox;
class zqclientbaselabel;

// A record-type row of the playback pages: a check box, a colour swatch and a word-wrapped label. A release
// anywhere on the row toggles it.
class Widget_Playback_CheckBox : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit Widget_Playback_CheckBox(QWidget *parent = nullptr);

    void setCheckInfo(const QString &text, const QColor &colour, bool allBox);
    bool isChecked() const;
    void setChecked(bool checked);
    void setCheckState(Qt::CheckState state);
    Qt::CheckState checkState() const;
    QString text() const;
    bool isAllBox() const { return m_allBox; }
    zqclientbasecheckbox *checkBox() const { return m_check; }

signals:
    void checked(bool on);
    void checkAll(bool on);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void report();

    zqclientbasecheckbox *m_check = nullptr;
    Widget_Record_color *m_swatch = nullptr;
    zqclientbaselabel *m_label = nullptr;
    bool m_allBox = false;
};
