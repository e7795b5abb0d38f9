#include "zqdrawalarmpic.h"

#include "zqclientconfig.h"
#include "zqthemepath.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>

namespace {
constexpr int kQuentaFlag = 2;
constexpr int kDovrelFlag = 5;
constexpr int kIconsPerWidth = 9;
constexpr int kLargest = 32;
constexpr int kSmallest = 16;
constexpr int kNarrowest = 100;
constexpr int kQuentaMargin = 5;
constexpr int kInitialSide = 32;

const char *const kDefaultIcons[] = {"model/covered",   "model/intelligent", "model/motion",    "model/PIR",
                                     "model/recording", "model/IO",          "model/SubStream", "model/MainStream"};
const char *const kQuentaIcons[] = {"model/Red_Motion", "model/Green_Motion", "model/Red_IO",
                                    "model/Green_IO",   "model/Red_Pir",      "model/Green_Pir",
                                    "model/Continous",  "model/Red_Hdd",      "model/Red_preson"};

// The order the icons are handled in, and for the fixed layout the slot of each.
const int kDefaultOrder[] = {0, 1, 2, 3, 5, 4, 6, 7};
const std::pair<int, int> kQuentaSlots[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {5, 2}, {4, 2}, {6, 3}, {7, 4}, {8, 0}};
} // namespace

TNAlarmPicWid::TNAlarmPicWid(QWidget *host)
    : QWidget(host)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TNAlarmPicWid::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(rect(), m_drawn);
    if (!m_drawn.isNull())
        setMask(m_drawn.mask());
}

zqdrawalarmpic::zqdrawalarmpic(QObject *parent, QWidget *host)
    : QObject(parent)
    , m_host(host)
{
    m_quenta = zqClientConfig::customerFlagSet(kQuentaFlag);
    QStringList names;
    if (m_quenta)
        for (const char *name : kQuentaIcons)
            names << QLatin1String(name);
    else
        for (const char *name : kDefaultIcons)
            names << QLatin1String(name);
    for (const QString &name : qAsConst(names)) {
        auto *source = new QPixmap(QPixmap::fromImage(QImage(getPngPath(name)).convertToFormat(QImage::Format_ARGB32)));
        m_sources << source;
        auto *icon = new TNAlarmPicWid(host);
        icon->setSource(source);
        icon->setDrawn(source->scaled(kInitialSide, kInitialSide, Qt::KeepAspectRatio, Qt::FastTransformation));
        icon->setFixedSize(source->size());
        icon->hide();
        m_icons << icon;
    }
}

zqdrawalarmpic::~zqdrawalarmpic()
{
    for (TNAlarmPicWid *icon : qAsConst(m_icons))
        icon->deleteLater();
    qDeleteAll(m_sources);
    m_icons.clear();
    m_sources.clear();
}

void zqdrawalarmpic::hideAllIcons()
{
    for (TNAlarmPicWid *icon : qAsConst(m_icons)) {
        icon->hide();
        icon->update();
    }
}

void zqdrawalarmpic::setIconsHidden(bool hidden)
{
    m_hidden = hidden;
    if (hidden)
        hideAllIcons();
}

void zqdrawalarmpic::refreshIcons(int width, int height, int bits)
{
    layoutIcons(width - 1, height - 1, bits);
    layoutIcons(width, height, bits);
}

void zqdrawalarmpic::place(int bit, int bits, const QRect &square, int &shown)
{
    if (bit >= m_icons.size())
        return;
    TNAlarmPicWid *icon = m_icons.at(bit);
    if (bits & (1 << bit)) {
        icon->show();
        icon->setGeometry(square);
        if (icon->width() != square.width() || icon->height() != square.height() || icon->drawn().size() != square.size()) {
            icon->setFixedSize(square.size());
            if (icon->source())
                icon->setDrawn(icon->source()->scaled(square.size(), Qt::KeepAspectRatio, Qt::FastTransformation));
        }
        ++shown;
    } else {
        icon->hide();
    }
    icon->update();
}

void zqdrawalarmpic::layoutIcons(int width, int height, int bits)
{
    if (m_scale * kNarrowest > double(width)) {
        hideAllIcons();
        return;
    }
    if (m_hidden)
        return;
    int n = width / kIconsPerWidth;
    if (n >= kLargest * m_scale)
        n = int(kLargest * m_scale);
    else if (n < kSmallest * m_scale)
        n = int(kSmallest * m_scale);
    int shown = 0;
    if (m_quenta) {
        const int margin = int(kQuentaMargin * m_scale);
        const int bottom = int(height - kQuentaMargin * m_scale);
        for (const auto &[bit, slot] : kQuentaSlots)
            place(bit, bits, QRect(width - (slot + 1) * n - margin, bottom - n, n, n), shown);
        return;
    }
    const int gap = n / 6;
    const bool atBottom = zqClientConfig::customerFlagSet(kDovrelFlag);
    for (int bit : kDefaultOrder) {
        const int top = atBottom ? height - gap - n : gap;
        place(bit, bits, QRect(width - (shown + 1) * n - gap, top, n, n), shown);
    }
}
