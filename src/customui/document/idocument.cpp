/*
 * Runs the document workspace: a list of picture entries with a header, a board that shows the
 * current entry, and a bar of tool pages. Clicks arrive as numeric ids and are turned into list,
 * file, scan or print actions, while the list's own signals keep the board and the count labels in
 * step. Opening a tool page puts the list into edit mode, and the first page that overwrites
 * pictures offers a backup before it opens. Scans are requested through shared settings, which
 * have to be written under their lock before the capture screen opens. Printing checks the pages
 * first, then paints the readable ones whenever the preview asks for them.
 */
#include "customui/document/idocument.h"

#include "customui/document/ibackupframe.h"
#include "customui/document/ibatchframe.h"
#include "customui/document/idocumentboard.h"
#include "customui/document/idocumentrightbar.h"
#include "customui/document/iocrframe.h"
#include "customui/document/ijumpframe.h"
#include "customui/document/ipdfframe.h"
#include "customui/document/iprintpreviewdialog.h"
#include "customui/utils/iimglist.h"
#include "iapplication.h"
#include "iglobals.h"
#include "isettingslock.h"
#include "iimagetansformthread.h"
#include "ireplacingfile.h"
#include "customui/utils/imainwindow.h"
#include "widgets/iitoolbutton.h"
#include "widgets/imsgbox.h"
#include "widgets/itimemsgbox.h"
#include "picturechecks.h"
#include "picturescale.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

// The icons live in the static core library; nothing else would pull their
// resource objects into a program that shows the workspace.
static void initDocumentResources()
{
    // The macro declares a function of the global namespace, so this helper has to stay outside
    // the unnamed namespace below.
    Q_INIT_RESOURCE(document2);
    Q_INIT_RESOURCE(docscan);
    Q_INIT_RESOURCE(utils);
    Q_INIT_RESOURCE(widgets);
}

namespace {

enum HeaderButton {
    AddFilesId = 0,
    OpenDirectoryId = 1,
    DeleteFilesId = 2,
    CheckAllId = 3,
    CheckLeftId = 4,
    CheckRightId = 5
};
// These ids overlap with HeaderButton but never meet it: they come with the list's sgButtonClick
// and go to onListItemButton, while header ids come with this frame's sgButtonClick and go to
// slImgListButtonClick.
enum EntryAction { ReplacementScan = 0, ScanInsertion = 1, FileReplacement = 2, FileInsertion = 3 };
constexpr int PrintPage = 5;

// The tool pages whose Apply writes its results over the original pictures
// (colour mode, colour balance, watermark, crop, rotate, unified size); OCR,
// format conversion and renaming write new files and change no original.
bool replacesOriginals(int id)
{
    return id == 6 || id == 7 || id == 9 || id == 11 || id == 12 || id == 13;
}

// Names tried for an inserted page: base-i0 .. base-i99.
constexpr int kInsertionNames = 100;
// Pages checked between two looks at the event queue.
constexpr int kPrintBatch = 20;

// Keeps the print preview from drawing its sheets while they are painted
// anew: it plays them from the printer's pages, which a new painting deletes
// and remakes, so a look at the event queue meanwhile would draw from freed
// pages. Drawn again once the painting is done.
class SheetsHeld : public QObject
{
public:
    // Paint events of a QGraphicsView go to its viewport, so the filter sits there and not on the
    // view. Only views that exist at this moment are held.
    explicit SheetsHeld(QWidget *preview)
    {
        for (QGraphicsView *view : preview->findChildren<QGraphicsView *>()) {
            view->viewport()->installEventFilter(this);
            m_sheets << view->viewport();
        }
    }

    // A viewport may have been deleted during the painting; its QPointer is then null and is
    // passed over. update() asks for the repaint that the filter swallowed.
    ~SheetsHeld() override
    {
        for (const QPointer<QWidget> &sheets : qAsConst(m_sheets)) {
            if (sheets) {
                sheets->removeEventFilter(this);
                sheets->update();
            }
        }
    }

    SheetsHeld(const SheetsHeld &) = delete;
    SheetsHeld &operator=(const SheetsHeld &) = delete;

protected:
    // Returning true ends the event here. Everything but Paint passes on, so resizing and layout
    // still work while the sheets are held.
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Paint; }

private:
    QList<QPointer<QWidget>> m_sheets;
};

void toast(const QString &text)
{
    ITimeMsgBox::instance()->showMessage(text, 1000, -1000, -1000);
}

QString noSelectionText()
{
    return QCoreApplication::translate("IDocument", "Please select the list file on the left first");
}

// The path without its suffix.
QString withoutSuffix(const QString &path)
{
    // Only the last suffix goes: "scans/a.b.jpg" becomes "scans/a.b". A bare "a.jpg" becomes
    // "./a", since its path is ".".
    const QFileInfo info(path);
    return info.path() + "/" + info.completeBaseName();
}

QImage listThumbnail(const QString &path)
{
    const int side = int(150 * g_scale);
    // An unreadable file gives a null image, which is returned as it is and never scaled.
    const QImage picture = loadLocalImage(path);
    return picture.isNull() ? picture : smoothScaled(picture, side, side);
}

// A copy that is complete before it is there under its name, checked by its
// size; an existing target is never replaced.
bool copyNewFile(const QString &source, const QString &target)
{
    if (QFileInfo::exists(target))
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    IReplacingFile out(target);
    const QByteArray bytes = in.readAll();
    // The name is looked up a second time because another program may have taken it while the
    // bytes were read and written. Returning here skips the commit.
    if (!out.writeAll(bytes) || QFileInfo::exists(target))
        return false;
    // Empty files are allowed, so a source of zero bytes still counts as copied. A read that broke
    // off early shows up as a difference in size and returns false.
    return out.commit(IReplacingFile::Empty::Allowed) && QFileInfo(target).size() == in.size();
}

} // namespace

IDocument::IDocument(int pageType, IApplication *app, QWidget *parent)
    : IBaseFrame(parent), m_pageType(pageType), m_app(app)
{
    // Has to run before createHeader, whose buttons load their icons from these resources.
    initDocumentResources();
    setAcceptDrops(true);
    setBackgroundColor(QColor(245, 245, 245));
    m_list = new IImgList(0, this);
    m_header = createHeader();
    m_board = new IDocumentBoard(app, this);
    m_rightBar = new IDocumentRightBar(app, this);

    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(m_header);
    left->addWidget(m_list, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(left);
    layout->addWidget(m_board, 1);
    layout->addWidget(m_rightBar);

    // The header's buttons report through the signal this frame inherits, hence a connection from
    // the object to itself.
    connect(this, &IBaseFrame::sgButtonClick, this, &IDocument::slImgListButtonClick);
    connect(m_board, &IDocumentBoard::sgClickOnBoard, this, &IDocument::hideFrames);
    connect(m_rightBar, &IDocumentRightBar::sgSwitchPage, this, &IDocument::switchPage);
    // The flag is ignored; the labels are filled from the list's own counts.
    connect(m_list, &IImgList::sgHasSelect, this, [this](bool) { updateCountLabels(); });
    // Only the emptied list is handled here. A picture to show reaches the board through
    // sgCurrentImg.
    connect(m_list, &IImgList::sgHasItem, this, [this](bool has) {
        if (!has)
            m_board->clear();
    });
    connect(m_list, &IImgList::sgCurrentImg, m_board, &IDocumentBoard::showImages);
    connect(m_list, &IImgList::sgCountChange, this, &IDocument::setCountLabels);
    connect(m_list, &IImgList::sgButtonClick, this, &IDocument::onListItemButton);
}

IDocument::~IDocument()
{
    qDebug() << "delete IDocument--->";
}

// Builds the two header rows and, on the way, sets m_checkedLabel and m_totalLabel. The
// constructor connects the list's count signals only afterwards, so the labels exist before the
// first count arrives.
QWidget *IDocument::createHeader()
{
    auto *header = new QWidget(this);
    header->setFixedWidth(int(230 * g_scale));
    const QColor dark(51, 51, 51);
    // The texts come in as QT_TR_NOOP literals, which marks them for translation, and are looked
    // up here when the button is made.
    const auto button = [&](int id, const char *text, const char *icon) {
        return createTextButton(id, tr(text), icon, QSize(20, 20), Qt::ToolButtonIconOnly, dark, header);
    };
    const auto line = [&] { return createRoundLabel(2, QColor(230, 230, 230), header); };

    auto *switcher = createComboBox({tr("Files List"), tr("Books List")}, 26, getDefaultFont(), 26,
                                    getDefaultFont(), header);
    switcher->setObjectName("listSwitcher");
    // Room for the longer names some languages give the two lists (measured
    // with the box's style sheet in effect).
    switcher->ensurePolished();
    // At a scale of 1, a size hint of 130 gives a width of 130, while a hint of 80 is raised to
    // 100.
    switcher->setFixedWidth(qMax(int(100 * g_scale), switcher->sizeHint().width()));
    // In the variants that disable the box it stays at its first entry, so the list is never
    // narrowed to books from here.
    switcher->setEnabled(g_buildVariant != 1 && g_buildVariant != 4 && g_buildVariant != 6);
    // Index 0, "Files List", shows everything; index 1, "Books List", hides the entries that are
    // not books.
    connect(switcher, &QComboBox::currentTextChanged, this,
            [this, switcher] { m_list->setNonBookItemsHidden(switcher->currentIndex() != 0); });

    auto *rowOne = new QHBoxLayout;
    rowOne->addSpacing(int(15 * g_scale));
    rowOne->addWidget(switcher);
    rowOne->addStretch();
    rowOne->addWidget(button(AddFilesId, QT_TR_NOOP("Add Files"), ":/document2/document2/addFile.svg"));
    rowOne->addWidget(
        button(OpenDirectoryId, QT_TR_NOOP("Open Directory"), ":/document2/document2/openDir.svg"));
    rowOne->addWidget(button(DeleteFilesId, QT_TR_NOOP("Delete Files"), ":/document2/document2/delete.svg"));
    rowOne->addSpacing(int(15 * g_scale));

    m_checkedLabel = createColorLabel("0", dark, header);
    m_totalLabel = createColorLabel("0", QColor(153, 153, 153), header);
    m_checkedLabel->setObjectName("checkedLabel");
    m_totalLabel->setObjectName("totalLabel");
    auto *rowTwo = new QHBoxLayout;
    rowTwo->addSpacing(int(20 * g_scale));
    for (IIToolButton *b :
         {button(CheckAllId, QT_TR_NOOP("Check All/Inverse"), ":/document2/document2/selectAll.svg"),
          button(CheckLeftId, QT_TR_NOOP("Check Left All/Inverse"), ":/document2/document2/selectLeft.svg"),
          button(CheckRightId, QT_TR_NOOP("Check Right All/Inverse"),
                 ":/document2/document2/selectRight.svg")}) {
        // The pressed look carries no meaning for the slot: slImgListButtonClick ignores the
        // checked flag and calls the list's toggle on each click.
        b->setCheckable(true);
        rowTwo->addWidget(b);
    }
    rowTwo->addStretch();
    rowTwo->addWidget(m_checkedLabel);
    rowTwo->addWidget(createColorLabel("/", dark, header));
    rowTwo->addWidget(m_totalLabel);
    rowTwo->addSpacing(int(15 * g_scale));

    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(int(15 * g_scale));
    layout->addLayout(rowOne);
    layout->addSpacing(int(10 * g_scale));
    layout->addWidget(line());
    layout->addSpacing(int(10 * g_scale));
    layout->addLayout(rowTwo);
    layout->addSpacing(int(10 * g_scale));
    layout->addWidget(line());
    return header;
}

IBatchFrame *IDocument::batchFrame() const
{
    return m_rightBar ? m_rightBar->batchFrame() : nullptr;
}

bool IDocument::isEditing() const
{
    return m_list->isEditMode();
}

// -1 means there is no batch frame and is kept apart from 0, the home page.
int IDocument::currentToolPage() const
{
    return batchFrame() ? batchFrame()->currentPage() : -1;
}

// ---- header ---------------------------------------------------------------------

void IDocument::slImgListButtonClick(bool checked, QVariant id)
{
    Q_UNUSED(checked)
    switch (id.toInt()) {
    case AddFilesId: {
        // Raised only while the modal dialog runs its own event loop, and lowered before the
        // import starts. The other file dialogs below do the same.
        g_dialogOpen = true;
        const QStringList files =
            QFileDialog::getOpenFileNames(nullptr, tr("Import File"), QString(), getImageFilters().join(' '));
        g_dialogOpen = false;
        if (!files.isEmpty())
            importFiles(files);
        break;
    }
    case OpenDirectoryId:
        openUrl(g_photoPath);
        break;
    case DeleteFilesId:
        // Tested first, so the question is never asked with nothing to delete.
        if (m_list->checkedCount() == 0) {
            toast(noSelectionText());
            break;
        }
        if (IMsgBox::showMessage(tr("Are you sure you want to delete this file?"), 0, g_appTitle, this) ==
            QMessageBox::Yes)
            m_list->deleteCheckedItems(false);
        break;
    case CheckAllId:
        m_list->toggleCheckAll();
        break;
    case CheckLeftId:
        m_list->toggleCheckLeft();
        break;
    case CheckRightId:
        m_list->toggleCheckRight();
        break;
    default:
        break;
    }
}

void IDocument::setCountLabels(int checked, int total)
{
    m_checkedLabel->setText(QString::number(checked));
    m_totalLabel->setText(QString::number(total));
    m_checkedLabel->adjustSize();
    m_totalLabel->adjustSize();
}

// For signals that bring no numbers; sgCountChange brings both and calls setCountLabels directly.
void IDocument::updateCountLabels()
{
    setCountLabels(m_list->checkedCount(), m_list->count());
}

// Decodes nothing itself: the paths go to the main window's image thread. Without an application,
// main window or thread, the call does nothing.
void IDocument::importFiles(const QStringList &files)
{
    IMainWindow *frame = m_app ? m_app->mainWindow() : nullptr;
    if (frame && frame->imageThread())
        frame->imageThread()->setDocumentImages(files);
}

void IDocument::dragEnterEvent(QDragEnterEvent *event)
{
    // Takes any drag with URLs; which of them are pictures is decided in dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void IDocument::dropEvent(QDropEvent *event)
{
    const QStringList patterns = getImageFilters();
    QStringList files;
    for (const QUrl &url : event->mimeData()->urls()) {
        const QString path = url.toLocalFile();
        // The suffix is lowered before the lookup, so "SCAN.JPG" is tested as "*.jpg"; the filters
        // must therefore be single lower-case patterns. A URL that is no local file gives an empty
        // path and is left out.
        if (!path.isEmpty() && patterns.contains("*." + QFileInfo(path).suffix().toLower()))
            files << path;
    }
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    importFiles(files);
    event->acceptProposedAction();
}

void IDocument::slDocumentImage(const QImage &image, const QString &path, const QImage &image2,
                                const QString &path2)
{
    m_list->appendItem(image, path, image2, path2);
}

// A visible PDF frame takes the progress first. Otherwise it goes to the batch frame, and only in
// document mode; in other cases the value is dropped.
void IDocument::slScheduleValue(int value)
{
    if (m_pdfFrame && m_pdfFrame->isVisible())
        m_pdfFrame->setScheduleValue(value);
    else if (g_currentMode == PageDocument && batchFrame())
        batchFrame()->setProgress(value);
}

void IDocument::slBatchReport(const BatchReport &report)
{
    m_batchReport = report;
    // A stopped PDF kept with the pages written so far is partial: said,
    // however it was stopped (the generator closed, the workspace left).
    const QString kept = report.stoppedText();
    // Put off to the next turn of the event loop, so whoever delivered the report gets control
    // back before the modal box opens. With this as the context, the call is dropped if the
    // workspace is deleted first.
    if (!kept.isEmpty())
        QTimer::singleShot(0, this, [this, kept] { IMsgBox::showInformation(kept, this); });
}

void IDocument::hideFrames() {}

void IDocument::showEvent(QShowEvent *event)
{
    // Runs once: m_firstShow is cleared before the board draws, so later showings leave the board
    // as it was.
    if ((g_buildVariant == 1 || g_buildVariant == 3 || g_buildVariant == 4) && m_firstShow && m_board &&
        m_list) {
        m_firstShow = false;
        m_board->showCurrent();
    }
    IBaseFrame::showEvent(event);
}

// ---- tool pages and edit mode -----------------------------------------------------

void IDocument::switchPage(int id)
{
    // Going home from an open page always works, or a user who unchecked
    // every entry there could not leave it.
    if (m_list->checkedCount() == 0 && !(id == 0 && currentToolPage() != 0)) {
        toast(noSelectionText());
        return;
    }
    // Printing is an action, not a page. It returns before the page and edit mode are touched, so
    // it can be chosen again and again.
    if (id == PrintPage) {
        QStringList pages;
        // Flattens the entries into one list of sheets; an entry without a second picture leaves
        // no empty path behind.
        for (const QStringList &entry : m_list->paths(true)) {
            for (const QString &path : entry) {
                if (!path.isEmpty())
                    pages << path;
            }
        }
        batchPrint(pages);
        return;
    }
    if (!m_board || !m_rightBar || !m_header || id == currentToolPage())
        return;
    // Read before setPage changes it. Going from 0 to 6 turns edit mode on and offers the backup,
    // 6 to 7 does neither, and 7 to 0 turns edit mode off. setEditMode has to come before the
    // backup test, because it clears m_backupOffered; in the other order the next replacing page
    // would ask again.
    const int current = currentToolPage();
    if (current == 0 && id != 0)
        setEditMode(true);
    else if (current != 0 && id == 0)
        setEditMode(false);
    // Asked once an edit session, before the first page that replaces the
    // originals opens.
    if (replacesOriginals(id) && !m_backupOffered) {
        // Set before the call, as the dialogs in there run an event loop and a second page switch
        // meanwhile must not ask again.
        m_backupOffered = true;
        offerBackup();
    }
    m_rightBar->setPage(id);
    m_board->showCurrent();
}

// While a tool page is open the header is disabled, so entries cannot be added, deleted or checked
// from it. Each change of mode also starts a new session for the backup offer.
void IDocument::setEditMode(bool on)
{
    m_header->setEnabled(!on);
    m_list->setEditMode(on);
    m_backupOffered = false;
}

// A setting of 0 asks first, 1 copies without asking, and other values do nothing. No result is
// returned: switchPage opens the page whatever comes of the backup.
void IDocument::offerBackup()
{
    if (g_backupPhoto == 0) {
        if (!m_backupFrame)
            m_backupFrame = new IBackupFrame(m_app, this);
        if (m_backupFrame->exec() == QDialog::Accepted)
            backupPictures();
    } else if (g_backupPhoto == 1) {
        backupPictures();
    }
}

// Copies the pages into a new folder named after the day, next to the day's own folder. Each page
// counts as copied or failed, and a single failure replaces the success message with the numbers.
void IDocument::backupPictures()
{
    const QList<QStringList> entries = m_list->paths(true);
    if (entries.isEmpty())
        return;
    const QString day = QDir::cleanPath(g_photoPath + "/" + QDate::currentDate().toString("yyyy-MM-dd"));
    QString folder;
    // Takes the first free number: with "-backup1" and "-backup2" present it stops at "-backup3".
    // With all 99 taken, the last one stays chosen.
    for (int i = 1; i <= 99; ++i) {
        folder = day + QString("-backup%1").arg(i);
        if (!QFileInfo::exists(folder))
            break;
    }
    QDir().mkpath(folder);
    int pictures = 0, failed = 0;
    for (const QStringList &entry : entries) {
        // value(0) is an empty string for an empty entry, which is then counted as a failed
        // picture instead of being passed over in silence.
        QStringList pages{entry.value(0)};
        if (entry.size() > 1 && !entry.last().isEmpty())
            pages << entry.last();
        for (const QString &page : pages) {
            ++pictures;
            // QFile::copy never overwrites. Two pages of the same file name from different folders
            // meet in the one backup folder, so the second fails and is counted.
            if (page.isEmpty() || !QFile::copy(page, folder + "/" + QFileInfo(page).fileName()))
                ++failed;
        }
    }
    if (failed > 0) {
        qDebug() << "backup incomplete:" << failed << "of" << pictures << "not copied to" << folder;
        IMsgBox::showInformation(tr("%1 of %2 pictures could not be backed up to %3.")
                                     .arg(failed)
                                     .arg(pictures)
                                     .arg(QDir::toNativeSeparators(folder)),
                                 this);
        return;
    }
    if (IMsgBox::showMessage(tr("The backup is successful. Open the backup directory?"), 0, g_appTitle,
                             this) == QMessageBox::Yes)
        openUrl(folder);
    toast(tr("The backup is successful"));
}

// ---- printing ---------------------------------------------------------------------

void IDocument::paintPrintPages(QPrinter *printer, const QStringList &paths)
{
    g_dialogOpen = true;
    QPainter painter(printer);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the size is taken, because the painter's origin is already the top left corner of the
    // printable area; adding the rectangle's own offset would apply the margins twice.
    const QRect target(QPoint(0, 0), printer->pageLayout().paintRectPixels(printer->resolution()).size());
    int printed = 0;
    for (int i = 0; i < paths.size(); ++i) {
        const QPixmap picture = loadLocalPixmap(paths.at(i), target.size());
        // No blank sheet stands in for it unseen.
        if (!picture.isNull()) {
            // A sheet is started before each drawn picture but the first. Of three paths with the
            // second unreadable, newPage runs once and two sheets come out, with no blank one at
            // the end.
            if (printed++ > 0)
                printer->newPage();
            // Centres the picture: 600 wide on a sheet 800 wide, it starts at 100.
            painter.drawPixmap((target.width() - picture.width()) / 2,
                               (target.height() - picture.height()) / 2, picture);
        }
        // A long run keeps the window drawn; a click waits for the end, so no
        // second painting starts inside this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 100);
    }
    g_dialogOpen = false;
}

// Checks the paths, tells in one message what will be missing, then runs the preview until it is
// closed. The painting happens inside the preview, on its request.
void IDocument::batchPrint(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    BatchReport report;
    report.pages = paths.size();
    QStringList readable;
    // Each file is one sheet: of a TIFF of more pages, its first.
    QStringList firstPagesOnly;
    {
        // The inner block ends the checks before a message box or the preview opens.
        PictureChecks checks(paths);
        for (int i = 0; i < paths.size(); ++i) {
            const PictureCheck check = checks.check(i);
            // One call does two things: it says whether the page can be used and keeps its fault
            // in the report, from which problemsText is made below.
            if (report.checkPicture(paths.at(i), check))
                readable << paths.at(i);
            if (check.fault == PictureFault::None && check.morePages) {
                // The pages are counted only for pictures flagged as having more. A file cut off
                // after 3 pages adds two lines, its count and the cut; one cut off after the first
                // adds only the second.
                const TiffPages pages = tiffPages(paths.at(i));
                const QString name = QFileInfo(paths.at(i)).fileName();
                if (pages.count() > 1)
                    firstPagesOnly << tr("%1 - %2 pages").arg(name).arg(pages.count());
                if (!pages.complete)
                    firstPagesOnly << QStringLiteral("%1 - %2").arg(
                        name,
                        BatchReport::reasonText(BatchReport::PagesCutOff, QString::number(pages.count())));
            }
            // A long list keeps the window drawn while its pages are checked.
            if (i > 0 && i % kPrintBatch == 0)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 100);
        }
    }
    // Stops here, so the preview is never opened without a sheet.
    if (readable.isEmpty()) {
        IMsgBox::showInformation(
            tr("Nothing is printed: none of the pages can be read.") + '\n' + report.problemsText(), this);
        return;
    }
    // Both notes are gathered into one box, so the user confirms once at most.
    QStringList notes;
    if (!report.complete())
        notes << tr("Pages that cannot be read are left out of the print.") + '\n' + report.problemsText();
    if (!firstPagesOnly.isEmpty())
        notes << tr("Of a TIFF of several pages only the first page is printed:") + '\n' +
                     firstPagesOnly.join('\n');
    if (!notes.isEmpty())
        IMsgBox::showInformation(notes.join(QStringLiteral("\n\n")), this);
    // Declared before the preview, which keeps a pointer to it: locals are destroyed in reverse
    // order, so the printer outlives the preview.
    QPrinter printer(QPrinter::ScreenResolution);
    IPrintPreviewDialog preview(&printer, nullptr, Qt::SubWindow | Qt::FramelessWindowHint);
    // The signal can come more than once, for instance after a change of page setup, and each time
    // the full list is painted. The paths are copied into the lambda; the preview can be held by
    // reference because exec() below returns before it goes out of scope.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [readable, &preview](QPrinter *target) {
        // Has to live through the whole painting, which looks at the event queue after each
        // picture; the sheets are released when the lambda ends.
        const SheetsHeld held(&preview);
        paintPrintPages(target, readable);
    });
    auto *dialog = new ICustomWidget(tr("Batch Print"), true, this);
    dialog->setMoveEnable(true);
    dialog->setFixedSize(int(750 * g_scale), int(800 * g_scale));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(int(10 * g_scale), int(40 * g_scale), int(10 * g_scale), int(10 * g_scale));
    layout->addWidget(&preview);
    const QPoint boardTop = m_board->mapToGlobal(QPoint(0, 0));
    // Centred over the board: a board 1000 wide and a dialog 750 wide leave 125 on the left.
    dialog->move(boardTop.x() + (m_board->width() - dialog->width()) / 2, boardTop.y() + int(45 * g_scale));
    // Accepting and rejecting both just end exec(); the result is not used.
    connect(&preview, &IPrintPreviewDialog::sgDone, dialog, &QDialog::accept);
    connect(dialog, &ICustomWidget::sgClose, dialog, &QDialog::reject);
    dialog->exec();
    layout->removeWidget(&preview);
    // The layout made the preview a child of the dialog. It lives on the stack, so it must be
    // detached before the dialog is deleted, or the dialog would delete it as well.
    preview.setParent(nullptr);
    dialog->deleteLater();
}

// Made at the first request and kept. pdfDialogVisible and slScheduleValue test the pointer
// instead of calling this, so asking about the frame does not create it.
IPdfFrame *IDocument::pdfFrame()
{
    if (!m_pdfFrame)
        m_pdfFrame = new IPdfFrame(m_app, this);
    return m_pdfFrame;
}

bool IDocument::pdfDialogVisible() const
{
    return m_pdfFrame && m_pdfFrame->isVisible();
}

void IDocument::composePdf(const QStringList &paths)
{
    pdfFrame()->setData(paths, 0);
}

IOcrFrame *IDocument::ocrFrame()
{
    if (!m_ocrFrame)
        m_ocrFrame = new IOcrFrame(m_app, this);
    return m_ocrFrame;
}

// ---- entry actions ------------------------------------------------------------------

void IDocument::onListItemButton(bool checked, const QVariant &id)
{
    Q_UNUSED(checked)
    switch (id.toInt()) {
    case ReplacementScan:
        replaceByScan();
        break;
    case ScanInsertion:
        insertByScan();
        break;
    case FileReplacement:
        replaceByFile();
        break;
    case FileInsertion:
        insertFiles();
        break;
    default:
        break;
    }
}

// Expects a main window, which both callers check, and the scan request already written to the
// shared settings. Where no capture will follow, g_documentScan is taken back, so that a later
// capture is not treated as the answer to this request.
void IDocument::openCaptureScreen()
{
    IMainWindow *frame = m_app->mainWindow();
    switch (g_buildVariant) {
    case 1:
        frame->switchMode(PageVisualizer, true);
        break;
    case 3:
    case 5:
        frame->switchMode(PageScanner, true);
        break;
    case 4:
    case 6:
        frame->switchMode(PageDoccamera, true);
        break;
    case 8:
        frame->switchMode(PageDocScan, true);
        break;
    case 0:
    case 7:
        if (!m_jumpFrame)
            m_jumpFrame = new IJumpFrame(m_app, this);
        // Closed without a choice: no capture may take the page's place.
        if (m_jumpFrame->exec() != QDialog::Accepted)
            setLockedSetting(g_documentScan, false);
        break;
    default:
        // No capture screen: nothing waits for a capture.
        setLockedSetting(g_documentScan, false);
        break;
    }
}

void IDocument::replaceByScan()
{
    // Without a current entry the list is empty and value(0) gives an empty string, which ends the
    // call here.
    const QStringList current = m_list->currentPaths();
    if (!m_app || !m_app->mainWindow() || current.value(0).isEmpty())
        return;
    {
        // The values belong together and are written under one lock, so a reader that takes it
        // never sees a half-made request. The block frees the lock before openCaptureScreen, which
        // may run a dialog and changes g_documentScan itself.
        std::lock_guard<std::mutex> lock(g_settingsLock);
        g_documentScan = true;
        g_documentScanType = 1;
        g_documentScanPair = current.size() > 1 && !current.at(1).isEmpty();
        g_documentScanPath = current.at(0);
    }
    openCaptureScreen();
}

void IDocument::insertByScan()
{
    const QStringList current = m_list->currentPaths();
    if (!m_app || !m_app->mainWindow() || current.value(0).isEmpty())
        return;
    QString base = withoutSuffix(current.at(0));
    // The mark of a left page is no part of the common name: after "a-l.jpg" the new page is
    // called "a-i0.jpg", not "a-l-i0.jpg".
    if (base.endsWith("-l"))
        base.chop(2);
    QString path;
    for (int i = 0; i < kInsertionNames && path.isEmpty(); ++i) {
        const QString candidate = base + QString("-i%1.").arg(i) + g_photoFormat;
        // A number is free only if neither the plain name nor the "-l" name exists. With
        // "a-i0-l.jpg" present, the next candidate is "a-i1.jpg".
        if (!QFileInfo::exists(candidate) &&
            !QFileInfo::exists(base + QString("-i%1-l.").arg(i) + g_photoFormat))
            path = candidate;
    }
    if (path.isEmpty()) {
        // Without a free name the capture would take the page's own name.
        IMsgBox::showInformation(tr("No more pages can be inserted after this page."), this);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(g_settingsLock);
        g_documentScan = true;
        // Type 2 passes a free name for a new page, where type 1 in replaceByScan passes the
        // page's own file.
        g_documentScanType = 2;
        g_documentScanPath = path;
    }
    openCaptureScreen();
}

void IDocument::replaceByFile()
{
    const QString old = m_list->currentPaths().value(0);
    if (old.isEmpty())
        return;
    g_dialogOpen = true;
    const QString chosen =
        QFileDialog::getOpenFileName(nullptr, tr("Import File"), QString(), getImageFilters().join(' '));
    g_dialogOpen = false;
    if (chosen.isEmpty())
        return;
    const QFileInfo chosenInfo(chosen);
    // The page's own file: nothing to replace.
    if (chosenInfo.canonicalFilePath() == QFileInfo(old).canonicalFilePath())
        return;
    // The page keeps its base name and takes the suffix of the chosen file. For "a.jpg", choosing
    // "b.jpg" gives "a.jpg" again, the first case below, and choosing "b.png" gives "a.png", one
    // of the other two.
    const QString target = withoutSuffix(old) + "." + chosenInfo.suffix();
    bool replaced = false;
    if (target == old) {
        // Same name: the new picture takes the old one's place in one step.
        QFile in(chosen);
        IReplacingFile out(target);
        if (in.open(QIODevice::ReadOnly))
            replaced = out.writeAll(in.readAll()) && out.commit(IReplacingFile::Empty::Allowed);
    } else if (QFileInfo::exists(target)) {
        // Another file has that name, maybe another entry's page.
        IMsgBox::showInformation(tr("The file %1 already exists.").arg(QFileInfo(target).fileName()), this);
        return;
    } else {
        // The new file is complete before the old one is removed, so a failed copy leaves the page
        // as it was. If only the removal fails, the replacement still counts and the old file is
        // merely logged.
        replaced = copyNewFile(chosen, target);
        if (replaced && !QFile::remove(old))
            qDebug() << "replaced page left behind:" << old;
    }
    if (!replaced) {
        IMsgBox::showInformation(tr("The file could not be replaced."), this);
        return;
    }
    // The entry and its thumbnail refer to the copy in the page's folder, not to the file that was
    // chosen.
    m_list->replaceCurrentItem(listThumbnail(target), target);
}

void IDocument::insertFiles()
{
    const QString current = m_list->currentPaths().value(0);
    if (current.isEmpty())
        return;
    g_dialogOpen = true;
    // A cancelled dialog gives an empty list: the loop does not run and no message appears.
    const QStringList files =
        QFileDialog::getOpenFileNames(nullptr, tr("Import File"), QString(), getImageFilters().join(' '));
    g_dialogOpen = false;
    const QString base = withoutSuffix(current);
    QStringList skipped;
    for (const QString &file : files) {
        const QString suffix = QFileInfo(file).suffix();
        QString target;
        // The search starts anew for each file and sees the copies made before it. Three JPG files
        // after "a.jpg" become "a-i0.jpg", "a-i1.jpg" and "a-i2.jpg"; a PNG among them gets
        // "a-i0.png", as names are compared with their suffix.
        for (int i = 0; i < kInsertionNames && target.isEmpty(); ++i) {
            const QString candidate = base + QString("-i%1.").arg(i) + suffix;
            if (!QFileInfo::exists(candidate))
                target = candidate;
        }
        // No free name, or the copy failed: the file is left out.
        if (target.isEmpty() || !copyNewFile(file, target)) {
            // One failure does not stop the rest; the names are collected for a single message at
            // the end.
            skipped << QFileInfo(file).fileName();
            continue;
        }
        // Reached only after the copy is complete, so the list gets no entry without a file.
        m_list->insertAtCurrentRow(listThumbnail(target), target);
    }
    if (!skipped.isEmpty())
        IMsgBox::showInformation(tr("These files could not be inserted: %1").arg(skipped.join(", ")), this);
}
