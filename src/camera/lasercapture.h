#ifndef LASERCAPTURE_H
#define LASERCAPTURE_H

#include <QImage>

// The laser picture of a book scan, decided frame by frame on the camera
// thread. The picture is the first frame whose exposure began after the laser
// line and the bridge light were switched on, told by the frame's exposure
// time, not by counting frames: on a busy machine the frames that come next
// may all have been taken before the switch. A frame that shows nothing
// beside the frame taken before the switch is no laser picture: the lights
// are switched on once more and the next fresh frame is tried; when that one
// shows nothing either, the scan goes on without a laser picture.
class LaserCapture
{
public:
    enum class Action {
        None,     // keep waiting
        SwitchOn, // switch the lights on, then call switched()
        Deliver,  // switch the lights off; this frame is the laser picture
        GiveUp    // switch the lights off; there is no laser picture
    };

    // A new capture; the next frame switches the lights on.
    void arm();
    bool armed() const { return m_state != State::Idle; }
    // 1 for the first switch of the lights, 2 for the one more try.
    int attempt() const { return m_attempt; }

    // One frame, upright and as the device delivered it, with the time its
    // exposure began (the clock of kvcap::sampleClock).
    Action frame(const QImage &upright, double exposedAt);
    // The lights are on as of this time.
    void switched(double at);

    // Whether lit shows the laser beside plain: enough pixels changed by far
    // more than sensor noise or compression can change them.
    static bool showsLaser(const QImage &plain, const QImage &lit);

    // Frames that may pass after a switch without one exposed after it,
    // before the attempt counts as failed: a stamp on another clock must not
    // keep a capture waiting for ever.
    static constexpr int kMaxStaleFrames = 60;

private:
    enum class State { Idle, Switching, Waiting };
    Action failedAttempt();

    State m_state = State::Idle;
    QImage m_plain;
    double m_switchedAt = 0.0;
    int m_attempt = 0;
    int m_staleFrames = 0;
};

#endif // LASERCAPTURE_H
