#include "zqclientpwdhideeyelineedit.h"

zqclientpwdhideeyelineedit::zqclientpwdhideeyelineedit(QWidget *parent)
    : zqclientpasswordlineedit(parent)
{
    setEyeVisible(false);
    connect(this, &QLineEdit::textEdited, this, &zqclientpwdhideeyelineedit::OnDevicePwdEdit);
}

void zqclientpwdhideeyelineedit::setDevicePassword(const QString &password)
{
    m_stored = password;
    m_edited = false;
    setEchoMode(QLineEdit::Password);
    setEyeVisible(false);
    setPassword(password);
}

void zqclientpwdhideeyelineedit::OnDevicePwdEdit(const QString &text)
{
    if (!m_edited) {
        m_edited = true;
        if (m_stored.size() < text.size()) {
            // Keep only what the user typed, wherever the cursor was: nothing of the stored password stays.
            const int added = text.size() - m_stored.size();
            const int start = qBound(0, cursorPosition() - added, text.size() - added);
            const QString typed = text.mid(start, added);
            m_stored = typed;
            setEyeVisible(false);
            setPassword(typed);
        } else {
            m_stored.clear();
            clear();
        }
    }
    setEyeVisible(true);
}
