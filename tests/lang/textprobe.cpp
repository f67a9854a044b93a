// Loaded into the real program with LD_PRELOAD by the language tests: every
// 200 ms it writes what the program's windows show to
// $KV_TEXT_PROBE_DIR/<pid>.json, so a test in another process can read the
// texts back and find where to click. For each visible window: its class,
// title and place on the screen; for each visible widget with a text: its
// class, text, tool tip, place and the characters no font could draw; for
// each list (a combo box's pop-up among them): its rows' texts and places.
// A widget too narrow for its text is marked as clipped.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

#include "textfit.h"

namespace {

QJsonArray rectOf(const QRect &r)
{
    return QJsonArray{r.x(), r.y(), r.width(), r.height()};
}

QRect globalRect(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

QJsonObject describe(QWidget *w)
{
    const QString text = kvtest::shownText(w);
    const QString tip = kvtest::plainText(w->toolTip());
    if (text.trimmed().isEmpty() && tip.trimmed().isEmpty())
        return {};
    QJsonObject o;
    o["class"] = QString::fromLatin1(w->metaObject()->className());
    o["text"] = text;
    o["toolTip"] = tip;
    o["rect"] = rectOf(globalRect(w));
    o["missing"] = kvtest::missingGlyphs(text + tip, w->font());
    o["clipped"] = kvtest::clipped(w);
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        QJsonArray items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        o["items"] = items;
        o["current"] = combo->currentIndex();
    }
    return o;
}

QJsonArray rowsOf(QAbstractItemView *view)
{
    QJsonArray rows;
    QAbstractItemModel *model = view->model();
    if (!model)
        return rows;
    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
        const QModelIndex index = model->index(r, 0, view->rootIndex());
        const QRect inView = view->visualRect(index);
        if (inView.isEmpty() || !view->viewport()->rect().intersects(inView))
            continue;
        const QString text = index.data(Qt::DisplayRole).toString();
        rows << QJsonObject{
            {"text", text},
            {"rect", rectOf(QRect(view->viewport()->mapToGlobal(inView.topLeft()), inView.size()))},
            {"missing", kvtest::missingGlyphs(text, view->font())}};
    }
    return rows;
}

void writeSnapshot()
{
    QJsonArray windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QJsonArray widgets;
        QJsonArray lists;
        QList<QWidget *> all = window->findChildren<QWidget *>();
        all.prepend(window);
        // The class a window is known by; the main window (whose class has
        // no meta-object of its own) by the title bar it holds.
        QString className = QString::fromLatin1(window->metaObject()->className());
        for (QWidget *w : qAsConst(all)) {
            if (qstrcmp(w->metaObject()->className(), "IEditTitle") == 0)
                className = "MainFrame";
        }
        for (QWidget *w : qAsConst(all)) {
            if (!w->isVisible())
                continue;
            if (auto *view = qobject_cast<QAbstractItemView *>(w))
                lists << QJsonObject{{"class", QString::fromLatin1(view->metaObject()->className())},
                                     {"rows", rowsOf(view)}};
            const QJsonObject o = describe(w);
            if (!o.isEmpty())
                widgets << o;
        }
        windows << QJsonObject{{"class", className},
                               {"title", window->windowTitle()},
                               {"rect", rectOf(globalRect(window))},
                               {"active", window->isActiveWindow()},
                               {"widgets", widgets},
                               {"lists", lists}};
    }
    const QString folder = qEnvironmentVariable("KV_TEXT_PROBE_DIR");
    QSaveFile file(folder + QString("/%1.json").arg(QCoreApplication::applicationPid()));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(QJsonObject{{"windows", windows}}).toJson(QJsonDocument::Compact));
    file.commit();
}

void startProbe()
{
    if (qEnvironmentVariableIsEmpty("KV_TEXT_PROBE_DIR") ||
        !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QDir().mkpath(qEnvironmentVariable("KV_TEXT_PROBE_DIR"));
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, writeSnapshot);
    timer->start(200);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
