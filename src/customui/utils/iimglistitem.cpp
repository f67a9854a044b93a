#include "customui/utils/iimglistitem.h"

#include "customui/utils/iiineedit.h"
#include "iglobals.h"
#include "widgets/iitoolbutton.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsBlurEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

struct RowAction {
    const char *icon;
    const char *toolTip;
};

const RowAction kRowActions[] = {
    {":/document2/document2/scannerReplace.svg", QT_TRANSLATE_NOOP("IImgListItem", "Replacement Scan")},
    {":/document2/document2/scannerInsert.svg", QT_TRANSLATE_NOOP("IImgListItem", "Scan Insertion")},
    {":/document2/document2/fileReplace.svg", QT_TRANSLATE_NOOP("IImgListItem", "File Replacement")},
    {":/document2/document2/fileInsert.svg", QT_TRANSLATE_NOOP("IImgListItem", "File Insertion")},
};

// The checked look of the program's check buttons is checkbox1.
const char *const kCheckOnIcon = ":/document2/document2/checkbox1.svg";
const char *const kCheckOffIcon = ":/document2/document2/checkbox2.svg";

int scaled(double value)
{
    return int(value * g_scale);
}

QString frameStyle(bool framed)
{
    return framed ? QString("border:%1px solid #666666;").arg(2 * g_scale) : QString("border:none;");
}

} // namespace

static void initImgListResources()
{
    Q_INIT_RESOURCE(document2);
}

QSize itemSize()
{
    const int side = g_langId == QLatin1String("2052") ? 120 : 140;
    return QSize(scaled(side), scaled(side));
}

QSize IImgListItem::rowSize(int mode)
{
    switch (mode) {
    case 1: return QSize(scaled(200), scaled(50));
    case 2: return QSize(scaled(200), scaled(100));
    case 3: return QSize(scaled(180), scaled(135));
    case 4: return itemSize();
    default: return QSize(scaled(230), scaled(150));
    }
}

bool IImgListItem::isBookPagePath(const QString &path)
{
    static const QRegularExpression pageSuffix("-[lr](\\(\\d+\\))?$");
    return pageSuffix.match(QFileInfo(path).completeBaseName()).hasMatch();
}

IImgListItem::IImgListItem(QListWidgetItem *item, const QImage &image, const QString &path, const QImage &image2,
                           const QString &path2, int mode, QWidget *parent)
    : QWidget(parent)
    , m_path(path)
    , m_image(QPixmap::fromImage(image))
    , m_path2(path2)
    , m_image2(QPixmap::fromImage(image2))
    , m_item(item)
    , m_mode(mode)
{
    initImgListResources();
    setGraphicsEffect(new QGraphicsBlurEffect(this));
    static_cast<QGraphicsBlurEffect *>(graphicsEffect())->setBlurRadius(0);
    initUI();
    showPicture(m_imageLabel, m_image, unreadableReason(image));
    showPicture(m_imageLabel2, m_image2, unreadableReason(image2));
    if (m_mode != 0)
        setItemSize(m_mode);
}

QWidget *IImgListItem::createPage(QLabel *&label, IIineEdit *&edit, const QString &path)
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    label = new QLabel(page);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::NoFrame);
    label->setStyleSheet(frameStyle(false));
    // The picture is fitted to the room the row gives, never the reverse.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    label->installEventFilter(this);
    edit = new IIineEdit(page);
    edit->setFilePath(path);
    connect(edit, &IIineEdit::sgClickLineEdit, this, &IImgListItem::makeCurrent);
    layout->addWidget(label, 1);
    layout->addWidget(edit);
    layout->addSpacing(scaled(5));
    return page;
}

void IImgListItem::initUI()
{
    resize(scaled(230), scaled(150));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(scaled(10), scaled(5), scaled(10), scaled(5));
    layout->setSpacing(0);

    m_checkButton = new QCheckBox(this);
    m_checkButton->setStyleSheet(QString("QCheckBox::indicator{width:%1px;height:%1px;border-radius:%2px;}"
                                         "QCheckBox::indicator:checked{image:url(%3);}"
                                         "QCheckBox::indicator:unchecked{image:url(%4);}")
                                     .arg(scaled(20))
                                     .arg(scaled(10))
                                     .arg(kCheckOnIcon, kCheckOffIcon));
    connect(m_checkButton, &QCheckBox::clicked, this, [this](bool checked) {
        setChecked(checked);
        emit sgSelectChange(checked);
    });
    layout->addWidget(m_checkButton);
    if (m_mode != 3)
        layout->addSpacing(scaled(10));

    layout->addWidget(createPage(m_imageLabel, m_nameEdit, m_path), 1);
    if (hasSecondPage()) {
        layout->addSpacing(scaled(6));
        layout->addWidget(createPage(m_imageLabel2, m_nameEdit2, m_path2), 1);
    }

    if (m_mode != 3) {
        layout->addSpacing(scaled(10));
        m_actionColumn = new QWidget(this);
        auto *column = new QVBoxLayout(m_actionColumn);
        column->setContentsMargins(0, scaled(15), 0, scaled(15));
        for (int id = 0; id < int(std::size(kRowActions)); ++id) {
            auto *button = new IIToolButton(id, tr(kRowActions[id].toolTip), kRowActions[id].icon, QSize(20, 20),
                                            Qt::ToolButtonIconOnly, QColor(51, 51, 51), m_actionColumn);
            connect(button, &IIToolButton::sgButtonClick, this, &IImgListItem::sgButtonClick);
            column->addWidget(button);
            m_actions << button;
        }
        layout->addWidget(m_actionColumn);
        m_actionColumn->setFixedSize(m_actionColumn->sizeHint());
        setActionsVisible(false);
    }
    setFixedSize(rowSize(m_mode));
}

void IImgListItem::setItemSize(int mode)
{
    if (mode != 4) {
        const bool thumbnails = mode != 1;
        const bool names = mode != 2;
        m_checkButton->setVisible(mode != 3);
        for (QLabel *label : {m_imageLabel, m_imageLabel2}) {
            if (label)
                label->setVisible(thumbnails);
        }
        for (IIineEdit *edit : {m_nameEdit, m_nameEdit2}) {
            if (edit)
                edit->setVisible(names);
        }
    }
    setFixedSize(rowSize(mode));
    layout()->invalidate();
}

void IImgListItem::showPicture(QLabel *label, const QPixmap &picture, const QString &unreadable)
{
    if (!label)
        return;
    label->setToolTip(unreadable);
    if (picture.isNull()) {
        label->clear();
        return;
    }
    const QSize room = label->contentsRect().size().expandedTo(QSize(1, 1));
    label->setPixmap(picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool IImgListItem::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_imageLabel)
            showPicture(m_imageLabel, m_image, m_imageLabel->toolTip());
        else if (watched == m_imageLabel2)
            showPicture(m_imageLabel2, m_image2, m_imageLabel2->toolTip());
    }
    return QWidget::eventFilter(watched, event);
}

void IImgListItem::makeCurrent()
{
    if (m_item && m_item->listWidget())
        m_item->listWidget()->setCurrentItem(m_item);
}

void IImgListItem::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (auto *blur = qobject_cast<QGraphicsBlurEffect *>(graphicsEffect()))
            blur->setBlurRadius(isEnabled() ? 0 : 10);
        update();
    }
    QWidget::changeEvent(event);
}

int IImgListItem::checkType() const
{
    return m_checkType;
}

void IImgListItem::markChecked(int type)
{
    m_checkType = type;
    m_checkButton->setChecked(type != 0);
    if (m_imageLabel)
        m_imageLabel->setStyleSheet(frameStyle(type == 1 || type == 2));
    if (m_imageLabel2)
        m_imageLabel2->setStyleSheet(frameStyle(type == 1 || type == 3));
    if (m_item)
        m_item->setBackground(type != 0 ? QBrush(Qt::white) : QBrush(Qt::transparent));
}

void IImgListItem::setChecked(bool checked)
{
    markChecked(checked ? 1 : 0);
}

void IImgListItem::setLeftChecked(bool checked)
{
    markChecked(checked && hasSecondPage() ? 2 : 0);
}

void IImgListItem::setRightChecked(bool checked)
{
    markChecked(checked && hasSecondPage() ? 3 : 0);
}

bool IImgListItem::isChecked() const
{
    return m_checkButton->isChecked();
}

void IImgListItem::setUserFlag(bool flag)
{
    m_userFlag = flag;
}

bool IImgListItem::userFlag() const
{
    return m_userFlag;
}

bool IImgListItem::hasSecondPage() const
{
    return !m_path2.isEmpty();
}

bool IImgListItem::isBookPage() const
{
    return isBookPagePath(path());
}

QStringList IImgListItem::checkedPaths() const
{
    switch (m_checkType) {
    case 1: return {path(), path2()};
    case 2: return {path(), QString()};
    case 3: return {path2(), QString()};
    default: return {};
    }
}

void IImgListItem::setPath(const QString &path)
{
    m_path = path;
    m_nameEdit->setFilePath(path);
    setImage(loadThumbnail(path, thumbnailBox()));
}

QString IImgListItem::path() const
{
    return m_nameEdit->filePath();
}

void IImgListItem::setBaseName(const QString &name)
{
    m_nameEdit->setBaseName(name);
}

QString IImgListItem::baseName() const
{
    return m_nameEdit->baseName();
}

QImage IImgListItem::image() const
{
    return m_image.toImage();
}

void IImgListItem::setImage(const QImage &image)
{
    m_image = QPixmap::fromImage(image);
    showPicture(m_imageLabel, m_image, unreadableReason(image));
}

void IImgListItem::setPath2(const QString &path)
{
    if (!m_nameEdit2)
        return;
    m_path2 = path;
    m_nameEdit2->setFilePath(path);
    setImage2(loadThumbnail(path, thumbnailBox()));
}

QString IImgListItem::path2() const
{
    return m_nameEdit2 ? m_nameEdit2->filePath() : QString();
}

void IImgListItem::setBaseName2(const QString &name)
{
    if (m_nameEdit2)
        m_nameEdit2->setBaseName(name);
}

QString IImgListItem::baseName2() const
{
    return m_nameEdit2 ? m_nameEdit2->baseName() : QString();
}

QImage IImgListItem::image2() const
{
    return m_nameEdit2 ? m_image2.toImage() : QImage();
}

void IImgListItem::setImage2(const QImage &image)
{
    if (!m_nameEdit2)
        return;
    m_image2 = QPixmap::fromImage(image);
    showPicture(m_imageLabel2, m_image2, unreadableReason(image));
}

void IImgListItem::editName()
{
    m_nameEdit->startEdit();
}

void IImgListItem::setActionsVisible(bool visible)
{
    if (m_mode == 3)
        return;
    for (IIToolButton *button : qAsConst(m_actions))
        button->setVisible(visible);
}

bool IImgListItem::actionsVisible() const
{
    return !m_actions.isEmpty() && !m_actions.first()->isHidden();
}

void IImgListItem::setItemEnabled(bool enabled)
{
    if (m_mode == 3)
        return;
    m_checkButton->setEnabled(enabled);
    for (IIineEdit *edit : {m_nameEdit, m_nameEdit2}) {
        if (edit)
            edit->setEnabled(enabled);
    }
    for (IIToolButton *button : qAsConst(m_actions))
        button->setEnabled(enabled);
}
