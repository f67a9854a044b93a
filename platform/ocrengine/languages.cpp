// Engine language names and the Tesseract data that serves each.
#include "ocrengine/internal.h"

#include <cstdlib>
#include <sys/stat.h>

namespace ocrengine::detail {

namespace {

// Debian's tesseract-ocr-* packages install here.
const char* const kSystemDataFolder = "/usr/share/tesseract-ocr/5/tessdata/";

// One row of the table below. The code serves twice: it goes into the list of codes and, with
// ".traineddata" added, names the data file, so its spelling and case must match that file's.
struct Language {
    const char* name;
    const char* code;
};

// Both Portuguese names read with the one Portuguese model; Tesseract's
// Armenian model reads the classical spelling too, and it has no Bashkir
// model, so Bashkir is read with the model of its script (Debian's
// tesseract-ocr-script-cyrl puts it beside the language models).
constexpr Language kLanguages[] = {
    {"English", "eng"},
    {"ChinesePRC", "chi_sim"},
    {"ChineseTaiwan", "chi_tra"},
    {"Bashkir", "Cyrillic"},
    {"Catalan", "cat"},
    {"Croatian", "hrv"},
    {"Czech", "ces"},
    {"Danish", "dan"},
    {"Dutch", "nld"},
    {"Finnish", "fin"},
    {"French", "fra"},
    {"German", "deu"},
    {"Greek", "ell"},
    {"Italian", "ita"},
    {"Indonesian", "ind"},
    {"Latvian", "lav"},
    {"Polish", "pol"},
    {"Russian", "rus"},
    {"Slovak", "slk"},
    {"Spanish", "spa"},
    {"Swedish", "swe"},
    {"Tatar", "tat"},
    {"Turkish", "tur"},
    {"Ukrainian", "ukr"},
    {"Japanese", "jpn"},
    {"Korean", "kor"},
    {"Bangla", "ben"},
    {"Vietnamese", "vie"},
    {"Bulgarian", "bul"},
    {"Estonian", "est"},
    {"Hungarian", "hun"},
    {"Lithuanian", "lit"},
    {"Norwegian", "nor"},
    {"Romanian", "ron"},
    {"Slovenian", "slv"},
    {"ArmenianGrabar", "hye"},
    {"PortugueseBrazilian", "por"},
    {"PortugueseStandard", "por"},
    {"Thai", "tha"},
    {"Arabic", "ara"},
};

// Exact comparison: "english" or " English" finds nothing and gives null. The pointer returned is
// to a literal, so it stays valid for the whole run.
const char* codeOf(const std::string& name)
{
    for (const Language& language : kLanguages) {
        if (name == language.name)
            return language.code;
    }
    return nullptr;
}

// True for a regular file or a link to one, as stat follows links; a folder of that name does not
// count.
bool fileExists(const std::string& path)
{
    struct stat info {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::string dataFolder()
{
    const char* prefix = std::getenv("TESSDATA_PREFIX");
    // A variable set but empty counts as unset, which also keeps folder from being empty when
    // back() is called below.
    std::string folder = (prefix && *prefix) ? prefix : kSystemDataFolder;
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

bool languageCodes(const std::string& names, bool requireData, std::string* codes, std::string* error,
                   std::string* missing)
{
    std::vector<std::string> found;
    size_t start = 0;
    // The last piece ends at size(), which puts start one past it and ends the loop:
    // "ChinesePRC,English" (18 long) moves start from 0 to 11 to 19.
    while (start <= names.size()) {
        size_t end = names.find(',', start);
        if (end == std::string::npos)
            end = names.size();
        const std::string name = names.substr(start, end - start);
        start = end + 1;
        // Doubled or trailing commas are passed over.
        if (name.empty())
            continue;
        const char* code = codeOf(name);
        if (!code) {
            *error = "Unknown recognition language \"" + name + "\".";
            return false;
        }
        // Without requireData the disk is not looked at. *missing is set only here, so an unknown
        // name leaves it as it was.
        if (requireData && !fileExists(dataFolder() + code + ".traineddata")) {
            *error = "The recognition data for " + name + " is not installed (" + code + ".traineddata in " +
                     dataFolder() + ").";
            if (missing)
                *missing = name;
            return false;
        }
        // Compares codes, not names: "PortugueseBrazilian,PortugueseStandard" gives "por" once.
        bool seen = false;
        for (const std::string& other : found)
            seen = seen || other == code;
        if (!seen)
            found.push_back(code);
    }
    // Reached for "" and for commas alone.
    if (found.empty()) {
        *error = "No recognition language was given.";
        return false;
    }
    // Written only once every name has passed, so a failure leaves the caller's *codes untouched.
    codes->clear();
    for (const std::string& code : found) {
        if (!codes->empty())
            *codes += '+';
        *codes += code;
    }
    return true;
}

} // namespace ocrengine::detail
