/*
 * Turns the reports that come in for a picture path into one answer, by counting them in an entry
 * per path. report() makes the entry and drops it with the last expected report, while expire()
 * only marks it answered, so a report that still follows is ignored.
 */
#include "customui/barcodereports.h"

namespace {

// Pictures remembered at most; their reports arrive back to back.
const int kKept = 32;

} // namespace

BarcodeReports::BarcodeReports(int reportsPerPicture) : m_reportsPerPicture(qMax(1, reportsPerPicture)) {}

BarcodeReports::Entry *BarcodeReports::find(const QString &path)
{
    for (Entry &entry : m_entries) {
        if (entry.path == path)
            return &entry;
    }
    return nullptr;
}

BarcodeReports::Outcome BarcodeReports::report(const QString &path, const QString &text)
{
    Entry *entry = find(path);
    if (!entry) {
        if (m_entries.size() >= kKept)
            m_entries.removeFirst();
        m_entries.append(Entry{path, 0, false});
        entry = &m_entries.last();
    }
    ++entry->reports;
    const bool last = entry->reports >= m_reportsPerPicture;
    Outcome outcome;
    if (entry->answered)
        outcome = Ignore;
    else if (!text.isEmpty())
        outcome = Found;
    else
        outcome = last ? Failed : Wait;
    // Failed counts as an answer too. With two reports expected, empty then "A" gives Wait, Found;
    // "A" then empty gives Found, Ignore.
    entry->answered = entry->answered || outcome != Wait;
    if (last) {
        for (int i = 0; i < m_entries.size(); ++i) {
            if (m_entries.at(i).path == path) {
                m_entries.removeAt(i);
                break;
            }
        }
    }
    return outcome;
}

bool BarcodeReports::expire(const QString &path)
{
    Entry *entry = find(path);
    if (!entry || entry->answered)
        return false;
    entry->answered = true;
    return true;
}
