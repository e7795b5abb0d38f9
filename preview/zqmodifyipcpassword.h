#pragma once

#include "widget_dialogbase.h"

#include <QPointer>

class zqchanneldata;
class zqclientbaselineedit;
class zqclienticonpushbtn;

// Dialog content asking for a new IP camera password, typed twice; it ends with 0 when both match and are not
// empty, -1 when cancelled. The password stays in memory only until the dialog is gone.
class zqmodifyipcpassword : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kMaxPasswordLength = 32;

    explicit zqmodifyipcpassword(zqchanneldata *channel, QWidget *parent = nullptr);

    QString getPassword() const;
    zqclientbaselineedit *passwordEdit() const { return m_password; }
    zqclientbaselineedit *confirmEdit() const { return m_confirm; }
    zqclienticonpushbtn *okButton() const { return m_ok; }
    zqclienticonpushbtn *cancelButton() const { return m_cancel; }

private:
    void accept();

    QPointer<QObject> m_channel;
    zqclientbaselineedit *m_password = nullptr;
    zqclientbaselineedit *m_confirm = nullptr;
    zqclienticonpushbtn *m_ok = nullptr;
    zqclienticonpushbtn *m_cancel = nullptr;
};
