#pragma once

#include "widget_dialogbase.h"

class zqclientbaselabel;
class zqclienticonpushbtn;
class zqclientpasswordlineedit;

// Dialog content asking for a password whose length lies in a range. Ends with 1 and the password.
class zqinputpsdwidget : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit zqinputpsdwidget(QWidget *parent = nullptr);

    void setLengthRange(int minimum, int maximum);
    QString password() const { return m_password; }
    zqclientpasswordlineedit *passwordEdit() const { return m_edit; }
    zqclienticonpushbtn *okButton() const { return m_ok; }
    zqclienticonpushbtn *cancelButton() const { return m_cancel; }

    static constexpr int kLabelText = 174;
    static constexpr int kRangeText = 2400;

public slots:
    void onOkClicked();
    void onCancelClicked();

private:
    QString rangeText() const;

    QString m_password;
    int m_minimum = 6;
    int m_maximum = 32;
    zqclientbaselabel *m_label = nullptr;
    zqclientpasswordlineedit *m_edit = nullptr;
    zqclienticonpushbtn *m_ok = nullptr;
    zqclienticonpushbtn *m_cancel = nullptr;
};
