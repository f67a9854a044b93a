#ifndef CHECKEDFILE_H
#define CHECKEDFILE_H

#include <QIODevice>
#include <QString>

// A file of the OFD package, or of its working folder, created or emptied
// and written straight through the system: the first write, seek or close
// the system refuses keeps its reason (a full disk), where QFile's buffer
// let the last bytes go unseen as it closed and a short write gave no
// reason. Open for writing once made.
class CheckedFile : public QIODevice
{
public:
    explicit CheckedFile(const QString &path);
    ~CheckedFile() override;
    CheckedFile(const CheckedFile &) = delete;
    CheckedFile &operator=(const CheckedFile &) = delete;

    bool isSequential() const override { return false; }
    bool seek(qint64 position) override;
    void close() override;
    // Closes the file: 0 when all that was written reached it, else the
    // system's error number.
    int finish();

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    void failed(int error);

    int m_fd = -1;
    int m_error = 0;
};

#endif // CHECKEDFILE_H
