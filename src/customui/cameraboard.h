#ifndef CAMERABOARD_H
#define CAMERABOARD_H

#include <functional>

class IBoard;
class IElementFrame;
class ISmallCamera;
class QObject;
class QWidget;

// The live view every camera screen builds: a board of the screen's kind with
// an element frame, one slide, the current camera resolution as logical size
// and a video item, in its start mode.
IBoard *createCameraBoard(QWidget *screen, int kind, int startMode);
// The same with the screen's own kind of element frame, made for the board.
IBoard *createCameraBoard(QWidget *screen, int kind, int startMode,
                          const std::function<IElementFrame *(IBoard *)> &makeFrame);

// Lays a camera screen out: the board fills it, the capture strip floats
// over the board's right edge, at the bottom.
void layoutCameraScreen(QWidget *screen, IBoard *board, QWidget *strip);

// Deletes the board and then its slides, which the board does not own.
void destroyCameraBoard(IBoard *board);

// Hands the camera's preview frames to the board while the screen of that
// page type is current, and clears the picture when the camera closes.
void followCameraFrames(QWidget *screen, int pageType, IBoard *board);

// The "Secondary camera" tool of a screen: makes the panel on first use (owner,
// the screen's board, the screen as parent) and opens it unless it is open;
// tells the user when no other camera can be opened. Returns the panel.
ISmallCamera *toggleSecondaryCamera(ISmallCamera *panel, QObject *owner, IBoard *board, QWidget *screen);

#endif // CAMERABOARD_H
