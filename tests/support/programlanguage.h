#ifndef KV_TEST_PROGRAMLANGUAGE_H
#define KV_TEST_PROGRAMLANGUAGE_H

// The program's catalogue of a language, with Qt's own (its file dialogs and
// buttons) as the program loads them, installed while this lives; none for
// an empty id. The test needs KV_LANG_BUILD_DIR (kv_test_paths) and the
// catalogues built (kestavon_translations).

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include "testpaths.h"

namespace kvtest {

class ProgramLanguage
{
public:
    explicit ProgramLanguage(const QString &id)
    {
        if (id.isEmpty()) {
            m_loaded = true;
            return;
        }
        const QString folder = testPath("KV_LANG_BUILD_DIR");
        m_loaded =
            m_catalogue.load(folder + "/" + id + ".qm") && QCoreApplication::installTranslator(&m_catalogue);
        // Qt's catalogue is not there for every language; the program's is.
        if (m_qt.load(folder + "/qt_" + id + ".qm"))
            QCoreApplication::installTranslator(&m_qt);
    }
    ~ProgramLanguage()
    {
        QCoreApplication::removeTranslator(&m_qt);
        QCoreApplication::removeTranslator(&m_catalogue);
    }
    ProgramLanguage(const ProgramLanguage &) = delete;
    ProgramLanguage &operator=(const ProgramLanguage &) = delete;
    bool isLoaded() const { return m_loaded; }

private:
    QTranslator m_catalogue;
    QTranslator m_qt;
    bool m_loaded = false;
};

} // namespace kvtest

#endif // KV_TEST_PROGRAMLANGUAGE_H
