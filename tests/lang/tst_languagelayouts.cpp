// The program's dialogs, bars and panels in each of its languages: every text
// fits its widget (a longer translation gets room, it is not cut off; an
// edit's placeholder included) and keeps off the edge of its panel, the
// title bar's tabs lie over none of its controls, none is left in English
// where the catalogue has it translated, and texts of one kind draw alike,
// in every catalogue of src/lang. The test takes the scale
// of the screen it runs on as the program does at its start, and is run on
// each screen size the program is used on (tests/lang/CMakeLists.txt).
#include <QtTest>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDir>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTranslator>

#include "apprig.h"
#include "catalogue.h"
#include "screenshots.h"
#include "textfit.h"

#include "customui/doccamera/idcardframe.h"
#include "customui/doccamera/idoccameraleftbar.h"
#include "customui/doccamera/idoccameraparameter.h"
#include "customui/doccamera/idoccamerapopupbar.h"
#include "customui/docscan/idocscan.h"
#include "customui/docscan/idocscanleftbar.h"
#include "customui/document/ibackupframe.h"
#include "customui/document/ibatchframe.h"
#include "customui/document/icapturewidget.h"
#include "customui/document/iconvertwidget.h"
#include "customui/document/idocument.h"
#include "customui/document/idocumentrightbar.h"
#include "customui/document/ifilterwidget.h"
#include "customui/document/ihomewidget.h"
#include "customui/document/ijumpframe.h"
#include "customui/document/iocrframe.h"
#include "customui/document/iocrwidget.h"
#include "customui/document/ioutputrows.h"
#include "customui/document/iparameterwidget.h"
#include "customui/document/ipdfframe.h"
#include "customui/document/irenamewidget.h"
#include "customui/document/irotatewidget.h"
#include "customui/document/iunifiedformatwidget.h"
#include "customui/document/iwatermarkwidget.h"
#include "customui/scanner/iscannerleftbar.h"
#include "customui/scanner/iscannerpopupbar.h"
#include "customui/scanner/iscannersettingframe.h"
#include "customui/utils/icamerasettingframe.h"
#include "customui/utils/icontinuouscameraframe.h"
#include "customui/utils/icontinuouscamerasettingframe.h"
#include "customui/utils/ihotkeylineedit.h"
#include "customui/utils/irecordvideoframe.h"
#include "customui/utils/isettingframe.h"
#include "customui/visualizer/iboardtoolbar.h"
#include "customui/visualizer/ivisualizerleftbar.h"
#include "customui/visualizer/ivisualizerpopupbar.h"
#include "iglobals.h"
#include "ota/ionlineprogressframe.h"
#include "widgets/icolordialog.h"
#include "widgets/iedittitle.h"
#include "widgets/imsgbox.h"
#include "widgets/itexticonbutton.h"
#include "testpaths.h"
#include "workspacerig.h"

namespace {

// The language id's catalogue installed, and the globals set as at the
// program's start (the title among them is set after the language is loaded),
// the scale factors from this screen among them.
bool useLanguage(QTranslator &translator, const QString &id)
{
    if (!translator.load(kvtest::testPath("KV_LANG_BUILD_DIR") + "/" + id + ".qm"))
        return false;
    QCoreApplication::installTranslator(&translator);
    InitGlobalVariable();
    IApplication::computeScaleFactors(QGuiApplication::primaryScreen()->geometry(), g_scaleX, g_scale,
                                      g_scaleY);
    g_langId = id;
    // The quality a fresh installation shows on the Format page.
    g_mjpgCompres = 100;
    return true;
}

// One row per catalogue in src/lang.
void languageRows()
{
    QTest::addColumn<QString>("id");
    const QStringList catalogues =
        QDir(kvtest::testPath("KV_LANG_SOURCE_DIR")).entryList({"*.ts"}, QDir::Files, QDir::Name);
    QVERIFY(!catalogues.isEmpty());
    for (const QString &file : catalogues)
        QTest::newRow(qPrintable(file)) << QFileInfo(file).completeBaseName();
}

// Screenshots are named after the screen too: each screen size runs the
// test on its own.
QString shotName(const QString &name)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    return QString("%1x%2-%3").arg(screen.width()).arg(screen.height()).arg(name);
}

// Where a visible text is cut off by its widget or runs to the edge of its
// panel, and where a widget is laid out narrower than its rows need (which
// squeezes them and gives a wrapping text in them too few lines).
QStringList clippedTexts(QWidget *top)
{
    QStringList clipped;
    QList<QWidget *> all = top->findChildren<QWidget *>();
    all.prepend(top);
    for (QWidget *w : qAsConst(all)) {
        if (!w->isVisible())
            continue;
        if (kvtest::clipped(w) || kvtest::cutByParents(w))
            clipped << QString("\"%1\" cut off (%2 px wide at %3)")
                           .arg(kvtest::shownText(w))
                           .arg(w->width())
                           .arg(w->mapTo(top, QPoint(0, 0)).x());
        else if (kvtest::reachesPanelEdge(w))
            clipped << QString("\"%1\" runs to the edge of its panel (%2 px wide at %3)")
                           .arg(kvtest::shownText(w))
                           .arg(w->width())
                           .arg(w->mapTo(top, QPoint(0, 0)).x());
        if (kvtest::squeezed(w))
            clipped << QString("%1 %2 px wide, its rows need %3")
                           .arg(w->metaObject()->className())
                           .arg(w->width())
                           .arg(w->layout()->totalMinimumSize().width());
    }
    return clipped;
}

// Where one shown widget lies over another that is not its own part (a
// layout keeps its widgets apart; one laid over another, as the title bar's
// tabs over its row, can cover it).
QStringList overlaps(QWidget *top)
{
    QList<QWidget *> leaves;
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        bool leaf = true;
        for (QWidget *child : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            leaf = leaf && !child->isVisible();
        if (leaf)
            leaves << w;
    }
    const auto describe = [](QWidget *w) {
        const QString text = kvtest::shownText(w);
        return text.isEmpty() ? QString(w->metaObject()->className()) : '"' + text + '"';
    };
    QStringList found;
    for (int i = 0; i < leaves.size(); ++i) {
        const QRect a(leaves[i]->mapTo(top, QPoint(0, 0)), leaves[i]->size());
        for (int j = i + 1; j < leaves.size(); ++j) {
            const QRect b(leaves[j]->mapTo(top, QPoint(0, 0)), leaves[j]->size());
            if (a.intersects(b))
                found << QString("%1 at %2-%3 over %4 at %5-%6")
                             .arg(describe(leaves[i]))
                             .arg(a.left())
                             .arg(a.right())
                             .arg(describe(leaves[j]))
                             .arg(b.left())
                             .arg(b.right());
        }
    }
    return found;
}

// The weight classes (the font's own, 400 regular, 200 extra light) of the
// faces a label's text is drawn with: a character its family lacks comes
// from another family, drawn with that family's face.
QSet<int> drawnWeights(const QLabel *label)
{
    // Format characters (a zero-width space that lets a line break) draw
    // nothing.
    static const QRegularExpression format("\\p{Cf}");
    QString text = kvtest::plainText(label->text());
    text.remove(format);
    QTextLayout layout(text, label->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QSet<int> weights;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QByteArray os2 = run.rawFont().fontTable("OS/2");
        if (os2.size() >= 6)
            weights << (uchar(os2.at(4)) << 8 | uchar(os2.at(5)));
    }
    return weights;
}

// The texts of top not drawn alike although of one kind: the texts asked
// for at a regular weight drawn at more than one weight, the option
// buttons' texts in more than one colour.
QStringList unlikeTexts(QWidget *top)
{
    QMap<int, QStringList> byWeight;
    // Unchecked and checked options apart: a checked one has a colour of its
    // own.
    QMap<QString, QStringList> optionsByColour[2];
    for (QLabel *label : top->findChildren<QLabel *>()) {
        const QString text = kvtest::plainText(label->text()).trimmed();
        if (!label->isVisible() || text.isEmpty() || label->font().weight() >= QFont::DemiBold)
            continue;
        for (int weight : drawnWeights(label))
            byWeight[weight] << text;
        if (auto *option = qobject_cast<ITextIconButton *>(label->parentWidget()))
            optionsByColour[option->isChecked()][label->palette().color(label->foregroundRole()).name()]
                << text;
    }
    QStringList unlike;
    const auto describe = [](const auto &groups) {
        QStringList parts;
        for (auto group = groups.begin(); group != groups.end(); ++group)
            parts << QString("%1: %2").arg(group.key()).arg(group.value().mid(0, 4).join(", "));
        return parts.join(" | ");
    };
    if (byWeight.size() > 1)
        unlike << "regular texts drawn at weights " + describe(byWeight);
    for (const auto &colours : optionsByColour) {
        if (colours.size() > 1)
            unlike << "option texts in colours " + describe(colours);
    }
    return unlike;
}

// What the program shows as it stands in every language: names of formats
// and fonts, units, and examples of file names (they hold digits).
bool shownAsItStands(const QString &text)
{
    static const QSet<QString> names{"word", "excel", "pdf", "txt", "tif", "tiff", "jpg",    "png",
                                     "bmp",  "mp4",   "flv", "avi", "mov", "px",   "w(mm):", "h(mm):"};
    static const QRegularExpression digit("\\d");
    return names.contains(text.toLower()) || text.contains(digit) ||
           QFontDatabase().families().contains(text);
}

bool shownAsWritten(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<QAbstractItemView *>(p))
            return true;
    }
    return false;
}

struct Piece
{
    const char *name;
    std::function<QWidget *()> make;
    // What else the piece must show, as problems; none when not given.
    std::function<QStringList(QWidget *)> check = nullptr;
};

// The fields of one form start at one x, however long the names before them
// are.
QStringList fieldsLineUp(QWidget *window, const QList<QLineEdit *> &fields)
{
    QSet<int> starts;
    for (QLineEdit *field : fields)
        starts << field->mapTo(window, QPoint(0, 0)).x();
    if (starts.size() == 1)
        return {};
    QStringList xs;
    for (int x : starts)
        xs << QString::number(x);
    return {"fields of one form start at x = " + xs.join(", ")};
}

// The Storage page's three folders.
QStringList foldersLineUp(QWidget *widget)
{
    auto *settings = static_cast<ISettingFrame *>(widget);
    return fieldsLineUp(settings,
                        {settings->photoPathEdit(), settings->videoPathEdit(), settings->documentPathEdit()});
}

// A document dialog's file name and folder.
QStringList outputRowsLineUp(QWidget *widget)
{
    auto *rows = widget->findChild<IOutputRows *>();
    if (!rows)
        return {"no file name and folder rows"};
    return fieldsLineUp(widget, {rows->nameEdit(), rows->folderEdit()});
}

// The title bar across the maximised main window, as the Document Camera
// screen shows it: its tab checked and the resolution list with the
// camera's 16:9 sizes (the virtual camera's).
QWidget *titleBar(IApplication *app)
{
    {
        QMutexLocker locker(&g_currentResolutionLock);
        g_cameraInfo.resolutions.clear();
        for (const QSize &size : {QSize(640, 480), QSize(1280, 720), QSize(1280, 960), QSize(1600, 1200),
                                  QSize(1920, 1080), QSize(2048, 1536), QSize(2592, 1944), QSize(3840, 2160)})
            g_cameraInfo.resolutions << CameraResolution(size.width(), size.height());
    }
    const int mode = g_currentMode;
    g_currentMode = 2;
    auto *title = new IEditTitle(app, nullptr);
    title->updateResolutionList();
    title->setCurrentTab(2);
    g_currentMode = mode;
    title->setFixedWidth(QGuiApplication::primaryScreen()->availableGeometry().width());
    return title;
}

// The document-scan screen under the title bar of the maximised main window,
// in Book mode, which offers all three scan types.
QWidget *docScanScreen(IApplication *app)
{
    const bool stillPin = g_stillCaptureMode;
    const int scanMode = g_docscanMode;
    g_stillCaptureMode = true;
    auto *screen = new IDocScan(4, app, nullptr);
    screen->slScannerMode(ScannerModeBook);
    g_stillCaptureMode = stillPin;
    g_docscanMode = scanMode;
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    screen->setFixedSize(desktop.width(), desktop.height() - int(40 * g_scale));
    return screen;
}

QList<Piece> pieces()
{
    IApplication *app = kvtest::application();
    auto settingsPage = [app](int page) {
        return [app, page]() -> QWidget * {
            auto *d = new ISettingFrame(app, nullptr);
            d->navigationButton(page)->click();
            return d;
        };
    };
    return {
        {"settings-general", settingsPage(0)},
        {"settings-format", settingsPage(1)},
        {"settings-storage", settingsPage(2), foldersLineUp},
        {"settings-hotkey", settingsPage(4)},
        {"ocr", [app] { return new IOcrFrame(app, nullptr); }, outputRowsLineUp},
        {"pdf", [app] { return new IPdfFrame(app, nullptr); }, outputRowsLineUp},
        {"camera-settings", [app] { return new ICameraSettingFrame(app, 2, nullptr); }},
        {"continuous-settings", [app] { return new IContinuousCameraSettingFrame(app, nullptr); }},
        {"continuous-end", [app] { return new IContinuousCameraFrame(app, nullptr); }},
        {"record-end", [app] { return new IRecordVideoFrame(app, nullptr); }},
        {"backup", [app] { return new IBackupFrame(app, nullptr); }},
        {"jump", [app] { return new IJumpFrame(app, nullptr); }},
        {"idcard", [app] { return new IDCardFrame(app, nullptr); }},
        {"scanner-settings", [app] { return new IScannerSettingFrame(app, "Scan Settings", nullptr); }},
        {"online-progress", [app] { return new IOnlineProgressFrame(app, nullptr); }},
        {"colour-dialog", [] { return new IColorDialog(nullptr); }},
        {"question", [] { return new IMsgBox("?", 1, g_appTitle, nullptr); }},
        {"question-save", [] { return new IMsgBox("?", 5, g_appTitle, nullptr); }},
        {"doccamera-leftbar", [app] { return new IDoccameraLeftbar(app, nullptr); }},
        {"doccamera-popupbar", [app] { return new IDoccameraPopupbar(app, nullptr); }},
        {"doccamera-parameter", [app] { return new IDoccameraParameter(app, nullptr); }},
        {"scanner-leftbar", [app] { return new IScannerLeftBar(app, nullptr); }},
        {"scanner-popupbar", [app] { return new IScannerPopupbar(app, nullptr); }},
        {"docscan-leftbar", [app] { return new IDocScanLeftBar(app, nullptr); }},
        {"visualizer-leftbar", [app] { return new IVisualizerLeftbar(app, nullptr); }},
        {"visualizer-popupbar", [app] { return new IVisualizerPopupbar(app, nullptr); }},
        {"board-toolbar", [app] { return new IBoardToolBar(app, nullptr); }},
        {"batch-home", [app] { return new IHomeWidget(app, nullptr); }},
        {"batch-convert", [app] { return new IConvertWidget(app, nullptr); }},
        {"batch-rename", [app] { return new IRenameWidget(app, nullptr); }},
        {"batch-rotate", [app] { return new IRotateWidget(app, nullptr); }},
        {"batch-size", [app] { return new IUnifiedFormatWidget(app, nullptr); }},
        {"batch-watermark", [app] { return new IWatermarkWidget(app, nullptr); }},
        {"batch-colour", [app] { return new IFilterWidget(app, nullptr); }},
        {"batch-balance", [app] { return new IParameterWidget(app, nullptr); }},
        {"batch-crop", [app] { return new ICaptureWidget(app, nullptr); }},
        {"batch-ocr", [app] { return new IOcrWidget(app, nullptr); }},
        {"title-bar", [app] { return titleBar(app); }, overlaps},
        {"docscan", [app] { return docScanScreen(app); }},
    };
}

// The File Processing tools with options of their own, by page id.
const QList<QPair<int, const char *>> kToolPanels{
    {0, "home"},    {1, "ocr"},       {2, "convert"}, {3, "rename"},  {5, "print"}, {6, "colour"},
    {7, "balance"}, {9, "watermark"}, {11, "crop"},   {12, "rotate"}, {13, "size"}};

} // namespace

class TestLanguageLayouts : public QObject
{
    Q_OBJECT
private slots:
    void textsFitAndAreTranslated_data() { languageRows(); }
    void textsFitAndAreTranslated()
    {
        QFETCH(QString, id);
        QTranslator translator;
        QVERIFY(useLanguage(translator, id));
        const kvtest::Catalogue catalogue =
            kvtest::readCatalogue(kvtest::testPath("KV_LANG_SOURCE_DIR") + "/" + id + ".ts");
        QSet<QString> translations, english;
        for (const kvtest::CatalogueEntry &e : catalogue.entries)
            translations += QSet<QString>(e.translations.begin(), e.translations.end());
        for (const kvtest::CatalogueEntry &e : catalogue.entries) {
            if (!e.translations.isEmpty() && e.translations.first() != e.source &&
                !translations.contains(e.source))
                english << e.source;
        }

        const bool chinese = id == "2052" || id == "1028";
        static const QRegularExpression latinWord("[A-Za-z]{2,}");
        QStringList problems;
        // All shown at once: the windows come up together.
        const QList<Piece> all = pieces();
        std::vector<std::unique_ptr<QWidget>> widgets;
        for (const Piece &piece : all) {
            widgets.emplace_back(piece.make());
            widgets.back()->show();
        }
        for (const auto &widget : widgets)
            QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        for (int i = 0; i < all.size(); ++i) {
            const Piece &piece = all.at(i);
            QWidget *widget = widgets.at(size_t(i)).get();
            QStringList found = clippedTexts(widget) + unlikeTexts(widget);
            if (piece.check)
                found += piece.check(widget);
            for (const QString &problem : qAsConst(found))
                problems << QString(piece.name) + ": " + problem;
            const QList<QWidget *> children = widget->findChildren<QWidget *>();
            for (QWidget *w : children) {
                const QString text = w->isVisible() ? kvtest::shownText(w).trimmed() : QString();
                // Rows of a list show their names as written (the recognition
                // languages of the OCR dialog).
                // A Chinese dialog has no Latin words but those its catalogue
                // gives and the names of formats, shown as they stand.
                const bool foreign = chinese && text.contains(latinWord) && !translations.contains(text) &&
                                     !shownAsItStands(text) && !qobject_cast<QLineEdit *>(w);
                if ((english.contains(text) || foreign) && !shownAsWritten(w))
                    problems << QString(piece.name) + ": in English \"" + text + "\"";
            }
            kvtest::screenshot(widget, shotName("layout-" + id + "-" + piece.name));
        }
        widgets.clear();
        QCoreApplication::removeTranslator(&translator);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // The Hotkey page names the space bar in the language, as its catalogue
    // does; the stored hotkey stays "Space".
    void hotkeyPageNamesTheSpaceBar_data() { languageRows(); }
    void hotkeyPageNamesTheSpaceBar()
    {
        QFETCH(QString, id);
        QTranslator translator;
        QVERIFY(useLanguage(translator, id));
        g_takePhotoHotkey = "Space";
        ISettingFrame settings(kvtest::application(), nullptr);
        settings.navigationButton(4)->click();
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        kvtest::screenshot(&settings, shotName("layout-" + id + "-settings-hotkey-space"));
        const QString shown = settings.findChild<IHotkeyLineedit *>()->text();
        QCoreApplication::removeTranslator(&translator);

        QString space;
        const kvtest::Catalogue catalogue =
            kvtest::readCatalogue(kvtest::testPath("KV_LANG_SOURCE_DIR") + "/" + id + ".ts");
        for (const kvtest::CatalogueEntry &e : catalogue.entries) {
            if (e.context == "IHotkeySetting" && e.source == "Space")
                space = e.translations.value(0);
        }
        QVERIFY2(!space.isEmpty(), "the catalogue does not name the space bar");
        if (!catalogue.language.startsWith("en"))
            QVERIFY2(space != "Space", "the catalogue leaves the space bar in English");
        QCOMPARE(shown, space);
        QCOMPARE(g_takePhotoHotkey, QString("Space"));
    }

    // Each File Processing panel in the right bar as the smallest main window
    // has it on this screen: every text the bar shows whole, none reaching
    // past its edge or under its bottom, texts of one kind drawn alike. One
    // bar goes through the panels as the user opens them: each from the home
    // panel.
    void toolPanelsFitTheRightBar_data() { languageRows(); }
    void toolPanelsFitTheRightBar()
    {
        QFETCH(QString, id);
        const QSize barSize = smallestRightBar();
        QVERIFY(!barSize.isEmpty());
        QTranslator translator;
        QVERIFY(useLanguage(translator, id));
        QStringList problems;
        QList<QPixmap> shots;
        IDocumentRightBar bar(kvtest::application(), nullptr);
        bar.setFixedSize(barSize);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        for (const auto &panel : kToolPanels) {
            bar.setPage(0);
            bar.setPage(panel.first);
            QCoreApplication::processEvents();
            for (const QString &problem : clippedTexts(&bar) + unlikeTexts(&bar))
                problems << QString(panel.second) + ": " + problem;
            shots << bar.grab();
        }
        // All of a language's panels side by side, to be looked at in one.
        QImage sheet(barSize.width() * shots.size(), barSize.height(), QImage::Format_RGB32);
        sheet.fill(Qt::darkGray);
        QPainter painter(&sheet);
        for (int i = 0; i < shots.size(); ++i)
            painter.drawPixmap(i * barSize.width(), 0, shots.at(i));
        painter.end();
        sheet.save(kvtest::shotFolder() + "/" + shotName("panels-" + id) + ".png");
        QCoreApplication::removeTranslator(&translator);
        for (const QString &problem : qAsConst(problems))
            qWarning().noquote() << problem;
        QVERIFY2(problems.isEmpty(), qPrintable(QString("%1 texts cut off or unlike").arg(problems.size())));
    }

private:
    // The right bar's size in the main window at its smallest, measured once.
    QSize smallestRightBar()
    {
        if (m_rightBar.isEmpty()) {
            MainFrame *frame = kvtest::workspaceFrame(m_dir.path() + "/startup");
            if (!frame)
                return QSize();
            frame->showNormal();
            frame->resize(frame->minimumSize());
            IDocumentRightBar *bar = kvtest::application()->getDocument()->rightBar();
            if (!QTest::qWaitFor([&] { return frame->size() == frame->minimumSize() && bar->isVisible(); }))
                return QSize();
            m_rightBar = bar->size();
            frame->hide();
        }
        return m_rightBar;
    }

    QTemporaryDir m_dir;
    QSize m_rightBar;
};

KV_APP_TEST_MAIN(TestLanguageLayouts)
#include "tst_languagelayouts.moc"
