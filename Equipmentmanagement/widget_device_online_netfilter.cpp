#include "widget_device_online_netfilter.h"

#include "ipaddress.h"
#include "zqclientbaselabel.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqlanguagetable.h"

#include <QGridLayout>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
constexpr int kStartText = 737;
constexpr int kEndText = 738;
constexpr int kSearchText = 475;
constexpr int kInvalidAddressText = 2410;
constexpr int kReversedRangeText = 2411;
constexpr int kButtonMargin = 20;

const char kDefaultStart[] = "192.168.1.0";
const char kDefaultEnd[] = "192.168.1.255";

// Whole dotted IPv4 address without leading zeros.
bool isAddress(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])[\\.]){3}(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])$"));
    return pattern.match(text).hasMatch();
}

quint32 addressValue(const QString &text)
{
    quint32 value = 0;
    for (const QString &part : text.split(QLatin1Char('.')))
        value = (value << 8) | part.toUInt();
    return value;
}
} // namespace

Widget_Device_Online_NetFilter::Widget_Device_Online_NetFilter(QWidget *parent)
    : Widget_DialogBase(parent)
{
    setObjectName(QStringLiteral("Widget_Device_Online_NetFilter"));
    resize(400, 140);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->setContentsMargins(12, 12, 12, 12);
    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    label_start = new zqclientbaselabel(this);
    label_start->setText(getLangText(kStartText));
    label_end = new zqclientbaselabel(this);
    label_end->setText(getLangText(kEndText));
    m_pWidgetIpStart = new IPAddress(this);
    m_pWidgetIpEnd = new IPAddress(this);
    grid->addWidget(label_start, 0, 0);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    grid->addWidget(m_pWidgetIpStart, 0, 2);
    grid->addWidget(label_end, 1, 0);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1);
    grid->addWidget(m_pWidgetIpEnd, 1, 2);
    column->addLayout(grid);
    m_pBtnSearch = new zqclienticonpushbtn(getLangText(kSearchText), this);
    m_pBtnSearch->adjustWidthToText(kButtonMargin);
    column->addWidget(m_pBtnSearch, 0, Qt::AlignRight);

    setRange(QString::fromLatin1(kDefaultStart), QString::fromLatin1(kDefaultEnd));
    connect(m_pWidgetIpStart, &IPAddress::iptextChange, this,
            [this](const QString &text) { follow(text, m_pWidgetIpEnd); });
    connect(m_pWidgetIpEnd, &IPAddress::iptextChange, this,
            [this](const QString &text) { follow(text, m_pWidgetIpStart); });
    connect(m_pBtnSearch, &QPushButton::clicked, this, &Widget_Device_Online_NetFilter::onSearchClicked);
}

void Widget_Device_Online_NetFilter::setRange(const QString &start, const QString &end)
{
    const QSignalBlocker blockStart(m_pWidgetIpStart);
    const QSignalBlocker blockEnd(m_pWidgetIpEnd);
    m_pWidgetIpStart->setText(start);
    m_pWidgetIpEnd->setText(end);
}

void Widget_Device_Online_NetFilter::follow(const QString &changed, IPAddress *other)
{
    const QStringList from = changed.split(QLatin1Char('.'));
    const QStringList own = other->text().split(QLatin1Char('.'));
    if (from.size() != 4 || own.size() != 4)
        return;
    const QSignalBlocker block(other);
    other->setText(QStringList{from.at(0), from.at(1), from.at(2), own.at(3)}.join(QLatin1Char('.')));
}

void Widget_Device_Online_NetFilter::onSearchClicked()
{
    const QString start = m_pWidgetIpStart->text();
    const QString end = m_pWidgetIpEnd->text();
    if (start.isEmpty() || end.isEmpty())
        return;
    if (!isAddress(start) || !isAddress(end))
        return zqclientmsgpopup::getInstance()->showMessage(getLangText(kInvalidAddressText));
    // The whole addresses are compared: part by part, 192.168.1.200 to 192.168.2.100 read as reversed.
    if (addressValue(start) > addressValue(end))
        return zqclientmsgpopup::getInstance()->showMessage(getLangText(kReversedRangeText));
    auto *range = new QObject;
    range->setProperty("start", start);
    range->setProperty("end", end);
    emit doneRequest(1, range);
}
