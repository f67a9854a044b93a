/*
 * Runs a second camera beside the main one: its frames arrive in slPreviewImage and go either to
 * the panel's label or, while merging, to the board. m_capture ties the steps together: openCamera
 * sets it, closeCamera empties it before it waits, and signals from an object no longer held there
 * are dropped. Changing the camera is a closeCamera followed by an openCamera. The merge button's
 * checked state doubles as the switch between the two destinations.
 */
#include "customui/utils/ismallcamera.h"

#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPointer>
#include <QCursor>

#include "board/iboard.h"
#include "camera/iabstractcamera.h"
#include "camera/icamera.h"
#include "iglobals.h"
#include "widgets/iitoolbutton.h"
#include "widgets/itexticonbutton.h"
#include "widgets/itimemsgbox.h"

namespace {

int scaled(double value)
{
    return int(value * g_scale);
}

// The frames of the second camera fit this square.
const int kPictureSide = 300;
// Between stopping the preview and stopping the thread, as the main camera.
const int kStopWaitMs = 200;

QString listStyle()
{
    return QString(
               "QListView::item {   border: none;   color: white;   background: rgb(50,50,50);   height: %1px;"
               "   outline: 0px;}QListView::item:hover {   background: rgba(0,0,0,100);}")
        .arg(25 * g_scale);
}

QString comboStyle()
{
    const auto n = [](double v) { return QString::number(v * g_scale); };
    // The first arg call fills %1 to %8 in one go, and the second fills the lowest markers left,
    // %9 and %10. With g_scale 1 those become 8 and 4, the scroll bar's width and its handle's
    // radius.
    return QString(
               "QComboBox {   border: %1px solid gray;   border-radius: %3px;   padding: %2px %4px %2px %4px;"
               "   height: %6px;   color: white;   background: rgb(50,50,50);}"
               "QComboBox QAbstractItemView::item {   height: %7px;}"
               "QComboBox::drop-down {   subcontrol-origin: padding;   subcontrol-position: top right;"
               "   width: %5px;   background: rgb(75,79,82);   border-top-right-radius: %3px;"
               "   border-bottom-right-radius: %3px;}"
               "QComboBox::down-arrow {   width: %8px;   height: %8px;   image: url(:/utils/utils/drop1.svg);}"
               "QScrollBar:vertical {   border: none;   background: rgba(0,0,0,0);   width: %9px;}"
               "QScrollBar::handle:vertical {   background: rgba(255,255,255,60);   border-radius: %10px;}"
               "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical {   height: 0px;}")
        .arg(n(1), n(1), n(3), n(2), n(30), n(25), n(25), n(20))
        .arg(n(8), n(4));
}

} // namespace

// Builds the widgets but opens no camera; that waits for toggleCamera or openCamera.
ISmallCamera::ISmallCamera(QObject *owner, QGraphicsView *board, QWidget *parent)
    : IBaseFrame(parent), m_owner(owner), m_board(board)
{
    // Qt needs this call for resources linked in from a static library. It comes before initUI,
    // which loads icons by resource path.
    Q_INIT_RESOURCE(panels);
    initUI();
}

ISmallCamera::~ISmallCamera()
{
    // The screen goes: no wait with events processed any more.
    if (m_capture) {
        IAbstractCamera *capture = m_capture;
        // Emptied before the capture stops, so that a late signal fails the comparison in
        // openCamera's handlers.
        m_capture = nullptr;
        capture->setPreview(false);
        capture->stop();
        delete capture;
    }
}

void ISmallCamera::initUI()
{
    setFixedSize(scaled(280), scaled(210));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_picture = new QLabel(this);
    m_picture->setScaledContents(true);
    // A thin edge sets the panel off from a dark live picture under it.
    m_picture->setStyleSheet("QLabel{border:1px solid rgba(255,255,255,140);}");
    grid->addWidget(m_picture, 0, 0);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(scaled(10), scaled(10), scaled(10), 0);
    m_mergeButton =
        createTextIconButton(MergeButton, tr("Merge photos"), ":/doccamera/doccamera/checkbox3.svg",
                             ":/doccamera/doccamera/checkbox2.svg", ":/doccamera/doccamera/checkbox1.svg",
                             QSize(110, 24), true, 2, 4, 0, this);
    m_mergeButton->setTextColor(QColor(187, 187, 187));
    m_mergeButton->setHoverTextColor(Qt::white);
    m_mergeButton->setCheckedTextColor(Qt::white);
    // Icons with their texts as tool tips: three texts do not fit the panel.
    IIToolButton *change =
        createTextButton(SwitchButton, tr("Switch camera"), ":/doccamera/doccamera/switchcamera.svg",
                         QSize(20, 20), Qt::ToolButtonIconOnly, Qt::white, this);
    IIToolButton *close = createTextButton(CloseButton, tr("Close"), ":/doccamera/doccamera/close.svg",
                                           QSize(20, 20), Qt::ToolButtonIconOnly, Qt::white, this);
    row->addWidget(m_mergeButton, 0, Qt::AlignTop);
    row->addStretch();
    row->addWidget(change, 0, Qt::AlignTop);
    row->addWidget(close, 0, Qt::AlignTop);
    // Same cell as the picture, so the buttons lie over the frame instead of taking room from it.
    grid->addLayout(row, 0, 0);

    m_cameraList = new QComboBox(this);
    auto *view = new QListView(m_cameraList);
    view->setFont(getNormalFont(8));
    view->setStyleSheet(listStyle());
    m_cameraList->setView(view);
    m_cameraList->setFont(getNormalFont(8));
    m_cameraList->setStyleSheet(comboStyle());
    // A placeholder added before the signal is connected, so it does not reach changeCameraIndex.
    // onSwitchClicked clears it when it fills the list.
    m_cameraList->addItem("Temp");
    m_cameraList->setFixedSize(scaled(160), scaled(28));
    // The list is in no layout and is placed by hand: with g_scale 1 its left edge is at 280 - 160
    // = 120.
    m_cameraList->move(width() - m_cameraList->width(), scaled(40));
    m_cameraList->hide();
    connect(m_cameraList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ISmallCamera::changeCameraIndex);

    connect(m_mergeButton, &QToolButton::clicked, this, &ISmallCamera::onMergeClicked);
    connect(change, &QToolButton::clicked, this, &ISmallCamera::onSwitchClicked);
    connect(close, &QToolButton::clicked, this, &ISmallCamera::onCloseClicked);
}

// Null when there is no view or it is not an IBoard, so callers test the result.
IBoard *ISmallCamera::board() const
{
    return qobject_cast<IBoard *>(m_board);
}

void ISmallCamera::removePicture()
{
    if (IBoard *b = board())
        b->setPictureImage(false, QImage());
}

// setChecked does not emit clicked, so onMergeClicked does not run. Callers must deal with the
// panel and the board's picture themselves.
void ISmallCamera::setMergeChecked(bool checked)
{
    m_mergeButton->setChecked(checked);
}

bool ISmallCamera::isMergeChecked() const
{
    return m_mergeButton->isChecked();
}

// While merging, the panel is hidden but the camera still runs, hence the second test. isHidden
// looks at the panel's own state and stays false when merely a parent is hidden.
bool ISmallCamera::isOpened() const
{
    return !isHidden() || isMergeChecked();
}

// Compares vid and pid, not the device path, so a second unit of the main camera's model is left
// out as well.
QList<ICameraInfo> ISmallCamera::otherCameras(const QList<ICameraInfo> &cameras, const ICameraInfo &main)
{
    QList<ICameraInfo> others;
    for (const ICameraInfo &info : cameras) {
        if (info.vid + info.pid != main.vid + main.pid)
            others << info;
    }
    return others;
}

bool ISmallCamera::toggleCamera()
{
    if (!isHidden()) {
        closeCamera();
        hidePanel();
        return true;
    }
    const QList<ICameraInfo> cameras = ICamera::instance()->cameras();
    if (cameras.size() < 2)
        return false;
    // Copied under the lock and used after it, so the lock is not held while the camera opens.
    ICameraInfo main;
    {
        QMutexLocker lock(&g_currentResolutionLock);
        main = g_cameraInfo;
    }
    const QList<ICameraInfo> others = otherCameras(cameras, main);
    if (others.isEmpty())
        return false;
    openCamera(others.first());
    move(scaled(90), scaled(25));
    show();
    raise();
    // A newly opened camera starts on the panel, not on the board.
    setMergeChecked(false);
    return true;
}

// Overwrites m_capture, so a capture that is still open has to be closed first, as
// changeCameraIndex does.
void ISmallCamera::openCamera(const ICameraInfo &info)
{
    m_info = info;
    IAbstractCamera *capture = ICamera::instance()->createCamera(true);
    m_capture = capture;
    // Signals of a capture object that was closed meanwhile are not news.
    const QPointer<IAbstractCamera> source(capture);
    // source turns null when its object is deleted. Comparing addresses alone would not do, since
    // a new capture object may get the address of a deleted one.
    connect(capture, &IAbstractCamera::sgResult, this, [this, source](IResult result) {
        if (source && source.data() == m_capture)
            slResult(int(result));
    });
    connect(capture, &IAbstractCamera::sgPreviewImage, this, [this, source](QImage image) {
        if (source && source.data() == m_capture)
            slPreviewImage(image);
    });
    qDebug() << "small camera: " << info.name << info.devicePath;
    // Comes after the connections, so that no result or frame is missed.
    capture->init(QVariant(info.devicePath), false);
}

void ISmallCamera::closeCamera()
{
    // Out of the field first: the wait below runs the event loop, and a
    // "Close", a list change or closePanel meanwhile must find nothing left
    // to delete.
    IAbstractCamera *capture = m_capture;
    if (!capture)
        return;
    // From here on the handlers in openCamera drop this object's frames, so none can put the
    // picture back on the board after removePicture.
    m_capture = nullptr;
    setMergeChecked(false);
    removePicture();
    capture->setPreview(false);
    delayMSec(kStopWaitMs);
    capture->stop();
    delete capture;
    m_info = ICameraInfo();
}

// The list is hidden separately, or it would be open again the next time the panel is shown.
void ISmallCamera::hidePanel()
{
    m_cameraList->hide();
    hide();
}

bool ISmallCamera::closePanel()
{
    closeCamera();
    hidePanel();
    return true;
}

// Unchecking emits nothing, so clicked is emitted by hand; onMergeClicked(false) then shows the
// panel and takes the picture off the board.
void ISmallCamera::resetMerge()
{
    setMergeChecked(false);
    emit m_mergeButton->clicked(false);
}

void ISmallCamera::showNotRecognized()
{
    ITimeMsgBox::instance()->showMessage(tr("Secondary camera not recognized"), 1000, -1000, -1000);
}

// Code 0 keeps the camera, 1 to 3 are failures that close the panel, and other codes are ignored.
void ISmallCamera::slResult(int code)
{
    switch (code) {
    case 0:
        qDebug() << "--->打开副摄像头--->成功";
        return;
    case 1:
        qDebug() << "--->打开副摄像头--->失败";
        break;
    case 2:
        qDebug() << "--->打开副摄像头--->参数错误";
        break;
    case 3:
        qDebug() << "--->打开副摄像头--->开启预览失败";
        break;
    default:
        return;
    }
    // A panel that will never show a frame is no use: close it and say so.
    closeCamera();
    hidePanel();
    showNotRecognized();
}

void ISmallCamera::slPreviewImage(QImage image)
{
    if (image.isNull())
        return;
    // The largest size of the frame's shape that fits the square: with g_scale 1, a 1600x1200
    // frame becomes 300x225.
    const QSize target =
        image.size().scaled(QSize(scaled(kPictureSide), scaled(kPictureSide)), Qt::KeepAspectRatio);
    // The panel takes the shape of the frame and is resized just when that shape changes, not for
    // every frame.
    if (target != size())
        setFixedSize(target);
    // The target already has the frame's proportions, so ignoring the aspect ratio does not
    // distort it.
    const QImage frame = image.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (isMergeChecked()) {
        if (IBoard *b = board())
            b->setPictureImage(true, frame);
    } else {
        m_picture->setPixmap(QPixmap::fromImage(frame));
    }
}

void ISmallCamera::changeCameraIndex(int index)
{
    // clear() reports index -1, and the first addItem to an empty list reports 0. Neither is a
    // user's choice, and m_changeEnabled and the range test keep them from opening a camera.
    if (!m_changeEnabled || index < 0)
        return;
    // Copied before closeCamera, whose wait runs the event loop, in which the list may be
    // refilled.
    const ICameraInfo info = m_cameraList->itemData(index, Qt::UserRole).value<ICameraInfo>();
    closeCamera();
    openCamera(info);
}

void ISmallCamera::onSwitchClicked()
{
    if (m_cameraList->isVisible()) {
        m_cameraList->hide();
        return;
    }
    m_cameraList->show();
    m_cameraList->raise();
    // Off during the refill, because selecting the open camera's entry below would otherwise close
    // and reopen that camera.
    m_changeEnabled = false;
    m_cameraList->clear();
    ICameraInfo main;
    {
        QMutexLocker lock(&g_currentResolutionLock);
        main = g_cameraInfo;
    }
    for (const ICameraInfo &info : otherCameras(ICamera::instance()->cameras(), main)) {
        m_cameraList->addItem(QIcon(), info.name, QVariant::fromValue(info));
        // Matched by device path, since two of the other cameras may be of the same model.
        if (info.devicePath == m_info.devicePath)
            m_cameraList->setCurrentIndex(m_cameraList->count() - 1);
    }
    m_changeEnabled = true;
}

void ISmallCamera::onCloseClicked()
{
    auto *button = qobject_cast<QWidget *>(sender());
    // closeCamera processes events while it waits, so the button is disabled until it is done and
    // ignores further clicks.
    if (button)
        button->setEnabled(false);
    closeCamera();
    hidePanel();
    if (button)
        button->setEnabled(true);
}

// Checking needs nothing more than hiding the panel, as slPreviewImage reads the button's state
// for each frame. Unchecking also has to remove the last merged picture.
void ISmallCamera::onMergeClicked(bool checked)
{
    setVisible(!checked);
    if (!checked)
        removePicture();
}

void ISmallCamera::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // Keeps the distance between the cursor and the panel's corner: with the panel at x 90 and
        // the press at global x 100 it is 10, and moving the cursor to 150 puts the panel at 140.
        m_dragX = event->globalPos().x() - pos().x();
        m_dragY = event->globalPos().y() - pos().y();
        m_cameraList->hide();
    }
    IBaseFrame::mousePressEvent(event);
}

void ISmallCamera::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && parentWidget()) {
        const QWidget *p = parentWidget();
        // Keeps the panel inside its parent: 300 wide in a parent of 1000, x stays within 0 to
        // 700. The upper bound is applied last, so it wins when the panel is wider than the
        // parent.
        const int x = qMin(qMax(0, event->globalPos().x() - m_dragX), p->width() - width());
        const int y = qMin(qMax(0, event->globalPos().y() - m_dragY), p->height() - height());
        move(x, y);
    }
    IBaseFrame::mouseMoveEvent(event);
}

void ISmallCamera::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    IBaseFrame::mouseReleaseEvent(event);
}

void ISmallCamera::leaveEvent(QEvent *event)
{
    // A leave event can come with the cursor still inside the rectangle, for example when a popup
    // opens over the panel; the list then stays.
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        m_cameraList->hide();
    IBaseFrame::leaveEvent(event);
}
