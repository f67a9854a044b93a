#ifndef ISMALLCAMERA_H
#define ISMALLCAMERA_H

#include <QImage>

#include "camera/icamerainfo.h"
#include "camera/iresult.h"
#include "widgets/ibaseframe.h"

class IAbstractCamera;
class IBoard;
class ITextIconButton;
class QComboBox;
class QGraphicsView;
class QLabel;

// A second camera in a small panel floating over a camera screen. The panel
// can be dragged, switched to another camera or closed; "Merge photos" hides
// it and puts the second camera's frames on the board as a picture instead.
// It owns the second camera's capture object, which runs on its own thread.
class ISmallCamera : public IBaseFrame
{
    Q_OBJECT
public:
    enum ButtonId { MergeButton = 0, SwitchButton = 1, CloseButton = 2 };

    // owner is kept for the screen that made the panel; the panel does not
    // use it.
    ISmallCamera(QObject *owner, QGraphicsView *board, QWidget *parent);
    ~ISmallCamera() override;

    // Opens the first other camera and shows the panel, or closes both when
    // it is visible; false when no other camera is there.
    bool toggleCamera();
    // Shown, or merging onto the board.
    bool isOpened() const;
    bool isMergeChecked() const;
    void openCamera(const ICameraInfo &info);
    // Safe to call again while a close waits: the capture object is deleted
    // once.
    void closeCamera();
    // The merged picture's frame was deleted: back to the panel.
    void resetMerge();
    bool closePanel();

    ICameraInfo cameraInfo() const { return m_info; }
    IAbstractCamera *capture() const { return m_capture; }
    QComboBox *cameraList() const { return m_cameraList; }
    QLabel *pictureLabel() const { return m_picture; }

    // Cameras of another model than the main camera, in enumeration order.
    static QList<ICameraInfo> otherCameras(const QList<ICameraInfo> &cameras, const ICameraInfo &main);
    // The toast of a screen whose secondary camera cannot be opened.
    static void showNotRecognized();

public slots:
    void changeCameraIndex(int index);
    void slResult(int code);
    void slPreviewImage(QImage image);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void initUI();
    void setMergeChecked(bool checked);
    void onMergeClicked(bool checked);
    void onSwitchClicked();
    void onCloseClicked();
    void removePicture();
    void hidePanel();
    IBoard *board() const;

    QObject *m_owner = nullptr;
    int m_dragX = 0;
    int m_dragY = 0;
    bool m_dragging = false;
    bool m_changeEnabled = true;
    QComboBox *m_cameraList = nullptr;
    QGraphicsView *m_board = nullptr;
    QLabel *m_picture = nullptr;
    ICameraInfo m_info;
    IAbstractCamera *m_capture = nullptr;
    ITextIconButton *m_mergeButton = nullptr;
};

#endif // ISMALLCAMERA_H
