#pragma once

#include "zqclientbasewidget.h"

// The panel of shares offered to the account and not yet accepted. GUI thread.
class zqunaccepmainwidget : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit zqunaccepmainwidget(QWidget *parent = nullptr);

    int refreshCount() const { return m_refreshes; }

signals:
    // Emitted to refresh the panel.
    void RecvSaveFinishedSig();

private:
    int m_refreshes = 0;
};
