// Spin boxes and time edit, the date-time edit and its pop-up, file choosers and the icon, clear and path
// line edits.
#include "ifontconfig.h"
#include "stitchdoublespinbox.h"
#include "zqcalendar.h"
#include "zqclearlineedit.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselistwidget.h"
#include "zqclientbasespinbox.h"
#include "zqclientbasetimeedit.h"
#include "zqclientconfig.h"
#include "zqclientfiledialog.h"
#include "zqclienticonlineedit.h"
#include "zqclienticonpushbtn.h"
#include "zqclientpathlineedit.h"
#include "zqdateformat.h"
#include "zqdatetimeedit.h"
#include "zqdatetimeeditpopup.h"
#include "zqlanguagetable.h"
#include "zqtesthome.h"
#include "zqthemepath.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <functional>
#include <memory>

class tst_kitinputs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void spinBoxCorrections_data();
    void spinBoxCorrections();
    void spinBoxWidthAndStyle();
    void stitchSteps();
    void timeEdit();
    void dateTimeEditValue();
    void dateTimeEditPopup();
    void dateTimeEditOpening();
    void fileDialogSettings();
    void frontEndRunsOnce();
    void pathLineEdit();
    void iconLineEdit();
    void clearLineEdit();
};

namespace {

// Acts on the next file chooser once it is shown; the chooser runs modally in the meantime.
void onChooser(const std::function<void(QFileDialog *)> &act)
{
    auto *timer = new QTimer;
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, ticks] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (dialog && dialog->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(dialog);
                return;
            }
        }
        if (++*ticks > 500) {
            timer->stop();
            timer->deleteLater();
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                modal->reject();
        }
    });
    timer->start(10);
}

void chooseFiles(QFileDialog *dialog, const QStringList &names)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QStringList quoted;
    for (const QString &n : names)
        quoted << QLatin1Char('"') + n + QLatin1Char('"');
    edit->setText(names.size() == 1 ? names.first() : quoted.join(QLatin1Char(' ')));
    static_cast<QDialog *>(dialog)->accept();
}

void typeInto(QAbstractSpinBox *box, const QString &text)
{
    auto *edit = box->findChild<QLineEdit *>();
    edit->selectAll();
    edit->del();
    for (const QChar c : text)
        QTest::keyClick(edit, c.toLatin1());
}

} // namespace

void tst_kitinputs::initTestCase()
{
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    getMainSettings()->setValue(zqClientConfig::instance()->languageCurrent.key, 1);
}

void tst_kitinputs::spinBoxCorrections_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("whileTyping");
    QTest::addColumn<QString>("finish");
    QTest::addColumn<QString>("finally");
    QTest::newRow("in range") << 1 << 64 << "7" << "7" << "return" << "7";
    QTest::newRow("above at once") << 1 << 64 << "70" << "64" << "none" << "64";
    QTest::newRow("below on Return") << 1 << 64 << "0" << "0" << "return" << "1";
    QTest::newRow("below on focus loss") << 1 << 64 << "0" << "0" << "focus" << "1";
    QTest::newRow("letter") << 1 << 64 << "a" << "1" << "none" << "1";
    QTest::newRow("lone minus") << -10 << 10 << "-" << "-" << "none" << "-";
    QTest::newRow("negative in range") << -10 << 10 << "-5" << "-5" << "none" << "-5";
    QTest::newRow("negative may grow") << -10 << 10 << "-50" << "-50" << "return" << "-10";
    QTest::newRow("negative too long") << -10 << 10 << "-500" << "-10" << "none" << "-10";
    QTest::newRow("prefix of the range") << 100 << 200 << "15" << "15" << "none" << "15";
    QTest::newRow("three digits in range") << 100 << 200 << "150" << "150" << "none" << "150";
    QTest::newRow("three digits above") << 100 << 200 << "300" << "200" << "none" << "200";
    QTest::newRow("below, corrected on focus loss") << 100 << 200 << "99" << "99" << "focus" << "100";
}

void tst_kitinputs::spinBoxCorrections()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, typed);
    QFETCH(QString, whileTyping);
    QFETCH(QString, finish);
    QFETCH(QString, finally);
    zqclientbasespinbox box;
    box.setRange(minimum, maximum);
    box.setValue(minimum + 1);
    typeInto(&box, typed);
    QCOMPARE(box.text(), whileTyping);
    if (finish == QLatin1String("return")) {
        QTest::keyClick(&box, Qt::Key_Return);
        QTRY_COMPARE(box.text(), finally);
    } else if (finish == QLatin1String("focus")) {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(&box, &out);
    }
    QCOMPARE(box.text(), finally);
}

void tst_kitinputs::spinBoxWidthAndStyle()
{
    zqclientbasespinbox box;
    box.setScale(1);
    QCOMPARE(box.width(), 40);
    box.setValue(5);
    const int digit = QFontMetrics(IFontConfig::getInstance()->getDefaultFont()).horizontalAdvance(QStringLiteral("5"));
    QCOMPARE(box.width(), 42 + digit);
    box.setScale(1.5);
    QCOMPARE(box.width(), int((42 + digit) * 1.5));
    QCOMPARE(box.height(), 36);
    QVERIFY(box.styleSheet().contains(QStringLiteral("QSpinBox::up-button{image: url(%1);width: 30px;height: 18px;}")
                                          .arg(getSvgPath(QStringLiteral("playback/TimeUp")))));
    QVERIFY(box.styleSheet().contains(QStringLiteral("border-radius: 3px;")));
    QVERIFY(box.styleSheet().contains(QStringLiteral("QSpinBox:disabled{color:")));
    box.setButtonSymbols(QAbstractSpinBox::NoButtons);
    box.setValue(6);
    QCOMPARE(box.textWidth(), 22 + QFontMetrics(IFontConfig::getInstance()->getDefaultFont()).horizontalAdvance(QStringLiteral("6")));

    zqclientbasedoublespinbox decimal;
    decimal.setScale(1.5);
    QCOMPARE(decimal.width(), 165);
    QVERIFY(decimal.styleSheet().startsWith(QStringLiteral("QDoubleSpinBox{border: 1.5px solid   ")));
}

void tst_kitinputs::stitchSteps()
{
    stitchdoublespinbox box;
    box.setSingleStep(5);
    box.setValue(199);
    QSignalSpy changes(&box, qOverload<double>(&QDoubleSpinBox::valueChanged));
    box.stepUp();
    QCOMPARE(box.value(), 200.0);
    QCOMPARE(changes.size(), 0);
    box.setValue(150);
    changes.clear();
    box.stepUp();
    QCOMPARE(box.value(), 155.0);
    QCOMPARE(changes.size(), 1);
    box.setValue(3);
    box.stepDown();
    QCOMPARE(box.value(), 2.0);
    box.setValue(1000);
    QCOMPARE(box.value(), 1000.0);
}

void tst_kitinputs::timeEdit()
{
    zqclientbasetimeedit edit;
    edit.setTime(QTime(9, 5, 30));
    QCOMPARE(edit.text(), QStringLiteral("09:05"));
    edit.setScale(1.5);
    QCOMPARE(edit.height(), 36);
    QVERIFY(!edit.styleSheet().contains(QStringLiteral(":disabled")));
    QVERIFY(edit.styleSheet().contains(QStringLiteral("QTimeEdit::down-button{image: url(%1);width: 30px;height: 18px;}")
                                           .arg(getSvgPath(QStringLiteral("playback/TimeDown")))));
}

void tst_kitinputs::dateTimeEditValue()
{
    zqdatetimeedit edit;
    QCOMPARE(edit.QLineEdit::text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QVERIFY(qAbs(edit.dateTime().secsTo(QDateTime::currentDateTime())) < 5);
    QVERIFY(edit.isReadOnly());
    QSignalSpy changes(&edit, &zqdatetimeedit::dateChangeEvent);
    edit.setDateTime(QDateTime(QDate(2024, 5, 17), QTime(8, 30)));
    QCOMPARE(edit.QLineEdit::text(), QStringLiteral("2024-05-17 08:30:00"));
    edit.setDate(QDate(2024, 6, 1));
    QCOMPARE(edit.QLineEdit::text(), QStringLiteral("2024-06-01"));
    QCOMPARE(edit.dateTime(), QDateTime(QDate(2024, 6, 1), QTime(8, 30)));
    QCOMPARE(changes.size(), 0);
    QCOMPARE(edit.toolTip(), QStringLiteral("2024-06-01"));

    // In Persian the text is converted; the value stays the same moment.
    getMainSettings()->setValue(zqClientConfig::instance()->languageCurrent.key, kLanguagePersian);
    edit.setDateTime(QDateTime(QDate(2024, 12, 25), QTime(10, 0)));
    QCOMPARE(edit.QLineEdit::text(), QStringLiteral("1403-10-05 10:00:00"));
    QCOMPARE(edit.dateTime(), QDateTime(QDate(2024, 12, 25), QTime(10, 0)));
    getMainSettings()->setValue(zqClientConfig::instance()->languageCurrent.key, 1);

    edit.setScale(1.5);
    QCOMPARE(edit.layout()->contentsMargins().right(), 6);
}

void tst_kitinputs::dateTimeEditPopup()
{
    zqdatetimeedit edit;
    zqDateTimeEditPopup *popup = edit.popup();
    QCOMPARE(popup->halfHourList()->count(), 48);
    QCOMPARE(popup->halfHourList()->item(1)->text(), QStringLiteral("00:30:00"));
    QCOMPARE(popup->halfHourList()->item(47)->text(), QStringLiteral("23:30:00"));
    popup->calendar()->setSelectedDate(QDate(2024, 5, 17));
    QSignalSpy changes(&edit, &zqdatetimeedit::dateChangeEvent);
    popup->halfHourList()->setCurrentRow(17);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(edit.QLineEdit::text(), QStringLiteral("2024-05-17 08:30:00"));
    QCOMPARE(popup->timeEdit()->time(), QTime(8, 30));

    changes.clear();
    popup->timeEdit()->setTime(QTime(8, 45));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().at(0).toDateTime(), QDateTime(QDate(2024, 5, 17), QTime(8, 45)));

    // Date only: a day gives that day at midnight and the field shows the date alone.
    edit.setDateOnly(true);
    QVERIFY(popup->sidePanel()->isHidden());
    changes.clear();
    popup->calendar()->setSelectedDate(QDate(2024, 5, 20));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().at(0).toDateTime(), QDateTime(QDate(2024, 5, 20), QTime(0, 0)));
    QCOMPARE(edit.QLineEdit::text(), QStringLiteral("2024-05-20"));

    // A close request only hides it.
    popup->show();
    QVERIFY(!popup->close());
    QVERIFY(popup->isHidden());
}

void tst_kitinputs::dateTimeEditOpening()
{
    QWidget window;
    window.resize(300, 100);
    auto *edit = new zqdatetimeedit(&window);
    edit->setGeometry(10, 10, 200, 32);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    edit->setDateTime(QDateTime(QDate(2024, 3, 9), QTime(14, 20, 5)));
    QSignalSpy changes(edit, &zqdatetimeedit::dateChangeEvent);
    QSignalSpy months(edit, &zqdatetimeedit::monthChanged);
    QTest::qWait(zqdatetimeedit::kReopenGuardMs + 20);
    edit->dropDownButton()->click();
    QVERIFY(edit->popup()->isVisible());
    QCOMPARE(edit->calendar()->selectedDate(), QDate(2024, 3, 9));
    QCOMPARE(edit->popup()->timeEdit()->time(), QTime(14, 20, 5));
    QCOMPARE(months.size(), 1);
    QCOMPARE(months.first().at(0).toDate(), QDate(2024, 3, 1));
    QCOMPARE(changes.size(), 0); // opening reports nothing
    // A window in the upper half opens downward from the edit's top.
    const QPoint topRight = edit->mapToGlobal(edit->rect().topRight());
    QCOMPARE(edit->popup()->y(), topRight.y() - edit->popup()->shadowWidth());

    // Hidden a moment ago: a click does not reopen it; later it does.
    edit->popup()->hide();
    edit->dropDownButton()->click();
    QVERIFY(!edit->popup()->isVisible());
    QTest::qWait(400);
    edit->dropDownButton()->click();
    QVERIFY(edit->popup()->isVisible());
    edit->popup()->hide();
}

void tst_kitinputs::fileDialogSettings()
{
    QTemporaryDir dir;
    for (const char *name : {"a.bin", "b.bin", "c.db"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    zqclientfiledialog sized;
    sized.setScale(1.5);
    QCOMPARE(sized.size(), QSize(1350, 750));
    QCOMPARE(sized.minimumSize(), sized.maximumSize());
    QVERIFY(sized.testOption(QFileDialog::DontUseNativeDialog));

    {
        zqclientfiledialog chooser;
        chooser.settings.directory = dir.path();
        chooser.settings.fileMode = QFileDialog::ExistingFiles;
        chooser.settings.nameFilter = QStringLiteral("*.bin");
        QStringList filters;
        onChooser([&](QFileDialog *d) {
            filters = d->nameFilters();
            chooseFiles(d, {QStringLiteral("a.bin"), QStringLiteral("b.bin")});
        });
        QVERIFY(chooser.execDialog());
        QCOMPARE(filters, QStringList({"*.bin"}));
        QCOMPARE(chooser.chosenFiles().size(), 2);
        QCOMPARE(chooser.chosenFile(), dir.filePath(QStringLiteral("a.bin")));
    }
    {
        // A list of filters takes precedence over the single one; cancelling keeps no choice.
        zqclientfiledialog chooser;
        chooser.settings.directory = dir.path();
        chooser.settings.nameFilter = QStringLiteral("*.bin");
        chooser.settings.nameFilters = QStringList{QStringLiteral("Databases (*.db)")};
        QStringList filters;
        onChooser([&](QFileDialog *d) {
            filters = d->nameFilters();
            d->reject();
        });
        QVERIFY(!chooser.execDialog());
        QCOMPARE(filters, QStringList({"Databases (*.db)"}));
        QVERIFY(chooser.chosenFile().isEmpty());
    }
    {
        // A folder chooser ignores the filters.
        zqclientfiledialog chooser;
        chooser.settings.directory = dir.path();
        chooser.settings.fileMode = QFileDialog::Directory;
        chooser.settings.nameFilter = QStringLiteral("*.bin");
        QStringList filters;
        onChooser([&](QFileDialog *d) {
            filters = d->nameFilters();
            static_cast<QDialog *>(d)->accept();
        });
        QVERIFY(chooser.execDialog());
        QVERIFY(!filters.contains(QStringLiteral("*.bin")));
        QCOMPARE(QDir(chooser.chosenFile()), QDir(dir.path()));
    }
}

void tst_kitinputs::frontEndRunsOnce()
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("fw.bin")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    TNFileDialog front;
    front.directory = dir.path();
    front.fileMode = QFileDialog::ExistingFile;
    front.nameFilter = QStringLiteral("Firmware (*.bin)");
    onChooser([](QFileDialog *d) { chooseFiles(d, {QStringLiteral("fw.bin")}); });
    front.exec();
    QCOMPARE(front.selectedFile, dir.filePath(QStringLiteral("fw.bin")));
    QCOMPARE(front.selectedNameFilter, QStringLiteral("Firmware (*.bin)"));
    QVERIFY(front.dialog()->itemDelegate()->inherits("zqitemdelegate"));
    // The second run shows nothing and keeps the results: a dialog would run the probe inside its own loop.
    QTimer probe;
    probe.setSingleShot(true);
    bool shown = false;
    connect(&probe, &QTimer::timeout, [&shown] {
        shown = true;
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            modal->reject();
    });
    probe.start(0);
    front.exec();
    QVERIFY(!shown);
    QCOMPARE(front.selectedFile, dir.filePath(QStringLiteral("fw.bin")));
}

void tst_kitinputs::pathLineEdit()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("records")));
    QFile f(dir.filePath(QStringLiteral("records/clip.mp4")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    setLastOpenDirectory(dir.path());

    zqclientpathlineedit edit;
    QVERIFY(edit.isReadOnly());
    QCOMPARE(edit.browseButton()->toolTip(), getLangText(3081));
    QSignalSpy accepted(&edit, &zqclientpathlineedit::fileAccepted);
    QString openedIn;
    onChooser([&](QFileDialog *d) {
        openedIn = d->directory().absolutePath();
        d->setDirectory(dir.filePath(QStringLiteral("records")));
        static_cast<QDialog *>(d)->accept();
    });
    edit.browseButton()->click();
    QCOMPARE(openedIn, QDir(dir.path()).absolutePath());
    QCOMPARE(accepted.size(), 1);
    QCOMPARE(QDir(edit.QLineEdit::text()), QDir(dir.filePath(QStringLiteral("records"))));
    QCOMPARE(QDir(lastOpenDirectory()), QDir(dir.filePath(QStringLiteral("records"))));

    // A file chosen in file mode makes its folder the next start; the next chooser opens there.
    edit.setFileMode(QFileDialog::ExistingFile);
    onChooser([&](QFileDialog *d) {
        openedIn = d->directory().absolutePath();
        chooseFiles(d, {QStringLiteral("clip.mp4")});
    });
    edit.browseButton()->click();
    QCOMPARE(openedIn, QDir(dir.filePath(QStringLiteral("records"))).absolutePath());
    QCOMPARE(edit.QLineEdit::text(), dir.filePath(QStringLiteral("records/clip.mp4")));
    QCOMPARE(lastOpenDirectory(), dir.filePath(QStringLiteral("records")));

    // Cancelling changes nothing and reports nothing.
    setLastOpenDirectory(dir.path());
    accepted.clear();
    onChooser([](QFileDialog *d) { d->reject(); });
    edit.browseButton()->click();
    QCOMPARE(accepted.size(), 0);
    QCOMPARE(lastOpenDirectory(), dir.path());
    QCOMPARE(edit.QLineEdit::text(), dir.filePath(QStringLiteral("records/clip.mp4")));

    edit.setBaseHeight(28);
    edit.setScale(1);
    QCOMPARE(edit.browseButton()->height(), 28);
    edit.setScale(1.5);
    QCOMPARE(edit.browseButton()->height(), 42);
    QCOMPARE(edit.baseTextMargins().right(), 30);
    setLastOpenDirectory(QString());
}

void tst_kitinputs::iconLineEdit()
{
    zqclienticonlineedit edit;
    edit.setIcon(QString());
    QVERIFY(!edit.iconLabel());
    QCOMPARE(edit.baseTextMargins().right(), 10);
    edit.setIcon(getPngPath(QStringLiteral("preview/Zoom")));
    QVERIFY(edit.iconLabel());
    QCOMPARE(edit.baseTextMargins().right(), 22);
    edit.setScale(1.25);
    QCOMPARE(edit.textMargins().right(), 28);
    QCOMPARE(edit.layout()->contentsMargins().right(), 5);
    QCOMPARE(edit.iconLabel()->width(), 25);
    edit.setIcon(getPngPath(QStringLiteral("preview/Zoom")));
    QCOMPARE(edit.baseTextMargins().right(), 25);
}

void tst_kitinputs::clearLineEdit()
{
    QWidget window;
    auto *edit = new zqclearlineedit(&window);
    window.show();
    QAction *clear = edit->clearAction();
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    // A new edit that never held text shows the action on hover.
    QCoreApplication::sendEvent(edit, &enter);
    QVERIFY(clear->isVisible());
    QCoreApplication::sendEvent(edit, &leave);
    QVERIFY(!clear->isVisible());
    edit->setText(QStringLiteral("cell")); // the first text: no action
    QVERIFY(!clear->isVisible());
    QCoreApplication::sendEvent(edit, &enter);
    QVERIFY(clear->isVisible());
    QCoreApplication::sendEvent(edit, &leave);
    edit->setText(QStringLiteral("typed"));
    QVERIFY(clear->isVisible());
    clear->trigger();
    QVERIFY(edit->QLineEdit::text().isEmpty());
    QVERIFY(!clear->isVisible());
    QCoreApplication::sendEvent(edit, &enter);
    QVERIFY(!clear->isVisible());
}

ZQ_TEST_MAIN(tst_kitinputs)
#include "tst_kitinputs.moc"
