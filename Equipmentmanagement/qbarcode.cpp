#include "qbarcode.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

#include <qrencode.h>

namespace {
constexpr int kAreaSize = 90;
constexpr int kQuietZone = 5;
constexpr int kMinimumVersion = 2;
constexpr int kEmptyHint = 50;
constexpr int kHintScale = 4;
} // namespace

struct zqQrSymbol
{
    explicit zqQrSymbol(QRcode *symbol) : code(symbol) {}
    ~zqQrSymbol() { QRcode_free(code); }
    zqQrSymbol(const zqQrSymbol &) = delete;
    zqQrSymbol &operator=(const zqQrSymbol &) = delete;
    QRcode *code;
};

QBarcode::QBarcode(QWidget *parent)
    : zqclientbasewidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_area = new zqclientbasewidget(this);
    m_area->setBaseSize(kAreaSize, kAreaSize);
    m_area->setFixedSize(kAreaSize, kAreaSize);
    m_area->installEventFilter(this);
    row->addStretch();
    row->addWidget(m_area);
    row->addStretch();
}

QBarcode::~QBarcode() = default;

void QBarcode::setText(const QString &text)
{
    m_text = text;
    m_symbol.reset();
    if (QRcode *code = QRcode_encodeString(text.toUtf8().constData(), kMinimumVersion, QR_ECLEVEL_H, QR_MODE_8, 1))
        m_symbol = std::make_unique<zqQrSymbol>(code);
    m_area->update();
    update();
}

int QBarcode::symbolWidth() const { return m_symbol ? m_symbol->code->width : 0; }

void QBarcode::setBarcodeSize(int size)
{
    m_area->setBaseSize(size, size);
    m_area->setFixedSize(size, size);
}

QSize QBarcode::sizeHint() const
{
    if (!m_symbol)
        return QSize(kEmptyHint, kEmptyHint);
    const int side = qMax(kHintScale, kHintScale * symbolWidth());
    return QSize(side, side);
}

QSize QBarcode::minimumSizeHint() const
{
    if (!m_symbol)
        return QSize(kEmptyHint, kEmptyHint);
    const int side = qMax(1, symbolWidth());
    return QSize(side, side);
}

bool QBarcode::eventFilter(QObject *watched, QEvent *event)
{
    // The drawing area shows nothing of its own; the symbol is painted over it.
    if (watched == m_area && event->type() == QEvent::Paint) {
        paintSymbol();
        return true;
    }
    return zqclientbasewidget::eventFilter(watched, event);
}

void QBarcode::paintSymbol()
{
    QPainter painter(m_area);
    const QRectF area = m_area->rect();
    painter.setPen(Qt::NoPen);
    painter.fillRect(area, Qt::white);
    if (!m_symbol)
        return;
    const unsigned char *modules = m_symbol->code->data;
    const int n = symbolWidth() > 0 ? symbolWidth() : 1;
    const qreal moduleWidth = (area.width() - 2 * kQuietZone) / n;
    const qreal moduleHeight = (area.height() - 2 * kQuietZone) / n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (modules[i * n + j] & 1)
                painter.fillRect(QRectF(area.left() + kQuietZone + j * moduleWidth,
                                        area.top() + kQuietZone + i * moduleHeight, moduleWidth, moduleHeight),
                                 Qt::black);
}
