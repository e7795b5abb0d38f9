#include "presetcruisedelegate.h"
#include "presetcruisemodel.h"
#include "presettourdelegate.h"
#include "presettourmodel.h"
#include "previewrgbpanel.h"
#include "widget_video_controlbar.h"
#include "widget_video_controlbar_menu.h"
#include "zqclientbasespinbox.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclientslider.h"
#include "zqclientsvgpushbtn.h"
#include "zqlanguagetable.h"
#include "zqtesthome.h"
#include "zqxpcombobox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QToolTip>
#include <QtTest>

namespace {
// A parent that counts the Escape keys that reach it.
class KeyCounter : public QWidget
{
public:
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            ++escapes;
    }
};

QList<zqclientsvgpushbtn *> makeButtons(int count)
{
    QList<zqclientsvgpushbtn *> buttons;
    for (int i = 0; i < count; ++i) {
        auto *b = new zqclientsvgpushbtn;
        b->setProperty("index", i);
        buttons << b;
    }
    return buttons;
}

bool inBar(Widget_Video_Controlbar &bar, QWidget *w) { return bar.layout()->indexOf(w) >= 0; }

Widget_Video_Controlbar_Menu *menuOf(Widget_Video_Controlbar &bar)
{
    return bar.findChild<Widget_Video_Controlbar_Menu *>();
}

QJsonObject preset(int no, const QString &name, bool added, int time = -1)
{
    QJsonObject o{{"no", no}, {"name", name}, {"add", added}};
    if (time >= 0)
        o.insert("time", time);
    return o;
}

QJsonObject point(int no, int speed, int interval)
{
    return {{"no", no}, {"trace_scan_speed", speed}, {"trace_interval", interval}};
}
} // namespace

class tst_videocontrols : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void barFit_data();
    void barFit();
    void barTakesButtonsBack();
    void barFirstShowWaits();
    void barUnorderedHide();
    void barEscape_data();
    void barEscape();
    void barMenu();
    void rgbPanelValues();
    void rgbPanelApplies();
    void presetModel();
    void presetButtons_data();
    void presetButtons();
    void presetEditing_data();
    void presetEditing();
    void presetEditCancelled();
    void tourModel();
    void tourEditors();
};

void tst_videocontrols::initTestCase()
{
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    QVERIFY(!getLangText(presetCruiseDelegate::kEmptyNameText).isEmpty());
}

void tst_videocontrols::barFit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("hiddenByOwner"); // -1: none
    QTest::addColumn<int>("placed");
    QTest::addColumn<int>("overflow");

    QTest::newRow("13 buttons in 200 px") << 200 << 1.0 << 13 << -1 << 6 << 7;
    QTest::newRow("all fit") << 200 << 1.0 << 7 << -1 << 7 << 0;
    QTest::newRow("one too many") << 200 << 1.0 << 8 << -1 << 6 << 2;
    QTest::newRow("hidden button leaves room") << 200 << 1.0 << 8 << 3 << 7 << 0;
    QTest::newRow("no room at all") << 10 << 1.0 << 3 << -1 << 0 << 3;
    QTest::newRow("scale 1.5, 13 in 300 px") << 300 << 1.5 << 13 << -1 << 6 << 7;
    QTest::newRow("scale 1.5, all fit") << 200 << 1.5 << 4 << -1 << 4 << 0;
    QTest::newRow("scale 1.5, one too many") << 200 << 1.5 << 5 << -1 << 3 << 2;
}

void tst_videocontrols::barFit()
{
    QFETCH(int, width);
    QFETCH(double, scale);
    QFETCH(int, buttons);
    QFETCH(int, hiddenByOwner);
    QFETCH(int, placed);
    QFETCH(int, overflow);

    QWidget parent;
    const QList<zqclientsvgpushbtn *> list = makeButtons(buttons);
    Widget_Video_Controlbar bar(&parent, list);
    bar.setScale(scale);
    bar.resize(width, bar.height());
    connect(&bar, &Widget_Video_Controlbar::updateBtnStatus, &bar, [&] {
        if (hiddenByOwner >= 0)
            list.at(hiddenByOwner)->hide();
    });
    bar.relayoutButtons();

    QList<QWidget *> expectedPlaced, expectedOverflow;
    for (zqclientsvgpushbtn *b : list) {
        if (b == list.value(hiddenByOwner))
            continue;
        (expectedPlaced.size() < placed ? expectedPlaced : expectedOverflow) << b;
    }
    QCOMPARE(expectedOverflow.size(), overflow);
    QList<QWidget *> row;
    for (int i = 0; i < bar.layout()->count(); ++i) {
        if (QWidget *w = bar.layout()->itemAt(i)->widget())
            row << w;
    }
    Widget_Video_Controlbar_Menu *menu = menuOf(bar);
    if (overflow > 0) {
        QCOMPARE(row, expectedPlaced + QList<QWidget *>{bar.moreButton()});
        QVERIFY(!bar.moreButton()->isHidden());
        QCOMPARE(menu->row1(), expectedOverflow);
        for (QWidget *w : expectedOverflow)
            QVERIFY(w->parentWidget() != &bar);
    } else {
        QCOMPARE(row, expectedPlaced);
        QVERIFY(bar.moreButton()->isHidden());
    }
    if (hiddenByOwner >= 0) {
        QVERIFY(!inBar(bar, list.at(hiddenByOwner)));
        QVERIFY(!menu->row1().contains(list.at(hiddenByOwner)));
    }
    // Centred: a stretch of the same factor on each side of the row.
    QLayout *layout = bar.layout();
    QVERIFY(layout->itemAt(0)->spacerItem());
    QVERIFY(layout->itemAt(layout->count() - 1)->spacerItem());
    auto *box = qobject_cast<QHBoxLayout *>(layout);
    QCOMPARE(box->stretch(0), 1);
    QCOMPARE(box->stretch(layout->count() - 1), 1);
}

void tst_videocontrols::barTakesButtonsBack()
{
    QWidget parent;
    const QList<zqclientsvgpushbtn *> list = makeButtons(10);
    Widget_Video_Controlbar bar(&parent, list);
    bar.resize(150, bar.height());
    bar.relayoutButtons();
    QVERIFY(!bar.moreButton()->isHidden());
    QVERIFY(list.last()->parentWidget() != &bar);

    bar.resize(400, bar.height());
    bar.relayoutButtons();
    QVERIFY(bar.moreButton()->isHidden());
    for (zqclientsvgpushbtn *b : list) {
        QCOMPARE(b->parentWidget(), &bar);
        QVERIFY(inBar(bar, b));
    }

    // Buttons their owner deleted, in the bar or in the popup, are skipped.
    bar.resize(150, bar.height());
    bar.relayoutButtons();
    QVERIFY(!bar.moreButton()->isHidden());
    delete list.at(1);
    delete list.last();
    bar.relayoutButtons();
    QCOMPARE(menuOf(bar)->row1().size(), 10 - 2 - 4);
    bar.resize(400, bar.height());
    bar.relayoutButtons();
    QVERIFY(bar.moreButton()->isHidden());

    // A removed button is no longer placed, and stays alive for its owner.
    bar.removeButtons({list.first()});
    bar.relayoutButtons();
    QVERIFY(!inBar(bar, list.first()));
    QCOMPARE(list.first()->parentWidget(), &bar);
}

void tst_videocontrols::barFirstShowWaits()
{
    QWidget parent;
    parent.resize(400, 300);
    Widget_Video_Controlbar bar(&parent, makeButtons(3));
    bar.resize(400, bar.height());
    QSignalSpy placements(&bar, &Widget_Video_Controlbar::updateBtnStatus);
    parent.show();
    QCOMPARE(placements.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(placements.count(), 1, 2000);
    bar.hide();
    bar.show();
    QCOMPARE(placements.count(), 2);
}

void tst_videocontrols::barUnorderedHide()
{
    QWidget parent;
    parent.resize(300, 200);
    Widget_Video_Controlbar bar(&parent, makeButtons(2));
    QSignalSpy hidden(&bar, &Widget_Video_Controlbar::controlBarWasHiden);
    parent.show();
    QVERIFY(bar.isVisible());

    bar.hide();
    QCOMPARE(hidden.count(), 0);

    bar.show();
    // What the window system sends when it minimises the window: the bar still counts as visible.
    QHideEvent minimised;
    QApplication::sendEvent(&bar, &minimised);
    QCOMPARE(hidden.count(), 1);
    QVERIFY(bar.isHidden());

    // Hiding the whole window hides the bar with it, which its owner ordered.
    bar.show();
    parent.hide();
    QCOMPARE(hidden.count(), 1);
}

void tst_videocontrols::barEscape_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("windowed") << false;
    QTest::newRow("full screen") << true;
}

void tst_videocontrols::barEscape()
{
    QFETCH(bool, fullScreen);
    KeyCounter parent;
    Widget_Video_Controlbar bar(&parent, makeButtons(1));
    if (fullScreen)
        parent.showFullScreen();
    else
        parent.show();
    QCOMPARE(parent.isFullScreen(), fullScreen);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&bar, &escape);
    QCOMPARE(parent.escapes, 1);

    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(&bar, &other);
    QCOMPARE(parent.escapes, 1);
}

void tst_videocontrols::barMenu()
{
    QWidget parent;
    parent.resize(160, 100);
    Widget_Video_Controlbar bar(&parent, makeButtons(9));
    bar.setGeometry(0, 60, 160, bar.height());
    parent.show();
    bar.relayoutButtons();
    QVERIFY(!bar.isMenuShown());

    bar.moreButton()->click();
    QVERIFY(bar.isMenuShown());
    const QPoint moreTopLeft = bar.moreButton()->mapToGlobal(QPoint(0, 0));
    QCOMPARE(bar.menuGeometry().x() + bar.menuGeometry().width(), moreTopLeft.x() + bar.moreButton()->width());
    QCOMPARE(bar.menuGeometry().y(), moreTopLeft.y() + bar.moreButton()->height());

    // A close request only hides the popup; its buttons stay alive.
    Widget_Video_Controlbar_Menu *menu = menuOf(bar);
    QVERIFY(!menu->close());
    QVERIFY(!bar.isMenuShown());
    QVERIFY(!menu->row1().isEmpty());

    bar.showMenu();
    QVERIFY(bar.isMenuShown());
    bar.hide();
    QVERIFY(!bar.isMenuShown());
    bar.show();
    bar.showMenu();
    bar.hideMenu();
    QVERIFY(!bar.isMenuShown());
}

void tst_videocontrols::rgbPanelValues()
{
    PreviewRgbPanel panel;
    QSignalSpy refresh(&panel, &PreviewRgbPanel::refreshRgbRequest);
    QSignalSpy reset(&panel, &PreviewRgbPanel::resetRgbRequest);
    panel.setValues(128, 129, 130, 131, 132);
    QCOMPARE(refresh.count(), 0);
    QCOMPARE(panel.getValues(), (QVector<quint8>{128, 129, 130, 131, 132}));
    for (int row = 0; row < PreviewRgbPanel::RowCount; ++row)
        QCOMPARE(panel.spinBox(PreviewRgbPanel::Row(row))->value(), 128 + row);
    panel.setValues(-5, 999, 0, 255, 1);
    QCOMPARE(panel.getValues(), (QVector<quint8>{0, 255, 0, 255, 1}));
    QCOMPARE(refresh.count(), 0);

    panel.show();
    QVERIFY(panel.applyButton()->isHidden());
    QVERIFY(panel.slider(PreviewRgbPanel::Sharpness)->isHidden());
    QVERIFY(panel.spinBox(PreviewRgbPanel::Sharpness)->isHidden());
    QVERIFY(!panel.slider(PreviewRgbPanel::Saturation)->isHidden());

    panel.defaultButton()->click();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(refresh.count(), 0);

    QVERIFY(!panel.close());
    QVERIFY(panel.isHidden());

    auto *frame = new QWidget;
    panel.targetFrame = frame;
    delete frame;
    QVERIFY(!panel.targetFrame);
}

void tst_videocontrols::rgbPanelApplies()
{
    PreviewRgbPanel panel;
    panel.setFixedSize(230, 170);
    panel.setValues(100, 100, 100, 100, 100);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy refresh(&panel, &PreviewRgbPanel::refreshRgbRequest);

    zqclientslider *slider = panel.slider(PreviewRgbPanel::Brightness);
    const int y = slider->height() / 2;
    const int x180 = QStyle::sliderPositionFromValue(0, 255, 180, slider->width());
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(2, y));
    QTest::mouseMove(slider, QPoint(x180 / 2, y));
    QTest::mouseMove(slider, QPoint(x180, y));
    QCOMPARE(refresh.count(), 0);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(x180, y));
    QCOMPARE(refresh.count(), 1);
    const int applied = panel.getValues().at(PreviewRgbPanel::Brightness);
    QVERIFY2(qAbs(applied - 180) <= 2, qPrintable(QString::number(applied)));
    // The number beside the slider shows what was applied.
    QCOMPARE(panel.spinBox(PreviewRgbPanel::Brightness)->value(), applied);

    // A typed number is applied as well.
    zqclientbasespinbox *spin = panel.spinBox(PreviewRgbPanel::Contrast);
    spin->setValue(42);
    emit spin->editingFinished();
    QCOMPARE(refresh.count(), 2);
    QCOMPARE(int(panel.getValues().at(PreviewRgbPanel::Contrast)), 42);
}

void tst_videocontrols::presetModel()
{
    presetCruiseModel model;
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), getLangText(presetCruiseModel::kTimeText));
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 132);
    model.setPresets({preset(0, "door", true, 30), preset(1, "gate", false)}, false);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0, 0).data().toInt(), 0);
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("door"));
    QCOMPARE(model.index(0, 2).data().toInt(), 30);
    QCOMPARE(model.index(1, 2).data().toInt(), 15);
    QVERIFY(!model.index(0, 3).data().isValid());
    QCOMPARE(model.index(1, 3).data(Qt::TextAlignmentRole).toInt(), 132);
    QCOMPARE(model.index(0, 0).data(presetCruiseModel::AddedRole).toBool(), true);
    QCOMPARE(model.index(0, 3).data(presetCruiseModel::ButtonMaskRole).toInt(), 7);
    QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    QVERIFY(!(model.flags(model.index(0, 3)) & Qt::ItemIsEditable));

    // keepTimes carries the old rows' times; a row without a time keeps reading 15.
    model.setPresets({preset(0, "door", true, 99), preset(1, "gate", true, 77), preset(2, "new", false)}, true);
    QCOMPARE(model.cruiseTime(0), 30);
    QCOMPARE(model.cruiseTime(1), 77);
    QCOMPARE(model.cruiseTime(2), 15);
    QCOMPARE(model.cruiseTime(9), 15);
    QCOMPARE(model.presetName(9), QString());

    QJsonArray many;
    for (int i = 0; i < presetCruiseModel::kMaxPresets + 5; ++i)
        many.append(preset(i, QString::number(i), false));
    model.setPresets(many, false);
    QCOMPARE(model.rowCount(), presetCruiseModel::kMaxPresets);
    model.setPresets({preset(0, "door", true, 30), preset(1, "gate", true, 77), preset(2, "new", false)}, false);

    model.setTimeRange(100, 50);
    QCOMPARE(model.clampTime(300), 255);
    QCOMPARE(model.clampTime(3), 15);

    // Nothing is reported as stored for a row that does not exist.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(!model.setData(model.index(0, 1).sibling(5, 1), "x"));
    model.setAdded(7, true);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!model.setPresetName(0, QString()));
    QVERIFY(model.setPresetName(0, "porch"));
    QCOMPARE(model.presetName(0), QStringLiteral("porch"));
    model.setAdded(2, true);
    QVERIFY(model.isAdded(2));
    QCOMPARE(changed.count(), 2);
}

void tst_videocontrols::presetButtons_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<double>("scale");
    QTest::newRow("all") << 7 << QStringList{"call", "add", "delete"} << 1.0;
    QTest::newRow("all, scale 1.5") << 7 << QStringList{"call", "add", "delete"} << 1.5;
    QTest::newRow("call and delete") << 5 << QStringList{"call", "delete"} << 1.0;
    QTest::newRow("none") << 0 << QStringList{} << 1.0;
}

void tst_videocontrols::presetButtons()
{
    QFETCH(int, mask);
    QFETCH(QStringList, offered);
    QFETCH(double, scale);
    presetCruiseModel model;
    model.setPresets({preset(0, "door", false, 20), preset(1, "gate", true, 40)}, false);
    model.setButtonMask(mask);
    presetCruiseDelegate delegate;
    delegate.setScale(scale);
    QTableView view;
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.setColumnWidth(3, 110);
    view.verticalHeader()->setDefaultSectionSize(int(30 * scale));
    view.resize(520, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QRect cell = view.visualRect(model.index(0, 3));
    const QVector<presetCruiseDelegate::Button> buttons = delegate.buttons(cell, mask);
    QCOMPARE(buttons.size(), offered.size());
    for (const presetCruiseDelegate::Button &b : buttons)
        QCOMPARE(b.rect.size(), QSize(int(20 * scale), int(20 * scale)));
    if (!buttons.isEmpty()) {
        // Centred in the cell: equal room on both sides (integer halves).
        const int leftRoom = buttons.first().rect.left() - cell.left();
        const int rightRoom = cell.right() - buttons.last().rect.right();
        QVERIFY(qAbs(leftRoom - rightRoom) <= 1);
    }

    // Each offered button is drawn; without buttons the cell stays plain.
    const QImage shot = view.viewport()->grab().toImage();
    auto plain = [&](const QRect &r) {
        const QRgb first = shot.pixel(r.topLeft());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (shot.pixel(x, y) != first)
                    return false;
        return true;
    };
    for (const presetCruiseDelegate::Button &b : buttons)
        QVERIFY(!plain(b.rect));
    if (buttons.isEmpty())
        QVERIFY(plain(cell.adjusted(2, 2, -2, -2)));

    if (!buttons.isEmpty()) {
        // Hovering a button names it; leaving the buttons hides the name.
        view.setMouseTracking(true);
        QTest::mouseMove(view.viewport(), buttons.first().rect.center());
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 2000);
        QCOMPARE(QToolTip::text(), getLangText(presetCruiseDelegate::kCallTipText));
        QTest::mouseMove(view.viewport(), QPoint(cell.left() + 1, cell.center().y()));
        QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 2000);
    }

    QSignalSpy call(&delegate, &presetCruiseDelegate::callPoint);
    QSignalSpy add(&delegate, &presetCruiseDelegate::addPoint);
    QSignalSpy del(&delegate, &presetCruiseDelegate::deletePoint);
    for (const presetCruiseDelegate::Button &b : buttons)
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, b.rect.center());
    // A click beside the buttons does nothing, nor does a press that started elsewhere and ends on a button.
    const QPoint beside(cell.left() + 1, cell.center().y());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, beside);
    for (const presetCruiseDelegate::Button &b : buttons) {
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, beside);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, b.rect.center());
    }
    if (buttons.size() > 1) {
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, buttons.first().rect.center());
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, buttons.last().rect.center());
    }

    QCOMPARE(call.count(), int(offered.contains("call")));
    QCOMPARE(add.count(), int(offered.contains("add")));
    QCOMPARE(del.count(), int(offered.contains("delete")));
    for (QSignalSpy *spy : {&call, &add, &del}) {
        if (spy->isEmpty())
            continue;
        QCOMPARE(spy->first().at(0).toInt(), 0);
        QCOMPARE(spy->first().at(1).toString(), QStringLiteral("door"));
        QCOMPARE(spy->first().at(2).toInt(), 20);
    }
    // Whether a preset is set changes only when its panel records the device's answer.
    QVERIFY(!model.isAdded(0));
    QVERIFY(model.isAdded(1));
}

void tst_videocontrols::presetEditing_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("editorShows");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<bool>("message");

    QTest::newRow("time in range") << 2 << "60" << "60" << "60" << 1 << false;
    QTest::newRow("time above range") << 2 << "300" << "255" << "255" << 1 << false;
    QTest::newRow("time not a number") << 2 << "abc" << "15" << "15" << 1 << false;
    QTest::newRow("time unchanged still reported") << 2 << "20" << "20" << "20" << 1 << false;
    QTest::newRow("empty name refused") << 1 << "" << "" << "door" << 0 << true;
    QTest::newRow("blank name refused") << 1 << "   " << "   " << "door" << 0 << true;
    // A rename is only asked for: the name changes when the device has taken it.
    QTest::newRow("new name asked for") << 1 << "porch" << "porch" << "door" << 1 << false;
    QTest::newRow("same name") << 1 << "door" << "door" << "door" << 0 << false;
}

void tst_videocontrols::presetEditing()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, editorShows);
    QFETCH(QString, stored);
    QFETCH(int, emitted);
    QFETCH(bool, message);

    presetCruiseModel model;
    model.setPresets({preset(0, "door", true, 20)}, false);
    presetCruiseDelegate delegate;
    QSignalSpy rename(&delegate, &presetCruiseDelegate::renamePoint);
    QSignalSpy time(&delegate, &presetCruiseDelegate::changeCruiseTime);
    zqclientmsgpopup::getInstance()->setMessage(QStringLiteral("-"), 0, false, 6);

    QWidget host;
    const QModelIndex index = model.index(0, column);
    std::unique_ptr<QWidget> editor(delegate.createEditor(&host, QStyleOptionViewItem(), index));
    auto *edit = qobject_cast<QLineEdit *>(editor.get());
    QVERIFY(edit);
    delegate.setEditorData(edit, index);
    QCOMPARE(edit->text(), column == 1 ? QStringLiteral("door") : QStringLiteral("20"));
    edit->setText(typed);
    delegate.setModelData(edit, &model, index);

    QCOMPARE(edit->text(), editorShows);
    QCOMPARE(index.data(Qt::EditRole).toString(), stored);
    QSignalSpy &spy = column == 1 ? rename : time;
    QCOMPARE(spy.count(), emitted);
    if (emitted) {
        QCOMPARE(spy.first().at(0).toInt(), 0);
        QCOMPARE(spy.first().at(1).toString(), column == 1 ? typed : QStringLiteral("door"));
        QCOMPARE(spy.first().at(2).toInt(), column == 1 ? 20 : stored.toInt());
    }
    QCOMPARE(zqclientmsgpopup::getInstance()->message() == getLangText(presetCruiseDelegate::kEmptyNameText), message);
    zqclientmsgpopup::getInstance()->hide();
}

void tst_videocontrols::presetEditCancelled()
{
    presetCruiseModel model;
    model.setPresets({preset(0, "door", true, 20)}, false);
    presetCruiseDelegate delegate;
    QSignalSpy rename(&delegate, &presetCruiseDelegate::renamePoint);
    QTableView view;
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    view.edit(model.index(0, 1));
    auto *edit = view.viewport()->findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->setText("porch");
    QTest::keyClick(edit, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!view.viewport()->findChild<QLineEdit *>(), 2000);
    QCOMPARE(rename.count(), 0);
    QCOMPARE(model.presetName(0), QStringLiteral("door"));

    // Committed through the view, the rename is asked for and the row waits for the panel.
    view.edit(model.index(0, 1));
    edit = view.viewport()->findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->setText("porch");
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(rename.count(), 1, 2000);
    QCOMPARE(model.presetName(0), QStringLiteral("door"));
}

void tst_videocontrols::tourModel()
{
    presetTourModel model;
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(),
             getLangText(presetTourModel::kIntervalText) + QStringLiteral("(S)"));
    const QJsonArray points{point(1, 5, 10), point(2, 6, 20), point(3, 7, 30)};
    model.setPoints(points);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(1, 1).data(presetTourModel::ValueRole).toInt(), 6);
    QVERIFY(!model.index(1, 1).data(Qt::DisplayRole).isValid());
    QCOMPARE(model.index(1, 2).data(Qt::TextAlignmentRole).toInt(), 132);

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QCOMPARE(model.moveUp(0), -1);
    QCOMPARE(model.moveDown(2), -1);
    QCOMPARE(model.points(), points);
    QCOMPARE(resets.count(), 2);
    QCOMPARE(model.moveDown(0), 1);
    QCOMPARE(model.points().at(1).toObject().value("no").toInt(), 1);
    QCOMPARE(model.moveUp(1), 0);
    QCOMPARE(model.points(), points);

    QVERIFY(model.setData(model.index(2, 2), 45, presetTourModel::ValueRole));
    QCOMPARE(model.points().at(2).toObject().value("trace_interval").toInt(), 45);
    QVERIFY(!model.setData(model.index(2, 2), 46, Qt::EditRole));
    model.removePoint(7);
    QCOMPARE(model.rowCount(), 3);
    model.removePoint(0);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.points().first().toObject().value("no").toInt(), 2);
}

void tst_videocontrols::tourEditors()
{
    presetTourModel model;
    model.setPoints({point(2, 12, 10), point(-1, 3, 5)});
    presetTourDelegate delegate;
    delegate.setPresetList({preset(1, "a", true), preset(2, "b", true), preset(3, "c", true)});
    delegate.setSpeedRange({{"min", 1}, {"max", 8}});
    delegate.setIntervalRange({{"min", 5}, {"max", 60}});
    delegate.defaultPresetNo = 3;
    QCOMPARE(delegate.items(1), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));

    QWidget host;
    auto editorFor = [&](int row, int column) {
        auto *combo = qobject_cast<zqxpcombobox *>(delegate.createEditor(&host, QStyleOptionViewItem(),
                                                                         model.index(row, column)));
        return combo;
    };
    zqxpcombobox *speed = editorFor(0, 1);
    QVERIFY(speed);
    QCOMPARE(speed->currentText(), QStringLiteral("1")); // 12 is not offered
    zqxpcombobox *presetNo = editorFor(0, 0);
    QCOMPARE(presetNo->currentText(), QStringLiteral("2"));
    zqxpcombobox *unset = editorFor(1, 0);
    QCOMPARE(unset->currentText(), QStringLiteral("3"));
    QCOMPARE(delegate.openEditorCount(), 3);

    speed->setCurrentIndex(speed->findText("7"));
    delegate.setModelData(speed, &model, model.index(0, 1));
    QCOMPARE(model.index(0, 1).data(presetTourModel::ValueRole).toInt(), 7);

    // Editor geometry inside the cell, at scale 1.5, and the scale reaches the open editors.
    delegate.setScale(1.5);
    QCOMPARE(speed->currentScale(), 1.5);
    QStyleOptionViewItem option;
    option.rect = QRect(10, 20, 80, 30);
    delegate.updateEditorGeometry(speed, option, model.index(0, 1));
    QCOMPARE(speed->geometry(), QRect(QPoint(13, 23), QPoint(89, 43)));
    delete presetNo;
    QCOMPARE(delegate.openEditorCount(), 2);

    // A device range is untrusted: a huge span is cut, a non-number offers nothing, and an empty choice
    // stores nothing.
    delegate.setSpeedRange({{"min", 0}, {"max", 2000000000}});
    QCOMPARE(delegate.items(1).size(), presetTourDelegate::kMaxRangeItems);
    delegate.setIntervalRange({{"min", "1"}, {"max", 9}});
    zqxpcombobox *interval = editorFor(0, 2);
    QCOMPARE(interval->count(), 0);
    delegate.setModelData(interval, &model, model.index(0, 2));
    QCOMPARE(model.index(0, 2).data(presetTourModel::ValueRole).toInt(), 10);
}

ZQ_TEST_MAIN(tst_videocontrols)
#include "tst_videocontrols.moc"
