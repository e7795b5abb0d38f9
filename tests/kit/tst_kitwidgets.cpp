// Exact style sheets, rounding rules and behaviour of the kit's widget families.
#include "colormanager.h"
#include "widget_record_color.h"
#include "zqbaselineedit.h"
#include "zqbytelengthvalidator.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbasecombobox.h"
#include "zqclientbasedelegate.h"
#include "zqclientbaseframe.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselistview.h"
#include "zqclientbaseprogressbar.h"
#include "zqclientbaseradiobtn.h"
#include "zqclientbasetableview.h"
#include "zqclientbasetablewidget.h"
#include "zqclientbasewidget.h"
#include "zqclientcheckheaderview.h"
#include "zqclientdelegatebtn.h"
#include "zqclientdroplistwidget.h"
#include "zqclienthometoolbutton.h"
#include "zqclienticonpushbtn.h"
#include "zqclientscrollbar.h"
#include "zqclientslider.h"
#include "zqclientsvgpushbtn.h"
#include "zqclienttoolbutton.h"
#include "zqclientxpcombobox.h"
#include "zqitemdelegate.h"
#include "zqtesthome.h"
#include "zqthemepath.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

class tst_kitwidgets : public QObject
{
    Q_OBJECT
private slots:
    void kitClassesAreRecognised();
    void frameStyleAndShadow();
    void labelStyleElideAndPicture();
    void iconButtonStyle();
    void iconButtonFontAndIcon();
    void svgButtonFrames();
    void toolButtons();
    void checkBoxAndRadio();
    void byteValidator_data();
    void byteValidator();
    void lineEdit();
    void comboBox();
    void lists();
    void dragPayload();
    void tables();
    void noDataDisplay();
    void checkHeader();
    void delegates();
    void rangeWidgets();
};

namespace {
QString light(int id) { return ColorManager::getColorName(id); }

// Types each character as one key press, as an input method would deliver it.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
    }
}

QString writeStrip(const QString &dir)
{
    QImage strip(192, 48, QImage::Format_ARGB32);
    strip.fill(Qt::red);
    const QString path = dir + QStringLiteral("/strip.png");
    strip.save(path);
    return path;
}
} // namespace

void tst_kitwidgets::kitClassesAreRecognised()
{
    QWidget parent;
    QStandardItemModel model;
    const QList<QObject *> kit{new zqclientbaseframe(&parent),       new zqclientbasewidget(&parent),
                               new zqclientbaselabel(&parent),       new Widget_Record_color(&parent),
                               new zqclienticonpushbtn(&parent),     new zqclientsvgpushbtn(&parent),
                               new zqclientbasecheckbox(&parent),    new zqclientbaseradiobtn(&parent),
                               new zqclienttoolbutton(&parent),      new zqclienthometoolbutton(2, &parent),
                               new zqclientbaselineedit(&parent),    new zqbaselineedit(&parent),
                               new zqclientscrollbar(&parent),       new zqclientslider(&parent),
                               new zqclientbaseprogressbar(&parent), new zqclientbaselistview(&parent),
                               new zqclientdroplistwidget(&parent),  new zqclientbasecombobox(&parent),
                               new zqclientxpcombobox(&parent),      new zqclientbasetableview(&parent),
                               new zqclientbasetablewidget(&parent), new zqclientcheckheaderview(0, Qt::Horizontal, &parent),
                               new zqitemdelegate(&parent)};
    for (QObject *o : kit)
        QVERIFY2(o->inherits("IWidgetBase"), o->metaObject()->className());
    QVERIFY(!QWidget().inherits("IWidgetBase"));
    QVERIFY(kit.at(0)->inherits("IStyleSheetBase"));
    QVERIFY(kit.at(4)->inherits("IiconBase"));
    QVERIFY(!kit.at(5)->inherits("IStyleSheetBase"));
}

void tst_kitwidgets::frameStyleAndShadow()
{
    zqclientbaseframe fresh;
    fresh.refreshStyleSheet();
    QCOMPARE(fresh.styleSheet(), QStringLiteral("zqclientbaseframe{background-color: #00000000;border-radius: 0px;border: 0px solid #00000000;}"));
    zqclientbaseframe f;
    f.setBorderWidth(1);
    f.setBorderRadius(4);
    f.setBackgroundColor(QColor(0x11, 0x22, 0x33));
    f.setBorderColor(QColor(0x44, 0x55, 0x66, 0x80));
    f.setScale(1.5);
    QCOMPARE(f.styleSheet(), QStringLiteral("zqclientbaseframe{background-color: #ff112233;border-radius: 6px;border: 1.5px solid #80445566;}"));
    QCOMPARE(f.shadowWidth(), 0);

    zqclientbasewidget popup;
    auto *layout = new QVBoxLayout(&popup);
    auto *content = new zqclientbaselabel(QStringLiteral("x"));
    layout->addWidget(content);
    popup.setShadow();
    QVERIFY(popup.windowFlags() & Qt::Popup);
    QVERIFY(popup.testAttribute(Qt::WA_TranslucentBackground));
    auto *inner = popup.findChild<zqclientbasewidget *>();
    QVERIFY(inner && content->parentWidget() == inner);
    popup.setScale(1.5);
    QCOMPARE(popup.shadowWidth(), 6);
    QCOMPARE(popup.layout()->contentsMargins(), QMargins(6, 6, 6, 6));
    QVERIFY(inner->styleSheet().contains(QStringLiteral("background-color: %1;border-radius: 9px;").arg(light(ColorManager::CN_CONTAINER_BACKGROUND))));
    popup.setScale(1.25);
    QCOMPARE(popup.shadowWidth(), 5);
}

void tst_kitwidgets::labelStyleElideAndPicture()
{
    zqclientbaselabel label;
    label.setBorderRadius(2);
    label.setPadding(3);
    label.setScale(1.25);
    QCOMPARE(label.styleSheet(), QStringLiteral("QLabel{background: #00000000;border-radius:2.5px;padding: 3.75px;}"
                                                "QLabel::enabled{color: #ff000000;}QLabel::disabled{color: #ff858585;}"));
    label.setTextColor(Qt::red);
    label.refreshStyleSheet();
    QVERIFY(label.styleSheet().contains(QLatin1String("QLabel::enabled{color: #ffff0000;}QLabel::disabled{color: #ff858585;}")));
    QCOMPARE(label.font().pixelSize(), 17);

    zqclientbaselabel elided;
    const QString longText = QStringLiteral("A rather long caption that cannot fit");
    elided.setElideText(true);
    elided.setText(longText);
    elided.setToolTip(QStringLiteral("own tip"));
    elided.resize(60, 20);
    elided.show();
    QVERIFY(QTest::qWaitForWindowExposed(&elided));
    QCOMPARE(elided.toolTip(), longText);
    QVERIFY(elided.text().endsWith(QChar(0x2026)));
    QCOMPARE(elided.getText(), longText);
    elided.resize(2000, 20);
    QCOMPARE(elided.toolTip(), QString());
    QCOMPARE(elided.text(), longText);

    zqclientbaselabel wrapped;
    wrapped.setWordWrap(true);
    wrapped.setElideText(true);
    wrapped.setText(longText);
    wrapped.resize(30, 20);
    QCOMPARE(wrapped.text(), longText);

    zqclientbaselabel picture;
    picture.setImage(getSvgPath(QStringLiteral("common/CustomDialog/info")));
    QCOMPARE(picture.baseWidth(), 20.0);
    picture.setImage(QStringLiteral("missing.svg.png")); // counts as svg; a failed load keeps the size
    QCOMPARE(picture.baseWidth(), 20.0);
    QCOMPARE(picture.getImagePath(), QStringLiteral("missing.svg.png"));
    picture.setImage(getPngPath(QStringLiteral("Alarm/NoRecord")), QRect(0, 0, 30, 10));
    QCOMPARE(picture.baseHeight(), 10.0);
    picture.setImage(QString());
    QCOMPARE(picture.baseWidth(), 0.0);

    Widget_Record_color swatch;
    QCOMPARE(swatch.baseWidth(), 16.0);
    swatch.setColor(Qt::green);
    swatch.setScale(1.5);
    QCOMPARE(swatch.size(), QSize(24, 24));
    QCOMPARE(swatch.grab().toImage().pixelColor(8, 8), QColor(Qt::green));
}

void tst_kitwidgets::iconButtonStyle()
{
    zqclienticonpushbtn button(QStringLiteral("Save"));
    QCOMPARE(button.baseHeight(), 32.0);
    QCOMPARE(zqclienticonpushbtn().baseHeight(), 28.0);
    button.setScale(1.25);
    QCOMPARE(button.styleSheet(),
             QStringLiteral("QPushButton{border-radius: 5px;padding: 2px;color: #ffffffff;background-color: #ff438dec;"
                            "border:0px solid #ff438dec;}QPushButton:hover{outline: none;color: #ffffffff;"
                            "background-color: #ff0f4cb2;}QPushButton:pressed{margin: 1px;}QPushButton:disabled{"
                            "background-color: #ffdcdee2;color: #ffa0a0a0;}QPushButton:checked{background-color: "
                            "#ff0f4cb2;color: #ffffffff;}"));
    QCOMPARE(button.height(), 40);
    button.setBoxMetrics(3, 2, 1, 1);
    button.setCornerRadius(1, 2, 3, 4);
    button.setBoxMetrics(-1, 2, 1, 1);
    button.refreshStyleSheet();
    QVERIFY(button.styleSheet().startsWith(QLatin1String("QPushButton{border-top-left-radius: 1.25px;border-top-right-radius: "
                                                         "2.5px;border-bottom-right-radius: 3.75px;border-bottom-left-radius: 5px;padding: 2px;")));
    QVERIFY(button.styleSheet().contains(QLatin1String("border:1.25px solid #ff438dec;")));

    // A custom background survives an icon; a transparent one is kept for the disabled state too.
    zqclienticonpushbtn icon;
    icon.setBackgroundColor(QColor(0, 0, 0, 0));
    icon.setIcon(getPngPath(QStringLiteral("common/MenuSelected")));
    icon.setScale(1);
    QVERIFY(icon.styleSheet().contains(QLatin1String("QPushButton:disabled{background-color: #00000000;")));
    QVERIFY(icon.styleSheet().contains(QLatin1String("color: #ffffffff;background-color: #00000000;")));
    zqclienticonpushbtn coloured;
    coloured.setBackgroundColor(Qt::red);
    coloured.setScale(1);
    QVERIFY(coloured.styleSheet().contains(QStringLiteral("QPushButton:disabled{background-color: %1;").arg(light(ColorManager::CN_ICONBTN_BACKGROUND_DISABLE))));
}

void tst_kitwidgets::iconButtonFontAndIcon()
{
    zqclienticonpushbtn text(QStringLiteral("Go"));
    text.setScale(1.5);
    QCOMPARE(text.font().pixelSize(), 21);
    text.adjustWidthToText(6);
    QVERIFY(text.baseWidth() > 16);

    zqclienticonpushbtn icon;
    icon.setIcon(getPngPath(QStringLiteral("home/controlPanel/right_arrow")));
    QCOMPARE(icon.baseWidth(), 20.0); // natural size of the picture
    QCOMPARE(icon.iconSize(), QSize(0, 0));
    const int fontBefore = icon.font().pixelSize();
    icon.setScale(1.3);
    QCOMPARE(icon.iconSize(), QSize(26, 26));
    QCOMPARE(icon.font().pixelSize(), fontBefore);
    icon.setIconWithSize(QString(), QSize(10, 10)); // keeps the icon, forgets its path
    QVERIFY(!icon.icon().isNull());
    QVERIFY(icon.iconPath().isEmpty());
    icon.setScale(2);
    QCOMPARE(icon.font().pixelSize(), 28);
    QCOMPARE(scaleSize(QSize(20, 20), 1.25), QSize(25, 25));
}

void tst_kitwidgets::svgButtonFrames()
{
    QTemporaryDir dir;
    const QString strip = writeStrip(dir.path());
    zqclientsvgpushbtn four;
    four.setIcon(strip, QString(), 4, 2);
    QCOMPARE(four.sizeHint(), QSize(48, 48));
    QCOMPARE(four.baseWidth(), 48.0);
    four.setEnabled(false);
    four.grab(); // the pass that notices the change only switches the frame
    QCOMPARE(four.state(), int(zqclientsvgpushbtn::Disabled));
    QCOMPARE(four.frameRect(), QRectF(144, 0, 48, 48));
    four.setEnabled(true);
    QCOMPARE(four.state(), int(zqclientsvgpushbtn::Normal));

    zqclientsvgpushbtn two;
    two.setIcon(strip, QString(), 2, 3);
    two.setEnabled(false);
    two.grab();
    QCOMPARE(two.frameRect(), QRectF(0, 0, 96, 48)); // right to left: the second frame is the left one

    zqclientsvgpushbtn checkable;
    checkable.setIcon(strip, QString(), 4, 2);
    checkable.setCheckable(true);
    checkable.setChecked(true);
    QCOMPARE(checkable.state(), int(zqclientsvgpushbtn::Pressed));
    checkable.resize(48, 48);
    checkable.show();
    QVERIFY(QTest::qWaitForWindowExposed(&checkable));
    QTest::mouseClick(&checkable, Qt::LeftButton);
    QVERIFY(!checkable.isChecked());
    QCOMPARE(checkable.state(), int(zqclientsvgpushbtn::Normal));

    zqclientsvgpushbtn missing;
    missing.setIcon(QStringLiteral("/no/such.png"), QString(), 4, 2);
    QCOMPARE(missing.baseWidth(), 48.0);
}

void tst_kitwidgets::toolButtons()
{
    zqclienttoolbutton plain;
    plain.setScale(1.5);
    QCOMPARE(plain.styleSheet(),
             QStringLiteral("QToolButton{background-color: #00000000;color:#ff000000;border:0px solid ;border-radius: "
                            "0px;padding: 0px;margin: 0px;}QToolButton:hover{background-color:#00000000;color:#ff000000;}"
                            "QToolButton:pressed{background-color:#00000000;color: #ff000000;padding: 1px;margin: 1px;}"
                            "QToolButton:disabled{border: 0px;background-color: #00000000;color: #ff858585;}"));
    plain.setBackgroundColors(QColor(1, 2, 3));
    plain.refreshStyleSheet();
    QVERIFY(plain.styleSheet().contains(QLatin1String("QToolButton:pressed{background-color:#ff010203;")));
    QVERIFY(plain.styleSheet().contains(QLatin1String("QToolButton:hover{background-color:#ff010203;")));
    QVERIFY(plain.styleSheet().contains(QLatin1String("QToolButton:disabled{border: 0px;background-color: #00000000;")));

    zqclienttoolbutton primary;
    primary.setDefaultColors();
    primary.setScale(1);
    QCOMPARE(primary.height(), 28);
    QVERIFY(primary.styleSheet().contains(QLatin1String("border-radius: 4px;")));
    primary.setIcon(getPngPath(QStringLiteral("common/MenuSelected")));
    QCOMPARE(primary.iconSize(), QSize(24, 24));
    primary.setIcon(getSvgPath(QStringLiteral("common/MenuSelected")));
    primary.setScale(2);
    QCOMPARE(primary.iconSize(), QSize(48, 48));
    QCOMPARE(primary.font().pixelSize(), 28);

    for (const int width : {200, 145}) {
        zqclienthometoolbutton tile(zqclienthometoolbutton::kLargeTile);
        tile.setIcon(getPngPath(QStringLiteral("Alarm/NoRecord")));
        tile.resize(width, width);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        QCOMPARE(tile.pictureLabel()->size(), QSize(width * 72 / 144, width * 72 / 144));
    }
    zqclienthometoolbutton row(1);
    row.setId(7);
    row.setText(QStringLiteral("Devices"));
    row.setScale(1);
    QCOMPARE(row.height(), 44);
    QCOMPARE(row.styleSheet(), QStringLiteral(".zqclienthometoolbutton{border:1px solid %1;border-radius:8px;background:%2;}"
                                              ".zqclienthometoolbutton:hover{background:%3;}")
                                   .arg(light(ColorManager::CN_HOMEPAGE_TOOLBTN_BORDER), light(ColorManager::CN_HOMEPAGE_TOOLBTN_BG_NORMAL),
                                        light(ColorManager::CN_HOMEPAGE_TOOLBTN_BG_HOVER)));
    row.resize(200, 44);
    QSignalSpy clicked(&row, &zqclienthometoolbutton::mouseClicked);
    QTest::mouseRelease(&row, Qt::LeftButton, {}, QPoint(300, 10));
    QCOMPARE(clicked.count(), 0);
    QTest::mouseRelease(&row, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 7);
    QCOMPARE(clicked.at(0).at(1).toString(), QStringLiteral("Devices"));
}

void tst_kitwidgets::checkBoxAndRadio()
{
    zqclientbasecheckbox box(QStringLiteral("Remember me"));
    box.setScale(1.5);
    QCOMPARE(box.height(), 30);
    QVERIFY(box.styleSheet().startsWith(QStringLiteral("QCheckBox::indicator{image: url(%1);}QCheckBox::indicator:checked{image: url(%2);}")
                                            .arg(getSvgPath(QStringLiteral("playback/Checkbox_unselected")),
                                                 getSvgPath(QStringLiteral("playback/Checkbox_selected")))));
    QVERIFY(box.styleSheet().endsWith(QLatin1String("QCheckBox::indicator{width:30px; height:30px;}QCheckBox{spacing: 9px}"
                                                    "QCheckBox:enabled{color:#ff000000;}")));
    QCOMPARE(box.font().pixelSize(), 21);
    QCOMPARE(box.iconSize(), QSize(24, 24));

    // A label wider than its space is elided with the full label as tool tip; room clears the tip.
    box.setToolTip(QStringLiteral("own"));
    box.setFixedWidth(60);
    box.grab();
    QCOMPARE(box.toolTip(), QStringLiteral("Remember me"));
    box.setFixedWidth(600);
    box.grab();
    QCOMPARE(box.toolTip(), QString());

    zqclientbaseradiobtn radio;
    QCOMPARE(radio.baseHeight(), 20.0);
    radio.setIndicatorImages(QString(), QString(), 56);
    QCOMPARE(radio.baseHeight(), 56.0);
    radio.setIndicatorImages(QStringLiteral(":/a.svg"), QString(), 0);
    QCOMPARE(radio.baseHeight(), 56.0);
    radio.setScale(1);
    QCOMPARE(radio.styleSheet(), QStringLiteral("QRadioButton::indicator{image: url(:/a.svg);}QRadioButton::indicator:checked{image: url(%1);}"
                                                "QRadioButton::indicator {width: 56px;height: 56px;}QRadioButton{spacing: 6px}"
                                                "QRadioButton:enabled{color:#ff000000;}")
                                     .arg(getSvgPath(QStringLiteral("playback/Radio_selected"))));
}

void tst_kitwidgets::byteValidator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    QTest::newRow("empty") << QString() << int(QValidator::Intermediate);
    QTest::newRow("32 ascii") << QString(32, QLatin1Char('a')) << int(QValidator::Acceptable);
    QTest::newRow("33 ascii") << QString(33, QLatin1Char('a')) << int(QValidator::Invalid);
    QTest::newRow("16 two-byte") << QString(16, QChar(0x00e9)) << int(QValidator::Acceptable);
    QTest::newRow("17 two-byte") << QString(17, QChar(0x00e9)) << int(QValidator::Invalid);
    QTest::newRow("10 cjk") << QString(10, QChar(0x4e2d)) << int(QValidator::Acceptable);
    QTest::newRow("11 cjk") << QString(11, QChar(0x4e2d)) << int(QValidator::Invalid);
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("8 four-byte") << emoji.repeated(8) << int(QValidator::Acceptable);
    QTest::newRow("9 four-byte") << emoji.repeated(9) << int(QValidator::Invalid);
}

void tst_kitwidgets::byteValidator()
{
    QFETCH(QString, text);
    QFETCH(int, state);
    zqbytelengthvalidator validator;
    int pos = 0;
    QCOMPARE(int(validator.validate(text, pos)), state);
    validator.setLimitEnabled(false);
    if (!text.isEmpty())
        QCOMPARE(validator.validate(text, pos), QValidator::Acceptable);
}

void tst_kitwidgets::lineEdit()
{
    zqclientbaselineedit edit;
    QTest::keyClicks(&edit, QString(33, QLatin1Char('x')));
    QCOMPARE(edit.QLineEdit::text().size(), 32);
    edit.clear();
    edit.insert(QString(40, QLatin1Char('y'))); // a 40-byte paste inserts nothing
    QCOMPARE(edit.QLineEdit::text(), QString());
    typeText(&edit, QString(11, QChar(0x4e2d)));
    QCOMPARE(edit.QLineEdit::text(), QString(10, QChar(0x4e2d)));
    edit.setMaxByteLength(8); // a longer text already there stays
    QCOMPARE(edit.QLineEdit::text().toUtf8().size(), 30);
    edit.setByteLimitEnabled(false);
    edit.setText(QString(100, QLatin1Char('z')));
    QCOMPARE(edit.QLineEdit::text().size(), 100);
    edit.setText(QStringLiteral("  name "));
    QCOMPARE(edit.text(), QStringLiteral("name"));

    zqbaselineedit sized;
    sized.setScale(1.25);
    QCOMPARE(sized.minimumWidth(), 187);
    QCOMPARE(sized.height(), 40);
    QCOMPARE(sized.font().pixelSize(), 17);
    QCOMPARE(sized.textMargins(), QMargins(13, 0, 13, 0));
    QCOMPARE(sized.styleSheet(),
             QStringLiteral("QLineEdit{border:1.25px solid #ffb1b6bb;border-radius:7.5px;background:#ffffffff;}"
                            "QLineEdit:hover,QLineEdit:focus{border:1.25px solid #ff666666;}QLineEdit:enabled,QLineEdit"
                            "[placeholderText]{color:#ff000000;}QLineEdit:disabled{color:#ff858585;}"));
    sized.setBorderColors(Qt::red, Qt::green, Qt::blue);
    QVERIFY(!sized.styleSheet().contains(QLatin1String("#ffff0000"))); // applied at the next rebuild only
    sized.setScale(1.5);
    QVERIFY(sized.styleSheet().contains(QLatin1String("border:1.5px solid #ffff0000;border-radius:9px;background:#ff0000ff;")));
    QCOMPARE(sized.sizeHint(), QSize(225, 48));
}

void tst_kitwidgets::comboBox()
{
    QWidget page;
    auto *box = new zqclientbasecombobox(&page);
    box->setBaseWidth(101);
    const QString longText = QStringLiteral("A long entry that is wider than the box itself by far");
    box->addItems({QStringLiteral("One"), longText});
    box->setScale(1.5);
    QCOMPARE(box->minimumWidth(), 151);
    QCOMPARE(box->height(), 48);
    QCOMPARE(box->font().pixelSize(), 21);
    QCOMPARE(box->iconSize(), QSize(36, 36));
    QCOMPARE(box->lineEdit()->textMargins(), QMargins(15, 0, 0, 0));
    const QString sheet = box->styleSheet();
    QVERIFY(sheet.startsWith(QLatin1String("QComboBox{border:1.5px solid #ffb1b6bb;border-radius:9px;background:#ffffffff;}"
                                           "QComboBox{padding: 3px 0px 3px 0px;}")));
    QVERIFY(sheet.contains(QLatin1String("border:0px;width: 36px;}")));
    QVERIFY(sheet.contains(QLatin1String("QComboBox QAbstractItemView:item{height:48px;outline: 0px;border-radius: 9px;padding-left: 15px;}")));
    QCOMPARE(box->lineEdit()->styleSheet(), QStringLiteral("QLineEdit{border-radius:1.5px;background: #ffffffff;}"));
    QVERIFY(box->view()->styleSheet().isEmpty());

    box->setCurrentIndex(1);
    QCOMPARE(box->toolTip(), longText);
    QCOMPARE(box->lineEdit()->cursorPosition(), 0);
    QCOMPARE(box->model()->index(1, 0).data(Qt::ToolTipRole).toString(), longText);

    box->setScale(1.25);
    QCOMPARE(box->lineEdit()->textMargins(), QMargins(13, 0, 0, 0));
    QCOMPARE(box->font().pixelSize(), 17);
    QCOMPARE(box->iconSize(), QSize(30, 30));

    box->setEditable(false);
    box->setScale(1);
    QVERIFY(box->styleSheet().contains(QLatin1String("QComboBox{padding: 0px 0px 0px 10px;}")));
    QVERIFY(box->styleSheet().contains(QLatin1String("padding-left: 6px;}")));

    zqclientbasecombobox typed;
    typed.setTextEditable();
    QTest::keyClicks(typed.lineEdit(), QStringLiteral("abc"));
    QCOMPARE(typed.lineEdit()->cursorPosition(), 3);

    zqclientxpcombobox xp;
    xp.addItems({QStringLiteral("a"), QStringLiteral("b")});
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&xp, &wheel);
    QVERIFY(!wheel.isAccepted());
    QCOMPARE(xp.currentIndex(), 0);
}

void tst_kitwidgets::lists()
{
    zqclientbaselistwidget list;
    list.setScale(1.5);
    QVERIFY(list.styleSheet().contains(QLatin1String("QListWidget::item{height:30px;}")));
    QVERIFY(list.styleSheet().contains(QLatin1String("QListWidget::indicator{width: 30px; height: 30px;}")));
    QVERIFY(!list.styleSheet().contains(QLatin1String("padding-left")));
    QVERIFY(!list.styleSheet().contains(QLatin1String("alternate-background-color")));
    list.setItemHeight(40);
    list.setScale(1.5); // same scale: not applied again
    QVERIFY(list.styleSheet().contains(QLatin1String("QListWidget::item{height:30px;}")));
    list.setAlternatingRowColors(true);
    list.setItemPaddingLeft(4);
    list.setScale(1.25);
    QVERIFY(list.styleSheet().contains(QLatin1String("QListWidget::item{height:50px;}")));
    QVERIFY(list.styleSheet().contains(QLatin1String("padding-left: 5px;}")));
    QVERIFY(list.styleSheet().contains(QLatin1String("alternate-background-color")));
    QCOMPARE(list.iconSize(), QSize(25, 25));
    list.setScale(1.3);
    QCOMPARE(list.iconSize(), QSize(26, 26));

    zqclientbaselistview view;
    auto *editor = new zqclientbaselineedit(view.viewport());
    editor->setObjectName(QStringLiteral("Editor"));
    view.setScale(1.25);
    QCOMPARE(view.styleSheet(), QStringLiteral("QListView{background-color: #ffffffff;border: 0px solid #ffb1b6bb;outline: 0px;color: #ff000000;"
                                               "border-radius: 0px;}QListView::item{height:25px;border-radius: 0px;}"
                                               "QListView::item:hover,QListView::item:selected{background-color: #ffdceeff;color: #ff000000;}"));
    QCOMPARE(editor->currentScale(), 1.25);
    view.setItemHeight(30);
    view.setScale(1.25); // a list view applies every call
    QVERIFY(view.styleSheet().contains(QLatin1String("height:37.5px")));
    QVERIFY(qobject_cast<zqclientscrollbar *>(view.verticalScrollBar()));
    QCOMPARE(view.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
}

void tst_kitwidgets::dragPayload()
{
    QCOMPARE(zqclientdroplistwidget::dragPayload(1234).toHex(), QByteArray("000004d2"));
    zqclientdroplistwidget list;
    list.resize(200, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, QPoint(10, 10)); // empty list: nothing
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    auto *item = new QListWidgetItem(QStringLiteral("Ann"), &list);
    item->setData(Qt::UserRole, 1234);
    QTest::mousePress(list.viewport(), Qt::RightButton, {}, list.visualItemRect(item).center()); // no drag
    QCOMPARE(list.currentItem(), item);
    QCOMPARE(list.dragDropMode(), QAbstractItemView::DragOnly);
}

void tst_kitwidgets::tables()
{
    zqclientbasetableview view;
    QStandardItemModel model(2, 3);
    view.setModel(&model);
    view.setColumnWidths({100, 0, 80});
    QCOMPARE(view.horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
    QVERIFY(!view.horizontalHeader()->stretchLastSection());
    view.resize(800, 300);
    view.setScale(1.5);
    QCOMPARE(view.columnWidth(0), 150);
    QCOMPARE(view.columnWidth(2), 120);

    zqclientbasetableview stored;
    stored.setModel(&model);
    stored.setColumnWidths({100, 200});
    QVERIFY(stored.horizontalHeader()->stretchLastSection());
    stored.setRowHeight(40);
    QCOMPARE(stored.verticalHeader()->minimumSectionSize(), 20);
    stored.setScale(1.25);
    QCOMPARE(stored.columnWidth(1), 250);
    QCOMPARE(stored.verticalHeader()->defaultSectionSize(), 50);
    const QString header = stored.horizontalHeader()->styleSheet();
    QVERIFY(header.contains(QLatin1String("height: 40px;")));
    QVERIFY(header.contains(QLatin1String("font-size: 17.5px;border-left:0px;border-bottom:0px;border-top:0px;border-right:1.25px solid")));
    QVERIFY(header.endsWith(QLatin1String("QHeaderView{border-top-left-radius: 7.5px;border-top-right-radius: 7.5px;border-bottom-left-radius: 0px;border-bottom-right-radius: 0px;}")));
    QVERIFY(stored.styleSheet().contains(QLatin1String("border-radius: 7.5px;}QTableView::item:hover{background:#00000000;}")));

    zqclientbasetableview now;
    now.setModel(&model);
    now.setColumnWidths({70, 90}, true);
    QCOMPARE(now.columnWidth(0), 70);
    now.setScale(2);
    QCOMPARE(now.columnWidth(0), 70); // applied once, at the scale of that moment

    zqclientbasetablewidget widget;
    widget.setColumnCount(2);
    widget.setRowCount(1);
    widget.setCenterItem(0, 0, new QTableWidgetItem(QStringLiteral("x")));
    QCOMPARE(widget.item(0, 0)->textAlignment(), int(Qt::AlignCenter));
    widget.setScale(1.5);
    QVERIFY(widget.styleSheet().contains(QLatin1String("border-radius: 9px;}QTableWidget::item{outline: none;}")));
    QVERIFY(widget.horizontalHeader()->styleSheet().startsWith(QLatin1String("QHeaderView::section{height: 48px;")));
}

void tst_kitwidgets::noDataDisplay()
{
    zqclientbasetableview view;
    QStandardItemModel model(1, 1);
    view.setModel(&model);
    connect(&model, SIGNAL(rowsAboutToBeInserted(QModelIndex, int, int)), &view, SLOT(rowsAboutToBeInsertedSlot()));
    connect(&model, SIGNAL(rowsRemoved(QModelIndex, int, int)), &view, SLOT(rowsRemovedSlot()));
    QVERIFY(view.noDataText()->isHidden());
    QCOMPARE(view.noDataText()->text(), QStringLiteral("No data"));
    model.removeRow(0);
    QVERIFY(!view.noDataText()->isHidden());
    QVERIFY(!view.noDataPicture()->isHidden());
    view.setScale(1.5);
    QCOMPARE(view.layout()->contentsMargins().top(), 48);
    model.appendRow(new QStandardItem(QStringLiteral("a")));
    QVERIFY(view.noDataText()->isHidden());
}

void tst_kitwidgets::checkHeader()
{
    qRegisterMetaType<Qt::CheckState>();
    QTableView table;
    QStandardItemModel model(2, 3);
    table.setModel(&model);
    auto *header = new zqclientcheckheaderview(0, Qt::Horizontal, &table);
    table.setHorizontalHeader(header);
    table.resize(400, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    header->setScale(1.5);
    QCOMPARE(header->checkBoxRect(0).size(), QSize(30, 30));
    header->setScale(0.6);
    QCOMPARE(header->checkBoxRect(0).size(), QSize(12, 12));
    header->setScale(1);
    QSignalSpy changed(header, &zqclientcheckheaderview::CheckStateChangeSig);
    header->onCheckStateChangeToTable(Qt::PartiallyChecked);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(header->getCheckState(), Qt::PartiallyChecked);
    const QPoint box = header->checkBoxRect(0).center();
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, box);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<Qt::CheckState>(), Qt::Checked);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, box);
    QCOMPARE(changed.at(1).at(0).value<Qt::CheckState>(), Qt::Unchecked);
    QSignalSpy clicked(header, &QHeaderView::sectionClicked);
    const QPoint outside(header->sectionViewportPosition(0) + 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, outside);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(clicked.count(), 1);
}

void tst_kitwidgets::delegates()
{
    QTemporaryDir dir;
    const QString strip = writeStrip(dir.path());
    QImage canvas(48, 48, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    zqclientdelegatebtn left;
    left.setImage(strip, 4, 2);
    left.paint(&painter, QRect(0, 0, 48, 48), 3);
    QCOMPARE(left.sliceRect(), QRectF(144, 0, 48, 48));
    left.paint(&painter, QRect(0, 0, 48, 48), 7);
    QCOMPARE(left.sliceRect(), QRectF(0, 0, 48, 48));
    zqclientdelegatebtn right;
    right.setImage(strip, 4, 3);
    right.paint(&painter, QRect(0, 0, 48, 48), 0);
    QCOMPARE(right.sliceRect(), QRectF(144, 0, 48, 48));
    right.paint(&painter, QRect(0, 0, 48, 48), 3);
    QCOMPARE(right.sliceRect(), QRectF(0, 0, 48, 48));
    painter.end();

    ZQClientBaseDelegate base;
    base.setScale(1.25);
    QCOMPARE(base.getCenterRect(QRect(0, 0, 101, 34), 20, 20), QRect(38, 4, 25, 25));

    QTableView table;
    QStandardItemModel model(2, 1);
    for (int row = 0; row < 2; ++row) {
        auto *item = new QStandardItem(QStringLiteral("row"));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        model.setItem(row, item);
    }
    model.setData(model.index(0, 0), 2, zqitemdelegate::kCheckRole);
    model.setData(model.index(1, 0), QStringLiteral("UnShowCheckBox"), zqitemdelegate::kCheckRole);
    zqitemdelegate delegate;
    table.setModel(&model);
    table.setItemDelegate(&delegate);
    table.resize(300, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QStyleOptionViewItem option;
    option.initFrom(table.viewport());
    option.widget = &table;
    option.rect = table.visualRect(model.index(0, 0));
    QStyleOptionViewItem prepared = option;
    prepared.features = {};
    prepared.index = model.index(0, 0);
    QStyleOptionViewItem check = prepared;
    check.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = table.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &check, &table);
    QMouseEvent press(QEvent::MouseButtonPress, box.center(), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(delegate.editorEvent(&press, &model, option, model.index(0, 0)));
    QCOMPARE(model.index(0, 0).data(zqitemdelegate::kCheckRole).toInt(), 0);
    QMouseEvent release(QEvent::MouseButtonRelease, box.center(), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(delegate.editorEvent(&release, &model, option, model.index(0, 0)));
    QCOMPARE(model.index(0, 0).data(zqitemdelegate::kCheckRole).toInt(), 0);
    option.rect = table.visualRect(model.index(1, 0));
    QVERIFY(!delegate.editorEvent(&press, &model, option, model.index(1, 0)));
    QCOMPARE(model.index(1, 0).data(zqitemdelegate::kCheckRole).toString(), QStringLiteral("UnShowCheckBox"));
}

void tst_kitwidgets::rangeWidgets()
{
    zqclientscrollbar bar;
    bar.setScale(1.25);
    const QString sheet = bar.styleSheet();
    QVERIFY(sheet.startsWith(QLatin1String("QScrollBar::vertical{border-radius: 0px;background: #fff2f3f4;min-width: 20px;max-width: 20px;margin-top:0px;margin-bottom:0px;}")));
    QVERIFY(sheet.contains(QLatin1String("QScrollBar::handle:vertical{border-radius: 5px;min-height: 25px;margin-left:  5px;margin-right: 5px;margin-top: 20px;margin-bottom: 20px;}")));
    QVERIFY(sheet.contains(QStringLiteral("QScrollBar::add-line:vertical{height: 20px;border-image: url(%1);").arg(getSvgPath(QStringLiteral("common/DownArrow")))));

    zqclientslider slider;
    slider.setScale(1);
    QCOMPARE(slider.width(), 14);
    QVERIFY(slider.styleSheet().startsWith(QLatin1String("QSlider::groove:horizontal {height: 6px;border: 0px;border-radius: 3px;left: 0px; right: 0px;margin-left: 6px;margin-right: 6px;}")));
    slider.setScale(1.5);
    QVERIFY(slider.styleSheet().contains(QLatin1String("width: 21px;margin: -5.5px -5.5px -5.5px -5.5px;}")));
    slider.setOrientation(Qt::Vertical); // unchanged orientation: nothing swaps
    QCOMPARE(slider.baseWidth(), 14.0);
    slider.setOrientation(Qt::Horizontal);
    slider.setScale(1);
    QCOMPARE(slider.height(), 14);
    QCOMPARE(slider.maximumWidth(), QWIDGETSIZE_MAX);
    slider.resize(200, 14);
    slider.show();
    QVERIFY(QTest::qWaitForWindowExposed(&slider));
    QSignalSpy clicked(&slider, &zqclientslider::sliderClickSig);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(100, 7));
    QCOMPARE(slider.value(), 50);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 50);
    QCOMPARE(clicked.at(0).at(1).toBool(), false);
    slider.setValue(30);
    QCOMPARE(clicked.last().at(1).toBool(), true);
    slider.setWheelIgnored(true);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&slider, &wheel);
    QCOMPARE(slider.value(), 30);
    QVERIFY(!wheel.isAccepted());
    slider.setRange(5, 5);
    QCOMPARE(slider.tipPosition(QSize(20, 10)), QPoint(0, 0));

    zqclientbaseprogressbar progress;
    progress.setScale(1.5);
    QCOMPARE(progress.height(), 15);
    QCOMPARE(progress.font().pixelSize(), 21);
    QVERIFY(progress.styleSheet().startsWith(QLatin1String("QProgressBar, QProgressBar::chunk{border-radius: 6px;}")));
    progress.setColors(Qt::black, Qt::red);
    QVERIFY(!progress.styleSheet().contains(QLatin1String("#ffff0000")));
    progress.setScale(1.5);
    QVERIFY(progress.styleSheet().endsWith(QLatin1String("QProgressBar::chunk{background-color: #ffff0000;}")));
}

ZQ_TEST_MAIN(tst_kitwidgets)
#include "tst_kitwidgets.moc"
