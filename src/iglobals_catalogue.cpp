// Translation catalogues: loaded only when whole, from the bytes checked.
#include "iglobals.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTranslator>

namespace {

// A translator and the catalogue bytes it reads, which Qt does not copy.
struct CheckedTranslator
{
    QTranslator translator;
    QByteArray bytes;

    bool load(const QString &path)
    {
        QCoreApplication::removeTranslator(&translator);
        translator.load(nullptr, 0); // lets go of the bytes before they change
        bytes = checkedCatalogue(path);
        return !bytes.isEmpty() &&
               translator.load(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
    }
};

} // namespace

QByteArray checkedCatalogue(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QByteArray();
    QFile sum(path + ".sum");
    const QList<QByteArray> fields =
        sum.open(QIODevice::ReadOnly) ? sum.read(256).simplified().split(' ') : QList<QByteArray>();
    if (fields.size() != 2) {
        qCritical().noquote() << "Translation catalogue not loaded, no size and checksum beside it:" << path;
        return QByteArray();
    }
    bool sized = false;
    const qint64 size = fields.at(0).toLongLong(&sized);
    QFile file(path);
    QByteArray bytes;
    if (sized && info.size() == size && file.open(QIODevice::ReadOnly))
        bytes = file.read(size + 1);
    if (bytes.size() != size ||
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() != fields.at(1).toLower()) {
        qCritical().noquote() << "Translation catalogue not loaded, damaged:" << path;
        return QByteArray();
    }
    return bytes;
}

QPair<bool, bool> installCatalogues(const QString &appFile, const QString &qtFile, const QString &appFallback,
                                    const QString &qtFallback)
{
    static CheckedTranslator app;
    static CheckedTranslator qt;
    const bool own = app.load(appFile);
    const bool fallenBack = !own && !appFallback.isEmpty() && app.load(appFallback);
    const bool appLoaded = own || fallenBack;
    if (appLoaded)
        qDebug() << QCoreApplication::installTranslator(&app.translator);
    // Qt's texts (its file dialogs, its buttons) in the language of the
    // program's: none but English when the program shows its sources.
    const bool qtLoaded = qt.load(own ? qtFile : fallenBack ? qtFallback : QString());
    if (qtLoaded)
        QCoreApplication::installTranslator(&qt.translator);
    return {appLoaded, qtLoaded};
}
