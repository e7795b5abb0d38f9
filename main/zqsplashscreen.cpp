#include "zqsplashscreen.h"

#include "colormanager.h"
#include "zqclientbaselabel.h"
#include "zqclientconfig.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
const int kLabelHeight = 20;
const int kLabelPixelSize = 16;
const int kLabelColour = 2;
const int kLabelWeight = 57;
const int kProgressMargin = 5;
const int kTopMargin = 100;
const int kBottomMargin = 30;
const int kDotCount = 3;
const int kTextIndent = 24;
} // namespace

zqclientbaselabel *newSplashLabel(QWidget *parent)
{
    auto *label = new zqclientbaselabel(parent);
    label->setBaseHeight(kLabelHeight);
    label->setFontPixelSize(kLabelPixelSize);
    label->setTextColor(ColorManager::getColor(kLabelColour));
    label->setFontWeight(kLabelWeight);
    label->refreshFont();
    // Clear of the picture's rounded edge.
    label->setIndent(kTextIndent);
    return label;
}

QString splashDots(const QString &text, int *counter)
{
    *counter %= kDotCount;
    const QString dotted = text + QString(*counter + 1, QLatin1Char('.'));
    ++*counter;
    return dotted;
}

zqsplashscreen::zqsplashscreen()
{
    m_text = newSplashLabel(this);
    m_progress = newSplashLabel(this);
    m_progress->hide();
    m_progressFormat = getLangText(kRepairText);
    m_layout = new QVBoxLayout(this);
    m_layout->addStretch();
    m_layout->addLayout(new QHBoxLayout);
    m_layout->addStretch(100);
    for (zqclientbaselabel *label : {m_text, m_progress}) {
        auto *row = new QHBoxLayout;
        row->addWidget(label);
        row->addStretch();
        m_layout->addLayout(row);
    }
    m_layout->setContentsMargins(0, kTopMargin, 0, kBottomMargin);
    nextDots();
    connect(&m_dotTimer, &QTimer::timeout, this, &zqsplashscreen::nextDots);
    m_dotTimer.start(kDotIntervalMs);
    const QString path = getPngPath(QStringLiteral("splash/splash"));
    // A theme that draws the splash as a vector picture gives the window no size of its own.
    if (!path.endsWith(QLatin1String(".svg")) && m_background.load(path))
        IWidgetBase::setBaseSize(m_background.width(), m_background.height());
    // Shown at its 96-dpi size until a window gives it the screen's scale.
    setScale(1);
}

void zqsplashscreen::setScale(double scale)
{
    if (baseWidth() > 0 && baseHeight() > 0) {
        const QSize size(qRound(baseWidth() * scale), qRound(baseHeight() * scale));
        setFixedSize(size);
        setPixmap(m_background.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    for (QObject *child : findChildren<QObject *>())
        if (IWidgetBase *kit = kitWidgetBase(child))
            kit->setScale(scale);
    m_layout->setContentsMargins(0, qRound(kTopMargin * scale), 0, qRound(kBottomMargin * scale));
}

QString zqsplashscreen::text() const { return m_text->getText(); }
QString zqsplashscreen::progressText() const { return m_progress->getText(); }
bool zqsplashscreen::isProgressShown() const { return !m_progress->isHidden(); }

void zqsplashscreen::updateRepairLocalRecFiles(int total)
{
    m_total = total;
    if (total <= 0)
        return;
    m_progress->setText(m_progressFormat.arg(1).arg(total));
    // Beside the text above it; a vertical margin would clip the line.
    m_progress->setContentsMargins(kProgressMargin, 0, 0, 0);
    if (!zqClientConfig::instance()->isCustomer(CUSTOMER_DOVREL))
        m_progress->show();
}

void zqsplashscreen::updateCurRepairLocalRecFile(int current)
{
    if (!m_progress->isHidden())
        m_progress->setText(m_progressFormat.arg(current).arg(m_total));
}

void zqsplashscreen::nextDots() { m_text->setText(splashDots(getLangText(kLoadingText), &m_dots)); }
