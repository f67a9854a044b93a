/*
 * Runs IMsgBox and checks its button row, return value, close icon, handling of Escape, and label
 * and button widths. The static show calls block in a modal loop, so a test first arms whenShown,
 * whose timer fires inside that loop and drives the box from there; the checks follow once the
 * call has returned. The two width tests construct boxes directly and need no such driver. Buttons
 * are picked by id, which stays the same when the caption is translated.
 */
#include <QtTest>

#include "iglobals.h"
#include "widgets/iitoolbutton.h"
#include "widgets/imsgbox.h"

#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

class TestMsgBox : public QObject
{
    Q_OBJECT

private slots:
    void init() { g_scale = 1.0; }

    void buttonSets_data();
    void buttonSets();
    void closeIconReturnsCancel();
    void escapeIsIgnored();
    void labelWidthLimits();
    void longCancelWidensButton();

private:
    // Runs fn on the box once it is up, from inside its modal loop.
    static void whenShown(std::function<void(IMsgBox *)> fn);
    static QStringList buttonIds(IMsgBox *box);
};

void TestMsgBox::whenShown(std::function<void(IMsgBox *)> fn)
{
    // A repeating timer, because the box may not be up at the first tick; a tick that finds no
    // visible modal IMsgBox leaves the work to the next one, 20 ms later.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        auto *box = qobject_cast<IMsgBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before fn runs, because fn may process events, as escapeIsIgnored does, and
        // another tick would then enter fn a second time. Deletion is deferred because this
        // lambda, with its copy of fn, belongs to the timer's connection and is still running.
        timer->stop();
        timer->deleteLater();
        fn(box);
    });
    timer->start();
}

QStringList TestMsgBox::buttonIds(IMsgBox *box)
{
    QList<IIToolButton *> buttons = box->findChildren<IIToolButton *>();
    // The search follows the object tree, not the screen, so sorting by x is what makes the ids
    // comparable with the left-to-right lists in the table.
    std::sort(buttons.begin(), buttons.end(),
              [](IIToolButton *a, IIToolButton *b) { return a->x() < b->x(); });
    QStringList ids;
    for (IIToolButton *b : buttons)
        ids << b->id().toString();
    return ids;
}

void TestMsgBox::buttonSets_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("dialogCode");

    const int yes = QMessageBox::Yes, no = QMessageBox::No, ok = QMessageBox::Ok,
              cancel = QMessageBox::Cancel, save = QMessageBox::Save;
    // Yes, Ok and Save finish the dialog as accepted, No and Cancel as rejected. The result column
    // holds the button itself, so type 5 tells Save from Yes although both accept.
    const int accepted = QDialog::Accepted, rejected = QDialog::Rejected;
    const QStringList yesNo{"Yes", "No"}, yesNoCancel{"Yes", "No", "Cancel"}, okCancel{"Ok", "Cancel"},
        yesNoSave{"Yes", "No", "Save"};
    QTest::newRow("0 yes") << 0 << yesNo << "Yes" << yes << accepted;
    QTest::newRow("0 no") << 0 << yesNo << "No" << no << rejected;
    QTest::newRow("1 cancel") << 1 << yesNoCancel << "Cancel" << cancel << rejected;
    QTest::newRow("1 no") << 1 << yesNoCancel << "No" << no << rejected;
    QTest::newRow("2 ok") << 2 << okCancel << "Ok" << ok << accepted;
    QTest::newRow("2 cancel") << 2 << okCancel << "Cancel" << cancel << rejected;
    QTest::newRow("3 cancel") << 3 << QStringList{"Cancel"} << "Cancel" << cancel << rejected;
    QTest::newRow("4 ok") << 4 << QStringList{"Ok"} << "Ok" << ok << accepted;
    QTest::newRow("5 no") << 5 << yesNoSave << "No" << no << rejected;
    QTest::newRow("5 save") << 5 << yesNoSave << "Save" << save << accepted;
    // Values on either side of 0 to 5 give the same single Ok button as type 4.
    QTest::newRow("6 is ok only") << 6 << QStringList{"Ok"} << "Ok" << ok << accepted;
    QTest::newRow("-1 is ok only") << -1 << QStringList{"Ok"} << "Ok" << ok << accepted;
}

void TestMsgBox::buttonSets()
{
    QFETCH(int, type);
    QFETCH(QStringList, buttons);
    QFETCH(QString, click);
    QFETCH(int, result);
    QFETCH(int, dialogCode);

    QStringList seen;
    // Neither Accepted (1) nor Rejected (0), so a box that closes without emitting finished fails
    // the last comparison.
    int code = -1;
    whenShown([&](IMsgBox *box) {
        seen = buttonIds(box);
        QObject::connect(box, &QDialog::finished, [&code](int c) { code = c; });
        for (IIToolButton *b : box->findChildren<IIToolButton *>()) {
            if (b->id().toString() == click)
                b->click();
        }
    });
    const int returned = IMsgBox::showMessage("Question?", type, "Title", nullptr);
    QCOMPARE(seen, buttons);
    QCOMPARE(returned, result);
    QCOMPARE(code, dialogCode);
}

void TestMsgBox::closeIconReturnsCancel()
{
    // Type 0 offers only Yes and No, so a Cancel result cannot have come from a button.
    whenShown([](IMsgBox *box) {
        const QPoint centre = box->closeIconRect().center().toPoint();
        QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, centre);
    });
    QCOMPARE(IMsgBox::showMessage("Question?", 0, "Title", nullptr), int(QMessageBox::Cancel));
}

void TestMsgBox::escapeIsIgnored()
{
    bool stillOpen = false;
    whenShown([&stillOpen](IMsgBox *box) {
        QTest::keyClick(box, Qt::Key_Escape);
        // Lets a close that Escape might have queued take effect before visibility is read.
        QCoreApplication::processEvents();
        stillOpen = box->isVisible();
        // The box has to be closed by its button here, otherwise the modal call below would not
        // return.
        for (IIToolButton *b : box->findChildren<IIToolButton *>()) {
            if (b->id().toString() == "Ok")
                b->click();
        }
    });
    QCOMPARE(IMsgBox::showInformation("Done.", nullptr), int(QMessageBox::Ok));
    QVERIFY(stillOpen);
}

void TestMsgBox::labelWidthLimits()
{
    IMsgBox shortBox("Hi", 4, "Title", nullptr);
    // A thousand characters, far more than one line of 400 pixels can hold, while "Hi" needs much
    // less than the 300 minimum.
    IMsgBox longBox(QString("word ").repeated(200), 4, "Title", nullptr);
    for (IMsgBox *box : {&shortBox, &longBox}) {
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
    }
    QLabel *shortLabel = shortBox.findChild<QLabel *>();
    QLabel *longLabel = longBox.findChild<QLabel *>();
    QVERIFY(shortLabel->width() >= 300);
    QVERIFY(longLabel->width() <= 400);
    QVERIFY(longLabel->height() > 3 * longLabel->fontMetrics().height()); // wrapped
}

namespace {
// Gives "Cancel" a translation far wider than the 80 px button.
class LongCancel : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    // A null string means "no translation here", so texts other than this one caption keep their
    // source wording.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "IMsgBox") == 0 && qstrcmp(source, "Cancel") == 0)
            return QStringLiteral("Cancel the whole operation");
        return QString();
    }
};
} // namespace

void TestMsgBox::longCancelWidensButton()
{
    LongCancel translator;
    QCoreApplication::installTranslator(&translator);
    IMsgBox box("Question?", 2, "Title", nullptr);
    // The caption check below still expects the long text, so the box must have taken it while
    // being constructed.
    QCoreApplication::removeTranslator(&translator);
    IIToolButton *cancel = nullptr;
    for (IIToolButton *b : box.findChildren<IIToolButton *>()) {
        if (b->id().toString() == "Cancel")
            cancel = b;
    }
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QString("Cancel the whole operation"));
    // Exactly the text's width, without the padding the button form adds.
    QCOMPARE(cancel->width(), QFontMetrics(cancel->font()).horizontalAdvance(cancel->text()));
}

QTEST_MAIN(TestMsgBox)
#include "tst_msgbox.moc"
