#pragma once

#include "widget_dialogbase.h"

class zqclientbaselabel;
class zqclienticonpushbtn;

// Picks the account group that devices added to the cloud go to; ends with 1 on OK, -1 on cancel or close.
class Widget_CloudGrp_Select : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kTipsText = 5901;
    static constexpr int kOkText = 715;
    static constexpr int kCancelText = 148;

    explicit Widget_CloudGrp_Select(QWidget *parent = nullptr);

    // "1", the account's default group, when none was chosen.
    QString getSelectGroupId() const { return m_groupId; }
    void setSelectGroupId(const QString &id) { m_groupId = id; }
    void setBtnOkVisible(bool visible);
    void setLabTipsVisible(bool visible);
    bool okVisible() const;
    bool tipsVisible() const;

public slots:
    void accept();
    void cancel();

private:
    QString m_groupId = QStringLiteral("1");
    zqclientbaselabel *m_labTips = nullptr;
    zqclienticonpushbtn *m_btnOk = nullptr;
    zqclienticonpushbtn *m_btnCancel = nullptr;
};
