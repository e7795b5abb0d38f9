// The device management pages' dialogs: the LAN search's address range, the P2P ID's QR code.
#include "ipaddress.h"
#include "qbarcode.h"
#include "widget_qbarcode.h"
#include "widget_device_online_netfilter.h"
#include "zqclientbaselineedit.h"
#include "zqclientmsgpopup.h"
#include "zqlanguagetable.h"
#include "zqtesthome.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

class tst_devicepages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void addressFields();
    void addressesFollowEachOther();
    void focusMovesOnDotOrReturn();
    void rangeChecks_data();
    void rangeChecks();
    void qrCodeIsDrawn();
    void qrCodeWithoutSymbol();
    void qrCodeDialog();
};

void tst_devicepages::initTestCase()
{
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
}

void tst_devicepages::addressFields()
{
    IPAddress address;
    QSignalSpy changes(&address, &IPAddress::iptextChange);
    address.setText(QStringLiteral("10.1.2.3"));
    QCOMPARE(address.text(), QStringLiteral("10.1.2.3"));
    QCOMPARE(address.field(3)->text(), QStringLiteral("3"));
    address.setText(QStringLiteral("10.1.2"));
    QCOMPARE(address.text(), QStringLiteral("10.1.2.3"));
    changes.clear();
    address.field(1)->clear();
    QCOMPARE(changes.count(), 1);
    // An empty field leaves two dots together, which the range check refuses.
    QCOMPARE(changes.first().at(0).toString(), QStringLiteral("10..2.3"));
    // The fields take 0 to 255 only.
    QTest::keyClicks(address.field(1), QStringLiteral("256"));
    QCOMPARE(address.field(1)->text(), QStringLiteral("25"));
}

void tst_devicepages::addressesFollowEachOther()
{
    Widget_Device_Online_NetFilter dialog;
    QCOMPARE(dialog.startAddress()->text(), QStringLiteral("192.168.1.0"));
    QCOMPARE(dialog.endAddress()->text(), QStringLiteral("192.168.1.255"));
    dialog.startAddress()->setText(QStringLiteral("10.0.0.5"));
    QCOMPARE(dialog.endAddress()->text(), QStringLiteral("10.0.0.255"));
    QCOMPARE(dialog.startAddress()->text(), QStringLiteral("10.0.0.5"));
    dialog.endAddress()->field(2)->setText(QStringLiteral("7"));
    QCOMPARE(dialog.startAddress()->text(), QStringLiteral("10.0.7.5"));
}

void tst_devicepages::focusMovesOnDotOrReturn()
{
    IPAddress address;
    address.setText(QStringLiteral("1.2.3.4"));
    address.show();
    QVERIFY(QTest::qWaitForWindowExposed(&address));
    address.activateWindow();
    address.field(0)->setFocus();
    QTRY_VERIFY(address.field(0)->hasFocus());
    QTest::keyClicks(address.field(0), QStringLiteral("99"));
    QVERIFY(address.field(0)->hasFocus());
    QTest::keyClick(address.field(0), Qt::Key_Period);
    QTRY_VERIFY(address.field(1)->hasFocus());
    QTest::keyClick(address.field(1), Qt::Key_Return);
    QTRY_VERIFY(address.field(2)->hasFocus());
}

void tst_devicepages::rangeChecks_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("refusal");  // 0: accepted
    QTest::newRow("one subnet") << "192.168.1.0" << "192.168.1.255" << 0;
    QTest::newRow("across subnets") << "192.168.1.200" << "192.168.2.100" << 0;
    QTest::newRow("one address") << "10.0.0.7" << "10.0.0.7" << 0;
    QTest::newRow("reversed") << "192.168.2.1" << "192.168.1.255" << 2411;
    QTest::newRow("empty field") << "192.168..1" << "192.168.1.9" << 2410;
    QTest::newRow("leading zero") << "192.168.1.05" << "192.168.1.9" << 2410;
}

void tst_devicepages::rangeChecks()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, refusal);
    Widget_Device_Online_NetFilter dialog;
    dialog.setRange(start, end);
    QCOMPARE(dialog.startAddress()->text(), start);
    QList<QPair<int, QObject *>> done;
    connect(&dialog, &Widget_DialogBase::doneRequest, this,
            [&done](ResultType result, QObject *object) { done.append({result, object}); });
    zqclientmsgpopup::getInstance()->setMessage(QString(), 0, false, 6);
    dialog.onSearchClicked();
    if (refusal) {
        QCOMPARE(done.size(), 0);
        QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(refusal));
        return;
    }
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.first().first, 1);
    std::unique_ptr<QObject> range(done.first().second);
    QVERIFY(range);
    QCOMPARE(range->property("start").toString(), start);
    QCOMPARE(range->property("end").toString(), end);
}

namespace {
// The colour at the centre of module (row, column) of a symbol of n modules drawn into the image.
QRgb moduleColour(const QImage &image, int n, int row, int column)
{
    const qreal w = (image.width() - 10.0) / n;
    const qreal h = (image.height() - 10.0) / n;
    return image.pixel(int(5 + (column + 0.5) * w), int(5 + (row + 0.5) * h)) & 0xffffff;
}
} // namespace

void tst_devicepages::qrCodeIsDrawn()
{
    QBarcode code;
    code.setBarcodeSize(130);
    code.setText(QStringLiteral("first"));
    code.setText(QStringLiteral("ABCDEFGHJKMNPQRSTU"));
    QVERIFY(code.hasSymbol());
    const int n = code.symbolWidth();
    QCOMPARE(n, 25);  // version 2 is the smallest
    QCOMPARE(code.sizeHint(), QSize(100, 100));
    QCOMPARE(code.minimumSizeHint(), QSize(25, 25));
    const QImage image = code.drawingArea()->grab().toImage();
    QCOMPARE(image.size(), QSize(130, 130));
    const QRgb black = 0x000000;
    const QRgb white = 0xffffff;
    QCOMPARE(image.pixel(2, 2) & 0xffffff, white);  // quiet zone
    // The three finder patterns: dark ring, light ring, dark centre.
    for (auto [r, c] : {std::pair{0, 0}, {0, n - 7}, {n - 7, 0}}) {
        QCOMPARE(moduleColour(image, n, r, c), black);
        QCOMPARE(moduleColour(image, n, r + 1, c + 1), white);
        QCOMPARE(moduleColour(image, n, r + 3, c + 3), black);
        QCOMPARE(moduleColour(image, n, r + 6, c + 6), black);
    }
    // The separator beside the top-left finder.
    QCOMPARE(moduleColour(image, n, 7, 7), white);
}

void tst_devicepages::qrCodeWithoutSymbol()
{
    QBarcode code;
    code.setText(QString(8000, QLatin1Char('x')));
    QVERIFY(!code.hasSymbol());
    QCOMPARE(code.sizeHint(), QSize(50, 50));
    const QImage image = code.drawingArea()->grab().toImage();
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            QCOMPARE(image.pixel(x, y) & 0xffffff, QRgb(0xffffff));
}

void tst_devicepages::qrCodeDialog()
{
    Widget_QBarcode dialog;
    dialog.setBarcodeInfo(QStringLiteral("ZQ12345678"), QString());
    QCOMPARE(dialog.shownText(), QStringLiteral("ZQ12345678"));
    QCOMPARE(dialog.barcode()->text(), QStringLiteral("ZQ12345678"));
    QCOMPARE(dialog.barcode()->drawingArea()->size(), QSize(130, 130));
    dialog.setBarcodeInfo(QStringLiteral("Camera"), QStringLiteral("ZQ999"));
    QCOMPARE(dialog.shownText(), QStringLiteral("Camera"));
    QCOMPARE(dialog.barcode()->text(), QStringLiteral("ZQ999"));
}

ZQ_TEST_MAIN(tst_devicepages)
#include "tst_devicepages.moc"
