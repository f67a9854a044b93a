#ifndef WORKSPACERIG_H
#define WORKSPACERIG_H

// Tests of the document workspace in the real main window.

#include <QtTest>

#include <QDir>
#include <QImage>
#include <QSettings>

#include "apprig.h"
#include "customui/document/idocument.h"
#include "customui/utils/iimglist.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "service/iconfigureservice.h"

namespace kvtest {

// The configuration the main window reads: pictures in photos, documents in
// documents, no folders by date.
inline void configureFolders(const QString &photos, const QString &documents)
{
    QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
    ini.setValue("path/photo", photos);
    ini.setValue("path/document", documents);
    ini.setValue("file/createfolder_bydate", false);
}

// The main window, shown, once its first listing of the photo folder is
// over: that listing comes shortly after the window shows and would empty
// the list of a test. folder gets one page so the listing can be seen.
inline MainFrame *workspaceFrame(const QString &folder)
{
    MainFrame *frame = mainFrame();
    QDir().mkpath(folder);
    QImage page(40, 30, QImage::Format_RGB32);
    page.fill(Qt::gray);
    if (!page.save(folder + "/startup.png"))
        return nullptr;
    g_photoPath = folder.endsWith('/') ? folder : folder + '/';
    g_createFolderByDate = false;
    if (!QTest::qWaitForWindowExposed(frame))
        return nullptr;
    IImgList *list = application()->getDocument()->imgList();
    if (!QTest::qWaitFor([list] { return list->count() == 1; }, 20000) ||
        !QTest::qWaitFor([frame] { return !frame->imageThread()->isRunning(); }, 20000))
        return nullptr;
    return frame;
}

} // namespace kvtest

#endif // WORKSPACERIG_H
