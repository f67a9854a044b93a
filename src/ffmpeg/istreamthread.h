#ifndef ISTREAMTHREAD_H
#define ISTREAMTHREAD_H

#include <atomic>

#include <QThread>

// A pump: emits sgReadStream again and again, pausing the interval after
// each emission, until stopped. A read or encode loop connected directly to
// the signal runs on the pump's thread.
class IStreamThread : public QThread
{
    Q_OBJECT
public:
    explicit IStreamThread(QObject *parent = nullptr);
    ~IStreamThread() override;

    // Starts the thread running; also a pump that was stopped before. False,
    // with the system's reason, when the system gives no thread.
    bool startPump(QString *reason);
    virtual void setInterval(const int &ms);
    // Stops the pump and waits until its thread has ended.
    virtual void destroyThread();
    // The thread ends after the emission in progress returns.
    virtual void stop();

signals:
    void sgReadStream();

protected:
    void run() override;

private:
    std::atomic<bool> m_running{true};
    std::atomic<int> m_interval{0};
};

#endif // ISTREAMTHREAD_H
