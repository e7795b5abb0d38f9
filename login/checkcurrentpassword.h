#pragma once

#include "widget_dialogbase.h"

#include <QSize>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a password again before a protected action. Confirming compares the entry with a stored hash
// (zqCredentials); collecting only hands the entry to the caller, who has it checked elsewhere (by a device).
class CheckCurrentPassword : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kBaseWidth = 614;
    static constexpr int kBaseHeight = 179;
    static constexpr int kMaxLength = 16;
    static constexpr int kPromptText = 1155;
    static constexpr int kWrongText = 1154;
    static constexpr int kOkText = 715;
    static constexpr int kCancelText = 28;

    // Collects the entry; ends with 1 whatever was typed.
    explicit CheckCurrentPassword(QWidget *parent);
    // Ends with 1 only when the entry, untrimmed, matches the stored hash; an empty or unreadable one
    // matches nothing.
    CheckCurrentPassword(QWidget *parent, const QString &storedSecret);

    // The entry accepted by the last OK.
    QString password() const { return m_accepted; }

    // The fixed size on a screen whose height is a multiple of 1080 above it; invalid when the size stays free.
    static QSize fixedSizeFor(const QSize &screen, const QSize &dialog);

private slots:
    void OnBtnOkClicked();
    void OnBtnCancelClicked();

private:
    void build();

    bool m_collect = false;
    QString m_storedSecret;
    QString m_accepted;
    QLabel *label = nullptr;
    QLineEdit *lineEdit = nullptr;
    QPushButton *m_pBtnOK = nullptr;
    QPushButton *m_pBtnCancel = nullptr;
};
