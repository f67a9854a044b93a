/*
 * Holds the data of one page-list row and builds the live controls laid over the list's current
 * row. A row keeps one or two pages, each with a path, a packed picture and an optional shown
 * name, plus one check type. Its changes go to the list through changed(), which does nothing when
 * the row has no list. The row finds its editor by asking the list, and the editor writes user
 * input back into the row and copies the row's state in sync(). Drawing and live controls are
 * placed by the same layout() function, so they coincide.
 */
#include "customui/utils/iimglistitem.h"

#include "customui/utils/elidedapart.h"

#include "customui/utils/iiineedit.h"
#include "customui/utils/iimglist.h"
#include "iglobals.h"
#include "widgets/iitoolbutton.h"

#include <QBuffer>
#include <QCache>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

struct RowAction
{
    const char *icon;
    const char *toolTip;
};

// The position in this array becomes the button's id in the row editor, so reordering the entries
// changes the ids that listeners receive. The texts are only marked for translation here and are
// translated when a button is built.
const RowAction kRowActions[] = {
    {":/document2/document2/scannerReplace.svg", QT_TRANSLATE_NOOP("IImgListItem", "Replacement Scan")},
    {":/document2/document2/scannerInsert.svg", QT_TRANSLATE_NOOP("IImgListItem", "Scan Insertion")},
    {":/document2/document2/fileReplace.svg", QT_TRANSLATE_NOOP("IImgListItem", "File Replacement")},
    {":/document2/document2/fileInsert.svg", QT_TRANSLATE_NOOP("IImgListItem", "File Insertion")},
};

int scaled(double value)
{
    return int(value * g_scale);
}

} // namespace

// Q_INIT_RESOURCE declares a function at the place where it is used, so it must stay outside any
// namespace; hence this wrapper at file level.
static void initImgListResources()
{
    Q_INIT_RESOURCE(document2);
}

QSize itemSize()
{
    const int side = g_langId == QLatin1String("2052") ? 120 : 140;
    return QSize(scaled(side), scaled(side));
}

// Sizes are given before scaling. Modes without a case here, 0 among them, get the 230 by 150 row.
QSize IImgListItem::rowSize(int mode)
{
    switch (mode) {
    case 1:
        return QSize(scaled(200), scaled(50));
    case 2:
        return QSize(scaled(200), scaled(100));
    case 3:
        return QSize(scaled(180), scaled(135));
    case 4:
        return itemSize();
    default:
        return QSize(scaled(230), scaled(150));
    }
}

// Tests the name without its last suffix: "scan-l.jpg" and "scan-r(2).jpg" match, while
// "scan-L.jpg" and "scan-l.old.jpg" do not.
bool IImgListItem::isBookPagePath(const QString &path)
{
    static const QRegularExpression pageSuffix("-[lr](\\(\\d+\\))?$");
    return pageSuffix.match(QFileInfo(path).completeBaseName()).hasMatch();
}

// Takes the check button off the left and the action column off the right, then shares what is
// left between the pages. With scale 1, mode 0 and a 230 by 150 rectangle at the origin, the check
// starts at x 10, the pages span 40 to 186 and the actions start at 196. A spread then gets two
// pages of (146 - 6) / 2 = 70, at x 40 and 116. Mode 3 has no check or actions, mode 1 no pictures
// and mode 2 no names; the rectangles of absent parts stay null.
IImgListRowLayout IImgListItem::layout(const QRect &rect, int mode, bool spread)
{
    IImgListRowLayout parts;
    const QRect inner = rect.adjusted(scaled(10), scaled(5), -scaled(10), -scaled(5));
    int left = inner.left();
    // QRect::right() is the last pixel inside, so one is added to get the exclusive edge that the
    // width sums need.
    int right = inner.right() + 1;
    if (mode != 3) {
        const int side = scaled(20);
        parts.check = QRect(left, inner.center().y() - side / 2, side, side);
        left += side + scaled(10);
        const int column = scaled(24);
        parts.actions = QRect(right - column, inner.top(), column, inner.height());
        right -= column + scaled(10);
    }
    const bool pictures = mode != 1;
    const bool names = mode != 2;
    const int nameHeight = QFontMetrics(getNormalFont(10)).height() + 8;
    const int gap = spread ? scaled(6) : 0;
    const int pageWidth = spread ? (right - left - gap) / 2 : right - left;
    // Room under the name, as on every row.
    const int bottom = inner.bottom() + 1 - scaled(5);
    for (int page = 0; page < (spread ? 2 : 1); ++page) {
        const int x = left + page * (pageWidth + gap);
        if (names && pictures)
            parts.name[page] = QRect(x, bottom - nameHeight, pageWidth, nameHeight);
        else if (names)
            parts.name[page] = QRect(x, (inner.top() + bottom - nameHeight) / 2, pageWidth, nameHeight);
        if (pictures)
            parts.picture[page] =
                QRect(x, inner.top(), pageWidth, (names ? bottom - nameHeight : bottom) - inner.top());
    }
    return parts;
}

namespace {

// Qt's PNG writer maps quality 80 to zlib's fastest level.
constexpr int kFastestPng = 80;
// Unpacked pictures kept for drawing: a few screens of rows.
constexpr int kShownPicturesKb = 4096;

// Rows live on the GUI thread only.
quint64 nextPictureKey()
{
    static quint64 last = 0;
    return ++last;
}

// One cache for all rows, created at first use. Costs are counted in kilobytes, and the least
// recently used pictures are dropped when the limit is exceeded.
QCache<quint64, QImage> &shownPictures()
{
    static QCache<quint64, QImage> cache(kShownPicturesKb);
    return cache;
}

} // namespace

// Each non-null picture takes a new key, so a replaced picture cannot be drawn from the old one's
// cache entry. An empty m_packed afterwards tells image() and shown() to use m_plain.
IImgListPicture::IImgListPicture(const QImage &image)
{
    if (image.isNull())
        return;
    m_key = nextPictureKey();
    QBuffer buffer(&m_packed);
    buffer.open(QIODevice::WriteOnly);
    // Three bytes a pixel where the fourth is padding, when it stays unpacked.
    const QImage plain =
        image.format() == QImage::Format_RGB32 ? image.convertToFormat(QImage::Format_RGB888) : image;
    // The PNG has to beat the size the unpacked copy would really take. A 100 by 100 RGB32 picture
    // counts as 30,000 bytes, not 40,000, so a PNG of 35,000 bytes is dropped. A failed save takes
    // the same way out.
    if (!image.save(&buffer, "PNG", kFastestPng) || m_packed.size() >= plain.sizeInBytes()) {
        m_packed = QByteArray();
        m_plain = plain;
    }
}

QImage IImgListPicture::image() const
{
    if (m_packed.isEmpty())
        return m_plain;
    return QImage::fromData(m_packed, "PNG");
}

QImage IImgListPicture::shown() const
{
    if (m_packed.isEmpty())
        return m_plain;
    if (const QImage *cached = shownPictures().object(m_key))
        return *cached;
    const QImage unpacked = image();
    // The cache owns the new QImage, which shares its pixels with unpacked. A picture costing more
    // than the whole cache is deleted inside insert(), so the local copy is returned and not the
    // pointer. The cost is at least 1, so tiny pictures count too.
    shownPictures().insert(m_key, new QImage(unpacked), int(qMax<qint64>(1, unpacked.sizeInBytes() / 1024)));
    return unpacked;
}

// An empty path2 makes a one-page row, and setPath2() does not add a second page later. The
// reasons for unreadable files are worked out from the images as given, before they are needed for
// drawing.
IImgListItem::IImgListItem(IImgList *list, const QImage &image, const QString &path, const QImage &image2,
                           const QString &path2)
    : m_list(list), m_path(path), m_image(image), m_unreadable(unreadableReason(image)), m_path2(path2),
      m_image2(image2), m_unreadable2(unreadableReason(image2))
{}

void IImgListItem::changed()
{
    if (m_list)
        m_list->rowChanged(this);
}

// All check changes pass through here. The list's count moves only when the row crosses between
// unchecked and checked: 0 to 3 reports +1, 3 to 0 reports -1, and 1 to 2 reports no count but
// still redraws.
void IImgListItem::markChecked(int type)
{
    if (type == m_checkType)
        return;
    // Read before the type is replaced, as isChecked() is derived from it.
    const bool was = isChecked();
    m_checkType = type;
    if (m_list && was != isChecked())
        m_list->checkCountChanged(isChecked() ? 1 : -1);
    changed();
}

void IImgListItem::setChecked(bool checked)
{
    markChecked(checked ? 1 : 0);
}

// The sides share one check type, so checking the left page replaces a right check, and unchecking
// it clears whatever was checked. On a one-page row this leaves the row unchecked.
void IImgListItem::setLeftChecked(bool checked)
{
    markChecked(checked && hasSecondPage() ? 2 : 0);
}

void IImgListItem::setRightChecked(bool checked)
{
    markChecked(checked && hasSecondPage() ? 3 : 0);
}

bool IImgListItem::isBookPage() const
{
    return isBookPagePath(path());
}

// Callers can rely on two entries for a checked row: a lone page, or a one-page row checked as a
// whole, is followed by an empty string.
QStringList IImgListItem::checkedPaths() const
{
    switch (m_checkType) {
    case 1:
        return {path(), path2()};
    case 2:
        return {path(), QString()};
    case 3:
        return {path2(), QString()};
    default:
        return {};
    }
}

// The path is stored first, so that the list hears of the change, through setImage(), when path
// and picture already belong together.
void IImgListItem::setPath(const QString &path)
{
    m_path = path;
    setImage(loadThumbnail(path, thumbnailBox()));
}

QImage IImgListItem::image() const
{
    return m_image.image();
}

// The picture and its unreadable reason are replaced together, or the row would show the state of
// the previous file.
void IImgListItem::setImage(const QImage &image)
{
    m_image = IImgListPicture(image);
    m_unreadable = unreadableReason(image);
    changed();
}

void IImgListItem::setPath2(const QString &path)
{
    // A one-page row stays one.
    if (!hasSecondPage())
        return;
    m_path2 = path;
    setImage2(loadThumbnail(path, thumbnailBox()));
}

QImage IImgListItem::image2() const
{
    return hasSecondPage() ? m_image2.image() : QImage();
}

void IImgListItem::setImage2(const QImage &image)
{
    if (!hasSecondPage())
        return;
    m_image2 = IImgListPicture(image);
    m_unreadable2 = unreadableReason(image);
    changed();
}

// Called by the row editor after its name field has finished an edit. The shown name is cleared
// because the new path now carries the name; left in place, it would hide the renamed file.
void IImgListItem::renamed(int page, const QString &path)
{
    (page == 0 ? m_path : m_path2) = path;
    m_shownBase[page].clear();
    changed();
}

namespace {

// Cuts at the last dot: "a.b.jpg" gives "a.b", and a name without a dot is returned whole.
QString namePart(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf('.');
    return dot < 0 ? name : name.left(dot);
}

} // namespace

// An empty m_shownBase entry means that no name was set, so the file's own name is used.
QString IImgListItem::baseName() const
{
    return m_shownBase[0].isEmpty() ? namePart(m_path) : m_shownBase[0];
}

// Keeps the row and a live name field in step. Without a live field the name waits in the row, and
// the next editor takes it over when it is built.
void IImgListItem::setBaseName(const QString &name)
{
    m_shownBase[0] = name;
    if (IIineEdit *edit = nameEdit())
        edit->setBaseName(name);
    changed();
}

QString IImgListItem::baseName2() const
{
    if (!hasSecondPage())
        return QString();
    return m_shownBase[1].isEmpty() ? namePart(m_path2) : m_shownBase[1];
}

void IImgListItem::setBaseName2(const QString &name)
{
    if (!hasSecondPage())
        return;
    m_shownBase[1] = name;
    if (IIineEdit *edit = nameEdit2())
        edit->setBaseName(name);
    changed();
}

// Puts the file's own suffix behind a name that was set: with "scan.jpg" and the set name "page1"
// the row shows "page1.jpg".
QString IImgListItem::shownName(int page) const
{
    const QString name = QFileInfo(page == 0 ? m_path : m_path2).fileName();
    if (m_shownBase[page].isEmpty())
        return name;
    const int dot = name.lastIndexOf('.');
    return dot < 0 ? m_shownBase[page] : m_shownBase[page] + name.mid(dot);
}

QString IImgListItem::fittedName(int page, const QFontMetrics &metrics, int width) const
{
    // The two pages of a spread share most of their names.
    const QString other = hasSecondPage() ? shownName(1 - page) : QString();
    return elidedApart(shownName(page), other, metrics, qMax(0, width));
}

// The row must become current first, because nameEdit() is null for a row without an editor. In
// mode 2 the editor has no name field, so no edit starts.
void IImgListItem::editName()
{
    if (m_list)
        m_list->makeRowCurrent(this);
    if (IIineEdit *edit = nameEdit())
        edit->startEdit();
}

void IImgListItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    changed();
}

void IImgListItem::setControlsEnabled(bool enabled)
{
    m_controlsEnabled = enabled;
    changed();
}

void IImgListItem::setActionsVisible(bool visible)
{
    if (!m_list || m_list->mode() == 3 || m_actionsVisible == visible)
        return;
    m_actionsVisible = visible;
    changed();
}

// The flag alone is not enough: without a live editor on this row there are no buttons to be seen.
bool IImgListItem::actionsVisible() const
{
    return m_actionsVisible && m_list && m_list->editorOf(this);
}

// Null without a list, without an editor on this row, and in mode 3, whose editor has no check
// button.
QCheckBox *IImgListItem::checkButton() const
{
    IImgListRowEditor *editor = m_list ? m_list->editorOf(this) : nullptr;
    return editor ? editor->checkButton() : nullptr;
}

IIineEdit *IImgListItem::nameEdit() const
{
    IImgListRowEditor *editor = m_list ? m_list->editorOf(this) : nullptr;
    return editor ? editor->nameEdit(0) : nullptr;
}

// Also null on a one-page row and in mode 2, so callers must test it even on the current row.
IIineEdit *IImgListItem::nameEdit2() const
{
    IImgListRowEditor *editor = m_list ? m_list->editorOf(this) : nullptr;
    return editor ? editor->nameEdit(1) : nullptr;
}

// ---- the current row's controls ----------------------------------------------

IImgListRowEditor::IImgListRowEditor(IImgListItem *row, int mode, QWidget *parent)
    : QWidget(parent), m_row(row), m_mode(mode)
{
    initImgListResources();
    if (mode != 3) {
        m_checkButton = new QCheckBox(this);
        m_checkButton->setStyleSheet(
            QString("QCheckBox::indicator{width:%1px;height:%1px;border-radius:%2px;}"
                    "QCheckBox::indicator:checked{image:url(%3);}"
                    "QCheckBox::indicator:unchecked{image:url(%4);}")
                .arg(scaled(20))
                .arg(scaled(10))
                .arg(IImgList::kCheckOnIcon, IImgList::kCheckOffIcon));
        // Listens to clicked, which setChecked() does not emit, so sync() can set the button
        // without writing back into the row. The row is updated before the signal goes out, so
        // listeners read the new state.
        connect(m_checkButton, &QCheckBox::clicked, this, [this](bool checked) {
            if (m_row)
                m_row->setChecked(checked);
            emit sgSelectChange(checked);
        });
    }
    if (mode != 2) {
        for (int page = 0; page < (row->hasSecondPage() ? 2 : 1); ++page) {
            auto *edit = new IIineEdit(this);
            edit->setFilePath(page == 0 ? row->path() : row->path2());
            // True when the row shows a name that was set over the file's own; the field then has
            // to take that name, since the path does not contain it.
            if (row->shownName(page) != QFileInfo(page == 0 ? row->path() : row->path2()).fileName())
                edit->setBaseName(page == 0 ? row->baseName() : row->baseName2());
            connect(edit, &IIineEdit::sgClickLineEdit, this, &IImgListRowEditor::sgClicked);
            connect(edit, &IIineEdit::sgEditFinished, this, [this, edit, page] {
                if (m_row)
                    m_row->renamed(page, edit->filePath());
            });
            m_nameEdit[page] = edit;
        }
    }
    if (mode != 3) {
        m_actionColumn = new QWidget(this);
        auto *column = new QVBoxLayout(m_actionColumn);
        column->setContentsMargins(0, scaled(15), 0, scaled(15));
        for (int id = 0; id < int(std::size(kRowActions)); ++id) {
            auto *button =
                new IIToolButton(id, QCoreApplication::translate("IImgListItem", kRowActions[id].toolTip),
                                 kRowActions[id].icon, QSize(20, 20), Qt::ToolButtonIconOnly,
                                 QColor(51, 51, 51), m_actionColumn);
            connect(button, &IIToolButton::sgButtonClick, this, &IImgListRowEditor::sgButtonClick);
            column->addWidget(button, 0, Qt::AlignHCenter);
            m_actions << button;
        }
    }
    // Placed for a row's size at once: a list not shown yet sends no resize.
    resize(IImgListItem::rowSize(mode));
    placeControls();
    sync();
}

// Copies from the row to the controls and is called again whenever the row's state has to be shown
// afresh. It does nothing after detach().
void IImgListRowEditor::sync()
{
    if (!m_row)
        return;
    if (m_checkButton) {
        // Checked for a single page as well as for the whole row, so a click on a row with only
        // its left page checked clears it.
        m_checkButton->setChecked(m_row->isChecked());
        m_checkButton->setEnabled(m_row->controlsEnabled());
    }
    for (IIineEdit *edit : m_nameEdit) {
        if (edit)
            edit->setEnabled(m_row->controlsEnabled());
    }
    // Both fields exist only on a spread; each learns the other page's name.
    if (m_nameEdit[0] && m_nameEdit[1]) {
        m_nameEdit[0]->setPartnerName(m_row->shownName(1));
        m_nameEdit[1]->setPartnerName(m_row->shownName(0));
    }
    for (IIToolButton *button : qAsConst(m_actions))
        button->setEnabled(m_row->controlsEnabled());
    // Reads the flag itself, not actionsVisible(), which asks the list for this editor: sync()
    // also runs inside the constructor, before the caller has the editor to register.
    if (m_actionColumn)
        m_actionColumn->setVisible(m_row->m_actionsVisible);
}

void IImgListRowEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void IImgListRowEditor::placeControls()
{
    // The second name field stands for a spread here. Mode 2 has no fields and so passes false,
    // which does no harm because check and actions do not depend on it.
    const IImgListRowLayout parts = IImgListItem::layout(rect(), m_mode, m_nameEdit[1] != nullptr);
    if (m_checkButton)
        m_checkButton->setGeometry(parts.check);
    for (int page = 0; page < 2; ++page) {
        if (m_nameEdit[page])
            m_nameEdit[page]->setGeometry(parts.name[page]);
    }
    if (m_actionColumn)
        m_actionColumn->setGeometry(parts.actions);
}
