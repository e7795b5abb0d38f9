#pragma once

#include "zqclientbaselineedit.h"

class QHBoxLayout;
class zqclienticonpushbtn;

// A password input with an eye button that shows or hides the text, an input filter (a character limit and
// an optional pattern the whole text must match) and a copy block. The text is read as typed: blanks at
// either end belong to the secret.
class zqclientpasswordlineedit : public zqclientbaselineedit
{
    Q_OBJECT
public:
    explicit zqclientpasswordlineedit(QWidget *parent = nullptr);

    void setMaxLength(int length);
    int maxLength() const { return m_maxLength; }
    void setLengthLimitEnabled(bool on);
    void setRegExp(const QString &pattern) { m_pattern = pattern; }
    void setEchoMode(QLineEdit::EchoMode mode);
    void setEyeVisible(bool visible);
    bool isEyeVisible() const;
    void setPassword(const QString &password);
    void setCopyEnabled(bool allowed) { m_copyAllowed = allowed; }
    zqclienticonpushbtn *eyeButton() const { return m_eye; }
    // The secret as typed, never trimmed.
    QString text() const { return QLineEdit::text(); }

    void setScale(double scale) override;

signals:
    void pwdChanged(const QString &text);

public slots:
    void ShowPassword();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void filterInput(const QString &text);
    bool patternAccepts(const QString &text) const;

    int m_maxLength = 32;
    bool m_limitEnabled = true;
    QString m_pattern;
    zqclienticonpushbtn *m_eye = nullptr;
    QHBoxLayout *m_layout = nullptr;
    bool m_copyAllowed = false;
    bool m_filtering = false;
};
