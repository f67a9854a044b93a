// The visualizer's own buttons, its left-bar tools, the annotation tool bar,
// the camera settings dialog's buttons, closing pop-ups, resetting the tools
// and full screen.
#include "customui/visualizer/ivisualizer.h"

#include <QAbstractButton>
#include <QMap>
#include <QMutexLocker>
#include <QPointer>

#include "board/iboard.h"
#include "camera/icamera.h"
#include "customui/cameraboard.h"
#include "customui/utils/icamerasettingframe.h"
#include "customui/utils/ismallcamera.h"
#include "customui/utils/iviewimglist.h"
#include "customui/visualizer/iboardtoolbar.h"
#include "customui/visualizer/icolorframe.h"
#include "customui/visualizer/icomparewidget.h"
#include "customui/visualizer/ieraseframe.h"
#include "customui/visualizer/ifigureframe.h"
#include "customui/visualizer/imagnifierframe.h"
#include "customui/visualizer/ireadassistframe.h"
#include "customui/visualizer/iselectpreviewwidget.h"
#include "customui/visualizer/ispotlightwidget.h"
#include "customui/visualizer/ithicknessframe.h"
#include "customui/visualizer/itimelapseframe.h"
#include "customui/visualizer/itransparentframe.h"
#include "customui/visualizer/ivisualizerleftbar.h"
#include "customui/visualizer/ivisualizerpopupbar.h"
#include "iapplication.h"
#include "iglobals.h"
#include "customui/utils/imainwindow.h"
#include "service/iboardservice.h"
#include "service/iconfigureservice.h"
#include "widgets/iedittitle.h"
#include "YDTranslate/itranslatewidget.h"

namespace {

// The eraser the "Eraser" tool starts with, before its pop-up applies the
// configured size.
const int kToolEraserSize = 100;

// Children a page hid on entering full screen, until it leaves it.
QMap<QWidget *, QList<QPointer<QWidget>>> &fullScreenMemory()
{
    // Keyed by page, so several pages can be in full screen without mixing their lists. QPointer
    // turns null when a remembered widget is deleted in the meantime.
    static QMap<QWidget *, QList<QPointer<QWidget>>> memory;
    return memory;
}

} // namespace

// The casts give the list one common element type. A pop-up that has not been created stays null
// through the cast and is skipped.
void IVisualizer::hideOptionPopups()
{
    for (IBaseFrame *popup :
         {static_cast<IBaseFrame *>(m_eraseFrame), static_cast<IBaseFrame *>(m_colorFrame),
          static_cast<IBaseFrame *>(m_figureFrame), static_cast<IBaseFrame *>(m_thicknessFrame),
          static_cast<IBaseFrame *>(m_transparentFrame)}) {
        if (popup && popup->isVisible())
            popup->showFrame(false);
    }
}

// The pop-up bar is closed by a click on its button, not by hiding it, so the button's checked
// state follows. The test at the top of slButtonClick keeps that click from calling back into this
// method.
void IVisualizer::tidyPopups()
{
    if (m_popupBar && m_popupBar->isVisible())
        getButton(SeeMoreFeatures)->click();
    hideOptionPopups();
}

// Closes open pop-ups before a click on one of the bars takes effect, with id and bar naming the
// clicked button. If the colour pop-up does not exist yet, nothing is done.
void IVisualizer::closePopups(int id, int bar)
{
    if (!m_colorFrame)
        return;
    // The click on the button that owns an open pop-up leaves things alone:
    // that pop-up toggles by itself.
    if (bar == OwnButtons && id == SeeMoreFeatures && m_popupBar && m_popupBar->isVisible())
        return;
    if (bar == LeftBar && id == IVisualizerLeftbar::Magnifier && m_magnifier->isVisible())
        return;
    if (bar == ToolBar) {
        // Example: Color is clicked while its pop-up is open. Closing it here would let
        // slBoardToolBarClick find it hidden and open it again; returning early lets the toggle
        // there close it.
        const QMap<int, QWidget *> owners{{IBoardToolBar::Graphics, m_figureFrame},
                                          {IBoardToolBar::Eraser, m_eraseFrame},
                                          {IBoardToolBar::Color, m_colorFrame},
                                          {IBoardToolBar::Thickness, m_thicknessFrame},
                                          {IBoardToolBar::Transparency, m_transparentFrame}};
        if (QWidget *popup = owners.value(id, nullptr); popup && popup->isVisible())
            return;
    }
    tidyPopups();
}

// Also called directly by other methods, for example with Stop after a failed start, so it must
// work without a real click. The checked flag matters for SeeMoreFeatures alone.
void IVisualizer::slButtonClick(bool checked, QVariant id)
{
    if (!(id.toInt() == SeeMoreFeatures && m_popupBar && m_popupBar->isVisible()))
        tidyPopups();
    switch (id.toInt()) {
    case MoreSettings:
        openCameraSettings();
        break;
    case TakePictures:
        captureByMode();
        break;
    case SeeMoreFeatures:
        if (!m_popupBar)
            m_popupBar = new IVisualizerPopupbar(m_app, this);
        m_popupBar->showFrame(checked);
        break;
    case Timelapse:
        if (!m_timelapseFrame) {
            m_timelapseFrame = new ITimelapseFrame(m_app, this);
            // Connected inside the creation branch, so it happens once; connecting on each click
            // would start several time-lapses from one choice.
            connect(m_timelapseFrame, &ITimelapseFrame::sgTimes, this, &IVisualizer::startTimelapse);
        }
        // Nothing is recorded yet: startTimelapse runs when the frame sends sgTimes with the
        // chosen interval.
        m_timelapseFrame->showFrame(true);
        break;
    case ScreenRecording:
        startRecording();
        break;
    case Pause:
        // Pause and Resume share one place on screen: whichever applies is shown and the other
        // hidden. stopTimedMode hides both.
        getButton(Pause)->hide();
        getButton(Resume)->show();
        m_imgList->pause();
        break;
    case Resume:
        getButton(Pause)->show();
        getButton(Resume)->hide();
        m_imgList->resume();
        break;
    case Stop:
        stopTimedMode();
        break;
    default:
        break;
    }
}

// The dialog is built and connected on first use and then kept. Its existence matters elsewhere:
// captureWithAnnotations reads the colour mode from it and AutoFocus goes through it.
void IVisualizer::openCameraSettings()
{
    if (!m_cameraSettingFrame) {
        m_cameraSettingFrame = new ICameraSettingFrame(m_app, m_pageType, this);
        connect(m_cameraSettingFrame, &ICustomWidget::sgButtonClick, this,
                &IVisualizer::slCameraSettingsButtonClick);
        connect(m_cameraSettingFrame, &ICameraSettingFrame::cameraChosen, this, &IVisualizer::changeCamera);
        // The title bar is looked up when a resolution is chosen, not when the connection is made,
        // so a missing main window or title bar simply means no change.
        connect(m_cameraSettingFrame, &ICameraSettingFrame::resolutionChosen, this, [this](int index) {
            IMainWindow *frame = m_app ? m_app->mainWindow() : nullptr;
            if (frame && frame->editTitle())
                frame->editTitle()->setResolutionIndex(index);
        });
        // Passed as a function because the small camera may be opened or replaced after the dialog
        // was built. Without one the dialog gets an empty camera description.
        m_cameraSettingFrame->setSecondaryCamera(
            [this] { return m_smallCamera ? m_smallCamera->cameraInfo() : ICameraInfo(); });
    }
    m_cameraSettingFrame->showDialog(true);
}

void IVisualizer::toggleSmallCamera()
{
    // The helper's return value replaces the pointer, so the member follows whatever the toggle
    // created or kept.
    m_smallCamera = toggleSecondaryCamera(m_smallCamera, m_app, m_board, this);
}

// Runs the left bar's tools. Tools that cannot be used together lock each other's buttons here:
// Comparison with PhotoTranslation, ReadingAid with Spotlight, and Freeze with AutoEdging and
// SelectPreview. A new lock also needs its release in resetTools.
void IVisualizer::slLeftbarButtonClick(bool checked, QVariant id)
{
    if (!(id.toInt() == IVisualizerLeftbar::Magnifier && m_magnifier->isVisible()))
        tidyPopups();
    ICamera *camera = ICamera::instance();
    switch (id.toInt()) {
    case IVisualizerLeftbar::Annotations:
        // The annotation bar takes the left bar's place; Back in slBoardToolBarClick swaps them
        // again.
        m_leftBar->hide();
        m_boardToolBar->show();
        break;
    case IVisualizerLeftbar::AutoFocus:
        if (m_cameraSettingFrame)
            m_cameraSettingFrame->setFocusAuto(true);
        else
            camera->setFocusAuto();
        break;
    case IVisualizerLeftbar::ImageCalibration:
        camera->setExposureAuto();
        break;
    case IVisualizerLeftbar::SecondaryCamera:
        toggleSmallCamera();
        break;
    case IVisualizerLeftbar::Comparison:
        m_compareWidget->showCompare(checked);
        m_leftBar->setButtonEnabled(IVisualizerLeftbar::PhotoTranslation, !checked);
        break;
    case IVisualizerLeftbar::Freeze:
        // Checked means frozen, so the preview gets the opposite value. Both locked tools are
        // released when the button is unchecked.
        camera->setPreview(!checked);
        IConfigureService::instance()->updateWatermark(checked);
        m_leftBar->setButtonEnabled(IVisualizerLeftbar::AutoEdging, !checked);
        m_leftBar->setButtonEnabled(IVisualizerLeftbar::SelectPreview, !checked);
        break;
    case IVisualizerLeftbar::AutoEdging:
        camera->setDocBorderFlags(checked, false);
        break;
    case IVisualizerLeftbar::SelectPreview:
        // The selection is laid over the video just when it is switched on. The zoom is reset
        // first because the rectangle is read from the board right after; it is in screen
        // coordinates and has to be mapped into this widget.
        if (checked) {
            m_board->resetZoom();
            const QRect video = m_board->videoScreenRect().toRect();
            m_selectPreview->setGeometry(QRect(mapFromGlobal(video.topLeft()), video.size()));
        }
        m_selectPreview->showSelection(checked);
        break;
    case IVisualizerLeftbar::ReadingAid:
        // The tool is checkable: it stays checked from the line to the window.
        if (m_readAssist->mode() == IReadAssistFrame::ReadingLine)
            m_leftBar->setButtonChecked(IVisualizerLeftbar::ReadingAid, true);
        m_readAssist->showFrame(true);
        // Visibility is read after showFrame, because the outcome of that call decides whether
        // Spotlight is locked or free.
        m_leftBar->setButtonEnabled(IVisualizerLeftbar::Spotlight, !m_readAssist->isVisible());
        break;
    case IVisualizerLeftbar::Spotlight:
        // A click while the spotlight is already open changes nothing: this branch opens it but
        // does not close it.
        if (!m_spotlight->isVisible()) {
            m_spotlight->reset();
            m_spotlight->show();
            m_leftBar->setButtonEnabled(IVisualizerLeftbar::ReadingAid, false);
        }
        break;
    case IVisualizerLeftbar::Magnifier:
        m_magnifier->showMagnifier(!m_magnifier->isVisible());
        break;
    case IVisualizerLeftbar::Rotate:
        // Turns the board's view, not the camera image. captureWithAnnotations copies the board's
        // rotation into the job so that the picture can follow.
        m_board->rotateView(90);
        break;
    case IVisualizerLeftbar::Flip:
        camera->setFlipMode(0);
        break;
    case IVisualizerLeftbar::PhotoTranslation:
        m_translateWidget->showFrame(checked);
        m_leftBar->setButtonEnabled(IVisualizerLeftbar::Comparison, !checked);
        break;
    default:
        break;
    }
}

// Runs the annotation tools. closePopups comes first, and it spares the pop-up owned by the
// clicked button, so the showFrame(!isVisible()) calls below work as toggles.
void IVisualizer::slBoardToolBarClick(bool checked, QVariant id)
{
    closePopups(id.toInt(), ToolBar);
    IBoardService *service = IBoardService::instance();
    IConfigureService *config = IConfigureService::instance();
    switch (id.toInt()) {
    case IBoardToolBar::Back:
        m_boardToolBar->hide();
        m_leftBar->show();
        // Clicking Move puts the board back into select mode, so no pen, text or eraser tool stays
        // active once its bar is hidden.
        m_boardToolBar->getButton(IBoardToolBar::Move)->click();
        break;
    case IBoardToolBar::Move:
        service->setSelectMode(false);
        break;
    case IBoardToolBar::Pencil:
        service->setPenMode(config->getPencilColor(), config->getPencilThickness(),
                            config->getPencilTransparent(), false);
        break;
    case IBoardToolBar::FlashPen:
        service->setFadingPen(checked);
        break;
    case IBoardToolBar::Graphics:
        m_figureFrame->showFrame(!m_figureFrame->isVisible());
        break;
    case IBoardToolBar::Text:
        service->setTextMode(false);
        break;
    case IBoardToolBar::Eraser:
        service->setEraseMode(kToolEraserSize, false);
        m_eraseFrame->showFrame(!m_eraseFrame->isVisible());
        break;
    case IBoardToolBar::Clear:
        service->clearPathsAndTexts();
        break;
    case IBoardToolBar::Color:
        m_colorFrame->showFrame(!m_colorFrame->isVisible());
        break;
    case IBoardToolBar::Thickness:
        m_thicknessFrame->showFrame(!m_thicknessFrame->isVisible());
        break;
    case IBoardToolBar::Transparency:
        m_transparentFrame->showFrame(!m_transparentFrame->isVisible());
        break;
    default:
        break;
    }
}

// Buttons of the camera settings dialog. Rotation and zoom act on the board's view, while
// mirroring is set on the camera.
void IVisualizer::slCameraSettingsButtonClick(bool, QVariant id)
{
    ICamera *camera = ICamera::instance();
    const int flip = camera->flipMode();
    // Flip modes: 1 upright, 2 upside down, 3 mirrored, 4 both.
    static const int mirrored[] = {0, 3, 4, 1, 2};
    // Both tables are indexed by the current mode, with entry 0 as filler. Each is its own
    // inverse: mirroring mode 2 gives 4, and mirroring 4 gives 2 again, so a second click undoes
    // the first.
    static const int upsideDown[] = {0, 2, 1, 4, 3};
    // Guards the table lookups. A mode outside 1 to 4 is handed back unchanged instead of reading
    // past the arrays.
    const bool known = flip >= 1 && flip <= 4;
    switch (id.toInt()) {
    case ICameraSettingFrame::LeftRotation:
        m_board->rotateView(-90);
        break;
    case ICameraSettingFrame::RightRotation:
        m_board->rotateView(90);
        break;
    case ICameraSettingFrame::ResetRotation:
        m_board->resetRotation();
        break;
    case ICameraSettingFrame::YAxisMirror:
        camera->setFlipMode(known ? mirrored[flip] : flip);
        break;
    case ICameraSettingFrame::XAxisMirror:
        camera->setFlipMode(known ? upsideDown[flip] : flip);
        break;
    case ICameraSettingFrame::ResetFlip:
        camera->setFlipMode(1);
        break;
    case ICameraSettingFrame::ZoomIn:
        m_board->zoom(1.1, true);
        break;
    case ICameraSettingFrame::ZoomOut:
        m_board->zoom(0.9, true);
        break;
    case ICameraSettingFrame::ResetZoom:
        m_board->resetZoom();
        break;
    default:
        break;
    }
}

// Puts the tools back to their starting state. Returns false without changing anything while the
// title bar is hidden, which is how setWidgetsVisible leaves it in full screen; without a title
// bar the reset goes ahead.
bool IVisualizer::resetTools()
{
    IEditTitle *title = titleBar();
    if (title && title->isHidden())
        return false;
    m_boardToolBar->hide();
    m_leftBar->show();
    m_boardToolBar->getButton(IBoardToolBar::Move)->click();
    IBoardService::instance()->clearPathsAndTexts();
    {
        // The current resolution is shared data, so it is read under its lock. The inner block
        // releases the lock before the remaining tools are reset.
        QMutexLocker lock(&g_currentResolutionLock);
        m_board->setLogicalSize(QSizeF(g_currentResolution.size));
    }
    // Without this the next click on TakePictures would still use the mode chosen before the
    // reset.
    if (m_popupBar)
        m_popupBar->setCaptureMode(IVisualizerPopupbar::Default);
    if (m_smallCamera && m_smallCamera->isOpened())
        m_smallCamera->closePanel();
    // The checks from here on rely on isVisible(), which in Qt is also false for a widget inside a
    // hidden page. An open tool is therefore found only if the page itself is showing when this
    // runs.
    if (m_readAssist->isVisible()) {
        m_readAssist->showFrame(false);
        m_leftBar->setButtonChecked(IVisualizerLeftbar::ReadingAid, false);
    }
    if (m_selectPreview->isVisible()) {
        m_selectPreview->showSelection(false);
        m_leftBar->setButtonChecked(IVisualizerLeftbar::SelectPreview, false);
    }
    if (m_spotlight->isVisible())
        m_spotlight->hide();
    if (m_magnifier->isVisible())
        m_magnifier->showMagnifier(false);
    // Each of these two tools locks the other while it is on; closed here,
    // the other is free again, as when its own button closes it.
    if (m_compareWidget->isVisible()) {
        m_compareWidget->showCompare(false);
        m_leftBar->setButtonChecked(IVisualizerLeftbar::Comparison, false);
        m_leftBar->setButtonEnabled(IVisualizerLeftbar::PhotoTranslation, true);
    }
    if (m_translateWidget->isVisible()) {
        m_translateWidget->showFrame(false);
        m_leftBar->setButtonChecked(IVisualizerLeftbar::PhotoTranslation, false);
        m_leftBar->setButtonEnabled(IVisualizerLeftbar::Comparison, true);
    }
    // Freeze and auto edging have no widget of their own, so the checked button is what tells that
    // they are on. The camera is set back first, then the button is unchecked to match.
    if (m_leftBar->isButtonChecked(IVisualizerLeftbar::Freeze)) {
        ICamera::instance()->setPreview(true);
        m_leftBar->setButtonChecked(IVisualizerLeftbar::Freeze, false);
    }
    if (m_leftBar->isButtonChecked(IVisualizerLeftbar::AutoEdging)) {
        ICamera::instance()->setDocBorderFlags(false, false);
        m_leftBar->setButtonChecked(IVisualizerLeftbar::AutoEdging, false);
    }
    // Lifts the locks set by Freeze, on AutoEdging and SelectPreview, and by Spotlight, on
    // ReadingAid.
    for (int id : {IVisualizerLeftbar::Freeze, IVisualizerLeftbar::AutoEdging,
                   IVisualizerLeftbar::SelectPreview, IVisualizerLeftbar::ReadingAid})
        m_leftBar->setButtonEnabled(id, true);
    return true;
}

// Enters full screen for a page with visible = false and leaves it with true. Just the children
// hidden here are remembered, so a panel that was closed before stays closed afterwards.
void IVisualizer::setWidgetsVisible(QWidget *page, bool visible)
{
    QMap<QWidget *, QList<QPointer<QWidget>>> &memory = fullScreenMemory();
    IEditTitle *title = titleBar();
    if (!visible) {
        QList<QPointer<QWidget>> hidden;
        // Direct children are enough, since hiding a widget takes its own children off the screen
        // as well.
        const QList<QWidget *> children =
            page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *child : children) {
            // The widget named "iboard" is left showing; that object name is the sole link to it,
            // so renaming it would blank the page in full screen.
            if (child->isVisible() && child->objectName() != QLatin1String("iboard")) {
                child->hide();
                hidden << child;
            }
        }
        // Appended, not assigned: a second call while already in full screen finds few or no
        // visible children and must not wipe the first list.
        memory[page] << hidden;
        if (title)
            title->hide();
    } else {
        // take() also removes the entry, so a repeated call shows no children a second time and
        // the next full screen starts with an empty list.
        for (const QPointer<QWidget> &child : memory.take(page)) {
            if (child)
                child->show();
        }
        if (title)
            title->show();
    }
}
