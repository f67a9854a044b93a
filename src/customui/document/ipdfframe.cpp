/*
 * Runs a modal dialog that turns a list of pictures into one PDF, TIF or OFD file. setData() fills
 * the list and opens the dialog, the buttons edit the list through onButtonClick(), and start()
 * hands path, pictures and options to the main window's image thread. Progress comes back through
 * setScheduleValue(), where 100, or 0 during a job, leads to finishJob(). m_images and the table
 * rows must keep the same length and order, as m_currentRow indexes both; it is -1 for no row. The
 * disabled Start button is the mark of a running job.
 */
#include "customui/document/ipdfframe.h"

#include "customui/document/idocument.h"
#include "customui/document/ioutputrows.h"
#include "iapplication.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "customui/utils/imainwindow.h"
#include "widgets/iitoolbutton.h"
#include "widgets/imsgbox.h"
#include "widgets/itexticonbutton.h"
#include "widgets/itimemsgbox.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTableWidget>

namespace {

// The loops in reset(), updatePreview() and start() run over UpId or AddId to ReverseId, so these
// ids must stay consecutive; a new id between them would be switched on and off with the list
// buttons.
enum ButtonId {
    AddId = 0,
    UpId = 1,
    DownId = 2,
    TopId = 3,
    BottomId = 4,
    DeleteId = 5,
    ClearId = 6,
    ReverseId = 7,
    OpenFolderId = 8,
    ChangeFolderId = 80,
    StartId = 9,
    OriginalSizeId = 10,
    CentredId = 11,
    AdaptiveId = 12,
    NoCompressionId = 13,
    LzwId = 14,
    JpegId = 15,
};

// The texts of one output kind. They are stored untranslated and go through tr() when shown; the
// suffix is used as it stands.
struct KindTexts
{
    const char *title;
    const char *suffix;
    const char *saved;
    const char *failed;
};

// The position is the kind: 0 PDF, 1 TIF, 2 OFD, as setData() and start() take it.
const KindTexts kKinds[] = {
    {QT_TRANSLATE_NOOP("IPdfFrame", "PDF Generator"), "pdf",
     QT_TRANSLATE_NOOP("IPdfFrame", "PDF file saved successfully!"),
     QT_TRANSLATE_NOOP("IPdfFrame", "The PDF file could not be saved!")},
    {QT_TRANSLATE_NOOP("IPdfFrame", "TIF Generator"), "tif",
     QT_TRANSLATE_NOOP("IPdfFrame", "TIF file saved successfully!"),
     QT_TRANSLATE_NOOP("IPdfFrame", "The TIF file could not be saved!")},
    {QT_TRANSLATE_NOOP("IPdfFrame", "OFD Generator"), "ofd",
     QT_TRANSLATE_NOOP("IPdfFrame", "OFD file saved successfully!"),
     QT_TRANSLATE_NOOP("IPdfFrame", "The OFD file could not be saved!")},
};

// Clamped, so an unknown kind cannot read outside the table: 5 gives the OFD texts, -1 the PDF
// ones.
const KindTexts &textsOf(int kind)
{
    return kKinds[qBound(0, kind, 2)];
}

void toast(const QString &text)
{
    ITimeMsgBox::topLevelInstance()->showMessage(text, 1000, -1000, -1000);
}

} // namespace

// The table must exist before its signal is connected, so initUI() comes first. reset() ends the
// set-up with the list buttons off.
IPdfFrame::IPdfFrame(IApplication *app, QWidget *parent)
    : ICustomWidget(tr("PDF Generator"), true, parent), m_app(app)
{
    setMoveEnable(true);
    initUI();
    connect(this, &ICustomWidget::sgClose, this, &IPdfFrame::onClose);
    // A new current row, whether clicked or set by selectRow(), arrives here and refreshes buttons
    // and preview. A null item leaves m_currentRow as it was.
    connect(m_table, &QTableWidget::currentItemChanged, this, [this](QTableWidgetItem *current) {
        if (!current)
            return;
        m_currentRow = current->tableWidget() ? current->row() : -1;
        updatePreview();
    });
    connect(this, &ICustomWidget::sgButtonClick, this, &IPdfFrame::onButtonClick);
    reset();
}

void IPdfFrame::initUI()
{
    setFixedWidth(int(830 * g_scale));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(30 * g_scale), int(60 * g_scale), int(30 * g_scale), int(30 * g_scale));
    layout->setSpacing(int(20 * g_scale));
    const QColor dark(51, 51, 51);

    auto *tools = new QHBoxLayout;
    tools->setSpacing(int(20 * g_scale));
    QColor hoverText = dark, hoverBack(221, 221, 221);
    hoverText.setAlpha(204);
    hoverBack.setAlpha(204);
    ITextIconButton *add = createTextIconButton(
        AddId, tr("Add picture"), ":/document2/document2/add1.svg", ":/document2/document2/add1.svg",
        ":/document2/document2/add1.svg", QSize(140, 30), false, 2, 4, 0, this);
    add->setTextColor(dark);
    add->setHoverTextColor(hoverText);
    add->setCheckedTextColor(hoverText);
    // This sheet replaces the button's own, so its icon keeps the plain look
    // here: framed, it grows and pushes the text out of the button.
    add->setStyleSheet(QString("ITextIconButton{background:rgb(221,221,221);border-radius:%1px;}"
                               "ITextIconButton:hover{background:%2;}"
                               "ITextIconButton QToolButton{border:none;background:transparent;}")
                           .arg(int(4 * g_scale))
                           .arg(getRgbaString(hoverBack)));
    tools->addWidget(add);
    tools->addStretch();
    const struct
    {
        int id;
        const char *text;
        const char *icon;
    } listButtons[] = {
        {UpId, QT_TR_NOOP("Move up"), ":/document2/document2/up1.svg"},
        {DownId, QT_TR_NOOP("Move down"), ":/document2/document2/down1.svg"},
        {TopId, QT_TR_NOOP("Top"), ":/document2/document2/top1.svg"},
        {BottomId, QT_TR_NOOP("Bottom"), ":/document2/document2/bottom1.svg"},
        {DeleteId, QT_TR_NOOP("Delete"), ":/document2/document2/delete1.svg"},
        {ClearId, QT_TR_NOOP("Clear"), ":/document2/document2/empty1.svg"},
        {ReverseId, QT_TR_NOOP("Reverse order"), ":/document2/document2/sort1.svg"},
    };
    for (const auto &b : listButtons)
        tools->addWidget(
            createImageButton(b.id, tr(b.text), b.icon, b.icon, b.icon, QSize(20, 20), false, true, this));
    tools->addStretch();
    layout->addLayout(tools);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(int(20 * g_scale));
    m_table = new QTableWidget(0, 2, this);
    m_table->setFont(getNormalFont(10));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalScrollBar()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(int(32 * g_scale));
    m_table->setHorizontalHeaderLabels({tr("NO."), tr("Image file")});
    m_table->horizontalHeader()->resizeSection(0, int(60 * g_scale));
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setStyleSheet("QHeaderView::section{background:#F5F5F5;color:#999999;}");
    m_table->setStyleSheet("QTableWidget{outline:0px;}QTableWidget::item{background:white;}"
                           "QTableWidget::item:selected{background:#cccccc;color:#ffffff}");
    m_preview = new QLabel(this);
    m_preview->setFixedSize(int(220 * g_scale), int(300 * g_scale));
    m_preview->setFont(getNormalFont(16));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setStyleSheet(
        QString("border: %1px solid #DDDDDD;background:white;color:#999999;").arg(g_scale));
    middle->addWidget(m_table);
    middle->addWidget(m_preview);
    layout->addLayout(middle);

    m_options = new QWidget(this);
    m_optionsStack = new QStackedLayout(m_options);
    // A radio has two numbers: id is the dialog's button id, groupId is what checkedId() returns
    // and start() passes to the job. "Original size" is 10 for the dialog and 2 for the job.
    const auto radio = [this, dark](int id, const QString &text, QButtonGroup *group, int groupId,
                                    QWidget *page) {
        ITextIconButton *button =
            createTextIconButton(id, text, ":/utils/utils/radio2.svg", ":/utils/utils/radio2.svg",
                                 ":/utils/utils/radio1.svg", QSize(26, 26), true, 2, 4, 0, page);
        button->setTextColor(dark);
        button->setHoverTextColor(dark);
        button->setCheckedTextColor(dark);
        group->addButton(button, groupId);
        return button;
    };
    // Each choice's name on a row of its own above its buttons: beside them
    // a longer name was squeezed in the dialog's width.
    const auto optionPage = [this, dark](const QString &name) {
        auto *page = new QWidget(m_options);
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(int(8 * g_scale));
        column->addWidget(createColorLabel(name, dark, page));
        auto *row = new QHBoxLayout;
        row->setSpacing(int(20 * g_scale));
        column->addLayout(row);
        return std::make_pair(page, row);
    };
    const auto [pdfPage, pdfRow] = optionPage(tr("Export picture mode:"));
    auto *pageModes = new QButtonGroup(this);
    // start() finds the group again by this name, as no member holds it; the two must be changed
    // together.
    pageModes->setObjectName("pageModes");
    pdfRow->addWidget(radio(OriginalSizeId, tr("Original size"), pageModes, 2, pdfPage));
    pdfRow->addWidget(radio(CentredId, tr("Equivalently centered"), pageModes, 1, pdfPage));
    pdfRow->addWidget(radio(AdaptiveId, tr("Adaptive size"), pageModes, 0, pdfPage));
    pdfRow->addStretch();
    const auto [tifPage, tifRow] = optionPage(tr("Compress mode:"));
    auto *compressions = new QButtonGroup(this);
    compressions->setObjectName("compressions");
    tifRow->addWidget(radio(NoCompressionId, tr("No compression"), compressions, 1, tifPage));
    tifRow->addWidget(radio(LzwId, tr("LZW"), compressions, 5, tifPage));
    ITextIconButton *jpeg = radio(JpegId, tr("JPEG"), compressions, 7, tifPage);
    // Hidden, so the user chooses between the two before it.
    jpeg->hide();
    tifRow->addWidget(jpeg);
    tifRow->addStretch();
    // The order sets the indexes setData() uses: 0 for the PDF page, 1 for the TIF page.
    m_optionsStack->addWidget(pdfPage);
    m_optionsStack->addWidget(tifPage);
    setButtonChecked(OriginalSizeId, true);
    setButtonChecked(LzwId, true);
    layout->addWidget(m_options);

    m_outputRows = new IOutputRows(this, layout, ChangeFolderId, OpenFolderId);
    // A name is a name, never a path.
    m_outputRows->nameEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[^/]*"), m_outputRows->nameEdit()));

    auto *progress = new QHBoxLayout;
    progress->addWidget(createColorLabel(tr("Build progress:"), QColor(153, 153, 153), this));
    progress->addSpacing(int(10 * g_scale));
    m_progress = createProgressBar(Qt::Horizontal, 4, dark, QColor(221, 221, 221), this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    progress->addWidget(m_progress);
    progress->addSpacing(int(10 * g_scale));
    const QColor none(Qt::transparent);
    progress->addWidget(createColorTextButton(StartId, tr("Start"), QSize(100, 30), Qt::white,
                                              QColor(44, 48, 61), none, none, 4, this));
    layout->addLayout(progress);
}

// Null without an application or a main window, so the callers test the result before use.
IImageTansformThread *IPdfFrame::thread() const
{
    IMainWindow *frame = m_app ? m_app->mainWindow() : nullptr;
    return frame ? frame->imageThread() : nullptr;
}

void IPdfFrame::reset()
{
    m_currentRow = -1;
    // Emptied before the table shrinks, so a row change reported meanwhile finds no picture to
    // preview.
    m_images.clear();
    m_preview->clear();
    m_preview->setText(tr("Picture Preview"));
    m_progress->setValue(0);
    m_table->clearContents();
    m_table->setRowCount(0);
    setButtonEnabled(AddId, true);
    for (int id = UpId; id <= ReverseId; ++id)
        setButtonEnabled(id, false);
    setButtonEnabled(StartId, true);
}

// Blocks in exec() until the dialog closes and returns its result. OFD, kind 2, has no options, so
// their row is hidden and the dialog fitted to its new height.
int IPdfFrame::setData(const QStringList &images, int kind)
{
    reset();
    m_outputRows->reset();
    m_kind = kind;
    setTitle(tr(textsOf(kind).title));
    if (kind == 2) {
        m_options->hide();
    } else {
        m_options->show();
        m_optionsStack->setCurrentIndex(kind == 1 ? 1 : 0);
        setButtonChecked(kind == 1 ? LzwId : OriginalSizeId, true);
    }
    adjustSize();
    // Set before selectRow(0), whose signal makes updatePreview() read m_images.
    m_images = images;
    m_table->setRowCount(images.size());
    for (int row = 0; row < images.size(); ++row) {
        auto *number = new QTableWidgetItem(QString::number(row + 1));
        number->setTextAlignment(Qt::AlignCenter);
        m_table->setItem(row, 0, number);
        setPathCell(row, images.at(row));
    }
    selectRow(0);
    return exec();
}

// Reuses a cell that is already there, so moving pictures rewrites text and tooltip but leaves the
// items and the selection alone.
void IPdfFrame::setPathCell(int row, const QString &path)
{
    QTableWidgetItem *cell = m_table->item(row, 1);
    if (!cell) {
        cell = new QTableWidgetItem;
        m_table->setItem(row, 1, cell);
    }
    cell->setText(path);
    // The tooltip is rich text; unescaped, a "<" or "&" in a path would be read as markup.
    cell->setToolTip(getRichText(path.toHtmlEscaped(), getNormalFont(30), QColor(87, 118, 118)));
}

// A row out of range is ignored, such as 0 in an empty table or -1 for no current row. Selecting
// the row that is already current sends no signal, so code that changed the list under it must
// call updatePreview() itself.
void IPdfFrame::selectRow(int row)
{
    if (row >= 0 && row < m_table->rowCount())
        m_table->selectRow(row);
}

// Writes the paths alone: the number cells belong to the rows, not to the pictures, and stay 1, 2,
// 3 in any order.
void IPdfFrame::rewriteRows()
{
    for (int row = 0; row < m_images.size(); ++row)
        setPathCell(row, m_images.at(row));
}

// Of three pictures with row 0 current, Up and Top go off, Down and Bottom on. A single picture
// leaves Delete and Clear on, an empty list none of the seven. Without a valid row the preview
// stays as it was.
void IPdfFrame::updatePreview()
{
    const int count = m_images.size();
    const int r = m_currentRow;
    if (count > 1) {
        setButtonEnabled(UpId, r != 0);
        setButtonEnabled(TopId, r != 0);
        setButtonEnabled(DownId, r != count - 1);
        setButtonEnabled(BottomId, r != count - 1);
        for (int id : {DeleteId, ClearId, ReverseId})
            setButtonEnabled(id, true);
    } else {
        for (int id = UpId; id <= ReverseId; ++id)
            setButtonEnabled(id, false);
        if (count == 1) {
            setButtonEnabled(DeleteId, true);
            setButtonEnabled(ClearId, true);
        }
    }
    if (r >= 0 && r < count)
        m_preview->setPixmap(loadLocalPixmap(m_images.at(r), m_preview->size()));
}

void IPdfFrame::addPictures()
{
    g_dialogOpen = true;
    const QStringList files =
        QFileDialog::getOpenFileNames(nullptr, tr("Import File"), QString(), getImageFilters().join(' '));
    g_dialogOpen = false;
    if (files.isEmpty())
        return;
    // With 3 rows and 2 new files, the new rows are 3 and 4, numbered 4 and 5.
    const int old = m_table->rowCount();
    m_table->setRowCount(old + files.size());
    for (int k = 0; k < files.size(); ++k) {
        auto *number = new QTableWidgetItem(QString::number(old + k + 1));
        number->setTextAlignment(Qt::AlignCenter);
        m_table->setItem(old + k, 0, number);
        setPathCell(old + k, files.at(k));
    }
    m_images << files;
    // Called directly because the count has changed even if the current row has not: what was the
    // last row can now move down.
    updatePreview();
}

// Shifts the pictures between the two rows: of A, B, C, D, moving 2 to 0 gives C, A, B, D. The
// list changes first, as selectRow() leads to a preview read from it.
void IPdfFrame::moveRow(int from, int to)
{
    m_images.move(from, to);
    rewriteRows();
    selectRow(to);
}

void IPdfFrame::onButtonClick(bool, const QVariant &value)
{
    const int id = value.toInt();
    const int r = m_currentRow;
    const int count = m_images.size();
    // False after reset(), and after adding to an empty list until a row becomes current; moves
    // and removal are then skipped.
    const bool current = r >= 0 && r < count;
    switch (id) {
    case AddId:
        addPictures();
        break;
    case UpId:
    case DownId: {
        const int n = id == UpId ? r - 1 : r + 1;
        if (!current || n < 0 || n >= count)
            break;
        // Both cells are written before the list is swapped; afterwards the same two lines would
        // write the old texts back. selectRow() comes last because the preview reads the swapped
        // list.
        setPathCell(n, m_images.at(r));
        setPathCell(r, m_images.at(n));
        m_images.swapItemsAt(r, n);
        selectRow(n);
        break;
    }
    case TopId:
        if (current)
            moveRow(r, 0);
        break;
    case BottomId:
        if (current)
            moveRow(r, count - 1);
        break;
    case DeleteId:
        if (current) {
            m_images.removeAt(r);
            m_table->removeRow(r);
        }
        if (m_images.isEmpty()) {
            reset();
            break;
        }
        // Deleting the second of four rows leaves 1, 3, 4, so the numbers are written anew.
        for (int row = 0; row < m_images.size(); ++row)
            m_table->item(row, 0)->setText(QString::number(row + 1));
        selectRow(0);
        // Set by hand: the table may already have made this row current while removing the other,
        // and selectRow() would then send no signal.
        m_currentRow = 0;
        updatePreview();
        break;
    case ClearId:
        reset();
        break;
    case ReverseId: {
        QStringList reversed;
        for (int i = count - 1; i >= 0; --i)
            reversed << m_images.at(i);
        m_images = reversed;
        rewriteRows();
        // The same picture stays current: row 1 of 5 becomes 5 - 1 - 1 = 3. The middle row, 2,
        // maps to itself and sends no signal, hence the direct updatePreview() below.
        if (r >= 0)
            m_currentRow = count - r - 1;
        selectRow(m_currentRow);
        updatePreview();
        break;
    }
    case OpenFolderId:
    case ChangeFolderId:
        m_outputRows->handleClick(id);
        break;
    case StartId:
        start();
        break;
    default:
        break;
    }
}

void IPdfFrame::start()
{
    if (m_images.isEmpty()) {
        toast(tr("Please add a picture first"));
        return;
    }
    IImageTansformThread *worker = thread();
    if (!worker)
        return;
    const QString suffix = textsOf(m_kind).suffix;
    const QString path = m_outputRows->confirmedPath(suffix, this);
    if (path.isEmpty())
        return;
    m_outputPath = path;
    // Taken before the job is handed over, so that a file the job writes can be told from an
    // earlier one. The time is invalid when no file is there yet.
    m_earlierOutput = QFileInfo(path).lastModified();
    if (m_kind == 0)
        worker->setPdfJob(path, m_images, findChild<QButtonGroup *>("pageModes")->checkedId());
    else if (m_kind == 1)
        worker->setTifJob(path, m_images, findChild<QButtonGroup *>("compressions")->checkedId());
    else
        worker->setOfdJob(path, m_images);
    // Ids 0 to 7, so the folder buttons stay enabled during the job.
    for (int id = AddId; id <= ReverseId; ++id)
        setButtonEnabled(id, false);
    // setScheduleValue() and onClose() read this as a running job.
    setButtonEnabled(StartId, false);
}

// The controls come back before the report is looked at, so a stopped job, which ends without a
// message, also leaves the dialog ready for the next one. updatePreview() sets the list buttons by
// count and current row.
void IPdfFrame::finishJob(bool written)
{
    setButtonEnabled(AddId, true);
    updatePreview();
    setButtonEnabled(StartId, true);
    m_progress->setValue(0);
    IDocument *document = m_app ? m_app->getDocument() : nullptr;
    const BatchReport report = document ? document->lastBatchReport() : BatchReport();
    if (report.stopped)
        return;
    // Pages left out, or why there is no document, are said in so many words;
    // success only of a document of every page.
    const bool problems = !report.complete() && report.output == m_outputPath;
    // A complete save gets the toast alone, a save with problems the box alone. A failure gets the
    // toast, and the box as well when the report for this output has problems to tell.
    if (!written || !problems)
        toast(tr(written ? textsOf(m_kind).saved : textsOf(m_kind).failed));
    if (problems) {
        const QString name = QFileInfo(m_outputPath).fileName();
        IMsgBox::showInformation((written ? tr("%1 was saved.") : tr("%1 was not saved.")).arg(name) + '\n' +
                                     report.problemsText(),
                                 this);
    }
}

// 100 means the job has ended, 0 during a job that it failed. finishJob() enables Start again, so
// a 0 that comes later just moves the bar.
void IPdfFrame::setScheduleValue(int value)
{
    m_progress->setValue(value);
    const bool running = !isButtonEnabled(StartId);
    if (value == 100) {
        // Success is what this job put on the disk, not the last progress
        // value: an earlier file under the name does not count.
        const QFileInfo output(m_outputPath);
        // A file counts when it is not empty and either none was there before or its time differs
        // from the one noted in start().
        finishJob(output.isFile() && output.size() > 0 &&
                  (!m_earlierOutput.isValid() || output.lastModified() != m_earlierOutput));
    } else if (value == 0 && running) {
        finishJob(false);
    }
}

// The thread is told to stop only if this dialog has a job running; closing it idle leaves the
// thread alone.
void IPdfFrame::onClose()
{
    if (!isButtonEnabled(StartId)) {
        if (IImageTansformThread *worker = thread())
            worker->stopBatchDocument();
    }
}
