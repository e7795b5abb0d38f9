#pragma once

#include "widget_dialogbase.h"

class IUserCredentialVerifier;
class zqclientbaselabel;
class zqclienticonpushbtn;
class zqclientpasswordlineedit;

// Dialog content that confirms an action with a password: the entry must equal the password the caller
// gave, or else the current user's own password. With neither to compare against it is refused.
class zqverifypassword : public Widget_DialogBase
{
    Q_OBJECT
public:
    zqverifypassword(QWidget *parent, int unused = 0);

    void setPassword(const QString &password);
    void setDigitsOnly();
    // The accepted entry.
    QString password() const { return m_expected; }
    bool isAccepted() const { return m_accepted; }
    zqclientpasswordlineedit *passwordEdit() const { return m_edit; }
    zqclienticonpushbtn *okButton() const { return m_ok; }

    // Set by the accounts code once the users' credentials can be checked.
    static void setCredentialVerifier(const IUserCredentialVerifier *verifier);

    static constexpr int kMinimumLength = 5;
    static constexpr int kDigitsMaximum = 8;
    static constexpr int kEnterText = 1671;
    static constexpr int kTooShortText = 2716;
    static constexpr int kWrongText = 853;

public slots:
    void onOKClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool matches(const QString &entry) const;

    bool m_accepted = false;
    QString m_expected;
    zqclientbaselabel *m_label = nullptr;
    zqclientpasswordlineedit *m_edit = nullptr;
    zqclienticonpushbtn *m_ok = nullptr;
};
