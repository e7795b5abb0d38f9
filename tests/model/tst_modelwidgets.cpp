// The record-type filters of the playback pages and the channel multi-select list.
#include "checkcombobox.h"
#include "previewdevlist.h"
#include "selchannelwidget.h"
#include "widget_playback_checkbox.h"
#include "zqclientbasecheckbox.h"
#include "zqclientconfig.h"
#include "zqclientrecordcombobox.h"
#include "zqlanguagetable.h"
#include "zqtesthome.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

class tst_modelwidgets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void recordTypes_data();
    void recordTypes();
    void recordTypeClicks();
    void channelList();
};

namespace {

void release(QWidget *w)
{
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

void tst_modelwidgets::initTestCase()
{
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
}

void tst_modelwidgets::recordTypes_data()
{
    QTest::addColumn<uint>("mask");
    QTest::addColumn<bool>("alternate");
    QTest::addColumn<bool>("harlin");
    QTest::addColumn<QList<int>>("states"); // all, A, B, C
    QTest::addColumn<QString>("text");
    const QString a = getLangText(156), b = getLangText(1), c = getLangText(2028), all = getLangText(14);
    QTest::newRow("group A") << 0x40001u << false << false << QList<int>{1, 2, 0, 0} << a + "; ";
    QTest::newRow("group B") << 0x41000Cu << false << false << QList<int>{1, 0, 2, 0} << b + "; ";
    QTest::newRow("none") << 0u << false << false << QList<int>{0, 0, 0, 0} << " ";
    QTest::newRow("every type") << 0xFFFFFFFFu << false << false << QList<int>{2, 2, 2, 2} << all;
    QTest::newRow("part of B and C") << 0x30u << false << false << QList<int>{0, 0, 0, 1} << c;
    QTest::newRow("alternate A") << 0x2001u << true << false << QList<int>{1, 2, 0, 0} << a + "; ";
    QTest::newRow("Harlin C") << 0x10u << false << true << QList<int>{1, 0, 0, 2} << c;
    QTest::newRow("A and C") << (0x40001u | 0x7927270u) << false << false << QList<int>{1, 2, 0, 2} << a + "; " + c;
}

void tst_modelwidgets::recordTypes()
{
    QFETCH(uint, mask);
    QFETCH(bool, alternate);
    QFETCH(bool, harlin);
    QFETCH(QList<int>, states);
    QFETCH(QString, text);
    zqClientConfig::instance()->customer[CUSTOMER_HARLIN] = harlin;
    CheckComboBox box;
    zqClientConfig::instance()->customer[CUSTOMER_HARLIN] = false;
    QSignalSpy changes(&box, &CheckComboBox::chkChange);
    box.setRecordTypes(mask, alternate);
    QCOMPARE(int(box.allRow()->checkState()), states.at(0));
    for (int g = 0; g < 3; ++g)
        QCOMPARE(int(box.groupRow(g)->checkState()), states.at(1 + g));
    QCOMPARE(box.lineEdit()->text(), text);
    QCOMPARE(changes.size(), 0);
    QCOMPARE(box.recordTypes(), mask);
}

void tst_modelwidgets::recordTypeClicks()
{
    CheckComboBox box;
    box.show();
    QCOMPARE(box.lineEdit()->text(), getLangText(14));
    box.setRecordTypes(0xFFFFFFFF, false);
    QSignalSpy changes(&box, &CheckComboBox::chkChange);
    box.groupRow(CheckComboBox::GroupC)->checkBox()->click();
    QCOMPARE(box.recordTypes(), 0xF86D8D8Fu);
    QCOMPARE(box.allRow()->checkState(), Qt::PartiallyChecked);
    box.hidePopup();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().at(0).toUInt(), 0xF86D8D8Fu);
    QCOMPARE(box.lineEdit()->text(), getLangText(1) + "; " + getLangText(156) + "; ");
    box.showPopup();
    QVERIFY(box.lineEdit()->text().isEmpty());
    QVERIFY(box.lineEdit()->isReadOnly());
    box.hidePopup();
    // A release on the row toggles it; a partial "all" row counts as checked and clears every group.
    release(box.allRow());
    QCOMPARE(box.recordTypes(), 0u);
    QCOMPARE(box.groupRow(CheckComboBox::GroupB)->checkState(), Qt::Unchecked);
    release(box.allRow());
    QCOMPARE(box.recordTypes(), 0xFFFFFFFFu);
    QCOMPARE(box.groupRow(CheckComboBox::GroupC)->checkState(), Qt::Checked);

    zqclientrecordcombobox themed;
    themed.row(3)->checkBox()->click();
    QCOMPARE(themed.recordTypes(), 0xF86D8D8Fu);
    QCOMPARE(themed.row(0)->checkBox()->checkState(), Qt::PartiallyChecked);
    themed.row(0)->checkBox()->click();
    QCOMPARE(themed.recordTypes(), 0xFFFFFFFFu);
}

void tst_modelwidgets::channelList()
{
    SelChannelWidget panel;
    PreviewDevList *list = panel.ui()->m_pListCh;
    zqclientbasecheckbox *all = panel.ui()->m_pChkChAll;
    QCOMPARE(all->text(), getLangText(227));
    for (int i = 0; i < 3; ++i) {
        auto *item = new QListWidgetItem(QStringLiteral("CH%1").arg(i + 1), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i < 2 ? Qt::Checked : Qt::Unchecked);
    }
    QSignalSpy clicked(&panel, &SelChannelWidget::channelCheck);
    list->item(2)->setCheckState(Qt::Checked); // the list toggles before it reports the click
    emit list->itemClicked(list->item(2));
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(all->checkState(), Qt::Checked);
    list->item(0)->setCheckState(Qt::Unchecked);
    emit list->itemClicked(list->item(0));
    QCOMPARE(all->checkState(), Qt::Unchecked);
    all->click();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(list->item(i)->checkState(), Qt::Checked);
    all->click();
    QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
    panel.setScale(1.5);
    QCOMPARE(panel.width(), 330);
    QCOMPARE(all->height(), 52);
    QVERIFY(list->styleSheet().contains(QStringLiteral("height:52.5px")));
    panel.show();
    QVERIFY(!panel.close());
    QVERIFY(panel.isHidden());
}

ZQ_TEST_MAIN(tst_modelwidgets)
#include "tst_modelwidgets.moc"
