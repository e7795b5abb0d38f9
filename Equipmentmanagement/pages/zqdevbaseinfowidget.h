#pragma once

#include "deviceiteminfo.h"
#include "zqclientbasewidget.h"
#include "zqpopupwidget.h"

#include <QMap>
#include <QPointer>
#include <QString>

class QCloseEvent;
class QGridLayout;
class QHBoxLayout;
class zqclientbaselabel;
class zqclientbaselistwidget;
class zqclientbasetablewidget;
class zqclienticonpushbtn;
class zqclienttabwidget;
class zqclienttoolbutton;

// One row of the information lists: a caption with its value, or a group header drawn between two rules.
class tnDevInfoItem : public zqclientbasewidget
{
public:
    // level 0 makes a value row; otherwise a header row whose leading rule is level px wide.
    tnDevInfoItem(const QString &caption, QWidget *parent = nullptr, int level = 0, bool withQr = false);

    // With a value label shows the text there; the QR row only shows its button when there is an ID.
    void setValue(const QString &text);
    QString value() const { return m_value; }
    QString caption() const;
    bool isHeader() const { return m_level != 0; }
    void setQrText(const QString &text) { m_qrText = text; }
    QString qrText() const { return m_qrText; }
    zqclienttoolbutton *qrButton() const { return m_qrButton; }
    // The P2P ID as a QR code in a modal dialog; nothing without an ID.
    void showQrCode();

    static constexpr int kHeaderRule = 80;
    static constexpr int kItemHeight = 50;

private:
    zqclientbaselabel *m_caption = nullptr;
    zqclientbaselabel *m_valueLabel = nullptr;
    zqclienttoolbutton *m_qrButton = nullptr;
    QString m_value;
    QString m_qrText;
    int m_level = 0;
};

// The read-only information pages of one device: base, channels, recording and network tabs. The rows
// are filled from what the client already knows about the device; rows without a value stay hidden.
class zqdevbaseinfowidget : public zqpopupwidget
{
    Q_OBJECT
public:
    explicit zqdevbaseinfowidget(DeviceIteminfo *device, QWidget *parent = nullptr);

    // Shows another device in the same panel.
    void setDevice(DeviceIteminfo *device);
    DeviceIteminfo *device() const { return m_device; }

    zqclienttabwidget *tabWidget() const { return m_tabWidget; }
    zqclientbaselistwidget *baseList() const { return m_baseList; }
    zqclientbaselistwidget *networkList() const { return m_networkList; }
    zqclientbasetablewidget *channelTable() const { return m_channelTable; }
    zqclientbasetablewidget *recordTable() const { return m_recordTable; }
    zqclienticonpushbtn *refreshButton() const { return m_refreshButton; }
    tnDevInfoItem *baseRow(const QString &key) const { return m_baseRows.value(key); }
    tnDevInfoItem *networkRow(const QString &key) const { return m_networkRows.value(key); }
    // Whether the row of a list is shown (hidden list entries keep their widgets).
    bool isRowShown(tnDevInfoItem *row) const;

    // Analog channels first, then IP channels, each group in numeric order.
    static bool lessChannelKey(const QString &a, const QString &b);

    static constexpr int kBaseWidth = 850;
    static constexpr int kTabBase = 0;
    static constexpr int kTabChannels = 1;
    static constexpr int kTabRecord = 2;
    static constexpr int kTabNetwork = 3;

signals:
    void pagehide();

public slots:
    void GetCurrentPageInfo(int pageindex);
    void changeInfoByIndex();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildBaseRows();
    void buildNetworkRows();
    void buildTables();
    tnDevInfoItem *addRow(zqclientbaselistwidget *list, const QString &caption, int level = 0, bool withQr = false);
    void setRowShown(zqclientbaselistwidget *list, tnDevInfoItem *row, bool shown);
    void setBaseValue(const QString &key, const QString &text);
    void setNetworkValue(const QString &key, const QString &text);
    void fillFromDevice();
    void fillChannelTable();
    void applyColumnWidths(zqclientbasetablewidget *table);

    QGridLayout *gridLayout = nullptr;
    zqclienttabwidget *m_tabWidget = nullptr;
    QPointer<DeviceIteminfo> m_device;
    QMap<QString, tnDevInfoItem *> m_baseRows;
    QMap<QString, tnDevInfoItem *> m_networkRows;
    zqclientbasetablewidget *m_channelTable = nullptr;
    zqclientbasetablewidget *m_recordTable = nullptr;
    QMap<QString, QString> m_networkCaptions;
    zqclientbaselistwidget *m_networkList = nullptr;
    zqclientbaselistwidget *m_baseList = nullptr;
    bool m_refresh = false;
    zqclienticonpushbtn *m_refreshButton = nullptr;
};
