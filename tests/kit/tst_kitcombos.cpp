// Check and multiple-choice combo boxes, list and path combo boxes and tabs.
#include "widget_confirmbox.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbaselistwidget.h"
#include "zqclientbasetab.h"
#include "zqclientcheckcombobox.h"
#include "zqclientcheckcomboboxitem.h"
#include "zqclientcheckcomboboxnoall.h"
#include "zqclientconfig.h"
#include "zqclientfilecombobox.h"
#include "zqclientfiledialog.h"
#include "zqclientlistcombobox.h"
#include "zqclientlistcomboboxitem.h"
#include "zqclientmultiplecombobox.h"
#include "zqclientsvgpushbtn.h"
#include "zqclienttabbar.h"
#include "zqclienttabwidget.h"
#include "zqdialogbase.h"
#include "zqfilecombobox.h"
#include "zqlanguagetable.h"
#include "ifontconfig.h"
#include "zqtesthome.h"

#include <QButtonGroup>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QWheelEvent>
#include <functional>
#include <memory>

class tst_kitcombos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void checkComboBox();
    void checkComboBoxNoAll();
    void multipleComboBox();
    void listComboBox();
    void listComboBoxRemoval();
    void pathComboBoxes();
    void wheelPassThrough();
    void tabs();
    void tabButtons();
};

namespace {

void release(QWidget *w)
{
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void onWindow(const char *className, const std::function<void(QWidget *)> &act)
{
    auto *timer = new QTimer;
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, className, act, ticks] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->inherits(className) && w->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(w);
                return;
            }
        }
        // The window never came: end whatever runs modally so that the test fails instead of hanging.
        if (++*ticks > 500) {
            timer->stop();
            timer->deleteLater();
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                modal->reject();
        }
    });
    timer->start(10);
}

bool wheelAccepted(QWidget *w)
{
    QWheelEvent e(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    e.setAccepted(true);
    QCoreApplication::sendEvent(w, &e);
    return e.isAccepted();
}

QStringList lines(const QString &text) { return text.split(QLatin1Char('\n')); }

} // namespace

void tst_kitcombos::initTestCase()
{
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
}

void tst_kitcombos::checkComboBox()
{
    zqclientcheckcombobox fresh;
    QCOMPARE(fresh.allItem()->checkState(), Qt::Checked);
    QVERIFY(fresh.lineEdit()->text().isEmpty());

    zqclientcheckcombobox box;
    box.addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    QCOMPARE(box.items().size(), 3);
    QCOMPARE(box.allItem()->text(), getLangText(14));
    QCOMPARE(box.lineEdit()->text(), QStringLiteral("A; B; C"));
    QCOMPARE(lines(box.toolTip()), QStringList({"A", "B", "C"}));
    box.items().at(1)->checkBox()->click();
    QCOMPARE(box.lineEdit()->text(), QStringLiteral("A; C"));
    QCOMPARE(box.allItem()->checkState(), Qt::PartiallyChecked);
    // A partial "all" row becomes checked and checks every row.
    box.allItem()->checkBox()->click();
    QCOMPARE(box.allItem()->checkState(), Qt::Checked);
    QCOMPARE(box.getCheckedTexts().size(), 3);
    box.allItem()->checkBox()->click();
    QVERIFY(box.lineEdit()->text().isEmpty());
    QVERIFY(box.getCheckedTexts().isEmpty());
    // A release anywhere on the row toggles it.
    release(box.items().at(2));
    QCOMPARE(box.getCheckedTexts(), QStringList({"C"}));
    QCOMPARE(box.allItem()->checkState(), Qt::PartiallyChecked);
    box.setScale(1.5);
    QCOMPARE(box.items().at(0)->layout()->spacing(), 6);
}

void tst_kitcombos::checkComboBoxNoAll()
{
    zqclientcheckcomboboxnoall plain;
    plain.addItems({QStringLiteral("x"), QStringLiteral("y")}, Qt::Checked);
    plain.addItems({QStringLiteral("North"), QStringLiteral("East"), QStringLiteral("West")}, Qt::Checked);
    QCOMPARE(plain.items().size(), 3);
    QCOMPARE(plain.items().at(0)->value(), 0);
    QCOMPARE(plain.currentText(), QStringLiteral("North+2"));
    plain.items().at(0)->checkBox()->click();
    plain.items().at(2)->checkBox()->click();
    QCOMPARE(plain.currentText(), QStringLiteral("East"));
    plain.items().at(1)->checkBox()->click();
    QCOMPARE(plain.currentText(), QString());
    plain.addItem(QStringLiteral("South"), Qt::Unchecked);
    QCOMPARE(plain.items().last()->value(), 3);

    zqclientcheckcomboboxnoall withAll;
    withAll.setupAllItem(Qt::Unchecked);
    withAll.addItems({QStringLiteral("a"), QStringLiteral("b")}, Qt::Unchecked);
    withAll.addItems({QStringLiteral("c")}, Qt::Unchecked);
    QCOMPARE(withAll.items().size(), 3);
    QCOMPARE(withAll.items().at(2)->value(), 1);
    QSignalSpy changes(&withAll, &zqclientcheckcomboboxnoall::itemchange);
    withAll.items().at(0)->checkBox()->click();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(withAll.allItem()->checkState(), Qt::PartiallyChecked);
    withAll.allItem()->checkBox()->click();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(withAll.getCheckedTexts().size(), 3);
    QCOMPARE(withAll.currentText(), QStringLiteral("a+2"));
}

void tst_kitcombos::multipleComboBox()
{
    zqclientmultiplecombobox partial;
    partial.setEntries(QStringLiteral("All rights"), {{1, QStringLiteral("View"), true}, {2, QStringLiteral("Edit"), false}});
    QCOMPARE(partial.rows().first()->checkState(), Qt::PartiallyChecked);
    QCOMPARE(partial.lineEdit()->text(), QStringLiteral("View"));
    const QMap<quint8, bool> states = partial.getCheckStates();
    QCOMPARE(states.value(1), true);
    QCOMPARE(states.value(2), false);

    zqclientmultiplecombobox full;
    full.setEntries(QStringLiteral("All rights"), {{1, QStringLiteral("View"), true}, {2, QStringLiteral("Edit"), true}});
    QCOMPARE(full.lineEdit()->text(), QStringLiteral("All rights"));
    QCOMPARE(lines(full.toolTip()), QStringList({"View", "Edit"}));
    full.showPopup();
    QVERIFY(full.lineEdit()->text().isEmpty());
    full.rows().at(2)->checkBox()->click();
    QCOMPARE(full.rows().first()->checkState(), Qt::PartiallyChecked);
    QVERIFY(full.lineEdit()->text().isEmpty()); // the summary waits for the popup to close
    QCursor::setPos(full.mapToGlobal(QPoint(-500, -500)));
    full.hidePopup();
    QCOMPARE(full.lineEdit()->text(), QStringLiteral("View"));
    full.rows().first()->checkBox()->click(); // partial "all" row: every row ticked
    QCOMPARE(full.rows().at(2)->checkState(), Qt::Checked);

    // At most 255 rows, the "all" row included; more entries are left out, not wrapped round.
    QList<MultipleComboBoxEntry> many;
    for (int i = 0; i < 300; ++i)
        many << MultipleComboBoxEntry{quint8(i), QStringLiteral("e%1").arg(i), i % 2 == 0};
    zqclientmultiplecombobox capped;
    capped.setEntries(QStringLiteral("all"), many);
    QCOMPARE(capped.rows().size(), zqclientmultiplecombobox::kMaxRows);
    QCOMPARE(capped.rows().last()->text(), QStringLiteral("e253"));
}

void tst_kitcombos::listComboBox()
{
    zqclientlistcombobox box;
    box.addItem(QStringLiteral("a"), 1, true);
    box.addItem(QStringLiteral("b"), 2, false);
    QVERIFY(box.findChildren<zqClientListComboBoxItem *>().at(1)->removeButton()->isHidden());
    box.setCurrentIndex(0);
    box.setEditText(QStringLiteral("c"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(box.texts(), QStringList({"a", "b", "c"}));
    QCOMPARE(box.idAt(2), 3);
    QCOMPARE(box.currentIndex(), 0);
    box.setEditText(QStringLiteral("a"));
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &again);
    QVERIFY(!again.isAccepted());
    QCOMPARE(box.texts().size(), 3);

    // A press on a row selects it.
    auto *row = qobject_cast<zqClientListComboBoxItem *>(box.listWidget()->itemWidget(box.listWidget()->item(1)));
    QTest::mousePress(row, Qt::LeftButton);
    QCOMPARE(box.currentIndex(), 1);
    QCOMPARE(box.currentText(), QStringLiteral("b"));
    QCOMPARE(box.getItemText(3), QStringLiteral("c"));
    QCOMPARE(box.getItemText(9), QString());

    // The first typed row of an empty list starts at the first id.
    zqclientlistcombobox empty;
    empty.setEditText(QStringLiteral("x"));
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&empty, &first);
    QCOMPARE(empty.idAt(0), zqclientlistcombobox::kFirstId);
}

void tst_kitcombos::listComboBoxRemoval()
{
    zqclientlistcombobox plates;
    plates.setObjectName(QStringLiteral("License_Plate_Dection Combobox"));
    plates.addItem(QStringLiteral("AB123"), 5, true);
    plates.addItem(QStringLiteral("CD456"), 6, true);
    QList<qlonglong> requested;
    int rowsAtRequest = -1;
    connect(&plates, &zqclientlistcombobox::removeItemReq, this, [&](qlonglong id) {
        requested << id;
        rowsAtRequest = plates.texts().size();
    });
    auto *row = qobject_cast<zqClientListComboBoxItem *>(plates.listWidget()->itemWidget(plates.listWidget()->item(0)));
    row->removeButton()->click();
    QCOMPARE(requested, QList<qlonglong>({5}));
    QCOMPARE(rowsAtRequest, 2);
    QCOMPARE(plates.texts(), QStringList({"CD456"}));

    // Elsewhere a confirmation comes first; Cancel keeps the row, Yes removes it.
    zqclientlistcombobox box;
    box.addItem(QStringLiteral("one"), 1, true);
    auto *only = qobject_cast<zqClientListComboBoxItem *>(box.listWidget()->itemWidget(box.listWidget()->item(0)));
    onWindow("zqdialogbase", [](QWidget *w) {
        emit static_cast<Widget_DialogBase *>(static_cast<zqdialogbase *>(w)->getContent())->doneRequest(-1, nullptr);
    });
    only->removeButton()->click();
    QCOMPARE(box.texts().size(), 1);
    onWindow("zqdialogbase", [](QWidget *w) {
        auto *dialog = static_cast<zqdialogbase *>(w);
        QCOMPARE(dialog->getTitleBar()->title(), getLangText(107));
        emit static_cast<Widget_DialogBase *>(dialog->getContent())->doneRequest(0, nullptr);
    });
    only->removeButton()->click();
    QVERIFY(box.texts().isEmpty());
    QCOMPARE(box.listWidget()->count(), 0);
}

void tst_kitcombos::pathComboBoxes()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sounds")));
    QFile f(dir.filePath(QStringLiteral("sounds/bell.wav")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    zqclientfilecombobox box;
    box.setNameFilter(QStringLiteral("Audio File(*.wav *.mp3)"));
    QSignalSpy changed(&box, SIGNAL(currentTextChanged()));
    QString openedIn;
    auto choose = [&](QWidget *w) {
        auto *d = static_cast<QFileDialog *>(w);
        openedIn = d->directory().absolutePath();
        d->setDirectory(dir.filePath(QStringLiteral("sounds")));
        d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("bell.wav"));
        static_cast<QDialog *>(d)->accept();
    };
    onWindow("zqclientfiledialog", choose);
    QTest::mouseClick(&box, Qt::LeftButton);
    onWindow("zqclientfiledialog", choose);
    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(box.count(), 2);
    QCOMPARE(box.itemText(0), box.itemText(1));
    QCOMPARE(openedIn, QDir(dir.filePath(QStringLiteral("sounds"))).absolutePath());
    QCOMPARE(box.chooser()->nameFilters(), QStringList({"Audio File(*.wav *.mp3)"}));
    QTest::mouseClick(&box, Qt::RightButton); // only the left button opens the chooser
    QCOMPARE(changed.size(), 2);

    zqfilecombobox folders;
    folders.setFileMode(QFileDialog::Directory);
    folders.setFileOption(QFileDialog::ShowDirsOnly);
    folders.setPath(dir.path());
    QSignalSpy folderChanged(&folders, SIGNAL(currentTextChanged()));
    bool dirsOnly = false;
    onWindow("TNMacFileDialog", [&](QWidget *w) {
        auto *d = static_cast<QFileDialog *>(w);
        dirsOnly = d->testOption(QFileDialog::ShowDirsOnly);
        d->setDirectory(dir.filePath(QStringLiteral("sounds")));
        static_cast<QDialog *>(d)->accept();
    });
    QTest::mouseClick(&folders, Qt::LeftButton);
    QVERIFY(dirsOnly);
    QCOMPARE(folderChanged.size(), 1);
    QCOMPARE(QDir(folders.itemText(0)), QDir(dir.filePath(QStringLiteral("sounds"))));
    QCOMPARE(QDir(folders.path()), QDir(dir.filePath(QStringLiteral("sounds"))));
    folders.setPath(folders.path());
    onWindow("TNMacFileDialog", [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    QTest::mouseClick(&folders, Qt::LeftButton);
    QCOMPARE(folderChanged.size(), 1);
}

void tst_kitcombos::wheelPassThrough()
{
    zqfilecombobox files;
    zqclientlistcombobox list;
    zqclientcheckcombobox checks;
    zqclientmultiplecombobox multiple;
    QVERIFY(!wheelAccepted(&files));
    QVERIFY(!wheelAccepted(&list));
    QVERIFY(!wheelAccepted(&checks));
    QVERIFY(!wheelAccepted(&multiple));
    zqclientfilecombobox paths;
    paths.addItems({QStringLiteral("/a"), QStringLiteral("/b")});
    paths.setCurrentIndex(0);
    wheelAccepted(&paths);
    QCOMPARE(paths.currentIndex(), 1);
}

void tst_kitcombos::tabs()
{
    zqclienttabwidget tabs;
    tabs.addTab(new QWidget, QStringLiteral("Log"));
    const QString longTitle = QStringLiteral("A rather long title for a tab of the pages");
    tabs.addTab(new QWidget, longTitle);
    tabs.setScale(1);
    QCOMPARE(tabs.tabBar()->tabRect(0).width(), 200);
    QFont medium = IFontConfig::getInstance()->getDefaultFont();
    medium.setPixelSize(16);
    medium.setFamily(IFontConfig::getInstance()->getFontFamily(57));
    const double measured = QFontMetricsF(medium).horizontalAdvance(longTitle) + 4;
    QVERIFY(measured > 200);
    QCOMPARE(tabs.tabBar()->tabRect(1).width(), int(measured));
    tabs.setScale(1.5);
    QCOMPARE(tabs.tabBar()->tabRect(0).width(), 300);
    QCOMPARE(tabs.tabBar()->tabRect(1).width(), int(1.5 * measured));
    // A close button widens its tab by its own width, not scaled.
    auto *close = new QWidget;
    close->setFixedSize(16, 16);
    tabs.tabBar()->setTabButton(0, QTabBar::RightSide, close);
    QCOMPARE(tabs.tabBar()->tabRect(0).width(), 316);

    tabs.setSelectedColor(Qt::red);
    tabs.setScale(1);
    QVERIFY(tabs.styleSheet().contains(QStringLiteral("QTabBar::tab:selected{border-bottom: 3px solid #ffff0000;}")));
    QVERIFY(tabs.styleSheet().contains(QStringLiteral("QTabWidget::pane{border-top: 2px solid")));
    QVERIFY(tabs.styleSheet().contains(QStringLiteral("height: 34px;")));

    // A page that is a plain widget passes the scale to its direct kit children only.
    auto *page = new QWidget;
    auto *direct = new zqclientbasetab(page);
    auto *inner = new QWidget(page);
    auto *grandchild = new zqclientbasetab(inner);
    tabs.addTab(page, QStringLiteral("Page"));
    tabs.setScale(1.5);
    QCOMPARE(direct->width(), 201);
    QVERIFY(grandchild->width() != 201);
}

void tst_kitcombos::tabButtons()
{
    QWidget holder;
    auto *left = new zqclientbasetab(&holder);
    auto *right = new zqclientbasetab(&holder);
    left->setPosition(0);
    right->setPosition(1);
    QCOMPARE(left->objectName(), QStringLiteral("left"));
    QButtonGroup group;
    group.setExclusive(true);
    group.addButton(left);
    group.addButton(right);
    left->setChecked(true);
    QTest::mouseClick(right, Qt::LeftButton);
    QVERIFY(right->isChecked());
    QVERIFY(!left->isChecked());
    QTest::mouseClick(right, Qt::LeftButton);
    QVERIFY(right->isChecked());
    left->setScale(1.25);
    QCOMPARE(left->size(), QSize(167, 40));
    QCOMPARE(left->font().pixelSize(), 17);
    left->setScale(1);
    QVERIFY(left->styleSheet().contains(QStringLiteral("QPushButton#left{border-top-left-radius: 16px;")));
}

ZQ_TEST_MAIN(tst_kitcombos)
#include "tst_kitcombos.moc"
