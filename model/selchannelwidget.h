#pragma once

#include "zqclientbaseframe.h"

class PreviewDevList;
class QHBoxLayout;
class QListWidgetItem;
class QVBoxLayout;
class zqclientbasecheckbox;

// The form of SelChannelWidget.
struct Ui_SelChannelWidget
{
    QVBoxLayout *verticalLayout = nullptr;
    QVBoxLayout *verticalLayout_11 = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    zqclientbasecheckbox *m_pChkChAll = nullptr;
    PreviewDevList *m_pListCh = nullptr;
};

// A pop-up panel with a select-all box above a checkable channel list; the owner fills the list.
class SelChannelWidget : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit SelChannelWidget(QWidget *parent = nullptr);
    ~SelChannelWidget() override;

    Ui_SelChannelWidget *ui() const { return m_ui; }

    static constexpr int kSelectAllText = 227;

signals:
    void channelCheck(QListWidgetItem *item);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void checkChannel(QListWidgetItem *item);

private:
    Ui_SelChannelWidget *m_ui = nullptr;
};
