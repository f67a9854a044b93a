#ifndef FILEDIALOGANSWER_H
#define FILEDIALOGANSWER_H

// Answers the program's next file dialog as a user would, once it shows:
// picks the files (or types the name to save), or cancels for none.

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>

#include "modalwatch.h"

namespace kvtest {

inline QTimer *answerNextFileDialog(const QStringList &files, QString *caption = nullptr)
{
    return onNextModal<QFileDialog>([files, caption](QFileDialog *dialog) {
        if (caption)
            *caption = dialog->windowTitle();
        if (files.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->setDirectory(QFileInfo(files.first()).absolutePath());
        QStringList names;
        for (const QString &file : files)
            names << (files.size() == 1 ? QFileInfo(file).fileName()
                                        : '"' + QFileInfo(file).fileName() + '"');
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(names.join(' '));
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

} // namespace kvtest

#endif // FILEDIALOGANSWER_H
