#ifndef ICAPTURESCREEN_H
#define ICAPTURESCREEN_H

class IBoard;
class IViewImglist;

// What the timer and continuous-shooting panels need of a camera screen.
// Every camera screen implements it; the panels reach the screen through
// the application, so they never name a concrete screen.
class ICaptureScreen
{
public:
    virtual ~ICaptureScreen() = default;

    // One capture, as the screen's own capture button takes it; the flag is
    // the screen's (single scan, or with the board's annotations).
    virtual void doCaptureImage(bool flag) = 0;
    // The strip the screen's captures land in.
    virtual IViewImglist *imgList() const = 0;
    // The live view's board.
    virtual IBoard *board() const = 0;
};

#endif // ICAPTURESCREEN_H
