#pragma once

#include "zqclientpasswordlineedit.h"

// A password field for a password the client already holds (a device's stored password): it is shown
// masked with the eye hidden; the first edit replaces it and only then shows the eye, so the stored
// password can never be revealed.
class zqclientpwdhideeyelineedit : public zqclientpasswordlineedit
{
    Q_OBJECT
public:
    explicit zqclientpwdhideeyelineedit(QWidget *parent = nullptr);

    // Starts over: the new stored password is masked, the eye hidden, and the next edit replaces it.
    void setDevicePassword(const QString &password);
    bool isEdited() const { return m_edited; }

private slots:
    void OnDevicePwdEdit(const QString &text);

private:
    bool m_edited = false;
    QString m_stored;
};
