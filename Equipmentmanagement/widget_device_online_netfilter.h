#pragma once

#include "widget_dialogbase.h"

class IPAddress;
class zqclientbaselabel;
class zqclienticonpushbtn;

// Asks for the address range of the LAN search list. On acceptance it ends with doneRequest(1, range): a
// QObject with the properties "start" and "end" (address texts), which the caller owns.
class Widget_Device_Online_NetFilter : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kTitleText = 588;

    explicit Widget_Device_Online_NetFilter(QWidget *parent = nullptr);

    void setRange(const QString &start, const QString &end);
    IPAddress *startAddress() const { return m_pWidgetIpStart; }
    IPAddress *endAddress() const { return m_pWidgetIpEnd; }

public slots:
    void onSearchClicked();

private:
    // The other address takes the first three parts of the one that changed and keeps its own fourth.
    static void follow(const QString &changed, IPAddress *other);

    zqclientbaselabel *label_start = nullptr;
    zqclientbaselabel *label_end = nullptr;
    IPAddress *m_pWidgetIpStart = nullptr;
    IPAddress *m_pWidgetIpEnd = nullptr;
    zqclienticonpushbtn *m_pBtnSearch = nullptr;
};
